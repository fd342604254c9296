#pragma once
// The maker of control sites for the program's windows. A program that
// hosts controls enables containment with its own manager.

class COleControlContainer;
class COleControlSite;

class COccManager {
public:
  virtual ~COccManager() = default;
  // A site the container owns.
  virtual COleControlSite* CreateSite(COleControlContainer* container);
};

// The manager every window's controls get their sites from; null (the
// default manager) turns containment back to the framework's own sites.
void AfxEnableControlContainer(COccManager* manager = nullptr);
COccManager* AfxGetOccManager();
