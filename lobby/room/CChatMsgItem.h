#pragma once
// One stored whisper: who sent it, the text, its colour, whether the own
// user sent it and when it was stored.

#include "lobby/room/IChatHistory.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"

class CChatMsgItem : public CObject, public IChatMsgItem {
public:
  CChatMsgItem();
  ~CChatMsgItem() override = default;

  // IUnknownEx: items belong to their history and the free pool.
  void Release() override {}
  void* QueryInterface(REFGUID guid, DWORD version) override;

  // IChatMsgItem
  void ResetChatMsg() override;
  LPCTSTR GetSendUser() const override { return m_strSendUser; }
  LPCTSTR GetChatText() const override { return m_strChatText; }
  COLORREF GetChatColor() const override { return m_crColor; }
  bool IsMyMessage() const override { return m_cbMine != 0; }
  const SYSTEMTIME* GetChatTime() const override { return &m_Time; }

  // Fills a reset item, stamped with the current local time.
  void SetChatMsg(LPCTSTR sendUser, LPCTSTR chatText, COLORREF color, bool mine);

  // The record: sender, text, colour, mine byte, then year, month, day,
  // hour, minute, second, milliseconds and day of the week.
  void Serialize(CArchive& archive) override;

private:
  CString m_strSendUser;
  CString m_strChatText;
  COLORREF m_crColor = 0;
  BYTE m_cbMine = 0;
  SYSTEMTIME m_Time{};
};
