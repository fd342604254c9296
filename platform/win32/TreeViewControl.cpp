/*
 * Runs a tree view window on a map of nodes keyed by id; handles are turned back into ids and
 * looked up when used. Handle dispatches the messages, and changes to structure, font or sizes end
 * in Changed, which rebuilds the flat list of visible rows and the scroll range. Painting, hit
 * testing and keyboard moves work on that list, where index times item height is a row's position.
 * Notifications go out in the middle of operations and their handlers may alter the tree, so nodes
 * are looked up again afterwards. Id 0 stands for no item, or for the root level as a parent.
 */
#include "platform/win32/TreeViewControl.h"

#include <algorithm>
#include <utility>

#include "platform/win32/ControlInstances.h"
#include "platform/win32/ControlSupport.h"
#include "platform/win32/ViewControlColors.h"
#include "platform/win32/ViewControlMessages.h"
#include "platform/win32/WinGdi.h"

namespace {

constexpr UINT kVkAdd = 0x6B;
constexpr UINT kVkSubtract = 0x6D;
constexpr int kWheelRows = 3;
constexpr int kButtonSize = 9;
constexpr int kImageGap = 3;
constexpr int kTextPadding = 2;

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }
HGDIOBJ FontOr(HFONT font) { return font ? HGDIOBJ(font) : ::GetStockObject(DEFAULT_GUI_FONT); }

// Folds A to Z alone, so TVI_SORT orders other characters by their code unit.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }
bool LessNoCase(const std::u16string& a, const std::u16string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char16_t x, char16_t y) { return Lower(x) < Lower(y); });
}

}  // namespace

// m_font is not deleted here: it came in through WM_SETFONT and stays the sender's, while the bold
// font was made by BoldFont.
TreeViewControl::~TreeViewControl() {
  if (m_boldFont) ::DeleteObject(m_boldFont);
}

LRESULT TreeViewControl::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ControlInstances<TreeViewControl>::Proc(hwnd, message, wParam, lParam);
}

LRESULT TreeViewControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT common = 0;
  if (HandleCommonViewMessage(m_hwnd, message, wParam, view_colors::Resolve(m_bkColor, ControlTheme::kWindow), common))
    return common;
  const HTREEITEM item = reinterpret_cast<HTREEITEM>(lParam);
  switch (message) {
    case WM_SIZE: Changed(); return 0;
    case WM_SETFONT:
      m_font = reinterpret_cast<HFONT>(wParam);
      // The bold font was derived from the old font, so it is dropped and BoldFont makes a new one
      // when needed.
      if (m_boldFont) ::DeleteObject(std::exchange(m_boldFont, nullptr));
      Changed();
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
    case WM_PAINT: Paint(); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: OnButtonDown(message, PointOf(lParam)); return 0;
    case WM_MOUSEMOVE: {
      RECT client{};
      ::GetClientRect(m_hwnd, &client);
      if (m_scroll.MouseMove(PointOf(lParam), client)) ::InvalidateRect(m_hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_LBUTTONUP:
      // MouseUp comes before ReleaseCapture, because that sends WM_CAPTURECHANGED back into this
      // method.
      if (m_scroll.MouseUp() && ::GetCapture() == m_hwnd) ::ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED: m_scroll.MouseUp(); return 0;
    case WM_MOUSEWHEEL:
      // A positive delta scrolls up: with rows of 20 pixels, a delta of 240 takes 240 / 120 * 3 *
      // 20 = 120 off the position.
      ScrollTo(m_scroll.Position() - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * kWheelRows * ItemHeight());
      return 0;
    case SBM_GETSCROLLINFO:
      if (wParam != SB_VERT) return FALSE;
      Rows();
      return m_scroll.Describe(reinterpret_cast<SCROLLINFO*>(lParam));
    case WM_VSCROLL:
      Rows();
      if (m_scroll.Request(LOWORD(wParam), HIWORD(wParam), ItemHeight())) ::InvalidateRect(m_hwnd, nullptr, TRUE);
      return 0;
    case WM_KEYDOWN: OnKeyDown(UINT(wParam)); return 0;

    case TVM_INSERTITEMW: return reinterpret_cast<LRESULT>(lParam ? Insert(*reinterpret_cast<TVINSERTSTRUCTW*>(lParam)) : nullptr);
    case TVM_DELETEITEM: return Delete(item);
    case TVM_EXPAND: return Expand(item, UINT(wParam), TVC_UNKNOWN);
    case TVM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect) return FALSE;
      // The caller passes the wanted handle in the first bytes of the rectangle, so it has to be
      // read before ItemRect overwrites them.
      HTREEITEM wanted = *reinterpret_cast<HTREEITEM*>(rect);
      return ItemRect(wanted, wParam != 0, *rect);
    }
    case TVM_GETCOUNT: return LRESULT(m_nodes.size());
    case TVM_GETINDENT: return m_indent;
    case TVM_SETINDENT:
      m_indent = std::max(int(wParam), 4);
      Changed();
      return 0;
    case TVM_GETIMAGELIST: return reinterpret_cast<LRESULT>(wParam == TVSIL_NORMAL ? m_images : nullptr);
    case TVM_SETIMAGELIST: {
      if (wParam != TVSIL_NORMAL) return 0;
      HIMAGELIST previous = std::exchange(m_images, reinterpret_cast<HIMAGELIST>(lParam));
      Changed();
      return reinterpret_cast<LRESULT>(previous);
    }
    case TVM_GETNEXTITEM: return reinterpret_cast<LRESULT>(Next(item, UINT(wParam)));
    case TVM_SELECTITEM:
      // For this code the view scrolls to the item's row and the selection stays as it is; an item
      // under a closed parent has no row and fails.
      if (wParam == TVGN_FIRSTVISIBLE) {
        const int row = RowOf(IdOf(item));
        if (row < 0) return FALSE;
        ScrollTo(row * ItemHeight());
        return TRUE;
      }
      return wParam == TVGN_CARET ? Select(item, TVC_UNKNOWN) : FALSE;
    case TVM_GETVISIBLECOUNT: {
      const RECT content = ContentRect();
      return (content.bottom - content.top) / std::max(1, ItemHeight());
    }
    case TVM_HITTEST: return reinterpret_cast<LRESULT>(lParam ? HitTest(*reinterpret_cast<TVHITTESTINFO*>(lParam)) : nullptr);
    case TVM_ENSUREVISIBLE: return EnsureVisible(item);
    case TVM_SETITEMHEIGHT: {
      const int previous = ItemHeight();
      m_itemHeight = int(wParam) > 0 ? int(wParam) : 0;
      Changed();
      return previous;
    }
    case TVM_GETITEMHEIGHT: return ItemHeight();
    case TVM_SETBKCOLOR: ::InvalidateRect(m_hwnd, nullptr, TRUE); return std::exchange(m_bkColor, COLORREF(lParam));
    case TVM_GETBKCOLOR: return m_bkColor;
    case TVM_SETTEXTCOLOR: ::InvalidateRect(m_hwnd, nullptr, TRUE); return std::exchange(m_textColor, COLORREF(lParam));
    case TVM_GETTEXTCOLOR: return m_textColor;
    case TVM_GETITEMSTATE: {
      const Node* node = Find(reinterpret_cast<HTREEITEM>(wParam));
      if (!node) return 0;
      // The selection is kept in m_selected and not in the node's bits, so it is added on the way
      // out.
      UINT state = node->state;
      if (IdOf(reinterpret_cast<HTREEITEM>(wParam)) == m_selected) state |= TVIS_SELECTED;
      return LRESULT(state & UINT(lParam));
    }
    case TVM_GETITEMW: return lParam && GetItem(*reinterpret_cast<TVITEMW*>(lParam));
    case TVM_SETITEMW: return lParam && SetItem(*reinterpret_cast<const TVITEMW*>(lParam));
    default: return ::DefWindowProc(m_hwnd, message, wParam, lParam);
  }
}

TreeViewControl::Node* TreeViewControl::Find(HTREEITEM item) {
  auto it = m_nodes.find(IdOf(item));
  return it == m_nodes.end() ? nullptr : &it->second;
}

const TreeViewControl::Node* TreeViewControl::Find(HTREEITEM item) const {
  auto it = m_nodes.find(IdOf(item));
  return it == m_nodes.end() ? nullptr : &it->second;
}

std::vector<TreeViewControl::Id>& TreeViewControl::ChildrenOf(Id parent) {
  return parent ? m_nodes.at(parent).children : m_roots;
}

// Fails with null when the parent is unknown. Otherwise it fills a node from the fields named in
// the mask, finds the place among the siblings and links it in; a null or unknown hInsertAfter
// puts the item last.
HTREEITEM TreeViewControl::Insert(const TVINSERTSTRUCTW& insert) {
  Id parent = 0;
  if (insert.hParent && insert.hParent != TVI_ROOT) {
    if (!Find(insert.hParent)) return nullptr;
    parent = IdOf(insert.hParent);
  }
  Node node;
  node.parent = parent;
  const TVITEMW& item = insert.item;
  if (item.mask & TVIF_TEXT) node.text = item.pszText ? item.pszText : u"";
  if (item.mask & TVIF_IMAGE) node.image = item.iImage;
  node.selectedImage = (item.mask & TVIF_SELECTEDIMAGE) ? item.iSelectedImage : node.image;
  if (item.mask & TVIF_PARAM) node.data = item.lParam;
  // A stored TVIS_SELECTED bit would outlast the next change of m_selected, so it is stripped.
  if (item.mask & TVIF_STATE) node.state = item.state & item.stateMask & ~TVIS_SELECTED;
  if (item.mask & TVIF_CHILDREN) node.childrenFlag = item.cChildren;
  std::vector<Id>& siblings = ChildrenOf(parent);
  std::size_t at = siblings.size();
  if (insert.hInsertAfter == TVI_FIRST) {
    at = 0;
  } else if (insert.hInsertAfter == TVI_SORT) {
    // Passes every sibling that is not greater, so equal texts keep their order of insertion:
    // "beta" going into Alpha, Beta, Gamma stops at Gamma and gets index 2. This relies on the
    // siblings being sorted already.
    at = 0;
    while (at < siblings.size() && !LessNoCase(node.text, m_nodes.at(siblings[at]).text)) ++at;
  } else if (insert.hInsertAfter && insert.hInsertAfter != TVI_LAST) {
    auto it = std::find(siblings.begin(), siblings.end(), IdOf(insert.hInsertAfter));
    if (it != siblings.end()) at = std::size_t(it - siblings.begin()) + 1;
  }
  // Deleting does not wind the counter back, so a handle kept from a deleted item does not come to
  // mean a newer one.
  const Id id = ++m_nextId;
  m_nodes.emplace(id, std::move(node));
  ChildrenOf(parent).insert(ChildrenOf(parent).begin() + std::ptrdiff_t(at), id);
  Changed();
  return HandleOf(id);
}

// Children go before their parent, and each TVN_DELETEITEMW is sent while its node still exists,
// so the handler can still use the item. The row list is not touched here; the caller has to run
// Changed afterwards.
void TreeViewControl::DeleteBranch(Id id) {
  auto it = m_nodes.find(id);
  if (it == m_nodes.end()) return;
  // A copy, because each child's call erases its id from the original vector.
  const std::vector<Id> children = it->second.children;
  for (Id child : children) DeleteBranch(child);
  if (m_nodes.count(id) == 0) return;
  NotifyTree(TVN_DELETEITEMW, TVC_UNKNOWN, id, 0);
  // The handler may have deleted this item itself, so the earlier iterator is not used again.
  auto found = m_nodes.find(id);
  if (found == m_nodes.end()) return;
  std::erase(ChildrenOf(found->second.parent), id);
  if (m_selected == id) m_selected = 0;
  m_nodes.erase(found);
}

bool TreeViewControl::Delete(HTREEITEM item) {
  if (!item || item == TVI_ROOT) {
    const std::vector<Id> roots = m_roots;
    for (Id id : roots) DeleteBranch(id);
  } else {
    if (!Find(item)) return false;
    DeleteBranch(IdOf(item));
  }
  Changed();
  return true;
}

// Returns the handler's answer; Expand and Select treat a non-zero one as a veto when they ask
// before a change. An id of 0, or one no longer in the map, leaves its half of the structure
// zeroed.
LRESULT TreeViewControl::NotifyTree(UINT code, UINT action, Id oldId, Id newId) {
  NMTREEVIEWW tree{};
  tree.action = action;
  FillItem(oldId, tree.itemOld);
  FillItem(newId, tree.itemNew);
  ::GetCursorPos(&tree.ptDrag);
  ::ScreenToClient(m_hwnd, &tree.ptDrag);
  return SendNotify(m_hwnd, &tree.hdr, code);
}

void TreeViewControl::FillItem(Id id, TVITEMW& item) const {
  item = TVITEMW{};
  auto it = m_nodes.find(id);
  if (it == m_nodes.end()) return;
  item.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  item.hItem = HandleOf(id);
  item.state = it->second.state | (id == m_selected ? TVIS_SELECTED : 0u);
  item.stateMask = 0xFFFF;
  item.lParam = it->second.data;
  item.iImage = it->second.image;
  item.iSelectedImage = it->second.selectedImage;
}

// Returns false and sends nothing when the item is already in the wanted state or has no children;
// a veto from the handler also leaves it as it was.
bool TreeViewControl::Expand(HTREEITEM item, UINT code, UINT action) {
  Node* node = Find(item);
  if (!node) return false;
  const bool expanded = (node->state & TVIS_EXPANDED) != 0;
  bool expand = expanded;
  // TVE_TOGGLE is the collapse and expand bits together, 1 | 2 = 3. Both must match, and this test
  // must come first, or a toggle would be taken for an expand.
  if ((code & TVE_TOGGLE) == TVE_TOGGLE) expand = !expanded;
  else if (code & TVE_EXPAND) expand = true;
  else if (code & TVE_COLLAPSE) expand = false;
  if (expand == expanded) return false;
  if (!HasChildren(*node)) return false;
  const Id id = IdOf(item);
  const UINT what = expand ? TVE_EXPAND : TVE_COLLAPSE;
  if (NotifyTree(TVN_ITEMEXPANDINGW, what, 0, id)) return false;
  // The handler may have added or deleted items, so the node is fetched again before its state is
  // written.
  node = Find(item);
  if (!node) return false;
  // Collapsing leaves TVIS_EXPANDEDONCE set as a record of the opening, and the nodes below keep
  // their own expanded bits for next time.
  if (expand) node->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  else node->state &= ~TVIS_EXPANDED;
  // Collapsing over the selection moves it to the collapsed item.
  if (!expand && m_selected) {
    for (Id up = m_nodes.count(m_selected) ? m_nodes.at(m_selected).parent : 0; up; up = m_nodes.at(up).parent) {
      if (up == id) {
        Select(item, action);
        break;
      }
    }
  }
  Changed();
  NotifyTree(TVN_ITEMEXPANDEDW, what, 0, id);
  return true;
}

// A null item clears the selection, an unknown handle fails, and choosing the current item again
// succeeds without notifications. A veto comes before m_selected or any parent is changed.
bool TreeViewControl::Select(HTREEITEM item, UINT action) {
  const Id id = Find(item) ? IdOf(item) : 0;
  if (item && !id) return false;
  if (id == m_selected) return true;
  const Id old = m_selected;
  if (NotifyTree(TVN_SELCHANGINGW, action, old, id)) return false;
  // The handler may have deleted the new item; m_selected would then name a missing node and the
  // lookup below would throw.
  if (id && !m_nodes.count(id)) return false;
  m_selected = id;
  if (id) {
    // The parents of a selected item open.
    for (Id up = m_nodes.at(id).parent; up; up = m_nodes.at(up).parent) m_nodes.at(up).state |= TVIS_EXPANDED;
    // The parents are open by now, so EnsureVisible has none to expand and just scrolls.
    Changed();
    EnsureVisible(item);
  }
  ::InvalidateRect(m_hwnd, nullptr, TRUE);
  NotifyTree(TVN_SELCHANGEDW, action, m_nodes.count(old) ? old : 0, id);
  return true;
}

bool TreeViewControl::GetItem(TVITEMW& item) const {
  const Node* node = Find(item.hItem);
  if (!node) return false;
  if (item.mask & TVIF_TEXT && item.pszText && item.cchTextMax > 0) {
    // cchTextMax counts the terminator: with 5, the text "Folder" comes back as "Fold" and a zero.
    const int count = std::min(int(node->text.size()), item.cchTextMax - 1);
    std::copy_n(node->text.data(), count, item.pszText);
    item.pszText[count] = 0;
  }
  if (item.mask & TVIF_IMAGE) item.iImage = node->image;
  if (item.mask & TVIF_SELECTEDIMAGE) item.iSelectedImage = node->selectedImage;
  if (item.mask & TVIF_PARAM) item.lParam = node->data;
  if (item.mask & TVIF_STATE)
    item.state = (node->state | (IdOf(item.hItem) == m_selected ? TVIS_SELECTED : 0u)) & item.stateMask;
  if (item.mask & TVIF_CHILDREN) item.cChildren = HasChildren(*node) ? 1 : 0;
  return true;
}

bool TreeViewControl::SetItem(const TVITEMW& item) {
  Node* node = Find(item.hItem);
  if (!node) return false;
  if (item.mask & TVIF_TEXT) node->text = item.pszText ? item.pszText : u"";
  if (item.mask & TVIF_IMAGE) node->image = item.iImage;
  if (item.mask & TVIF_SELECTEDIMAGE) node->selectedImage = item.iSelectedImage;
  if (item.mask & TVIF_PARAM) node->data = item.lParam;
  if (item.mask & TVIF_CHILDREN) node->childrenFlag = item.cChildren;
  if (item.mask & TVIF_STATE) {
    // Only bits in the mask change: state 0x14 with mask 0x18 and new value 0x08 gives 0x04 | 0x08
    // = 0x0C. The selected bit is left out because it has to go through Select, with its
    // notifications.
    const UINT mask = item.stateMask & ~(TVIS_SELECTED | TVIS_EXPANDED);
    node->state = (node->state & ~mask) | (item.state & mask);
    if (item.stateMask & TVIS_EXPANDED) {
      // Set directly, without notifications, as the state bit asks.
      node->state = (node->state & ~TVIS_EXPANDED) | (item.state & TVIS_EXPANDED);
    }
    // Select runs handlers that may delete the item, so node must not be used after this.
    if (item.stateMask & TVIS_SELECTED && (item.state & TVIS_SELECTED)) Select(item.hItem, TVC_UNKNOWN);
  }
  Changed();
  return true;
}

// The sibling codes stay within one parent's list, while the next and previous visible codes step
// through Rows, crossing levels and reaching rows scrolled out of sight. A step past either end
// gives null.
HTREEITEM TreeViewControl::Next(HTREEITEM item, UINT code) {
  const Node* node = Find(item);
  auto siblingAt = [&](int step) -> HTREEITEM {
    if (!node) return nullptr;
    const std::vector<Id>& siblings = ChildrenOf(node->parent);
    auto it = std::find(siblings.begin(), siblings.end(), IdOf(item));
    const std::ptrdiff_t at = (it - siblings.begin()) + step;
    return at >= 0 && at < std::ptrdiff_t(siblings.size()) ? HandleOf(siblings[std::size_t(at)]) : nullptr;
  };
  const std::vector<VisibleRow>& rows = Rows();
  switch (code) {
    case TVGN_ROOT: return m_roots.empty() ? nullptr : HandleOf(m_roots.front());
    case TVGN_NEXT: return siblingAt(1);
    case TVGN_PREVIOUS: return siblingAt(-1);
    case TVGN_PARENT: return node && node->parent ? HandleOf(node->parent) : nullptr;
    case TVGN_CHILD:
      if (!item || item == TVI_ROOT) return m_roots.empty() ? nullptr : HandleOf(m_roots.front());
      return node && !node->children.empty() ? HandleOf(node->children.front()) : nullptr;
    case TVGN_CARET: return m_selected ? HandleOf(m_selected) : nullptr;
    case TVGN_FIRSTVISIBLE: {
      const std::size_t first = std::size_t(m_scroll.Position() / std::max(1, ItemHeight()));
      return first < rows.size() ? HandleOf(rows[first].id) : nullptr;
    }
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
      const int row = RowOf(IdOf(item));
      if (row < 0) return nullptr;
      const int at = row + (code == TVGN_NEXTVISIBLE ? 1 : -1);
      return at >= 0 && at < int(rows.size()) ? HandleOf(rows[std::size_t(at)].id) : nullptr;
    }
    case TVGN_LASTVISIBLE: return rows.empty() ? nullptr : HandleOf(rows.back().id);
    default: return nullptr;
  }
}

// Rebuilds a stale list by a walk that puts each item before its children and enters expanded
// items alone, then sets the scroll range from the new row count. The result refers to m_rows
// itself, so a later rebuild changes what the caller holds.
const std::vector<TreeViewControl::VisibleRow>& TreeViewControl::Rows() {
  if (!m_rowsStale) return m_rows;
  m_rows.clear();
  struct Walker {
    TreeViewControl& tree;
    void Walk(const std::vector<Id>& ids, int depth) {
      for (Id id : ids) {
        tree.m_rows.push_back(VisibleRow{id, depth});
        const Node& node = tree.m_nodes.at(id);
        if (node.state & TVIS_EXPANDED) Walk(node.children, depth + 1);
      }
    }
  };
  Walker{*this}.Walk(m_roots, 0);
  m_rowsStale = false;
  const RECT content = ContentRect();
  m_scroll.SetRange(int(m_rows.size()) * ItemHeight(), content.bottom - content.top);
  return m_rows;
}

// Gives -1 for an unknown item and for one under a collapsed parent; callers use that as the test
// for having a row.
int TreeViewControl::RowOf(Id id) {
  const std::vector<VisibleRow>& rows = Rows();
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].id == id) return int(i);
  return -1;
}

// A height set by message wins. Otherwise it is measured on each call: a font height of 16 and
// images of 16 give max(20, 18) = 20.
int TreeViewControl::ItemHeight() {
  if (m_itemHeight > 0) return m_itemHeight;
  HDC dc = ::GetDC(m_hwnd);
  HGDIOBJ old = ::SelectObject(dc, FontOr(m_font));
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  ::SelectObject(dc, old);
  ::ReleaseDC(m_hwnd, dc);
  int imageHeight = 0;
  ImageList_GetIconSize(m_images, nullptr, &imageHeight);
  return std::max<int>(metrics.tmHeight + 4, imageHeight + 2);
}

// Gives the left edge of the image, or of the text without one. The button sits in the indent
// column before it, so TVS_LINESATROOT adds a column for the roots: at indent 19, depth 1 gives 40
// with the style and 21 without.
int TreeViewControl::LevelLeft(int depth) const {
  const bool rootButtons = (Style() & TVS_LINESATROOT) != 0;
  return (depth + (rootButtons ? 1 : 0)) * m_indent + 2;
}

int TreeViewControl::ImageWidth() const {
  int width = 0;
  return ImageList_GetIconSize(m_images, &width, nullptr) ? width + kImageGap : 0;
}

// Measures in the font Paint draws with; otherwise the highlight and the label's hit area would
// not fit bold text.
int TreeViewControl::TextWidth(const Node& node) {
  HDC dc = ::GetDC(m_hwnd);
  HGDIOBJ old = ::SelectObject(dc, (node.state & TVIS_BOLD) ? HGDIOBJ(BoldFont()) : FontOr(m_font));
  SIZE size{};
  ::GetTextExtentPoint32W(dc, node.text.c_str(), int(node.text.size()), &size);
  ::SelectObject(dc, old);
  ::ReleaseDC(m_hwnd, dc);
  return size.cx + 2 * kTextPadding;
}

RECT TreeViewControl::ContentRect() const {
  RECT client{};
  ::GetClientRect(m_hwnd, &client);
  client.right -= m_scroll.Width();
  return client;
}

// Rows runs at once and not at the next paint, because the scroll range depends on the row count
// and has to be right for the next scroll.
void TreeViewControl::Changed() {
  m_rowsStale = true;
  Rows();
  ::InvalidateRect(m_hwnd, nullptr, TRUE);
}

void TreeViewControl::ScrollTo(int position) {
  Rows();
  if (m_scroll.SetPosition(position)) ::InvalidateRect(m_hwnd, nullptr, TRUE);
}

// Fails only for an item without a row. A row scrolled out of view still gets a rectangle, outside
// the client area; row 5 at 20 pixels and scroll position 30 has its top at 5 * 20 - 30 = 70.
bool TreeViewControl::ItemRect(HTREEITEM item, bool textOnly, RECT& rect) {
  const int row = RowOf(IdOf(item));
  if (row < 0) return false;
  const RECT content = ContentRect();
  const int top = row * ItemHeight() - m_scroll.Position();
  rect = RECT{0, top, content.right, top + ItemHeight()};
  if (textOnly) {
    const Node& node = m_nodes.at(IdOf(item));
    rect.left = LevelLeft(m_rows[std::size_t(row)].depth) + ImageWidth();
    rect.right = rect.left + TextWidth(node);
  }
  return true;
}

// Points above, below or beside the rows return early with no item. Within a row the parts run
// from left to right: indent or button, icon, label, and the rest. hItem is set for all of these,
// so a caller must read flags to know whether the item itself was hit.
HTREEITEM TreeViewControl::HitTest(TVHITTESTINFO& info) {
  info.hItem = nullptr;
  const RECT content = ContentRect();
  if (info.pt.y < 0) info.flags = TVHT_ABOVE;
  else if (info.pt.y >= content.bottom) info.flags = TVHT_BELOW;
  else info.flags = TVHT_NOWHERE;
  if (info.flags != TVHT_NOWHERE || info.pt.x < 0 || info.pt.x >= content.right) return nullptr;
  const std::vector<VisibleRow>& rows = Rows();
  // With scroll position 30 and rows of 20, y 45 falls in row (45 + 30) / 20 = 3.
  const int row = (info.pt.y + m_scroll.Position()) / std::max(1, ItemHeight());
  if (row < 0 || row >= int(rows.size())) return nullptr;
  const VisibleRow& found = rows[std::size_t(row)];
  const Node& node = m_nodes.at(found.id);
  const int level = LevelLeft(found.depth);
  const int label = level + ImageWidth();
  // Has to agree with the same condition in Paint, or clicks would toggle where no button is
  // drawn.
  const bool buttons = (Style() & TVS_HASBUTTONS) && HasChildren(node) && (found.depth > 0 || (Style() & TVS_LINESATROOT));
  if (info.pt.x < level) info.flags = buttons && info.pt.x >= level - m_indent ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
  else if (info.pt.x < label) info.flags = TVHT_ONITEMICON;
  else if (info.pt.x < label + TextWidth(node)) info.flags = TVHT_ONITEMLABEL;
  else info.flags = TVHT_ONITEMRIGHT;
  info.hItem = HandleOf(found.id);
  return info.hItem;
}

// Opens closed parents from the innermost outwards. This goes through Expand, so a handler may
// refuse; the item then has no row and the result is false. True means that a parent was opened,
// not that the view scrolled.
bool TreeViewControl::EnsureVisible(HTREEITEM item) {
  Node* node = Find(item);
  if (!node) return false;
  bool opened = false;
  for (Id up = node->parent; up; up = m_nodes.at(up).parent) {
    if (!(m_nodes.at(up).state & TVIS_EXPANDED)) {
      Expand(HandleOf(up), TVE_EXPAND, TVC_UNKNOWN);
      opened = true;
    }
    // An expand handler may have deleted this parent, and the loop step would throw on reading it.
    if (!m_nodes.count(up)) return false;
  }
  const int row = RowOf(IdOf(item));
  if (row < 0) return false;
  const RECT content = ContentRect();
  const int page = content.bottom - content.top;
  const int top = row * ItemHeight();
  // Scrolls no further than needed: a row above the view lands at its top, one below at its
  // bottom. Row 9 at 20 pixels in a page of 100 gives 180 + 20 - 100 = 100.
  if (top < m_scroll.Position()) ScrollTo(top);
  else if (top + ItemHeight() > m_scroll.Position() + page) ScrollTo(top + ItemHeight() - page);
  return opened;
}

// A left press is offered to the scroll bar first and goes no further if taken. The right button
// sends NM_RCLICK and leaves the selection alone.
void TreeViewControl::OnButtonDown(UINT message, POINT point) {
  if (::GetFocus() != m_hwnd) ::SetFocus(m_hwnd);
  RECT client{};
  ::GetClientRect(m_hwnd, &client);
  Rows();
  if (message == WM_LBUTTONDOWN && m_scroll.MouseDown(point, client, ItemHeight())) {
    if (m_scroll.Dragging()) ::SetCapture(m_hwnd);
    ::InvalidateRect(m_hwnd, nullptr, TRUE);
    return;
  }
  TVHITTESTINFO info{point, 0, nullptr};
  HTREEITEM item = HitTest(info);
  const bool onItem = item && ((info.flags & TVHT_ONITEM) || (Style() & TVS_FULLROWSELECT));
  NMHDR header{};
  if (message == WM_RBUTTONDOWN) {
    SendNotify(m_hwnd, &header, NM_RCLICK);
    return;
  }
  if (message == WM_LBUTTONDBLCLK) {
    // A handled double click (non-zero answer) keeps the item as it is.
    if (SendNotify(m_hwnd, &header, NM_DBLCLK) == 0 && ::IsWindow(m_hwnd) && item &&
        (onItem || (info.flags & TVHT_ONITEMBUTTON)))
      Expand(item, TVE_TOGGLE, TVC_BYMOUSE);
    return;
  }
  // The button is tested first: with TVS_FULLROWSELECT onItem is true there as well, and the click
  // would select where it should toggle.
  if (item && (info.flags & TVHT_ONITEMBUTTON)) Expand(item, TVE_TOGGLE, TVC_BYMOUSE);
  else if (onItem) Select(item, TVC_BYMOUSE);
  if (::IsWindow(m_hwnd)) SendNotify(m_hwnd, &header, NM_CLICK);
}

void TreeViewControl::OnKeyDown(UINT key) {
  // hdr must stay the first member, since SendNotify gets its address and the receiver reaches the
  // key by casting that pointer.
  struct {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
  } down{};
  down.wVKey = WORD(key);
  SendNotify(m_hwnd, &down.hdr, TVN_KEYDOWN);
  if (!::IsWindow(m_hwnd)) return;
  const std::vector<VisibleRow>& rows = Rows();
  if (rows.empty()) return;
  const HTREEITEM selected = m_selected ? HandleOf(m_selected) : nullptr;
  const Node* node = Find(selected);
  HTREEITEM target = nullptr;
  switch (key) {
    // With nothing selected, up and down both pick the first row. At either end Next gives null
    // and the selection stays.
    case VK_UP: target = selected ? Next(selected, TVGN_PREVIOUSVISIBLE) : HandleOf(rows.front().id); break;
    case VK_DOWN: target = selected ? Next(selected, TVGN_NEXTVISIBLE) : HandleOf(rows.front().id); break;
    case VK_HOME: target = HandleOf(rows.front().id); break;
    case VK_END: target = HandleOf(rows.back().id); break;
    case VK_LEFT:
      if (!node) return;
      // Left closes an open item first, and on a closed one moves to the parent. Right mirrors
      // this: it opens a closed item, and from an open one goes to the first child.
      if (node->state & TVIS_EXPANDED) Expand(selected, TVE_COLLAPSE, TVC_BYKEYBOARD);
      else target = Next(selected, TVGN_PARENT);
      break;
    case VK_RIGHT:
      if (!node) return;
      if (!(node->state & TVIS_EXPANDED) && HasChildren(*node)) Expand(selected, TVE_EXPAND, TVC_BYKEYBOARD);
      else target = Next(selected, TVGN_CHILD);
      break;
    case kVkAdd:
      if (selected) Expand(selected, TVE_EXPAND, TVC_BYKEYBOARD);
      return;
    case kVkSubtract:
      if (selected) Expand(selected, TVE_COLLAPSE, TVC_BYKEYBOARD);
      return;
    default: return;
  }
  if (target) Select(target, TVC_BYKEYBOARD);
}

// Made on first use from the current font, then kept until WM_SETFONT or the destructor deletes
// it; callers must not.
HFONT TreeViewControl::BoldFont() {
  if (m_boldFont) return m_boldFont;
  LOGFONTW font{};
  ::GetObjectW(FontOr(m_font), sizeof(font), &font);
  font.lfWeight = FW_BOLD;
  m_boldFont = ::CreateFontIndirectW(&font);
  return m_boldFont;
}

void TreeViewControl::Paint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hwnd, &ps);
  const std::vector<VisibleRow> rows = Rows();
  const RECT content = ContentRect();
  const int height = ItemHeight();
  const bool focused = ::GetFocus() == m_hwnd;
  const bool showSelection = focused || (Style() & TVS_SHOWSELALWAYS);
  HPEN linePen = ::CreatePen(PS_SOLID, 1, view_colors::kTreeLine);
  HGDIOBJ oldPen = ::SelectObject(dc, linePen);
  HGDIOBJ oldFont = ::SelectObject(dc, FontOr(m_font));
  ::SetBkMode(dc, TRANSPARENT);
  // Starts at the row holding the scroll position, which may be partly above the edge: position 30
  // with rows of 20 starts at row 1 with top -10. It stops below the content, so the work depends
  // on the view and not on the size of the tree.
  for (std::size_t i = std::size_t(m_scroll.Position() / std::max(1, height)); i < rows.size(); ++i) {
    const int top = int(i) * height - m_scroll.Position();
    if (top >= content.bottom) break;
    const Node& node = m_nodes.at(rows[i].id);
    const int level = LevelLeft(rows[i].depth);
    const bool buttons = (Style() & TVS_HASBUTTONS) && HasChildren(node) &&
                         (rows[i].depth > 0 || (Style() & TVS_LINESATROOT));
    if (buttons) {
      const int cx = level - m_indent / 2;
      const int cy = top + height / 2;
      // The right and bottom edges of a RECT are exclusive, hence the + 1: 9 / 2 is 4, and cx - 4
      // to cx + 5 covers 9 pixels with cx in the middle. LineTo leaves out its end point in the
      // same way.
      RECT box{cx - kButtonSize / 2, cy - kButtonSize / 2, cx + kButtonSize / 2 + 1, cy + kButtonSize / 2 + 1};
      HBRUSH frame = ::CreateSolidBrush(view_colors::kTreeLine);
      ::FrameRect(dc, &box, frame);
      ::DeleteObject(frame);
      ::MoveToEx(dc, cx - 2, cy, nullptr);
      ::LineTo(dc, cx + 3, cy);
      if (!(node.state & TVIS_EXPANDED)) {
        ::MoveToEx(dc, cx, cy - 2, nullptr);
        ::LineTo(dc, cx, cy + 3);
      }
    }
    const bool selected = rows[i].id == m_selected && showSelection;
    if (m_images) {
      int imageHeight = 0;
      ImageList_GetIconSize(m_images, nullptr, &imageHeight);
      ImageList_Draw(m_images, selected ? node.selectedImage : node.image, dc, level,
                     top + (height - imageHeight) / 2, ILD_TRANSPARENT);
    }
    const int textLeft = level + ImageWidth();
    RECT label{textLeft, top, textLeft + TextWidth(node), top + height};
    if (Style() & TVS_FULLROWSELECT) label.right = content.right;
    if (selected) ControlSupport::Fill(dc, label, focused ? ControlTheme::kHighlight : ControlTheme::kHighlightInactive);
    ::SetTextColor(dc, selected && focused ? ControlTheme::kHighlightText : view_colors::Resolve(m_textColor, ControlTheme::kText));
    HGDIOBJ rowFont = ::SelectObject(dc, (node.state & TVIS_BOLD) ? HGDIOBJ(BoldFont()) : FontOr(m_font));
    RECT text{label.left + kTextPadding, label.top, label.right, label.bottom};
    ::DrawTextW(dc, node.text.c_str(), int(node.text.size()), &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    ::SelectObject(dc, rowFont);
  }
  ::SelectObject(dc, oldFont);
  ::SelectObject(dc, oldPen);
  ::DeleteObject(linePen);
  RECT client{};
  ::GetClientRect(m_hwnd, &client);
  // A long label can reach past the content's right edge, so the bar is painted last, over it.
  m_scroll.Paint(dc, client);
  ::EndPaint(m_hwnd, &ps);
}
