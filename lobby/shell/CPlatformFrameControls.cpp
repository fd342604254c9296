/*
 * Creates the splitter, the caption buttons, the list buttons and the navigation column, and keeps
 * them in place. Create must run first and makes everything at zero position; Place, called on
 * every new layout, then moves the buttons relative to the window's right edge or the splitter.
 * The Show methods only swap pictures, so the caller has to keep the real window and list state in
 * line with them.
 */
#include "lobby/shell/CPlatformFrameControls.h"

#include "platform/frameloom/ISplitterEvent.h"
#include "platform/mfc/AfxResource.h"

namespace {

constexpr UINT IDC_SPLITTER = 302;
constexpr UINT IDB_BT_MIN = 151;
constexpr UINT IDB_BT_MAX = 152;
constexpr UINT IDB_BT_RESTORE = 153;
constexpr UINT IDB_BT_SKIN = 150;
constexpr UINT IDB_BT_CLOSE = 137;

// A null png selects the bitmap resource by id; otherwise the picture is found by name and bitmap
// is 0. A null tip leaves the button without a tooltip.
struct ButtonLook {
  UINT id;
  UINT bitmap;
  LPCTSTR png;
  LPCTSTR tip;
};

// Web site, society, rank lists, records, matches, lectures, store, online gifts.
constexpr ButtonLook kNavigationLooks[NAVIGATION_COUNT] = {
    {IDC_NAVIGATION_FIRST + 0, 0, u"BT_NAVIGATION_0", u"官方网站"},
    {IDC_NAVIGATION_FIRST + 1, 0, u"BT_NAVIGATION_1", u"社团组织"},
    {IDC_NAVIGATION_FIRST + 2, 0, u"BT_NAVIGATION_2", u"名次排行"},
    {IDC_NAVIGATION_FIRST + 3, 0, u"BT_NAVIGATION_3", u"棋谱资料"},
    {IDC_NAVIGATION_FIRST + 4, 0, u"BT_NAVIGATION_4", u"Kestri赛场"},
    {IDC_NAVIGATION_FIRST + 5, 0, u"BT_NAVIGATION_5", u"名师讲座"},
    {IDC_NAVIGATION_FIRST + 6, 0, u"BT_NAVIGATION_6", u"道具商店"},
    {IDC_NAVIGATION_FIRST + 7, 0, u"BT_NAVIGATION_7", u"在线礼包"},
};

} // namespace

void CPlatformFrameControls::Create(CWnd& frame, ISplitterEvent* sink) {
  HINSTANCE module = AfxGetResourceHandle();
  const CRect none(0, 0, 0, 0);
  // The splitter comes before the buttons because m_btControl is created as its child and needs
  // its window.
  m_SplitterControl.Create(WS_CHILD | WS_VISIBLE, none, &frame, IDC_SPLITTER);
  m_SplitterControl.SetSplitterEvent(sink);
  m_SplitterControl.SetSplitterColor(0.41, 0.59);
  m_SplitterControl.SetSplitterType(CSkinSplitter::kVertical);

  // Holds a reference to the member button, so the table below sets up the real controls and not
  // copies.
  struct Placed {
    CSkinButton& button;
    CWnd* parent;
    ButtonLook look;
  };
  const Placed buttons[] = {
      {m_btMin, &frame, {IDC_BT_MIN, IDB_BT_MIN, nullptr, u"最小化"}},
      {m_btMax, &frame, {IDC_BT_MAX, IDB_BT_MAX, nullptr, u"最大化"}},
      {m_btSkin, &frame, {IDC_SKIN_BUTTON, IDB_BT_SKIN, nullptr, u"界面换肤"}},
      {m_btClose, &frame, {IDC_BT_CLOSE, IDB_BT_CLOSE, nullptr, u"关闭游戏"}},
      {m_btControl, &m_SplitterControl, {IDC_BT_CONTROL, 0, u"BT_GAME_LIST_HIDE", u"隐藏（显示）游戏列表"}},
      {m_btLockList, &frame, {IDC_BT_LOCK_LIST, 0, u"BT_LOCK_LIST", nullptr}},
  };
  // The tooltip window must exist before place runs, since each button with a tip is added to it.
  m_ToolTipCtrl.Create(&frame);
  m_ToolTipCtrl.Activate(TRUE);
  auto place = [&](CSkinButton& button, CWnd* parent, const ButtonLook& look) {
    button.Create(u"", WS_CHILD | WS_VISIBLE, none, parent, look.id);
    if (look.png != nullptr)
      button.SetButtonImage(look.bitmap, look.png, module, true, false);
    else
      button.SetButtonImage(look.bitmap, module, true, false);
    if (look.tip != nullptr)
      m_ToolTipCtrl.AddTool(&button, look.tip);
  };
  for (const Placed& placed : buttons)
    place(placed.button, placed.parent, placed.look);
  for (int i = 0; i < NAVIGATION_COUNT; ++i)
    place(m_btNavigation[std::size_t(i)], &frame, kNavigationLooks[i]);
}

void CPlatformFrameControls::Place(int cx, const CRect& splitter, int listTop, bool listHidden) {
  // The close button's handle stands for the whole set: a size message that arrives before Create
  // has nothing to move.
  if (m_btClose.m_hWnd == nullptr)
    return;
  // SWP_NOSIZE makes the zero width and height below meaningless, so the buttons keep the size
  // they already have.
  const UINT move = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE;
  // The four buttons step left by 28 pixels: at a width of 1000 they start at 970, 942, 914 and
  // 886.
  m_btClose.SetWindowPos(nullptr, cx - 30, 0, 0, 0, move);
  m_btMax.SetWindowPos(nullptr, cx - 58, 0, 0, 0, move);
  m_btMin.SetWindowPos(nullptr, cx - 86, 0, 0, 0, move);
  m_btSkin.SetWindowPos(nullptr, cx - 114, 0, 0, 0, move);
  for (int i = 0; i < NAVIGATION_COUNT; ++i) {
    CSkinButton& button = m_btNavigation[std::size_t(i)];
    // Each button is followed by a gap of 5: cells 40 high put the tops at 60, 105, 150 and so on.
    button.SetWindowPos(nullptr, cx - 50, 60 + i * (button.GetCellSize().cy + 5), 0, 0, move);
  }

  const CSize toggle = m_btControl.GetCellSize();
  // The coordinates are relative to the splitter, its parent, so this centres the button on the
  // bar: a toggle 6 wide on a bar 10 wide starts at 2.
  m_btControl.SetWindowPos(nullptr, (splitter.Width() - toggle.cx) / 2, (splitter.Height() - toggle.cy) / 2, 0, 0,
                           move);
  // In the list's title strip, its right edge 13 pixels left of the splitter.
  m_btLockList.SetWindowPos(nullptr, splitter.left - 13 - m_btLockList.GetCellSize().cx, listTop + 4, 0, 0, move);
  m_btLockList.ShowWindow(listHidden ? SW_HIDE : SW_SHOW);
}

void CPlatformFrameControls::ShowMaximized(bool maximized) {
  m_btMax.SetButtonImage(maximized ? IDB_BT_RESTORE : IDB_BT_MAX, AfxGetResourceHandle(), true, false);
}

void CPlatformFrameControls::ShowListHidden(bool hidden) {
  // The picture names what a click will do, not the present state: a hidden list gets the SHOW
  // picture. The lock button works the same way.
  m_btControl.SetButtonImage(0, hidden ? u"BT_GAME_LIST_SHOW" : u"BT_GAME_LIST_HIDE", AfxGetResourceHandle(), true,
                             false);
}

void CPlatformFrameControls::ShowListLocked(bool locked) {
  m_btLockList.SetButtonImage(0, locked ? u"BT_UNLOCK_LIST" : u"BT_LOCK_LIST", AfxGetResourceHandle(), true, false);
}

CRect CPlatformFrameControls::SkinButtonRect() const {
  CRect button;
  // The rectangle is in screen coordinates, not relative to the frame.
  m_btSkin.GetWindowRect(&button);
  return button;
}
