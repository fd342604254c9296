// The society bar on the tab-bar family: button geometry, page selection
// with its leave/create/enter calls, the mouse and the Escape key.

#include <gtest/gtest.h>

#include "lobby/services/CSocietyBar.h"
#include "platform/mfc/AfxResource.h"
#include "platform/win32/Clock.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/MessageLoop.h"

namespace {

constexpr UINT kPageTemplate = 185;

// A page that counts the bar's calls.
class CCountingPage : public CSocietyItem {
public:
  // Keeps the pointer and not a copy, so the title must outlive the page; the tests pass literals.
  explicit CCountingPage(LPCTSTR title) : CSocietyItem(kPageTemplate), m_pszTitle(title) {}

  LPCTSTR GetItemTitle() override { return m_pszTitle; }
  bool QueryItemData() override {
    ++m_nQueries;
    return true;
  }
  bool UpdateItemView() override {
    ++m_nUpdates;
    // The call is counted before the answer is given, so a refused attempt to leave shows in the
    // count too.
    return m_bMayLeave;
  }

  LPCTSTR m_pszTitle;
  int m_nQueries = 0;
  int m_nUpdates = 0;
  bool m_bMayLeave = true;
};

// The society window's stand-in: counts WM_CLOSE.
class CHostWnd : public CWnd {
public:
  int m_nCloses = 0;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Default handling of WM_CLOSE would destroy the window and the bar inside it. Swallowing the
    // message keeps both alive until TearDown.
    if (message == WM_CLOSE) {
      ++m_nCloses;
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class SocietyBarTest : public ::testing::Test {
protected:
  // The host comes first because it is the bar's parent. Inserting a page does not create its
  // window; that waits for the first selection, so tests can tell an unused page by its null
  // handle.
  void SetUp() override {
    SetVirtualClock(true);
    ASSERT_TRUE(host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1086, 726), nullptr, 0));
    ASSERT_TRUE(bar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 28, 150, 678), &host, 100));
    bar.SetItemRect(kPages);
    // The order of insertion sets the button indexes: list is 0, mine is 1 and other is 2.
    bar.InsertItem(&list);
    bar.InsertItem(&mine);
    bar.InsertItem(&other);
    PumpPendingMessages();
  }
  void TearDown() override {
    // Takes the child windows down with it while the bar and page objects still exist, then the
    // pump handles what is left in the queue.
    host.DestroyWindow();
    PumpPendingMessages();
  }

  CPoint ButtonCentre(int index) const { return bar.GetButtonRect(index).CenterPoint(); }

  // GetWindowRect answers in screen coordinates, so the result is converted before it can be
  // compared with a rectangle given in the parent's client area.
  static CRect WindowRectIn(CWnd& window, CWnd& parent) {
    CRect rect;
    window.GetWindowRect(&rect);
    parent.ScreenToClient(&rect);
    return rect;
  }

  const CRect kPages{150, 28, 1080, 678};
  CHostWnd host;
  CSocietyBar bar;
  CCountingPage list{u"社团列表"};
  CCountingPage mine{u"我的社团"};
  CCountingPage other{u"挑战赛"};
};

TEST_F(SocietyBarTest, ButtonsAreAThirdOfTheFacePictureAndStackedFromTheTop) {
  CPngImage faces;
  ASSERT_TRUE(faces.LoadImageW(AfxGetResourceHandle(), u"SOCIETY_BAR_BT"));
  // The picture holds three faces side by side, so one button is a third of its width and its full
  // height.
  EXPECT_EQ(bar.GetButtonWidth(), faces.GetWidth() / 3);
  EXPECT_EQ(bar.GetButtonHeight(), faces.GetHeight());
  const int width = bar.GetButtonWidth(), height = bar.GetButtonHeight();
  // The bar is 150 wide and the buttons are centred in it.
  const int left = (150 - width) / 2;
  for (int i = 0; i < 3; ++i) {
    // A margin of 5 above the first button and a gap of 3 between buttons: button 1 starts at 8
    // plus one button height.
    const int top = 5 + i * (height + 3);
    EXPECT_EQ(bar.GetButtonRect(i), CRect(left, top, left + width, top + height)) << i;
    EXPECT_EQ(bar.HitTestItem(CPoint(left, top)), i);
    // The right and bottom edges count as hits here, unlike in PtInRect, which leaves them out.
    EXPECT_EQ(bar.HitTestItem(CPoint(left + width, top + height)), i);
    EXPECT_EQ(bar.HitTestItem(CPoint(left - 1, top + 1)), CPageItemBar::INVALID_ITEM);
  }
  // The gap below a button and the space after the last one hit nothing.
  EXPECT_EQ(bar.HitTestItem(CPoint(left + 1, 5 + height + 2)), CPageItemBar::INVALID_ITEM);
  // A fourth button would start one pixel above this point, so the hit test must stop at the
  // number of inserted items.
  EXPECT_EQ(bar.HitTestItem(CPoint(left + 1, 5 + 3 * (height + 3) + 1)), CPageItemBar::INVALID_ITEM);
}

TEST_F(SocietyBarTest, FirstSelectionCreatesThePageInTheRectangleThenQueriesIt) {
  // A null page and one that was never inserted are both refused, and the stranger gets no window.
  EXPECT_FALSE(bar.SelectItem(nullptr));
  CCountingPage stranger{u"外"};
  EXPECT_FALSE(bar.SelectItem(&stranger));
  EXPECT_EQ(stranger.m_hWnd, nullptr);

  ASSERT_TRUE(bar.SelectItem(&list));
  ASSERT_NE(list.m_hWnd, nullptr);
  EXPECT_EQ(list.GetParent(), &host);
  EXPECT_EQ(WindowRectIn(list, host), kPages);
  EXPECT_TRUE(list.IsWindowVisible());
  // A page is asked to update once when it is first shown, even with no page to leave. Later
  // counts build on this: list goes from 1 to 2 when it is left and stays at 2 when it comes back.
  EXPECT_EQ(list.m_nUpdates, 1);
  EXPECT_EQ(list.m_nQueries, 1);
  EXPECT_EQ(bar.GetActiveIndex(), 0);
  EXPECT_EQ(bar.GetActiveItem(), &list);

  // Selecting the current page again calls nothing.
  EXPECT_TRUE(bar.SelectItem(&list));
  EXPECT_EQ(list.m_nUpdates, 1);
  EXPECT_EQ(list.m_nQueries, 1);

  // A switch asks the current page to update, then shows the new one.
  ASSERT_TRUE(bar.SelectItem(&mine));
  EXPECT_EQ(list.m_nUpdates, 2);
  EXPECT_FALSE(list.IsWindowVisible());
  EXPECT_TRUE(mine.IsWindowVisible());
  EXPECT_EQ(mine.m_nUpdates, 1);
  EXPECT_EQ(mine.m_nQueries, 1);

  // Coming back: no second creation, but a query every time.
  ASSERT_TRUE(bar.SelectItem(&list));
  EXPECT_EQ(list.m_nUpdates, 2);
  EXPECT_EQ(list.m_nQueries, 2);
  EXPECT_EQ(mine.m_nUpdates, 2);
}

TEST_F(SocietyBarTest, PageRefusingToBeLeftKeepsTheBar) {
  ASSERT_TRUE(bar.SelectItem(&list));
  list.m_bMayLeave = false;
  EXPECT_FALSE(bar.SelectItem(&mine));
  // The current page is asked before the new one is created, so a refusal leaves no half-opened
  // page behind.
  EXPECT_EQ(mine.m_hWnd, nullptr);
  EXPECT_EQ(bar.GetActiveItem(), &list);
  EXPECT_TRUE(list.IsWindowVisible());
}

TEST_F(SocietyBarTest, SetItemRectMovesPagesThatExist) {
  ASSERT_TRUE(bar.SelectItem(&list));
  const CRect moved(160, 40, 900, 600);
  EXPECT_TRUE(bar.SetItemRect(moved));
  EXPECT_EQ(WindowRectIn(list, host), moved);
  // Moving the rectangle does not create missing pages; they take the new position when they are
  // first selected.
  EXPECT_EQ(mine.m_hWnd, nullptr);
  ASSERT_TRUE(bar.SelectItem(&mine));
  EXPECT_EQ(WindowRectIn(mine, host), moved);
}

TEST_F(SocietyBarTest, ClickSelectsPressAndReleaseOnDifferentButtonsDoNot) {
  ASSERT_TRUE(bar.SelectItem(&list));
  InjectClick(bar.m_hWnd, ButtonCentre(1));
  PumpPendingMessages();
  EXPECT_EQ(bar.GetActiveItem(), &mine);
  EXPECT_EQ(bar.GetPressedIndex(), CPageItemBar::INVALID_ITEM);
  EXPECT_EQ(::GetCapture(), nullptr);

  // Press on button 2, release over button 0.
  CPoint press = ButtonCentre(2), release = ButtonCentre(0);
  bar.ClientToScreen(&press);
  bar.ClientToScreen(&release);
  InjectMouseMove(press);
  InjectMouseButton(VK_LBUTTON, true, press);
  PumpPendingMessages();
  EXPECT_EQ(bar.GetPressedIndex(), 2);
  // With the capture held, the bar receives the release wherever the pointer is by then, so it can
  // end the press.
  EXPECT_EQ(::GetCapture(), bar.m_hWnd);
  InjectMouseMove(release);
  InjectMouseButton(VK_LBUTTON, false, release);
  PumpPendingMessages();
  EXPECT_EQ(bar.GetActiveItem(), &mine);
  EXPECT_EQ(other.m_hWnd, nullptr);
  // Still 1 from the first selection, so the release over button 0 did not select that page
  // either.
  EXPECT_EQ(list.m_nQueries, 1);
  EXPECT_EQ(bar.GetPressedIndex(), CPageItemBar::INVALID_ITEM);
  EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(SocietyBarTest, PressOnTheCurrentButtonDoesNothing) {
  ASSERT_TRUE(bar.SelectItem(&list));
  CPoint point = ButtonCentre(0);
  bar.ClientToScreen(&point);
  InjectMouseMove(point);
  InjectMouseButton(VK_LBUTTON, true, point);
  PumpPendingMessages();
  // The current button takes neither the press nor the capture, yet the hover index still follows
  // the mouse.
  EXPECT_EQ(bar.GetPressedIndex(), CPageItemBar::INVALID_ITEM);
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_EQ(bar.GetHoverIndex(), 0);
  InjectMouseButton(VK_LBUTTON, false, point);
  PumpPendingMessages();
  EXPECT_EQ(list.m_nQueries, 1);
  EXPECT_EQ(list.m_nUpdates, 1);
}

TEST_F(SocietyBarTest, EscapeClosesTheWindowOtherKeysPass) {
  // Passed straight to PreTranslateMessage, so no keyboard focus is needed.
  MSG escape{bar.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0};
  EXPECT_TRUE(bar.PreTranslateMessage(&escape));
  MSG other{bar.m_hWnd, WM_KEYDOWN, 'A', 0};
  EXPECT_FALSE(bar.PreTranslateMessage(&other));
  // Handles a close that was posted rather than sent before the count is read.
  PumpPendingMessages();
  EXPECT_EQ(host.m_nCloses, 1);
}

}  // namespace
