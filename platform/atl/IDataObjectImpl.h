#pragma once
// IDataObject of a control in the ATL manner: the control renders no data
// formats; sinks that ask to hear of data changes are kept by cookie.

#include "platform/atl/CAdviseList.h"
#include "platform/com/IDataObject.h"

namespace ATL {

template <class T>
class IDataObjectImpl : public IDataObject {
public:
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (!format || !medium) return E_POINTER;
    return E_NOTIMPL;
  }
  HRESULT QueryGetData(FORMATETC* format) override { return format ? DV_E_FORMATETC : E_POINTER; }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink* sink, DWORD* cookie) override {
    if (!sink || !cookie) return E_POINTER;
    sink->AddRef();
    *cookie = m_Sinks.Add(sink);
    return S_OK;
  }
  HRESULT DUnadvise(DWORD cookie) override {
    return m_Sinks.Remove(cookie) ? S_OK : OLE_E_NOCONNECTION;
  }

protected:
  ~IDataObjectImpl() = default;

private:
  CAdviseList<IAdviseSink> m_Sinks;
};

} // namespace ATL
