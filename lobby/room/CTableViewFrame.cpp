/*
 * Shows a room's tables as a scrolling grid of equal cells and turns mouse and keyboard input into
 * hover, press, click and scroll. CreateTableFrame makes the window and takes the sink;
 * ConfigTableFrame then loads the layouts, builds the views and lays out the grid. RectifyControl
 * and ScrollTo keep the column count, margins and scroll position that painting, GetTableRect and
 * hit testing share, so these must stay in step. A change of user or status goes to the table's
 * view, which calls back UpdateTableView for its cell, and then to the row of the table list.
 */
#include "lobby/room/CTableViewFrame.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <type_traits>

#include "lobby/base/CPlatformEvent.h"
#include "platform/frameloom/CSkinRenderManager.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/CClientDC.h"
#include "platform/mfc/CPaintDC.h"
#include "platform/mfc/CPen.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/win32/Clock.h"

namespace {

constexpr int kLineStep = 10;
// Equals kFlashSteps times the 4 pixels by which FlashRect shrinks the outline, so the last
// outline lies exactly on the target. Change these together.
constexpr int kFlashMargin = 80;
constexpr int kFlashSteps = 20;
constexpr COLORREF kButtonHighlight = RGB(255, 255, 255);

// The flash pauses block the caller; on the virtual clock they move it.
void PauseFlash(DWORD ms) {
  if (IsVirtualClock())
    AdvanceVirtualClock(ms);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// What a table's view answers, or otherwise when there is no such table.
template <class R, class... Args>
R AskView(CTableView* view, R (CTableView::*question)(Args...), std::type_identity_t<R> otherwise,
          std::type_identity_t<Args>... args) {
  // R and Args are deduced from the member pointer alone, which lets callers pass a plain 0 or
  // nullptr as the fallback.
  return view != nullptr ? (view->*question)(args...) : otherwise;
}

} // namespace

CTableViewFrame::CTableViewFrame() = default;

// The frame owns the views and deletes them itself; the array holds bare pointers.
CTableViewFrame::~CTableViewFrame() {
  for (int i = 0; i < m_TableViewArray.m_nElementCount; ++i)
    delete m_TableViewArray.GetAt(i);
  m_TableViewArray.RemoveAll();
}

void* CTableViewFrame::QueryInterface(REFGUID guid, DWORD version) {
  if (!InterfaceVersionCheck(version))
    return nullptr;
  if (guid == IID_ITableViewFrame)
    return static_cast<ITableViewFrame*>(this);
  if (guid == IID_IUnknownEx)
    return static_cast<IUnknownEx*>(this);
  return nullptr;
}

// The window starts with an empty rectangle and gets its size from its parent later. The sink is
// asked for its interface and is not owned; without one, clicks are simply not reported.
bool CTableViewFrame::CreateTableFrame(CWnd* parent, UINT id, IUnknownEx* sink) {
  m_bLMouseDown = m_bRMouseDown = m_bHovering = false;
  m_wDownTableID = m_wDownChairID = 0xFFFF;
  m_pITableViewFrameSink =
      sink != nullptr ? static_cast<ITableViewFrameSink*>(sink->QueryInterface(IID_ITableViewFrameSink, VER_IUnknownEx))
                      : nullptr;
  return Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                CRect(0, 0, 0, 0), parent, id) != FALSE;
}

// Needs the window to exist, as it attaches the scroll bar and measures the client area. Both
// layouts are loaded before the old tables are touched, so a failed load leaves the old views in
// place.
bool CTableViewFrame::ConfigTableFrame(WORD tableCount, WORD chairCount, DWORD serverRule, WORD serverType, WORD,
                                       LPCWSTR folder) {
  m_SkinScrollBar.InitScroolBar(this);
  if (!m_TableResource1V1.LoadTableResource(folder, 2) || !m_TableResource2V2.LoadTableResource(folder, 4))
    return false;
  m_dwServerRule = serverRule;
  m_wServerType = serverType;
  for (int i = 0; i < m_TableViewArray.m_nElementCount; ++i)
    delete m_TableViewArray.GetAt(i);
  m_TableViewArray.RemoveAll();
  // A configuration again replaces the rows of the last one.
  if (m_pGameListCtrl != nullptr && m_pGameListCtrl->GetSafeHwnd() != nullptr)
    m_pGameListCtrl->DeleteAllDataItems();
  m_TableViewArray.SetSize(tableCount);
  for (WORD i = 0; i < tableCount; ++i) {
    m_TableViewArray.ElementAt(i) = new CTableView();
    m_TableViewArray.ElementAt(i)->InitTableView(i, chairCount, this);
    if (m_pGameListCtrl != nullptr && m_pGameListCtrl->GetSafeHwnd() != nullptr) {
      // The list row starts with the same fresh status that the new view has just given itself.
      tagGameListItem row{};
      row.wTableID = i;
      row.TableStatus.cbTableMode = TABLE_MODE_NONE;
      row.TableStatus.cbGameState = TABLE_STATE_FREE;
      row.TableStatus.cbTableMark = TABLE_MARK_NONE;
      row.TableStatus.cbTableCode = TABLE_CODE_FRESH;
      m_pGameListCtrl->InsertGameItem(&row);
    }
  }
  // Has to be set before RectifyControl, which computes rows and columns from it, and after the
  // views exist, since GetView lets indexes through by this count.
  m_wTableCount = tableCount;
  CRect client;
  GetClientRect(&client);
  RectifyControl(client.Width(), client.Height());
  if (CPlatformEvent* events = CPlatformEvent::GetInstance())
    events->RegisterEventWnd(m_hWnd);
  return true;
}

// The range check that the getters and setters here rely on. 0xFFFF stands for "no table"
// throughout and gives null.
CTableView* CTableViewFrame::GetView(WORD table) const {
  if (table == 0xFFFF || table >= m_wTableCount || table >= m_TableViewArray.m_nElementCount)
    return nullptr;
  return m_TableViewArray.GetAt(table);
}

// An unknown table gets the two-chair layout, so the result is never null. Only the inside of a
// cell differs by layout: cell sizes are taken from m_TableResource1V1 everywhere, which keeps the
// grid regular.
CTableResource* CTableViewFrame::LayoutOf(WORD table) {
  CTableView* view = GetView(table);
  return view != nullptr && view->GetTableMode() == TABLE_MODE_FOUR_CHAIRS ? &m_TableResource2V2
                                                                           : &m_TableResource1V1;
}

WORD CTableViewFrame::GetChairCount(WORD table) {
  return AskView(GetView(table), &CTableView::GetChairCount, 0);
}

IClientUserItem* CTableViewFrame::GetClientUserItem(WORD table, WORD chair) {
  return AskView(GetView(table), &CTableView::GetClientUserItem, nullptr, chair);
}

bool CTableViewFrame::SetClientUserItem(WORD table, WORD chair, IClientUserItem* user) {
  if (CTableView* view = GetView(table)) {
    view->SetClientUserItem(chair, user);
    // The table list names the players as the grid seats them.
    UpdateListRow(table, *view);
  }
  return true;
}

// Builds the whole row from the view, with null for empty chairs, so the view stays the one source
// and has to be changed before this is called.
void CTableViewFrame::UpdateListRow(WORD table, CTableView& view) {
  if (m_pGameListCtrl == nullptr)
    return;
  tagGameListItem row{};
  row.wTableID = table;
  for (WORD chair = 0; chair < TABLE_CHAIR_COUNT; ++chair)
    row.pIClientUserItem[chair] = view.GetClientUserItem(chair);
  std::memcpy(&row.TableStatus, view.GetTableStatus(), sizeof row.TableStatus);
  m_pGameListCtrl->UpdateGameItem(&row);
}

BYTE CTableViewFrame::GetTableMode(WORD table) {
  return AskView(GetView(table), &CTableView::GetTableMode, TABLE_MODE_NONE);
}

BYTE CTableViewFrame::GetTableCode(WORD table) {
  return AskView(GetView(table), &CTableView::GetTableCode, TABLE_CODE_FRESH);
}

WORD CTableViewFrame::GetPeopleCount(WORD table) {
  return AskView(GetView(table), &CTableView::GetPeopleCount, 0);
}

BYTE CTableViewFrame::GetGameState(WORD table) {
  return AskView(GetView(table), &CTableView::GetGameState, TABLE_STATE_FREE);
}

BYTE CTableViewFrame::GetTableMark(WORD table) {
  return AskView(GetView(table), &CTableView::GetTableMark, TABLE_MARK_NONE);
}

BYTE CTableViewFrame::GetLockState(WORD table) {
  return AskView(GetView(table), &CTableView::GetLockState, 0);
}

WCHAR* CTableViewFrame::GetTableInfo(WORD table) {
  return AskView(GetView(table), &CTableView::GetTableInfo, nullptr);
}

void CTableViewFrame::SetTableFlag(WORD table, BYTE flag) {
  if (CTableView* view = GetView(table))
    view->SetTableFlag(flag);
}

// The view takes the status first, because the list row is copied from it.
void CTableViewFrame::SetTableStatus(WORD table, const tagTableStatus* status) {
  CTableView* view = GetView(table);
  if (view == nullptr || status == nullptr)
    return;
  view->SetTableStatus(status);
  UpdateListRow(table, *view);
}

// Hands out the view's live status, not a copy. Edits made through it are neither repainted nor
// passed to the list until SetTableStatus is called, which accepts this same pointer.
tagTableStatus* CTableViewFrame::GetTableStatus(WORD table) {
  return AskView(GetView(table), &CTableView::GetTableStatus, nullptr);
}

ITableView* CTableViewFrame::GetTableViewItem(WORD table) { return GetView(table); }

WORD CTableViewFrame::GetNullChairCount(WORD table, WORD* firstChair) {
  return AskView(GetView(table), &CTableView::GetNullChairCount, 0, firstChair);
}

// Gives the cell in client coordinates, with scrolling included. With 3 columns, cells of 200 by
// 150, a left margin of 20 and a scroll position of 100, table 4 is column 1, row 1 and starts at
// x = 220, y = 50.
CRect CTableViewFrame::GetTableRect(WORD table) const {
  const CSize cell = m_TableResource1V1.m_SizeTable;
  // Before the first layout there are no columns, and the division below would fail.
  if (m_nXTableCount <= 0)
    return CRect();
  const int column = table % m_nXTableCount;
  const int row = table / m_nXTableCount;
  const int x = m_nXExcursion + column * cell.cx;
  const int y = m_nYExcursion - m_nScrollPos + row * cell.cy;
  return CRect(x, y, x + cell.cx, y + cell.cy);
}

// True means the table exists, even if nothing was painted because its cell is out of view or
// there is no window yet.
bool CTableViewFrame::UpdateTableView(WORD table) {
  if (GetView(table) == nullptr || m_nXTableCount == 0)
    return false;
  if (m_hWnd == nullptr)
    return true;
  // A cell scrolled out of view has nothing to repaint.
  CRect client;
  GetClientRect(&client);
  CRect shown;
  if (!shown.IntersectRect(GetTableRect(table), client))
    return true;
  // Only the visible part is invalidated and it is painted at once, so a view's setter returns
  // with its change already on screen.
  InvalidateRect(&shown, FALSE);
  UpdateWindow();
  return true;
}

// Works out the grid for a client size: columns from the width, rows from the table count, the
// spare width split into equal side margins. With 7 tables, cells 200 wide and a width of 650
// there are 3 columns, 3 rows and a margin of 25.
void CTableViewFrame::RectifyControl(int cx, int cy) {
  const CSize cell = m_TableResource1V1.m_SizeTable;
  if (m_wTableCount != 0 && cell.cx > 0 && cell.cy > 0) {
    // A window smaller than one cell is treated as one cell, so there is always a column to divide
    // by.
    const int width = std::max<int>(cx, cell.cx);
    const int height = std::max<int>(cy, cell.cy);
    m_nXTableCount = width / cell.cx;
    // Rounds up, so a partly filled last row counts: (7 - 1 + 3) / 3 = 3.
    m_nYTableCount = (m_wTableCount - 1 + m_nXTableCount) / m_nXTableCount;
    m_nVisibleLineCount = height / cell.cy;
    if (m_wTableCount == 1) {
      m_nXExcursion = (width - cell.cx) / 2;
      // A window lower than the cell keeps the table's top in view.
      m_nYExcursion = m_nVisibleLineCount < m_nYTableCount ? 0 : std::max(0, (cy - m_nYTableCount * cell.cy) / 2);
    } else {
      m_nYExcursion = 0;
      m_nXExcursion = (width - m_nXTableCount * cell.cx) / 2;
    }
  }
  m_nScrollPosMax = m_nYTableCount * cell.cy;
  // A larger window may allow less scrolling than before, so the old position is brought back into
  // range.
  m_nScrollPos = std::clamp(m_nScrollPos, 0, MaxScrollPosition());
  // The range's upper end is inclusive, hence the minus 1: rows 450 pixels high give 0 to 449, and
  // a page of 450 holds them exactly.
  if (m_hWnd != nullptr) {
    // The range covers the rows' pixels: rows that fit the page need no bar.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, m_nScrollPosMax - 1),
                    UINT(std::max(cy, 0)), m_nScrollPos, 0};
    ::SetScrollInfo(m_hWnd, SB_VERT, &info, FALSE);
  }
}

// Counts whole visible lines, so a line that is only partly shown can still be scrolled fully into
// view. Cells of 150 with three rows and a window of 400 give 450 - 2 * 150 = 150.
int CTableViewFrame::MaxScrollPosition() const {
  return std::max(0, m_nScrollPosMax - m_nVisibleLineCount * int(m_TableResource1V1.m_SizeTable.cy));
}

// Each caller brings its own upper limit. A negative one, from rows shorter than the window,
// becomes 0, as std::clamp needs its bounds in order.
void CTableViewFrame::ScrollTo(int position, int limit) {
  position = std::clamp(position, 0, std::max(0, limit));
  if (position == m_nScrollPos)
    return;
  m_nScrollPos = position;
  ::SetScrollPos(m_hWnd, SB_VERT, m_nScrollPos, TRUE);
  Invalidate(FALSE);
}

void CTableViewFrame::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  RectifyControl(cx, cy);
}

// OnPaint covers the client area itself; erasing first would only make it flicker.
BOOL CTableViewFrame::OnEraseBkgnd(CDC*) { return TRUE; }

// Paints the touched cells one after another into a single off-screen picture and copies each to
// the window, so half-drawn tables are never seen.
void CTableViewFrame::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CTableResource& layout = m_TableResource1V1;
  const CSize cell = layout.m_SizeTable;
  // Without a usable grid the window shows just the ground, or black when that picture is missing
  // too. The test also keeps zero sizes out of the divisions below.
  if (m_wTableCount == 0 || !layout.m_bShowTable || cell.cx <= 0 || cell.cy <= 0 || m_nXTableCount == 0) {
    if (!layout.m_ImageGround.IsNull())
      layout.m_ImageGround.DrawImageTile(&dc, client);
    else
      dc.FillSolidRect(&client, RGB(0, 0, 0));
    return;
  }
  CImage image;
  image.Create(cell.cx, cell.cy, 32);
  // This DC has to be given back with ReleaseDC after the last cell.
  CDC* imageDC = CDC::FromHandle(image.GetDC());
  imageDC->SetBkMode(TRANSPARENT);
  if (CSkinResourceManager* skin = CSkinResourceManager::GetInstance())
    ::SelectObject(imageDC->GetSafeHdc(), skin->GetDefaultFont());

  CRect clip;
  dc.GetClipBox(&clip);
  const int top = m_nYExcursion - m_nScrollPos;
  // The ranges are half open, with the end rounded up. With no margin, cells of 200 and a clip
  // from 150 to 450, the first column is 0 and the end is (450 + 199) / 200 = 3.
  const int firstColumn = (clip.left - m_nXExcursion) / cell.cx;
  const int endColumn = (clip.right - m_nXExcursion + cell.cx - 1) / cell.cx;
  const int firstRow = (clip.top - top) / cell.cy;
  const int endRow = (clip.bottom - top + cell.cy - 1) / cell.cy;
  for (int row = firstRow; row < endRow; ++row) {
    for (int column = firstColumn; column < endColumn; ++column) {
      const int x = m_nXExcursion + column * cell.cx;
      const int y = top + row * cell.cy;
      const int index = m_nXTableCount * row + column;
      // The column is tested as well as the index: a column past the right edge would otherwise
      // yield the index of a table in the next row.
      if (column >= m_nXTableCount || column < 0 || index < 0 || index >= m_wTableCount) {
        layout.m_ImageGround.DrawImageTile(&dc, x, y, cell.cx, cell.cy);
        continue;
      }
      CTableView* view = m_TableViewArray.GetAt(index);
      view->DrawTableView(imageDC, m_dwServerRule, LayoutOf(static_cast<WORD>(index)), m_pIFaceItemControl);
      image.BitBlt(dc.GetSafeHdc(), x, y, SRCCOPY);
    }
  }
  image.ReleaseDC();
  // The divisions above truncate toward zero, so a margin narrower than a cell gets no column or
  // row of its own. The strips left of and above the grid are therefore painted here.
  if (m_nXExcursion > 0)
    layout.m_ImageGround.DrawImageTile(&dc, 0, 0, m_nXExcursion, client.Height());
  if (top > 0)
    layout.m_ImageGround.DrawImageTile(&dc, 0, 0, client.Width(), top);
}

// The inverse of GetTableRect. With 3 columns, cells of 200 by 150, margin 20 and scroll position
// 100, the point (230, 60) gives column 1, row 1 and so table 4.
WORD CTableViewFrame::SwitchTableItem(int x, int y) const {
  const CSize cell = m_TableResource1V1.m_SizeTable;
  if (cell.cx <= 0 || cell.cy <= 0)
    return 0xFFFF;
  const int column = (x - m_nXExcursion) / cell.cx;
  const int row = (y + m_nScrollPos - m_nYExcursion) / cell.cy;
  const int index = m_nXTableCount * row + column;
  // Division truncates toward zero: points just left of or above the grid
  // would land in column or row 0.
  if (x < m_nXExcursion || y + m_nScrollPos < m_nYExcursion)
    return 0xFFFF;
  if (row < 0 || column < 0 || row >= m_nYTableCount || column >= m_nXTableCount || index >= m_wTableCount)
    return 0xFFFF;
  // In an anonymous room only table 0 can be hit, the one that DrawTableView offers for joining.
  if ((m_dwServerRule & SERVER_RULE_ANONYMOUS) != 0 && index != 0)
    return 0xFFFF;
  return static_cast<WORD>(index);
}

// Chairs are tested before the enter picture, so a chair wins where the two overlap. Returns
// TABLE_ENTER_CHAIR for the enter picture and 0xFFFF for neither.
WORD CTableViewFrame::SwitchChairItem(WORD table, int x, int y) {
  CTableView* view = GetView(table);
  const CSize cell = m_TableResource1V1.m_SizeTable;
  if (view == nullptr || cell.cx <= 0 || cell.cy <= 0)
    return 0xFFFF;
  // The remainder is the point's place within whichever cell it is in. It is not compared with the
  // table given, so the point must be one that SwitchTableItem assigned to that table.
  const CPoint inside((x - m_nXExcursion) % cell.cx, (y + m_nScrollPos - m_nYExcursion) % cell.cy);
  const CTableResource* layout = LayoutOf(table);
  if (layout->m_bShowUser || layout->m_bShowChair) {
    for (WORD i = 0; i < view->GetChairCount() && i < TABLE_CHAIR_COUNT; ++i) {
      const CRect& r = layout->m_rcChair[i];
      if (inside.x >= r.left && inside.x <= r.right && inside.y >= r.top && inside.y <= r.bottom)
        return i;
    }
  }
  if (layout->m_bShowEnter) {
    const CPoint& e = layout->m_ptEnter;
    if (inside.x >= e.x && inside.x <= e.x + layout->m_SizeEnter.cx && inside.y >= e.y &&
        inside.y <= e.y + layout->m_SizeEnter.cy)
      return TABLE_ENTER_CHAIR;
  }
  return 0xFFFF;
}

// Follows the hover here, as Windows sends this message when the mouse moves over the window.
// While no button is held, m_wDownTableID and m_wDownChairID name the hovered place; during a
// press they name the pressed one.
BOOL CTableViewFrame::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  // A leave request is used up by the one WM_MOUSELEAVE it yields, so it is made anew after
  // OnMouseLeave has cleared the flag.
  if (!m_bHovering) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&track);
    m_bHovering = true;
  }
  // During a press the stored ids must stay untouched, since ButtonUp compares the release with
  // them.
  if (m_bLMouseDown || m_bRMouseDown)
    return CWnd::OnSetCursor(wnd, hitTest, message);
  CPoint point;
  ::GetCursorPos(&point);
  ScreenToClient(&point);
  const WORD table = SwitchTableItem(point.x, point.y);
  const WORD chair = table != 0xFFFF ? SwitchChairItem(table, point.x, point.y) : WORD(0xFFFF);
  if ((table != m_wDownTableID || chair != m_wDownChairID) && !(table == 0xFFFF && m_wDownTableID == 0xFFFF)) {
    // The old hover is cleared before the new one is set. Between two chairs of one table the
    // reverse order would wipe the new hover.
    if (CTableView* old = GetView(m_wDownTableID))
      old->SetHoverChair(0xFFFF);
    if (table != 0xFFFF && chair != 0xFFFF)
      GetView(table)->SetHoverChair(chair);
    m_wDownTableID = table;
    m_wDownChairID = chair;
  }
  // Returning TRUE ends the handling, so the default cursor does not replace the hand.
  if (table != 0xFFFF && chair != 0xFFFF) {
    ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
    return TRUE;
  }
  return CWnd::OnSetCursor(wnd, hitTest, message);
}

void CTableViewFrame::OnMouseLeave() {
  m_bHovering = false;
  if (m_wDownTableID == 0xFFFF)
    return;
  CTableView* view = GetView(m_wDownTableID);
  m_wDownTableID = 0xFFFF;
  if (view != nullptr)
    view->SetHoverChair(0xFFFF);
}

// The capture brings the release to this window even when it happens outside. The table is
// remembered although no chair was hit, so a click between the chairs still counts.
void CTableViewFrame::ButtonDown(CPoint point) {
  SetCapture();
  m_wDownTableID = SwitchTableItem(point.x, point.y);
  m_wDownChairID = 0xFFFF;
  if (m_wDownTableID == 0xFFFF)
    return;
  m_wDownChairID = SwitchChairItem(m_wDownTableID, point.x, point.y);
  if (m_wDownChairID != 0xFFFF) {
    CTableView* view = GetView(m_wDownTableID);
    view->SetMouseDown(TRUE);
    view->SetHoverChair(m_wDownChairID);
  }
}

// Ends the pressed look wherever the release happens, then reports a click only if press and
// release hit the same table and chair. Press and release both off the tables also match and reach
// the sink as 0xFFFF for both.
void CTableViewFrame::ButtonUp(CPoint point, bool left) {
  ::ReleaseCapture();
  if (left)
    m_bLMouseDown = false;
  else
    m_bRMouseDown = false;
  if (CTableView* view = GetView(m_wDownTableID)) {
    view->SetMouseDown(FALSE);
    view->SetHoverChair(0xFFFF);
  }
  const WORD table = SwitchTableItem(point.x, point.y);
  const WORD chair = table == m_wDownTableID && table != 0xFFFF ? SwitchChairItem(table, point.x, point.y)
                                                                 : WORD(0xFFFF);
  const bool same = table == m_wDownTableID && chair == m_wDownChairID;
  // The ids are reset before the sink is called; it is given the local copies.
  m_wDownTableID = m_wDownChairID = 0xFFFF;
  if (!same || m_pITableViewFrameSink == nullptr)
    return;
  if (left)
    m_pITableViewFrameSink->OnLButtonHitTable(table, chair);
  else
    m_pITableViewFrameSink->OnRButtonHitTable(table, chair);
}

void CTableViewFrame::OnLButtonDown(UINT, CPoint point) {
  SetFocus();
  // One button is tracked at a time: a second button pressed during a press is ignored, and so is
  // its release.
  if (m_bLMouseDown || m_bRMouseDown)
    return;
  m_bLMouseDown = true;
  ButtonDown(point);
}

void CTableViewFrame::OnLButtonUp(UINT, CPoint point) {
  if (m_bLMouseDown && !m_bRMouseDown)
    ButtonUp(point, true);
}

void CTableViewFrame::OnRButtonDown(UINT, CPoint point) {
  SetFocus();
  if (m_bLMouseDown || m_bRMouseDown)
    return;
  m_bRMouseDown = true;
  ButtonDown(point);
}

void CTableViewFrame::OnRButtonUp(UINT, CPoint point) {
  if (m_bRMouseDown && !m_bLMouseDown)
    ButtonUp(point, false);
}

void CTableViewFrame::OnLButtonDblClk(UINT, CPoint) {
  SetFocus();
  // ButtonUp has already reset the table id by now. The WM_SETCURSOR that comes ahead of the
  // double click lets OnSetCursor fill it in again.
  if (m_pITableViewFrameSink != nullptr)
    m_pITableViewFrameSink->OnDoubleHitTable(m_wDownTableID);
}

void CTableViewFrame::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  SetFocus();
  CRect client;
  GetClientRect(&client);
  int position = m_nScrollPos;
  switch (code) {
  case SB_LINEUP: position -= kLineStep; break;
  case SB_LINEDOWN: position += kLineStep; break;
  case SB_PAGEUP: position -= client.Height(); break;
  case SB_PAGEDOWN: position += client.Height(); break;
  case SB_THUMBTRACK: position = static_cast<int>(pos); break;
  case SB_TOP: position = 0; break;
  case SB_BOTTOM: position = MaxScrollPosition(); break;
  default: break;
  }
  // The limit puts the last row's bottom at the window's bottom. Positions that the cases above
  // push below 0 are raised by ScrollTo.
  ScrollTo(position, m_nScrollPosMax - client.Height());
}

BOOL CTableViewFrame::OnMouseWheel(UINT, short delta, CPoint) {
  CRect client;
  GetClientRect(&client);
  // Rolling away from the user gives a positive delta and moves up: one notch of 120 is 60 pixels.
  // When the rows fit the window the result is negative and becomes 0 below.
  int position = std::min(m_nScrollPos - delta / 2, m_nScrollPosMax - client.Height());
  if (position < 1)
    position = 0;
  ScrollTo(position, m_nScrollPosMax);
  return TRUE;
}

BOOL CTableViewFrame::PreTranslateMessage(MSG* msg) {
  // Only keys sent to this window itself scroll; those for its child windows pass on.
  if (msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd) {
    // 0xFFFF marks "not a scroll key"; 0 would not do, because SB_LINEUP is 0.
    UINT code = 0xFFFF;
    switch (msg->wParam) {
    case VK_SPACE:
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_END: code = SB_BOTTOM; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_UP: code = SB_LINEUP; break;
    case VK_DOWN: code = SB_LINEDOWN; break;
    default: break;
    }
    if (code != 0xFFFF) {
      // Sent as a scroll message so that keys and scroll bar share the steps and limits in
      // OnVScroll.
      SendMessage(WM_VSCROLL, MAKEWPARAM(code, m_nScrollPos), 0);
      return TRUE;
    }
  }
  return CWnd::PreTranslateMessage(msg);
}

// Adds one row per chair with its screen rectangle and the user's name, which is empty for a free
// chair. Tables scrolled out of view are listed too, with places outside the window.
void CTableViewFrame::DescribeChairs(ProbeRows& rows) {
  CPoint origin(0, 0);
  ClientToScreen(&origin);
  for (WORD table = 0; table < m_wTableCount; ++table) {
    CTableView* view = GetView(table);
    if (view == nullptr)
      continue;
    const CRect cell = GetTableRect(table);
    const CTableResource* layout = LayoutOf(table);
    for (WORD chair = 0; chair < view->GetChairCount() && chair < TABLE_CHAIR_COUNT; ++chair) {
      CRect place = layout->m_rcChair[chair];
      place.OffsetRect(cell.left + origin.x, cell.top + origin.y);
      IClientUserItem* user = view->GetClientUserItem(chair);
      rows.push_back({u"chair", ProbeNumber(table), ProbeNumber(chair), ProbeRect(place),
                      user != nullptr ? std::u16string(user->GetNickName()) : std::u16string()});
    }
  }
}

LRESULT CTableViewFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PROBE_CONTENT) {
    // The sender passes the address of its ProbeRows in lParam and must keep it alive during the
    // call.
    DescribeChairs(*reinterpret_cast<ProbeRows*>(lParam));
    return TRUE;
  }
  if (message != WM_PLATFORM_EVENT)
    return CWnd::WindowProc(message, wParam, lParam);
  // The two-chair layout's switch decides for both layouts. The pictures are reloaded before the
  // redraw, which paints at once.
  if (wParam == PLATFORM_EVENT_SKIN && m_TableResource1V1.m_bRenderImage) {
    if (CSkinRenderManager* render = CSkinRenderManager::GetInstance()) {
      m_TableResource1V1.LoadTableImages(render);
      m_TableResource2V2.LoadTableImages(render);
    }
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  }
  // Platform events end here, whether handled or not, and are not passed to the base class.
  return 0;
}

// Scrolls just far enough: a cell starting 30 above the window lowers the position by 30, one
// ending 50 below raises it by 50, and one already in view changes nothing.
bool CTableViewFrame::EnsureVisibleTable(WORD table) {
  if (table >= m_wTableCount)
    return false;
  CRect client;
  GetClientRect(&client);
  const CRect cell = GetTableRect(table);
  int position = m_nScrollPos;
  if (cell.top < 0)
    position += cell.top;
  else if (cell.bottom > client.bottom)
    position += cell.bottom - client.bottom;
  ScrollTo(position, MaxScrollPosition());
  return true;
}

// Draws 21 outlines, each 4 pixels further in on every side, with pauses growing from 0 to 40 ms.
// The caller is held for about 420 ms in total.
void CTableViewFrame::FlashRect(CRect rect, COLORREF color) {
  // Finishes pending painting first, so that it cannot wipe the first outline.
  UpdateWindow();
  CClientDC dc(this);
  CPen pen(PS_SOLID, 1, color);
  CPen* oldPen = dc.SelectObject(&pen);
  // Rectangle also fills its inside; the null brush leaves the tables there untouched.
  CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
  for (int k = kFlashSteps; k >= 0; --k) {
    dc.Rectangle(&rect);
    PauseFlash(static_cast<DWORD>((kFlashSteps - k) * 2));
    // NOTE: there is no XOR drawing; the outline is taken away by painting
    // its band again.
    CRect band = rect;
    band.InflateRect(1, 1);
    InvalidateRect(&band, FALSE);
    UpdateWindow();
    rect.DeflateRect(4, 4);
  }
  // The pen is destroyed before the DC, and a pen still selected cannot be deleted, so the old
  // objects go back first.
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
}

bool CTableViewFrame::FlashTable(WORD table) {
  if (GetView(table) == nullptr || m_hWnd == nullptr)
    return false;
  CRect rect = GetTableRect(table);
  rect.InflateRect(kFlashMargin, kFlashMargin);
  FlashRect(rect, kButtonHighlight);
  return true;
}

bool CTableViewFrame::FlashChair(WORD table, WORD chair) {
  if (GetView(table) == nullptr || m_hWnd == nullptr)
    return false;
  const CRect cell = GetTableRect(table);
  // A chair number past the array gives an empty rectangle, and the outline then closes in on the
  // cell's top left corner.
  CRect rect = chair < TABLE_CHAIR_COUNT ? LayoutOf(table)->m_rcChair[chair] : CRect();
  // Layout places are relative to the cell, so they are moved to where the cell now stands in the
  // window.
  rect.OffsetRect(cell.left, cell.top);
  rect.InflateRect(kFlashMargin, kFlashMargin);
  FlashRect(rect, RGB(255, 255, 255));
  return true;
}
