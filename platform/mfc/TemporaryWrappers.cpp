/*
 * Empties both temporary wrapper maps, device contexts first, then GDI objects.
 */
#include "platform/mfc/TemporaryWrappers.h"

#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"

void DeleteTemporaryWrappers() {
  CDC::DeleteTempMap();
  CGdiObject::DeleteTempMap();
}
