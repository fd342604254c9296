/*
 * Keeps the one manager in force for the program, which is never null because a null argument
 * selects the built-in default.
 */
#include "platform/mfc/COccManager.h"

#include "platform/mfc/COleControlSite.h"

namespace {

COccManager g_defaultManager;
COccManager* g_manager = &g_defaultManager;

}  // namespace

// The site comes from new, and it falls to the container to delete it.
COleControlSite* COccManager::CreateSite(COleControlContainer* container) { return new COleControlSite(container); }

void AfxEnableControlContainer(COccManager* manager) { g_manager = manager != nullptr ? manager : &g_defaultManager; }

COccManager* AfxGetOccManager() { return g_manager; }
