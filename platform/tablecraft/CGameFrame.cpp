/*
 * Runs one game table between the room's process channel and a game engine. InitInstance builds
 * the window, then the engine, then the child views; ExitInstance undoes this and may be repeated.
 * Incoming records are split by main and sub command and passed to the engine, while outgoing ones
 * get a four-byte head and leave through the channel. Seats, lookers-on and the single game clock
 * are kept here, and the engine is told of their changes through its event methods. Engine calls
 * can re-enter the frame, so several methods update their state before they call it.
 */
#include "platform/tablecraft/CGameFrame.h"

#include <cstring>
#include <map>
#include <utility>

#include "platform/cordwain/CInformation.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/tablecraft/CFrameGlobalUnits.h"
#include "platform/tablecraft/CGameFrameEngine.h"
#include "platform/tablecraft/CGameFrameUserView.h"
#include "platform/tablecraft/CGameFrameViewGDI.h"
#include "platform/tablecraft/GameFrameMessages.h"
#include "platform/tablecraft/IProcessChannel.h"
#include "platform/tablecraft/MessageBoxResponder.h"

namespace {

constexpr WORD kChannelHeadSize = 4;  // WORD main, WORD sub
constexpr UINT kClockTickMs = 1000;
constexpr UINT kViewID = 100;
constexpr UINT kUserViewID = 101;
constexpr UINT kChatPaneID = 102;

// Puts the low byte first and reads bytewise, so the address needs no alignment: 0x2C 0x01 gives
// 300.
WORD ReadWord(const BYTE* at) { return static_cast<WORD>(at[0] | (at[1] << 8)); }

// Frames that registered each level parser; the last one to go revokes it.
std::map<IGameLevelParser*, int>& LevelParserUsers() {
  // Keyed by parser because several frames can share one: with two frames the count goes to 2, and
  // only the second exit brings it to 0.
  static std::map<IGameLevelParser*, int> users;
  return users;
}

}  // namespace

CGameFrame::CGameFrame(IServerViewItem* room) : m_pServerViewItem(room) {}

// In a destructor the call reaches this class's ExitInstance, not an override in a derived class,
// whose part is already gone.
CGameFrame::~CGameFrame() { ExitInstance(); }

bool CGameFrame::InitInstance() {
  // An existing engine means the frame already runs; a second start would replace it.
  if (m_pGameFrameEngine) return false;
  // Owned by the host's main window, so that it stays above it.
  CWnd* owner = m_hMainWindow != nullptr ? CWnd::FromHandle(m_hMainWindow) : nullptr;
  if (!m_FrameWnd.CreateEx(0, nullptr, u"", 0, CRect(0, 0, 0, 0), owner, 0)) return false;
  // Registered before the engine is made, so that the engine can already query the parser while it
  // is being constructed.
  if (m_pGameLevelParser != nullptr) {
    CFrameGlobalUnits::RegisterGlobalModule(GLOBAL_MODULE_LEVEL_PARSER, IID_IGameLevelParser, VERSION_GAME_LEVEL_PARSER,
                                            m_pGameLevelParser);
    ++LevelParserUsers()[m_pGameLevelParser];
    m_bLevelParserRegistered = true;
  }
  // The frame takes ownership of the engine that the derived class returns.
  m_pGameFrameEngine.reset(GetGameFrameEngine(VERSION_FRAME_ENGINE));
  if (!m_pGameFrameEngine || !m_pGameFrameEngine->CreateFrameEngine(&m_FrameWnd)) {
    ExitInstance();
    return false;
  }
  // The children start empty; the frame window's OnSize gives them their places. The two views
  // exist only if they registered themselves before this point.
  const CRect none(0, 0, 0, 0);
  if (m_pGameFrameView) m_pGameFrameView->Create(nullptr, u"", WS_VISIBLE, none, &m_FrameWnd, kViewID);
  if (m_pGameFrameUserView) m_pGameFrameUserView->Create(nullptr, u"", WS_VISIBLE, none, &m_FrameWnd, kUserViewID);
  m_ChatPane.Create(nullptr, u"", WS_VISIBLE | WS_VSCROLL, none, &m_FrameWnd, kChatPaneID);
  return m_pGameFrameEngine->OnInitGameEngine();
}

int CGameFrame::ExitInstance() {
  m_bClockRunning = false;
  if (m_FrameWnd.GetSafeHwnd()) m_FrameWnd.KillTimer(IDT_GAME_CLOCK);
  // The engine goes while the frame window, parent of its own window, still exists.
  m_pGameFrameEngine.reset();
  m_FrameWnd.DestroyWindow();
  if (m_bLevelParserRegistered) {
    m_bLevelParserRegistered = false;
    // The count is found through the current parser pointer, so the parser must stay the same from
    // InitInstance until here.
    if (--LevelParserUsers()[m_pGameLevelParser] == 0) {
      LevelParserUsers().erase(m_pGameLevelParser);
      const void* current = CFrameGlobalUnits::QueryGlobalModule(GLOBAL_MODULE_LEVEL_PARSER, IID_IGameLevelParser,
                                                                VERSION_GAME_LEVEL_PARSER);
      // Another frame may have registered a different parser under this kind since then; that one
      // has to stay.
      if (current == m_pGameLevelParser) CFrameGlobalUnits::RevokeGlobalModule(GLOBAL_MODULE_LEVEL_PARSER);
    }
  }
  return 0;
}

HWND CGameFrame::GetEngineWindow() const {
  return m_pGameFrameEngine ? m_pGameFrameEngine->GetSafeHwnd() : nullptr;
}

void CGameFrame::SetRoomDefaultGameRule(BYTE matchRoom, const void* rule) {
  m_cbMatchRoom = matchRoom;
  // A rule that is given must hold at least ROOM_RULE_SIZE bytes; null keeps the earlier rule.
  if (rule) std::memcpy(m_cbRoomRule, rule, sizeof(m_cbRoomRule));
}

void CGameFrame::SetTableUserItem(WORD chair, IClientUserItem* user) {
  if (chair < MAX_TABLE_CHAIR) m_pTableUserItem[chair] = user;
}

IClientUserItem* CGameFrame::GetTableUserItem(WORD chair) const {
  return chair < MAX_TABLE_CHAIR ? m_pTableUserItem[chair] : nullptr;
}

// Works in a fixed order: clear the user's old places, enter the new one, redraw, then tell the
// engine. A player who moves from chair 0 to chair 2 is removed from 0, stored in 2, and reported
// as a leave followed by an enter. Someone who turns from player to looker-on is reported only as
// a leave.
void CGameFrame::UpdateTableUser(DWORD userID, IClientUserItem* user) {
  const bool watching = user != nullptr && user->IsLookonTable(m_wTableID);
  const bool seated = user != nullptr && !watching && user->GetTableID() == m_wTableID &&
                      user->GetChairID() < MAX_TABLE_CHAIR;
  IClientUserItem* left = nullptr;
  for (WORD chair = 0; chair < MAX_TABLE_CHAIR; ++chair) {
    IClientUserItem* player = m_pTableUserItem[chair];
    // This reads the stored item, so an item must stay alive until the update that removes its
    // user has run.
    if (player == nullptr || player->GetUserID() != userID) continue;
    // Still in the same chair: only the status may have changed, which is no leave.
    if (seated && user->GetChairID() == chair) continue;
    m_pTableUserItem[chair] = nullptr;
    left = player;
    // Ends the countdown with the player, so that the chair's next user does not inherit it.
    if (m_bChairOffline[chair]) SetUserOffline(chair, false);
  }
  // Removing first keeps a looker-on in the list once, however often his updates come.
  std::erase_if(m_LookonUserItems, [userID](IClientUserItem* lookon) { return lookon->GetUserID() == userID; });
  if (watching) m_LookonUserItems.push_back(user);
  // Has to be worked out before the chair is overwritten below; afterwards the two pointers would
  // always be equal.
  const bool arrived = seated && m_pTableUserItem[user->GetChairID()] != user;
  if (seated) {
    const WORD chair = user->GetChairID();
    m_pTableUserItem[chair] = user;
    const bool offline = user->GetUserStatus() == US_OFFLINE;
    // Only a change is passed on, so repeated updates with the same status do not start the
    // countdown again.
    if (offline != m_bChairOffline[chair]) SetUserOffline(chair, offline);
  }
  RedrawUserViews();
  // The engine drops what it holds of a player who left, while his item
  // still lives.
  if (m_pGameFrameEngine != nullptr && left != nullptr) m_pGameFrameEngine->OnEventUserLeave(left, false);
  if (m_pGameFrameEngine != nullptr && arrived) m_pGameFrameEngine->OnEventUserEnter(user, false);
}

void CGameFrame::RedrawUserViews() {
  if (m_pGameFrameUserView != nullptr && m_pGameFrameUserView->GetSafeHwnd()) m_pGameFrameUserView->Invalidate(FALSE);
  if (m_pGameFrameView != nullptr && m_pGameFrameView->GetSafeHwnd()) m_pGameFrameView->Invalidate(FALSE);
}

void CGameFrame::SetUserOffline(WORD chair, bool offline) {
  if (chair < MAX_TABLE_CHAIR) m_bChairOffline[chair] = offline;
  // The engine gets this as a clock event with 0 seconds and a special clock id; the frame's own
  // game clock is not touched and the answer is ignored.
  if (m_pGameFrameEngine) m_pGameFrameEngine->OnEventGameClockInfo(chair, 0, offline ? IDI_USER_OFFLINE : IDI_USER_ONLINE);
}

bool CGameFrame::OnChannelData(WORD main, WORD sub, const void* data, WORD size) {
  switch (main) {
    case IPC_MAIN_SOCKET:
      return sub == IPC_SUB_SOCKET_RECV && OnSocketRecord(data, size);
    case IPC_MAIN_CONTROL:
      if (sub != IPC_SUB_ACTIVE || size != 0) return false;
      ActiveGameFrame();
      return true;
    case IPC_MAIN_CONFIG:
      // The size must match exactly, and the copy by memcpy works for unaligned data.
      if (sub == IPC_SUB_USER_RIGHT && size == sizeof(DWORD) && data != nullptr) {
        std::memcpy(&m_dwUserRight, data, sizeof(DWORD));
        return true;
      }
      if (sub == IPC_SUB_CONFIG_FINISH && size == 0) {
        RedrawUserViews();
        return true;
      }
      return false;
    default:
      return false;
  }
}

bool CGameFrame::OnSocketRecord(const void* data, WORD size) {
  // A record needs its full head. Bytes 0x64 0x00 0x05 0x00 0xAA are main 100, sub 5 and a
  // one-byte payload; four bytes alone are valid with an empty payload.
  if (size < kChannelHeadSize || data == nullptr || !m_pGameFrameEngine) return false;
  const BYTE* bytes = static_cast<const BYTE*>(data);
  const WORD gameMain = ReadWord(bytes);
  const WORD gameSub = ReadWord(bytes + 2);
  // The engine's entries take writable data: hand them a copy of their own,
  // which also outlives a nested loop that delivers the next record.
  std::vector<BYTE> payload(bytes + kChannelHeadSize, bytes + size);
  const WORD payloadSize = static_cast<WORD>(payload.size());
  switch (gameMain) {
    case MDM_GF_GAME:
      return m_pGameFrameEngine->OnEventGameMessage(gameSub, payload.data(), payloadSize);
    case MDM_GF_FRAME:
      return OnFrameRecord(gameSub, payload.data(), payloadSize);
    default:
      return false;
  }
}

bool CGameFrame::OnFrameRecord(WORD sub, BYTE* data, WORD size) {
  // The status byte is required, but the scene behind it may be empty: size 1 gives a scene size
  // of 0.
  if (sub != SUB_GF_GAME_SCENE || size < 1) return false;
  const BYTE status = data[0];
  BYTE* scene = data + 1;
  const WORD sceneSize = static_cast<WORD>(size - 1);
  if (status == GAME_SCENE_FREE) {
    return m_pGameFrameEngine->OnEventSceneFreeMessage(status, m_bLookonMode, scene, sceneSize);
  }
  return m_pGameFrameEngine->OnEventSceneMessage(status, m_bLookonMode, scene, sceneSize);
}

bool CGameFrame::SendPacked(WORD main, WORD sub, const void* data, WORD size) {
  // The head and payload together must fit a WORD, so the largest payload is 65535 - 4 = 65531
  // bytes.
  if (m_pProcessChannel == nullptr || size > 0xFFFF - kChannelHeadSize) return false;
  std::vector<BYTE> record(kChannelHeadSize + size);
  record[0] = LOBYTE(main);
  record[1] = HIBYTE(main);
  record[2] = LOBYTE(sub);
  record[3] = HIBYTE(sub);
  // The vector starts zeroed, so a null pointer with a size sends that many zero bytes.
  if (size > 0 && data != nullptr) std::memcpy(record.data() + kChannelHeadSize, data, size);
  return m_pProcessChannel->SendData(IPC_MAIN_SOCKET, IPC_SUB_SOCKET_SEND, record.data(),
                                     static_cast<WORD>(record.size()));
}

bool CGameFrame::SendSocketData(WORD sub, const void* data, WORD size) { return SendPacked(MDM_GF_GAME, sub, data, size); }

bool CGameFrame::SendUserReady(const void* data, WORD size) { return SendPacked(MDM_GF_FRAME, SUB_GF_USER_READY, data, size); }

bool CGameFrame::SendFrameData(WORD main, WORD sub, const void* data, WORD size) { return SendPacked(main, sub, data, size); }

// Unlike the packed sends, main and sub are here the channel's own commands, and no game head is
// added.
bool CGameFrame::SendFrameCommand(WORD main, WORD sub) {
  return m_pProcessChannel != nullptr && m_pProcessChannel->SendData(main, sub, nullptr, 0);
}

// There is one clock per frame: a new one takes the place of a running one without a kill event.
// Setting the same timer id again also restarts its one-second period.
bool CGameFrame::SetGameClock(WORD chair, UINT clockID, UINT seconds) {
  const HWND window = GetGameFrameWnd();
  if (window == nullptr) return false;
  m_bClockRunning = true;
  m_wClockChair = chair;
  m_nClockID = clockID;
  m_nClockSeconds = seconds;
  SetTimer(window, IDT_GAME_CLOCK, kClockTickMs, nullptr);
  return true;
}

bool CGameFrame::KillGameClock(UINT clockID) {
  // An id that is not the running clock's is refused, so a late kill cannot stop a newer clock.
  if (!m_bClockRunning || m_nClockID != clockID) return false;
  // Cleared before the engine is told, so a clock that the engine sets in its handler is not wiped
  // out afterwards.
  m_bClockRunning = false;
  if (GetGameFrameWnd()) KillTimer(GetGameFrameWnd(), IDT_GAME_CLOCK);
  if (m_pGameFrameEngine) m_pGameFrameEngine->OnEventGameClockKill(m_wClockChair);
  return true;
}

void CGameFrame::OnGameClockTimer() {
  if (!m_bClockRunning || !m_pGameFrameEngine) return;
  // Counts down before reporting: a clock of 3 seconds reports 2, 1 and 0, then stops. The test
  // keeps the unsigned count from wrapping when the clock was set with 0.
  if (m_nClockSeconds > 0) --m_nClockSeconds;
  const UINT clockID = m_nClockID;
  const bool keep = m_pGameFrameEngine->OnEventGameClockInfo(m_wClockChair, m_nClockSeconds, static_cast<WORD>(clockID));
  // The engine may have set another clock meanwhile; only this one stops.
  if (m_bClockRunning && m_nClockID == clockID && (!keep || m_nClockSeconds == 0)) {
    m_bClockRunning = false;
    KillTimer(GetGameFrameWnd(), IDT_GAME_CLOCK);
  }
}

bool CGameFrame::GetGameClock(WORD& chair, UINT& clockID, UINT& seconds) const {
  if (!m_bClockRunning) return false;
  chair = m_wClockChair;
  clockID = m_nClockID;
  seconds = m_nClockSeconds;
  return true;
}

int CGameFrame::ShowMessageBox(LPCTSTR text, UINT type, UINT seconds) {
  // An answer from the responder replaces the box, which is then not shown at all.
  if (const std::optional<int> answer = AnswerMessageBox(text, type, seconds)) return *answer;
  // Owned by the game window, so that it stands above it.
  CInformation box(CWnd::FromHandle(GetGameFrameWnd()));
  return box.ShowMessageBox(m_GameAttributes.gameName, text, type, seconds);
}

void CGameFrame::ActiveGameFrame() {
  ++m_nActivateCount;
  // The host shows the frame's tab; then the window comes to the front.
  if (m_hMainWindow != nullptr) ::SendMessage(m_hMainWindow, WM_ACTIVE_GAME_FRAME, reinterpret_cast<WPARAM>(this), 0);
  // SendMessage returns only after the host has handled it, so the tab is switched before this.
  if (GetGameFrameWnd()) SetForegroundWindow(GetGameFrameWnd());
}

bool CGameFrame::SetGameAttributes(WORD kindID, WORD playerCount, DWORD clientVersion, HICON icon, LPCTSTR gameName) {
  m_GameAttributes = tagGameAttributes{kindID, playerCount, clientVersion, icon, CString(gameName ? gameName : u"")};
  return true;
}

IClientUserItem* CGameFrame::SearchUserByID(DWORD userID) {
  // The own user is looked up separately, so he is found even before he has a place at the table.
  if (m_pMeUserItem && m_pMeUserItem->GetUserID() == userID) return m_pMeUserItem;
  for (IClientUserItem* user : m_pTableUserItem) {
    if (user && user->GetUserID() == userID) return user;
  }
  for (IClientUserItem* user : m_LookonUserItems) {
    // No null test is needed, since only non-null users are put in this list.
    if (user->GetUserID() == userID) return user;
  }
  return nullptr;
}

bool CGameFrame::InsertSystemText(LPCTSTR text) { return AppendChatLine({ChatKind::System, CString(text), 0, 0}); }

bool CGameFrame::InsertNoticeText(LPCTSTR text) { return AppendChatLine({ChatKind::Notice, CString(text), 0, 0}); }

bool CGameFrame::InsertColorText(LPCTSTR text, COLORREF textColor, COLORREF backColor) {
  return AppendChatLine({ChatKind::Color, CString(text), textColor, backColor});
}

bool CGameFrame::AppendChatLine(tagChatLine line) {
  // The log comes first because the pane shows its lines from it.
  m_ChatLog.Append(std::move(line));
  m_ChatPane.UpdateLines();
  return true;
}
