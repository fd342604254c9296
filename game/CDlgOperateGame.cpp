/*
 * Lets the operator choose one operation on a published game and hands it back as the dialog's end
 * value. OnCommand routes the buttons to handlers, which put the data of their operation, if it
 * has some, into public members and then call EndDialog. The result radios only fill
 * m_cbGameResult; a later click on the conclude button uses it. The caller reads the members after
 * the dialog has ended, so they must be filled before EndDialog.
 */
#include "game/CDlgOperateGame.h"

#include "game/CChessBoard.h"
#include "game/DialogLayout.h"
#include "game/DialogValues.h"
#include "platform/cordwain/CInformation.h"

namespace {

// Pixel places of the controls.
constexpr tagControlPlace kPlaces[] = {
    {1023, 71, 215, 48, 15}, {1024, 282, 215, 48, 15}, {1025, 183, 215, 36, 15}, {1026, 71, 242, 141, 15},
    {1027, 140, 276, 104, 23}, {1060, 71, 183, 117, 12}, {1064, 8, 167, 381, 5}, {1063, 8, 122, 381, 5},
    {1028, 140, 135, 104, 23}, {1030, 140, 87, 104, 23}, {362, 26, 50, 351, 23}, {1029, 98, 338, 197, 23},
    {1065, 8, 305, 381, 5}, {1061, 23, 317, 347, 12}, {1066, 8, 368, 381, 5}, {363, 107, 392, 62, 18},
    {1031, 192, 390, 146, 20}, {1062, 14, 395, 77, 12},
};

bool Confirmed(LPCTSTR question) { return ShowInformation(question, MB_ICONQUESTION | MB_YESNO, 0) == IDYES; }

}  // namespace

CDlgOperateGame::CDlgOperateGame() : CSkinDialog(IDD_OPERATE_GAME) {}

void CDlgOperateGame::DoDataExchange(CDataExchange* dx) {
  CSkinDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_EDIT_DESCRIPTION, m_btEditDescription);
  DDX_Control(dx, IDC_CONCLUDE_BET, m_btConcludeBet);
  DDX_Control(dx, IDC_CONCLUDE_GAME, m_btConcludeGame);
  DDX_Control(dx, IDC_DESCRIPTION, m_edDescription);
  DDX_Control(dx, IDC_DISMISS_ALL, m_btDismissAll);
  DDX_Control(dx, IDC_RECORD_TABLE, m_edRecordTable);
  DDX_Control(dx, IDC_LOAD_BET_RECORD, m_btLoadBetRecord);
}

BOOL CDlgOperateGame::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  UseStonewickResources();
  SetWindowPos(nullptr, 0, 0, 401, 486, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowText(u"管理发布的棋局");
  PlaceControls(*this, kPlaces);
  // 39 characters and the terminator fill the 40 of m_szDescription.
  m_edDescription.LimitText(39);
  m_edDescription.SetWindowText(u"");
  return TRUE;
}

BOOL CDlgOperateGame::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) != BN_CLICKED) return CSkinDialog::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case IDC_WIN: OnWin(); return TRUE;
    case IDC_LOSE: OnLose(); return TRUE;
    case IDC_DRAW: OnDraw(); return TRUE;
    case IDC_DISMISS: OnDismiss(); return TRUE;
    case IDC_EDIT_DESCRIPTION: OnEditDescription(); return TRUE;
    case IDC_CONCLUDE_BET: OnConcludeBet(); return TRUE;
    case IDC_CONCLUDE_GAME: OnConcludeGame(); return TRUE;
    case IDC_DISMISS_ALL: OnDismissAllGame(); return TRUE;
    case IDC_LOAD_BET_RECORD: OnLoadBetRecord(); return TRUE;
    default: return CSkinDialog::OnCommand(wParam, lParam);
  }
}

// Sets all four marks itself, so exactly one stays on, and keeps the result code apart from the
// control's place in the list: IDC_DISMISS comes fourth but gives 4, not 3.
void CDlgOperateGame::ChooseResult(UINT id, BYTE result) {
  for (UINT radio : {IDC_WIN, IDC_LOSE, IDC_DRAW, IDC_DISMISS}) {
    CheckDlgButton(radio, radio == id ? BST_CHECKED : BST_UNCHECKED);
  }
  m_cbGameResult = result;
}

void CDlgOperateGame::OnEditDescription() {
  ReadText(m_edDescription, m_szDescription, 40);
  EndDialog(static_cast<int>(RESULT_DESCRIPTION));
}

void CDlgOperateGame::OnConcludeBet() {
  if (Confirmed(u"你确实要 [ 截止竞猜投注 ] 吗？")) EndDialog(static_cast<int>(RESULT_CONCLUDE_BET));
}

void CDlgOperateGame::OnConcludeGame() {
  // 0xFF means no radio has been clicked yet; the dialog then stays open, so the caller gets no
  // RESULT_CONCLUDE_GAME without a result.
  if (m_cbGameResult == 0xFF) {
    ShowInformation(u"请选择棋局的结果", MB_ICONERROR, 0);
    return;
  }
  EndDialog(static_cast<int>(RESULT_CONCLUDE_GAME));
}

void CDlgOperateGame::OnDismissAllGame() {
  if (Confirmed(u"你确实要 [ 取消所有游戏和竞猜 ] 吗？")) EndDialog(static_cast<int>(RESULT_DISMISS_ALL));
}

void CDlgOperateGame::OnLoadBetRecord() {
  if (!Confirmed(u"你确实要 [ 加载未处理的竞猜记录 ] 吗？")) return;
  if (m_edRecordTable.GetSafeHwnd()) {
    m_wRecordTable = static_cast<WORD>(ReadDecimal(m_edRecordTable));
    // The operator counts tables from 1 and the member from 0, so 5 becomes 4. A 0 stays 0, as the
    // decrement would wrap the WORD to 65535.
    if (m_wRecordTable != 0) --m_wRecordTable;
  }
  EndDialog(static_cast<int>(RESULT_LOAD_BET_RECORD));
}
