/*
 * Runs a scripted logon server on a loopback port, builds protocol records with fixed default
 * values, and brings a lobby room into service against that server. Tests queue answers first; a
 * unit the client sends is then recorded and takes the next answer queued under its command. The
 * serving side and the test share the answer map and the request list, so both go through one
 * lock. Entering a room sets the server name before the lobby opens, because the room sends
 * requests on entry.
 */
#include "tests/matches/MatchTestSupport.h"

#include <algorithm>
#include <cstring>

#include "platform/sharedrift/CGlobalServer.h"
#include "platform/win32/Utf.h"
#include "protocol/GameServerRecords.h"
#include "tests/net/NetTestSupport.h"

namespace matches {

// m_Server is the last member of the class, so the lock, the answers and the request list exist
// before a session can call Serve and outlive the server on destruction.
MatchPeer::MatchPeer() : m_Server([this](CPeerSession& session) { Serve(session); }) {}

std::u16string MatchPeer::Address() const {
  const std::string text = "127.0.0.1:" + std::to_string(m_Server.GetPort());
  return std::u16string(text.begin(), text.end());
}

void MatchPeer::Answer(WORD requestMain, WORD requestSub, std::vector<tagPeerReply> replies) {
  std::lock_guard lock(m_Lock);
  // The main command fills the low word and the sub-command the high word: main 9 with sub 314
  // gives 9 + 314 * 65536 = 20578313. Serve builds the same key. An empty list takes a turn too
  // and leaves one request unanswered.
  m_Answers[DWORD(requestMain) | (DWORD(requestSub) << 16)].push_back(std::move(replies));
}

std::vector<tagRoomUnit> MatchPeer::Requests() {
  std::lock_guard lock(m_Lock);
  return m_Requests;
}

std::vector<tagRoomUnit> MatchPeer::Requests(WORD sub) {
  std::vector<tagRoomUnit> found;
  // Works on the copy from Requests(), which takes the lock itself; holding m_Lock here as well
  // would lock a std::mutex twice.
  for (const tagRoomUnit& unit : Requests())
    if (unit.sub == sub)
      found.push_back(unit);
  return found;
}

void MatchPeer::Serve(CPeerSession& session) {
  tagPeerUnit unit;
  while (session.ReadUnit(unit, PEER_IDLE_MS)) {
    std::vector<tagPeerReply> replies;
    {
      // The lock is released before sending, so a test can see a request before its reply has gone
      // out: a matching count does not prove that the reply has arrived.
      std::lock_guard lock(m_Lock);
      m_Requests.push_back({unit.head.wMainCmdID, unit.head.wSubCmdID, unit.data});
      auto found = m_Answers.find(DWORD(unit.head.wMainCmdID) | (DWORD(unit.head.wSubCmdID) << 16));
      // The key stays in the map after its last answer is popped, so an empty queue is tested too.
      // With no answer the link stays open and the loop reads on.
      if (found != m_Answers.end() && !found->second.empty()) {
        replies = std::move(found->second.front());
        found->second.pop_front();
      }
    }
    for (const tagPeerReply& reply : replies)
      session.SendUnit(unit.head.wMainCmdID, reply.sub, reply.data.data(), reply.data.size());
  }
  session.Close();
}

tagMatchInfo MatchInfo(DWORD id, BYTE type, BYTE status) {
  tagMatchInfo info{};
  info.dwMatchID = id;
  info.cbMatchType = type;
  info.cbMatchStatus = status;
  info.cbMatchFormat = 1;
  info.wMaxPlayers = 32;
  info.cbTimeMode = 2;
  // The bracket test expects rounds 2 * 30 + 9 = 69 minutes apart, 23:30 then 00:39, so a change
  // here moves its times.
  info.wBaseTime = 30;
  info.wAddSeconds = 10;
  PUT_TEXT(info.szMatchName, u"快棋赛");
  PUT_TEXT(info.szRoomName, u"比赛房间");
  PUT_TEXT(info.szStartTime, u"2026-12-19 20:30");
  PUT_TEXT(info.szDescription, u"说明");
  return info;
}

tagMatchListItem ListItem(DWORD id, BYTE type, BYTE status, const std::u16string& name) {
  tagMatchListItem item{};
  item.dwMatchID = id;
  item.cbMatchType = type;
  item.cbMatchStatus = status;
  item.cbMatchFormat = 1;
  item.wPlayerCount = 16;
  item.cbTimeMode = 0;
  item.wBaseTime = 20;
  PUT_TEXT(item.szMatchName, name);
  PUT_TEXT(item.szRoomName, u"房间一");
  PUT_TEXT(item.szStartTime, u"2026-12-19 20:30");
  return item;
}

tagMatchPlayerListItem Player(DWORD userId, const std::u16string& nick, BYTE grade, BYTE flowers) {
  tagMatchPlayerListItem player{};
  player.dwUserID = userId;
  PUT_TEXT(player.szNickName, nick);
  PUT_TEXT(player.szSocietyName, u"社团");
  player.lRatingScore = 1500;
  player.dwMatchScore = 10;
  player.cbGrade = grade;
  player.cbFlowers = flowers;
  return player;
}

tagMatchTableInfo Bracket(std::vector<std::pair<DWORD, BYTE>> places) {
  tagMatchTableInfo table{};
  for (std::size_t i = 0; i < places.size() && i < MATCH_PLACE_COUNT; ++i) {
    table.dwUserID[i] = places[i].first;
    table.cbPlaceState[i] = places[i].second;
  }
  return table;
}

tagLectureInfo Lecture(DWORD id, BYTE state, const std::u16string& lecturer) {
  tagLectureInfo info{};
  info.dwLectureID = id;
  info.cbLectureState = state;
  info.wMaxListeners = 200;
  PUT_TEXT(info.szLecturerName, lecturer);
  PUT_TEXT(info.szLecturerInfo, u"九段");
  PUT_TEXT(info.szStartTime, u"周六 20:00");
  PUT_TEXT(info.szDescription, u"开局讲解");
  return info;
}

std::vector<BYTE> PlayerListReply(const std::vector<tagMatchPlayerListItem>& players) {
  std::vector<BYTE> bytes = {1, 0, 0, 0};
  const std::vector<BYTE> records = Concat(players);
  bytes.insert(bytes.end(), records.begin(), records.end());
  return bytes;
}

std::vector<BYTE> TextReply(const std::u16string& text) {
  std::vector<BYTE> bytes;
  // Each unit goes out low byte first, so 王 (U+738B) becomes 8B 73. An empty text still yields the
  // two closing zero bytes.
  for (char16_t c : text)
    bytes.insert(bytes.end(), {BYTE(c), BYTE(c >> 8)});
  bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

bool CTestMatchPanel::HasBox(const std::u16string& text) const {
  return std::any_of(boxes.begin(), boxes.end(), [&](const tagShownBox& box) { return box.text == text; });
}

bool CTestMatchPanel::IsButtonEnabled(UINT id) const {
  CWnd* button = GetDlgItem(int(id));
  return button != nullptr && ::IsWindowEnabled(button->GetSafeHwnd());
}

bool CTestMatchPanel::IsButtonVisible(UINT id) const {
  CWnd* button = GetDlgItem(int(id));
  // Reads the button's own style bit, since IsWindowVisible would also be false whenever the panel
  // around it is hidden.
  return button != nullptr && (::GetWindowLong(button->GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE) != 0;
}

void MatchRoomTest::EnterRoom(const tagOwnUser& own) {
  CGlobalServer::SetLastServerName(peer.Address().c_str());
  std::vector<tagRoomUnit> replies = LogonReplies(0xFFFF, peer::US_FREE);
  // The own user's record: its master order, and its society as a text item.
  std::vector<BYTE> record = UserEnterRecord(OWN_USER_ID, 0xFFFF, 0xFFFF, peer::US_FREE, u"me");
  record[offsetof(peer::tagUserEnterHead, cbOrders) + 2] = own.masterOrder;
  if (!own.society.empty()) AppendTextItem(record, DTP_USER_SECOND_TEXT, own.society);
  for (tagRoomUnit& reply : replies)
    if (reply.main == 3 && reply.sub == 100 && reply.data.size() >= 4 &&
        std::memcmp(reply.data.data(), &OWN_USER_ID, 4) == 0)
      reply.data = record;
  server.SetLogonReplies(replies);
  room = lobby.Enter(server.GetPort());
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(lobby.WaitStatus(ServiceStatus_ServiceIng));
  // A room deleted during entry would leave the pointer dangling, so it is cleared before failing.
  // FAIL and the ASSERT macros only leave this function; a caller must check HasFatalFailure
  // before using the room.
  if (lobby.log.deleted) {
    room = nullptr;
    FAIL() << "the room closed: " << (lobby.log.boxes.empty() ? std::string("no box") : Utf8FromUtf16(lobby.log.boxes.back()));
  }
  ASSERT_NE(room->GetMeUserItem(), nullptr);
  tagUserScoreRecord score{};
  score.dwUserID = OWN_USER_ID;
  score.Score.lSilver = own.roomSilver;
  room->Receive(MDM_GR_USER, SUB_GR_USER_SCORE, Bytes(score));
}

bool MatchRoomTest::WaitServer(WORD main, WORD sub, std::size_t count) {
  // Counts run from the start of the test, so a second wait for the same command needs a total of
  // 2; extra units also satisfy it.
  return PumpUntil([&]() { return server.Count(main, sub) >= count; });
}

bool MatchRoomTest::WaitPeer(WORD sub, std::size_t count) {
  return PumpUntil([&]() { return peer.Count(sub) >= count; });
}

}  // namespace matches
