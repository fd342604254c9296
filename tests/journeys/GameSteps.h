#pragma once
// Steps in a player's game window: the rule dialog, the board (points by
// their board coordinates 0..14), the buttons, the table chat and the
// result window, all found through the probe.

#include <optional>
#include <string>
#include <vector>

#include "tests/journeys/HallmoorProcess.h"

inline constexpr const char* RULE_DIALOG_CAPTION = "规则设置：";

// In the room: takes a chair in the grid of tables (choosing "普通对弈"
// when asked) and waits for the game window.
bool SitDown(HallmoorProcess& player, int table, int chair);

// Buttons of the game view.
enum class GameButton : long {
  Start = 100, Cancel = 101, Swap = 102, Submit = 103, Draw = 105, Resign = 106, Undo = 107, AddTime = 109,
  SaveRecord = 112, OpenRecord = 135, ManagerEdit = 140
};

struct BoardStone {
  int x, y;
  int kind;    // 1 black, 2 white
  int number;  // the move number
};

// The board of the player's game window and the screen centres of its
// first and last points; nullopt while there is none.
struct BoardPlace {
  ProbeWindow window;
  ProbeRect points;  // centre of (0, 0) to centre of (14, 14)
  int ScreenX(int x) const { return points.left + (points.right - points.left) * x / 14; }
  int ScreenY(int y) const { return points.top + (points.bottom - points.top) * y / 14; }
};
std::optional<BoardPlace> FindBoard(HallmoorProcess& player);
// Waits until the board takes a click (its game window shown, enabled and
// without a modal window, the board placing); nullopt when it did not.
std::optional<BoardPlace> WaitForBoardTakingClicks(HallmoorProcess& player);
std::vector<BoardStone> BoardStones(HallmoorProcess& player);
// The stones of any board window (the record browser's too), and the move
// up to which it shows them; -1 when the window is no board.
std::vector<BoardStone> StonesOn(HallmoorProcess& player, const ProbeWindow& board);
int ShownStep(HallmoorProcess& player, const ProbeWindow& board);
// The kind of the players' panel in the player's game window (4: the
// colours' flags by Black's chair); nullopt while there is none.
std::optional<int> PanelKind(HallmoorProcess& player);
// Clicks a point of the board once the board takes clicks (its game
// window shown, enabled and without a modal window, the board placing), and
// again while the board shows no change; true once it changed (or stopped
// taking clicks).
bool ClickPoint(HallmoorProcess& player, int x, int y);
// Waits until the board shows a stone of `kind` at the point.
bool WaitForStone(HallmoorProcess& player, int x, int y, int kind);
// Waits until the board holds `count` stones.
bool WaitForStoneCount(HallmoorProcess& player, std::size_t count);

bool ClickGameButton(HallmoorProcess& player, GameButton button);
// The table chat's lines, oldest first.
std::vector<std::string> TableChat(HallmoorProcess& player);
bool WaitForChatLine(HallmoorProcess& player, const std::string& part);
// The result the result window shows (0 won, 1 lost, 2 drawn), while shown.
std::optional<int> ShownResult(HallmoorProcess& player);
bool WaitForResult(HallmoorProcess& player, int result);
// Clicks the shown result window, which hides it, and waits until it went.
bool ClickResultAway(HallmoorProcess& player);
// Whether the screen shows a stone of `kind` at the point: the board's
// picture a fifth of a cell from its centre, off the grid lines.
bool ScreenShowsStone(HallmoorProcess& player, const BoardPlace& board, int x, int y, int kind);

// Picks an item of a combo box by clicking it open and clicking the item.
bool ChooseComboItem(HallmoorProcess& player, const WindowQuery& combo, const std::string& item);
// In the rule dialog of the first player: the rule by its name ("" keeps it).
bool ChooseRule(HallmoorProcess& player, const std::string& ruleName);
// In the rule dialog: the game mode by its name ("讲解分析" ...).
bool ChooseGameMode(HallmoorProcess& player, const std::string& modeName);
// Presses the rule dialog's ✓ and waits for it to go.
bool AcceptRules(HallmoorProcess& player);
// Waits until the player's rule dialog shows the rule by its name and the
// base time in minutes that the opponent agreed to ("" and 0 check nothing).
bool WaitForRuleOffer(HallmoorProcess& player, const std::string& ruleName, int baseMinutes);
// Types a number into the number dialog the program asks with and
// confirms it.
bool AnswerNumber(HallmoorProcess& player, int number);
// Answers the opponent's request (undo, draw, cancel) whose prompt holds
// `promptPart`: "同意" or "不同意".
bool AnswerRequest(HallmoorProcess& player, const std::string& promptPart, bool agree);
// In the rule dialog: the base time in minutes.
bool SetBaseMinutes(HallmoorProcess& player, int minutes);

// Clicks the close box of the main window's active tab (the game window's,
// while it is shown); a player at a running game is asked first.
bool ClickCloseOnActiveTab(HallmoorProcess& player);
// Clicks the main window's tab whose title holds `titlePart` (a room, a
// game window) and waits until it is the active one.
bool ShowViewTab(HallmoorProcess& player, const std::string& titlePart);
// Waits until the main window has no tab whose title holds `titlePart`.
bool WaitForNoViewTab(HallmoorProcess& player, const std::string& titlePart);
// Waits until the player has no game window.
bool WaitForNoBoard(HallmoorProcess& player);
// Who sits on a chair of the room's grid as the player's room shows it,
// shown or not ("" for an empty chair); nullopt when there is no such chair.
std::optional<std::string> SitterAt(HallmoorProcess& player, int table, int chair);
