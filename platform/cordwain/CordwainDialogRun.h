#pragma once
// Runs one of Cordwain's dialogs modally from Cordwain's own templates,
// whatever module the caller has made current; the caller's module is
// current again once the template is loaded (before OnInitDialog).

#include "platform/mfc/CDialog.h"

namespace CordwainDialogRun {

INT_PTR DoModal(CDialog& dialog);
// For OnInitDialog: gives the caller's resource module back.
void RestoreResourceModule();

}  // namespace CordwainDialogRun
