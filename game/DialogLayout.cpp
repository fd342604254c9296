/*
 * Applies a table of pixel places and the skin's font to a dialog's controls.
 */
#include "game/DialogLayout.h"

#include "platform/frameloom/CSkinResourceManager.h"

void PlaceControls(CWnd& dialog, const tagControlPlace* places, std::size_t count) {
  CSkinResourceManager* skin = CSkinResourceManager::GetInstance();
  // Without a skin the controls are still moved but keep their font.
  const HFONT font = skin ? skin->GetDefaultFont() : nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    const tagControlPlace& p = places[i];
    CWnd* control = dialog.GetDlgItem(p.id);
    // A table may list ids the dialog lacks.
    if (control == nullptr) continue;
    control->SetWindowPos(nullptr, p.x, p.y, p.cx, p.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    if (font) control->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
}
