#pragma once
// The user service window's bar of page buttons; it swallows Escape.

#include "lobby/base/CPageItemBar.h"
#include "lobby/shell/CDlgServiceItem.h"

class CDlgServiceBar : public CTitledPageItemBar<CDlgServiceItem> {
public:
  CDlgServiceBar() : CTitledPageItemBar(u"SERVICE_BAR_BT", u"SERVICE_BAR_LOGO", u"SERVICE_BAR_IMAGE", 1, false) {}
};
