/*
 * Shows three image buttons and ends the modal dialog with the answer tied to the one pressed.
 * kButtons joins each command id to its image, position and result, and drives both the setup and
 * the command handling. The close button and a cancel both answer PLAY_GUIDE_CLOSED.
 */
#include "lobby/room/CDlgPlayGuide.h"

#include "lobby/room/RoomPopupPanel.h"
#include "platform/mfc/AfxResource.h"

namespace {

constexpr int GUIDE_WIDTH = 235;
constexpr int GUIDE_HEIGHT = 295;

struct tagPlayButton {
  UINT id;
  UINT bitmap;
  LPCWSTR png;
  int y;
  int result;
};

constexpr tagPlayButton kButtons[] = {
    {IDC_PLAY_RATED, 270, u"BT_PLAY_GAME_BUTTON_1", 55, PLAY_GUIDE_RATED},
    {IDC_PLAY_ORDINARY, 271, u"BT_PLAY_GAME_BUTTON_2", 120, PLAY_GUIDE_ORDINARY},
    {IDC_PLAY_FOUR_CHAIRS, 272, u"BT_PLAY_GAME_BUTTON_3", 185, PLAY_GUIDE_FOUR_CHAIRS},
};

} // namespace

CDlgPlayGuide::CDlgPlayGuide(CWnd* parent) : CSkinDialog(IDD_PLAY_GUIDE, parent) {}

CDlgPlayGuide::~CDlgPlayGuide() = default;

BOOL CDlgPlayGuide::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  SetUpPopupPanel(*this, m_btClose, nullptr, GUIDE_WIDTH, GUIDE_HEIGHT);
  const HINSTANCE module = AfxGetResourceHandle();
  // m_btPlay and kButtons share the index, so another table row also needs a larger array and loop
  // bound.
  for (int i = 0; i < 3; ++i) {
    m_btPlay[i].SubclassDlgItem(kButtons[i].id, this);
    m_btPlay[i].SetButtonImage(kButtons[i].bitmap, kButtons[i].png, module);
    m_btPlay[i].SetWindowPos(nullptr, 55, kButtons[i].y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  if (m_bHideRatedGame != 0)
    m_btPlay[0].ShowWindow(SW_HIDE);
  return TRUE;
}

BOOL CDlgPlayGuide::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id == IDC_PANEL_CLOSE) {
    EndDialog(PLAY_GUIDE_CLOSED);
    return TRUE;
  }
  for (const tagPlayButton& button : kButtons)
    if (button.id == id) {
      EndDialog(button.result);
      return TRUE;
    }
  return CSkinDialog::OnCommand(wParam, lParam);
}
