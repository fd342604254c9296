#pragma once
// Values read from and written to dialog controls: selection boxes whose
// entries carry a byte code as item data, decimal edits and text fields.

#include "platform/mfc/CComboBox.h"

// Selects the entry carrying `value`; with none, the box's text becomes the
// value in decimal.
void SelectComboValue(CComboBox& box, BYTE value);
// The selected entry's code; with no selection, the box's text when it is
// decimal digits only. False, leaving `value` alone, otherwise.
bool ReadComboValue(const CComboBox& box, BYTE& value);

// The first 32 characters of the window's text read as a decimal number the
// way atoi reads it: optional blanks and sign, then digits; 0 without any.
long long ReadDecimal(const CWnd& wnd);
// The window's text into a NUL-terminated array of `size` characters.
void ReadText(const CWnd& wnd, WCHAR* text, int size);
