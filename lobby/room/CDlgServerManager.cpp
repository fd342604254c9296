/*
 * Carries a room's option record into edits and check boxes and back. OnInitDialog locks the rule
 * boxes and OK, then asks the host for the options; SetRoomOptions fills the controls and unlocks
 * OK; OnOK builds a new record from the controls, checks it, sends it and closes. kRuleBoxes
 * serves both directions, so a box sets the same bit it shows.
 */
#include "lobby/room/CDlgServerManager.h"

#include <cstring>

#include "lobby/base/FixedText.h"
#include "platform/cordwain/CInformation.h"
#include "platform/mfc/CDC.h"
#include "protocol/GameServerRecords.h"

namespace {

// A COLORREF holds red in its lowest byte: 0xCC red, 0xA5 green and 0x78 blue, a tan.
constexpr COLORREF PANEL_COLOR = 0x78A5CC;

struct tagLimitedEdit {
  UINT id;
  int limit;
};

// The limits bind what the user types, not text set by SetDlgItemText. Eight characters keep a
// typed score at 99999999 or less, which fits a 32-bit long.
constexpr tagLimitedEdit kEdits[] = {
    {IDC_OPTION_ATTACH_TYPE, 5}, {IDC_OPTION_ATTACH_NODE, 5}, {IDC_OPTION_SORT_ID, 5}, {IDC_OPTION_SERVER_NAME, 31},
    {IDC_OPTION_MIN_ENTER, 8},   {IDC_OPTION_MAX_ENTER, 8},   {IDC_OPTION_MIN_SIT, 8},
};

// A signed decimal number; what follows its digits is not read.
long ParseNumber(const CString& text) {
  const LPCWSTR p = text.GetString();
  int i = 0;
  const bool negative = p[i] == u'-';
  if (negative)
    ++i;
  // Reading stops at the first non-digit: "-12a" gives -12, while an empty text, " 5" and "+5" all
  // give 0.
  long value = 0;
  for (; p[i] >= u'0' && p[i] <= u'9'; ++i)
    value = value * 10 + (p[i] - u'0');
  return negative ? -value : value;
}

// Boxes that are offered whatever the editable bits say.
bool AlwaysEditable(UINT box) { return box == 9003 || box == 9021; }

} // namespace

// Bits 10, 11 and 15 to 17 have no row, so they are neither shown nor set by OnOK. The array size
// is repeated in the header and must change with the rows.
const tagRuleBox CDlgServerManager::kRuleBoxes[19] = {
    {0, 9006},  {1, 9004},  {2, 9005},  {3, 9014},  {4, 9002},  {5, 9001},  {6, 9007},
    {7, 9011},  {8, 9003},  {9, 9021},  {12, 9013}, {13, 9009}, {14, 9008}, {18, 9018},
    {19, 9017}, {20, 9015}, {21, 9016}, {22, 9012}, {23, 9019},
};

// Pen and brush are members because every paint uses them and OnCtlColor hands the brush out
// beyond its own call.
CDlgServerManager::CDlgServerManager(IRoomPanelHost* host, CWnd* parent)
    : CSkinDialog(IDD_SERVER_MANAGER, parent), m_pHost(host) {
  m_GreyPen.CreatePen(PS_SOLID, 1, 0xAAAAAA);
  m_BackBrush.CreateSolidBrush(PANEL_COLOR);
}

CDlgServerManager::~CDlgServerManager() = default;

BOOL CDlgServerManager::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  SetWindowText(u"服务器配置 -- （运行值）");
  m_btOK.SubclassDlgItem(IDOK, this);
  m_btCancel.SubclassDlgItem(IDCANCEL, this);
  for (const tagLimitedEdit& edit : kEdits)
    SendDlgItemMessage(edit.id, EM_LIMITTEXT, WPARAM(edit.limit), 0);
  for (const tagRuleBox& box : kRuleBoxes)
    GetDlgItem(box.uBoxID)->EnableWindow(FALSE);
  GetDlgItem(IDC_OPTION_KEPT)->EnableWindow(FALSE);
  // OK stays off until SetRoomOptions has filled the controls; an earlier press could send blank
  // number fields as 0.
  m_btOK.EnableWindow(FALSE);
  if (m_pHost != nullptr)
    m_pHost->SendPanelData(MDM_GR_MANAGE, SUB_GR_OPTIONS_REQUEST, nullptr, 0);
  return TRUE;
}

void CDlgServerManager::SetRoomOptions(const tagRoomOptions* options, DWORD editableRule) {
  if (options == nullptr || m_hWnd == nullptr)
    return;
  tagRoomOptions room;
  // Copied into a local record so that the fields are read from aligned storage, however options
  // is aligned. The pointer must cover a whole tagRoomOptions.
  std::memcpy(&room, options, sizeof room);
  // A zero without always leaves the edit untouched, blank on the first fill, and OnOK reads a
  // blank back as 0. The two entry scores show their zero.
  auto showNumber = [this](UINT id, long value, bool always) {
    if (value != 0 || always) {
      CString text;
      text.Format(u"%ld", value);
      SetDlgItemText(id, text);
    }
  };
  showNumber(IDC_OPTION_ATTACH_TYPE, room.wAttachType, false);
  showNumber(IDC_OPTION_ATTACH_NODE, room.wAttachNode, false);
  showNumber(IDC_OPTION_SORT_ID, room.wSortID, false);
  showNumber(IDC_OPTION_MIN_SIT, room.lMinSitScore, false);
  showNumber(IDC_OPTION_MIN_ENTER, room.lMinEnterScore, true);
  showNumber(IDC_OPTION_MAX_ENTER, room.lMaxEnterScore, true);
  const CString name = FixedText(room.szServerName, ROOM_NAME_CHARS);
  if (!name.IsEmpty())
    SetDlgItemText(IDC_OPTION_SERVER_NAME, name);
  for (const tagRuleBox& box : kRuleBoxes) {
    const DWORD bit = DWORD(1) << box.cbBit;
    // Row {12, 9013} tests mask 0x1000 in both words: editableRule enables the box, dwServerRule
    // checks it. A disabled box still keeps its check, so OnOK sends a rule the player may not
    // change as it was received.
    GetDlgItem(box.uBoxID)->EnableWindow((editableRule & bit) != 0 || AlwaysEditable(box.uBoxID));
    CheckDlgButton(box.uBoxID, (room.dwServerRule & bit) != 0 ? BST_CHECKED : BST_UNCHECKED);
  }
  // This box has no row in kRuleBoxes, so its state never enters the record.
  CheckDlgButton(IDC_OPTION_KEPT, BST_UNCHECKED);
  GetDlgItem(IDC_OPTION_KEPT)->EnableWindow(FALSE);
  m_btOK.EnableWindow(TRUE);
}

void CDlgServerManager::OnOK() {
  auto number = [this](UINT id) {
    CString text;
    GetDlgItemText(id, text);
    return ParseNumber(text);
  };
  // Starts zeroed because the rule bits below are only ORed in.
  tagRoomOptions room{};
  room.wAttachType = WORD(number(IDC_OPTION_ATTACH_TYPE));
  room.wAttachNode = WORD(number(IDC_OPTION_ATTACH_NODE));
  room.wSortID = WORD(number(IDC_OPTION_SORT_ID));
  room.lMinSitScore = LONG(number(IDC_OPTION_MIN_SIT));
  room.lMinEnterScore = LONG(number(IDC_OPTION_MIN_ENTER));
  room.lMaxEnterScore = LONG(number(IDC_OPTION_MAX_ENTER));
  for (const tagRuleBox& box : kRuleBoxes)
    if (IsDlgButtonChecked(box.uBoxID) == BST_CHECKED)
      room.dwServerRule |= DWORD(1) << box.cbBit;
  CString name;
  GetDlgItemText(IDC_OPTION_SERVER_NAME, name);
  CInformation information(this);
  // Both refusals return before EndDialog, so the dialog stays open with the user's input.
  if (name.IsEmpty()) {
    information.ShowMessageBox(u"游戏房间名字不能为空，请输入游戏房间名字", MB_ICONERROR);
    return;
  }
  // A maximum of 0 skips the comparison: minimum 500 with maximum 0 passes, 500 with 300 is
  // refused, and equal values pass.
  if (room.lMaxEnterScore != 0 && room.lMaxEnterScore < room.lMinEnterScore) {
    information.ShowMessageBox(u"进入房间最低成绩比最高成绩还高，将会造成任何玩家都不能进入", MB_ICONERROR);
    return;
  }
  CopyFixedText(room.szServerName, ROOM_NAME_CHARS, name);
  if (m_pHost != nullptr)
    m_pHost->SendPanelData(MDM_GR_MANAGE, SUB_GR_OPTIONS_SET, &room, sizeof room);
  EndDialog(IDOK);
}

void CDlgServerManager::OnDrawClientArea(CDC* pDC, int nWidth, int nHeight) {
  CSkinDialog::OnDrawClientArea(pDC, nWidth, nHeight);
  CPen* oldPen = pDC->SelectObject(&m_GreyPen);
  CBrush* oldBrush = pDC->SelectObject(&m_BackBrush);
  const RECT bands[] = {{20, 47, 510, 162}, {20, 172, 510, 320}, {20, 330, 510, 475}};
  for (const RECT& band : bands)
    pDC->RoundRect(band.left, band.top, band.right, band.bottom, 5, 5);
  // The old objects go back so that the DC does not keep the members selected after the paint.
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(oldPen);
}

// Labels, check boxes and the dialog ground get the same brush as the bands, and transparent text
// lets it show through. Edits go to the base class. The brush stays owned by the dialog.
HBRUSH CDlgServerManager::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (ctlColor != CTLCOLOR_STATIC && ctlColor != CTLCOLOR_DLG)
    return CSkinDialog::OnCtlColor(dc, wnd, ctlColor);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(CSkinDialog::GetTextColor());
  return HBRUSH(m_BackBrush);
}
