#pragma once
// Base of the missions that share the main window's logon link.

#include "platform/cordwain/CMissionItem.h"

class CLogonMissionManager;

class CLogonMissionItem : public CMissionItem {
public:
  CLogonMissionManager* GetLogonMissionManager() const;
};
