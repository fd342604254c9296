#include "lobby/services/CSocietyBar.h"

CSocietyBar::CSocietyBar()
    : CTitledPageItemBar(TEXT("SOCIETY_BAR_BT"), TEXT("SOCIETY_BAR_LOGO"), TEXT("SOCIETY_BAR_IMAGE"), 1, true) {}

bool CSocietyBar::CanLeavePage(CDialog* page) { return PageOf(page)->UpdateItemView(); }

void CSocietyBar::OnPageCreated(CDialog* page) { PageOf(page)->UpdateItemView(); }

bool CSocietyBar::CanEnterPage(CDialog* page) {
  // The page asks for its data every time it is shown; a refusal to ask
  // does not keep it hidden.
  PageOf(page)->QueryItemData();
  return true;
}
