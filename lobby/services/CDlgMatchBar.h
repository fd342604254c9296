#pragma once
// The match panel's tab bar: one titled button per page; a page may refuse
// to be shown (the bracket page does for matches that have none).

#include "lobby/base/CPageItemBar.h"
#include "lobby/services/CDlgMatchItem.h"

class CDlgMatchBar : public CTitledPageItemBar<CDlgMatchItem> {
public:
  CDlgMatchBar() : CTitledPageItemBar(u"MATCH_BAR_BT", u"MATCH_BAR_LOGO", u"MATCH_BAR_IMAGE", 1, false) {}

protected:
  bool CanEnterPage(CDialog* page) override { return PageOf(page)->OnShowItem(); }
};
