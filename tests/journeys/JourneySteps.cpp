/*
 * Drives the logon, registration, message box and room windows by finding controls through the
 * probe and then clicking or typing into them. Each step waits for a control before using it and
 * reports through StepFailed, whose false result lets a failure be returned in one expression. The
 * larger steps build on the smaller: RegisterAccount and LogOn submit their form and then wait in
 * MainWindowShown, which stays false while a dialog is open. Window state is read anew on each
 * poll, since windows come and go between looks.
 */
#include "tests/journeys/JourneySteps.h"

#include <chrono>
#include <iostream>

namespace {

// Logon dialog controls.
constexpr long IDC_ACCOUNTS_COMBO = 1057;
// The board of a game window.
constexpr long IDC_GAME_BOARD = 11;
constexpr long IDC_LOGON_PASSWORD = 1059;
constexpr long IDC_REMEMBER_PASSWORD = 1012;
constexpr long IDC_REGISTER_BUTTON = 1013;
constexpr long IDC_COMBO_EDIT = 1001;
// Registration dialog controls.
constexpr long IDC_REGISTER_ACCOUNTS = 1057;
constexpr long IDC_REGISTER_NICKNAME = 1058;
constexpr long IDC_REGISTER_EMAIL = 1081;
constexpr long IDC_REGISTER_PASSWORD = 1020;
constexpr long IDC_REGISTER_PASSWORD_AGAIN = 1061;
constexpr long IDC_VALIDATE_EDIT = 1066;
constexpr long IDC_VALIDATE_CODE = 1028;
constexpr long IDOK = 1;

// Control ids repeat between dialogs (1057 is the account field in both logon and registration),
// so the caption is needed to tell them apart.
WindowQuery InDialog(const char* caption, long id) {
  WindowQuery query;
  query.topText = caption;
  query.id = id;
  return query;
}

// The picture code the registration form shows, told by its probe answer.
std::string ValidateCode(HallmoorProcess& player) {
  const auto picture = player.WaitForWindow(InDialog(REGISTER_CAPTION, IDC_VALIDATE_CODE));
  if (!picture) return {};
  for (const ProbeRow& row : player.Content(*picture)) {
    if (row.size() == 2 && row[0] == "code") return row[1];
  }
  return {};
}

}  // namespace

bool StepFailed(const std::string& why) {
  std::cerr << "journey step failed: " << why << '\n';
  return false;
}

bool MainWindowShown(HallmoorProcess& player) {
  return HallmoorProcess::WaitUntil([&] {
    // Both searches use one snapshot, so the main window and the absence of a dialog are judged at
    // the same moment.
    const std::vector<ProbeWindow> windows = player.Windows();
    WindowQuery main;
    main.className = "Hallmoor";
    WindowQuery box;
    box.className = "#32770";
    return FindWindow(windows, main) && !FindWindow(windows, box);
  });
}

std::optional<ProbeWindow> FindMessageBox(HallmoorProcess& player, const std::string& textPart) {
  const std::vector<ProbeWindow> windows = player.Windows();
  // Walked from the end of the list, so of several boxes with the same text the one listed last is
  // returned.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if (!it->visible || it->parent != "0" || it->className != "#32770") continue;
    // The system box shows its text in a child, the skinned one draws it.
    for (const ProbeWindow& child : windows) {
      // `top` ties a control to its top-level window at whatever depth; the parent check leaves
      // out the box itself, whose caption must not count as its text.
      if (child.top == it->handle && child.parent != "0" && child.text.find(textPart) != std::string::npos) return *it;
    }
    for (const ProbeRow& row : player.Content(*it)) {
      if (row.size() == 2 && row[0] == "text" && row[1].find(textPart) != std::string::npos) return *it;
    }
  }
  return std::nullopt;
}

bool AnswerMessageBox(HallmoorProcess& player, const std::string& textPart, const std::string& button) {
  std::optional<ProbeWindow> target;
  const bool found = HallmoorProcess::WaitUntil([&] {
    const auto box = FindMessageBox(player, textPart);
    if (!box) return false;
    // A button counting down shows its seconds after the label.
    for (const ProbeWindow& window : player.Windows()) {
      // Only the start of the label is compared: "确定" also matches "确定(5)".
      if (window.visible && window.enabled && window.top == box->handle && window.className == "Button" &&
          window.text.rfind(button, 0) == 0) {
        target = window;
        return true;
      }
    }
    return false;
  });
  if (!found) return StepFailed("no box saying \"" + textPart + "\" with \"" + button + "\"");
  WindowQuery answer;
  answer.className = "Button";
  // The button is sought again by parent and id, not by label, because a countdown changes the
  // label between polls.
  answer.parent = target->parent;
  answer.id = target->id;
  // A program that has gone shows no box either, so the box's absence counts only while the probe
  // is still connected.
  return player.ClickUntil(answer, [&] { return !FindMessageBox(player, textPart) && player.Probe().Connected(); }) ||
         StepFailed("the box \"" + textPart + "\" stayed");
}

bool SubmitRegistration(HallmoorProcess& player, const std::string& account, const std::string& nickname,
                        const std::string& password, const std::string& email) {
  if (!player.ClickWhenReady(InDialog(LOGON_CAPTION, IDC_REGISTER_BUTTON))) return StepFailed("no logon window");
  // Holds pointers to the caller's strings, which outlive the loop. The password stands twice,
  // once for each of its fields.
  const std::pair<long, const std::string*> fields[] = {
      {IDC_REGISTER_ACCOUNTS, &account},        {IDC_REGISTER_NICKNAME, &nickname}, {IDC_REGISTER_EMAIL, &email},
      {IDC_REGISTER_PASSWORD, &password},       {IDC_REGISTER_PASSWORD_AGAIN, &password}};
  for (const auto& [id, text] : fields) {
    if (!player.TypeInto(InDialog(REGISTER_CAPTION, id), *text)) return StepFailed("field " + std::to_string(id));
  }
  const std::string code = ValidateCode(player);
  // ValidateCode gives an empty string when the picture or its "code" row is not found, so this
  // length check catches that too.
  if (code.size() != 4) return StepFailed("no picture code");
  if (!player.TypeInto(InDialog(REGISTER_CAPTION, IDC_VALIDATE_EDIT), code)) return StepFailed("picture code");
  return player.ClickWhenReady(InDialog(REGISTER_CAPTION, IDOK)) || StepFailed("no register button");
}

bool RegisterAccount(HallmoorProcess& player, const std::string& account, const std::string& nickname,
                     const std::string& password, const std::string& email) {
  return SubmitRegistration(player, account, nickname, password, email) &&
         (MainWindowShown(player) || StepFailed("no main window after registering"));
}

bool SubmitLogon(HallmoorProcess& player, const std::string& account, const std::string& password,
                 bool rememberPassword) {
  const auto combo = player.WaitForWindow(InDialog(LOGON_CAPTION, IDC_ACCOUNTS_COMBO));
  if (!combo) return StepFailed("no logon window");
  WindowQuery accountEdit;
  // The account is typed into the edit inside the combo box, found by the combo's handle as its
  // parent.
  accountEdit.parent = combo->handle;
  accountEdit.id = IDC_COMBO_EDIT;
  // An empty account or password leaves its field as the window shows it, so a journey can log on
  // with what the program filled in.
  if (!account.empty() && !player.TypeInto(accountEdit, account)) return StepFailed("account field");
  if (!password.empty() && !player.TypeInto(InDialog(LOGON_CAPTION, IDC_LOGON_PASSWORD), password)) {
    return StepFailed("password field");
  }
  if (rememberPassword) {
    // Enabled and in place before the click that ticks it.
    const auto box = player.WaitForSettled(InDialog(LOGON_CAPTION, IDC_REMEMBER_PASSWORD));
    if (!box) return StepFailed("no enabled \"记住密码\"");
    const auto checked = [&] {
      const auto rows = player.Content(*box);
      return !rows.empty() && rows[0].size() == 2 && rows[0][1] == "1";
    };
    // A click toggles the box, so one that is already ticked must be left alone or it would be
    // cleared.
    if (!checked()) player.Click(*box);
    if (!HallmoorProcess::WaitUntil(checked)) return StepFailed("\"记住密码\" not ticked");
  }
  // Taken, the logon button goes or stops taking clicks while the logon runs.
  const WindowQuery logon = InDialog(LOGON_CAPTION, IDOK);
  if (!player.WaitForWindow(logon)) return StepFailed("no logon button");
  const auto taken = [&] {
    const auto button = player.Find(logon);
    // The button counts as taken when it is gone or disabled, and only with the probe connected,
    // so a program that ended does not pass for one logging on.
    return player.Probe().Connected() && (!button || !button->enabled);
  };
  if (!player.ClickUntil(logon, taken)) return StepFailed("the logon button took no click");
  return true;
}

bool LogOn(HallmoorProcess& player, const std::string& account, const std::string& password, bool rememberPassword,
           bool hasUnreadMail) {
  if (!SubmitLogon(player, account, password, rememberPassword)) return false;
  // This box must be answered before the main window is waited for: it is a dialog, and
  // MainWindowShown is false as long as one is open.
  if (hasUnreadMail && !AnswerMessageBox(player, "您有未读邮件消息", "否")) return false;
  return MainWindowShown(player) || StepFailed("no main window after logging on");
}

namespace {

constexpr long IDC_SERVER_TREE = 311;
constexpr long IDC_TABLE_GRID_BUTTON = 1232;
constexpr long IDC_TABLE_GRID = 101;

}  // namespace

// Looks once without waiting, so a caller expecting a change has to poll. An absent tree and an
// absent room both give "".
std::string ServerTreeEntry(HallmoorProcess& player, const std::string& roomName) {
  WindowQuery tree;
  tree.className = "SysTreeView32";
  tree.id = IDC_SERVER_TREE;
  const auto found = player.Find(tree);
  if (!found) return "";
  for (const ProbeRow& row : player.Content(*found))
    if (row.size() == 5 && row[4].find(roomName) != std::string::npos) return row[4];
  return "";
}

bool EnterRoom(HallmoorProcess& player, const std::string& roomName) {
  WindowQuery tree;
  tree.className = "SysTreeView32";
  tree.id = IDC_SERVER_TREE;
  ProbeRect entry;
  // Besides answering, this leaves the room's rectangle in `entry` for the double click below.
  const auto listed = [&] {
    const auto found = player.Find(tree);
    if (!found) return false;
    for (const ProbeRow& row : player.Content(*found)) {
      // An entry with an empty rectangle has no place to click, so it is treated as not listed yet
      // and the search goes on.
      if (row.size() == 5 && row[4].find(roomName) != std::string::npos && !(entry = ParseProbeRect(row[1])).Empty()) return true;
    }
    return false;
  };
  WindowQuery grid;
  grid.id = IDC_TABLE_GRID_BUTTON;
  grid.text = "桌子";
  // A player who returns to his running game sees its window first.
  WindowQuery board;
  board.className = "AfxWnd";
  board.id = IDC_GAME_BOARD;
  const auto open = [&] { return player.Find(grid) || player.Find(board); };
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(HallmoorProcess::WAIT_MS);
  // A double click that showed nothing after a while (made while the busy
  // program could not take it) is made again while the tree still shows
  // the room: the program enters a room once however often it is asked
  // while the room's link is being made.
  while (std::chrono::steady_clock::now() < end) {
    // Run before every double click, this reads the rectangle again, so the click follows an entry
    // that has moved since the last try.
    if (!HallmoorProcess::WaitUntil([&] { return open() || listed(); }))
      return StepFailed("no room \"" + roomName + "\" in the server tree");
    // The wait also ends when the room has opened meanwhile; then no further click may be made.
    if (open()) return true;
    player.Input().DoubleClick(entry.CentreX(), entry.CentreY());
    // Waits only the short click time, so that a lost click is repeated well before the whole
    // deadline is spent.
    if (HallmoorProcess::WaitUntil(open, HallmoorProcess::CLICK_SEEN_MS)) return true;
  }
  // The last click may have come just before the deadline, so the room gets one more wait to open.
  return HallmoorProcess::WaitUntil(open) || StepFailed("the room did not open");
}

std::vector<ProbeRow> TableChairs(HallmoorProcess& player) {
  WindowQuery grid;
  grid.className = "AfxWnd";
  grid.id = IDC_TABLE_GRID;
  // The game window has a child of the same id: the grid is the one that
  // lists chairs.
  for (const ProbeWindow& window : player.Windows()) {
    if (!Matches(window, grid)) continue;
    std::vector<ProbeRow> rows = player.Content(window);
    // The other window with this id gives no "chair" rows and is passed over. The result is empty
    // both without a grid and with one that lists nothing.
    if (!rows.empty() && rows[0][0] == "chair") return rows;
  }
  return {};
}

bool ShowTableGrid(HallmoorProcess& player) {
  WindowQuery button;
  button.id = IDC_TABLE_GRID_BUTTON;
  button.text = "桌子";
  if (!player.WaitForWindow(button)) return StepFailed("no \"桌子\" button");
  // Success is judged by listed chairs, not by the click, so the button is pressed until the grid
  // has content.
  return player.ClickUntil(button, [&] { return !TableChairs(player).empty(); }) || StepFailed("no table grid");
}
