/*
 * Maps the picture control's class ID to COleImage and registers its factory, which InsertImage
 * needs before it can create a picture.
 */
#include "image/vazadazu/Vazadazu.h"

#include "image/vazadazu/COleImage.h"
#include "platform/atl/CAtlComModule.h"
#include "platform/com/ObjBase.h"

namespace {

ATL::_ATL_OBJMAP_ENTRY s_objectMap[] = {OBJECT_ENTRY(CLSID_OleImage, COleImage)};
ATL::CAtlComModule s_module(s_objectMap);

} // namespace

// COM also serves a multiple-use local server registration to in-process requests, such as the one
// in InsertImage.
HRESULT RegisterAtlModule() { return s_module.RegisterClassObjects(CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE); }

HRESULT RevokeAtlModule() { return s_module.RevokeClassObjects(); }
