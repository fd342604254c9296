#pragma once
// The game-list tree of the main window: rows for the stored types, kinds,
// pages and servers (the store's sink), a game-list root, an assistant
// section read from "Collocate\Collocate.INI" of the work directory, and a
// 10-minute refresh of the online counts. It paints itself.

#include <unordered_map>

#include "containers/CDArray.h"
#include "image/CPngImage.h"
#include "lobby/base/IServerListDataSink.h"
#include "lobby/shell/CGameInsideItem.h"
#include "platform/mfc/CFont.h"
#include "platform/mfc/CImageList.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CTreeCtrl.h"

class CGameKindItem;
class CGameServerItem;

class CServerListView : public CTreeCtrl, public IServerListDataSink {
public:
  static constexpr UINT_PTR IDI_ONLINE_REFRESH = 100;
  static constexpr UINT UPDATE_ONLINE_ELAPSE_MS = 600000;
  static constexpr int ROW_HEIGHT = 26;
  // Image list indexes.
  static constexpr int IND_ROOT = 0, IND_TYPE = 1, IND_NODE = 2, IND_KIND_UNKNOW = 3, IND_KIND_UPDATE = 5,
                       IND_SERVER = 7, IND_PAGE = 10, IND_ASSISTANT = 11;

  CServerListView();
  ~CServerListView() override;

  void InitServerTreeView();
  void ExpandAllItems(HTREEITEM hTreeItem);
  void ExpandListItem(HTREEITEM hTreeItem);
  HTREEITEM GetGameListRoot() const { return m_hItemGameList; }
  HTREEITEM GetAssistantRoot() const { return m_hItemAssistant; }

  void OnGameItemFinish() override;
  void OnGameKindFinish(WORD wKindID) override;
  void OnGameItemInsert(CGameListItem* pGameListItem) override;
  void OnGameItemUpdate(CGameListItem* pGameListItem) override;
  void OnGameItemDelete(CGameListItem* pGameListItem) override;

  // The tree's own notifications (click, right click, selection changed,
  // item expanding), reflected to it by its parent.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // Texts of the rows, as shown.
  static CString GetLoadInfoOfServer(DWORD dwOnLineCount, DWORD dwFullCount);
  CString GetGameItemTitle(const CGameKindItem* pGameKindItem) const;
  CString GetGameItemTitle(const CGameServerItem* pGameServerItem) const;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnTimer(UINT_PTR id) override;

private:
  static CString GetCountText(DWORD dwOnLineCount, DWORD dwFullCount);
  CString GetIniPath() const;
  void LoadAssistantSection();
  HTREEITEM InsertRow(HTREEITEM parent, CGameListItem* item, LPCTSTR title, int image);
  HTREEITEM ParentRowOf(const CGameListItem* item) const;
  void DeleteUpdateItem(CGameListItem* item);
  int GetGameImageIndex(CGameKindItem* pGameKindItem);
  bool OnLButtonDownOnRow(CPoint point);
  bool OnLButtonDblClkOnRow(CPoint point);
  void OnClickRow();
  void OnSelectionChanged();
  void OnItemExpanding(const NMTREEVIEW* info);

  int m_nYScroll = 0;
  HTREEITEM m_hItemGameList = nullptr;
  HTREEITEM m_hItemAssistant = nullptr;
  CDArray<CGameInsideItem*> m_GameInsideItemArray;
  CFont m_FontBold;
  CPngImage m_ImageArrow;
  CImageList m_ImageList;
  std::unordered_map<WORD, int> m_GameImageMap;
  HTREEITEM m_hTreeItemMouseHover = nullptr;
  HTREEITEM m_hItemMouseExpand = nullptr;
};
