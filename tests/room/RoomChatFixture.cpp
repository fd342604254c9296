/*
 * Builds the byte records that the scripted game server replays and uses them to bring a room
 * window into service. EnterWith turns a test's users into logon replies, hands them to the
 * server, then creates the room and waits until it is in service and knows its own user. ViewLines
 * reads the result back as text, and TearDown takes back the process-wide relation marks that
 * EnterWith noted in the marked list.
 */
#include "tests/room/RoomChatFixture.h"

#include <cstring>

#include "platform/win32/ModalScript.h"
#include "protocol/GameServerRecords.h"

std::vector<BYTE> ChatUserRecord(const tagChatUser& user) {
  peer::tagUserEnterHead head{};
  head.dwUserID = user.userId;
  head.wTableID = user.table;
  head.wChairID = user.chair;
  head.cbUserStatus = user.status;
  head.cbOrders[2] = user.masterOrder;
  head.cbOrders[4] = user.memberOrder;
  head.dwSocietyID = user.societyId;
  std::vector<BYTE> record = Bytes(head);
  AppendTextItem(record, 10, user.nick);
  return record;
}

std::vector<BYTE> LevelRecord(DWORD userId, WORD level) {
  tagUserScoreRecord record{};
  record.dwUserID = userId;
  // A hundred points a level: level 3 gives 300, level 0 gives 0.
  const DWORD experience = DWORD(level) * 100;
  std::memcpy(reinterpret_cast<BYTE*>(&record) + offsetof(tagUserScoreRecord, Score) +
                  offsetof(tagUserScore, dwExperience),
              &experience, sizeof experience);
  return Bytes(record);
}

std::vector<BYTE> HallChatRecord(BYTE channel, DWORD sender, DWORD target, const std::u16string& text,
                                 COLORREF color) {
  // The length counts the closing zero appended below, so a text of two characters is announced as
  // 3.
  tagHallChatHead head{channel, WORD(text.size() + 1), color, sender, target};
  std::vector<BYTE> record = Bytes(head);
  AppendUtf16(record, text);
  AppendWord(record, 0);
  return record;
}

std::vector<std::u16string> ViewLines(CRichEditMessage& view) {
  CString text;
  view.GetWindowText(text);
  std::vector<std::u16string> lines;
  std::u16string line;
  for (char16_t c : std::u16string_view(text.GetString(), std::size_t(text.GetLength()))) {
    if (c == u'\n') {
      // Blank lines are dropped, so indexes and counts in the tests refer to lines with text.
      if (!line.empty())
        lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty())
    lines.push_back(line);
  return lines;
}

void RoomChatTest::EnterWith(const tagChatUser& me, const std::vector<tagChatUser>& others) {
  for (const tagChatUser& user : others) {
    // The relation lives in a singleton that outlasts the test, hence the note for TearDown.
    CUserInformation::GetInstance().SetCompanion(user.userId, user.companion);
    marked.push_back(user.userId);
  }
  const DWORD rights[2] = {0, 0};
  const peer::tagRoomConfig config{8, 2, 0, 0};
  const peer::tagRoomDefaultRule rule{};
  std::vector<tagRoomUnit> replies = {{1, 100, Bytes(rights)}, {2, 101, Bytes(config)}, {4, 150, Bytes(rule)}};
  for (const tagChatUser& user : others)
    replies.push_back({3, 100, ChatUserRecord(user)});
  tagChatUser own = me;
  // Whatever id the caller gave is replaced, and the own companion value is not used.
  own.userId = OWN_USER_ID;
  replies.push_back({3, 100, ChatUserRecord(own)});
  replies.push_back({3, 103, LevelRecord(OWN_USER_ID, 1)});
  replies.push_back({1, 102, {}});
  // The replies must be in place before EnterRoom starts the logon.
  server.SetLogonReplies(replies);

  lobby.serverItem.m_GameServer.wServerPort = server.GetPort();
  room = new CLayoutRoom(lobby.log);
  lobby.room = room;
  lobby.frame.MoveWindow(0, 0, 1024, 700);
  ASSERT_TRUE(room->Create(IDD_SERVER_VIEW_ITEM, &lobby.frame));
  room->EnterRoom(&lobby.serverItem, 0, 0);
  room->MoveWindow(0, 0, 1000, 600);
  ASSERT_TRUE(lobby.WaitStatus(ServiceStatus_ServiceIng));
  ASSERT_NE(room->GetMeUserItem(), nullptr);
}

void RoomChatTest::TakeMenuUser(DWORD userId) {
  // Answer 0 closes the menu without a choice; clearing afterwards keeps an unused answer from
  // reaching a later menu.
  PushModalAnswer(0);
  room->GetParts().userMenus.ShowUserMenu(room->SearchUserItem(userId));
  ClearModalAnswers();
}

void RoomChatTest::TearDown() {
  for (DWORD userId : marked)
    CUserInformation::GetInstance().SetCompanion(userId, COMPANION_NONE);
  ClearModalAnswers();
}
