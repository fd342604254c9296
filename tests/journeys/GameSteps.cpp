/*
 * Plays a person's part at a game table: sits down, settles the rules, places stones, answers
 * dialogs and reads back what the program shows. Windows are found by query and their content
 * arrives as rows of text fields, which the helpers here turn into stones, chat lines, tabs and
 * results. Input goes to screen positions or controls, and a step then polls those rows until the
 * effect shows, since the program works on its own time. A step that fails reports what was
 * missing through StepFailed. Nothing is remembered between calls, so a caller must keep the order
 * itself: a chair before the board, the rules before the stones.
 */
#include "tests/journeys/GameSteps.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "tests/journeys/JourneySteps.h"

namespace {

constexpr long IDC_CHESS_BOARD = 11;
constexpr long IDC_TABLE_CHAT = 102;
constexpr long IDC_RULE_TYPE = 1010;
constexpr long IDC_GAME_MODE = 1040;
constexpr long IDOK = 1;
constexpr long IDCANCEL = 2;
// Windows gives the edit inside a combo box the number 1001 too, so the id alone does not identify
// the number dialog's field; AnswerNumber also compares parents.
constexpr long IDC_NUMBER_EDIT = 1001;
constexpr long IDC_APPROVE = 200;
constexpr long IDC_BASE_MINUTES = 1014;
constexpr long IDC_VIEW_ITEM_CTRL = 310;
// The most items a drop-down list is stepped through with the keys.
constexpr int MAX_LISTED_ITEMS = 100;
// The same number as IDC_USER_PANEL below. The two are told apart by their rows: SitterAt reads
// "chair" rows, PanelKind wants a first row of kind "panel".
constexpr long IDC_TABLE_GRID = 101;
// The players' panel of a game window.
constexpr long IDC_USER_PANEL = 101;

// Text that is no number reads as 0, because atoi reports no error.
int Number(const std::string& text) { return std::atoi(text.c_str()); }

// The rows of the first shown window that matches and answers rows of `kind`.
std::vector<ProbeRow> RowsOf(HallmoorProcess& player, const WindowQuery& query, const std::string& kind,
                             ProbeWindow* window = nullptr) {
  // Several windows can share a class and an id, so the first field of the first row decides. A
  // match without rows, or with another kind first, is passed over and the search goes on.
  // `window` is written only when rows are returned.
  for (const ProbeWindow& candidate : player.Windows()) {
    if (!Matches(candidate, query)) continue;
    std::vector<ProbeRow> rows = player.Content(candidate);
    if (!rows.empty() && rows[0][0] == kind) {
      if (window) *window = candidate;
      return rows;
    }
  }
  return {};
}

WindowQuery BoardQuery() {
  WindowQuery query;
  query.className = "AfxWnd";
  query.id = IDC_CHESS_BOARD;
  return query;
}

}  // namespace

// Needs "points" as the board's first row, with the rectangle of the grid points as its second
// field. RowsOf fills place.window on the way, so window and rectangle come from the same look. A
// board that is moved later needs a new call.
std::optional<BoardPlace> FindBoard(HallmoorProcess& player) {
  BoardPlace place;
  const std::vector<ProbeRow> rows = RowsOf(player, BoardQuery(), "points", &place.window);
  if (rows.empty() || rows[0].size() != 2) return std::nullopt;
  place.points = ParseProbeRect(rows[0][1]);
  return place;
}

namespace {

// A stone row is "stone" and four numbers, taken over in the order of BoardStone's fields. Rows of
// other kinds or lengths are skipped, which keeps the fifth-move alternatives out of the stone
// count.
std::vector<BoardStone> StonesIn(const std::vector<ProbeRow>& rows) {
  std::vector<BoardStone> stones;
  for (const ProbeRow& row : rows) {
    if (row.size() == 5 && row[0] == "stone") stones.push_back({Number(row[1]), Number(row[2]), Number(row[3]), Number(row[4])});
  }
  return stones;
}

}  // namespace

// Empty both for a bare board and for no board at all; a caller who must tell them apart asks
// FindBoard.
std::vector<BoardStone> BoardStones(HallmoorProcess& player) { return StonesIn(RowsOf(player, BoardQuery(), "points")); }

// Reads the window it is given instead of searching, for a caller who already holds the board.
std::vector<BoardStone> StonesOn(HallmoorProcess& player, const ProbeWindow& board) {
  return StonesIn(player.Content(board));
}

// The kind is the middle one of the panel row's three fields. No panel, or a first row of another
// length, gives nullopt, which equals no number in a comparison.
std::optional<int> PanelKind(HallmoorProcess& player) {
  WindowQuery panel;
  panel.id = IDC_USER_PANEL;
  const std::vector<ProbeRow> rows = RowsOf(player, panel, "panel");
  if (rows.empty() || rows[0].size() != 3) return std::nullopt;
  return Number(rows[0][1]);
}

// -1 stands for a board that reports no step, so it cannot be mistaken for step 0.
int ShownStep(HallmoorProcess& player, const ProbeWindow& board) {
  for (const ProbeRow& row : player.Content(board)) {
    if (row.size() == 2 && row[0] == "step") return Number(row[1]);
  }
  return -1;
}

namespace {

// The board's rows but where it is on the screen.
std::vector<ProbeRow> BoardState(HallmoorProcess& player, const ProbeWindow& board) {
  // ClickPoint compares these rows before and after a click. With the position left in, a window
  // that merely moved would pass for an accepted click.
  std::vector<ProbeRow> rows = player.Content(board);
  std::erase_if(rows, [](const ProbeRow& row) { return !row.empty() && row[0] == "points"; });
  return rows;
}

// Whether the board takes a click now: shown and enabled, with no modal
// window above its game window, and placing.
bool TakesClicks(HallmoorProcess& player, const BoardPlace& board) {
  if (!board.window.visible || !board.window.enabled) return false;
  // A modal window disables the window that owns it, so the enabled flag of the board's top-level
  // window tells whether a dialog is in the way. A top window missing from the list counts as
  // disabled.
  bool frameEnabled = false;
  for (const ProbeWindow& window : player.Windows()) {
    if (window.handle == board.window.top) frameEnabled = window.enabled;
  }
  if (!frameEnabled) return false;
  // The board's "select" row says whether it is placing: "0" means it is not, and a board without
  // that row takes no click either.
  for (const ProbeRow& row : player.Content(board.window)) {
    if (row.size() == 2 && row[0] == "select") return row[1] != "0";
  }
  return false;
}

}  // namespace

std::optional<BoardPlace> WaitForBoardTakingClicks(HallmoorProcess& player) {
  std::optional<BoardPlace> board;
  // The lambda assigns `board` anew at each poll, so after a time-out it holds the last look, and
  // the message can tell a board that refuses clicks from one that is absent.
  if (HallmoorProcess::WaitUntil([&] { return (board = FindBoard(player)) && TakesClicks(player, *board); })) return board;
  StepFailed(board ? "the board takes no click" : "no board");
  return std::nullopt;
}

// Clicks a grid point and repeats the click while the board shows no change. True means that the
// click was noticed or that the board stopped taking clicks, not that a stone lies at x, y;
// WaitForStone or WaitForStoneCount checks that.
bool ClickPoint(HallmoorProcess& player, int x, int y) {
  std::optional<BoardPlace> board = WaitForBoardTakingClicks(player);
  if (!board) return false;
  // Besides testing, this looks the board up again, so a repeated click goes to where the board is
  // then.
  const auto ready = [&] { return (board = FindBoard(player)) && TakesClicks(player, *board); };
  // Read once, ahead of the first click: a change that arrives late, after one try has timed out,
  // still differs from it and ends the next wait.
  const std::vector<ProbeRow> before = BoardState(player, board->window);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(HallmoorProcess::WAIT_MS);
  while (std::chrono::steady_clock::now() < end) {
    player.Input().Click(board->ScreenX(x), board->ScreenY(y));
    if (HallmoorProcess::WaitUntil([&] { return BoardState(player, board->window) != before; },
                                   HallmoorProcess::CLICK_SEEN_MS)) {
      return true;
    }
    // Unchanged: the click went unseen, or the board stopped taking clicks
    // (a refusal shown elsewhere), which the caller's next wait tells.
    if (!ready()) return true;
  }
  return StepFailed("the click at " + std::to_string(x) + "," + std::to_string(y) + " changed nothing on the board");
}

bool WaitForStone(HallmoorProcess& player, int x, int y, int kind) {
  return HallmoorProcess::WaitUntil([&] {
           for (const BoardStone& stone : BoardStones(player)) {
             if (stone.x == x && stone.y == y && stone.kind == kind) return true;
           }
           return false;
         }) ||
         StepFailed("no stone of kind " + std::to_string(kind) + " at " + std::to_string(x) + "," + std::to_string(y));
}

bool WaitForStoneCount(HallmoorProcess& player, std::size_t count) {
  // The count must match exactly, so a board with a stone too many fails as well as one with too
  // few.
  return HallmoorProcess::WaitUntil([&] { return BoardStones(player).size() == count; }) ||
         StepFailed("the board does not hold " + std::to_string(count) + " stones");
}

bool ClickGameButton(HallmoorProcess& player, GameButton button) {
  const auto board = FindBoard(player);
  if (!board) return StepFailed("no board");
  WindowQuery query;
  query.className = "Button";
  // The enum's values are the buttons' control ids. The parent ties the search to the board's own
  // window, so a button with the same id elsewhere is not pressed.
  query.id = static_cast<long>(button);
  query.parent = board->window.parent;
  return player.ClickWhenReady(query) || StepFailed("game button " + std::to_string(query.id) + " not usable");
}

std::vector<std::string> TableChat(HallmoorProcess& player) {
  const auto board = FindBoard(player);
  if (!board) return {};
  for (const ProbeWindow& window : player.Windows()) {
    // Compared by top-level window, not by parent, so the chat may sit in another pane than the
    // board but must belong to the same game window.
    if (window.top != board->window.top || window.id != IDC_TABLE_CHAT || window.className != "AfxWnd") continue;
    std::vector<std::string> lines;
    for (const ProbeRow& row : player.Content(window)) {
      if (row.size() == 2 && row[0] == "line") lines.push_back(row[1]);
    }
    return lines;
  }
  return {};
}

// Searches all the lines the chat holds, old ones included: a prompt that was already given once
// satisfies the wait at once when the same text is expected again.
bool WaitForChatLine(HallmoorProcess& player, const std::string& part) {
  return HallmoorProcess::WaitUntil([&] {
           for (const std::string& line : TableChat(player)) {
             if (line.find(part) != std::string::npos) return true;
           }
           return false;
         }) ||
         StepFailed("the table chat never said \"" + part + "\"");
}

std::optional<int> ShownResult(HallmoorProcess& player) {
  WindowQuery query;
  // "#32770" is the class Windows gives to dialogs in general, so the "result" row picks the
  // result window out of them.
  query.className = "#32770";
  const std::vector<ProbeRow> rows = RowsOf(player, query, "result");
  if (rows.empty() || rows[0].size() != 2) return std::nullopt;
  return Number(rows[0][1]);
}

bool WaitForResult(HallmoorProcess& player, int result) {
  // An empty optional equals no number, so waiting for result 0 is not satisfied by a missing
  // window.
  return HallmoorProcess::WaitUntil([&] { return ShownResult(player) == result; }) ||
         StepFailed("no result window showing " + std::to_string(result));
}

bool ClickResultAway(HallmoorProcess& player) {
  WindowQuery query;
  query.className = "#32770";
  ProbeWindow window;
  // RowsOf hands back the window that held the result, so the click lands on that dialog and not
  // on another of the same class.
  if (RowsOf(player, query, "result", &window).empty()) return StepFailed("no result window shown");
  player.Click(window);
  return HallmoorProcess::WaitUntil([&] { return !ShownResult(player); }) || StepFailed("the result window stays");
}

bool ScreenShowsStone(HallmoorProcess& player, const BoardPlace& board, int x, int y, int kind) {
  // Fifteen points span 14 gaps. With a grid 420 pixels wide a cell is 30, and the pixel read lies
  // 6 to the right of and 6 below the point: inside a stone, but off the grid lines that cross at
  // the point.
  const int cell = (board.points.right - board.points.left) / 14;
  const std::uint32_t pixel = player.Display().PixelAt(board.ScreenX(x) + cell / 5, board.ScreenY(y) + cell / 5);
  const int channels[] = {int(pixel & 0xFF), int((pixel >> 8) & 0xFF), int((pixel >> 16) & 0xFF)};
  const auto [low, high] = std::minmax({channels[0], channels[1], channels[2]});
  // The stones are grey, the wood is not.
  constexpr int GREY_SPREAD = 40, DARKEST_WHITE = 150, LIGHTEST_BLACK = 90;
  // Grey has nearly equal channels. A wood tone of 200, 160, 100 has a spread of 100 and is no
  // stone; 30, 30, 35 has a spread of 5 and goes on to the brightness test.
  if (high - low > GREY_SPREAD) return false;
  // Kind 1 is black and any other kind is tested as white. A grey between the two limits, such as
  // 120, counts as neither.
  return kind == 1 ? high < LIGHTEST_BLACK : low > DARKEST_WHITE;
}

// Waits for the item to be in the box, opens the list, then takes the item by a click if it is in
// view or by the keys if it is not. Success is read from the box itself, which must mark the item
// as chosen.
bool ChooseComboItem(HallmoorProcess& player, const WindowQuery& combo, const std::string& item) {
  // Shown, enabled and in place before its arrow is clicked.
  const auto box = player.WaitForSettled(combo);
  if (!box) return StepFailed("no enabled combo box");
  const auto chosen = [&] {
    // An item row has four fields; the third is "1" for the chosen item and the fourth is its
    // text.
    for (const ProbeRow& row : player.Content(*box)) {
      if (row.size() == 4 && row[2] == "1" && row[3] == item) return true;
    }
    return false;
  };
  // The items may come with a record still on its way.
  const auto held = [&] {
    for (const ProbeRow& row : player.Content(*box)) {
      if (row.size() == 4 && row[3] == item) return true;
    }
    return false;
  };
  if (!HallmoorProcess::WaitUntil(held)) {
    std::string items;
    for (const ProbeRow& row : player.Content(*box)) items += " [" + row.back() + "]";
    return StepFailed("no item \"" + item + "\" in the combo box; it holds" + items);
  }
  // Leaves before the list is opened, as an item that is already chosen needs no input.
  if (chosen()) return true;
  // The drop-down list is a top-level list box of its own; the arrow at the
  // right end opens it (a click in an edit field only focuses the field).
  ProbeRect place;
  bool below = false;     // listed under the list's last shown item
  std::string highlight;  // the item the list marks
  // Looks at the first visible list box without a parent and notes what it finds in place, below
  // and highlight, which the code after it relies on. It returns true only for an item in view; an
  // item listed with an empty rectangle sets below instead.
  const auto shown = [&] {
    below = false;
    for (const ProbeWindow& window : player.Windows()) {
      if (!window.visible || window.parent != "0" || window.className != "ListBox") continue;
      for (const ProbeRow& row : player.Content(window)) {
        if (row.size() != 4) continue;
        if (row[2] == "1") highlight = row[3];
        if (row[3] != item) continue;
        place = ParseProbeRect(row[1]);
        below = place.Empty();
      }
      return !place.Empty() && !below;
    }
    return false;
  };
  // Half the box's height in from the right edge is the middle of a square arrow button: a box
  // from 100 to 300, 20 high, is clicked at 290.
  const int arrowX = box->rect.right - (box->rect.bottom - box->rect.top) / 2;
  player.Input().Click(arrowX, box->rect.CentreY());
  // shown() has to run first, since it sets the `below` tested after it.
  bool listed = HallmoorProcess::WaitUntil([&] { return shown() || below; });
  if (listed && below) {
    // Out of view: the arrow keys step the list's mark down to it, one item
    // at a time, and Return takes it.
    for (int step = 0; listed && highlight != item && step < MAX_LISTED_ITEMS; ++step) {
      // The next key waits until the mark has moved off this item, so no key press is sent ahead
      // of the list. If the mark stays put, as at the list's end, the wait times out and the loop
      // stops.
      const std::string before = highlight;
      player.Input().Key("Down");
      listed = HallmoorProcess::WaitUntil([&] { return (shown() || below) && highlight != before; });
    }
    if (listed && highlight == item) player.Input().Key("Return");
    return (listed && HallmoorProcess::WaitUntil(chosen)) || StepFailed("the combo box did not take \"" + item + "\"");
  }
  if (!listed) return StepFailed("the combo box's list did not show \"" + item + "\"");
  player.Input().Click(place.CentreX(), place.CentreY());
  return HallmoorProcess::WaitUntil(chosen) || StepFailed("the combo box did not take \"" + item + "\"");
}

bool ChooseRule(HallmoorProcess& player, const std::string& ruleName) {
  WindowQuery rule;
  rule.topText = RULE_DIALOG_CAPTION;
  rule.id = IDC_RULE_TYPE;
  // An empty name leaves the rule the dialog came with and touches nothing.
  return ruleName.empty() || ChooseComboItem(player, rule, ruleName);
}

bool ChooseGameMode(HallmoorProcess& player, const std::string& modeName) {
  WindowQuery mode;
  mode.topText = RULE_DIALOG_CAPTION;
  mode.id = IDC_GAME_MODE;
  return ChooseComboItem(player, mode, modeName);
}

bool AcceptRules(HallmoorProcess& player) {
  WindowQuery ok;
  ok.topText = RULE_DIALOG_CAPTION;
  ok.id = IDOK;
  if (!player.WaitForWindow(ok)) return StepFailed("no rule dialog to accept");
  // Not finding the button counts as closed only while the probe is connected; otherwise a lost
  // connection would look like a dialog that went away.
  return player.ClickUntil(ok, [&] { return !player.Find(ok) && player.Probe().Connected(); }) ||
         StepFailed("the rule dialog stayed");
}

bool WaitForRuleOffer(HallmoorProcess& player, const std::string& ruleName, int baseMinutes) {
  WindowQuery rule;
  rule.topText = RULE_DIALOG_CAPTION;
  rule.id = IDC_RULE_TYPE;
  WindowQuery base;
  base.topText = RULE_DIALOG_CAPTION;
  base.id = IDC_BASE_MINUTES;
  base.text = std::to_string(baseMinutes);
  const auto ruleShown = [&] {
    const auto box = player.Find(rule);
    if (!box) return false;
    for (const ProbeRow& row : player.Content(*box)) {
      if (row.size() == 4 && row[2] == "1" && row[3] == ruleName) return true;
    }
    return false;
  };
  // An empty name or a base time of 0 or less leaves out that half of the check. The two waits run
  // one after the other, so each has its own time limit.
  return ((ruleName.empty() || HallmoorProcess::WaitUntil(ruleShown)) &&
          (baseMinutes <= 0 || player.WaitForWindow(base).has_value())) ||
         StepFailed("the rule dialog did not show the rule \"" + ruleName + "\" of " + std::to_string(baseMinutes) +
                    " minutes");
}

// Clicks the chair until the program reacts, answers the question about the kind of game if it
// comes, and succeeds once the game window's board is there. The table grid must be showing first,
// because the chair's place is read from it.
bool SitDown(HallmoorProcess& player, int table, int chair) {
  if (!ShowTableGrid(player)) return false;
  std::optional<ProbeRect> place;
  std::string sitter;
  // Refreshes both the chair's place and its sitter. The place is cleared first, so a grid that
  // has gone gives false, while `sitter` keeps its last value.
  const auto look = [&] {
    place.reset();
    for (const ProbeRow& row : TableChairs(player)) {
      if (row.size() == 5 && row[1] == std::to_string(table) && row[2] == std::to_string(chair)) {
        place = ParseProbeRect(row[3]);
        sitter = row[4];
      }
    }
    return place.has_value();
  };
  if (!look()) return StepFailed("no chair " + std::to_string(chair) + " at table " + std::to_string(table));
  // Kept to notice the click's effect: a changed sitter shows that the program took it even before
  // a window opens.
  const std::string before = sitter;
  // The first player at a table is asked for the kind of game.
  WindowQuery plain;
  plain.topText = "开始游戏";
  plain.text = "普通对弈";
  // Not a plain test: it also answers the question when that is open, so polling it carries the
  // sitting down forward.
  const auto seated = [&] {
    // Clicked once it is enabled and in place, again if a click went unseen.
    if (player.Find(plain)) player.ClickUntil(plain, [&] { return !player.Find(plain); });
    return FindBoard(player).has_value();
  };
  const auto answered = [&] { return seated() || player.Find(plain) || (look() && sitter != before); };
  // A click on the chair that the busy program did not see leaves the chair
  // as it was and asks nothing: it is made again.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(HallmoorProcess::WAIT_MS);
  // A grid that went away was left for the game window.
  bool seen = false;
  // Stops at the first sign of a reaction, as another click on the chair could act on a request
  // already under way.
  while (!seen && std::chrono::steady_clock::now() < end && look()) {
    player.Input().Click(place->CentreX(), place->CentreY());
    seen = HallmoorProcess::WaitUntil(answered, HallmoorProcess::CLICK_SEEN_MS);
  }
  // This wait decides the outcome however the loop ended, since the game window can come well
  // after the click was noticed.
  return HallmoorProcess::WaitUntil(seated) ||
         StepFailed("no game window after sitting at table " + std::to_string(table));
}

bool AnswerNumber(HallmoorProcess& player, int number) {
  WindowQuery edit;
  edit.className = "Edit";
  edit.id = IDC_NUMBER_EDIT;
  std::optional<ProbeWindow> found;
  // The number dialog's own edit, not one of a combo box.
  if (!HallmoorProcess::WaitUntil([&] { return (found = player.Find(edit)) && found->parent == found->top; })) {
    return StepFailed("no number asked");
  }
  // Ties the query to this dialog, so that typing and the later check for its closing cannot fall
  // on another edit with the same id.
  edit.parent = found->parent;
  if (!player.TypeInto(edit, std::to_string(number))) return StepFailed("the number was not typed");
  WindowQuery ok;
  ok.className = "Button";
  ok.id = IDOK;
  ok.parent = found->top;
  if (!player.WaitForWindow(ok)) return StepFailed("no OK for the number");
  return player.ClickUntil(ok, [&] { return !player.Find(edit) && player.Probe().Connected(); }) ||
         StepFailed("the number dialog stayed");
}

// Finds the request by part of its text, then presses the button beside it: the one with the same
// parent, so other open dialogs are left alone. The prompt's disappearance shows that the answer
// was taken.
bool AnswerRequest(HallmoorProcess& player, const std::string& promptPart, bool agree) {
  WindowQuery prompt;
  prompt.className = "Static";
  prompt.textPart = promptPart;
  const auto found = player.WaitForWindow(prompt);
  if (!found) return StepFailed("no request \"" + promptPart + "\"");
  WindowQuery button;
  button.className = "Button";
  button.id = agree ? IDC_APPROVE : IDCANCEL;
  button.parent = found->parent;
  if (!player.WaitForWindow(button)) return StepFailed("no answer button for \"" + promptPart + "\"");
  return player.ClickUntil(button, [&] { return !player.Find(prompt) && player.Probe().Connected(); }) ||
         StepFailed("the request \"" + promptPart + "\" stayed");
}

// Types the time but does not confirm it; AcceptRules closes the dialog.
bool SetBaseMinutes(HallmoorProcess& player, int minutes) {
  WindowQuery edit;
  edit.topText = RULE_DIALOG_CAPTION;
  edit.id = IDC_BASE_MINUTES;
  return player.TypeInto(edit, std::to_string(minutes)) || StepFailed("the base time was not typed");
}

namespace {

// The rows of the main window's tab bar: item, tab, title, active, close box.
std::vector<ProbeRow> ViewTabs(HallmoorProcess& player) {
  WindowQuery tabs;
  tabs.className = "AfxWnd";
  tabs.id = IDC_VIEW_ITEM_CTRL;
  // Waits for the bar to show, so an empty result means that it stayed away for the whole wait or
  // reported no rows.
  const auto bar = player.WaitForWindow(tabs);
  return bar ? player.Content(*bar) : std::vector<ProbeRow>{};
}

}  // namespace

// Returns as soon as the click is made, without waiting for the tab to close; WaitForNoViewTab
// follows that up.
bool ClickCloseOnActiveTab(HallmoorProcess& player) {
  const std::vector<ProbeRow> rows = ViewTabs(player);
  if (rows.empty()) return StepFailed("no tab bar");
  for (const ProbeRow& row : rows) {
    if (row.size() != 5 || row[0] != "item" || row[3] != "1") continue;
    const ProbeRect close = ParseProbeRect(row[4]);
    // An empty rectangle means that the active tab has no close box, so the search ends in the
    // failure below.
    if (close.Empty()) break;
    player.Input().Click(close.CentreX(), close.CentreY());
    return true;
  }
  return StepFailed("no active tab with a close box");
}

bool ShowViewTab(HallmoorProcess& player, const std::string& titlePart) {
  // Gives the first tab whose title contains the part, so the part must be distinctive enough to
  // single out the tab wanted.
  const auto tab = [&]() -> std::optional<ProbeRow> {
    for (const ProbeRow& row : ViewTabs(player)) {
      if (row.size() == 5 && row[0] == "item" && row[2].find(titlePart) != std::string::npos) return row;
    }
    return std::nullopt;
  };
  std::optional<ProbeRow> row;
  if (!HallmoorProcess::WaitUntil([&] { return (row = tab()).has_value(); })) {
    return StepFailed("no tab \"" + titlePart + "\"");
  }
  // A click that showed nothing (made while the busy program could not take
  // it) is made again; a shown tab takes more clicks as one.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(HallmoorProcess::WAIT_MS);
  // The wait in the loop renews `row`, so the next click uses the tab's current place, and a tab
  // that vanished leaves it empty and ends the loop.
  while (row && std::chrono::steady_clock::now() < end) {
    if ((*row)[3] == "1") return true;
    const ProbeRect place = ParseProbeRect((*row)[1]);
    player.Input().Click(place.CentreX(), place.CentreY());
    if (HallmoorProcess::WaitUntil([&] { return (row = tab()) && (*row)[3] == "1"; }, HallmoorProcess::CLICK_SEEN_MS))
      return true;
  }
  return StepFailed("the tab \"" + titlePart + "\" was not shown");
}

// A missing tab bar counts as no tab too.
bool WaitForNoViewTab(HallmoorProcess& player, const std::string& titlePart) {
  const auto tabShown = [&] {
    for (const ProbeRow& row : ViewTabs(player)) {
      if (row.size() == 5 && row[0] == "item" && row[2].find(titlePart) != std::string::npos) return true;
    }
    return false;
  };
  return HallmoorProcess::WaitUntil([&] { return !tabShown(); }) || StepFailed("the tab \"" + titlePart + "\" stayed");
}

bool WaitForNoBoard(HallmoorProcess& player) {
  return HallmoorProcess::WaitUntil([&] { return !FindBoard(player).has_value(); }) ||
         StepFailed("the game window stayed");
}

std::optional<std::string> SitterAt(HallmoorProcess& player, int table, int chair) {
  WindowQuery grid;
  grid.className = "AfxWnd";
  grid.id = IDC_TABLE_GRID;
  // Hidden grids are read as well, so the sitters can be asked for while another view covers the
  // tables.
  grid.visibleOnly = false;
  for (const ProbeWindow& window : player.Windows()) {
    if (!Matches(window, grid)) continue;
    for (const ProbeRow& row : player.Content(window)) {
      if (row.size() == 5 && row[0] == "chair" && row[1] == std::to_string(table) && row[2] == std::to_string(chair))
        return row[4];
    }
  }
  // Reached when no grid lists that chair; for a listed chair the sitter's text is returned as it
  // stands.
  return std::nullopt;
}
