#include "platform/mfc/AfxResource.h"
#include "platform/cordwain/CordwainDialogRun.h"

#include "platform/cordwain/CordwainResource.h"

HINSTANCE CordwainResource::Module() { return GetModuleHandleW(u"Cordwain"); }

namespace CordwainDialogRun {

namespace {

// The caller's module while a template of ours is being loaded.
HINSTANCE g_callerModule = nullptr;
bool g_switched = false;

}  // namespace

void RestoreResourceModule() {
  if (!g_switched) return;
  g_switched = false;
  AfxSetResourceHandle(g_callerModule);
}

INT_PTR DoModal(CDialog& dialog) {
  const HINSTANCE caller = AfxGetResourceHandle();
  g_callerModule = caller;
  g_switched = true;
  AfxSetResourceHandle(CordwainResource::Module());
  const INT_PTR result = dialog.CDialog::DoModal();
  // A template that failed to load never reached OnInitDialog.
  RestoreResourceModule();
  AfxSetResourceHandle(caller);
  return result;
}

}  // namespace CordwainDialogRun
