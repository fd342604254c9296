/*
 * Moves values between dialog members and controls, in the direction given by m_bSaveAndValidate.
 * Each DDX_ function finds its control through PrepareCtrl, which also records it as the last one
 * used. A DDV_ check relies on that record, so it must directly follow the DDX_ call for the same
 * value. A rejected value ends in Fail, whose exception skips the rest of the exchange.
 */
#include "platform/mfc/CDataExchange.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/mfc/AfxMessageBox.h"
#include "platform/win32/ControlSupport.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinDialog.h"

HWND CDataExchange::PrepareCtrl(int id) {
  HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
  if (!control) throw Failure{};
  m_hWndLastControl = control;
  return control;
}

void CDataExchange::Fail() {
  // Only a rejected input returns the user to the control, with all its text selected for
  // retyping.
  if (m_bSaveAndValidate && ::IsWindow(m_hWndLastControl)) {
    ::SetFocus(m_hWndLastControl);
    ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
  }
  throw Failure{};
}

namespace {

CString TextOf(HWND control) { return CString(ControlSupport::Text(control).c_str()); }

template <class T>
void ExchangeNumber(CDataExchange* dx, int id, T& value) {
  HWND control = dx->PrepareCtrl(id);
  if (!dx->m_bSaveAndValidate) {
    ::SetWindowText(control, Utf16FromUtf8(std::to_string(value)).c_str());
    return;
  }
  const std::string text = Utf8FromUtf16(ControlSupport::Text(control));
  const char* begin = text.c_str();
  char* end = nullptr;
  // strtod and its relatives set errno on overflow but never reset it, so an old error would
  // reject a good number.
  errno = 0;
  bool ok = false;
  T parsed{};
  if constexpr (std::is_floating_point_v<T>) {
    const double number = std::strtod(begin, &end);
    // end equal to begin means no digits were found, as with an empty text.
    ok = end != begin && errno == 0;
    parsed = static_cast<T>(number);
  } else if constexpr (std::is_signed_v<T>) {
    const long long number = std::strtoll(begin, &end, 10);
    // errno catches what overflows long long, the limits what overflows T: 3000000000 parses but
    // is too large for a 32-bit int.
    ok = end != begin && errno == 0 && number >= std::numeric_limits<T>::min() && number <= std::numeric_limits<T>::max();
    parsed = static_cast<T>(number);
  } else {
    // strtoull accepts a minus sign and wraps the result, so \"-1\" would become a huge number;
    // hence the search for the sign.
    const bool negative = text.find('-') != std::string::npos;
    const unsigned long long number = std::strtoull(begin, &end, 10);
    ok = !negative && end != begin && errno == 0 && number <= std::numeric_limits<T>::max();
    parsed = static_cast<T>(number);
  }
  if (ok)
    while (*end == ' ') ++end;
  // Only spaces may follow the number: \"12 \" gives 12, while \"12a\" is refused and value keeps
  // its old content.
  if (ok && *end == '\0') {
    value = parsed;
  } else {
    // The message comes before Fail, because Fail throws and also sets the focus, which the box
    // would take away again.
    AfxMessageBox(std::is_floating_point_v<T> ? u"Enter a number." : u"Enter a whole number.", MB_OK | MB_ICONEXCLAMATION);
    dx->Fail();
  }
}

}  // namespace

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // Already attached on an earlier exchange, so repeated UpdateData calls do nothing here.
  if (control.m_hWnd) return;
  HWND hwnd = dx->PrepareCtrl(id);
  if (!control.SubclassWindow(hwnd)) throw CDataExchange::Failure{};
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) value = TextOf(control);
  else ::SetWindowText(control, value.GetString());
}

void DDX_Text(CDataExchange* dx, int id, int& value) { ExchangeNumber(dx, id, value); }

void DDX_Radio(CDataExchange* dx, int id, int& value) {
  HWND first = dx->PrepareCtrl(id);
  int index = 0;
  // Stays -1 when no radio button in the group is checked.
  if (dx->m_bSaveAndValidate) value = -1;
  for (HWND radio : ControlSupport::Group(first)) {
    // Other controls in the group do not count: in radio, check box, radio the last one has index
    // 1.
    if (!ControlSupport::IsButtonType(radio, BS_RADIOBUTTON) && !ControlSupport::IsButtonType(radio, BS_AUTORADIOBUTTON))
      continue;
    if (dx->m_bSaveAndValidate) {
      if (::SendMessage(radio, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
    } else {
      ::SendMessage(radio, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++index;
  }
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int max) {
  if (!dx->m_bSaveAndValidate) {
    // On load the edit is told the limit, so typing stops at max; the check below covers text that
    // got in another way.
    if (dx->m_hWndLastControl) ::SendMessage(dx->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(max), 0);
    return;
  }
  if (value.GetLength() > max) {
    AfxMessageBox(u"The text is too long.", MB_OK | MB_ICONEXCLAMATION);
    dx->Fail();
  }
}

void DDV_MinMaxInt(CDataExchange* dx, long long value, long long minValue, long long maxValue) {
  // Both bounds are allowed values: with 1 and 10, both 1 and 10 pass and 11 fails. Nothing is
  // checked on load.
  if (!dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue)) return;
  const std::string text = "Enter a number from " + std::to_string(minValue) + " to " + std::to_string(maxValue) + ".";
  AfxMessageBox(Utf16FromUtf8(text).c_str(), MB_OK | MB_ICONEXCLAMATION);
  dx->Fail();
}
