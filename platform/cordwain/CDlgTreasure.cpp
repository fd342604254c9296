/*
 * Shows the player's silver, ingots and package items above a form for giving silver to another
 * player. The setters store what is shown, and OnInitDialog creates the edits and buttons. The
 * balances, labels and notice are not controls: OnDrawClientArea paints them afresh each time from
 * the stored values. The transfer button and Enter both end in OnTransfer, which only sets a
 * notice and leaves the window open.
 */
#include "platform/cordwain/CDlgTreasure.h"

#include "platform/cordwain/CordwainDialogRun.h"
#include "platform/cordwain/CordwainResource.h"
#include "platform/cordwain/InputDialogLayout.h"
#include "platform/frameloom/CSkinResourceManager.h"

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 384;
constexpr int kMargin = 20;
constexpr int kLineHeight = 20;
constexpr int kBodyTop = CSkinDialog::kCaptionHeight + 12;
// The body shows at most this many package lines; the rest are summed up.
constexpr int kPackageLines = 5;
// Room for three fixed lines, five package lines and one spare, then a gap of 8: 9 * 20 + 8 = 188
// below kBodyTop. The form thus stays put however many items there are.
constexpr int kFormTop = kBodyTop + (3 + kPackageLines + 1) * kLineHeight + 8;
constexpr int kLabelWidth = 60;
constexpr int kEditHeight = 22;
constexpr int kButtonWidth = 76;
constexpr int kButtonHeight = 26;

}  // namespace

CDlgTreasure::CDlgTreasure(CWnd* parent) : CSkinDialog(CordwainResource::IDD_TREASURE, parent) {}

CDlgTreasure::~CDlgTreasure() = default;

void CDlgTreasure::SetTreasure(SCORE silver, DWORD ingot) {
  m_lSilver = silver;
  m_dwIngot = ingot;
}

void CDlgTreasure::SetPackage(std::vector<tagTreasurePackageItem> package) {
  m_Package = std::move(package);
  // Set even for an empty package, so that GetBodyLines can tell "no items" from "not known yet".
  m_bPackageKnown = true;
}

// Reaches the edit only in OnInitDialog, so it has to be set before DoModal.
void CDlgTreasure::SetTransferNickName(LPCTSTR nickname) { m_strNickName = nickname != nullptr ? nickname : u""; }

INT_PTR CDlgTreasure::DoModal() {
  // A notice from an earlier run would otherwise be painted again.
  m_strTransferNotice.Empty();
  return CordwainDialogRun::DoModal(*this);
}

// Builds the text lines from the current values on each call, at most eight of them: silver,
// ingots, the heading and up to five for the package.
std::vector<CString> CDlgTreasure::GetBodyLines() const {
  std::vector<CString> lines;
  CString line;
  line.Format(u"银两：%lld", static_cast<long long>(m_lSilver));
  lines.push_back(line);
  line.Format(u"元宝：%u", static_cast<unsigned>(m_dwIngot));
  lines.push_back(line);
  lines.push_back(CString(u"包裹中的道具："));
  if (!m_bPackageKnown) {
    lines.push_back(CString(u"  打开房间的道具商店后，这里列出包裹中的道具"));
    return lines;
  }
  if (m_Package.empty()) {
    lines.push_back(CString(u"  包裹中没有道具"));
    return lines;
  }
  // When the items don't all fit, one line is kept for the summary. Five kinds are all listed;
  // seven give four lines and a summary counting the other 3.
  const int shown = static_cast<int>(m_Package.size()) > kPackageLines ? kPackageLines - 1 : kPackageLines;
  for (int i = 0; i < static_cast<int>(m_Package.size()) && i < shown; ++i) {
    line.Format(u"  %s × %u", m_Package[i].strName.GetString(), static_cast<unsigned>(m_Package[i].wCount));
    lines.push_back(line);
  }
  if (static_cast<int>(m_Package.size()) > shown) {
    line.Format(u"  另有 %d 种道具，请在道具商店中查看", static_cast<int>(m_Package.size()) - shown);
    lines.push_back(line);
  }
  return lines;
}

BOOL CDlgTreasure::OnInitDialog() {
  CordwainDialogRun::RestoreResourceModule();
  CSkinDialog::OnInitDialog();
  SetWindowText(u"百宝箱");
  InputDialogLayout::CentreOnOwner(*this, kWidth, kHeight);

  const HFONT font = CSkinResourceManager::GetInstance()->GetDefaultFont();
  const int editLeft = kMargin + kLabelWidth;
  // OnDrawClientArea works out both rows with the same sums to place the labels, so a change here
  // must be made there too.
  const int firstRow = kFormTop + kLineHeight + 4;
  const int secondRow = firstRow + kEditHeight + 8;
  m_editNickName.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL,
                        CRect(editLeft, firstRow, kWidth - kMargin, firstRow + kEditHeight), this,
                        IDC_TRANSFER_NICKNAME);
  m_editAmount.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_NUMBER,
                      CRect(editLeft, secondRow, kWidth - kMargin, secondRow + kEditHeight), this, IDC_TRANSFER_AMOUNT);
  // New edit controls start with the system font, so the skin's font is set on both.
  for (CEdit* edit : {&m_editNickName, &m_editAmount})
    edit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  m_editNickName.LimitText(10);
  m_editAmount.LimitText(18);
  m_editNickName.SetWindowText(m_strNickName);

  // 384 - 16 - 26 = 342. From the right margin at 340, the close button spans 264 to 340 and the
  // transfer button 178 to 254, 10 apart.
  const int buttonTop = kHeight - 16 - kButtonHeight;
  const int right = kWidth - kMargin;
  m_btTransfer = std::make_unique<CSkinButton>();
  m_btTransfer->Create(u"赠送", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                       CRect(right - 2 * kButtonWidth - 10, buttonTop, right - kButtonWidth - 10,
                             buttonTop + kButtonHeight),
                       this, IDC_TRANSFER);
  m_btClose = std::make_unique<CSkinButton>();
  m_btClose->Create(u"关闭", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                    CRect(right - kButtonWidth, buttonTop, right, buttonTop + kButtonHeight), this, IDCANCEL);
  // Makes Enter press the transfer button; OnOK covers an IDOK that comes some other way.
  SetDefID(IDC_TRANSFER);
  (m_strNickName.IsEmpty() ? m_editNickName : m_editAmount).SetFocus();
  // FALSE keeps the focus just set: on the amount when a nickname was filled in, else on the
  // nickname.
  return FALSE;
}

BOOL CDlgTreasure::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Handled here for the transfer button alone; the close button's IDCANCEL goes on to the base
  // class.
  if (LOWORD(wParam) == IDC_TRANSFER) {
    OnTransfer();
    return TRUE;
  }
  return CSkinDialog::OnCommand(wParam, lParam);
}

// Enter in the form means the transfer, not closing the window.
void CDlgTreasure::OnOK() { OnTransfer(); }

void CDlgTreasure::OnTransfer() {
  CString nickname;
  m_editNickName.GetWindowText(nickname);
  // Trimmed first, so a nickname of blanks counts as missing.
  nickname.Trim();
  CString amount;
  m_editAmount.GetWindowText(amount);
  amount.Trim();
  if (nickname.IsEmpty())
    m_strTransferNotice = u"请输入接收银两的玩家昵称";
  else if (amount.IsEmpty())
    m_strTransferNotice = u"请输入赠送的银两数目";
  else
    m_strTransferNotice.Format(u"服务器暂不提供银两赠送，没有银两送给“%s”", nickname.GetString());
  // The notice is painted, not held in a control, so it appears only after a repaint.
  Invalidate(FALSE);
}

void CDlgTreasure::OnDrawClientArea(CDC* pDC, int nWidth, int) {
  pDC->SetTextColor(CSkinResourceManager::GetInstance()->GetTextColor());
  int top = kBodyTop;
  // Each line gets its own 20-pixel box, and text too wide for it ends in an ellipsis.
  for (const CString& line : GetBodyLines()) {
    CRect box(kMargin, top, nWidth - kMargin, top + kLineHeight);
    pDC->DrawText(line, &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    top += kLineHeight;
  }
  CRect title(kMargin, kFormTop, nWidth - kMargin, kFormTop + kLineHeight);
  pDC->DrawText(CString(u"赠送银两："), &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  const int firstRow = kFormTop + kLineHeight + 4;
  const int secondRow = firstRow + kEditHeight + 8;
  CRect receiver(kMargin, firstRow, kMargin + kLabelWidth, firstRow + kEditHeight);
  pDC->DrawText(CString(u"接收人："), &receiver, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  CRect amount(kMargin, secondRow, kMargin + kLabelWidth, secondRow + kEditHeight);
  pDC->DrawText(CString(u"数  目："), &amount, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (m_strTransferNotice.IsEmpty()) return;
  // Sits 6 below the amount row, 82 below kFormTop.
  const int noticeTop = secondRow + kEditHeight + 6;
  CRect notice(kMargin, noticeTop, nWidth - kMargin, noticeTop + 18);
  // Set after the other texts are drawn, so that only the notice is red.
  pDC->SetTextColor(RGB(196, 40, 40));
  pDC->DrawText(m_strTransferNotice, &notice, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}
