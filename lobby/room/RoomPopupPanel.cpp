/*
 * Dresses a popup with a skinned close button in place of its own, moves popups to a random spot
 * and builds animation paths.
 */
#include "lobby/room/RoomPopupPanel.h"

#include <cstdlib>

#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CWnd.h"
#include "platform/quilstone/CCommonService.h"

namespace {

constexpr WORD WORK_PATH_LENGTH = 260;
constexpr UINT IDB_PANEL_CLOSE = 393;

} // namespace

void SetUpPopupPanel(CSkinDialog& panel, CSkinButton& close, LPCWSTR caption, int width, int height) {
  panel.ShowCloseButton(false);
  if (caption != nullptr)
    panel.SetWindowText(caption);
  panel.SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Read after the resize, because the close button's x is worked out from the new client width.
  CRect client;
  panel.GetClientRect(&client);
  close.SubclassDlgItem(IDC_PANEL_CLOSE, &panel);
  close.SetButtonImage(IDB_PANEL_CLOSE, AfxGetResourceHandle());
  CRect button;
  close.GetWindowRect(&button);
  // Leaves 15 pixels free at the right: a client width of 400 and a button 20 wide give x = 365.
  close.SetWindowPos(nullptr, client.Width() - button.Width() - 15, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void PlacePopupPanel(CWnd& panel) {
  // The y value is drawn first.
  const int y = 300 + std::rand() % 200;
  // x falls in 500 .. 799 and y in 300 .. 499.
  const int x = 500 + std::rand() % 300;
  panel.SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CString PanelAnimationPath(LPCWSTR name) {
  TCHAR work[WORK_PATH_LENGTH] = {};
  CCommonService::GetWorkDirectory(work, WORK_PATH_LENGTH);
  CString path;
  path.Format(u"%s/Animation/UI/%s", work, name);
  return path;
}
