/*
 * Supplies owner and title to ::MessageBox, falling back to no owner and an empty title; the help
 * id is ignored.
 */
#include "platform/mfc/AfxMessageBox.h"

#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CWinApp.h"

int AfxMessageBox(LPCTSTR text, UINT type, UINT) {
  CWnd* main = AfxGetMainWnd();
  CWinApp* app = AfxGetApp();
  return ::MessageBox(main ? main->m_hWnd : nullptr, text, app && app->m_pszAppName ? app->m_pszAppName : u"", type);
}
