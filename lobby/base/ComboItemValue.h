#pragma once
// A byte or word value kept in a combo box of a form: as the data of one of
// its items, or typed as a number into its text.

#include "platform/mfc/CWnd.h"

// Selects the first item whose data (low byte) is the value; when none is,
// the value becomes the combo's text as a number.
bool SetComboItemValue(CWnd* pDialog, UINT uControlID, BYTE cbValue);
// The same for a value of 16 bits (the item data's low word).
bool SetComboItemWord(CWnd* pDialog, UINT uControlID, WORD wValue);

// The selected item's data (low byte); without a selection, the text when it
// holds only the digits 0 to 9, cut to a byte. False (value unchanged) for
// an empty or other text, or a missing combo.
bool GetComboItemValue(CWnd* pDialog, UINT uControlID, BYTE* pcbValue);
// The same for a value of 16 bits.
bool GetComboItemWord(CWnd* pDialog, UINT uControlID, WORD* pwValue);
