/*
 * Control numbers of the my-society page, which must equal those in its dialog template.
 */
#pragma once
// The control ids of the my-society page (template of CSocietyMine).

#include "platform/win32/WinTypes.h"

namespace SocietyMineControl {
// The enum is unscoped, so the namespace keeps its names apart from the society list page's:
// IDC_NAME is 542 here and 503 there.
enum : UINT {
  IDC_DONATE = 531,
  IDC_QUIT = 532,
  IDC_RESIGN = 533,
  IDC_NOTICE_EDIT = 534,
  IDC_ACCEPT_MERGE = 537,
  IDC_DISMISS = 538,
  IDC_MEMBER_BUTTON = 539,
  IDC_FUND_BUTTON = 540,
  IDC_APPLY_BUTTON = 541,
  IDC_NAME = 542,
  IDC_CHIEF = 543,
  IDC_FOUNDER = 544,
  IDC_MEMBERS = 545,
  IDC_LEVEL = 546,
  IDC_HONOUR = 547,
  IDC_FUND = 548,
  IDC_TROPHIES = 549,
  IDC_UPGRADE = 550,
  IDC_DECLARATION = 551,
  IDC_NOTICE = 552,
  IDC_REFUSE_MERGE = 553,
  IDC_RENAME = 555,
  IDC_MEMBER_LIST = 580,
  IDC_APPLY_LIST = 581,
  IDC_FUND_LIST = 582,
  IDC_LOGO = 1001,
  IDC_MERGE_TEXT = 1096,
  IDC_CHANGE_LOGO = 1811,
  IDC_INSTITUTE = 1830,
};
}  // namespace SocietyMineControl
