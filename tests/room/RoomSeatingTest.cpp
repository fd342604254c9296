// The room's seat requests: what each click or command sends, and what it
// refuses with which message.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RoomTableFixture.h"
#include "lobby/room/CGameListCtrl.h"
#include "lobby/room/CRoomSeating.h"
#include "lobby/room/IServerViewItem.h"
#include "platform/win32/Utf.h"

namespace {

// One request captured by CFakeHost: the two command numbers and a private copy of the payload,
// which the tests decode by byte offset.
struct Sent {
  WORD main;
  WORD sub;
  std::vector<BYTE> data;
};

// Stands in for the room window around CRoomSeating. The Get and Is methods answer from public
// fields that a test sets beforehand, while the action methods append to lists or raise counters.
// A test can therefore check what was requested and also that nothing was.
class CFakeHost : public IRoomSeatingHost {
public:
  DWORD GetSeatServiceStatus() const override { return status; }
  IClientUserItem* GetSeatSelfUser() const override { return self; }
  DWORD GetSeatUserRight() const override { return userRight; }
  DWORD GetSeatServerRule() const override { return serverRule; }
  bool IsSeatMatchRoom() const override { return matchRoom; }
  WORD GetSeatLookonFrameCount() const override { return lookonFrames; }
  tagSeatRule GetSeatRule() const override { return rule; }
  // Looks the user up by pointer and returns the first match. A user without an entry gets default
  // facts, so tests list only the users whose facts matter to them.
  tagSeatUserFacts GetSeatUserFacts(IClientUserItem* user) const override {
    for (const auto& [item, facts] : userFacts)
      if (item == user)
        return facts;
    return {};
  }
  void ActiveSeatGameFrame(WORD table) override { activated.push_back(table); }
  // Keeps messages and messageSeconds in step, one entry each per call. The middle argument is
  // dropped, so no test can check it.
  void ShowSeatMessage(LPCWSTR text, UINT, UINT seconds) override {
    messages.push_back(text);
    messageSeconds.push_back(seconds);
  }
  // Copies the payload during the call, so a record built on the caller's stack can still be
  // inspected later. Sending never fails here.
  bool SendSeatData(WORD main, WORD sub, const void* data, WORD size) override {
    const BYTE* bytes = static_cast<const BYTE*>(data);
    sent.push_back({main, sub, std::vector<BYTE>(bytes, bytes + size)});
    return true;
  }
  // The prompt and the buffer's incoming text are recorded before the answer is considered, so a
  // cancelled dialog still counts as shown. On cancel the buffer stays as the caller filled it.
  bool AskTablePassword(LPCWSTR prompt, WCHAR (&password)[TABLE_PASSWORD_LENGTH]) override {
    prompts.push_back(prompt);
    prefilled.push_back(password);
    if (!passwordAnswer)
      return false;
    // password is a reference to an array, so sizeof covers the whole buffer. Clearing it first
    // supplies the terminator for the copy below, which brings characters only; typedPassword must
    // therefore be shorter than TABLE_PASSWORD_LENGTH.
    std::memset(password, 0, sizeof(password));
    std::memcpy(password, typedPassword.c_str(), typedPassword.size() * 2);
    return true;
  }
  // The return value tells whether the table already has a password: an empty serverPassword means
  // no. Only the characters are written, and the rest of the buffer is left alone.
  bool GetServerTablePassword(WCHAR (&password)[TABLE_PASSWORD_LENGTH]) const override {
    std::memcpy(password, serverPassword.c_str(), serverPassword.size() * 2);
    return !serverPassword.empty();
  }
  int AskPlayGuide() override {
    ++guideAsked;
    return guideAnswer;
  }
  void StartRatedSearch() override { ++ratedSearches; }
  void ShowSeatUserMenu(IClientUserItem* user) override { menuUsers.push_back(user); }
  IGameLevelParser* GetSeatLevelParser() const override { return nullptr; }
  std::vector<IClientUserItem*> menuUsers;
  // Opens a new entry before copying the items, so even a menu with no items would be counted as
  // shown. Only the id and text of each item are kept.
  void ShowSeatMenu(const tagSeatMenuItem* items, int count) override {
    menus.emplace_back();
    for (int i = 0; i < count; ++i)
      menus.back().push_back({items[i].id, items[i].text});
  }

  // The defaults describe a room in service with no rule bits or rights bits set, so each test
  // changes just the conditions it is about.
  DWORD status = ServiceStatus_ServiceIng;
  IClientUserItem* self = nullptr;
  DWORD userRight = 0;
  DWORD serverRule = 0;
  bool matchRoom = false;
  WORD lookonFrames = 0;
  tagSeatRule rule;
  std::vector<std::pair<IClientUserItem*, tagSeatUserFacts>> userFacts;
  std::vector<WORD> activated;
  std::vector<std::u16string> messages;
  std::vector<UINT> messageSeconds;
  std::vector<Sent> sent;
  std::vector<std::u16string> prompts, prefilled;
  bool passwordAnswer = true;
  std::u16string typedPassword = u"abc";
  std::u16string serverPassword;
  int guideAsked = 0;
  // Answer 2 goes on to an ordinary sit-down; AFreeTableAsksHowToPlay lists what the other answers
  // do.
  int guideAnswer = 2;
  int ratedSearches = 0;
  std::vector<std::vector<std::pair<UINT, std::u16string>>> menus;
};

// Reads a WORD with memcpy, so any byte offset works regardless of alignment. The caller must know
// that offset + 2 lies within the data.
WORD WordAt(const Sent& sent, std::size_t offset) {
  WORD value = 0;
  std::memcpy(&value, sent.data.data() + offset, 2);
  return value;
}

// The password of a sit-down or look-on (after table and chair) or of a
// table password record (after the table).
// Texts inside the packed status record may be unaligned: copied out.
std::u16string TextOf(const void* text, std::size_t characters) {
  // The copy has a fixed length and is then cut at the first zero. If there is no zero, find
  // returns npos and the whole field is returned.
  std::u16string copy(characters, u'\0');
  std::memcpy(copy.data(), text, characters * 2);
  return copy.substr(0, copy.find(u'\0'));
}

// The default offset 4 skips the table and chair WORDs; a table password record has no chair, so
// its password starts at offset 2. The data must hold TABLE_PASSWORD_LENGTH characters from that
// offset.
std::u16string PasswordOf(const Sent& sent, std::size_t offset = 4) {
  std::u16string text(TABLE_PASSWORD_LENGTH, u'\0');
  std::memcpy(text.data(), sent.data.data() + offset, TABLE_PASSWORD_LENGTH * 2);
  return text.substr(0, text.find(u'\0'));
}

// Builds a small room with known occupants for every test. Tables 0, 3 and 4 start without
// players, and the valid table numbers are 0 to 5. Mode 6 gives a table two chairs.
class RoomSeatingTest : public ::testing::Test {
protected:
  RoomSeatingTest() : room(540, 420, 6), seating(host, room.grid) {
    host.self = &me;
    // Table 1: an opponent waits on chair 0. Table 2: both chairs taken and playing.
    room.grid.SetClientUserItem(1, 0, &rival);
    room.grid.SetClientUserItem(2, 0, &playerA);
    room.grid.SetClientUserItem(2, 1, &playerB);
    const tagTableStatus waiting = MakeStatus(6, TABLE_STATE_WAITING);
    const tagTableStatus playing = MakeStatus(6, TABLE_STATE_PLAYING);
    room.grid.SetTableStatus(1, &waiting);
    room.grid.SetTableStatus(2, &playing);
    // Table 5 is playing with chair 1 empty, which separates the rule for a started game from the
    // rule for a taken chair.
    room.grid.SetClientUserItem(5, 0, &playerC);
    room.grid.SetTableStatus(5, &playing);
  }
  // Changes the user's own record and the grid together. Setting just one would leave the two
  // disagreeing about where the user sits.
  void SeatMe(WORD table, WORD chair, BYTE status) {
    me.tableID = table;
    me.chairID = chair;
    me.userStatus = status;
    room.grid.SetClientUserItem(table, chair, &me);
  }
  // Works on a copy of the current status, so the table's mode and game state survive and only the
  // lock changes.
  void Lock(WORD table) {
    tagTableStatus status = *room.grid.GetTableStatus(table);
    status.cbLockState = 1;
    room.grid.SetTableStatus(table, &status);
  }

  TableFolders folders;
  GridWindow room;
  CFakeHost host;
  CFakeUser me{100, u"自己"};
  CFakeUser rival{200, u"对手", 1, 0, US_SIT};
  CFakeUser playerA{300, u"甲", 2, 0, US_PLAYING};
  CFakeUser playerB{301, u"乙", 2, 1, US_PLAYING};
  CFakeUser playerC{302, u"丙", 5, 0, US_PLAYING};
  // Must stay below host and room: members are constructed in declaration order, and this one is
  // handed both in its constructor.
  CRoomSeating seating;
};

// Both request types share a 71-byte record: table at byte 0, chair at 2, a password of 33
// characters from byte 4 to 69, and the automatic flag at byte 70. A click sets that flag to 1.
TEST_F(RoomSeatingTest, ClicksOnTheGridChooseTheRequest) {
  struct Case {
    const char* name;
    WORD table, chair;
    WORD expectedSub; // 0: nothing sent
  } cases[] = {
      {"free chair beside an opponent", 1, 1, SUB_GR_USER_SITDOWN},
      {"chair taken by another user", 1, 0, SUB_GR_USER_LOOKON},
      {"empty chair of a playing table", 5, 1, SUB_GR_USER_LOOKON},
      {"taken chair of a playing table", 2, 1, SUB_GR_USER_LOOKON},
      {"no chair", 1, 0xFFFF, 0},
  };
  for (const Case& c : cases) {
    // A new object for each case starts with no pending request; otherwise an earlier case could
    // block a later one on the same table or chair.
    CRoomSeating fresh(host, room.grid);
    host.sent.clear();
    fresh.OnLButtonHitTable(c.table, c.chair);
    if (c.expectedSub == 0) {
      EXPECT_TRUE(host.sent.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(host.sent.size(), 1u) << c.name;
    EXPECT_EQ(host.sent[0].main, MDM_GR_USER) << c.name;
    EXPECT_EQ(host.sent[0].sub, c.expectedSub) << c.name;
    ASSERT_EQ(host.sent[0].data.size(), 71u) << c.name;
    EXPECT_EQ(WordAt(host.sent[0], 0), c.table) << c.name;
    EXPECT_EQ(WordAt(host.sent[0], 2), c.chair) << c.name;
    EXPECT_EQ(host.sent[0].data[70], 1) << c.name;
    EXPECT_EQ(fresh.GetPendingTable(), c.table) << c.name;
    EXPECT_EQ(fresh.GetPendingChair(), c.chair) << c.name;
    // A successful sit-down places the user in the grid at once. The grid is shared by all cases,
    // so the chair is emptied again here.
    if (c.expectedSub == SUB_GR_USER_SITDOWN)
      room.grid.SetClientUserItem(c.table, c.chair, nullptr);
  }
}

TEST_F(RoomSeatingTest, SittingDownShowsTheUserAtOnceAndARefusalTakesItBack) {
  ASSERT_TRUE(seating.TrySitDown(1, 1, 1));
  EXPECT_EQ(room.grid.GetClientUserItem(1, 1), &me);
  EXPECT_EQ(seating.GetLastSeatTable(), 0xFFFF);
  // Undo removes the early placement from the grid and also forgets the pending table, so the next
  // request for the same chair is accepted.
  seating.UndoPendingSeat();
  EXPECT_EQ(room.grid.GetClientUserItem(1, 1), nullptr);
  EXPECT_EQ(seating.GetPendingTable(), 0xFFFF);
  // A second request moves the early placement.
  ASSERT_TRUE(seating.TrySitDown(1, 1, 1));
  // The pending seat is (1, 1). Table 4 and chair 0 both differ from it, so this request passes;
  // sharing either number would get it refused, as the next test shows.
  ASSERT_TRUE(seating.TrySitDown(4, 0, 1)) << "another table and chair";
  EXPECT_EQ(room.grid.GetClientUserItem(1, 1), nullptr);
  EXPECT_EQ(room.grid.GetClientUserItem(4, 0), &me);
}

// A request is refused if its table or its chair number equals the pending one, even when the seat
// as a whole is different. Once the pending seat is cleared, (3, 1) is accepted.
TEST_F(RoomSeatingTest, APendingRequestBlocksTheSameTableOrChair) {
  ASSERT_TRUE(seating.TrySitDown(1, 1, 1));
  EXPECT_FALSE(seating.TrySitDown(1, 0, 1)) << "same table, other chair";
  EXPECT_FALSE(seating.TrySitDown(3, 1, 1)) << "same chair, other table";
  EXPECT_EQ(host.sent.size(), 1u);
  seating.ClearPendingSeat();
  EXPECT_TRUE(seating.TrySitDown(3, 1, 1));
}

// A null message marks a silent refusal: a room out of service and a request for the table the
// user already sits at say nothing, while the other cases show exactly one message.
TEST_F(RoomSeatingTest, SitDownRefusals) {
  struct Case {
    const char* name;
    DWORD status;
    BYTE userStatus;
    WORD ownTable;
    DWORD userRight;
    const char16_t* message;
  } cases[] = {
      {"room not in service", ServiceStatus_Accepted, US_FREE, INVALID_TABLE, 0, nullptr},
      {"playing", ServiceStatus_ServiceIng, US_PLAYING, 0, 0, u"您正在游戏中，暂时不能离开，请先结束当前游戏！"},
      {"no right to play", ServiceStatus_ServiceIng, US_FREE, INVALID_TABLE, USER_RIGHT_PLAY,
       u"抱歉，您暂时没有加入游戏的权限！"},
      {"own table", ServiceStatus_ServiceIng, US_SIT, 1, 0, nullptr},
      {"table already playing", ServiceStatus_ServiceIng, US_FREE, INVALID_TABLE, 0,
       u"此游戏桌已经开始游戏了，暂时不能加入！"},
  };
  for (const Case& c : cases) {
    host.messages.clear();
    host.status = c.status;
    me.userStatus = c.userStatus;
    me.tableID = c.ownTable;
    host.userRight = c.userRight;
    // The table is chosen by comparing the case name, so renaming that case would send it to table
    // 1, where no game is running.
    const WORD table = std::string(c.name) == "table already playing" ? 2 : 1;
    CRoomSeating fresh(host, room.grid);
    EXPECT_FALSE(fresh.TrySitDown(table, 1, 1)) << c.name;
    if (c.message == nullptr) {
      EXPECT_TRUE(host.messages.empty()) << c.name;
    } else {
      ASSERT_EQ(host.messages.size(), 1u) << c.name;
      EXPECT_EQ(host.messages[0], c.message) << c.name;
    }
  }
  EXPECT_TRUE(host.sent.empty());
  // messages is cleared for each case but messageSeconds is not, so back() is the duration shown
  // with the last case's message.
  EXPECT_EQ(host.messageSeconds.back(), 30u) << "a rule message closes after 30 seconds";
}

// Table 1 is used because the rival sits there, so his facts are measured against the user's rule.
// Win rates are compared in whole thousandths, cut and not rounded: 0.4995 becomes 499 and fails a
// limit of 500, while 0.5 becomes 500 and passes. Scores must lie between 10 and 1000, so 1001 and
// 9 are both refused. A master order of 1 skips these checks.
TEST_F(RoomSeatingTest, TableRuleAgainstTheOtherPlayers) {
  struct Case {
    const char* name;
    BYTE masterOrder;
    tagSeatRule rule;
    tagSeatUserFacts rivalFacts;
    bool ok;
    const char16_t* message;
  } cases[] = {
      {"no limits", 0, {}, {}, true, u""},
      {"detested refused", 0, {true, false, 0, false, 0, 0}, {2, 0.5, 0, {}}, false,
       u"您设置了不与不受欢迎的玩家游戏，此桌有您不欢迎的玩家 [ 对手 ] ！"},
      {"detested allowed", 0, {false, false, 0, false, 0, 0}, {2, 0.5, 0, {}}, true, u""},
      {"win rate cut below the limit", 0, {false, true, 500, false, 0, 0}, {0, 0.4995, 0, {}}, false,
       u"[ 对手 ] 的胜率太低了，与您的设置不符！"},
      {"win rate at the limit", 0, {false, true, 500, false, 0, 0}, {0, 0.5, 0, {}}, true, u""},
      {"score too high", 0, {false, false, 0, true, 1000, 10}, {0, 0.5, 1001, {}}, false,
       u"[ 对手 ] 的积分太高了，与您的设置不符！"},
      {"score too low", 0, {false, false, 0, true, 1000, 10}, {0, 0.5, 9, {}}, false,
       u"[ 对手 ] 的积分太低了，与您的设置不符！"},
      {"master passes every user check", 1, {true, true, 500, true, 1000, 10}, {2, 0.1, 9, {}}, true, u""},
  };
  for (const Case& c : cases) {
    me.masterOrder = c.masterOrder;
    host.rule = c.rule;
    // The facts are tied to the rival's address, so they apply only when the check reaches the
    // chair he occupies.
    host.userFacts = {{&rival, c.rivalFacts}};
    CString message;
    EXPECT_EQ(seating.CheckTableRule(1, 1, message), c.ok) << c.name;
    EXPECT_EQ(std::u16string(message.GetString()), c.message) << c.name;
  }
  // Even a master cannot join a started game without the dynamic-join rule.
  me.masterOrder = 3;
  CString message;
  EXPECT_FALSE(seating.CheckTableRule(2, 1, message));
  // This is the only change between the two calls, so the rule bit alone turns the refusal for the
  // playing table into acceptance.
  host.serverRule = SERVER_RULE_DYNAMIC_JOIN;
  EXPECT_TRUE(seating.CheckTableRule(2, 1, message));
  EXPECT_FALSE(seating.CheckTableRule(6, 0, message)) << "no such table";
  EXPECT_FALSE(seating.CheckTableRule(1, 2, message)) << "no such chair";
}

// The number of frames already open may be at most 2 for member order 0, 3 for order 1 and 4 for
// order 2. Order 6 is still refused at 5, so the limit does not keep rising with the order.
TEST_F(RoomSeatingTest, LookOnLimitsByMemberOrder) {
  struct Case {
    BYTE memberOrder;
    WORD openFrames;
    bool ok;
  } cases[] = {
      {0, 2, true}, {0, 3, false}, {1, 3, true}, {1, 4, false}, {2, 4, true}, {2, 5, false}, {6, 5, false},
  };
  for (const Case& c : cases) {
    host.messages.clear();
    host.sent.clear();
    me.memberOrder = c.memberOrder;
    host.lookonFrames = c.openFrames;
    CRoomSeating fresh(host, room.grid);
    EXPECT_EQ(fresh.TryLookon(2, 0), c.ok) << int(c.memberOrder) << " " << c.openFrames;
    EXPECT_EQ(host.sent.size(), c.ok ? 1u : 0u);
    if (!c.ok) {
      ASSERT_EQ(host.messages.size(), 1u);
      // Orders 0 and 1 can still gain a higher limit and are told that upgrading helps; from order
      // 2 on, the shorter text is expected.
      EXPECT_EQ(host.messages[0], c.memberOrder <= 1
                                      ? u"您进入的棋室数量已达上限，提升会员等级可增加同时进入棋室的数量！"
                                      : u"您进入的棋室数量已达上限！");
    }
  }
}

TEST_F(RoomSeatingTest, LookOnAtAWatchedTableActivatesItsWindow) {
  tagSeatUserFacts facts;
  // The value is the table number and the index merely a slot, so a match must be found in any
  // slot and not only the first.
  facts.wLookonTable[2] = 2;
  host.userFacts = {{&me, facts}};
  EXPECT_TRUE(seating.TryLookon(2, 1));
  EXPECT_EQ(host.activated, std::vector<WORD>{2});
  EXPECT_TRUE(host.sent.empty());
  // Five watched tables: no more.
  for (WORD i = 0; i < LOOKON_TABLE_SLOTS; ++i)
    facts.wLookonTable[i] = static_cast<WORD>(10 + i);
  // The slots now hold 10 to 14. Table 2 is not among them, so there is no window to activate, and
  // with every slot taken a new request is refused.
  host.userFacts = {{&me, facts}};
  EXPECT_FALSE(seating.TryLookon(2, 1));
  EXPECT_EQ(host.messages, std::vector<std::u16string>{u"您旁观了太多的游戏，请先退出一些！"});
  host.userFacts.clear();
  // The rights bits work as denials: setting USER_RIGHT_LOOKON takes the permission away, just as
  // USER_RIGHT_PLAY does for sitting down.
  host.userRight = USER_RIGHT_LOOKON;
  host.messages.clear();
  EXPECT_FALSE(seating.TryLookon(2, 1));
  EXPECT_EQ(host.messages, std::vector<std::u16string>{u"抱歉，您暂时没有旁观游戏的权限！"});
}

TEST_F(RoomSeatingTest, LockedTablesAskForThePassword) {
  Lock(1);
  // A cancelled password dialog ends the request before anything is sent, and it leaves no pending
  // seat to block the next attempt.
  host.passwordAnswer = false;
  EXPECT_FALSE(seating.TrySitDown(1, 1, 1));
  EXPECT_TRUE(host.sent.empty());
  // Without the automatic flag no dialog is shown.
  EXPECT_TRUE(seating.TrySitDown(1, 1, 0));
  // The single prompt is from the cancelled attempt above. With the flag at 0 the request goes out
  // without asking, carrying an empty password and a 0 in its last byte.
  EXPECT_EQ(host.prompts.size(), 1u);
  EXPECT_EQ(PasswordOf(host.sent.back()), u"");
  EXPECT_EQ(host.sent.back().data[70], 0);
  // The request just sent is pending for table 1 and would block the retry on the same chair.
  seating.UndoPendingSeat();
  host.passwordAnswer = true;
  EXPECT_TRUE(seating.TrySitDown(1, 1, 1));
  EXPECT_EQ(host.prompts.back(), u"该桌已设置进入密码，请输入密码。");
  EXPECT_EQ(PasswordOf(host.sent.back()), u"abc");
  // Looking on asks too, except for masters of order 3 and above.
  seating.UndoPendingSeat();
  Lock(2);
  me.masterOrder = 3;
  const std::size_t asked = host.prompts.size();
  EXPECT_TRUE(seating.TryLookon(2, 0));
  EXPECT_EQ(host.prompts.size(), asked);
}

// The result of clicking one's own chair depends on the user's status: sitting sends a stand-up
// request, playing brings up the game window. The stand-up record is 5 bytes: table, chair and a
// flag that is 0 here.
TEST_F(RoomSeatingTest, OwnChairStandsUpOrActivatesTheGame) {
  SeatMe(3, 0, US_SIT);
  seating.OnLButtonHitTable(3, 0);
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0].sub, SUB_GR_USER_STANDUP);
  ASSERT_EQ(host.sent[0].data.size(), 5u);
  EXPECT_EQ(WordAt(host.sent[0], 0), 3);
  EXPECT_EQ(host.sent[0].data[4], 0);
  host.sent.clear();
  me.userStatus = US_PLAYING;
  seating.OnLButtonHitTable(3, 0);
  EXPECT_TRUE(host.sent.empty());
  EXPECT_EQ(host.activated, std::vector<WORD>{3});
  // Asking to stand up directly, without the click, is still refused during a game, and the user
  // is told why.
  EXPECT_FALSE(seating.TryStandUp(3, 0));
  EXPECT_EQ(host.messages.back(), u"您正在游戏中，暂时不能离开，请先结束当前游戏！");
}

// Answer 0 drops the click, 1 starts the rated search without sending a seat request, and 2 and 3
// both sit down. Answer 3 also records that a four-chair game is wanted.
TEST_F(RoomSeatingTest, AFreeTableAsksHowToPlay) {
  struct Case {
    int answer;
    std::size_t sent;
    int searches;
    BYTE kind;
  } cases[] = {{0, 0, 0, GAME_KIND_ANY}, {1, 0, 1, GAME_KIND_ANY}, {2, 1, 0, GAME_KIND_ANY},
               {3, 1, 0, GAME_KIND_FOUR_CHAIRS}};
  for (const Case& c : cases) {
    host.sent.clear();
    host.ratedSearches = 0;
    host.guideAnswer = c.answer;
    CRoomSeating fresh(host, room.grid);
    fresh.OnLButtonHitTable(4, 0);
    EXPECT_EQ(host.sent.size(), c.sent) << c.answer;
    EXPECT_EQ(host.ratedSearches, c.searches) << c.answer;
    EXPECT_EQ(fresh.GetRequestedGameKind(), c.kind) << c.answer;
    // Answers 2 and 3 leave the user placed at table 4. Without this the next case would not meet
    // an empty table, and the question is about empty tables.
    room.grid.SetClientUserItem(4, 0, nullptr);
  }
  // In a match room the table is simply taken.
  host.matchRoom = true;
  const int asked = host.guideAsked;
  seating.OnLButtonHitTable(4, 0);
  EXPECT_EQ(host.guideAsked, asked);
  EXPECT_EQ(host.sent.back().sub, SUB_GR_USER_SITDOWN);
}

// The clicked table and chair are not sent. Both fields carry 0xFFFF and the automatic flag is 0,
// unlike the 1 of an ordinary click.
TEST_F(RoomSeatingTest, AnonymousRoomsLetTheServerChooseTheSeat) {
  host.serverRule = SERVER_RULE_ANONYMOUS;
  // A player at no table asks for any seat, once while it is unanswered.
  seating.OnLButtonHitTable(4, 1);
  ASSERT_EQ(host.sent.size(), 1u);
  seating.OnLButtonHitTable(5, 0);
  seating.OnTableEvent(1);
  ASSERT_EQ(host.sent.size(), 1u);
  // Seated by the server, he may ask again.
  seating.ClearPendingSeat();
  SeatMe(3, 0, US_SIT);
  seating.OnLButtonHitTable(4, 1);
  ASSERT_EQ(host.sent.size(), 2u);
  for (const Sent& sent : host.sent) {
    EXPECT_EQ(sent.sub, SUB_GR_USER_SITDOWN);
    EXPECT_EQ(WordAt(sent, 0), 0xFFFF);
    EXPECT_EQ(WordAt(sent, 2), 0xFFFF);
    EXPECT_EQ(sent.data[70], 0);
  }
}

// In the search record, the first field accepts a table with one free chair, the third a table
// with all chairs free, the fifth skips locked tables, and the sixth is the starting table.
// Starting at 1, tables 1 and 2 have players, so the result is 3. Starting at 6, one past the last
// table, the search continues from 0.
TEST_F(RoomSeatingTest, QuickSeatFindsAFreeTable) {
  Lock(4);
  struct Case {
    tagSearchTable search;
    WORD table, chair;
  } cases[] = {
      {{0, 0, 1, 0, 1, 0, 0, 0}, 0, 0},       // all free, skipping locked
      {{0, 0, 1, 0, 1, 1, 0, 0}, 3, 0},       // starting after table 0
      {{0, 0, 1, 0, 0, 4, 0, 0}, 4, 0},       // locked allowed
      {{1, 0, 0, 0, 1, 0, 0, 0}, 1, 1},       // one free chair: beside the opponent
      {{0, 0, 1, 0, 1, 6, 0, 0}, 0, 0},       // a start past the end wraps
  };
  for (const Case& c : cases) {
    // The search writes its result into the record it is given, so each case is run on a copy.
    tagSearchTable search = c.search;
    seating.FindFreeSeat(search);
    EXPECT_EQ(search.wResultTableID, c.table) << c.search.wStartTableID;
    EXPECT_EQ(search.wResultChairID, c.chair) << c.search.wStartTableID;
  }
  // Tables 0, 3 and 4 are the ones without players. Once they are marked as ended none qualifies,
  // and the search must overwrite the zeros in the result fields with 0xFFFF.
  for (WORD t : {WORD(0), WORD(3), WORD(4)}) {
    const tagTableStatus ended = MakeStatus(6, TABLE_STATE_ENDED);
    room.grid.SetTableStatus(t, &ended);
  }
  tagSearchTable search{0, 0, 1, 0, 0, 0, 0, 0};
  seating.FindFreeSeat(search);
  EXPECT_EQ(search.wResultTableID, 0xFFFF);
  EXPECT_EQ(search.wResultChairID, 0xFFFF);
}

// The record is 69 bytes: table at 0, password from 2 to 67, and the lock flag at 68. A typed
// password sends 1 to lock, and an emptied one sends 0 to unlock. A mode 5 table is accepted
// without a dialog or a request, while table 6 does not exist and fails.
TEST_F(RoomSeatingTest, TablePasswordEditing) {
  const tagTableStatus rated = MakeStatus(5, TABLE_STATE_WAITING);
  room.grid.SetTableStatus(3, &rated);
  EXPECT_TRUE(seating.EditTablePassword(3));
  EXPECT_TRUE(host.prompts.empty());
  EXPECT_FALSE(seating.EditTablePassword(6));
  EXPECT_TRUE(seating.EditTablePassword(1));
  EXPECT_EQ(host.prompts.back(), u"请输入桌子进入密码。");
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0].sub, SUB_GR_USER_SET_TABLE_PASSWORD);
  ASSERT_EQ(host.sent[0].data.size(), 69u);
  EXPECT_EQ(PasswordOf(host.sent[0], 2), u"abc");
  EXPECT_EQ(host.sent[0].data[68], 1);
  // With a password already on the server, the dialog uses its other prompt and opens with the old
  // text filled in.
  host.serverPassword = u"old";
  host.typedPassword = u"";
  EXPECT_TRUE(seating.EditTablePassword(1));
  EXPECT_EQ(host.prompts.back(), u"该桌已设置进入密码，如要更改，请输入密码！如要解锁，请清空密码。");
  EXPECT_EQ(host.prefilled.back(), u"old");
  EXPECT_EQ(host.sent.back().data[68], 0);
}

TEST_F(RoomSeatingTest, TableRecordsFillTheGrid) {
  std::vector<BYTE> states;
  // Appends one 16-byte state record. WORDs are stored low byte first; byte 12 holds the activity
  // icon, always 3 here, and byte 13 the lock state. Repeated calls build the array form of the
  // packet.
  auto addState = [&](WORD table, BYTE mode, BYTE state, WORD people, BYTE lock) {
    const BYTE record[16] = {BYTE(table), BYTE(table >> 8), mode, state, 2, BYTE(people), BYTE(people >> 8), 11,
                             1, 0, 0, 0, 3, lock, 0, 0};
    states.insert(states.end(), record, record + 16);
  };
  // Players first, so that a free state can clear them.
  std::vector<BYTE> players(97, 0);
  players[0] = 3;
  // The name starts at byte 2, after the table number, as UTF-16 with the low byte first. The
  // zero-filled rest of the buffer ends it.
  players[2] = BYTE(u'张' & 0xFF);
  players[3] = BYTE(u'张' >> 8);
  EXPECT_TRUE(seating.OnRoomTablePacket(102, players.data(), 97));
  EXPECT_EQ(TextOf(room.grid.GetTableStatus(3)->szPlayerName, TABLE_NAME_LENGTH), u"张");
  std::vector<BYTE> info(82, 0);
  info[0] = 4;
  info[2] = 'A';
  EXPECT_TRUE(seating.OnRoomTablePacket(104, info.data(), 82));
  EXPECT_EQ(TextOf(room.grid.GetTableStatus(4)->szTableInfo, TABLE_INFO_LENGTH), u"A");

  addState(3, 7, TABLE_STATE_PLAYING, 5, 1);
  addState(4, 5, TABLE_STATE_WAITING, 0, 0);
  addState(40, 5, TABLE_STATE_WAITING, 0, 0); // no such table: skipped
  EXPECT_TRUE(seating.OnRoomTablePacket(101, states.data(), WORD(states.size())));
  EXPECT_EQ(room.grid.GetTableMode(3), TABLE_MODE_FOUR_CHAIRS);
  EXPECT_EQ(room.grid.GetChairCount(3), 4);
  EXPECT_EQ(room.grid.GetPeopleCount(3), 5);
  EXPECT_EQ(room.grid.GetLockState(3), 1);
  EXPECT_EQ(room.grid.GetTableStatus(3)->cbActivityIcon, 3);
  EXPECT_EQ(TextOf(room.grid.GetTableStatus(3)->szPlayerName, TABLE_NAME_LENGTH), u"张");
  // addState appends to this same vector, so it must be emptied for packet 100, which accepts
  // exactly one record.
  states.clear();
  addState(3, 6, TABLE_STATE_FREE, 0, 0);
  EXPECT_TRUE(seating.OnRoomTablePacket(100, states.data(), 16));
  // A state of free wipes the player name, whereas the playing state above left it in place.
  EXPECT_EQ(TextOf(room.grid.GetTableStatus(3)->szPlayerName, TABLE_NAME_LENGTH), u"");
  EXPECT_EQ(room.grid.GetTableStatus(3)->cbPlayersByte, 4);
  EXPECT_EQ(room.grid.GetChairCount(3), 2);

  // Packet 100 needs exactly 16 bytes, so 15 and 32 both fail. Packet 101 needs whole records, so
  // 24 fails. Packet 105 takes several table infos, and 164 is two of 82. Numbers 99 and 151
  // return true whatever their content, as they are not treated as malformed.
  struct Bad {
    WORD sub;
    WORD size;
    bool result;
  } cases[] = {{100, 15, false}, {100, 32, false}, {101, 24, false}, {103, 96, false}, {105, 164, true},
               {106, 4, false},  {99, 1, true},    {151, 1, true},    {104, 81, false}};
  // The buffer is longer than the largest size claimed below, 164, so an accepted packet is read
  // within bounds.
  std::vector<BYTE> zeros(200, 0);
  for (const Bad& c : cases)
    EXPECT_EQ(seating.OnRoomTablePacket(c.sub, zeros.data(), c.size), c.result) << c.sub << " " << c.size;
}

} // namespace

namespace {

using MenuItems = std::vector<std::pair<UINT, std::u16string>>;

// Value-initialising the row leaves every chair beyond the given users null, which means free. A
// null inside the list marks a free chair before a taken one.
tagGameListItem ListRow(WORD table, BYTE mode, BYTE state, std::vector<IClientUserItem*> users) {
  tagGameListItem row{};
  row.wTableID = table;
  row.TableStatus.cbTableMode = mode;
  row.TableStatus.cbGameState = state;
  for (std::size_t i = 0; i < users.size(); ++i)
    row.pIClientUserItem[i] = users[i];
  return row;
}

// A sit-down item's id is 401 plus the chair: 401 for chair 0, 403 for chair 2. With chairs 1 and
// 2 free at a four-chair table, chair 2 is listed first, and the comparison checks this order. A
// left click gives no menu when the table is full, playing or one's own. A right click offers
// looking on for the playing, ended and full tables, but nothing for an idle one.
TEST_F(RoomSeatingTest, TableListMenusOfferTheFreeChairsAndLookingOn) {
  const MenuItems lookOnly = {{410, u"进入观看"}};
  struct Case {
    const char* name;
    bool rightClick;
    tagGameListItem row;
    bool shown;
    MenuItems items;
  } cases[] = {
      {"waiting, chair 1 free", false, ListRow(1, 6, TABLE_STATE_WAITING, {&rival}), true,
       {{402, u"加入对局"}, {410, u"进入观看"}}},
      {"review, chair 0 free", false, ListRow(1, 6, TABLE_STATE_REVIEW, {nullptr, &rival}), true,
       {{401, u"加入对局"}, {410, u"进入观看"}}},
      {"waiting and full: nothing to join or watch", false,
       ListRow(2, 6, TABLE_STATE_WAITING, {&playerA, &playerB}), false, {}},
      {"playing: no click menu", false, ListRow(2, 6, TABLE_STATE_PLAYING, {&playerA, &playerB}), false, {}},
      {"the own table", false, ListRow(1, 6, TABLE_STATE_WAITING, {&rival, &me}), false, {}},
      {"four chairs", false, ListRow(3, 7, TABLE_STATE_WAITING, {&rival, nullptr, nullptr, &playerA}), true,
       {{403, u"【左方2号椅】坐下"}, {402, u"【右方1号椅】坐下"}, {410, u"进入观看"}}},
      {"right click, playing", true, ListRow(2, 6, TABLE_STATE_PLAYING, {&playerA, &playerB}), true, lookOnly},
      {"right click, ended", true, ListRow(2, 6, TABLE_STATE_ENDED, {}), true, lookOnly},
      {"right click, full and waiting", true, ListRow(2, 6, TABLE_STATE_WAITING, {&playerA, &playerB}), true,
       lookOnly},
      {"right click, idle", true, ListRow(4, 6, TABLE_STATE_FREE, {}), false, {}},
  };
  for (const Case& c : cases) {
    host.menus.clear();
    if (c.rightClick)
      seating.OnTableListRClick(c.row);
    else
      seating.OnTableListClick(c.row);
    ASSERT_EQ(host.menus.size(), c.shown ? 1u : 0u) << c.name;
    if (c.shown) {
      EXPECT_EQ(host.menus[0], c.items) << c.name;
    }
  }
}

TEST_F(RoomSeatingTest, TableListCommandsSitOrLookOnAtTheMenuTable) {
  // No menu yet: the commands do nothing.
  EXPECT_TRUE(seating.OnTableListCommand(401));
  // The return value tells whether the id belongs to this menu, not whether anything happened: 410
  // is recognised without a table, while 405 is not.
  EXPECT_TRUE(seating.OnTableListCommand(410));
  EXPECT_TRUE(host.sent.empty());
  EXPECT_FALSE(seating.OnTableListCommand(405));

  // Showing the menu also stores its table. Command 402 carries only a chair, 402 - 401 = 1, and
  // takes table 1 from this click.
  seating.OnTableListClick(ListRow(1, 6, TABLE_STATE_WAITING, {&rival}));
  ASSERT_TRUE(seating.OnTableListCommand(402));
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0].sub, SUB_GR_USER_SITDOWN);
  EXPECT_EQ(WordAt(host.sent[0], 0), 1);
  EXPECT_EQ(WordAt(host.sent[0], 2), 1);
  EXPECT_EQ(host.sent[0].data.back(), 1);
  EXPECT_EQ(seating.GetRequestedGameKind(), GAME_KIND_ANY);

  // Looking on at a playing table from its menu: chair 0 when none was named.
  seating.ClearPendingSeat();
  // This second menu replaces the stored table, so the look-on goes to table 2 and not to table 1.
  seating.OnTableListRClick(ListRow(2, 6, TABLE_STATE_PLAYING, {&playerA, &playerB}));
  ASSERT_TRUE(seating.OnTableListCommand(410));
  ASSERT_EQ(host.sent.size(), 2u);
  EXPECT_EQ(host.sent[1].sub, SUB_GR_USER_LOOKON);
  EXPECT_EQ(WordAt(host.sent[1], 0), 2);
  EXPECT_EQ(WordAt(host.sent[1], 2), 0);
}

// The row decides the chair, not the grid: the grid has playerC on chair 0 of table 5, but the row
// lists him on chair 1, and 1 is what is sent. The null before him is skipped.
TEST_F(RoomSeatingTest, ADoubleClickOnAListRowLooksOnAtItsFirstPlayer) {
  seating.OnTableListDblClick(ListRow(5, 6, TABLE_STATE_PLAYING, {nullptr, &playerC}));
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0].sub, SUB_GR_USER_LOOKON);
  EXPECT_EQ(WordAt(host.sent[0], 0), 5);
  EXPECT_EQ(WordAt(host.sent[0], 2), 1);
  // An idle row without players: nothing.
  seating.ClearPendingSeat();
  seating.OnTableListDblClick(ListRow(4, 6, TABLE_STATE_FREE, {}));
  EXPECT_EQ(host.sent.size(), 1u);
}

}  // namespace
