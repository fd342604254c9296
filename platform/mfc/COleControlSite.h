#pragma once
// The place of one control in its container, in the framework's manner: a
// reference count and an interface map that derived sites fill with their
// nested interfaces. The container owns its sites: the count never deletes.

#include <atomic>

#include "platform/com/IUnknown.h"

class COleControlContainer;

class COleControlSite {
public:
  explicit COleControlSite(COleControlContainer* container) : m_pCtrlCont(container) {}
  virtual ~COleControlSite() = default;
  COleControlSite(const COleControlSite&) = delete;
  COleControlSite& operator=(const COleControlSite&) = delete;

  COleControlContainer* GetContainer() const { return m_pCtrlCont; }

  // What the nested interfaces answer for their IUnknown part.
  ULONG ExternalAddRef() { return ++m_dwRef; }
  ULONG ExternalRelease() { return --m_dwRef; }
  HRESULT ExternalQueryInterface(REFIID iid, void** object);

protected:
  // The interface map: the nested interface for that id, or null.
  virtual IUnknown* GetInterface(REFIID iid);

private:
  COleControlContainer* m_pCtrlCont;
  std::atomic<ULONG> m_dwRef{1};
};
