/*
 * Applies the component creator macro to the face item, face picker and logo controls, one
 * creation function for each.
 */
#include "platform/facelore/CFaceItemControl.h"
#include "platform/facelore/CFaceSelectControl.h"
#include "platform/facelore/CLogoItemControl.h"
#include "platform/win32/ComponentFactory.h"

KESTRIMO_COMPONENT_CREATOR(CreateFaceItemControl, CFaceItemControl)
KESTRIMO_COMPONENT_CREATOR(CreateFaceSelectControl, CFaceSelectControl)
KESTRIMO_COMPONENT_CREATOR(CreateLogoItemControl, CLogoItemControl)
