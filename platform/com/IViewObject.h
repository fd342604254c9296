#pragma once
// Drawing an object's view onto a device context.

#include "platform/com/IUnknown.h"
#include "platform/win32/WinHandles.h"

constexpr IID IID_IViewObject = {0x0000010D, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct RECTL {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
using LPCRECTL = const RECTL*;

class IViewObject : public IUnknown {
public:
  // Draws the aspect into bounds on dc. The target device, the metafile
  // bounds and the continue callback are taken as the interface has them;
  // this layer passes null for each.
  virtual HRESULT Draw(DWORD aspect, LONG index, void* aspectInfo, void* targetDevice, HDC targetInfo, HDC dc,
                       LPCRECTL bounds, LPCRECTL metafileBounds, BOOL (*keepGoing)(ULONG_PTR), ULONG_PTR argument) = 0;

protected:
  ~IViewObject() = default;
};
