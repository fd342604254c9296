/*
 * Checks seat requests on the client, sends them through the host and remembers the one still
 * pending. A click on the grid ends in TrySitDown, TryLookon or TryStandUp, or just brings a game
 * frame forward. Sitting down shows the own user in the chair before the server has answered, so a
 * refusal has to go through UndoPendingSeat to empty it again. The pending ids block repeated
 * requests, with 0xFFFF standing for none. Table records from the server are written straight into
 * the grid's status records.
 */
#include "lobby/room/CRoomSeating.h"

#include <cstddef>
#include <cstring>

#include "lobby/room/IServerViewItem.h"
#include "lobby/room/ITableViewFrame.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/win32/WinDialog.h"

namespace {

constexpr LPCWSTR kPlayingText = u"您正在游戏中，暂时不能离开，请先结束当前游戏！";
constexpr LPCWSTR kPasswordPrompt = u"该桌已设置进入密码，请输入密码。";
constexpr WORD kLookonLimit = 5;

// The whole target is zeroed first and its last character is never written, so the text stays
// terminated and no stale characters go out with the record. A null source gives an empty
// password.
void CopyPassword(WCHAR (&target)[TABLE_PASSWORD_LENGTH], LPCWSTR source) {
  std::memset(target, 0, sizeof(target));
  for (WORD i = 0; source != nullptr && i + 1 < TABLE_PASSWORD_LENGTH && source[i] != 0; ++i)
    target[i] = source[i];
}

// Every status from US_PLAYING upwards counts as playing.
bool IsPlaying(BYTE status) { return status >= US_PLAYING; }

} // namespace

CRoomSeating::CRoomSeating(IRoomSeatingHost& host, ITableViewFrame& tableFrame)
    : m_Host(host), m_TableFrame(tableFrame) {}

// Compares with the "none" value alone: neither the grid's size nor TABLE_ENTER_CHAIR is
// considered, so callers that need an actual chair test for those themselves.
bool CRoomSeating::IsRealSeat(WORD table, WORD chair) const { return table != 0xFFFF && chair != 0xFFFF; }

void CRoomSeating::ClearShownPendingSeat(bool skipEnterChair) {
  if (!IsRealSeat(m_wReqTableID, m_wReqChairID) || (skipEnterChair && m_wReqChairID == TABLE_ENTER_CHAIR))
    return;
  IClientUserItem* self = m_Host.GetSeatSelfUser();
  // The chair is emptied only while it still shows the own user; somebody the grid has put there
  // since must stay.
  if (self != nullptr && m_TableFrame.GetClientUserItem(m_wReqTableID, m_wReqChairID) == self)
    m_TableFrame.SetClientUserItem(m_wReqTableID, m_wReqChairID, nullptr);
}

void CRoomSeating::UndoPendingSeat() {
  // This comes first because it needs the pending ids, which the next call resets.
  ClearShownPendingSeat(false);
  ClearPendingSeat();
}

void CRoomSeating::ClearPendingSeat() {
  m_wReqTableID = m_wReqChairID = 0xFFFF;
  m_bAnySeatPending = false;
}

// Runs the checks first and changes the pending state only when all have passed and the password,
// if needed, was entered. True means that a request went out, not that the user is seated.
bool CRoomSeating::TrySitDown(WORD table, WORD chair, BYTE automatic) {
  IClientUserItem* self = m_Host.GetSeatSelfUser();
  if (m_Host.GetSeatServiceStatus() != ServiceStatus_ServiceIng || self == nullptr)
    return false;
  if ((m_wReqTableID != 0xFFFF && m_wReqTableID == table) || (m_wReqChairID != 0xFFFF && m_wReqChairID == chair))
    return false;
  // A request for any seat leaves both pending ids at 0xFFFF, as if nothing were pending, so a
  // separate flag has to stop a second one.
  const bool anySeat = !IsRealSeat(table, chair);
  if (anySeat && m_bAnySeatPending)
    return false;
  if (IsPlaying(self->GetUserStatus())) {
    m_Host.ShowSeatMessage(kPlayingText, MB_ICONINFORMATION, 0);
    return false;
  }
  // The right bits are prohibitions: a set bit takes the right away. TryLookon reads its bit the
  // same way.
  if ((m_Host.GetSeatUserRight() & USER_RIGHT_PLAY) != 0) {
    m_Host.ShowSeatMessage(u"抱歉，您暂时没有加入游戏的权限！", MB_ICONINFORMATION, 0);
    return false;
  }
  // NOTE: a request for no particular table goes out also from no table;
  // it is an anonymous room's only way to a seat.
  if (self->GetTableID() == table && table != 0xFFFF)
    return false;
  // TABLE_ENTER_CHAIR means entering a table without choosing a chair, so there is no chair to
  // check, to ask a password for or to show early.
  const bool realChair = IsRealSeat(table, chair) && chair != TABLE_ENTER_CHAIR;
  if (realChair) {
    CString message;
    if (!CheckTableRule(table, chair, message)) {
      m_Host.ShowSeatMessage(message.GetString(), MB_ICONINFORMATION, 30);
      return false;
    }
  }
  WCHAR password[TABLE_PASSWORD_LENGTH] = {};
  // Only automatic 1 asks for the password. Cancelling ends here, with an earlier pending seat
  // untouched.
  if (automatic == 1 && realChair && m_TableFrame.GetLockState(table) != 0 &&
      !m_Host.AskTablePassword(kPasswordPrompt, password))
    return false;
  // The chair shown for an earlier request has to be emptied before its ids are overwritten below.
  ClearShownPendingSeat(true);
  if (realChair) {
    m_TableFrame.EnsureVisibleTable(table);
    m_TableFrame.SetClientUserItem(table, chair, self);
  }
  m_wLastSeatTable = 0xFFFF;
  m_wReqTableID = table;
  m_wReqChairID = chair;
  m_bAnySeatPending = anySeat;
  SendSitDownRequest(table, chair, password, automatic);
  return true;
}

// Looks on at a table, or brings its game frame forward when the user already sits or looks on
// there. That case is settled before the service and limit checks, so it works even when no new
// request would be allowed.
bool CRoomSeating::TryLookon(WORD table, WORD chair) {
  IClientUserItem* self = m_Host.GetSeatSelfUser();
  if (self == nullptr)
    return false;
  const tagSeatUserFacts facts = m_Host.GetSeatUserFacts(self);
  bool known = table != 0xFFFF && self->GetTableID() == table;
  WORD takenSlots = 0;
  for (WORD i = 0; i < LOOKON_TABLE_SLOTS; ++i) {
    // Free slots hold 0xFFFF and are skipped, so a table of 0xFFFF can never pass for one already
    // open.
    if (facts.wLookonTable[i] == 0xFFFF)
      continue;
    ++takenSlots;
    known = known || facts.wLookonTable[i] == table;
  }
  if (known) {
    m_Host.ActiveSeatGameFrame(table);
    return true;
  }
  if (m_Host.GetSeatServiceStatus() != ServiceStatus_ServiceIng || (table == m_wReqTableID && chair == m_wReqChairID))
    return false;
  const BYTE member = self->GetMemberOrder();
  // The extra lowers the limit for low member orders: order 0 is refused from 3 open frames on (3
  // + 2 >= 5), order 1 from 4, and higher orders from 5.
  const WORD extra = member == 0 ? 2 : member == 1 ? 1 : 0;
  if (m_Host.GetSeatLookonFrameCount() + extra >= kLookonLimit) {
    m_Host.ShowSeatMessage(member <= 1 ? u"您进入的棋室数量已达上限，提升会员等级可增加同时进入棋室的数量！"
                                       : u"您进入的棋室数量已达上限！",
                           MB_ICONQUESTION, 60);
    return false;
  }
  if (takenSlots == LOOKON_TABLE_SLOTS) {
    m_Host.ShowSeatMessage(u"您旁观了太多的游戏，请先退出一些！", MB_ICONINFORMATION, 0);
    return false;
  }
  if ((m_Host.GetSeatUserRight() & USER_RIGHT_LOOKON) != 0) {
    m_Host.ShowSeatMessage(u"抱歉，您暂时没有旁观游戏的权限！", MB_ICONINFORMATION, 0);
    return false;
  }
  WCHAR password[TABLE_PASSWORD_LENGTH] = {};
  // Users of master order 3 and above look on at a locked table without being asked.
  if (m_TableFrame.GetLockState(table) != 0 && self->GetMasterOrder() < 3 &&
      !m_Host.AskTablePassword(kPasswordPrompt, password))
    return false;
  ClearShownPendingSeat(false);
  m_wReqTableID = table;
  m_wReqChairID = chair;
  m_wLastSeatTable = 0xFFFF;
  m_TableFrame.EnsureVisibleTable(table);
  SendLookonRequest(table, chair, password);
  return true;
}

bool CRoomSeating::TryStandUp(WORD table, WORD chair) {
  IClientUserItem* self = m_Host.GetSeatSelfUser();
  if (m_Host.GetSeatServiceStatus() != ServiceStatus_ServiceIng || self == nullptr ||
      (table == m_wReqTableID && chair == m_wReqChairID))
    return false;
  if (IsPlaying(self->GetUserStatus())) {
    m_Host.ShowSeatMessage(kPlayingText, MB_ICONINFORMATION, 0);
    return false;
  }
  ClearPendingSeat();
  m_wLastSeatTable = 0xFFFF;
  m_TableFrame.EnsureVisibleTable(table);
  SendStandUpRequest(table, chair, 0);
  return true;
}

// Tests one chair for the own user and stops at the first failure, whose text goes into message.
// TrySitDown shows that text, while FindFreeSeat uses the same test to pass over tables silently.
bool CRoomSeating::CheckTableRule(WORD table, WORD chair, CString& message) {
  IClientUserItem* self = m_Host.GetSeatSelfUser();
  if (m_Host.GetSeatServiceStatus() != ServiceStatus_ServiceIng || self == nullptr ||
      table >= m_TableFrame.GetTableCount() || chair >= m_TableFrame.GetChairCount(table))
    return false;
  // A table in play stays closed unless the server's rule allows joining a running game.
  if (m_TableFrame.GetGameState(table) == TABLE_STATE_PLAYING &&
      (m_Host.GetSeatServerRule() & SERVER_RULE_DYNAMIC_JOIN) == 0) {
    message = u"此游戏桌已经开始游戏了，暂时不能加入！";
    return false;
  }
  // Masters skip the personal conditions below, but not the check for a running game above.
  if (self->GetMasterOrder() != 0)
    return true;
  const tagSeatRule rule = m_Host.GetSeatRule();
  // The conditions apply to each user already at the table; one who does not fit rules out the
  // whole table.
  for (WORD i = 0; i < m_TableFrame.GetChairCount(table); ++i) {
    IClientUserItem* other = m_TableFrame.GetClientUserItem(table, i);
    if (other == nullptr || other == self)
      continue;
    const tagSeatUserFacts facts = m_Host.GetSeatUserFacts(other);
    if (rule.bRefuseDetested && facts.cbCompanion == 2) {
      message.Format(u"您设置了不与不受欢迎的玩家游戏，此桌有您不欢迎的玩家 [ %s ] ！", other->GetNickName());
      return false;
    }
    // The rate is scaled to thousandths and cut off: 0.4567 becomes 456, which passes a minimum of
    // 456 and fails one of 457.
    if (rule.bLimitWinRate && static_cast<LONG>(facts.dWinRate * 1000) < rule.wMinWinRate) {
      message.Format(u"[ %s ] 的胜率太低了，与您的设置不符！", other->GetNickName());
      return false;
    }
    // Both score limits are inclusive, so a score equal to either one passes.
    if (rule.bLimitScore && facts.lScore > rule.lMaxScore) {
      message.Format(u"[ %s ] 的积分太高了，与您的设置不符！", other->GetNickName());
      return false;
    }
    if (rule.bLimitScore && facts.lScore < rule.lMinScore) {
      message.Format(u"[ %s ] 的积分太低了，与您的设置不符！", other->GetNickName());
      return false;
    }
  }
  return true;
}

// Finds the first table from the start position that meets the wanted vacancy. Result ids left at
// 0xFFFF mean that nothing suitable was found; no request is sent here.
void CRoomSeating::FindFreeSeat(tagSearchTable& search) {
  search.wResultTableID = search.wResultChairID = 0xFFFF;
  const WORD tables = m_TableFrame.GetTableCount();
  // With dynamic joining and at least four chairs at table 0 there is no search: the result is to
  // enter table 0 without a particular chair.
  if ((m_Host.GetSeatServerRule() & SERVER_RULE_DYNAMIC_JOIN) != 0 && m_TableFrame.GetChairCount(0) >= 4) {
    search.wResultTableID = 0;
    search.wResultChairID = TABLE_ENTER_CHAIR;
    return;
  }
  if (tables == 0)
    return;
  IClientUserItem* self = m_Host.GetSeatSelfUser();
  const WORD ownTable = self != nullptr ? self->GetTableID() : WORD(0xFFFF);
  // A start beyond the last table falls back to table 0.
  const WORD start = search.wStartTableID < tables ? search.wStartTableID : WORD(0);
  for (WORD n = 0; n < tables; ++n) {
    // The search wraps around and visits each table once: with 10 tables and start 7 the order is
    // 7, 8, 9, 0 and so on up to 6.
    const WORD table = static_cast<WORD>((start + n) % tables);
    const BYTE state = m_TableFrame.GetGameState(table);
    if (table == ownTable || (state >= TABLE_STATE_PLAYING && state <= TABLE_STATE_ENDED))
      continue;
    if (search.bFilterPass && m_TableFrame.GetLockState(table) != 0)
      continue;
    WORD firstFree = 0xFFFF;
    const WORD freeChairs = m_TableFrame.GetNullChairCount(table, &firstFree);
    if (freeChairs == 0)
      continue;
    CString message;
    // The rule is tested for the first free chair alone, the one that would be returned.
    if (!CheckTableRule(table, firstFree, message))
      continue;
    const WORD chairs = m_TableFrame.GetChairCount(table);
    // One matching wish is enough. A two-chair table with both chairs free meets bTwoNull and
    // bAllNull but not bNotFull, which needs somebody seated.
    if ((search.bOneNull && freeChairs == 1) || (search.bTwoNull && freeChairs == 2) ||
        (search.bNotFull && freeChairs < chairs) || (search.bAllNull && freeChairs == chairs)) {
      search.wResultTableID = table;
      search.wResultChairID = firstFree;
      return;
    }
  }
}

// False means a table out of range. Modes 3 and 5 and a cancelled dialog return true without
// sending anything.
bool CRoomSeating::EditTablePassword(WORD table) {
  if (table >= m_TableFrame.GetTableCount())
    return false;
  const BYTE mode = m_TableFrame.GetTableMode(table);
  if (mode == 3 || mode == 5)
    return true;
  WCHAR password[TABLE_PASSWORD_LENGTH] = {};
  // The result picks the prompt, and the same buffer then goes on to the dialog.
  const bool held = m_Host.GetServerTablePassword(password);
  if (!m_Host.AskTablePassword(held ? u"该桌已设置进入密码，如要更改，请输入密码！如要解锁，请清空密码。"
                                    : u"请输入桌子进入密码。",
                               password))
    return true;
  tagSetTablePassword request{};
  request.wTableID = table;
  CopyPassword(request.szPassword, password);
  // An emptied field is sent as cbTyped 0 with a zeroed password, the case the prompt describes as
  // unlocking.
  request.cbTyped = password[0] != 0 ? 1 : 0;
  m_Host.SendSeatData(MDM_GR_USER, SUB_GR_USER_SET_TABLE_PASSWORD, &request, sizeof(request));
  return true;
}

bool CRoomSeating::OnRoomTablePacket(WORD sub, const void* data, WORD size) {
  if (sub < 100 || sub >= 150)
    return true;
  // Each record is a table id and a slice of that table's status record.
  struct Slice {
    std::size_t offset, length;
  };
  // The three slices follow one another in the status record: everything before the names, the
  // names up to the table info, and the info itself.
  constexpr Slice kState{0, offsetof(tagTableStatus, szPlayerName)};
  constexpr Slice kPlayers{offsetof(tagTableStatus, szPlayerName),
                           offsetof(tagTableStatus, szTableInfo) - offsetof(tagTableStatus, szPlayerName)};
  constexpr Slice kInfo{offsetof(tagTableStatus, szTableInfo), sizeof(tagTableStatus::szTableInfo)};
  Slice slice{};
  bool many = false;
  // Even subs carry exactly one record, odd ones one or more of the same kind.
  switch (sub) {
  case 100: case 101: slice = kState; many = sub == 101; break;
  case 102: case 103: slice = kPlayers; many = sub == 103; break;
  case 104: case 105: slice = kInfo; many = sub == 105; break;
  default: return false;
  }
  // Two bytes of table id precede each slice. With a slice of 30 bytes a record takes 32, so 96
  // bytes are three records for sub 101 and an error for sub 100.
  const std::size_t record = 2 + slice.length;
  if (data == nullptr || size < record || size % record != 0 || (!many && size != record))
    return false;
  const BYTE* bytes = static_cast<const BYTE*>(data);
  for (std::size_t at = 0; at < size; at += record) {
    WORD table = 0;
    // Copied by bytes, since a record may start at an address that is not aligned for a WORD.
    std::memcpy(&table, bytes + at, 2);
    tagTableStatus* status = m_TableFrame.GetTableStatus(table);
    // An unknown table is passed over, and the records after it still count.
    if (status == nullptr)
      continue;
    std::memcpy(reinterpret_cast<BYTE*>(status) + slice.offset, bytes + at + 2, slice.length);
    // Only the first slice carries the game state. When it reports a free table, the names, grades
    // and info of the last game are wiped so that they do not linger in the grid.
    if (slice.offset == 0 && status->cbGameState == TABLE_STATE_FREE) {
      std::memset(status->szPlayerName, 0, sizeof(status->szPlayerName));
      std::memset(status->cbPlayerGrade, 0, sizeof(status->cbPlayerGrade));
      std::memset(status->szTableInfo, 0, sizeof(status->szTableInfo));
      status->wPlayersWord = 0;
      status->cbPlayersByte = 4;
    }
    m_TableFrame.SetTableStatus(table, status);
  }
  return true;
}

// Decides what a click means, with the first match winning: any seat in an anonymous room, the own
// chair, somebody else's chair, a game in play or ended, the table already joined, and last a free
// chair to sit on. A repeated click on the pending seat does nothing.
void CRoomSeating::OnLButtonHitTable(WORD table, WORD chair) {
  IClientUserItem* self = m_Host.GetSeatSelfUser();
  if (m_Host.GetSeatServiceStatus() != ServiceStatus_ServiceIng || self == nullptr || !IsRealSeat(table, chair) ||
      (table == m_wReqTableID && chair == m_wReqChairID))
    return;
  // In an anonymous room the clicked chair does not matter; the request leaves the choice to the
  // server.
  if ((m_Host.GetSeatServerRule() & SERVER_RULE_ANONYMOUS) != 0) {
    m_cbRequestedGameKind = GAME_KIND_ANY;
    TrySitDown(0xFFFF, 0xFFFF, 0);
    return;
  }
  const bool pending = m_wReqTableID != 0xFFFF;
  // From TABLE_ENTER_CHAIR upwards there is no chair to look up, so the seat counts as empty.
  IClientUserItem* seated = chair < TABLE_ENTER_CHAIR ? m_TableFrame.GetClientUserItem(table, chair) : nullptr;
  if (seated == self) {
    // On the own chair a player returns to his game; otherwise the click stands up, unless a table
    // request is still pending.
    if (IsPlaying(self->GetUserStatus()))
      m_Host.ActiveSeatGameFrame(table);
    else if (!pending)
      TryStandUp(table, chair);
    return;
  }
  if (seated != nullptr) {
    // A click on another user looks on, but not at the own table or while a request is pending.
    if (self->GetTableID() != table && !pending)
      TryLookon(table, chair);
    return;
  }
  const BYTE state = m_TableFrame.GetGameState(table);
  if (state == TABLE_STATE_PLAYING || state == TABLE_STATE_ENDED) {
    TryLookon(table, chair);
    return;
  }
  if (chair == TABLE_ENTER_CHAIR && self->GetTableID() == table) {
    m_Host.ActiveSeatGameFrame(table);
    return;
  }
  // Exactly two free chairs, outside four-chair tables and match rooms, bring up the guide first.
  // Choices 2 and 3 send the same request and differ only in the game kind kept.
  if (m_TableFrame.GetNullChairCount(table, nullptr) == 2 && m_TableFrame.GetTableMode(table) != TABLE_MODE_FOUR_CHAIRS &&
      !m_Host.IsSeatMatchRoom()) {
    switch (m_Host.AskPlayGuide()) {
    case 1: m_Host.StartRatedSearch(); break;
    case 2:
      // The kind is not part of the sit-down record; it is stored for GetRequestedGameKind to hand
      // out later.
      m_cbRequestedGameKind = GAME_KIND_ANY;
      TrySitDown(table, chair, 1);
      break;
    case 3:
      m_cbRequestedGameKind = GAME_KIND_FOUR_CHAIRS;
      TrySitDown(table, chair, 1);
      break;
    default: break;
    }
    return;
  }
  m_cbRequestedGameKind = GAME_KIND_ANY;
  TrySitDown(table, chair, 1);
}

void CRoomSeating::OnTableEvent(BYTE event) {
  IClientUserItem* self = m_Host.GetSeatSelfUser();
  // Only event 1 counts, and only while the own user has no table; it then asks for any seat.
  if (event != 1 || self == nullptr || self->GetTableID() != 0xFFFF)
    return;
  m_cbRequestedGameKind = GAME_KIND_ANY;
  TrySitDown(0xFFFF, 0xFFFF, 0);
}

bool CRoomSeating::SendLookonRequest(WORD table, WORD chair, LPCWSTR password) {
  tagUserSitDown request{};
  request.wTableID = table;
  request.wChairID = chair;
  CopyPassword(request.szPassword, password);
  // Looking on always sends 1 here, whereas a sit-down request passes on its caller's choice as 0
  // or 1.
  request.cbAutomatic = 1;
  return m_Host.SendSeatData(MDM_GR_USER, SUB_GR_USER_LOOKON, &request, sizeof(request));
}

bool CRoomSeating::SendSitDownRequest(WORD table, WORD chair, LPCWSTR password, BYTE automatic) {
  tagUserSitDown request{};
  request.wTableID = table;
  request.wChairID = chair;
  CopyPassword(request.szPassword, password);
  request.cbAutomatic = automatic != 0 ? 1 : 0;
  return m_Host.SendSeatData(MDM_GR_USER, SUB_GR_USER_SITDOWN, &request, sizeof(request));
}

bool CRoomSeating::SendStandUpRequest(WORD table, WORD chair, BYTE force) {
  // The values are assigned by position, so they must keep the order of the record's fields.
  const tagUserStandUp request{table, chair, force};
  return m_Host.SendSeatData(MDM_GR_USER, SUB_GR_USER_STANDUP, &request, sizeof(request));
}
