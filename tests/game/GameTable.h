#pragma once
// A game window of table 5 hosted headless: the channel's room end is a
// recorder, the clock is virtual, the sounds and message boxes are answered
// by the test.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "game/CChessBoard.h"
#include "game/CGameClientEngine.h"
#include "game/CGameClientView.h"
#include "game/CRenjuGameFrame.h"
#include "platform/mfc/CWnd.h"
#include "platform/rosterly/CClientUserItem.h"
#include "platform/tablecraft/GameFrameMessages.h"
#include "platform/tablecraft/IProcessChannel.h"
#include "protocol/GameMessages.h"

class IFaceItemControl;
class IGameLevelParser;

constexpr WORD kTable = 5;
constexpr WORD kOtherTable = 6;

// One record the game window sent to the room.
struct SentRecord {
  WORD main;
  WORD sub;
  std::vector<BYTE> data;
  // For main 1, sub 1: the game main and sub inside, and the payload.
  WORD InnerMain() const { return static_cast<WORD>(data[0] | (data[1] << 8)); }
  WORD InnerSub() const { return static_cast<WORD>(data[2] | (data[3] << 8)); }
  std::vector<BYTE> Payload() const { return std::vector<BYTE>(data.begin() + 4, data.end()); }
};

class RecordingChannel : public IProcessChannel {
public:
  bool SendData(WORD main, WORD sub, const void* data, WORD size) override {
    const BYTE* bytes = static_cast<const BYTE*>(data);
    sent.push_back(SentRecord{main, sub, std::vector<BYTE>(bytes, bytes + (bytes ? size : 0))});
    return true;
  }
  // The game sub-commands sent, in order.
  std::vector<WORD> GameSubs() const {
    std::vector<WORD> subs;
    for (const SentRecord& r : sent) {
      if (r.main == IPC_MAIN_SOCKET && r.sub == IPC_SUB_SOCKET_SEND && r.InnerMain() == MDM_GF_GAME) {
        subs.push_back(r.InnerSub());
      }
    }
    return subs;
  }
  std::vector<SentRecord> sent;
};

class TestUser : public CClientUserItem {
public:
  TestUser(DWORD id, const char16_t* name, WORD chair) : m_id(id), m_name(name), m_chair(chair) {}
  DWORD GetUserID() const override { return m_id; }
  LPCTSTR GetNickName() const override { return m_name; }
  WORD GetFaceID() const override { return 0; }
  BYTE GetMasterOrder() const override { return master; }
  BYTE GetMemberOrder() const override { return member; }
  LPCTSTR GetGroupName() const override { return u"棋社"; }
  BYTE GetUserStatus() const override { return status; }
  WORD GetTableID() const override { return table; }
  WORD GetChairID() const override { return m_chair; }
  bool IsLookonTable(WORD watched) const override { return watched != INVALID_TABLE && watched == lookonTable; }

  BYTE master = 0;
  BYTE member = 0;
  BYTE status = US_SIT;
  WORD table = kTable;
  WORD lookonTable = INVALID_TABLE;

private:
  DWORD m_id;
  const char16_t* m_name;
  WORD m_chair;
};

// The program's main window: keeps what is posted to it.
class MainWindow : public CWnd {
public:
  // The frame's requests, apart from bringing it forward.
  std::vector<MSG> received;
  // The frames that asked to be brought forward.
  std::vector<CGameFrame*> shown;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ACTIVE_GAME_FRAME) {
      shown.push_back(reinterpret_cast<CGameFrame*>(wParam));
      return 1;
    }
    if (message >= WM_USER) received.push_back(MSG{GetSafeHwnd(), message, wParam, lParam, 0, {}});
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

struct TableOptions {
  WORD meChair = 0;
  bool lookon = false;
  BYTE matchRoom = 0;
  BYTE roomGameMode = 0;
  tagGameRuleInfo roomRule = GameRule::EngineDefault();
  IGameLevelParser* levelParser = nullptr;
  IFaceItemControl* faces = nullptr;
};

class GameTable {
public:
  explicit GameTable(const TableOptions& options = {});
  ~GameTable();

  CGameClientEngine& Engine() const;
  CGameClientView& View() const { return *Engine().GetGameClientView(); }
  CChessBoard& Board() const { return View().m_ChessBoard; }
  CRenjuGameFrame& Frame() { return *m_frame; }

  // A server game sub-command through the channel.
  bool Game(WORD sub, const void* data, std::size_t size);
  template <class T>
  bool Game(WORD sub, const T& record) {
    return Game(sub, &record, sizeof(T));
  }
  bool FreeScene(const tagGameRuleInfo& rule, WORD table = kTable);
  // Black (chair 0) and White lay the stones at (x, y) in turn, from the
  // first move on; false when one is refused.
  bool PlaceStones(const std::vector<std::pair<BYTE, BYTE>>& moves);
  bool PlayScene(const std::vector<BYTE>& scene);
  // Moves the virtual clock on and runs what became due, one second at a time.
  void Advance(DWORD ms);

  std::vector<WORD> SentGameSubs() const { return channel.GameSubs(); }
  // The payload of the last game sub-command sent with that number; empty
  // when none was sent.
  std::vector<BYTE> SentPayload(WORD sub) const;
  // An engine message, as the view's buttons and the board send it.
  LRESULT Command(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  LRESULT Click(BYTE x, BYTE y) { return Command(WM_LHIT_CHESSBOARD, x, y); }
  std::vector<CString> ChatTexts() const;

  RecordingChannel channel;
  MainWindow mainWindow;
  std::vector<int> sounds;
  std::vector<CString> boxes;
  int boxAnswer = 7;
  TestUser players[4] = {{1001, u"甲", 0}, {1002, u"乙", 1}, {1003, u"丙", 2}, {1004, u"丁", 3}};

private:
  std::unique_ptr<CRenjuGameFrame> m_frame;
};

// Records of the server, table 5 unless stated.
tagGameRuleInfo MakeRule(BYTE mode, BYTE ruleType, BYTE timeMode, WORD baseMinutes);
CMD_S_GameStart MakeStart(const tagGameRuleInfo& rule, WORD table = kTable);
CMD_S_PlaceStone MakeStone(WORD placer, WORD next, BYTE x, BYTE y, BYTE kind, BYTE number, DWORD clock0 = 60000,
                           DWORD clock1 = 60000);
std::vector<BYTE> Bytes(const void* data, std::size_t size);
// Black (chair 0, me) and White lay stones until Black has five in a row.
void PlayToFive(GameTable& table);
// The end of that game: Black wins by five.
CMD_S_GameEnd FiveEnd();
