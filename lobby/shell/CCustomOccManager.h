#pragma once
// The program's control-site manager: every control of its windows sits on
// a CCustomControlSite.

#include "platform/mfc/COccManager.h"

class CCustomOccManager : public COccManager {
public:
  COleControlSite* CreateSite(COleControlContainer* container) override;
};
