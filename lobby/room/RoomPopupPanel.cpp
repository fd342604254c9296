#include "lobby/room/RoomPopupPanel.h"

#include <cstdlib>

#include "platform/mfc/CWnd.h"
#include "platform/quilstone/CCommonService.h"

namespace {

constexpr WORD WORK_PATH_LENGTH = 260;

} // namespace

void PlacePopupPanel(CWnd& panel) {
  // The y value is drawn first.
  const int y = 300 + std::rand() % 200;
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
