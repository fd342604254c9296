#pragma once
// The plaza (home) view. Web pages cannot be embedded here: the view shows
// the page's address and opens it in the user's browser when clicked (only
// http:// and https:// addresses).

#include "platform/mfc/CString.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/WinGdi.h"

class CPlazaViewItem : public CWnd {
public:
  CPlazaViewItem();
  ~CPlazaViewItem() override;

  BOOL Create(CWnd* parent, UINT id);
  void Navigate(LPCTSTR url);
  // A one-pixel frame of that colour around the pane; CLR_INVALID (the
  // initial value) draws none.
  void SetBorderColor(COLORREF color);
  COLORREF GetBorderColor() const { return m_crBorder; }
  const CString& GetBrowseAddress() const { return m_strBrowseAddress; }
  // Hands the address to the browser; false when it is not a web address.
  bool OpenInBrowser() const;

  static CPlazaViewItem* GetInstance() { return m_pPlazaViewItem; }

protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnLButtonUp(UINT flags, CPoint point) override;

private:
  BYTE m_bInitDialog = 0;
  CString m_strBrowseAddress;
  COLORREF m_crBorder = CLR_INVALID;

  static CPlazaViewItem* m_pPlazaViewItem;
};
