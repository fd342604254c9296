// Popup menus tracked with synthetic mouse and keys.

#include "tests/controls/ControlHarness.h"

#include "platform/mfc/CMenu.h"
#include "platform/win32/ControlTheme.h"

namespace {

// Plays mouse clicks and keys into a tracked popup menu and checks which command comes out. The
// fixture builds a five-row menu: a plain item, a greyed one, a separator, another plain item and
// a submenu. Tests queue their input with PostTaskToUiThread before calling Track, because
// tracking blocks until the menu closes. ItemPoint turns a row number into a screen point, so it
// depends on the rowHeight measured in SetUp.
constexpr UINT ID_COPY = 100;
constexpr UINT ID_PASTE = 101;
constexpr UINT ID_DELETE = 102;
constexpr UINT ID_SUB_ONE = 200;
constexpr UINT ID_SUB_TWO = 201;
constexpr POINT kAt{300, 300};

class MenuTest : public ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, ID_COPY, u"复制");
    menu.AppendMenu(MF_STRING | MF_GRAYED, ID_PASTE, u"粘贴");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, ID_DELETE, u"删除\tDel");
    CMenu sub;
    sub.CreatePopupMenu();
    sub.AppendMenu(MF_STRING, ID_SUB_ONE, u"One");
    sub.AppendMenu(MF_STRING, ID_SUB_TWO, u"Two");
    // Detach gives the submenu's handle to the parent menu; otherwise the destructor of sub would
    // destroy a menu still in use.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), u"More");
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, ControlTheme::DefaultFont());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    DeleteDC(dc);
    rowHeight = metrics.tmHeight + 8;
  }
  // The screen point in the middle of the item at position (rows before it
  // counted, the separator is 7 pixels).
  POINT ItemPoint(int position) const {
    // With a rowHeight of 24, position 3 starts at 302 + 24 + 24 + 7 = 357, and its middle is 369.
    int y = kAt.y + 2;
    for (int i = 0; i < position; ++i) y += i == 2 ? 7 : rowHeight;
    return POINT{kAt.x + 30, y + (position == 2 ? 3 : rowHeight / 2)};
  }
  static void ClickAt(POINT p) {
    InjectMouseMove(p);
    InjectMouseButton(VK_LBUTTON, true, p);
    InjectMouseButton(VK_LBUTTON, false, p);
  }
  // With TPM_RETURNCMD the result is the chosen id, or 0 for no choice; without it, the result
  // just tells success.
  UINT Track(UINT flags = TPM_RETURNCMD) { return static_cast<UINT>(menu.TrackPopupMenu(flags, kAt.x, kAt.y, &host)); }

  CMenu menu;
  int rowHeight = 0;
};

TEST_F(MenuTest, ClickReturnsTheItemId) {
  PostTaskToUiThread([p = ItemPoint(3)] { ClickAt(p); });
  EXPECT_EQ(Track(), ID_DELETE);
  PostTaskToUiThread([p = ItemPoint(0)] { ClickAt(p); });
  EXPECT_EQ(Track(), ID_COPY);
}

TEST_F(MenuTest, EscapeOutsideClickAndGreyedItemsGiveNothing) {
  PostTaskToUiThread([] { Key(VK_ESCAPE); });
  EXPECT_EQ(Track(), 0u);
  PostTaskToUiThread([] { ClickAt(POINT{50, 50}); });
  EXPECT_EQ(Track(), 0u);
  PostTaskToUiThread([this] {
    ClickAt(ItemPoint(1));
    ClickAt(ItemPoint(2));
    // Neither click chooses anything, so Escape is what ends the tracking.
    Key(VK_ESCAPE);
  });
  EXPECT_EQ(Track(), 0u);
}

TEST_F(MenuTest, KeyboardWalksIntoASubmenu) {
  PostTaskToUiThread([] {
    Key(VK_UP);     // wraps to "More"
    Key(VK_RIGHT);  // opens it on "One"
    Key(VK_DOWN);
    Key(VK_RETURN);
  });
  EXPECT_EQ(Track(), ID_SUB_TWO);
  PostTaskToUiThread([] {
    // The three presses land on positions 0, 1 and 3, so a greyed item still takes the highlight.
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_DOWN);  // the separator is skipped
    Key(VK_RETURN);
  });
  EXPECT_EQ(Track(), ID_DELETE);
}

TEST_F(MenuTest, WithoutReturnCmdTheOwnerGetsWmCommand) {
  PostTaskToUiThread([p = ItemPoint(0)] { ClickAt(p); });
  EXPECT_TRUE(Track(TPM_LEFTALIGN));
  // The command may still be queued when Track returns, so messages are pumped before host is
  // read.
  Pump();
  ASSERT_EQ(host.Count(WM_COMMAND, 0), 1);
  EXPECT_EQ(host.notices.back().id, static_cast<int>(ID_COPY));
}

TEST_F(MenuTest, FlagsDefaultAndScriptedChoice) {
  // CheckMenuItem and EnableMenuItem return the state before the change.
  EXPECT_EQ(menu.CheckMenuItem(ID_COPY, MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(menu.GetMenuState(ID_COPY, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  EXPECT_EQ(menu.EnableMenuItem(ID_PASTE, MF_ENABLED), MF_GRAYED);
  EXPECT_TRUE(menu.SetDefaultItem(ID_DELETE));
  EXPECT_EQ(menu.GetDefaultItem(0), ID_DELETE);
  EXPECT_EQ(menu.GetDefaultItem(0, TRUE), 3u);
  EXPECT_EQ(menu.GetMenuItemCount(), 5);
  EXPECT_EQ(menu.GetSubMenu(4)->GetMenuItemID(1), ID_SUB_TWO);
  CString text;
  menu.GetMenuString(ID_SUB_ONE, text, MF_BYCOMMAND);
  EXPECT_EQ(text, CString(u"One"));
  // The re-enabled item can be chosen now, by script too.
  PostTaskToUiThread([p = ItemPoint(1)] { ClickAt(p); });
  EXPECT_EQ(Track(), ID_PASTE);
  // The queued answer stands in for input, and it reaches a submenu item directly.
  PushModalAnswer(static_cast<int>(ID_SUB_ONE));
  EXPECT_EQ(Track(), ID_SUB_ONE);
  menu.EnableMenuItem(ID_COPY, MF_GRAYED);
  PushModalAnswer(static_cast<int>(ID_COPY));
  EXPECT_EQ(Track(), 0u) << "a greyed item cannot be chosen";
}

}  // namespace
