#pragma once
// The program's web pane: the plaza (home) view and the publicity panes of
// the logon window, the main window and the rooms. The page is rendered by
// the web process inside the pane (CWebPane); while it loads the pane is
// white with the picture "LOAD_STATUS" centred. With a frame colour the
// page sits one pixel inside a frame of that colour.

#include "image/CPngImage.h"
#include "platform/webview/CWebPane.h"
#include "platform/win32/WinGdi.h"

class CPlazaViewItem : public CWebPane {
public:
  CPlazaViewItem();
  ~CPlazaViewItem() override;

  BOOL Create(CWnd* parent, UINT id);
  // A one-pixel frame of that colour around the pane; CLR_INVALID (the
  // initial value) draws none.
  void SetBorderColor(COLORREF color);
  COLORREF GetBorderColor() const { return m_crBorder; }

  static CPlazaViewItem* GetInstance() { return m_pPlazaViewItem; }

protected:
  void GetBrowserRect(CRect& rect) override;
  void DrawLoading(CDC& dc, const CRect& client) override;
  void DrawAddress(CDC& dc, const CRect& client) override;

private:
  void DrawFrame(CDC& dc, const CRect& client);

  BYTE m_bInitDialog = 0;
  COLORREF m_crBorder = CLR_INVALID;
  CPngImage m_ImageLoading;

  static CPlazaViewItem* m_pPlazaViewItem;
};
