#pragma once
// Pieces shared by the room panel tests: room users with scores, and a
// level parser whose texts show the grade.

#include <memory>
#include <string>

#include "platform/rosterly/CClientUserItem.h"
#include "platform/rosterly/IPlazaRosterly.h"

// Level texts "L<grade>".
class CGradeLevelParser : public IGameLevelParser {
public:
  void Release() override {}
  void* QueryInterface(REFGUID, DWORD) override { return nullptr; }
  LPCTSTR GetLevelDescribe(const IClientUserItem* user) override {
    return GetLevelName(user != nullptr ? user->GetUserScoreBlock().cbScoreByte : 0);
  }
  LPCTSTR GetLevelName(BYTE grade) override {
    m_text = u"L" + std::u16string(1, char16_t(u'0' + grade % 10));
    if (grade >= 10)
      m_text.insert(1, 1, char16_t(u'0' + grade / 10));
    return m_text.c_str();
  }

private:
  std::u16string m_text;
};

std::unique_ptr<CClientUserItem> MakeRoomUser(DWORD id, const std::u16string& nick, LONG rating = 0, BYTE grade = 0,
                                              DWORD level = 0, BYTE memberOrder = 0);

#include <vector>

#include "lobby/room/RoomPopupPanel.h"
#include "platform/mfc/CWnd.h"

struct tagSentUnit {
  WORD main;
  WORD sub;
  std::vector<BYTE> data;
};

// A room as its popup panels see it: the own user and what they send.
class CFakePanelHost : public IRoomPanelHost {
public:
  IClientUserItem* GetPanelSelfUser() const override { return self; }
  bool SendPanelData(WORD main, WORD sub, const void* data, WORD size) override {
    const BYTE* bytes = static_cast<const BYTE*>(data);
    sent.push_back({main, sub, std::vector<BYTE>(bytes, bytes + size)});
    return true;
  }

  WORD GetPanelServerID() const override { return serverID; }
  IGameLevelParser* GetPanelLevelParser() const override { return &parser; }

  IClientUserItem* self = nullptr;
  std::vector<tagSentUnit> sent;
  WORD serverID = 0;
  mutable CGradeLevelParser parser;
};

// The text of a dialog's control.
std::u16string ItemText(CWnd& dialog, UINT id);

#include "platform/win32/Surface.h"

// A window's pixels as its top-level surface shows them.
Surface CaptureWindow(HWND window);
// Whether a captured pixel has that colour.
bool PixelIs(const Surface& surface, int x, int y, COLORREF colour);
