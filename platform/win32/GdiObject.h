#pragma once
// Base of the objects behind GDI handles, and the table that validates them.
// A handle is the object's address, but only a handle found in the table is
// used: DeleteObject drops the table's reference, while a DC that still has
// the object selected keeps it alive until it is deselected.

#include <memory>

#include "platform/win32/WinHandles.h"

class GdiObject {
public:
  explicit GdiObject(DWORD type) : m_type(type) {}
  virtual ~GdiObject() = default;
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  DWORD Type() const { return m_type; }
  HGDIOBJ Handle() const { return reinterpret_cast<HGDIOBJ>(const_cast<GdiObject*>(this)); }

  // Puts an object in the table; stock objects are never removed.
  static HGDIOBJ Register(std::shared_ptr<GdiObject> object, bool stock = false);
  static std::shared_ptr<GdiObject> Find(HGDIOBJ handle);
  template <typename T>
  static std::shared_ptr<T> FindAs(HGDIOBJ handle, DWORD type) {
    std::shared_ptr<GdiObject> object = Find(handle);
    return object && object->Type() == type ? std::static_pointer_cast<T>(object) : nullptr;
  }
  // False for an unknown handle; true (and nothing done) for a stock object.
  static bool Unregister(HGDIOBJ handle);

private:
  DWORD m_type;
};
