#pragma once
// The client site that the rich edit gives each object it holds.

#include "platform/com/ComObject.h"
#include "platform/com/IOleClientSite.h"

class RichEditClientSite : public ComObject<IOleClientSite> {
public:
  RichEditClientSite() : ComObject(IID_IOleClientSite) {}
};
