#pragma once
// IOleControl of a control in the ATL manner: no mnemonics, ambient
// changes taken as they come, and a count of event freezes.

#include "platform/com/IOleControl.h"

namespace ATL {

template <class T>
class IOleControlImpl : public IOleControl {
public:
  HRESULT GetControlInfo(CONTROLINFO*) override { return E_NOTIMPL; }
  HRESULT OnMnemonic(MSG*) override { return E_NOTIMPL; }
  HRESULT OnAmbientPropertyChange(DISPID) override { return S_OK; }
  HRESULT FreezeEvents(BOOL freeze) override {
    if (freeze)
      ++m_nFreezeEvents;
    else if (m_nFreezeEvents > 0)
      --m_nFreezeEvents;
    return S_OK;
  }
  bool AreEventsFrozen() const { return m_nFreezeEvents > 0; }

protected:
  ~IOleControlImpl() = default;

private:
  int m_nFreezeEvents = 0;
};

} // namespace ATL
