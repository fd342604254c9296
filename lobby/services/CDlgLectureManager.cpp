/*
 * Shows a lecture record in a modal form and writes the user's changes back into that same record.
 * The record and mode are set before the dialog runs, and OnInitDialog fills the controls from
 * them. A combo change reaches the record at once, while the texts wait for ReadForm. The result
 * code passed to EndDialog tells the caller which action was chosen, and GetLectureInfo then gives
 * the data.
 */
#include "lobby/services/CDlgLectureManager.h"

#include "lobby/base/ComboItemValue.h"
#include "lobby/base/FixedText.h"
#include "lobby/base/ServiceMission.h"
#include "lobby/services/FormCombo.h"
#include "platform/cordwain/CInformation.h"

namespace {

constexpr int FORM_WIDTH = 495;
constexpr int FORM_HEIGHT = 405;

// A decimal number of an edit's text; 0 when it does not start with one.
}  // namespace

CDlgLectureManager::CDlgLectureManager(CWnd* parent) : CSkinDialog(IDD_LECTURE_MANAGER, parent) {}

void CDlgLectureManager::DoDataExchange(CDataExchange* dx) {
  CSkinDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_LECTURE_CREATE, m_btCreate);
  DDX_Control(dx, IDC_LECTURE_MODIFY, m_btModify);
  DDX_Control(dx, IDC_LECTURE_CANCEL, m_btCancel);
}

BOOL CDlgLectureManager::OnInitDialog() {
  // The base call comes first because MFC binds the button members through DoDataExchange there,
  // and the EnableWindow calls below need them bound.
  CSkinDialog::OnInitDialog();
  SetWindowPos(nullptr, 0, 0, FORM_WIDTH, FORM_HEIGHT, SWP_NOMOVE | SWP_NOZORDER);
  // The name limit of 10 leaves room for the terminator in the 11 characters that ReadForm copies;
  // 31 does the same for 32.
  SendDlgItemMessage(IDC_LECTURER_NAME, EM_LIMITTEXT, 10);
  SendDlgItemMessage(IDC_LECTURER_INFO, EM_LIMITTEXT, 31);
  SendDlgItemMessage(IDC_LECTURE_START, EM_LIMITTEXT, 31);
  SendDlgItemMessage(IDC_LECTURE_DESCRIPTION, EM_LIMITTEXT, 47);
  SetWindowText(TEXT("讲座管理"));

  FillComboItems(this, IDC_LECTURE_TYPE, {{TEXT("公开讲座"), 0}, {TEXT("社团内部讲座"), 1}, {TEXT("个人讲座"), 2}});
  FillComboItems(this, IDC_LECTURE_STATE, {{TEXT("筹备中"), 0}, {TEXT("进行中"), 1}, {TEXT("已结束"), 2}, {TEXT("已取消"), 3}});
  FillComboItems(this, IDC_LECTURE_MAX, {{TEXT("200"), 200}});
  SetComboItemValue(this, IDC_LECTURE_TYPE, m_LectureInfo.cbLectureType);
  SetComboItemValue(this, IDC_LECTURE_STATE, m_LectureInfo.cbLectureState);
  // Combo values travel as BYTE, so a listed maximum has to stay within 255; 200 fits.
  SetComboItemValue(this, IDC_LECTURE_MAX, BYTE(m_LectureInfo.wMaxListeners));

  SetDlgItemText(IDC_LECTURER_NAME, FixedText(m_LectureInfo.szLecturerName, 11));
  SetDlgItemText(IDC_LECTURER_INFO, FixedText(m_LectureInfo.szLecturerInfo, 32));
  SetDlgItemText(IDC_LECTURE_START, FixedText(m_LectureInfo.szStartTime, 32));
  SetDlgItemText(IDC_LECTURE_DESCRIPTION, FixedText(m_LectureInfo.szDescription, 32));
  CString fee;
  fee.Format(TEXT("%d"), int(m_LectureInfo.dwFee));
  SetDlgItemText(IDC_LECTURE_FEE, fee);

  const bool create = m_cbMode == MODE_CREATE;
  m_btCreate.EnableWindow(create);
  m_btModify.EnableWindow(!create);
  m_btCancel.EnableWindow(!create);
  return TRUE;
}

void CDlgLectureManager::OnComboChanged(UINT id) {
  BYTE value = 0;
  // With no value to read from the combo, the record keeps what it had.
  if (!GetComboItemValue(this, id, &value))
    return;
  if (id == IDC_LECTURE_TYPE)
    m_LectureInfo.cbLectureType = value;
  else if (id == IDC_LECTURE_STATE)
    m_LectureInfo.cbLectureState = value;
  else
    m_LectureInfo.wMaxListeners = value;
}

// Stores every field before it judges them, so the record is changed even when the answer is
// false; the next press simply reads the form again. The fee is not part of the check, so an empty
// fee does not block the form.
bool CDlgLectureManager::ReadForm() {
  for (UINT id : {IDC_LECTURE_TYPE, IDC_LECTURE_STATE, IDC_LECTURE_MAX})
    OnComboChanged(id);
  CString name, info, start, description, fee;
  GetDlgItemText(IDC_LECTURER_NAME, name);
  GetDlgItemText(IDC_LECTURER_INFO, info);
  GetDlgItemText(IDC_LECTURE_START, start);
  GetDlgItemText(IDC_LECTURE_DESCRIPTION, description);
  GetDlgItemText(IDC_LECTURE_FEE, fee);
  CopyFixedText(m_LectureInfo.szLecturerName, 11, name);
  CopyFixedText(m_LectureInfo.szLecturerInfo, 32, info);
  CopyFixedText(m_LectureInfo.szStartTime, 32, start);
  CopyFixedText(m_LectureInfo.szDescription, 32, description);
  m_LectureInfo.dwFee = ReadLeadingNumber(fee);
  return !name.IsEmpty() && !info.IsEmpty() && !start.IsEmpty() && !description.IsEmpty();
}

BOOL CDlgLectureManager::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  switch (id) {
    case IDC_LECTURE_TYPE:
    case IDC_LECTURE_STATE:
    case IDC_LECTURE_MAX:
      if (HIWORD(wParam) == CBN_SELCHANGE)
        OnComboChanged(id);
      return TRUE;
    case IDC_LECTURE_CREATE:
    case IDC_LECTURE_MODIFY:
      if (!ReadForm()) {
        ShowFormMessage(TEXT("请输入完整信息"), MB_ICONERROR);
        return TRUE;
      }
      EndDialog(id == IDC_LECTURE_CREATE ? LECTURE_FORM_CREATE : LECTURE_FORM_MODIFY);
      return TRUE;
    case IDC_LECTURE_CANCEL:
      // Cancelling skips ReadForm: typed texts stay out of the record, though a combo changed
      // earlier is already in it.
      if (ShowFormMessage(TEXT("确定要取消该讲座?"), MB_ICONQUESTION | MB_YESNO) == IDYES)
        EndDialog(LECTURE_FORM_CANCEL);
      return TRUE;
    default:
      return CSkinDialog::OnCommand(wParam, lParam);
  }
}

int CDlgLectureManager::ShowFormMessage(LPCTSTR text, UINT type) {
  return ServiceMission::ShowBox(this, text, type, 0);
}
