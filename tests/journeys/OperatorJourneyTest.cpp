// An administrator publishes a live broadcast from the room menu and two
// players play it; from his game window, looking on, he changes its
// description, closes its betting and ends it with the left player as the
// winner, which the service keeps.

#include <algorithm>

#include "tests/journeys/GameSteps.h"
#include "tests/journeys/LobbySteps.h"
#include "tests/journeys/TableJourney.h"

namespace {

constexpr long IDC_TABLE_LIST = 1281;
// The game view's operator button, and the operation dialog's controls.
constexpr long IDC_OPERATE = 141;
constexpr long IDC_DESCRIPTION = 362;
constexpr long IDC_EDIT_DESCRIPTION = 1030;
constexpr long IDC_CONCLUDE_BET = 1028;
constexpr long IDC_LEFT_WINS = 1023;
constexpr long IDC_CONCLUDE_GAME = 1027;
constexpr const char* OPERATION_CAPTION = "管理发布的棋局";

class OperatorJourney : public TableJourney {};

// Whether the room's table list, shown or not, has a row showing `text`.
bool TableListShows(HallmoorProcess& player, const std::string& text) {
  WindowQuery list;
  list.id = IDC_TABLE_LIST;
  list.visibleOnly = false;
  const auto found = player.Find(list);
  if (!found) return false;
  for (const ProbeRow& row : player.Content(*found))
    if (!row.empty() && row[0] == "item" && std::find(row.begin() + 1, row.end(), text) != row.end()) return true;
  return false;
}

// The operation dialog, opened from the operator's game window.
std::optional<ProbeWindow> OpenOperation(HallmoorProcess& operatorPlayer) {
  const auto board = FindBoard(operatorPlayer);
  if (!board) return std::nullopt;
  WindowQuery button;
  button.id = IDC_OPERATE;
  button.parent = board->window.parent;
  if (!operatorPlayer.ClickWhenReady(button)) return std::nullopt;
  return WaitForTopWindow(operatorPlayer, OPERATION_CAPTION);
}

bool WaitForOperationClosed(HallmoorProcess& operatorPlayer) {
  WindowQuery dialog;
  dialog.text = OPERATION_CAPTION;
  return operatorPlayer.WaitForNoWindow(dialog);
}

TEST_F(OperatorJourney, AnAdministratorRenamesClosesTheBettingAndEndsAPublishedGame) {
  ASSERT_TRUE(Service().AddAccount("admin01", "Admin", "secret999"));
  ASSERT_TRUE(Service().GrantMaster("admin01", 4));
  ASSERT_TRUE(Service().Start());
  HallmoorProcess& admin = AddPlayer("admin");
  ASSERT_TRUE(admin.Start());
  ASSERT_TRUE(LogOn(admin, "admin01", "secret999", false, true));
  ASSERT_TRUE(EnterRoom(admin, ORDINARY_ROOM));

  // The publishing dialog's defaults: a live broadcast, "比赛直播", on the
  // first free table.
  ASSERT_TRUE(PublishDefaultGame(admin));
  ASSERT_TRUE(HallmoorProcess::WaitUntil([&] { return TableListShows(admin, "比赛直播"); }));

  ASSERT_NO_FATAL_FAILURE(SeatBoth());
  ASSERT_NO_FATAL_FAILURE(StartGame(""));
  ASSERT_TRUE(RightClickRoomUser(admin, "Firsty"));
  ASSERT_TRUE(ChooseMenuItem(admin, "旁观 [ Firsty ] 对局"));
  ASSERT_TRUE(HallmoorProcess::WaitUntil([&] { return FindBoard(admin).has_value(); }));

  // A new description: the room's table list shows it.
  auto operation = OpenOperation(admin);
  ASSERT_TRUE(operation);
  ASSERT_TRUE(TypeIntoChild(admin, *operation, IDC_DESCRIPTION, "Final game two"));
  ASSERT_TRUE(ClickChild(admin, *operation, IDC_EDIT_DESCRIPTION));
  ASSERT_TRUE(WaitForOperationClosed(admin));
  EXPECT_TRUE(HallmoorProcess::WaitUntil([&] { return TableListShows(admin, "Final game two"); }));

  // The betting closes: the looker-on's table chat says so.
  operation = OpenOperation(admin);
  ASSERT_TRUE(operation);
  ASSERT_TRUE(ClickChild(admin, *operation, IDC_CONCLUDE_BET));
  ASSERT_TRUE(AnswerMessageBox(admin, "你确实要 [ 截止竞猜投注 ] 吗？", "是"));
  ASSERT_TRUE(WaitForOperationClosed(admin));
  EXPECT_TRUE(WaitForChatLine(admin, "本局胜负竞猜第二阶段结束了."));

  // The left player, Firsty on chair 0, wins: the broadcast ends in every
  // window and the service keeps the game as his.
  operation = OpenOperation(admin);
  ASSERT_TRUE(operation);
  ASSERT_TRUE(ClickChild(admin, *operation, IDC_LEFT_WINS));
  ASSERT_TRUE(ClickChild(admin, *operation, IDC_CONCLUDE_GAME));
  ASSERT_TRUE(WaitForOperationClosed(admin));
  for (HallmoorProcess* player : {&admin, m_first, m_second}) EXPECT_TRUE(WaitForChatLine(*player, "直播已经结束"));
  const auto record = AccountRecord("first01");
  ASSERT_EQ(record.size(), 4u);
  EXPECT_EQ(record[1], "1");
  EXPECT_EQ(AccountRecord("second01")[2], "1");
  // The published game is over: the table list no longer shows it.
  EXPECT_TRUE(HallmoorProcess::WaitUntil([&] { return !TableListShows(admin, "Final game two"); }));
}

}  // namespace
