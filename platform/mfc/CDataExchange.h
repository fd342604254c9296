#pragma once
// Data exchange between a dialog's members and its controls: the DDX_
// functions copy one way or the other as m_bSaveAndValidate says; a value
// that cannot be read tells the user, focuses the control and fails the
// exchange (UpdateData returns FALSE).

#include "platform/mfc/CString.h"
#include "platform/mfc/CWnd.h"

class CDataExchange {
public:
  // Thrown by Fail, caught by CDialog::UpdateData.
  struct Failure {};

  CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

  // The control with id (remembered for Fail); throws Failure if missing.
  HWND PrepareCtrl(int id);
  [[noreturn]] void Fail();

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  HWND m_hWndLastControl = nullptr;
};

// Subclasses the control with id into `control` on first use.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
// The index of the checked radio button in the group that starts at id
// (-1 for none).
void DDX_Radio(CDataExchange* dx, int id, int& value);
// Limits the last edit to max characters on load; fails a longer value.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int max);
void DDV_MinMaxInt(CDataExchange* dx, long long value, long long minValue, long long maxValue);
