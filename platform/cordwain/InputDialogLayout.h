#pragma once
// The shared layout of Cordwain's input dialogs: a prompt line, one edit,
// a line for a hint, and OK and Cancel buttons, centred over the owner.

#include <memory>

#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"
#include "platform/mfc/CEdit.h"

namespace InputDialogLayout {

// Gives the dialog that size, centred over its owner (or the screen).
void CentreOnOwner(CSkinDialog& dialog, int width, int height);
// Sizes the dialog and creates the edit (id editId, extra styles) and the
// buttons; cancel is left null when withCancel is false.
void Build(CSkinDialog& dialog, CEdit& edit, int editId, DWORD editStyle, std::unique_ptr<CSkinButton>& ok,
           std::unique_ptr<CSkinButton>& cancel, bool withCancel);
// Draws the prompt above the edit and, in red, the hint below it.
void DrawTexts(CDC* dc, const CString& prompt, const CString& hint);

}  // namespace InputDialogLayout
