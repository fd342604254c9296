#pragma once
// What the match and lecture tests share: a scripted logon server for the
// match mission (main 9), record builders, a room in service with an own
// user of a chosen master order, society and silver, and a match panel
// whose boxes and manager form are scripted.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "lobby/base/FixedText.h"
#include "lobby/services/CDlgMatch.h"
#include "protocol/LectureRecords.h"
#include "protocol/MatchRecords.h"
#include "tests/room/RoomTestSupport.h"

namespace matches {

struct tagPeerReply {
  WORD sub;
  std::vector<BYTE> data;
};

// Answers each request by its main and sub-command with the replies queued
// for it (once each, in order, under the request's main; main 9 unless
// given) and keeps every request.
class MatchPeer {
public:
  MatchPeer();

  std::u16string Address() const;
  void Answer(WORD requestSub, std::vector<tagPeerReply> replies) { Answer(MDM_GP_MATCH, requestSub, std::move(replies)); }
  void Answer(WORD requestMain, WORD requestSub, std::vector<tagPeerReply> replies);
  // Every request so far, in order, or those of one sub-command.
  std::vector<tagRoomUnit> Requests();
  std::vector<tagRoomUnit> Requests(WORD sub);
  std::size_t Count(WORD sub) { return Requests(sub).size(); }
  int Links() const { return m_Server.GetAcceptedCount(); }

private:
  void Serve(CPeerSession& session);

  std::mutex m_Lock;
  // By main | sub << 16.
  std::map<DWORD, std::deque<std::vector<tagPeerReply>>> m_Answers;
  std::vector<tagRoomUnit> m_Requests;
  CLoopbackServer m_Server;
};

// Writes a text into a UTF-16 array of a packed record, bytewise.
#define PUT_TEXT(field, text) CopyFixedText(field, int(sizeof(field) / sizeof(WCHAR)), CString(text))

tagMatchInfo MatchInfo(DWORD id, BYTE type, BYTE status);
tagMatchListItem ListItem(DWORD id, BYTE type, BYTE status, const std::u16string& name = u"赛事");
tagMatchPlayerListItem Player(DWORD userId, const std::u16string& nick, BYTE grade = 11, BYTE flowers = 0);
tagMatchTableInfo Bracket(std::vector<std::pair<DWORD, BYTE>> places);
tagLectureInfo Lecture(DWORD id, BYTE state, const std::u16string& lecturer = u"讲师");

std::vector<BYTE> PlayerListReply(const std::vector<tagMatchPlayerListItem>& players);
template <class T>
std::vector<BYTE> Concat(const std::vector<T>& records) {
  std::vector<BYTE> bytes;
  for (const T& record : records) {
    const auto one = Bytes(record);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return bytes;
}
std::vector<BYTE> TextReply(const std::u16string& text);

// A box the panel showed.
struct tagShownBox {
  std::u16string text;
  UINT type;
  UINT seconds;
};

// The panel with its boxes kept and answered, and the manager form's run
// replaced by a script.
class CTestMatchPanel : public CDlgMatch {
public:
  std::vector<tagShownBox> boxes;
  int boxAnswer = IDYES;
  int managerRuns = 0;
  // What the form does with the record; its result.
  std::function<int(tagMatchInfo&)> manager = [](tagMatchInfo&) { return IDCANCEL; };

  // A reply as the mission would hand it over.
  bool Reply(WORD sub, const std::vector<BYTE>& data) {
    return OnMissionData(DWORD(MDM_GP_MATCH) | (DWORD(sub) << 16), data.empty() ? nullptr : data.data(),
                         WORD(data.size()));
  }
  bool HasBox(const std::u16string& text) const;
  bool IsButtonEnabled(UINT id) const;
  bool IsButtonVisible(UINT id) const;
  void Click(UINT id) { SendMessage(WM_COMMAND, id, 0); }

protected:
  int ShowMatchMessage(LPCTSTR text, UINT type, UINT seconds) override {
    boxes.push_back({text, type, seconds});
    return boxAnswer;
  }
  int RunMatchManager(tagMatchInfo& record) override {
    ++managerRuns;
    return manager(record);
  }
};

struct tagOwnUser {
  BYTE masterOrder = 0;
  std::u16string society;
  LONGLONG roomSilver = 0;
};

// A room in service (no table) whose own user has the given facts, with a
// logon server for its match panel.
class MatchRoomTest : public ::testing::Test {
protected:
  void EnterRoom(const tagOwnUser& own);
  // Waits until the game server got that many units of (main, sub).
  bool WaitServer(WORD main, WORD sub, std::size_t count);
  bool WaitPeer(WORD sub, std::size_t count);

  // The logon server outlives the lobby: the lobby's own windows still
  // owe answers to it at the end (the challenge page's query), and a link
  // that the server broke would show its box.
  MatchPeer peer;
  RoomFixture lobby;
  ScriptedGameServer server;
  CTestRoom* room = nullptr;
};

}  // namespace matches
