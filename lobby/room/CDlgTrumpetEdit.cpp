/*
 * Edits a trumpet in a window that is hidden rather than destroyed between uses. SetRoom supplies
 * the room window and the sender, PrepareShow resets and shows the editor, and OnOK checks the
 * text and passes the sender just the trumpet kind. Text and colour stay in members behind
 * getters, so both must be current before that call.
 */
#include "lobby/room/CDlgTrumpetEdit.h"

#include "lobby/room/CDlgChatColor.h"
#include "lobby/room/CRoomTrumpets.h"
#include "platform/cordwain/CInformation.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CBrush.h"
#include "platform/mfc/CPen.h"
#include "protocol/HallChatRecords.h"
#include "protocol/StoreRecords.h"
#include "protocol/TrumpetRecords.h"

namespace {

constexpr int EDITOR_WIDTH = 423;
constexpr int EDITOR_HEIGHT = 278;
constexpr UINT IDB_TRUMPET_EXPRESSION = 306;
constexpr UINT IDB_TRUMPET_COLOR = 307;

}  // namespace

CDlgTrumpetEdit::CDlgTrumpetEdit() : CSkinDialog(IDD_TRUMPET_EDIT) {}

// The window goes here, while the control members attached to its children still exist.
CDlgTrumpetEdit::~CDlgTrumpetEdit() {
  if (m_hWnd != nullptr)
    DestroyWindow();
}

// DDX_Control attaches each control on the first pass; later passes just move the two strings
// between members and controls.
void CDlgTrumpetEdit::DoDataExchange(CDataExchange* dx) {
  CSkinDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_TRUMPET_TEXT, m_TrumpetEdit);
  DDX_Control(dx, IDC_TRUMPET_DESCRIBE, m_DescribeText);
  DDX_Control(dx, IDC_TRUMPET_SMALL, m_btSmall);
  DDX_Control(dx, IDC_TRUMPET_BIG, m_btBig);
  DDX_Control(dx, IDC_TRUMPET_EXPRESSION, m_btExpression);
  DDX_Control(dx, IDC_TRUMPET_COLOR, m_btColor);
  DDX_Control(dx, IDOK, m_btOK);
  DDX_Control(dx, IDCANCEL, m_btClose);
  DDX_Text(dx, IDC_TRUMPET_TEXT, m_strTrumpetText);
  DDX_Text(dx, IDC_TRUMPET_DESCRIBE, m_strDescribe);
}

BOOL CDlgTrumpetEdit::OnInitDialog() {
  // The base call runs DoDataExchange, so the buttons and the edit below are attached before they
  // are set up.
  CSkinDialog::OnInitDialog();
  SetWindowPos(nullptr, 0, 0, EDITOR_WIDTH, EDITOR_HEIGHT, SWP_NOMOVE | SWP_NOZORDER);
  m_btExpression.SetButtonImage(IDB_TRUMPET_EXPRESSION, u"BT_CHAT_BUTTON_1", AfxGetResourceHandle(), true);
  m_btColor.SetButtonImage(IDB_TRUMPET_COLOR, u"BT_CHAT_BUTTON_2", AfxGetResourceHandle(), true);
  m_TrumpetEdit.LimitText(TRUMPET_TEXT_LENGTH);
  SetWindowText(u"喇叭喊话");
  return TRUE;
}

void CDlgTrumpetEdit::PrepareShow() {
  if (m_hWnd == nullptr)
    return;
  CRect own;
  GetWindowRect(&own);
  // Without a live room window the screen is the area to centre in. For a room at left 100 and
  // 1000 wide, an editor 423 wide goes to 100 + 577 / 2 = 388.
  CRect over(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
  if (m_pRoomWindow != nullptr && m_pRoomWindow->m_hWnd != nullptr)
    m_pRoomWindow->GetWindowRect(&over);
  SetWindowPos(nullptr, over.left + (over.Width() - own.Width()) / 2, over.top + (over.Height() - own.Height()) / 2,
               0, 0, SWP_NOSIZE | SWP_NOZORDER);
  CheckRadioButton(IDC_TRUMPET_SMALL, IDC_TRUMPET_BIG, IDC_TRUMPET_SMALL);
  // CheckRadioButton sends no click, so OnSmallTrumpet does not run and the description is set
  // here.
  SetDescribe(TRUMPET_TEXT_LENGTH, false);
  // Emptied before UpdateData(FALSE), which writes this string into the edit.
  m_strTrumpetText.Empty();
  UpdateData(FALSE);
  ShowWindow(SW_SHOW);
  m_TrumpetEdit.SetFocus();
}

// Changes just the member; the caller shows it with UpdateData(FALSE). Both texts take maxLength
// through their single %d, so a new wording must keep it.
void CDlgTrumpetEdit::SetDescribe(int maxLength, bool big) {
  m_strDescribe.Format(big ? u"消耗一个大喇叭道具。每条消息不得超过%d个字，消息将在房间大厅内和所有对局室的聊天框内以醒目的方式显示。"
                           : u"消耗一个小喇叭道具。每条消息不得超过%d个字，消息将在房间大厅内的聊天框内以醒目的方式显示。",
                       maxLength);
}

BOOL CDlgTrumpetEdit::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  switch (id) {
    case IDC_TRUMPET_SMALL:
      OnSmallTrumpet();
      return TRUE;
    case IDC_TRUMPET_BIG:
      OnBigTrumpet();
      return TRUE;
    case IDC_TRUMPET_COLOR:
      OnColorButton();
      return TRUE;
    case IDC_TRUMPET_EXPRESSION:
      // The editor is both the parent and the sink: a pick comes back through OnExpressionSelect.
      m_ExpressionPicker.Show(this, m_btExpression, this);
      return TRUE;
    default:
      // IDOK and IDCANCEL pass through here to the base class, which calls OnOK and OnCancel.
      return CSkinDialog::OnCommand(wParam, lParam);
  }
}

void CDlgTrumpetEdit::OnSmallTrumpet() {
  SetDescribe(TRUMPET_TEXT_LENGTH, false);
  UpdateData(FALSE);
}

void CDlgTrumpetEdit::OnBigTrumpet() {
  SetDescribe(TRUMPET_TEXT_LENGTH, true);
  UpdateData(FALSE);
}

void CDlgTrumpetEdit::OnExpressionSelect(const CExpression* expression, WORD) {
  CExpressionPicker::AppendShortcut(m_TrumpetEdit, expression);
}

// The colour dialog on the trumpet colour; the edit draws its text in it.
void CDlgTrumpetEdit::OnColorButton() {
  CDlgChatColor dialog(m_crTrumpetColor, this);
  if (dialog.DoModal() != IDOK)
    return;
  m_crTrumpetColor = dialog.GetColor();
  // The repaint makes the edit ask OnCtlColor again, which supplies the new colour.
  m_TrumpetEdit.Invalidate(TRUE);
  m_TrumpetEdit.SetFocus();
}

HBRUSH CDlgTrumpetEdit::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  HBRUSH brush = CSkinDialog::OnCtlColor(dc, wnd, ctlColor);
  // Set after the base call so that this colour wins. Comparing handles also matches another CWnd
  // object for the same edit.
  if (ctlColor == CTLCOLOR_EDIT && wnd != nullptr && wnd->GetSafeHwnd() == m_TrumpetEdit.GetSafeHwnd())
    dc->SetTextColor(m_crTrumpetColor);
  return brush;
}

void CDlgTrumpetEdit::OnDrawClientArea(CDC* pDC, int nWidth, int nHeight) {
  CSkinDialog::OnDrawClientArea(pDC, nWidth, nHeight);
  if (m_TrumpetEdit.GetSafeHwnd() == nullptr)
    return;
  CRect edit;
  m_TrumpetEdit.GetWindowRect(&edit);
  ScreenToClient(&edit);
  // One pixel outward puts the frame on the dialog's own surface, where the edit does not cover
  // it: 10 to 110 becomes 9 to 111.
  edit.InflateRect(1, 1);
  CPen pen(PS_SOLID, 1, RGB(120, 120, 120));
  CPen* oldPen = pDC->SelectObject(&pen);
  // A null brush leaves the inside of the rectangle unpainted.
  CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
  pDC->Rectangle(&edit);
  pDC->SelectObject(oldBrush);
  // The pen is local and must leave the DC before its destructor deletes it, as GDI does not
  // delete a selected pen.
  pDC->SelectObject(oldPen);
}

void CDlgTrumpetEdit::OnOK() {
  // Whatever is not a checked small button counts as big.
  const WORD kind = IsDlgButtonChecked(IDC_TRUMPET_SMALL) == BST_CHECKED ? PROPERTY_ID_SMALL_TRUMPET
                                                                        : PROPERTY_ID_BIG_TRUMPET;
  // Read before the checks and the send, since SendTrumpet receives no text. A refused text stays
  // in the member too.
  m_TrumpetEdit.GetWindowText(m_strTrumpetText);
  CInformation information(this);
  if (m_strTrumpetText.IsEmpty()) {
    information.ShowMessageBox(u"输入内容不能为空！", MB_ICONWARNING, 0);
    return;
  }
  // LimitText binds typing but not text set by code, so the length is tested again. It counts
  // UTF-16 units: a character outside the basic plane counts as two.
  if (m_strTrumpetText.GetLength() > TRUMPET_TEXT_LENGTH) {
    CString text;
    text.Format(u"输入内容最多为%d个字符！", TRUMPET_TEXT_LENGTH);
    information.ShowMessageBox(text, MB_ICONWARNING, 0);
    return;
  }
  if (m_pTrumpets != nullptr)
    m_pTrumpets->SendTrumpet(kind);
  // Hidden without the base OnOK, which would end the dialog, so that PrepareShow can reuse the
  // window. This happens without a sender too.
  ShowWindow(SW_HIDE);
}

// Text and colour stay in the members; the next PrepareShow empties the text and keeps the colour.
void CDlgTrumpetEdit::OnCancel() { ShowWindow(SW_HIDE); }
