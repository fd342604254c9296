#pragma once
// IConnectionPointContainer in the ATL manner for a class with one event
// interface: its one connection point keeps the advised sinks, each by a
// cookie, and lives as long as the object.

#include <vector>

#include "platform/atl/CAdviseList.h"
#include "platform/com/IConnectionPoint.h"

namespace ATL {

template <class T, const IID* piid>
class IConnectionPointContainerImpl : public IConnectionPointContainer {
public:
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override {
    if (!point) return E_POINTER;
    *point = nullptr;
    if (iid != *piid) return CONNECT_E_NOCONNECTION;
    m_Point.AddRef();
    *point = &m_Point;
    return S_OK;
  }
  // The sinks advised now, in order of advice.
  std::vector<IUnknown*> GetAdvisedSinks() const { return m_Point.m_Sinks.Advised(); }

protected:
  IConnectionPointContainerImpl() : m_Point(this) {}
  ~IConnectionPointContainerImpl() = default;

private:
  // References to the point are references to the object.
  class CConnectionPoint final : public IConnectionPoint {
  public:
    explicit CConnectionPoint(IConnectionPointContainer* owner) : m_pOwner(owner) {}
    HRESULT QueryInterface(REFIID iid, void** object) override {
      if (!object) return E_POINTER;
      *object = nullptr;
      if (iid != IID_IUnknown && iid != IID_IConnectionPoint) return E_NOINTERFACE;
      AddRef();
      *object = static_cast<IConnectionPoint*>(this);
      return S_OK;
    }
    ULONG AddRef() override { return m_pOwner->AddRef(); }
    ULONG Release() override { return m_pOwner->Release(); }
    HRESULT GetConnectionInterface(IID* iid) override {
      if (!iid) return E_POINTER;
      *iid = *piid;
      return S_OK;
    }
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override {
      if (!container) return E_POINTER;
      m_pOwner->AddRef();
      *container = m_pOwner;
      return S_OK;
    }
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override {
      if (!sink || !cookie) return E_POINTER;
      *cookie = 0;
      void* events = nullptr;
      if (FAILED(sink->QueryInterface(*piid, &events)) || !events) return CONNECT_E_CANNOTCONNECT;
      *cookie = m_Sinks.Add(static_cast<IUnknown*>(events));
      return S_OK;
    }
    HRESULT Unadvise(DWORD cookie) override {
      return m_Sinks.Remove(cookie) ? S_OK : CONNECT_E_NOCONNECTION;
    }

    IConnectionPointContainer* m_pOwner;
    CAdviseList<IUnknown> m_Sinks;
  };

  CConnectionPoint m_Point;
};

} // namespace ATL
