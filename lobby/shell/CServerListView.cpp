/*
 * Turns the store's game-list callbacks into tree rows, paints those rows and acts on clicks. An
 * item keeps its row's handle in m_hTreeItem and the row keeps the item pointer as its data, so
 * lookups run both ways. InitServerTreeView has to run before the first insert, because it makes
 * the root row that types and pages without a parent hang under. Expanding a kind row asks
 * CMissionList for its servers, and the first server inserted removes the kind's placeholder row.
 * OnGameItemFinish opens the list and starts the timer that repeats the online-count request.
 */
#include "lobby/shell/CServerListView.h"

#include <ctime>

#include "lobby/base/CServerListData.h"
#include "lobby/base/DeploymentSettings.h"
#include "platform/cordwain/SiteAddress.h"
#include "lobby/shell/CMissionList.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/frameloom/CSkinRenderManager.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CBitmap.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CPaintPartBuffer.h"
#include "platform/quilstone/CCommonService.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/win32/WinProfile.h"
#include "platform/win32/WinResource.h"
#include "lobby/base/FixedText.h"

namespace {

constexpr UINT IDB_SERVER_LIST_IMAGE = 210;
// Pixels of this colour become transparent, both in the icon strip and in logos taken from game
// modules.
constexpr COLORREF IMAGE_MASK = RGB(255, 0, 255);
constexpr COLORREF GRID_COLOR = RGB(0xDF, 0xDF, 0xDF);
constexpr COLORREF SELECT_COLOR = RGB(0xFD, 0xE7, 0xA1);
// Seconds before expanding the same kind row again may send another server request.
constexpr DWORD SERVER_REQUEST_SPACE_S = 30;

// The typed parameters make CString arguments convert to plain pointers before they reach the
// variadic Format.
CString Formatted(LPCTSTR format, LPCTSTR a, LPCTSTR b) {
  CString text;
  text.Format(format, a, b);
  return text;
}

}  // namespace

CServerListView::CServerListView() {
  // The negative height asks for a character height of 12 rather than a cell height; weight 600
  // makes it semi-bold.
  m_FontBold.CreateFont(-12, 0, 0, 0, 600, 0, 0, 0, 134, 3, 2, 4, 2, TEXT("宋体"));
  m_ImageArrow.LoadImageW(AfxGetResourceHandle(), TEXT("SERVER_LIST_ARROW"));
}

CServerListView::~CServerListView() {
  // Only the root and assistant items are deleted here, since this view allocated them; the
  // store's items are left alone.
  for (int i = 0; i < m_GameInsideItemArray.m_nElementCount; ++i) delete m_GameInsideItemArray.m_pData[i];
}

void CServerListView::InitServerTreeView() {
  SetItemHeight(ROW_HEIGHT);
  ModifyStyle(0, TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS | TVS_TRACKSELECT | TVS_FULLROWSELECT);
  // The list must be filled before the game logos are added: the strip is cut into 18-pixel images
  // that take the IND_ indexes from 0, and logos are appended behind them.
  m_ImageList.Create(18, 18, ILC_COLOR16 | ILC_MASK, 0, 0);
  CBitmap images;
  if (images.LoadBitmap(IDB_SERVER_LIST_IMAGE)) m_ImageList.Add(&images, IMAGE_MASK);
  SetImageList(&m_ImageList, TVSIL_NORMAL);

  // Id 0 sets the root apart from the assistant entries, whose ids start at 1.
  auto* root = new CGameInsideItem(0);
  m_GameInsideItemArray.Add(root);
  m_hItemGameList = InsertItem(TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_TEXT | TVIF_PARAM, TEXT(""), IND_ROOT, IND_ROOT,
                               0, 0, LPARAM(root), TVI_ROOT, TVI_LAST);
  root->m_hTreeItem = m_hItemGameList;
  // Inserted after the root with TVI_LAST, so the assistant section stands below the game list.
  LoadAssistantSection();
  if (CSkinResourceManager* skin = CSkinResourceManager::GetInstance())
    SendMessage(WM_SETFONT, WPARAM(skin->GetDefaultFont()), TRUE);
}

CString CServerListView::GetIniPath() const {
  TCHAR directory[260] = {};
  CCommonService::GetWorkDirectory(directory, 260);
  CString path;
  path.Format(TEXT("%s\\Collocate\\Collocate.INI"), directory);
  return path;
}

// Adds a bold header and one child row per numbered section. Without a header name nothing is
// added and m_hItemAssistant stays null.
void CServerListView::LoadAssistantSection() {
  const CString path = GetIniPath();
  TCHAR name[512] = {};
  GetPrivateProfileString(TEXT("Assistant"), TEXT("AssistantName"), TEXT(""), name, 512, path);
  if (name[0] == 0) return;
  // No item stands behind the header, so handlers that test the row data for null skip it.
  m_hItemAssistant = InsertItem(TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_TEXT | TVIF_STATE, name, IND_ASSISTANT,
                                IND_ASSISTANT, TVIS_BOLD, TVIS_BOLD, 0, TVI_ROOT, TVI_LAST);
  // Counting stops at the first section without a name: with Assistant1, Assistant2 and Assistant4
  // in the file, only the first two appear.
  for (DWORD n = 1;; ++n) {
    CString section;
    section.Format(TEXT("Assistant%ld"), n);
    TCHAR entry[128] = {};
    GetPrivateProfileString(section, TEXT("AssistantName"), TEXT(""), entry, 128, path);
    if (entry[0] == 0) break;
    // The number is kept in the item because OnClickRow rebuilds the section name from it to find
    // the link.
    auto* item = new CGameInsideItem(n);
    m_GameInsideItemArray.Add(item);
    item->m_hTreeItem = InsertItem(TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_TEXT | TVIF_PARAM, entry, IND_PAGE, IND_PAGE,
                                   0, 0, LPARAM(item), m_hItemAssistant, TVI_LAST);
  }
  ExpandListItem(m_hItemAssistant);
}

// Works depth first, opening the children before the row itself; a null handle does nothing.
void CServerListView::ExpandAllItems(HTREEITEM hTreeItem) {
  if (hTreeItem == nullptr) return;
  for (HTREEITEM child = GetChildItem(hTreeItem); child != nullptr; child = GetNextSiblingItem(child))
    ExpandAllItems(child);
  if (ItemHasChildren(hTreeItem)) Expand(hTreeItem, TVE_EXPAND);
}

void CServerListView::ExpandListItem(HTREEITEM hTreeItem) {
  // Opens the row and then each ancestor, since a row shows only when everything above it is open.
  for (HTREEITEM row = hTreeItem; row != nullptr; row = GetParentItem(row)) Expand(row, TVE_EXPAND);
}

CString CServerListView::GetLoadInfoOfServer(DWORD dwOnLineCount, DWORD dwFullCount) {
  // A full count of 0 is taken as 2 to avoid dividing by zero, so one player online then gives 50
  // percent.
  const ULONGLONG full = dwFullCount == 0 ? 2 : dwFullCount;
  // The product is 64-bit so that large counts cannot overflow. The division truncates: 809 of
  // 1000 gives 80, which still falls in the 61 to 80 band.
  const ULONGLONG percent = ULONGLONG(dwOnLineCount) * 100 / full;
  if (percent >= 81) return TEXT("满员");
  if (percent >= 61) return TEXT("拥挤");
  if (percent >= 41) return TEXT("繁忙");
  return TEXT("良好");
}

CString CServerListView::GetCountText(DWORD dwOnLineCount, DWORD dwFullCount) {
  const CParameterGlobal* parameters = CParameterGlobal::GetInstance();
  // The load label is shown only when the parameter asks for it; without a parameter object the
  // plain number is used.
  if (parameters != nullptr && parameters->m_bShowLoadLabel) return GetLoadInfoOfServer(dwOnLineCount, dwFullCount);
  CString text;
  text.Format(TEXT("%ld"), dwOnLineCount);
  return text;
}

CString CServerListView::GetGameItemTitle(const CGameKindItem* kind) const {
  const CString name = FixedText(kind->m_GameKind.szKindName, LEN_KIND);
  const CString count = GetCountText(kind->m_GameKind.dwOnLineCount, kind->m_GameKind.dwFullCount);
  // Process version 0 adds the hint to download by double click; both formats take the same two
  // texts.
  return Formatted(kind->m_dwProcessVersion != 0 ? TEXT("%s [ %s ]") : TEXT("%s [ %s ] （双击下载）"), name, count);
}

CString CServerListView::GetGameItemTitle(const CGameServerItem* server) const {
  return Formatted(TEXT("%s [ %s ]"), FixedText(server->m_GameServer.szServerName, LEN_SERVER),
                   GetCountText(server->m_GameServer.dwOnLineCount, server->m_GameServer.dwFullCount));
}

// Picks the icon of a kind, falling back to the unknown icon at each step that fails. Failures are
// not cached, so a later update tries again and can find a module loaded since.
int CServerListView::GetGameImageIndex(CGameKindItem* kind) {
  // Tested before the cache, so a kind with version 0 shows the unknown icon even if its logo was
  // stored earlier.
  if (kind->m_dwProcessVersion == 0) return IND_KIND_UNKNOW;
  const WORD kindId = kind->m_GameKind.wKindID;
  // The cache keeps one logo per kind id; without it each title update would append the same
  // picture to the image list again.
  if (const auto found = m_GameImageMap.find(kindId); found != m_GameImageMap.end()) return found->second;
  // NOTE: the logo comes only from a game module that is already loaded;
  // a module named by the server is never loaded for it.
  HINSTANCE module = GetModuleHandleW(FixedText(kind->m_GameKind.szProcessName, LEN_PROCESS));
  if (module == nullptr) return IND_KIND_UNKNOW;
  const HINSTANCE own = AfxGetResourceHandle();
  // The logo is looked up through the current resource handle, so that is switched to the game
  // module and put back before any return; otherwise later resource loads would search the wrong
  // module.
  AfxSetResourceHandle(module);
  CBitmap logo;
  const BOOL loaded = logo.LoadBitmap(TEXT("GAME_LOGO"));
  AfxSetResourceHandle(own);
  if (!loaded) return IND_KIND_UNKNOW;
  const int index = m_ImageList.Add(&logo, IMAGE_MASK);
  // Add gives -1 on failure, and index 0 belongs to the root icon, so neither can be a logo.
  if (index <= 0) return IND_KIND_UNKNOW;
  m_GameImageMap[kindId] = index;
  return index;
}

// Keeps siblings in ascending sort order. Beside rows 10, 20 and 30, a new item with 20 goes after
// the existing 20 and before 30, so equal ids stay in order of arrival. A null item, used for the
// placeholder, goes first without comparing.
HTREEITEM CServerListView::InsertRow(HTREEITEM parent, CGameListItem* item, LPCTSTR title, int image) {
  HTREEITEM after = TVI_FIRST;
  if (item != nullptr && parent != nullptr) {
    after = TVI_LAST;
    HTREEITEM passed = nullptr;
    for (HTREEITEM child = GetChildItem(parent); child != nullptr; child = GetNextSiblingItem(child)) {
      const auto* other = reinterpret_cast<const CGameListItem*>(GetItemData(child));
      // A row without an item has no sort id; it is stepped over but can still be the row to
      // insert after.
      if (other != nullptr && other->GetSortID() > item->GetSortID()) {
        // With no row passed yet, the new one belongs in front of all its siblings.
        after = passed != nullptr ? passed : TVI_FIRST;
        break;
      }
      passed = child;
    }
  }
  return InsertItem(TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_TEXT | TVIF_PARAM, title, image, image, 0, 0, LPARAM(item),
                    parent != nullptr ? parent : TVI_ROOT, after);
}

HTREEITEM CServerListView::ParentRowOf(const CGameListItem* item) const {
  // Null means either no parent or a parent without a row; OnGameItemInsert then adds no row for a
  // kind or server.
  return item->m_pParentListItem != nullptr ? item->m_pParentListItem->m_hTreeItem : nullptr;
}

// Climbs from the given item to its kind, so it works whether a server hangs under the kind or
// under a page below it. Once the placeholder is gone, further calls do nothing.
void CServerListView::DeleteUpdateItem(CGameListItem* item) {
  while (item != nullptr && item->GetItemGenre() != ItemGenre_Kind) item = item->m_pParentListItem;
  auto* kind = static_cast<CGameKindItem*>(item);
  if (kind == nullptr || kind->m_hItemAttachUpdate == nullptr) return;
  DeleteItem(kind->m_hItemAttachUpdate);
  // Cleared so that the handle of the deleted row is not used again.
  kind->m_hItemAttachUpdate = nullptr;
}

// A parent needs its row before its children arrive: an item whose parent has none is skipped and
// gets no row from this call.
void CServerListView::OnGameItemInsert(CGameListItem* item) {
  CGameListItem* parent = item->m_pParentListItem;
  switch (item->GetItemGenre()) {
    case ItemGenre_Type:
    case ItemGenre_Page: {
      // Only types and pages fall back to the root row when they have no parent.
      HTREEITEM row = parent == nullptr ? m_hItemGameList : parent->m_hTreeItem;
      if (row == nullptr) return;
      if (item->GetItemGenre() == ItemGenre_Type) {
        auto* type = static_cast<CGameTypeItem*>(item);
        type->m_hTreeItem = InsertRow(row, item, FixedText(type->m_GameType.szTypeName, LEN_TYPE), IND_TYPE);
        SetItemState(type->m_hTreeItem, TVIS_BOLD, TVIS_BOLD);
      } else {
        auto* page = static_cast<CGamePageItem*>(item);
        page->m_hTreeItem = InsertRow(row, item, FixedText(page->m_GamePage.szDisplayName, LEN_PAGE), IND_PAGE);
      }
      return;
    }
    case ItemGenre_Kind: {
      if (ParentRowOf(item) == nullptr) return;
      auto* kind = static_cast<CGameKindItem*>(item);
      kind->m_hTreeItem = InsertRow(ParentRowOf(item), item, GetGameItemTitle(kind), GetGameImageIndex(kind));
      // The placeholder gives the kind a child, so the row can be expanded, and expanding is what
      // requests the servers.
      kind->m_hItemAttachUpdate = InsertRow(kind->m_hTreeItem, nullptr, TEXT("正在下载房间列表..."), IND_KIND_UPDATE);
      return;
    }
    case ItemGenre_Server: {
      if (ParentRowOf(item) == nullptr) return;
      // The servers take the placeholder's place, so it is removed before the server's row goes
      // in.
      DeleteUpdateItem(parent);
      auto* server = static_cast<CGameServerItem*>(item);
      server->m_hTreeItem = InsertRow(ParentRowOf(item), item, GetGameItemTitle(server), IND_SERVER);
      return;
    }
    default:
      return;
  }
}

// Refreshes text and icon in place. The row is not moved, even if the item's sort id has changed.
void CServerListView::OnGameItemUpdate(CGameListItem* item) {
  if (item->m_hTreeItem == nullptr) return;
  CString title;
  int image = 0;
  switch (item->GetItemGenre()) {
    case ItemGenre_Type:
      title = FixedText(static_cast<CGameTypeItem*>(item)->m_GameType.szTypeName, LEN_TYPE);
      image = IND_TYPE;
      break;
    case ItemGenre_Kind:
      title = GetGameItemTitle(static_cast<CGameKindItem*>(item));
      // Looked up again because the game's module may have been loaded since the last update.
      image = GetGameImageIndex(static_cast<CGameKindItem*>(item));
      break;
    case ItemGenre_Page:
      title = FixedText(static_cast<CGamePageItem*>(item)->m_GamePage.szDisplayName, LEN_PAGE);
      image = IND_PAGE;
      break;
    case ItemGenre_Server:
      title = GetGameItemTitle(static_cast<CGameServerItem*>(item));
      image = IND_SERVER;
      break;
    default:
      return;
  }
  SetItemText(item->m_hTreeItem, title);
  SetItemImage(item->m_hTreeItem, image, image);
}

void CServerListView::OnGameItemDelete(CGameListItem* item) {
  if (item->m_hTreeItem == nullptr) return;
  DeleteItem(item->m_hTreeItem);
  item->m_hTreeItem = nullptr;
  // Deleting a row takes its child rows with it, so the placeholder handle is dead too and must be
  // dropped.
  if (item->GetItemGenre() == ItemGenre_Kind) static_cast<CGameKindItem*>(item)->m_hItemAttachUpdate = nullptr;
}

void CServerListView::OnGameKindFinish(WORD wKindID) {
  CServerListData* store = CServerListData::GetInstance();
  CGameKindItem* kind = store != nullptr ? store->SearchGameKind(wKindID) : nullptr;
  // A placeholder still present means no server row replaced it, so its downloading text changes
  // to say there are none.
  if (kind != nullptr && kind->m_hItemAttachUpdate != nullptr) SetItemText(kind->m_hItemAttachUpdate, TEXT("暂无!"));
}

void CServerListView::OnGameItemFinish() {
  CServerListData* store = CServerListData::GetInstance();
  if (store != nullptr)
    for (const auto& [id, type] : store->GetTypeItems())
      if (type->m_hTreeItem != nullptr) ExpandListItem(type->m_hTreeItem);
  ExpandListItem(m_hItemGameList);
  EnsureVisible(m_hItemGameList);
  if (CMissionList* mission = CMissionList::GetInstance()) mission->RequestOnLineCount();
  CPlatformFrame* frame = CPlatformFrame::GetInstance();
  if (store != nullptr && frame != nullptr) frame->SetOnlineTotal(store->GetOnLineCount());
  // Reusing the same timer id restarts the running timer instead of adding a second one, so
  // repeated finishes are harmless.
  SetTimer(IDI_ONLINE_REFRESH, UPDATE_ONLINE_ELAPSE_MS);
}

void CServerListView::OnTimer(UINT_PTR id) {
  // Other timer ids belong to the tree control itself and must reach it.
  if (id != IDI_ONLINE_REFRESH) {
    CTreeCtrl::OnTimer(id);
    return;
  }
  if (CMissionList* mission = CMissionList::GetInstance()) mission->RequestOnLineCount();
}

// Expands a closed row on a single press on its text. True swallows the press; false leaves it to
// the tree control, as for presses beside the text or on rows without children.
bool CServerListView::OnLButtonDownOnRow(CPoint point) {
  // Cleared at each press so that it describes the latest press only.
  m_hItemMouseExpand = nullptr;
  HTREEITEM row = HitTest(point);
  if (row == nullptr || !ItemHasChildren(row)) return false;
  // Focus and selection are set by hand, because a swallowed press never reaches the control's own
  // handling.
  SetFocus();
  SelectItem(row);
  CRect text;
  GetItemRect(row, &text, TRUE);
  if (!text.PtInRect(point)) return false;
  if ((GetItemState(row, TVIS_EXPANDED) & TVIS_EXPANDED) == 0) {
    // Remembered so that the second click of a double click does not close what the first has just
    // opened.
    m_hItemMouseExpand = row;
    Expand(row, TVE_EXPAND);
  }
  return true;
}

// On a closed row the first press expands and records it, and the double click then leaves it
// open. On an open row the press records nothing, so the double click collapses it.
bool CServerListView::OnLButtonDblClkOnRow(CPoint point) {
  HTREEITEM row = HitTest(point);
  if (row == nullptr || !ItemHasChildren(row)) return false;
  SetFocus();
  SelectItem(row);
  CRect text;
  GetItemRect(row, &text, TRUE);
  if (!text.PtInRect(point)) return false;
  if (row == m_hItemMouseExpand) return true;
  if ((GetItemState(row, TVIS_EXPANDED) & TVIS_EXPANDED) != 0) {
    m_hItemMouseExpand = nullptr;
    Expand(row, TVE_COLLAPSE);
  }
  return true;
}

LRESULT CServerListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  // The point is meaningful only for mouse messages, and only these two use it.
  if (message == WM_LBUTTONDOWN && OnLButtonDownOnRow(point)) return 0;
  if (message == WM_LBUTTONDBLCLK && OnLButtonDblClkOnRow(point)) return 0;
  return CTreeCtrl::WindowProc(message, wParam, lParam);
}

void CServerListView::OnClickRow() {
  CPoint cursor;
  // The click notification carries no position, so the row is found from the cursor.
  GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  HTREEITEM row = HitTest(cursor);
  if (row == nullptr) return;
  SelectItem(row);
  auto* item = reinterpret_cast<CGameListItem*>(GetItemData(row));
  if (item == nullptr) return;
  CPlatformFrame* frame = CPlatformFrame::GetInstance();
  // A server row enters its room; an assistant row opens its link; other rows are only selected.
  if (item->GetItemGenre() == ItemGenre_Server) {
    if (frame != nullptr) frame->GetRooms().Enter(static_cast<CGameServerItem*>(item));
    return;
  }
  if (item->GetItemGenre() != ItemGenre_Inside) return;
  CString section;
  // Id 3 reads section Assistant3, the same naming as in LoadAssistantSection.
  section.Format(TEXT("Assistant%ld"), static_cast<CGameInsideItem*>(item)->m_dwInsideID);
  TCHAR link[128] = {};
  GetPrivateProfileString(section, TEXT("AssistantLink"), TEXT(""), link, 128, GetIniPath());
  if (link[0] != 0 && frame != nullptr) frame->WebBrowse(link, false);
}

void CServerListView::OnSelectionChanged() {
  HTREEITEM row = GetSelectedItem();
  const auto* item = row != nullptr ? reinterpret_cast<const CGameListItem*>(GetItemData(row)) : nullptr;
  if (item == nullptr) return;
  // Kinds and pages lead to the same web page; selecting a type, server or assistant row opens
  // nothing.
  if (item->GetItemGenre() != ItemGenre_Kind && item->GetItemGenre() != ItemGenre_Page) return;
  CPlatformFrame* frame = CPlatformFrame::GetInstance();
  if (frame == nullptr) return;
  frame->WebBrowse(SiteLink(TEXT("/plaza")), false);
}

void CServerListView::OnItemExpanding(const NMTREEVIEW* info) {
  if (info->action != TVE_EXPAND) return;
  auto* item = reinterpret_cast<CGameListItem*>(GetItemData(info->itemNew.hItem));
  if (item == nullptr || item->GetItemGenre() != ItemGenre_Kind) return;
  auto* kind = static_cast<CGameKindItem*>(item);
  const DWORD now = DWORD(std::time(nullptr));
  // A kind expanded at second 1000 is not requested again at 1020, but is at 1030. The flag lets
  // the first expansion through whatever the time stamp holds.
  if (kind->m_bUpdateItem != 0 && now - kind->m_dwUpdateTime < SERVER_REQUEST_SPACE_S) return;
  kind->m_bUpdateItem = 1;
  kind->m_dwUpdateTime = now;
  if (CMissionList* mission = CMissionList::GetInstance()) mission->RequestKindServers(kind->m_GameKind.wKindID);
}

BOOL CServerListView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_NOTIFY) return CTreeCtrl::OnChildNotify(message, wParam, lParam, pResult);
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // Only the tree's own notifications are handled; FALSE passes the rest on.
  if (header == nullptr || header->hwndFrom != m_hWnd) return FALSE;
  switch (header->code) {
    case NM_CLICK: OnClickRow(); break;
    // The tree does not select on a right click by itself, so the row under the cursor is selected
    // here.
    case NM_RCLICK: {
      CPoint cursor;
      GetCursorPos(&cursor);
      ScreenToClient(&cursor);
      if (HTREEITEM row = HitTest(cursor)) SelectItem(row);
      break;
    }
    case TVN_SELCHANGED: OnSelectionChanged(); break;
    case TVN_ITEMEXPANDING: OnItemExpanding(reinterpret_cast<const NMTREEVIEW*>(lParam)); break;
    default: return FALSE;
  }
  // A zero result lets an expansion go ahead; nonzero would cancel it.
  if (pResult != nullptr) *pResult = 0;
  return TRUE;
}

BOOL CServerListView::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  CPoint cursor;
  GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  HTREEITEM row = HitTest(cursor);
  if (row == nullptr) return CTreeCtrl::OnSetCursor(wnd, hitTest, message);
  // Repaints only when the pointer reaches another row, since this message comes with every mouse
  // move.
  if (row != m_hTreeItemMouseHover) {
    m_hTreeItemMouseHover = row;
    Invalidate(FALSE);
  }
  ::SetCursor(LoadCursor(nullptr, IDC_HAND));
  return TRUE;
}

// OnPaint fills the whole background, so erasing first would only cause flicker.
BOOL CServerListView::OnEraseBkgnd(CDC*) { return TRUE; }

void CServerListView::OnSize(UINT type, int cx, int cy) {
  // The base call comes first so that the scroll position is read after the control has adjusted
  // to the new size.
  CTreeCtrl::OnSize(type, cx, cy);
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS};
  ::GetScrollInfo(m_hWnd, SB_VERT, &info);
  m_nYScroll = -info.nPos;
}

// Draws into a buffer in layers: white ground, grid lines, then for each row its highlight, arrow,
// icon and text.
void CServerListView::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  const CRect clip = paint.m_ps.rcPaint;
  CPaintPartBuffer part(paint, client);
  if (part.IsEmpty()) return;
  CDC& buffer = part.DC();

  buffer.FillSolidRect(&client, RGB(255, 255, 255));
  const int y0 = ROW_HEIGHT * (m_nYScroll / ROW_HEIGHT);
  for (int y = y0; y < client.Height(); y += ROW_HEIGHT) buffer.FillSolidRect(0, y, client.Width(), 1, GRID_COLOR);

  buffer.SetBkMode(TRANSPARENT);
  buffer.SetTextColor(RGB(0, 0, 0));
  CSkinResourceManager* skin = CSkinResourceManager::GetInstance();
  // InitServerTreeView sets this style, which keeps the selection visible while another window has
  // the focus.
  const bool showSelection = (GetStyle() & TVS_SHOWSELALWAYS) != 0 || GetFocus() == this;
  // The arrow picture holds two states side by side: the left half for closed rows, the right half
  // for open ones.
  const int arrowWidth = m_ImageArrow.IsNull() ? 0 : m_ImageArrow.GetWidth() / 2;
  for (HTREEITEM row = GetFirstVisibleItem(); row != nullptr; row = GetNextVisibleItem(row)) {
    CRect text;
    GetItemRect(row, &text, TRUE);
    // Rows come from top to bottom, so the first one below the client area ends the loop.
    if (text.top >= client.bottom) break;
    if (text.top >= clip.bottom) continue;
    // Starts one pixel below the row's top to leave the grid line uncovered. Selection wins over
    // hover.
    const CRect band(0, text.top + 1, client.Width(), text.bottom);
    if ((GetItemState(row, TVIS_SELECTED) & TVIS_SELECTED) != 0 && showSelection) {
      buffer.FillSolidRect(&band, SELECT_COLOR);
    } else if (row == m_hTreeItemMouseHover && CSkinRenderManager::GetInstance() != nullptr) {
      buffer.FillSolidRect(&band, CSkinRenderManager::GetInstance()->RenderColor(0.36, 1.0));
    }
    if (ItemHasChildren(row) && arrowWidth > 0) {
      const bool expanded = (GetItemState(row, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
      m_ImageArrow.DrawImage(&buffer, text.left - arrowWidth - 25,
                             text.top + 1 + (ROW_HEIGHT - m_ImageArrow.GetHeight()) / 2, arrowWidth,
                             m_ImageArrow.GetHeight(), expanded ? arrowWidth : 0, 0);
    }
    int image = 0, selected = 0;
    GetItemImage(row, image, selected);
    // The icon starts 21 pixels left of the text and, in a 26-pixel row, 5 pixels below its top: 1
    // for the grid line and 4 to centre 18 pixels.
    m_ImageList.Draw(&buffer, image, CPoint(text.left - 18 - 3, text.top + 1 + (ROW_HEIGHT - 18) / 2), ILD_TRANSPARENT);
    const auto* item = reinterpret_cast<const CGameListItem*>(GetItemData(row));
    const bool bold = row == m_hItemGameList || (item != nullptr && item->GetItemGenre() == ItemGenre_Type);
    // A font is chosen for each row because the buffer keeps the one selected for the row before.
    if (bold) buffer.SelectObject(&m_FontBold);
    else if (skin != nullptr) ::SelectObject(buffer.m_hDC, skin->GetDefaultFont());
    CRect textRect = text;
    // Widened to the client edge so that the text is not cut at the rectangle the tree measured.
    textRect.right = client.right;
    buffer.DrawText(GetItemText(row), &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
  part.Present();
}
