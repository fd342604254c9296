/*
 * Asks for the title and information text of a game record and keeps both for the caller. The
 * constructor selects the resource module, OnInitDialog lays out the controls, and OnCommand ends
 * the dialog. The save button copies both texts before it ends with 0; the close button ends with
 * -1 and leaves them empty.
 */
#include "game/CDlgManualSave.h"

#include "game/CChessBoard.h"
#include "game/DialogLayout.h"
#include "platform/mfc/DialogKeys.h"

namespace {

// Pixel places of the controls.
constexpr tagControlPlace kPlaces[] = {{552, 29, 143, 371, 186},
                                       {1067, 29, 77, 371, 23},
                                       {1068, 29, 50, 174, 17},
                                       {1069, 29, 116, 174, 17},
                                       {1142, 171, 338, 80, 24}};

constexpr UINT IDB_CLOSE = 181;

}  // namespace

CDlgManualSave::CDlgManualSave() : CSkinDialog(IDD_MANUAL_SAVE) { UseStonewickResources(); }

void CDlgManualSave::DoDataExchange(CDataExchange* dx) {
  CSkinDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_TITLE, m_edTitle);
  DDX_Control(dx, IDC_SAVE, m_btSave);
}

BOOL CDlgManualSave::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  const HINSTANCE module = UseStonewickResources();
  SetWindowPos(nullptr, 0, 0, 428, 411, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowText(u"棋谱信息保存");
  PlaceControls(*this, kPlaces);
  m_btClose.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), this, IDC_CLOSE);
  m_btClose.SetButtonImage(IDB_CLOSE, module);
  CRect client;
  GetClientRect(&client);
  // Read only after the image is set, because the place depends on the cell width: in a client 428
  // wide, a cell 20 wide goes to x = 428 - 15 - 20 = 393.
  const CSize close = m_btClose.GetCellSize();
  m_btClose.SetWindowPos(nullptr, client.Width() - 15 - close.cx, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  return TRUE;
}

BOOL CDlgManualSave::PreTranslateMessage(MSG* msg) {
  if (DeliverDialogKeys(msg, true)) return TRUE;
  return CSkinDialog::PreTranslateMessage(msg);
}

BOOL CDlgManualSave::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_SAVE) {
    GetDlgItemText(IDC_TITLE, m_strTitle);
    GetDlgItemText(IDC_INFO, m_strInfo);
    EndDialog(0);
    return TRUE;
  }
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_CLOSE) {
    EndDialog(-1);
    return TRUE;
  }
  return CSkinDialog::OnCommand(wParam, lParam);
}
