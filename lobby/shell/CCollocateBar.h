#pragma once
// The settings dialog's bar of picture buttons, one row of the picture per
// page. A page must accept its values before it is left; a page's controls
// show its values when its window is made. Escape closes the dialog.

#include "lobby/base/CPageItemBar.h"
#include "lobby/shell/CCollocateItem.h"

class CCollocateBar : public CPageItemBarOf<CCollocateItem> {
public:
  static constexpr int IMAGE_ROWS = 5;

  CCollocateBar() : CPageItemBarOf(u"COLLOCATE_BAR_BT", u"COLLOCATE_BAR_LOGO", nullptr, IMAGE_ROWS, true) {}

protected:
  bool CanLeavePage(CDialog* page) override { return PageOf(page)->SaveItemValues(); }
  void OnPageCreated(CDialog* page) override { PageOf(page)->ShowItemValues(); }
  void DrawItemButton(CDC* dc, int index, const CRect& rect, ButtonState state) override {
    // Pressed or current: column 1; hovered: column 2.
    const int column = state == ButtonState::Current ? 1 : (state == ButtonState::Hover ? 2 : 0);
    DrawButtonFace(dc, rect, column, GetItem(index)->GetImageIndex());
  }
};
