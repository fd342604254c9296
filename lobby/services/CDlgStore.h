#pragma once
// The room's props store: the props on offer by category and page, bought
// for ingots or silver, and the package of props the user owns, used from
// its grid. Asks the logon server on main command 14 through a mission of
// its own; the props' names, prices and pictures come from the catalogue.

#include "containers/CDArray.h"
#include "image/CPngImage.h"
#include "platform/cordwain/CMissionItem.h"
#include "platform/cordwain/CMissionManager.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"
#include "platform/frameloom/CSkinTabCtrl.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "protocol/StoreRecords.h"

#include <map>
#include <memory>

class CItemvaultItem;

constexpr UINT IDD_DLG_STORE = 1420;
constexpr UINT IDC_STORE_PREV_PAGE = 1410;
constexpr UINT IDC_STORE_NEXT_PAGE = 1411;
constexpr UINT IDC_STORE_REFRESH = 1412;
constexpr UINT IDC_STORE_CLOSE = 1413;
constexpr UINT IDC_STORE_TAB = 1421;
constexpr UINT IDC_STORE_ITEM_FIRST = 1430;
constexpr UINT_PTR IDI_STORE_BALANCE = 333;

// Sent to the main window: wParam a WORD* property id, lParam a WORD* count
// to take off the current room's store package.
constexpr UINT WM_USE_PROPERTY = 0xA91;

class CDlgStore : public CSkinDialog, public CMissionItem {
public:
  static constexpr int TAB_COUNT = 6;
  static constexpr int TAB_ITEM_COUNT = 128;
  static constexpr int PAGE_ITEM_COUNT = 8;
  static constexpr int PAGE_COUNT = TAB_ITEM_COUNT / PAGE_ITEM_COUNT;
  static constexpr WORD NO_PACKAGE_CELL = 0xFFFF;
  // The package grid in client coordinates.
  static constexpr int PACKAGE_LEFT = 690;
  static constexpr int PACKAGE_TOP = 85;
  static constexpr int PACKAGE_RIGHT = 960;
  static constexpr int PACKAGE_BOTTOM = 445;
  static constexpr int PACKAGE_CELL = 45;
  static constexpr int PACKAGE_COLUMNS = 6;

  CDlgStore();
  ~CDlgStore() override;

  // Shows or hides the window, made at the first call, after starting the
  // item list (first time) or the package request.
  void ShowStore(bool show);
  bool IsListLoaded() const { return m_bListLoaded; }
  WORD GetPendingRequest() const { return m_wRequestCode; }

  // The owned count of a prop, 0 when none is owned.
  WORD GetPropertyCount(WORD propertyID) const;
  // Takes count props off the package; refreshes the page.
  void DecreaseProperty(WORD propertyID, WORD count);
  const CDArray<tagPropertyUserDataItem>& GetPackage() const { return m_Package; }

  // What the page shows.
  BYTE GetCurrentTab() const { return m_cbCurrentTab; }
  BYTE GetCurrentPage() const { return m_cbCurrentPage; }
  BYTE GetTabItemCount(int tab) const { return m_cbTabItemCount[tab]; }
  CItemvaultItem* GetTabItem(int tab, int index) const { return m_pTabItems[tab][index]; }
  WORD GetHoverCell() const { return m_wHoverCell; }
  DWORD GetShownIngot() const { return m_dwShownIngot; }
  LONGLONG GetShownSilver() const { return m_lShownSilver; }
  // The package index under a client point; NO_PACKAGE_CELL outside the grid.
  static WORD HitTestPackage(CPoint point);

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  bool OnMissionConnected(INT nErrorCode) override;
  bool OnMissionClosed(BYTE cbShutReason) override;
  bool OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) override;

protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnTimer(UINT_PTR id) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnDrawClientArea(CDC* pDC, int nWidth, int nHeight) override;
  void OnOK() override {}
  void OnCancel() override {}

  // The outside message box on the store; answers the button pressed.
  virtual int ShowStoreMessage(LPCTSTR text, UINT type, UINT seconds);
  // The outside number dialog; its result.
  virtual INT_PTR AskNumber(LPCTSTR prompt, UINT minimum, UINT maximum, UINT initial);

  void OnPrevPage();
  void OnNextPage();
  void OnBuyItem(int slot);
  void OnTabChange();
  void OnUsePackageItem(CPoint point);

private:
  struct tagSlotText {
    CString strName;
    CString strPrice;
    BYTE cbPriceKind = 0xFF;  // 0xFF: an empty slot
  };

  void ResetStore();
  void ActivateRequest(WORD requestCode);
  void ConcludeMission();
  DWORD GetOwnUserID() const;
  void TakeBalances();
  bool OnPropertyList(const BYTE* data, WORD size);
  bool OnPropertyPackage(const BYTE* data, WORD size);
  bool OnPropertyBought(const BYTE* data, WORD size);
  bool OnPropertyUsed(const BYTE* data, WORD size);
  void RefreshPage();
  void RectifyControl(int cx, int cy);
  int SearchPackage(WORD propertyID) const;
  void AddPackage(WORD propertyID, WORD count);
  void DrawPackage(CDC* dc);

  CItemvaultItem* m_pTabItems[TAB_COUNT][TAB_ITEM_COUNT] = {};
  BYTE m_cbTabItemCount[TAB_COUNT] = {};
  BYTE m_cbCurrentTab = 0;
  BYTE m_cbCurrentPage = 0;
  CDArray<tagPropertyUserDataItem> m_Package;
  bool m_bListLoaded = false;
  WORD m_wSelectedPropertyID = 0;
  WORD m_wSelectedCount = 0;
  WORD m_wRequestCode = 0;
  WORD m_wHoverCell = NO_PACKAGE_CELL;
  DWORD m_dwShownIngot = 0;
  LONGLONG m_lShownSilver = 0;
  tagSlotText m_SlotText[PAGE_ITEM_COUNT];

  // The package pictures, loaded when first drawn.
  CPngImage* GetSmallImage(const CItemvaultItem* item);
  std::map<WORD, std::unique_ptr<CPngImage>> m_SmallImages;

  CPngImage m_ImageHoverFrame;
  CPngImage m_ImagePackage;
  CPngImage m_ImagePriceKind;
  CPngImage m_ImageStorePrice;
  CPngImage m_ImageTreasure;

  CSkinTabCtrl m_TabCtrl;
  CToolTipCtrl m_ToolTip;
  CSkinButton m_btPrevPage;
  CSkinButton m_btNextPage;
  CSkinButton m_btRefresh;
  CSkinButton m_btClose;
  CSkinButton m_btItem[PAGE_ITEM_COUNT];

  CMissionManager m_MissionManager;
};
