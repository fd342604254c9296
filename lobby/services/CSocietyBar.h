#pragma once
// The society window's bar of page buttons. Escape closes the window.

#include "lobby/base/CPageItemBar.h"
#include "lobby/services/CSocietyItem.h"

class CSocietyBar : public CTitledPageItemBar<CSocietyItem> {
public:
  CSocietyBar();

protected:
  bool CanLeavePage(CDialog* page) override;
  void OnPageCreated(CDialog* page) override;
  bool CanEnterPage(CDialog* page) override;
};
