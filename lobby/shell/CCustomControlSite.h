#pragma once
// The site the program's web panes host their browser control on: a
// control site that also answers the browser's host questions (no context
// menu, no 3-D border, no menus or tool bars of the browser) and gives the
// pages the application's external object.

#include "platform/com/IDocHostUIHandler.h"
#include "platform/mfc/COleControlSite.h"

class CCustomControlSite : public COleControlSite {
public:
  explicit CCustomControlSite(COleControlContainer* container);

  IDocHostUIHandler* GetDocHostUIHandler() { return &m_xDocHostUIHandler; }

protected:
  IUnknown* GetInterface(REFIID iid) override;

private:
  class XDocHostUIHandler : public IDocHostUIHandler {
  public:
    explicit XDocHostUIHandler(CCustomControlSite& site) : m_site(site) {}
    virtual ~XDocHostUIHandler() = default;

    HRESULT QueryInterface(REFIID iid, void** object) override { return m_site.ExternalQueryInterface(iid, object); }
    ULONG AddRef() override { return m_site.ExternalAddRef(); }
    ULONG Release() override { return m_site.ExternalRelease(); }

    HRESULT ShowContextMenu(DWORD id, POINT* point, IUnknown* target, IDispatch* object) override;
    HRESULT GetHostInfo(DOCHOSTUIINFO* info) override;
    HRESULT ShowUI(DWORD id, IOleInPlaceActiveObject* active, IOleCommandTarget* command, IOleInPlaceFrame* frame,
                   IOleInPlaceUIWindow* document) override;
    HRESULT HideUI() override;
    HRESULT UpdateUI() override;
    HRESULT EnableModeless(BOOL enable) override;
    HRESULT OnDocWindowActivate(BOOL activate) override;
    HRESULT OnFrameWindowActivate(BOOL activate) override;
    HRESULT ResizeBorder(const RECT* border, IOleInPlaceUIWindow* window, BOOL frameWindow) override;
    HRESULT TranslateAccelerator(MSG* msg, const GUID* group, DWORD command) override;
    HRESULT GetOptionKeyPath(WCHAR** key, DWORD reserved) override;
    HRESULT GetDropTarget(IDropTarget* offered, IDropTarget** used) override;
    HRESULT GetExternal(IDispatch** external) override;
    HRESULT TranslateUrl(DWORD reserved, WCHAR* url, WCHAR** translated) override;
    HRESULT FilterDataObject(IDataObject* offered, IDataObject** used) override;

  private:
    CCustomControlSite& m_site;
  };

  XDocHostUIHandler m_xDocHostUIHandler;
};
