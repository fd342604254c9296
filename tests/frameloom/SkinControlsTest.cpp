// The skinned controls driven by synthetic input: splitter, hyperlink, tab
// control, edits, combo boxes, scroll bar, menu, a button held down, and the
// frame of eight pictures.

#include "platform/win32/WinResource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/frameloom/CEncircleBMP.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinComboBoxList.h"
#include "platform/frameloom/CSkinEditEx.h"
#include "platform/frameloom/CSkinHyperLink.h"
#include "platform/frameloom/CSkinMenu.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/frameloom/CSkinScrollBar.h"
#include "platform/frameloom/CSkinSplitter.h"
#include "platform/frameloom/CSkinTabCtrl.h"
#include "platform/mfc/CClientDC.h"
#include "platform/win32/Clock.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/ModalScript.h"

namespace {

// A top-level window that records the commands and notifications of its
// children.
class CHost : public CWnd {
public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // Packs the control id into the low word and the notification code into the high one, so tests
    // compare a single number.
    commands.push_back(static_cast<UINT>(LOWORD(wParam)) | (static_cast<UINT>(HIWORD(wParam)) << 16));
    return CWnd::OnCommand(wParam, lParam);
  }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Recorded before the veto below, so a refused tab change still leaves its first notification
    // in the list.
    notes.push_back(header->code);
    if (header->code == TCN_SELCHANGING && refuseTabChange) {
      *result = TRUE;
      return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, result);
  }
  std::vector<UINT> commands;
  std::vector<UINT> notes;
  bool refuseTabChange = false;
};

// The fixture is itself the splitter's event sink, so drags end up in the events list of the
// running test.
class SkinControlsTest : public ::testing::Test, public ISplitterEvent {
protected:
  void SetUp() override {
    SetVirtualClock(true);
    ClearModalAnswers();
    ASSERT_TRUE(host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1024, 600), nullptr, 0));
    PumpPendingMessages();
  }
  void TearDown() override {
    host.DestroyWindow();
    PumpPendingMessages();
    ClearModalAnswers();
  }

  void OnSplitterEvent(UINT id, INT x, INT y) override { events.push_back({id, x, y}); }

  // The injected mouse works in screen coordinates, while the tests think in client points.
  CPoint ToScreen(const CWnd& wnd, CPoint client) const {
    wnd.ClientToScreen(&client);
    return client;
  }
  CRect InHost(const CWnd& wnd) const {
    CRect rect;
    wnd.GetWindowRect(&rect);
    host.ScreenToClient(&rect);
    return rect;
  }
  // Takes screen points. The messages are pumped after each step so that the press is handled
  // before the mouse moves away; the control can then follow the mouse outside its own window.
  void Drag(CPoint from, CPoint to) {
    InjectMouseMove(from);
    InjectMouseButton(VK_LBUTTON, true, from);
    PumpPendingMessages();
    InjectMouseMove(to);
    PumpPendingMessages();
    InjectMouseButton(VK_LBUTTON, false, to);
    PumpPendingMessages();
  }
  // Reads what has been painted so far, so callers first run UpdateWindow after a change in looks.
  COLORREF PixelOf(CWnd& wnd, int x, int y) {
    CClientDC dc(&wnd);
    return dc.GetPixel(x, y);
  }

  struct Event {
    UINT id;
    int x, y;
  };
  CHost host;
  std::vector<Event> events;
};

TEST_F(SkinControlsTest, SplitterDragStaysInItsRangeAndReportsTheNewPlace) {
  // The range limits the bar's left or top edge, not the mouse. Grabbed at 596, 4 pixels into a
  // bar at 592, and dropped at 551, the bar lands at 547. A drop at 100 would give 96 and is held
  // at 512; the lying bar would reach 586 and is held at 472.
  const struct {
    const char* name;
    int type;
    CRect rect;
    CPoint grab, drop;  // host client points
    int lowest, highest;
    int expectLeft, expectTop;
  } cases[] = {
      {"upright, dropped left of the range", CSkinSplitter::kVertical, CRect(592, 0, 600, 600), {596, 300},
       {100, 300}, 512, 624, 512, 0},
      {"upright, inside the range", CSkinSplitter::kVertical, CRect(592, 0, 600, 600), {596, 300}, {551, 10}, 512,
       624, 547, 0},
      {"lying, dropped below the range", CSkinSplitter::kHorizontal, CRect(0, 420, 592, 428), {50, 424}, {50, 590},
       120, 472, 0, 472},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    CSkinSplitter splitter;
    ASSERT_TRUE(splitter.Create(WS_CHILD | WS_VISIBLE, c.rect, &host, 1071));
    splitter.SetSplitterType(c.type);
    splitter.SetSplitterEvent(this);
    splitter.SetSplitterRange(c.lowest, c.highest);
    splitter.SetSplitterColor(0.41, 0.59);
    Drag(ToScreen(host, c.grab), ToScreen(host, c.drop));
    const CRect placed = InHost(splitter);
    EXPECT_EQ(placed.left, c.expectLeft);
    EXPECT_EQ(placed.top, c.expectTop);
    EXPECT_EQ(placed.Size(), c.rect.Size());
    // The move and the release together give a single event, and it carries the bar's final place.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, 1071u);
    EXPECT_EQ(events[0].x, c.expectLeft);
    EXPECT_EQ(events[0].y, c.expectTop);
    // Forces the pending paint, since the pixel is read straight from the window.
    UpdateWindow(splitter.m_hWnd);
    EXPECT_EQ(PixelOf(splitter, 0, 2), splitter.GetSplitterColor());
    splitter.DestroyWindow();
  }
}

TEST_F(SkinControlsTest, SplitterReportsNothingWhenDisabledOrNotMoved) {
  CSkinSplitter splitter;
  ASSERT_TRUE(splitter.Create(WS_CHILD | WS_VISIBLE, CRect(592, 0, 600, 600), &host, 1071));
  splitter.SetSplitterType(CSkinSplitter::kVertical);
  splitter.SetSplitterEvent(this);
  splitter.SetSplitterRange(512, 624);
  // Changes y alone, which an upright bar ignores, so there is nothing to report.
  Drag(ToScreen(host, {596, 300}), ToScreen(host, {596, 200}));  // along the bar only
  splitter.EnableWindow(FALSE);
  // This drag would be valid for an enabled bar, so the unchanged place is due to the disabling.
  Drag(ToScreen(host, {596, 300}), ToScreen(host, {520, 300}));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(InHost(splitter).left, 592);
  splitter.DestroyWindow();
}

// Null means that nothing was opened. It points into g_openedText, which keeps a copy because the
// address passed in need not live longer than the call; the next call overwrites it.
const char16_t* g_opened = nullptr;
std::u16string g_openedText;
bool RecordOpen(LPCTSTR url) {
  g_openedText = url;
  g_opened = g_openedText.c_str();
  return true;
}

TEST_F(SkinControlsTest, HyperLinkOpensOnlyWebAddresses) {
  // The opener is shared by all links, so the old one is kept and put back at the end for the
  // tests that follow.
  const CSkinHyperLink::LinkOpener previous = CSkinHyperLink::SetLinkOpener(&RecordOpen);
  const struct {
    const char16_t* url;
    bool opens;
  } cases[] = {
      {u"http://kestrimo.example/forum/viewtopic.php?f=11&t=60", true},
      {u"HTTPS://kestrimo.example/", true},
      {u"file:///etc/passwd", false},
      {u"javascript:alert(1)", false},
      {u"/usr/bin/xterm", false},
      {u"ftp://kestrimo.example/", false},
      {u"http://", false},
      {u"http://a\nb", false},
      {u"", false},
  };
  for (const auto& c : cases) {
    // Narrows the address for the failure message; this is good enough because the addresses are
    // plain ASCII.
    SCOPED_TRACE(testing::Message() << std::string(c.url, c.url + std::u16string_view(c.url).size()));
    g_opened = nullptr;
    host.commands.clear();
    CSkinHyperLink link;
    ASSERT_TRUE(link.Create(u"同意用户条款", WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 27), &host, 1805));
    link.SetHyperLinkUrl(c.url);
    InjectClick(link.m_hWnd, {5, 8});
    PumpPendingMessages();
    if (c.opens) {
      // Fatal, as the next line would otherwise build a string from a null pointer.
      ASSERT_NE(g_opened, nullptr);
      EXPECT_EQ(std::u16string(g_opened), c.url);
    } else {
      EXPECT_EQ(g_opened, nullptr);
    }
    // The parent hears of every click, link or not.
    ASSERT_EQ(host.commands.size(), 1u);
    // The id and code packed as CHost records them, also for the addresses that were refused.
    EXPECT_EQ(host.commands[0], 1805u | (static_cast<UINT>(BN_CLICKED) << 16));
    link.DestroyWindow();
  }
  CSkinHyperLink::SetLinkOpener(previous);
}

TEST_F(SkinControlsTest, HyperLinkPressReleasedOutsideDoesNothingAndColoursFollowTheMouse) {
  const CSkinHyperLink::LinkOpener previous = CSkinHyperLink::SetLinkOpener(&RecordOpen);
  g_opened = nullptr;
  CSkinHyperLink link;
  ASSERT_TRUE(link.Create(u"line", WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 27), &host, 200));
  link.SetBackGroundColor(RGB(228, 221, 215));
  link.SetUnderLine(false);
  link.SetHyperLinkUrl(u"https://kestrimo.example/");
  UpdateWindow(link.m_hWnd);
  // The last column of a link 300 pixels wide, well past the short text, so it shows the
  // background alone.
  EXPECT_EQ(PixelOf(link, 299, 1), RGB(228, 221, 215));
  // Pressed on the link but released over the host: neither the opener nor the parent hears of a
  // click.
  Drag(ToScreen(link, {5, 8}), ToScreen(host, {500, 500}));
  EXPECT_EQ(g_opened, nullptr);
  EXPECT_TRUE(host.commands.empty());
  InjectMouseMoveTo(link.m_hWnd, {5, 5});
  PumpPendingMessages();
  EXPECT_TRUE(link.IsHovering());
  InjectMouseMoveTo(host.m_hWnd, {600, 500});
  // The pump lets the link notice that the mouse has left it.
  PumpPendingMessages();
  EXPECT_FALSE(link.IsHovering());
  link.DestroyWindow();
  CSkinHyperLink::SetLinkOpener(previous);
}

TEST_F(SkinControlsTest, TabsOfAFixedSizeAreHitAndChosenByClicks) {
  CSkinTabCtrl tabs;
  ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(10, 460, 583, 671), &host, 1101));
  // With a fixed size the captions don't influence the width, so the second tab covers x 150 to
  // 299.
  tabs.SetItemSize(CSize(150, 25));
  tabs.SetTabCtrlColor(RGB(151, 118, 89), RGB(80, 60, 39));
  tabs.InsertItem(0, u"   第一阶段 ( 0-15手 )   ");
  tabs.InsertItem(1, u"   第二阶段 ( 16-30手 )  ");
  tabs.SetCurSel(0);
  CRect second;
  ASSERT_TRUE(tabs.GetItemRect(1, &second));
  EXPECT_EQ(second, CRect(150, 0, 300, 25));
  // (299, 24) is the last pixel of the second tab. With two tabs, x 301 lies beyond both and gives
  // -1.
  TCHITTESTINFO hit{{299, 24}, 0};
  EXPECT_EQ(tabs.SendMessage(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
  hit.pt = CPoint(301, 5);
  EXPECT_EQ(tabs.SendMessage(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);

  InjectClick(tabs.m_hWnd, {200, 12});
  PumpPendingMessages();
  EXPECT_EQ(tabs.GetCurSel(), 1);
  // The order matters: the parent is asked before the selection changes and told afterwards.
  EXPECT_EQ(host.notes, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));

  host.notes.clear();
  host.refuseTabChange = true;
  InjectClick(tabs.m_hWnd, {20, 12});
  PumpPendingMessages();
  EXPECT_EQ(tabs.GetCurSel(), 1);
  // The veto stops the change after the question, so no TCN_SELCHANGE follows and the second tab
  // stays chosen.
  EXPECT_EQ(host.notes, (std::vector<UINT>{TCN_SELCHANGING}));
  UpdateWindow(tabs.m_hWnd);
  // Below the tab row, the first colour fills the page and the second draws its edge.
  EXPECT_EQ(PixelOf(tabs, 200, 100), RGB(151, 118, 89));
  EXPECT_EQ(PixelOf(tabs, 0, 100), RGB(80, 60, 39));
  tabs.DestroyWindow();
}

TEST_F(SkinControlsTest, EditsTakeTypedTextAndShowTheirColours) {
  CSkinEditEx edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(5, 560, 300, 580), &host, 1055));
  edit.SetPromptText(u"在这里输入");
  edit.LimitText(63);
  // CLR_INVALID leaves the border to the skin: the corner pixel below has the resource manager's
  // border colour.
  edit.SetEnableColor(RGB(10, 20, 30), RGB(250, 245, 230), CLR_INVALID);
  EXPECT_TRUE(edit.IsShowingPrompt());
  UpdateWindow(edit.m_hWnd);
  EXPECT_EQ(PixelOf(edit, 0, 0), CSkinResourceManager::GetInstance()->GetEditBorderColor());
  // Far enough right to miss the prompt, so it shows the background.
  EXPECT_EQ(PixelOf(edit, 290, 10), RGB(250, 245, 230));

  // The click gives the edit the focus, which hides the prompt and directs the injected text here.
  InjectClick(edit.m_hWnd, {20, 10});
  PumpPendingMessages();
  EXPECT_FALSE(edit.IsShowingPrompt());
  InjectText(std::u16string(70, u'五'));
  PumpPendingMessages();
  CString text;
  edit.GetWindowText(text);
  // 70 characters were typed, but the limit of 63 holds for injected input too.
  EXPECT_EQ(text.GetLength(), 63);
  EXPECT_EQ(edit.GetCurrentBorderColor(), CSkinResourceManager::GetInstance()->GetCaptionColor());
  UpdateWindow(edit.m_hWnd);
  // With the focus, the border changes to the caption colour.
  EXPECT_EQ(PixelOf(edit, 0, 0), CSkinResourceManager::GetInstance()->GetCaptionColor());

  edit.SetDrawBorder(false);
  edit.EnableWindow(FALSE);
  // Set after the edit was disabled, and still has to take effect. With the border off, the corner
  // pixel shows the background.
  edit.SetDisableColor(RGB(90, 90, 90), RGB(200, 200, 200), CLR_INVALID);
  EXPECT_EQ(edit.GetCurrentTextColor(), RGB(90, 90, 90));
  UpdateWindow(edit.m_hWnd);
  EXPECT_EQ(PixelOf(edit, 0, 0), RGB(200, 200, 200));
  edit.DestroyWindow();
}

TEST_F(SkinControlsTest, ComboBoxesDropOnAClickAndShowTheirChoice) {
  HINSTANCE module = GetModuleHandleW(u"FrameloomTest");
  CSkinComboBoxList box;
  ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(117, 179, 258, 300), &host, 1040));
  // The low two bits hold the box's kind. An editable drop-down was asked for, but the class turns
  // it into a plain list.
  EXPECT_EQ(box.GetStyle() & 0x3u, static_cast<DWORD>(CBS_DROPDOWNLIST));
  // Uses the index that AddString returns, so the data stays with its text wherever the item
  // lands.
  box.SetItemData(box.AddString(u"练习模式"), 6);
  box.SetItemData(box.AddString(u"四人联棋"), 7);
  box.SetCurSel(1);
  // The module has no picture 999. The call fails, and the box must go on working without one.
  EXPECT_FALSE(box.SetButtonImage(module, 999, CSize(22, 18)));
  EXPECT_FALSE(box.HasButtonImage());
  EXPECT_EQ(box.GetButtonCell(), CSkinComboBox::kNormal);

  const CRect button = box.GetButtonRect();
  InjectClick(box.m_hWnd, button.CenterPoint());
  PumpPendingMessages();
  EXPECT_TRUE(box.GetDroppedState());
  // The button counts as pressed for as long as the list is open, even after the mouse button is
  // up.
  EXPECT_EQ(box.GetButtonCell(), CSkinComboBox::kPressed);
  InjectKey(VK_ESCAPE, true);
  InjectKey(VK_ESCAPE, false);
  PumpPendingMessages();
  EXPECT_FALSE(box.GetDroppedState());
  // Escape closes the list and keeps the earlier choice.
  EXPECT_EQ(box.GetCurSel(), 1);

  box.EnableWindow(FALSE);
  EXPECT_EQ(box.GetButtonCell(), CSkinComboBox::kDisabled);
  box.SetDrawBorder(false);
  UpdateWindow(box.m_hWnd);
  EXPECT_EQ(PixelOf(box, 0, 0), CSkinResourceManager::GetInstance()->GetBackColor());
  box.DestroyWindow();
}

TEST_F(SkinControlsTest, ScrollBarSkinsAWindowsBarAndItsThumbFollowsThePosition) {
  CWnd grid;
  // WS_VSCROLL gives the grid the Windows bar that the skinned one takes its range and position
  // from.
  ASSERT_TRUE(grid.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, 400, 300), &host, 101));
  CSkinScrollBar bar;
  ASSERT_TRUE(bar.InitScroolBar(&grid));
  EXPECT_EQ(bar.GetParent(), &grid);
  // Range 0 to 899 with a page of 300, so the last position is 899 - 300 + 1 = 600, the one set
  // below.
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 899, 300, 0, 0};
  ::SetScrollInfo(grid.m_hWnd, SB_VERT, &info, TRUE);
  const CRect top = bar.GetThumbRect();
  ASSERT_FALSE(top.IsRectEmpty());
  ::SetScrollPos(grid.m_hWnd, SB_VERT, 600, TRUE);
  const CRect bottom = bar.GetThumbRect();
  CRect client;
  bar.GetClientRect(&client);
  // The thumb's height follows from page and range, which don't change; only its place may.
  EXPECT_EQ(top.Height(), bottom.Height());
  EXPECT_GT(bottom.top, top.top);
  // At the last position the thumb touches the lower arrow, a square as high as the bar is wide.
  EXPECT_EQ(bottom.bottom, client.bottom - client.Width());
  UpdateWindow(bar.m_hWnd);
  EXPECT_EQ(PixelOf(bar, client.Width() / 2, (bottom.top + bottom.bottom) / 2),
            CSkinResourceManager::GetInstance()->GetFaceHotColor());
  EXPECT_FALSE(bar.InitScroolBar(nullptr));
  // The bar is a child of the grid, so its window goes with it.
  grid.DestroyWindow();
}

TEST_F(SkinControlsTest, MenuItemsKeepTheirFlagsAndTheChoiceReachesTheOwner) {
  CSkinMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  EXPECT_TRUE(menu.AppendMenu(32782, u"查看玩家信息"));
  EXPECT_TRUE(menu.AppendSeparator());
  EXPECT_TRUE(menu.AppendMenu(32799, u"查看社团", CSkinMenu::kGreyed));
  EXPECT_TRUE(menu.AppendMenu(32800, u"邀请加入社团", CSkinMenu::kTicked));
  // A null bitmap is refused and adds no item: the count below stays at three texts and one
  // separator.
  EXPECT_FALSE(menu.AppendMenu(32801, static_cast<HBITMAP>(nullptr)));
  EXPECT_TRUE(menu.SetDefaultItem(32782));
  EXPECT_EQ(menu.GetMenuItemCount(), 4);
  EXPECT_TRUE(menu.GetMenu().GetMenuState(32799, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(menu.GetMenu().GetMenuState(32800, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_EQ(menu.GetMenu().GetDefaultItem(0), 32782u);

  const struct {
    int answer;
    bool chosen;
  } cases[] = {{32800, true}, {32799, false}, {0, false}};
  // The greyed item can't be chosen although the script answers with it, and 0 stands for a menu
  // closed without a choice. Neither may send a command.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    host.commands.clear();
    PushModalAnswer(c.answer);
    EXPECT_EQ(menu.TrackPopupMenu(&host), c.chosen);
    // Delivers a command that was posted rather than sent before the list is compared.
    PumpPendingMessages();
    // A menu command has 0 in its high word, so the recorded number equals the item's id.
    EXPECT_EQ(host.commands, c.chosen ? std::vector<UINT>{static_cast<UINT>(c.answer)} : std::vector<UINT>{});
  }
}

TEST_F(SkinControlsTest, ButtonHeldDownShowsPressedUntilReleasedEvenWhenDisabled) {
  CSkinButton button;
  ASSERT_TRUE(button.Create(u"黑白模式", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 36), &host, 132));
  button.SetState(TRUE);
  button.EnableWindow(FALSE);
  // A state set from the program ranks above disabled, unlike in the order hover and disabled
  // have.
  EXPECT_EQ(button.GetCurrentCell(), CSkinButton::kPressed);
  InjectMouseMoveTo(button.m_hWnd, {5, 5});
  InjectMouseMoveTo(host.m_hWnd, {500, 500});
  PumpPendingMessages();
  // Moving the mouse in and out again must not reset the held state.
  EXPECT_EQ(button.GetCurrentCell(), CSkinButton::kPressed);
  button.SetState(FALSE);
  // The release uncovers the disabled state that was hidden below it.
  EXPECT_EQ(button.GetCurrentCell(), CSkinButton::kDisabled);
  button.EnableWindow(TRUE);
  EXPECT_EQ(button.GetCurrentCell(), CSkinButton::kNormal);
  button.DestroyWindow();
}

TEST_F(SkinControlsTest, FramePiecesGiveTheBordersAndSurroundTheRectangle) {
  HINSTANCE module = GetModuleHandleW(u"FrameloomTest");
  CEncircleBMP frame;
  // Seven pieces exist and the last does not. One missing picture makes the whole load fail and
  // leaves the frame unloaded.
  EXPECT_FALSE(frame.LoadEncircleImage(module, 310, 311, 312, 313, 314, 315, 316, 999));
  EXPECT_FALSE(frame.IsLoaded());
  ASSERT_TRUE(frame.LoadEncircleImage(module, 310, 311, 312, 313, 314, 315, 316, 317));
  tagEncircleInfo info;
  frame.GetEncircleInfo(info);
  EXPECT_EQ(info.nLBorder, 6);
  EXPECT_EQ(info.nRBorder, 5);
  EXPECT_EQ(info.nTBorder, 7);
  EXPECT_EQ(info.nBBorder, 4);
  // Each side moves in by its own border: 100 + 6, 50 + 7, 300 - 5 and 250 - 4.
  EXPECT_EQ(frame.GetInsideRect(CRect(100, 50, 300, 250)), CRect(106, 57, 295, 246));
  // The borders need 11 pixels each way and there are 8. The right side would fall at 3, left of
  // 6, so the result is held at an empty rectangle instead of an inverted one.
  EXPECT_EQ(frame.GetInsideRect(CRect(0, 0, 8, 8)), CRect(6, 7, 6, 7));

  CWnd inner;
  ASSERT_TRUE(inner.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &host, 1280));
  HDWP batch = ::BeginDeferWindowPos(1);
  frame.DeferWindowPos(&inner, batch, CRect(600, 0, 1024, 428));
  ASSERT_NE(batch, nullptr);
  EXPECT_EQ(InHost(inner), CRect(0, 0, 10, 10));  // nothing moves before the batch ends
  ::EndDeferWindowPos(batch);
  // The inside of the given rectangle: 600 + 6, 0 + 7, 1024 - 5 and 428 - 4.
  EXPECT_EQ(InHost(inner), CRect(606, 7, 1019, 424));

  CClientDC dc(&host);
  // A known white ground, so that pixels the frame must not touch can be told apart.
  dc.FillSolidRect(0, 0, 1024, 600, RGB(255, 255, 255));
  frame.DrawEncircleFrame(&dc, CRect(100, 50, 300, 250));
  // Probes both ends of the pieces. The top left corner ends at (105, 56) and the free inside
  // begins at (106, 57); right and bottom are exclusive, so (299, 249) is the last framed pixel
  // and (300, 250) stays white.
  const struct {
    int x, y;
    COLORREF color;
  } probes[] = {
      {100, 50, RGB(200, 40, 200)},  {105, 56, RGB(200, 40, 200)},  {200, 50, RGB(120, 80, 40)},
      {299, 50, RGB(40, 80, 120)},   {100, 150, RGB(200, 200, 40)}, {299, 150, RGB(40, 200, 200)},
      {100, 249, RGB(200, 40, 40)},  {200, 246, RGB(40, 200, 40)},  {295, 249, RGB(40, 40, 200)},
      {106, 57, RGB(255, 255, 255)}, {200, 150, RGB(255, 255, 255)}, {300, 250, RGB(255, 255, 255)},
  };
  for (const auto& p : probes) EXPECT_EQ(dc.GetPixel(p.x, p.y), p.color) << p.x << "," << p.y;
  inner.DestroyWindow();
}

}  // namespace
