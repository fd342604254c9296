/*
 * Checks a room user's match requests and passes the work to the match book. Handle brings the
 * book up to its schedule before it picks the handler, so a request meets the matches' current
 * states. Creating, changing, cancelling and placing a match need a manager, giving flowers does
 * not. A malformed record returns false; otherwise the result is that of sending the confirmation
 * or a failure text. HostedMatch stands apart from the requests and tells which open match names
 * this room.
 */
#include "service/CRoomMatchDesk.h"

#include "protocol/GameServerRecords.h"
#include "service/CPeerSession.h"
#include "service/CRoomStanding.h"
#include "service/RecordFields.h"

namespace {

bool SendFailure(CPeerSession& session, const std::u16string& text) {
  const std::vector<BYTE> record = TextRecord(text);
  return session.SendUnit(MDM_GR_MATCH, SUB_GR_MATCH_FAILURE, record.data(), record.size());
}

const char16_t* const kNotManager = u"您没有管理比赛的权限！";

// A record the manager form made: a name, a start time and a description.
bool IsComplete(const tagMatchInfo& info) {
  // Only the presence of the texts is tested; the start time is not parsed here.
  return !RECORD_TEXT(info, szMatchName).empty() && !RECORD_TEXT(info, szStartTime).empty() &&
         !RECORD_TEXT(info, szDescription).empty();
}

}  // namespace

bool CRoomMatchDesk::IsManager(const tagServiceAccount& user) const {
  return CRoomStanding(m_Database).Read(user.userId).masterOrder >= MANAGER_ORDER;
}

// Reads the book as it stands, without following the schedule first as Handle does. The result is
// a copy, so changing it does not change the book.
std::optional<tagMatchInfo> CRoomMatchDesk::HostedMatch() const {
  const std::vector<tagMatchInfo> all = m_Book.All();
  // Walked from the back, so the last open match in the book's order wins: with A and B open and C
  // finished, all naming this room, the result is B.
  for (auto match = all.rbegin(); match != all.rend(); ++match) {
    if (RECORD_TEXT((*match), szRoomName) == m_strRoomName && match->cbMatchStatus != MATCH_STATUS_FINISHED &&
        match->cbMatchStatus != MATCH_STATUS_CANCELLED)
      return *match;
  }
  return std::nullopt;
}

bool CRoomMatchDesk::Handle(CPeerSession& session, const tagServiceAccount& user, WORD sub, const std::vector<BYTE>& data) {
  m_Book.FollowSchedule();
  switch (sub) {
    case SUB_GR_MATCH_CREATE: return OnCreate(session, user, data);
    case SUB_GR_MATCH_MODIFY: return OnModify(session, user, data);
    case SUB_GR_MATCH_CANCEL: return OnCancel(session, user, data);
    case SUB_GR_MATCH_ROOM: return OnMatchRoom(session, user, data);
    case SUB_GR_MATCH_FLOWER: return OnFlowers(session, user, data);
    // An unknown sub command is ignored and not reported as malformed.
    default: return true;
  }
}

bool CRoomMatchDesk::OnCreate(CPeerSession& session, const tagServiceAccount& user, const std::vector<BYTE>& data) {
  tagMatchManageRequest request{};
  if (!ReadExact(data, request)) return false;
  if (!IsManager(user)) return SendFailure(session, kNotManager);
  if (!IsComplete(request.MatchInfo)) return SendFailure(session, u"比赛信息不完整！");
  // An id of 0 from the book means that nothing was created. The new id is not part of the
  // confirmation, which carries no data.
  if (m_Book.Create(request.MatchInfo, user.userId) == 0) return SendFailure(session, u"创建比赛失败，请稍后再试！");
  return session.SendUnit(MDM_GR_MATCH, SUB_GR_MATCH_CREATE);
}

bool CRoomMatchDesk::OnModify(CPeerSession& session, const tagServiceAccount& user, const std::vector<BYTE>& data) {
  tagMatchManageRequest request{};
  if (!ReadExact(data, request)) return false;
  if (!IsManager(user)) return SendFailure(session, kNotManager);
  if (!IsComplete(request.MatchInfo)) return SendFailure(session, u"比赛信息不完整！");
  if (!m_Book.Replace(request.MatchInfo)) return SendFailure(session, u"没有找到这个比赛！");
  return session.SendUnit(MDM_GR_MATCH, SUB_GR_MATCH_MODIFY);
}

bool CRoomMatchDesk::OnCancel(CPeerSession& session, const tagServiceAccount& user, const std::vector<BYTE>& data) {
  tagMatchCancelRequest request{};
  if (!ReadExact(data, request)) return false;
  if (!IsManager(user)) return SendFailure(session, kNotManager);
  // The book answers with a text: an empty one means success, any other goes to the user unchanged
  // as the reason.
  const std::u16string failure = m_Book.Cancel(request.dwMatchID);
  if (!failure.empty()) return SendFailure(session, failure);
  return session.SendUnit(MDM_GR_MATCH, SUB_GR_MATCH_CANCEL);
}

bool CRoomMatchDesk::OnMatchRoom(CPeerSession& session, const tagServiceAccount& user, const std::vector<BYTE>& data) {
  tagMatchRoomRequest request{};
  if (!ReadExact(data, request)) return false;
  if (!IsManager(user)) return SendFailure(session, kNotManager);
  // Only the hosting room changes; the rest stays as the service keeps it.
  auto info = m_Book.Find(request.MatchInfo.dwMatchID);
  if (!info) return SendFailure(session, u"没有找到这个比赛！");
  // A flag other than 0 writes this room's name over whatever room the match named before; 0
  // empties the name, whichever room it held.
  SET_RECORD_TEXT((*info), szRoomName, request.cbMatchRoom != 0 ? m_strRoomName : std::u16string());
  // The match was found just above, so a failure here gets its own text instead of the one for an
  // unknown match.
  if (!m_Book.Replace(*info)) return SendFailure(session, u"比赛房间设置失败，请稍后再试！");
  // The room's answer to a changed match.
  return session.SendUnit(MDM_GR_MATCH, SUB_GR_MATCH_MODIFY);
}

bool CRoomMatchDesk::OnFlowers(CPeerSession& session, const tagServiceAccount& user, const std::vector<BYTE>& data) {
  tagMatchFlower request{};
  if (!ReadExact(data, request)) return false;
  // The giver is the connection's own user; only the match, receiver and count are taken from the
  // record.
  const std::u16string failure = m_Book.GiveFlowers(request.dwMatchID, user.userId, request.dwReceiverID, request.cbCount);
  if (!failure.empty()) return SendFailure(session, failure);
  // Built anew instead of echoing the request, so the notice names the real giver. It goes to his
  // session only.
  const tagMatchFlower notice{request.dwMatchID, user.userId, request.dwReceiverID, request.cbCount, 0};
  return session.SendUnit(MDM_GR_MATCH, SUB_GR_MATCH_FLOWER_NOTICE, &notice, sizeof notice);
}
