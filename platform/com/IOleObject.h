#pragma once
// An embedded object: its client site, class and extent.

#include "platform/com/IOleClientSite.h"
#include "platform/win32/WinHandles.h"

constexpr IID IID_IOleObject = {0x00000112, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// A size in HIMETRIC (0.01 mm).
using SIZEL = SIZE;

constexpr DWORD DVASPECT_CONTENT = 1;

class IOleObject : public IUnknown {
public:
  virtual HRESULT SetClientSite(IOleClientSite* site) = 0;
  // The site with a reference, or null.
  virtual HRESULT GetClientSite(IOleClientSite** site) = 0;
  virtual HRESULT GetUserClassID(CLSID* clsid) = 0;
  virtual HRESULT SetExtent(DWORD aspect, SIZEL* size) = 0;
  virtual HRESULT GetExtent(DWORD aspect, SIZEL* size) = 0;

protected:
  ~IOleObject() = default;
};
