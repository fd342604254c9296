/*
 * Allocates a CCustomControlSite for the given container and returns the raw pointer.
 */
#include "lobby/shell/CCustomOccManager.h"

#include "lobby/shell/CCustomControlSite.h"

COleControlSite* CCustomOccManager::CreateSite(COleControlContainer* container) {
  return new CCustomControlSite(container);
}
