/*
 * Runs the face picker: DoModal loads the template from this module, and OnInitDialog sizes the
 * window around the grid and creates the grid and buttons. The grid reports picks through
 * OnEventFaceSelect, which stores the face and enables OK. After the run, the chosen face stays in
 * m_wSelectFace for the caller.
 */
#include "platform/facelore/CDlgFaceSelect.h"

#include "platform/facelore/FaceloreResource.h"
#include "platform/mfc/AfxResource.h"

namespace {

constexpr int kColumns = 6;
constexpr int kMargin = 16;
constexpr int kButtonWidth = 76;
constexpr int kButtonHeight = 24;

}  // namespace

CDlgFaceSelect::CDlgFaceSelect(CWnd* parent) : CSkinDialog(FaceloreResource::IDD_FACE_SELECT, parent) {}

CDlgFaceSelect::~CDlgFaceSelect() = default;

INT_PTR CDlgFaceSelect::DoModal() {
  // The template is ours; the caller's module is current again before
  // OnInitDialog.
  m_hCallerModule = AfxGetResourceHandle();
  AfxSetResourceHandle(FaceloreResource::Module());
  const INT_PTR result = CSkinDialog::DoModal();
  // Repeats the switch back for a run that ended before OnInitDialog, as when the template fails
  // to load.
  AfxSetResourceHandle(m_hCallerModule);
  return result;
}

BOOL CDlgFaceSelect::OnInitDialog() {
  AfxSetResourceHandle(m_hCallerModule);
  CSkinDialog::OnInitDialog();
  SetWindowText(u"选择头像");

  m_FaceItemSelectWnd.SetAllowItemFull(m_bAllowItemFull);
  // Rounds up so a partly filled last row gets its space: 13 faces give (13 + 5) / 6 = 3 rows, 12
  // give 2.
  const int rows = (m_FaceItemSelectWnd.GetItemCount() + kColumns - 1) / kColumns;
  const int gridWidth = kColumns * CFaceItemSelectWnd::ITEM_CX;
  const int gridHeight = rows * CFaceItemSelectWnd::ITEM_CY;
  const int width = gridWidth + 2 * kMargin;
  const int buttonTop = kCaptionHeight + kMargin + gridHeight + kMargin;
  const int height = buttonTop + kButtonHeight + kMargin;

  CRect area(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
  if (CWnd* owner = GetWindow(GW_OWNER))
    owner->GetWindowRect(&area);
  SetWindowPos(nullptr, area.left + (area.Width() - width) / 2, area.top + (area.Height() - height) / 2, width, height,
               SWP_NOZORDER);

  m_FaceItemSelectWnd.Create(WS_VISIBLE,
                             CRect(kMargin, kCaptionHeight + kMargin, kMargin + gridWidth,
                                   kCaptionHeight + kMargin + gridHeight),
                             this, IDC_FACE_SELECT);
  m_FaceItemSelectWnd.SetFaceItemSelectEvent(this);
  m_FaceItemSelectWnd.SetSelectFace(m_wSelectFace);
  // Reads the choice back, so OK's state below follows what the grid holds and not what was asked
  // for.
  m_wSelectFace = m_FaceItemSelectWnd.GetSelectFace();

  const int right = width - kMargin;
  m_btOK = std::make_unique<CSkinButton>();
  m_btOK->Create(u"确 定", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                 CRect(right - 2 * kButtonWidth - 10, buttonTop, right - kButtonWidth - 10, buttonTop + kButtonHeight),
                 this, IDOK);
  m_btCancel = std::make_unique<CSkinButton>();
  m_btCancel->Create(u"取 消", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                     CRect(right - kButtonWidth, buttonTop, right, buttonTop + kButtonHeight), this, IDCANCEL);
  m_btOK->EnableWindow(m_wSelectFace != CFaceItemSelectWnd::INVALID_FACE);
  SetDefID(IDOK);
  return TRUE;
}

void CDlgFaceSelect::OnEventFaceSelect(WORD faceID) {
  m_wSelectFace = faceID;
  // The grid gets its event receiver before the buttons exist, so a pick reported that early must
  // find no button to enable.
  if (m_btOK != nullptr)
    m_btOK->EnableWindow(TRUE);
}

void CDlgFaceSelect::OnOK() {
  // Keeps the dialog open without a face, even if IDOK arrives while the button is disabled.
  if (m_wSelectFace == CFaceItemSelectWnd::INVALID_FACE)
    return;
  EndDialog(IDOK);
}
