#pragma once
// The society window's bar of page buttons. Escape closes the window.

#include "lobby/services/CSocietyItem.h"
#include "lobby/shell/CPageItemBar.h"

class CSocietyBar : public CTitledPageItemBar<CSocietyItem> {
public:
  CSocietyBar();

protected:
  bool CanLeavePage(CDialog* page) override;
  void OnPageCreated(CDialog* page) override;
  bool CanEnterPage(CDialog* page) override;
};
