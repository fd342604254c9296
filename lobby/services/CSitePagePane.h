#pragma once
// A page of the site shown inside a dialog page, by its title and site path,
// in a web pane over the page's whole client area.

#include "lobby/base/CPlazaViewItem.h"

class CSitePagePane {
public:
  // The title and the site path (each at most 31 characters).
  void SetBrowserInfo(LPCTSTR title, LPCTSTR path);
  LPCTSTR GetTitle() const { return m_szTitle; }
  CString GetBrowseAddress() const { return m_WebPane.GetBrowseAddress(); }

  // Creates the pane over the parent's client area and opens the page.
  void Open(CWnd* parent, UINT id);
  void Resize(int cx, int cy);

private:
  WCHAR m_szTitle[32] = {};
  WCHAR m_szPath[32] = {};
  CPlazaViewItem m_WebPane;
};
