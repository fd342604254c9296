#pragma once
// The lecture form: creates a lecture (mode 1) or modifies or cancels one
// (mode 0). It ends with 21 create, 22 modify or 23 cancel; the caller sets
// the record and the mode before the run and reads the record after it.

#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"
#include "protocol/LectureRecords.h"

constexpr UINT IDD_LECTURE_MANAGER = 1315;
constexpr UINT IDC_LECTURE_CREATE = 1340;
constexpr UINT IDC_LECTURE_MODIFY = 1341;
constexpr UINT IDC_LECTURE_CANCEL = 1342;
constexpr UINT IDC_LECTURE_TYPE = 1343;
constexpr UINT IDC_LECTURE_STATE = 1344;
constexpr UINT IDC_LECTURE_MAX = 1345;
constexpr UINT IDC_LECTURER_NAME = 1346;
constexpr UINT IDC_LECTURER_INFO = 1347;
constexpr UINT IDC_LECTURE_START = 1348;
constexpr UINT IDC_LECTURE_DESCRIPTION = 1349;
constexpr UINT IDC_LECTURE_FEE = 1350;

class CDlgLectureManager : public CSkinDialog {
public:
  static constexpr BYTE MODE_MODIFY = 0;
  static constexpr BYTE MODE_CREATE = 1;

  explicit CDlgLectureManager(CWnd* parent = nullptr);

  void SetLectureInfo(const tagLectureInfo& info, BYTE mode) {
    m_LectureInfo = info;
    m_cbMode = mode;
  }
  const tagLectureInfo& GetLectureInfo() const { return m_LectureInfo; }

  BOOL OnInitDialog() override;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Enter is none of the form's commands: only its buttons end it.
  void OnOK() override {}
  // The outside message box on the form; answers the button pressed.
  virtual int ShowFormMessage(LPCTSTR text, UINT type);

private:
  void OnComboChanged(UINT id);
  // Reads the form into the record; false when a text is missing.
  bool ReadForm();

  tagLectureInfo m_LectureInfo{};
  BYTE m_cbMode = MODE_CREATE;
  CSkinButton m_btCreate;
  CSkinButton m_btModify;
  CSkinButton m_btCancel;
};
