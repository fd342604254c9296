/*
 * Drives a manager through the program's own windows to create a match and then set the current
 * room for it. The match is entered in a form reached from the room menu, then opened again from
 * the match list, and its name is compared before the room is set. Each step needs the window that
 * the step before it brought up, so the first failure ends the run with false.
 */
#include "tests/journeys/HostedMatchSteps.h"

#include "tests/journeys/GameSteps.h"
#include "tests/journeys/JourneySteps.h"
#include "tests/journeys/LobbySteps.h"

namespace {

constexpr long IDC_ROOM_MENU = 1233;
constexpr long IDC_MATCH_LIST = 1282;
constexpr long IDC_MANAGER_RULE = 1326;
constexpr long IDC_MANAGER_NAME = 1329;
constexpr long IDC_MANAGER_START_TIME = 1330;
constexpr long IDC_MANAGER_DESCRIPTION = 1331;
constexpr long IDC_MANAGER_CREATE = 1316;
constexpr long IDC_MANAGER_SET_ROOM = 1319;
constexpr const char* MANAGER_CAPTION = "比赛管理";

// The place of the match list's first row, when it names the match.
std::optional<ProbeRect> FirstMatchRow(HallmoorProcess& player, const std::string& matchName) {
  WindowQuery list;
  list.className = "SysListView32";
  list.id = IDC_MATCH_LIST;
  const auto found = player.Find(list);
  if (!found) return std::nullopt;
  for (const ProbeRow& row : player.Content(*found)) {
    // The size check keeps row[1] and row[3] in range; rows that are not items are passed over.
    if (row.size() < 4 || row[0] != "item") continue;
    const ProbeRect place = ParseProbeRect(row[1]);
    // The first item alone decides: another name, or a row without a place on the screen, gives
    // nullopt instead of a search further down, so a caller that polls waits until the list is
    // sorted.
    if (row[3] != matchName || place.Empty()) return std::nullopt;
    return place;
  }
  return std::nullopt;
}

}  // namespace

bool HostMatchInRoom(HallmoorProcess& manager, const std::string& matchName, const std::string& ruleName) {
  WindowQuery menuButton;
  menuButton.id = IDC_ROOM_MENU;
  if (!manager.ClickWhenReady(menuButton)) return StepFailed("no room menu button");
  if (!ChooseMenuItem(manager, "创建比赛")) return false;
  const auto form = WaitForTopWindow(manager, MANAGER_CAPTION);
  if (!form) return StepFailed("no match form");
  WindowQuery rule;
  rule.topText = MANAGER_CAPTION;
  rule.id = IDC_MANAGER_RULE;
  // The || chain stops at the first failure, so the create button is pressed only once every field
  // is filled.
  if (!TypeIntoChild(manager, *form, IDC_MANAGER_NAME, matchName) ||
      !TypeIntoChild(manager, *form, IDC_MANAGER_START_TIME, "Tonight 20:00") ||
      !TypeIntoChild(manager, *form, IDC_MANAGER_DESCRIPTION, "Played in this room") || !ChooseComboItem(manager, rule, ruleName) ||
      !ClickChild(manager, *form, IDC_MANAGER_CREATE)) {
    return false;
  }
  if (!AnswerMessageBox(manager, "创建比赛成功", "确定")) return false;

  // The room shows its match list again, sorted by status a moment after it
  // fills: the new match (status "申请中", the lowest) comes first, and the
  // manager opens it.
  std::optional<ProbeRect> row;
  if (!HallmoorProcess::WaitUntil([&] { return (row = FirstMatchRow(manager, matchName)).has_value(); })) {
    return StepFailed("the match list does not show \"" + matchName + "\" first");
  }
  manager.Input().DoubleClick(row->CentreX(), row->CentreY());
  const auto edit = WaitForTopWindow(manager, MANAGER_CAPTION);
  if (!edit) return StepFailed("no match form for the listed match");
  // The double click went to a screen position, not to a match, so a list that moved in between
  // could open another one; the name is checked before anything is changed.
  const auto name = WaitForChild(manager, *edit, IDC_MANAGER_NAME);
  if (!name || name->text != matchName) return StepFailed("the form shows another match");
  return ClickChild(manager, *edit, IDC_MANAGER_SET_ROOM) &&
         AnswerMessageBox(manager, "确定要在当前房间设置比赛?", "是") && AnswerMessageBox(manager, "修改比赛成功", "确定");
}
