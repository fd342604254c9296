#pragma once
// The rich edit's embedded objects: their client sites, their count, each
// one's description, and insertion.

#include "platform/com/IOleObject.h"
#include "platform/com/IStorage.h"

constexpr IID IID_IRichEditOle = {0x00020D00, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

constexpr LONG REO_CP_SELECTION = -1;
constexpr LONG REO_IOB_SELECTION = -1;

// REOBJECT.dwFlags.
constexpr DWORD REO_BELOWBASELINE = 0x00000002;

// GetObject: which interfaces to hand out (each with a reference).
constexpr DWORD REO_GETOBJ_NO_INTERFACES = 0x00000000;
constexpr DWORD REO_GETOBJ_POLEOBJ = 0x00000001;
constexpr DWORD REO_GETOBJ_PSTG = 0x00000002;
constexpr DWORD REO_GETOBJ_POLESITE = 0x00000004;
constexpr DWORD REO_GETOBJ_ALL_INTERFACES = 0x00000007;

struct REOBJECT {
  DWORD cbSize;  // sizeof(REOBJECT)
  LONG cp;       // character position, or REO_CP_SELECTION
  CLSID clsid;
  IOleObject* poleobj;
  IStorage* pstg;
  IOleClientSite* polesite;
  SIZEL sizel;  // HIMETRIC; 0 x 0 asks the object
  DWORD dvaspect;
  DWORD dwFlags;
  DWORD dwUser;
};

class IRichEditOle : public IUnknown {
public:
  virtual HRESULT GetClientSite(IOleClientSite** site) = 0;
  virtual LONG GetObjectCount() = 0;
  // The object at index (in text order).
  virtual HRESULT GetObject(LONG index, REOBJECT* object, DWORD flags) = 0;
  virtual HRESULT InsertObject(REOBJECT* object) = 0;

protected:
  ~IRichEditOle() = default;
};
