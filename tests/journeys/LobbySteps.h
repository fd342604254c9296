#pragma once
// Steps in the lobby's windows beyond logging on: popup menus, the room's
// user list, chat views and top-level windows found by their caption.

#include <optional>
#include <string>
#include <vector>

#include "tests/journeys/HallmoorProcess.h"

// The program's main window.
std::optional<ProbeWindow> MainWindow(HallmoorProcess& player);

// Waits for a popup menu with an enabled item whose text holds `textPart`
// and clicks it.
bool ChooseMenuItem(HallmoorProcess& player, const std::string& textPart);

// The topmost shown top-level window whose caption holds `captionPart`.
std::optional<ProbeWindow> WaitForTopWindow(HallmoorProcess& player, const std::string& captionPart,
                                            int timeoutMs = HallmoorProcess::WAIT_MS);
// A shown child of `top` (at any depth) by its control id.
std::optional<ProbeWindow> WaitForChild(HallmoorProcess& player, const ProbeWindow& top, long id,
                                        int timeoutMs = HallmoorProcess::WAIT_MS);
// Clicks an enabled child of `top` by its control id.
bool ClickChild(HallmoorProcess& player, const ProbeWindow& top, long id);
// Types into an edit child of `top`.
bool TypeIntoChild(HallmoorProcess& player, const ProbeWindow& top, long id, const std::string& text);

// What a window shows as text: a rich edit's "text" row, else its text.
std::string ShownText(HallmoorProcess& player, const ProbeWindow& window);
// Waits until the window matched by `query` shows `part`.
bool WaitForShownText(HallmoorProcess& player, const WindowQuery& query, const std::string& part,
                      int timeoutMs = HallmoorProcess::WAIT_MS);

// The row of the list child `listId` of `top` (at any depth) that shows
// `text` in one of its cells, as the list is now.
std::optional<ProbeRow> ListRowShowing(HallmoorProcess& player, const ProbeWindow& top, long listId,
                                       const std::string& text);
// Waits for that row to be in view and clicks it (`twice`: a double click).
bool ClickListRow(HallmoorProcess& player, const ProbeWindow& top, long listId, const std::string& text,
                  bool twice = false);

// The room's user list row (its "item" row) of the user whose nickname
// one of its cells shows.
std::optional<ProbeRow> RoomUserRow(HallmoorProcess& player, const std::string& nickname);
bool WaitForRoomUser(HallmoorProcess& player, const std::string& nickname);
// In the room: types a line into the hall chat's input and sends it.
bool SayInHall(HallmoorProcess& player, const std::string& text);
// The room's hall chat view.
WindowQuery HallMessages();
// Right-clicks that user's row in the room's user list.
bool RightClickRoomUser(HallmoorProcess& player, const std::string& nickname);

// The own-user panel of the main window, as it stands now.
std::optional<ProbeWindow> OwnUserPanel(HallmoorProcess& player);
// The buttons of the own-user panel in the main window.
enum class OwnPanelButton : long { TreasureBox = 100, Friends = 101, Mail = 102, Settings = 103 };
bool ClickOwnPanelButton(HallmoorProcess& player, OwnPanelButton button);
// In the room, as an operator: publishes a game from the room's menu with
// the publishing dialog's defaults (a live broadcast, "比赛直播") and waits
// for the dialog to go.
bool PublishDefaultGame(HallmoorProcess& player);
// The main window's navigation buttons.
enum class Navigation : long {
  WebSite = 500, Society = 501, RankList = 502, Records = 503, Matches = 504, Lectures = 505, Store = 506, Gifts = 507
};
bool ClickNavigation(HallmoorProcess& player, Navigation button);
// Closes the main window and picks "切换帐号" in the exit dialog; waits for
// the logon window.
bool SwitchAccount(HallmoorProcess& player);

// In the props store: the prop of button `slot` on the page shown, `count`
// of them asked for in the number window; waits for "购买成功!" and
// answers it.
bool BuyFromStore(HallmoorProcess& player, const ProbeWindow& store, int slot, int count);

// Clicks the tab whose text holds `textPart` in the tab control child of
// `top`, and waits until it is the chosen one.
bool ChooseTab(HallmoorProcess& player, const ProbeWindow& top, const std::string& textPart);

// Clicks button `index` of the page bar (control `barId`) in `top` and
// waits until its page is the current one.
bool ChoosePage(HallmoorProcess& player, const ProbeWindow& top, long barId, int index);
// Fills a one-line input window ("请输入...") and confirms it; waits for it
// to close.
bool AnswerInput(HallmoorProcess& player, const std::string& captionPart, long editId, const std::string& text);

// For a control that the window cuts off: clicks the control `fromId` of
// `top`, moves the focus with Tab until it is on `toId`, and presses Space.
bool TabToAndPress(HallmoorProcess& player, const ProbeWindow& top, long fromId, long toId);
