#pragma once
// Owner of one GDI handle in the MFC manner: the destructor deletes an
// attached handle; FromHandle gives a temporary wrapper that never does.

#include <memory>
#include <typeinfo>

#include "platform/win32/WinGdi.h"

class CGdiObject {
public:
  CGdiObject() = default;
  virtual ~CGdiObject();
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  operator HGDIOBJ() const { return m_hObject; }
  BOOL Attach(HGDIOBJ object);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  int GetObject(int size, LPVOID out) const { return ::GetObjectW(m_hObject, size, out); }

  static CGdiObject* FromHandle(HGDIOBJ object) { return TemporaryFor<CGdiObject>(object); }
  // Frees the temporary wrappers; call when none is in use (idle time).
  static void DeleteTempMap();

  HGDIOBJ m_hObject = nullptr;

protected:
  // The temporary wrapper of type T for a handle, made on first use.
  template <typename T>
  static T* TemporaryFor(HGDIOBJ object) {
    if (!object)
      return nullptr;
    auto made = std::make_unique<T>();
    made->m_hObject = object;
    return static_cast<T*>(KeepTemporary(object, typeid(T).hash_code(), std::move(made)));
  }

private:
  static CGdiObject* KeepTemporary(HGDIOBJ object, std::size_t kind, std::unique_ptr<CGdiObject> made);
};
