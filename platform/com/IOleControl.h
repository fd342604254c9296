#pragma once
// The control side of a container's talk with a control: keyboard
// mnemonics, ambient property changes and event freezing.

#include "platform/com/IDispatch.h"
#include "platform/win32/WinUser.h"

constexpr IID IID_IOleControl = {0xB196B288, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

struct CONTROLINFO {
  ULONG cb;
  void* hAccel;
  USHORT cAccel;
  DWORD dwFlags;
};

class IOleControl : public IUnknown {
public:
  virtual HRESULT GetControlInfo(CONTROLINFO* info) = 0;
  virtual HRESULT OnMnemonic(MSG* msg) = 0;
  virtual HRESULT OnAmbientPropertyChange(DISPID id) = 0;
  // Counted: events stay frozen until every freeze is thawed.
  virtual HRESULT FreezeEvents(BOOL freeze) = 0;

protected:
  ~IOleControl() = default;
};
