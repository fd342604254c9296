#pragma once
// The container's side of an embedded object. The rich edit gives one to
// each object it holds; the objects of this layer call nothing on it.

#include "platform/com/IUnknown.h"

constexpr IID IID_IOleClientSite = {0x00000118, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

class IOleClientSite : public IUnknown {
protected:
  ~IOleClientSite() = default;
};
