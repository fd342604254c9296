#include "platform/cordwain/CLogonMissionItem.h"

#include "platform/cordwain/CLogonMissionManager.h"

CLogonMissionManager* CLogonMissionItem::GetLogonMissionManager() const {
  // Only a CLogonMissionManager takes a CLogonMissionItem.
  return static_cast<CLogonMissionManager*>(GetMissionManager());
}
