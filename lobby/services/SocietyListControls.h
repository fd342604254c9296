#pragma once
// The control ids of the society list page (template of CSocietyList).

#include "platform/win32/WinTypes.h"

namespace SocietyListControl {
enum : UINT {
  IDC_APPLY_JOIN = 500,
  IDC_INVITE_EXCHANGE = 499,
  IDC_INVITE_MERGE = 554,
  IDC_SEARCH = 514,
  IDC_CREATE = 570,
  IDC_SEARCH_EDIT = 513,
  IDC_SOCIETY_LIST = 502,
  IDC_NAME = 503,
  IDC_CHIEF = 504,
  IDC_FOUNDER = 505,
  IDC_MEMBERS = 506,
  IDC_LEVEL = 507,
  IDC_HONOUR = 508,
  IDC_FUND = 509,
  IDC_TROPHIES = 510,
  IDC_DECLARATION = 511,
  IDC_LOGO = 1001,
};
}  // namespace SocietyListControl
