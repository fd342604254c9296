#pragma once
// Drawing an object's view onto a device context.

#include "platform/com/IUnknown.h"
#include "platform/win32/WinHandles.h"

constexpr IID IID_IViewObject = {0x0000010D, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID IID_IViewObject2 = {0x00000127, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID IID_IViewObjectEx = {0x3AF24292, 0x0C96, 0x11CE, {0xA0, 0xCF, 0x00, 0xAA, 0x00, 0x60, 0x0A, 0xB8}};

// What a view covers where it draws.
constexpr DWORD VIEWSTATUS_OPAQUE = 1;
constexpr DWORD VIEWSTATUS_SOLIDBKGND = 2;
// Where a point falls on a view.
constexpr DWORD HITRESULT_OUTSIDE = 0;
constexpr DWORD HITRESULT_HIT = 3;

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

class IViewObject2 : public IViewObject {
public:
  // The view's size in HIMETRIC.
  virtual HRESULT GetExtent(DWORD aspect, LONG index, void* targetDevice, SIZE* size) = 0;

protected:
  ~IViewObject2() = default;
};

class IViewObjectEx : public IViewObject2 {
public:
  virtual HRESULT GetViewStatus(DWORD* status) = 0;
  // Whether the point, in the bounds' pixels, falls on the view drawn into bounds.
  virtual HRESULT QueryHitPoint(DWORD aspect, LPCRECT bounds, POINT point, LONG closeHint, DWORD* result) = 0;

protected:
  ~IViewObjectEx() = default;
};
