/*
 * Finds windows, rows and buttons through the probe, waits for them to be ready and then acts on
 * them with mouse and keyboard input. The lookups that return at once are the base, and the
 * waiting steps poll them, so a window that appears late or is rebuilt is found anew on a later
 * look. Content rows are lists of strings in which cell 1 holds the rectangle to click. A step
 * that runs out of time reports through StepFailed, while lookups just return an empty optional.
 * Larger steps chain smaller ones and stop at the first failure, so a false from an inner step is
 * passed on without a second message.
 */
#include "tests/journeys/LobbySteps.h"

#include <chrono>

#include "tests/journeys/JourneySteps.h"

namespace {

constexpr long IDC_USER_LIST = 1280;
// The room's hall chat: input, send button and messages.
constexpr long IDC_CHAT_INPUT = 1055;
constexpr long IDC_SEND_CHAT = 1056;
constexpr long IDC_HALL_MESSAGE = 1300;
// A held hall line is sent again each second, over the room's 20-second
// pause and a wait as long as any other.
constexpr int HALL_CHAT_RETRY_MS = 1000;
constexpr int HALL_CHAT_PAUSE_MS = 20000;

constexpr long IDC_USER_INFO_CTRL = 312;
// The main window's close button, and the exit dialog's account switch.
constexpr long IDC_BT_CLOSE = 103;
constexpr long IDC_SWITCH_ACCOUNTS = 1080;

// Clicks the enabled button `id` whose parent is the main window, or the
// main window's child of id `parentId`.
bool ClickMainButton(HallmoorProcess& player, long id, long parentId, const std::string& what) {
  // Set only on the path that returns true, so it holds a window whenever `ready` is true.
  std::optional<ProbeWindow> found;
  const bool ready = HallmoorProcess::WaitUntil([&] {
    const auto main = MainWindow(player);
    if (!main) return false;
    std::string parent = main->handle;
    // The panel and its button are looked up in the same listing, so both handles belong to one
    // moment.
    const std::vector<ProbeWindow> windows = player.Windows();
    if (parentId >= 0) {
      // Cleared first, so that while the panel is absent a button directly under the main window
      // cannot be taken for the panel's.
      parent.clear();
      for (const ProbeWindow& window : windows) {
        if (window.parent == main->handle && window.id == parentId) parent = window.handle;
      }
    }
    for (const ProbeWindow& window : windows) {
      // The id alone is not enough: 103 is both the main window's close button and
      // OwnPanelButton::Settings, and only the parent tells them apart.
      if (window.visible && window.enabled && window.parent == parent && window.id == id) {
        found = window;
        return true;
      }
    }
    return false;
  });
  if (!ready) return StepFailed("no " + what + " button " + std::to_string(id));
  player.Click(*found);
  return true;
}

// Looks once, without waiting. Comparing `top` rather than `parent` reaches controls at any depth,
// and the test against "0" leaves out top-level windows, the dialog itself among them. A disabled
// control is returned too, so callers that click check `enabled` themselves.
std::optional<ProbeWindow> ChildOf(HallmoorProcess& player, const std::string& topHandle, long id) {
  for (const ProbeWindow& window : player.Windows()) {
    if (window.visible && window.top == topHandle && window.parent != "0" && window.id == id) return window;
  }
  return std::nullopt;
}

}  // namespace

// Looks once by window class and is empty while there is no such window; steps that must wait call
// it inside their own polling.
std::optional<ProbeWindow> MainWindow(HallmoorProcess& player) {
  WindowQuery main;
  main.className = "Hallmoor";
  return player.Find(main);
}

bool ChooseMenuItem(HallmoorProcess& player, const std::string& textPart) {
  ProbeRect place;
  const bool shown = HallmoorProcess::WaitUntil([&] {
    for (const ProbeWindow& window : player.Windows()) {
      // "#32768" is the window class Windows gives to popup menus.
      if (!window.visible || window.className != "#32768") continue;
      for (const ProbeRow& row : player.Content(window)) {
        // A menu item's row has four cells: cell 1 is its rectangle, cell 2 is "1" when it can be
        // chosen, and cell 3 is its text. The size test comes first because it guards the
        // indexing.
        if (row.size() == 4 && row[2] == "1" && row[3].find(textPart) != std::string::npos) {
          place = ParseProbeRect(row[1]);
          return true;
        }
      }
    }
    return false;
  });
  if (!shown) return StepFailed("no menu item \"" + textPart + "\"");
  player.Input().Click(place.CentreX(), place.CentreY());
  // The step ends only when no popup menu is left, so that the next step's click does not meet one
  // still open.
  WindowQuery menu;
  menu.className = "#32768";
  return player.WaitForNoWindow(menu) || StepFailed("the menu stayed open");
}

std::optional<ProbeWindow> WaitForTopWindow(HallmoorProcess& player, const std::string& captionPart, int timeoutMs) {
  WindowQuery query;
  // A parent of "0" limits the search to top-level windows, so a control with the same text does
  // not match.
  query.parent = "0";
  query.textPart = captionPart;
  return player.WaitForWindow(query, timeoutMs);
}

std::optional<ProbeWindow> WaitForChild(HallmoorProcess& player, const ProbeWindow& top, long id, int timeoutMs) {
  std::optional<ProbeWindow> found;
  // The result of the wait is not needed: each look overwrites `found`, so after a time-out it is
  // empty.
  HallmoorProcess::WaitUntil([&] { return (found = ChildOf(player, top.handle, id)).has_value(); }, timeoutMs);
  return found;
}

bool ClickChild(HallmoorProcess& player, const ProbeWindow& top, long id) {
  std::optional<ProbeWindow> found;
  const bool ready = HallmoorProcess::WaitUntil([&] {
    found = ChildOf(player, top.handle, id);
    // After a time-out `found` may still hold a disabled control, so `ready` decides, not `found`.
    return found && found->enabled;
  });
  if (!ready) return StepFailed("no control " + std::to_string(id) + " in \"" + top.text + "\"");
  player.Click(*found);
  return true;
}

bool TypeIntoChild(HallmoorProcess& player, const ProbeWindow& top, long id, const std::string& text) {
  const auto edit = WaitForChild(player, top, id);
  if (!edit) return StepFailed("no edit " + std::to_string(id) + " in \"" + top.text + "\"");
  // TypeInto takes a query, not a window. The edit's direct parent, which may be a page nested
  // inside `top`, keeps an equal id in another window from matching.
  WindowQuery query;
  query.parent = edit->parent;
  query.id = id;
  return player.TypeInto(query, text) || StepFailed("edit " + std::to_string(id) + " does not show the text");
}

// A "text" row wins even when its text is empty; the window's own text is used only if there is no
// such row. SayInHall depends on an empty result being possible.
std::string ShownText(HallmoorProcess& player, const ProbeWindow& window) {
  for (const ProbeRow& row : player.Content(window)) {
    if (row.size() == 2 && row[0] == "text") return row[1];
  }
  return window.text;
}

// Looks the window up again on each try, so it may appear or be replaced during the wait. An empty
// `part` matches as soon as the window is found.
bool WaitForShownText(HallmoorProcess& player, const WindowQuery& query, const std::string& part, int timeoutMs) {
  return HallmoorProcess::WaitUntil(
             [&] {
               const auto window = player.Find(query);
               return window && ShownText(player, *window).find(part) != std::string::npos;
             },
             timeoutMs) ||
         StepFailed("no window " + std::to_string(query.id) + " showing \"" + part + "\"");
}

std::optional<ProbeRow> ListRowShowing(HallmoorProcess& player, const ProbeWindow& top, long listId,
                                       const std::string& text) {
  const auto list = ChildOf(player, top.handle, listId);
  if (!list) return std::nullopt;
  for (const ProbeRow& row : player.Content(*list)) {
    if (row.empty() || row[0] != "item") continue;
    // Cells 0 to 2 are not searched; cell 0 is the row's kind and cell 1 its rectangle. The
    // comparison is exact, so "Reader" does not match "Reader2".
    for (std::size_t cell = 3; cell < row.size(); ++cell) {
      if (row[cell] == text) return row;
    }
  }
  return std::nullopt;
}

bool ClickListRow(HallmoorProcess& player, const ProbeWindow& top, long listId, const std::string& text, bool twice) {
  ProbeRect place;
  // The list takes the click once it is enabled and shows the row.
  const bool listed = HallmoorProcess::WaitUntil([&] {
    const auto list = ChildOf(player, top.handle, listId);
    const auto row = ListRowShowing(player, top, listId, text);
    // The order matters: `row` is tested before it is read, and a matched row has more than three
    // cells, so cell 1 exists. An empty rectangle means the row is listed but not in view, and the
    // wait goes on.
    return list && list->enabled && row && !(place = ParseProbeRect((*row)[1])).Empty();
  });
  if (!listed) return StepFailed("no row \"" + text + "\" in list " + std::to_string(listId));
  if (twice) {
    player.Input().DoubleClick(place.CentreX(), place.CentreY());
  } else {
    player.Input().Click(place.CentreX(), place.CentreY());
  }
  return true;
}

std::optional<ProbeRow> RoomUserRow(HallmoorProcess& player, const std::string& nickname) {
  const auto main = MainWindow(player);
  if (!main) return std::nullopt;
  return ListRowShowing(player, *main, IDC_USER_LIST, nickname);
}

// Being listed is not enough: the row must also have a rectangle that is not empty, so it is in
// view when this returns true.
bool WaitForRoomUser(HallmoorProcess& player, const std::string& nickname) {
  return HallmoorProcess::WaitUntil([&] {
           const auto row = RoomUserRow(player, nickname);
           return row && !ParseProbeRect((*row)[1]).Empty();
         }) ||
         StepFailed("\"" + nickname + "\" not in the room's user list");
}

bool SayInHall(HallmoorProcess& player, const std::string& text) {
  WindowQuery input;
  input.className = "Edit";
  input.id = IDC_CHAT_INPUT;
  const auto chatInput = player.WaitForWindow(input);
  // The line is typed once; the loop below only presses the send button again.
  if (!chatInput || !player.TypeInto(input, text)) return StepFailed("no hall chat input");
  WindowQuery send;
  // The button is looked for beside the input, under the same parent.
  send.parent = chatInput->parent;
  send.id = IDC_SEND_CHAT;
  // The room holds hall messages back for a while after entering; a held
  // line stays in the input and is sent again until the room takes it.
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::milliseconds(HALL_CHAT_PAUSE_MS + HallmoorProcess::WAIT_MS);
  // The time is checked only before a try, so the last one may end a little after `end`. With a
  // retry of 1000 ms, a 20-second pause takes about 20 presses.
  while (std::chrono::steady_clock::now() < end) {
    if (!player.ClickWhenReady(send)) return StepFailed("no hall chat send button");
    const bool taken = HallmoorProcess::WaitUntil(
        [&] {
          const auto shown = player.Find(input);
          // An emptied input is the sign that the room took the line.
          return shown && ShownText(player, *shown).empty();
        },
        HALL_CHAT_RETRY_MS);
    if (taken) return true;
  }
  return StepFailed("the room never took the hall chat line");
}

// Returns a query instead of a window, so that a wait such as WaitForShownText can find the view
// again on each look.
WindowQuery HallMessages() {
  WindowQuery query;
  query.id = IDC_HALL_MESSAGE;
  return query;
}

// Does not wait for the menu that follows; ChooseMenuItem does that.
bool RightClickRoomUser(HallmoorProcess& player, const std::string& nickname) {
  ProbeRect place;
  const bool ready = HallmoorProcess::WaitUntil([&] {
    const auto main = MainWindow(player);
    const auto list = main ? ChildOf(player, main->handle, IDC_USER_LIST) : std::nullopt;
    const auto row = RoomUserRow(player, nickname);
    return list && list->enabled && row && !(place = ParseProbeRect((*row)[1])).Empty();
  });
  if (!ready) return StepFailed("\"" + nickname + "\" not in the room's enabled user list");
  player.Input().RightClick(place.CentreX(), place.CentreY());
  return true;
}

std::optional<ProbeWindow> OwnUserPanel(HallmoorProcess& player) {
  const auto main = MainWindow(player);
  if (!main) return std::nullopt;
  WindowQuery query;
  query.parent = main->handle;
  query.id = IDC_USER_INFO_CTRL;
  return player.Find(query);
}

// The enum's values are the control ids themselves, so a new button needs its real id as its
// value.
bool ClickOwnPanelButton(HallmoorProcess& player, OwnPanelButton button) {
  return ClickMainButton(player, static_cast<long>(button), IDC_USER_INFO_CTRL, "own-user panel");
}

bool PublishDefaultGame(HallmoorProcess& player) {
  constexpr long IDC_ROOM_MENU = 1233;
  constexpr long IDC_PUBLISH = 1022;
  WindowQuery roomMenu;
  roomMenu.id = IDC_ROOM_MENU;
  if (!player.ClickWhenReady(roomMenu)) return StepFailed("no room menu button");
  if (!ChooseMenuItem(player, "直播习题竞猜管理")) return false;
  const auto publish = WaitForTopWindow(player, "发布游戏");
  if (!publish) return StepFailed("no publishing dialog");
  if (!ClickChild(player, *publish, IDC_PUBLISH)) return false;
  // Watches this very dialog by its handle, so another window with the same caption would not
  // prolong the wait.
  return HallmoorProcess::WaitUntil([&] { return !player.Refresh(*publish); }) ||
         StepFailed("the publishing dialog stayed");
}

bool ClickNavigation(HallmoorProcess& player, Navigation button) {
  // With -1 as the parent id, only direct children of the main window are considered.
  return ClickMainButton(player, static_cast<long>(button), -1, "navigation");
}

bool SwitchAccount(HallmoorProcess& player) {
  if (!ClickMainButton(player, IDC_BT_CLOSE, -1, "close")) return false;
  const auto enquire = WaitForTopWindow(player, "离别是为了下一次的相逢");
  if (!enquire) return StepFailed("no exit dialog");
  if (!ClickChild(player, *enquire, IDC_SWITCH_ACCOUNTS)) return false;
  return WaitForTopWindow(player, LOGON_CAPTION).has_value() || StepFailed("no logon window after the switch");
}

bool BuyFromStore(HallmoorProcess& player, const ProbeWindow& store, int slot, int count) {
  constexpr long IDC_STORE_ITEM_FIRST = 1430;
  constexpr long IDC_NUMBER = 1001;
  // The ids of the prop buttons run on from the first, with slots counted from 0: slot 2 is
  // control 1432.
  if (!ClickChild(player, store, IDC_STORE_ITEM_FIRST + slot)) return false;
  // The message box is awaited only after the number window has closed, since && stops at the
  // first failure.
  return AnswerInput(player, "请输入数字", IDC_NUMBER, std::to_string(count)) &&
         AnswerMessageBox(player, "购买成功!", "确定");
}

bool ChooseTab(HallmoorProcess& player, const ProbeWindow& top, const std::string& textPart) {
  // Tab controls are found by class and top window, not by id, so with several of them the first
  // tab whose text matches is taken.
  const auto tab = [&]() -> std::optional<ProbeRow> {
    for (const ProbeWindow& window : player.Windows()) {
      if (!window.visible || !window.enabled || window.top != top.handle || window.className != "SysTabControl32")
        continue;
      for (const ProbeRow& row : player.Content(window)) {
        if (row.size() == 4 && row[3].find(textPart) != std::string::npos) return row;
      }
    }
    return std::nullopt;
  };
  std::optional<ProbeRow> row;
  if (!HallmoorProcess::WaitUntil([&] { return (row = tab()) && !ParseProbeRect((*row)[1]).Empty(); })) {
    return StepFailed("no tab \"" + textPart + "\"");
  }
  // Read before the next wait, which overwrites `row`.
  const ProbeRect place = ParseProbeRect((*row)[1]);
  player.Input().Click(place.CentreX(), place.CentreY());
  // In a tab's row cell 2 is "1" for the chosen tab, unlike a menu row, where it marks an enabled
  // item.
  return HallmoorProcess::WaitUntil([&] { return (row = tab()) && (*row)[2] == "1"; }) ||
         StepFailed("the tab \"" + textPart + "\" was not chosen");
}

bool ChoosePage(HallmoorProcess& player, const ProbeWindow& top, long barId, int index) {
  const auto button = [&]() -> std::optional<ProbeRow> {
    const auto bar = ChildOf(player, top.handle, barId);
    if (!bar || !bar->enabled) return std::nullopt;
    const std::vector<ProbeRow> rows = player.Content(*bar);
    // Buttons count from 0 in the order of the bar's rows. With three rows, index 3 yields
    // nothing, and the step polls until its time runs out.
    if (index >= static_cast<int>(rows.size()) || rows[index].size() != 3) return std::nullopt;
    return rows[index];
  };
  std::optional<ProbeRow> row;
  if (!HallmoorProcess::WaitUntil([&] { return (row = button()).has_value(); })) {
    return StepFailed("no page button " + std::to_string(index) + " in \"" + top.text + "\"");
  }
  const ProbeRect place = ParseProbeRect((*row)[1]);
  player.Input().Click(place.CentreX(), place.CentreY());
  return HallmoorProcess::WaitUntil([&] { return (row = button()) && (*row)[2] == "1"; }) ||
         StepFailed("page " + std::to_string(index) + " was not shown");
}

bool AnswerInput(HallmoorProcess& player, const std::string& captionPart, long editId, const std::string& text) {
  constexpr long IDOK = 1;
  const auto input = WaitForTopWindow(player, captionPart);
  if (!input) return StepFailed("no input window \"" + captionPart + "\"");
  // Both calls report their own failure, so plain false is enough here.
  if (!TypeIntoChild(player, *input, editId, text) || !ClickChild(player, *input, IDOK)) return false;
  return HallmoorProcess::WaitUntil([&] { return !player.Refresh(*input); }) ||
         StepFailed("the input window \"" + captionPart + "\" stayed");
}

bool TabToAndPress(HallmoorProcess& player, const ProbeWindow& top, long fromId, long toId) {
  constexpr int MOST_TABS = 40;
  const auto target = WaitForChild(player, top, toId);
  if (!target) return StepFailed("no control " + std::to_string(toId) + " in \"" + top.text + "\"");
  // This is a real click on `fromId`, with whatever that control does when clicked, so choose one
  // where it does no harm.
  if (!ClickChild(player, top, fromId)) return false;
  // Tab moves on from the current focus, so no key is sent before some window has it.
  if (!HallmoorProcess::WaitUntil([&] { return player.Probe().Focus() != "0"; })) return StepFailed("nothing has the focus");
  // The focus is read before each key, so no Tab is sent if it is already on the target. The limit
  // ends the loop when the target is not in the tab order.
  for (int tab = 0; tab < MOST_TABS && player.Probe().Focus() != target->handle; ++tab) player.Input().Key("Tab");
  // The loop can end either on the target or at the limit; this check keeps Space from pressing
  // some other control.
  if (player.Probe().Focus() != target->handle) return StepFailed("Tab never reached " + std::to_string(toId));
  player.Input().Key("space");
  return true;
}
