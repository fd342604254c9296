#pragma once
// A control's activation in one call: the container hands over its site
// and ambient state, the control answers its status.

#include "platform/com/IOleClientSite.h"
#include "platform/com/IOleObject.h"

constexpr IID IID_IQuickActivate = {0xCF51ED10, 0x62FE, 0x11CF, {0xBF, 0x86, 0x00, 0xA0, 0xC9, 0x03, 0x48, 0x36}};

// The parts of the container's record this layer passes.
struct QACONTAINER {
  ULONG cbSize;
  IOleClientSite* pClientSite;
  DWORD dwAmbientFlags;
  COLORREF colorFore;
  COLORREF colorBack;
};

struct QACONTROL {
  ULONG cbSize;
  DWORD dwMiscStatus;
  DWORD dwViewStatus;
  DWORD dwEventCookie;
  DWORD dwPropNotifyCookie;
  DWORD dwPointerActivationPolicy;
};

class IQuickActivate : public IUnknown {
public:
  virtual HRESULT QuickActivate(QACONTAINER* container, QACONTROL* control) = 0;
  virtual HRESULT SetContentExtent(SIZEL* size) = 0;
  virtual HRESULT GetContentExtent(SIZEL* size) = 0;

protected:
  ~IQuickActivate() = default;
};
