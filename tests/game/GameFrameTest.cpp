/*
 * Checks a board game's frame window from outside: which channel records it accepts, what it sends
 * back, and how it tracks users, countdowns, message boxes and layout. Apart from the version and
 * global module tests, each test builds a GameTable, which joins frame, engine, view, players and
 * a recording channel. Input enters through OnChannelData, UpdateTableUser or the table's Game and
 * PlayScene helpers, and results are read from the engine, the view or the recorded lists. The
 * global module registry, the box observer and the message box responder are set through static or
 * free functions, so their set-up and removal must keep their order around the tables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "GameTable.h"
#include "game/CGameClocks.h"
#include "game/CGameUserView.h"
#include "platform/cordwain/CInformation.h"
#include "platform/quilstone/CDataLocker.h"
#include "platform/tablecraft/CFrameGlobalUnits.h"
#include "platform/tablecraft/CGameFrameWnd.h"
#include "platform/tablecraft/IProcessChannel.h"
#include "platform/tablecraft/MessageBoxResponder.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/ModalScript.h"
#include "platform/win32/WinDialog.h"

namespace {

TEST(GameFrame, EngineOnlyForVersionsWithTopByteOneAndBytesTwoAndZeroClear) {
  struct Row {
    DWORD version;
    bool engine;
  };
  // Bytes count from the low end. 0x0100FF00 passes because byte one is ignored, 0x01010000 fails
  // on byte two, 0x01000001 on byte zero, and 0x02000000 on the top byte, which must be exactly 1
  // rather than at least 1.
  const Row rows[] = {{0x01000000, true},  {0x0100FF00, true},  {0x01001200, true}, {0x01010000, false},
                      {0x01000001, false}, {0x02000000, false}, {0x00000000, false}, {0xFF000000, false}};
  CRenjuGameFrame frame(nullptr);
  for (const Row& r : rows) {
    // The caller owns the engine it is given, so the unique_ptr frees it on each pass; for a
    // refused version it simply holds null.
    std::unique_ptr<CGameFrameEngine> engine(frame.GetGameFrameEngine(r.version));
    EXPECT_EQ(engine != nullptr, r.engine) << std::hex << r.version;
  }
}

TEST(GameFrame, InitStartsTheEngineAndNamesTheGame) {
  GameTable table;
  const auto& attributes = table.Frame().GetGameAttributes();
  EXPECT_EQ(attributes.kindID, 1);
  EXPECT_EQ(attributes.playerCount, 4);
  // This version ends in 01, which the table of the previous test refuses as an engine version, so
  // the client version cannot be passed to GetGameFrameEngine unchanged.
  EXPECT_EQ(attributes.clientVersion, 0x01000001u);
  EXPECT_EQ(attributes.gameName, CString(u"五子棋"));
  // The library's icon 128 names the frame and the engine window.
  ASSERT_NE(attributes.icon, nullptr);
  EXPECT_EQ(table.Engine().GetIcon(TRUE), attributes.icon);
  EXPECT_EQ(table.Engine().GetIcon(FALSE), attributes.icon);
  EXPECT_NE(table.Frame().GetEngineWindow(), nullptr);
  EXPECT_EQ(table.Engine().GetGameStatus(), GS_FREE);
}

TEST(GameFrame, ChannelRecordsOtherThanGameMessagesAreRefused) {
  GameTable table;
  // The record starts with two little-endian words, main then sub, followed by the payload, here
  // the table number as another word. The zero after each LOBYTE is the high byte.
  const BYTE gameRecord[] = {LOBYTE(MDM_GF_GAME), 0, LOBYTE(SUB_S_DRAW_ANSWER), 0, kTable, 0};
  CGameFrame& frame = table.Frame();
  // Each refusal changes one thing: first the direction, then the outer main, then a length of 3
  // that cuts into the four-byte header.
  EXPECT_FALSE(frame.OnChannelData(IPC_MAIN_SOCKET, IPC_SUB_SOCKET_SEND, gameRecord, sizeof(gameRecord)));
  EXPECT_FALSE(frame.OnChannelData(2, IPC_SUB_SOCKET_RECV, gameRecord, sizeof(gameRecord)));
  EXPECT_FALSE(frame.OnChannelData(IPC_MAIN_SOCKET, IPC_SUB_SOCKET_RECV, gameRecord, 3));
  const BYTE otherMain[] = {7, 0, LOBYTE(SUB_S_DRAW_ANSWER), 0, kTable, 0};
  EXPECT_FALSE(frame.OnChannelData(IPC_MAIN_SOCKET, IPC_SUB_SOCKET_RECV, otherMain, sizeof(otherMain)));
  // This holds the four header bytes and nothing else, so a scene without a body must be refused
  // instead of being read past its end.
  const BYTE emptyScene[] = {LOBYTE(MDM_GF_FRAME), 0, LOBYTE(SUB_GF_GAME_SCENE), 0};
  EXPECT_FALSE(frame.OnChannelData(IPC_MAIN_SOCKET, IPC_SUB_SOCKET_RECV, emptyScene, sizeof(emptyScene)));
  EXPECT_TRUE(table.ChatTexts().empty());
  // The very bytes refused above now pass, which shows that the outer main, sub and length caused
  // those refusals, not the content.
  EXPECT_TRUE(frame.OnChannelData(IPC_MAIN_SOCKET, IPC_SUB_SOCKET_RECV, gameRecord, sizeof(gameRecord)));
  EXPECT_EQ(table.ChatTexts(), std::vector<CString>{CString(u"对手不同意 [ 和棋 ]")});
}

TEST(GameFrame, TheRoomsRecordsBringTheWindowForwardAndCarryTheRights) {
  GameTable table;
  CGameFrame& frame = table.Frame();
  MainWindow& host = table.mainWindow;
  // The window stays above its host's.
  EXPECT_EQ(::GetWindow(frame.GetGameFrameWnd(), GW_OWNER), host.GetSafeHwnd());
  // Drops whatever set-up may have recorded, so the comparison below sees only the activation made
  // here. The activation count is compared with a starting value for the same reason.
  host.shown.clear();
  const UINT activations = frame.GetActivateCount();
  // Activate: no data.
  EXPECT_FALSE(frame.OnChannelData(IPC_MAIN_CONTROL, IPC_SUB_ACTIVE, "x", 1));
  EXPECT_TRUE(host.shown.empty());
  EXPECT_TRUE(frame.OnChannelData(IPC_MAIN_CONTROL, IPC_SUB_ACTIVE, nullptr, 0));
  EXPECT_EQ(frame.GetActivateCount(), activations + 1);
  EXPECT_EQ(host.shown, std::vector<CGameFrame*>{&frame});
  // Rights: exactly one DWORD.
  const DWORD rights = 0x0A;
  // One byte short of a DWORD: the rights must stay 0 rather than take a partly read value.
  EXPECT_FALSE(frame.OnChannelData(IPC_MAIN_CONFIG, IPC_SUB_USER_RIGHT, &rights, 3));
  EXPECT_EQ(frame.GetUserRight(), 0u);
  EXPECT_TRUE(frame.OnChannelData(IPC_MAIN_CONFIG, IPC_SUB_USER_RIGHT, &rights, sizeof rights));
  EXPECT_EQ(frame.GetUserRight(), rights);
  // The end of the first push carries nothing; other subs of the room's
  // mains are refused.
  EXPECT_TRUE(frame.OnChannelData(IPC_MAIN_CONFIG, IPC_SUB_CONFIG_FINISH, nullptr, 0));
  EXPECT_FALSE(frame.OnChannelData(IPC_MAIN_CONFIG, IPC_SUB_CONFIG_FINISH, &rights, sizeof rights));
  EXPECT_FALSE(frame.OnChannelData(IPC_MAIN_CONFIG, 105, &rights, sizeof rights));
  EXPECT_FALSE(frame.OnChannelData(IPC_MAIN_CONTROL, 102, nullptr, 0));
  // The refused records since then have neither changed the rights nor brought the window forward
  // a second time.
  EXPECT_EQ(frame.GetUserRight(), rights);
  EXPECT_EQ(host.shown.size(), 1u);
}

TEST(GameFrame, UnknownSubCommandsAreRefused) {
  GameTable table;
  // The same four bytes, beginning with the table number, go with each sub, so only the sub varies
  // between the calls.
  const BYTE record[] = {kTable, 0, 0, 0};
  for (WORD sub : {0, 12, 108, 110, 126, 131, 139, 147, 150}) {
    EXPECT_FALSE(table.Game(sub, record, sizeof(record))) << sub;
  }
}

TEST(GameFrame, SentRecordsCarryTheirMainAndSub) {
  GameTable table;
  // The lengths are passed explicitly because these payloads are raw bytes; the "\0\0" of the next
  // call would count as empty if measured as a string.
  table.Frame().SendSocketData(SUB_C_PLACE_STONE, "\x07\x08\x01\x09", 4);
  table.Frame().SendUserReady("\0\0", 2);
  const BYTE description[2] = {kTable, 0};
  table.Frame().SendFrameData(6, 22, description, sizeof(description));
  table.Frame().SendFrameCommand(4, 109);
  ASSERT_EQ(table.channel.sent.size(), 4u);
  struct Row {
    WORD main, sub, innerMain, innerSub;
    std::vector<BYTE> payload;
  };
  // The first three sends share the outer pair 1 and 1, and their own main and sub travel inside
  // the data. Stone placement goes under inner main 100 and readiness under 200 with sub 2, while
  // SendFrameData passes on the pair it is given.
  const Row rows[] = {{1, 1, 100, 1, {7, 8, 1, 9}}, {1, 1, 200, 2, {0, 0}}, {1, 1, 6, 22, {kTable, 0}}};
  for (std::size_t i = 0; i < 3; ++i) {
    const SentRecord& sent = table.channel.sent[i];
    EXPECT_EQ(sent.main, rows[i].main);
    EXPECT_EQ(sent.sub, rows[i].sub);
    EXPECT_EQ(sent.InnerMain(), rows[i].innerMain);
    EXPECT_EQ(sent.InnerSub(), rows[i].innerSub);
    EXPECT_EQ(sent.Payload(), rows[i].payload);
  }
  // A frame command uses its numbers as the outer main and sub and has no data, so there is no
  // inner header to read and it is checked apart from the loop.
  EXPECT_EQ(table.channel.sent[3].main, 4);
  EXPECT_EQ(table.channel.sent[3].sub, 109);
  EXPECT_TRUE(table.channel.sent[3].data.empty());
}

TEST(GameFrame, MessageBoxAnswersThroughTheResponder) {
  GameTable table;
  table.boxAnswer = MESSAGE_BOX_ANSWER_YES;
  EXPECT_EQ(table.Frame().ShowMessageBox(u"问题", MESSAGE_BOX_YES_NO_QUESTION, 0), MESSAGE_BOX_ANSWER_YES);
  ASSERT_EQ(table.boxes.size(), 1u);
  EXPECT_EQ(table.boxes[0], CString(u"问题"));
}

// Without a responder the program's skinned box shows, owned by the game
// window and captioned with the game's name; its answer comes back, and a
// box with seconds closes by itself as a No.
TEST(GameFrame, MessageBoxWithoutResponderIsTheSkinnedBox) {
  GameTable table;
  // Must follow the table's construction, since the table brings the responder that would
  // otherwise answer and record the boxes.
  SetMessageBoxResponder(nullptr);
  std::vector<CString> shown;
  CInformation::SetBoxObserver([&](const CString& text, UINT, UINT) { shown.push_back(text); });
  // The timer callback has to be a plain function pointer, so its lambda cannot capture; statics
  // are how it reports back. They are reset below because they keep their values if the test runs
  // again in the same process.
  static HWND owner, game;
  static bool skinned;
  owner = nullptr;
  skinned = false;
  game = table.Frame().GetGameFrameWnd();
  ASSERT_NE(game, nullptr);
  // Looks while the box waits for its answer.
  ::SetTimer(game, 77, 10, [](HWND, UINT, UINT_PTR, DWORD) {
    // The box is captioned with the game's name, so a search by title could also hit the game
    // window itself; that hit is passed over and the next tick looks again.
    if (HWND box = ::FindWindow(nullptr, u"五子棋"); box != nullptr && box != game) {
      owner = ::GetWindow(box, GW_OWNER);
      // FromHandle gives back the original C++ object only for a window this thread's MFC map
      // knows; for another window it makes a plain temporary CWnd, and the cast yields null.
      skinned = dynamic_cast<CInformation*>(CWnd::FromHandle(box)) != nullptr;
    }
  });
  // Queued before the call, because ShowMessageBox does not return until the box is answered. The
  // box must also stay open long enough for the 10 ms timer to look at it.
  PushModalAnswer(IDNO, 100);
  EXPECT_EQ(table.Frame().ShowMessageBox(u"问题", MESSAGE_BOX_YES_NO_QUESTION, 0), MESSAGE_BOX_ANSWER_NO);
  ::KillTimer(game, 77);
  EXPECT_EQ(owner, game);
  EXPECT_TRUE(skinned);
  PushModalAnswer(IDYES, 500);
  EXPECT_EQ(table.Frame().ShowMessageBox(u"问题", MESSAGE_BOX_YES_NO_QUESTION, 3), MESSAGE_BOX_ANSWER_YES);
  PushModalAnswer(ModalAnswer{0, 3000, 0, {}, true});
  // The entry queued for this box names neither IDYES nor IDNO, so the No has to come from the
  // seconds running out.
  EXPECT_EQ(table.Frame().ShowMessageBox(u"问题", MESSAGE_BOX_YES_NO_QUESTION, 3), MESSAGE_BOX_ANSWER_NO);
  // The observer refers to the local list, so it must be removed before the test returns.
  CInformation::SetBoxObserver(nullptr);
  // A leftover answer would be taken by the next modal box in the process, perhaps in another
  // test.
  EXPECT_EQ(PendingModalAnswers(), 0u);
  EXPECT_EQ(shown.size(), 3u);
  EXPECT_TRUE(table.boxes.empty());
}

TEST(GameFrame, GlobalModulesByKindIdAndVersion) {
  int parser = 0;
  const char* id = "{12823198-27B6-46C5-9C2C-9C370858BFFA}";
  EXPECT_EQ(CFrameGlobalUnits::QueryGlobalModule(4, id, 0x01010100), nullptr);
  CFrameGlobalUnits::RegisterGlobalModule(4, id, 0x01010100, &parser);
  EXPECT_EQ(CFrameGlobalUnits::QueryGlobalModule(4, id, 0x01010100), &parser);
  // Kind, id and version must all match: each of these three queries changes one of them and gets
  // null. Revoking takes the kind alone.
  EXPECT_EQ(CFrameGlobalUnits::QueryGlobalModule(4, "{other}", 0x01010100), nullptr);
  EXPECT_EQ(CFrameGlobalUnits::QueryGlobalModule(4, id, 0x01020000), nullptr);
  EXPECT_EQ(CFrameGlobalUnits::QueryGlobalModule(3, id, 0x01010100), nullptr);
  CFrameGlobalUnits::RevokeGlobalModule(4);
  EXPECT_EQ(CFrameGlobalUnits::QueryGlobalModule(4, id, 0x01010100), nullptr);
}

// A handler that holds the engine's lock and runs a box: the box's nested
// loop delivers a move-list rebuild, which takes the lock again.
TEST(GameFrame, EngineLockIsReentrantUnderANestedLoop) {
  GameTable table;
  // After the table word come three bytes for each stone: two coordinates and a colour. Six bytes
  // make two stones, hence the step count of 2 and the white stone at 8, 8 checked below.
  const BYTE rebuild[] = {kTable, 0, 7, 7, STONE_BLACK, 8, 8, STONE_WHITE};
  bool delivered = false;
  // Delivers the record on the thread that already holds the lock, as a nested message loop would.
  // A lock that is not reentrant would hang here.
  SetMessageBoxResponder([&](LPCTSTR, UINT, UINT) {
    delivered = table.Game(SUB_S_REFRESH_CHESS_MANUAL, rebuild, sizeof(rebuild));
    return MESSAGE_BOX_ANSWER_NO;
  });
  CCriticalSection& section = table.Engine().GetCriticalSection();
  // The probe needs a thread of its own, since the owning thread could always take a reentrant
  // lock again. It must try without waiting, because the owner is blocked in join and could not
  // release the lock.
  const auto takenByAnotherThread = [&section] {
    bool taken = false;
    std::thread([&] {
      taken = section.Lock(0) != FALSE;
      if (taken) section.Unlock();
    }).join();
    return taken;
  };
  {
    CDataLocker held(section);
    table.Frame().ShowMessageBox(u"?", MESSAGE_BOX_YES_NO_QUESTION, 0);
    // The rebuild has taken and released the lock by now, but the outer hold must still keep other
    // threads out.
    EXPECT_FALSE(takenByAnotherThread());
  }
  EXPECT_TRUE(delivered);
  EXPECT_EQ(table.Engine().GetGameLogic().GetTotalStepCount(), 2);
  EXPECT_EQ(table.Board().GetChess(8, 8).cbKind, STONE_WHITE);
  // Released as often as taken: another thread can take it now.
  EXPECT_TRUE(takenByAnotherThread());
}

// The playing scene hands the bet window its stage, the table's users and
// the room's level parser (or none when the room registered none).
TEST(GameFrame, PlaySceneGivesTheBetWindowTheLevelParser) {
  int parser = 0;
  // The unregistered case goes first, because a registration outlasts the table of its pass and
  // would still be found in the next one.
  for (const bool registered : {false, true}) {
    if (registered) {
      CFrameGlobalUnits::RegisterGlobalModule(GLOBAL_MODULE_LEVEL_PARSER, IID_IGameLevelParser,
                                              VERSION_GAME_LEVEL_PARSER, &parser);
    }
    GameTable table;
    // Only the bytes the test needs are filled in: the table word at 0, the rule from offset 2,
    // the game status at 144 and the stage at 161; the rest stay zero.
    std::vector<BYTE> scene(335, 0);
    scene[0] = kTable;
    const tagGameRuleInfo rule = MakeRule(GAME_MODE_PRACTICE, 7, TIME_MODE_BYOYOMI, 10);
    std::memcpy(scene.data() + 2, &rule, sizeof(rule));
    scene[144] = GS_PLAYING;
    scene[161] = 1;  // betting stage
    ASSERT_TRUE(table.PlayScene(scene));
    const CDlgGameBet& bet = table.View().m_DlgGameBet;
    EXPECT_EQ(bet.GetGameLevelParser(), registered ? reinterpret_cast<IGameLevelParser*>(&parser) : nullptr);
    EXPECT_EQ(bet.GetBetStatus(), 1);
    EXPECT_EQ(bet.GetGameUserItem(0), &table.players[0]);
    EXPECT_EQ(bet.GetGameUserItem(1), &table.players[1]);
    EXPECT_EQ(bet.GetGameUserItem(2), nullptr);
  }
  // Clears the registry for later tests, one of which expects a null query once its own frames are
  // gone.
  CFrameGlobalUnits::RevokeGlobalModule(GLOBAL_MODULE_LEVEL_PARSER);
}

// The room's user records as the framework keeps them: players by chair,
// lookers-on in a list of their own, both found by id.
TEST(GameFrame, PlayersAndLookersOnOfTheTableAreFoundById) {
  GameTable table;
  CGameFrame& frame = table.Frame();
  TestUser watcher(2001, u"观众", INVALID_CHAIR);
  watcher.table = INVALID_TABLE;
  watcher.lookonTable = kTable;
  frame.UpdateTableUser(watcher.GetUserID(), &watcher);
  EXPECT_EQ(frame.SearchUserByID(2001), &watcher);
  EXPECT_EQ(frame.GetTableUserItem(0), &table.players[0]);
  // Watching another table, or gone from the room: no longer found.
  watcher.lookonTable = kOtherTable;
  frame.UpdateTableUser(2001, &watcher);
  EXPECT_EQ(frame.SearchUserByID(2001), nullptr);
  watcher.lookonTable = kTable;
  // Listed again first, so that the null record that follows removes a user who is really there.
  frame.UpdateTableUser(2001, &watcher);
  frame.UpdateTableUser(2001, nullptr);
  EXPECT_EQ(frame.SearchUserByID(2001), nullptr);
  EXPECT_TRUE(frame.GetLookonUserItems().empty());

  // A player who stands up to watch leaves his chair for the lookers-on.
  TestUser& second = table.players[1];
  // The chair number stays as it was, so the table and look-on table alone must decide that he no
  // longer sits.
  second.table = INVALID_TABLE;
  second.lookonTable = kTable;
  frame.UpdateTableUser(second.GetUserID(), &second);
  EXPECT_EQ(frame.GetTableUserItem(1), nullptr);
  EXPECT_EQ(frame.SearchUserByID(second.GetUserID()), &second);
  // A user of another table is neither.
  TestUser stranger(3001, u"路人", 0);
  stranger.table = kOtherTable;
  frame.UpdateTableUser(3001, &stranger);
  EXPECT_EQ(frame.SearchUserByID(3001), nullptr);
  EXPECT_EQ(frame.GetTableUserItem(0), &table.players[0]);
}

// A seated player's status going offline and back drives the engine's
// offline countdown; leaving the table while offline stops it too.
TEST(GameFrame, SeatedPlayersGoingOfflineStartAndStopTheirCountdown) {
  GameTable table;
  CGameFrame& frame = table.Frame();
  TestUser& opponent = table.players[1];
  opponent.status = US_OFFLINE;
  frame.UpdateTableUser(opponent.GetUserID(), &opponent);
  EXPECT_TRUE(table.Engine().GetClocks().IsOffline(1));
  // An idle countdown reads 300, and one just started already reads 298. Coming back restores the
  // full 300 instead of pausing it.
  EXPECT_EQ(table.Engine().GetClocks().GetOfflineSeconds(1), 298u);
  opponent.status = US_PLAYING;
  frame.UpdateTableUser(opponent.GetUserID(), &opponent);
  EXPECT_FALSE(table.Engine().GetClocks().IsOffline(1));
  EXPECT_EQ(table.Engine().GetClocks().GetOfflineSeconds(1), 300u);
  opponent.status = US_OFFLINE;
  frame.UpdateTableUser(opponent.GetUserID(), &opponent);
  ASSERT_TRUE(table.Engine().GetClocks().IsOffline(1));
  // A null record carries no status, so the frame has to stop the countdown because the seat
  // empties, not because a status changed.
  frame.UpdateTableUser(opponent.GetUserID(), nullptr);
  EXPECT_FALSE(table.Engine().GetClocks().IsOffline(1));
  EXPECT_EQ(frame.GetTableUserItem(1), nullptr);
  // A looker-on's status is no countdown.
  TestUser watcher(2001, u"观众", INVALID_CHAIR);
  watcher.table = INVALID_TABLE;
  watcher.lookonTable = kTable;
  watcher.status = US_OFFLINE;
  frame.UpdateTableUser(2001, &watcher);
  EXPECT_FALSE(table.Engine().GetClocks().IsOffline(0));
  EXPECT_FALSE(table.Engine().GetClocks().IsOffline(1));
}

// The room's level parser is the frame's global module while a frame that
// has it runs; the last such frame takes it back.
TEST(GameFrame, TheRoomsLevelParserIsAGlobalModuleWhileItsFramesRun) {
  int parser = 0;
  TableOptions options;
  options.levelParser = reinterpret_cast<IGameLevelParser*>(&parser);
  // Asks the registry afresh on each call, so every check sees the state of that moment.
  const auto registered = [] {
    return CFrameGlobalUnits::QueryGlobalModule(GLOBAL_MODULE_LEVEL_PARSER, IID_IGameLevelParser,
                                                VERSION_GAME_LEVEL_PARSER);
  };
  auto first = std::make_unique<GameTable>(options);
  EXPECT_EQ(registered(), &parser);
  auto second = std::make_unique<GameTable>(options);
  // The frame that came first also goes first: the module must stay, because the second frame
  // still has the parser.
  first.reset();
  EXPECT_EQ(registered(), &parser);
  EXPECT_EQ(second->View().m_DlgGameBet.GetGameLevelParser(), reinterpret_cast<IGameLevelParser*>(&parser));
  second.reset();
  EXPECT_EQ(registered(), nullptr);
}

TEST(GameFrame, OfflineClocksOfTheFrameReachTheEngine) {
  GameTable table;
  // Reaches the engine directly by chair, without a user record, and must give the same 298 and
  // 300 as a status change does.
  table.Frame().SetUserOffline(3, true);
  EXPECT_TRUE(table.Engine().GetClocks().IsOffline(1));  // chair 3 keeps chair 1's place
  EXPECT_EQ(table.Engine().GetClocks().GetOfflineSeconds(1), 298u);
  table.Frame().SetUserOffline(3, false);
  EXPECT_FALSE(table.Engine().GetClocks().IsOffline(1));
  EXPECT_EQ(table.Engine().GetClocks().GetOfflineSeconds(1), 300u);
}

}  // namespace

TEST(GameFrame, SizingTheWindowPutsTheChatRightAndThePlayersPanelAboveTheView) {
  GameTable table;
  const HWND frame = table.Frame().GetGameFrameWnd();
  struct Case {
    int cx;
    int cy;
    int chat;
  };
  // The expected chat widths agree with a third of the window capped at 260: 1000 gives 333 and is
  // cut to 260, 640 gives 213, and 300 gives 100.
  for (const Case c : {Case{1000, 900, 260}, Case{640, 480, 213}, Case{300, 100, 100}}) {
    ::SetWindowPos(frame, nullptr, 0, 0, c.cx, c.cy, SWP_NOZORDER | SWP_NOMOVE);
    // SetWindowPos delivers its size messages before it returns, so the children are already laid
    // out when they are measured.
    RECT panel{};
    RECT view{};
    ::GetClientRect(table.Engine().GetGameUserView()->GetSafeHwnd(), &panel);
    ::GetClientRect(table.View().GetSafeHwnd(), &view);
    CRect chat;
    table.Frame().GetChatPane()->GetWindowRect(&chat);
    CRect window;
    ::GetWindowRect(frame, &window);
    // In a window lower than the panel's usual height the panel takes the whole height, which
    // leaves the view 0 high and never negative.
    const int panelHeight = std::min(CGameFrameWnd::USER_VIEW_HEIGHT, c.cy);
    // A client rectangle starts at 0, 0, so right and bottom are the width and height.
    EXPECT_EQ(panel.right, c.cx - c.chat);
    EXPECT_EQ(panel.bottom, panelHeight);
    EXPECT_EQ(view.right, c.cx - c.chat);
    EXPECT_EQ(view.bottom, c.cy - panelHeight);
    // Both rectangles are in screen coordinates, so the window's left edge is subtracted to get
    // the chat's offset within the frame.
    EXPECT_EQ(chat.left - window.left, c.cx - c.chat);
    EXPECT_EQ(chat.Width(), c.chat);
    EXPECT_EQ(chat.Height(), c.cy);
  }
}
