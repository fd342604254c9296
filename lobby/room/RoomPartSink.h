#pragma once
// The base of a room part that serves one of the component interfaces: the
// room owns the part, so Release does nothing, and the part answers its own
// interface id (and IID_IUnknownEx) for a passing version.

#include "platform/win32/IUnknownEx.h"

template <class Interface, GUID Iid>
class RoomPartSink : public Interface {
public:
  void Release() override {}
  void* QueryInterface(REFGUID guid, DWORD version) override {
    if (!InterfaceVersionCheck(version) || !(guid == Iid || guid == IID_IUnknownEx))
      return nullptr;
    return static_cast<Interface*>(this);
  }

protected:
  ~RoomPartSink() = default;
};
