/*
 * Declares how an object offers its data by format and tells sinks of changes. A caller registers
 * a sink with DAdvise, keeps the cookie it receives and passes that to DUnadvise to end the
 * connection; in between, the object calls the sink through IAdviseSink.
 */
#pragma once
// An object's data in given formats, and the sinks told when it changes.

#include "platform/com/IUnknown.h"

constexpr IID IID_IDataObject = {0x0000010E, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID IID_IAdviseSink = {0x0000010F, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

constexpr HRESULT OLE_E_NOCONNECTION = static_cast<HRESULT>(0x80040004);
constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064);

struct FORMATETC {
  WORD cfFormat;
  void* ptd;
  DWORD dwAspect;
  LONG lindex;
  DWORD tymed;
};

struct STGMEDIUM {
  DWORD tymed;
  void* hGlobal;
  // When not null, the medium is given up by releasing this object instead of freeing the data
  // directly.
  IUnknown* pUnkForRelease;
};

class IAdviseSink : public IUnknown {
public:
  virtual void OnDataChange(FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual void OnViewChange(DWORD aspect, LONG index) = 0;

protected:
  // Protected and not virtual, so holders of an interface pointer cannot delete through it and
  // must call Release.
  ~IAdviseSink() = default;
};

class IDataObject : public IUnknown {
public:
  virtual HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
  // S_OK when GetData would give that format.
  virtual HRESULT QueryGetData(FORMATETC* format) = 0;
  virtual HRESULT DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* cookie) = 0;
  virtual HRESULT DUnadvise(DWORD cookie) = 0;

protected:
  ~IDataObject() = default;
};
