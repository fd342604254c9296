/*
 * Answers a hosted browser control's host calls through a handler object embedded in its control
 * site. GetInterface hands out that handler, whose QueryInterface, AddRef and Release go back to
 * the site, so both share one lifetime. The handler keeps no state but its site reference, and
 * only GetExternal reaches further, to the application object.
 */
#include "lobby/shell/CCustomControlSite.h"

#include "lobby/shell/CGamePlazaApp.h"
#include "lobby/shell/CImpIDispatch.h"

CCustomControlSite::CCustomControlSite(COleControlContainer* container)
    : COleControlSite(container), m_xDocHostUIHandler(*this) {}

IUnknown* CCustomControlSite::GetInterface(REFIID iid) {
  // The handler also stands for IUnknown here. The pointer is returned without adding a reference.
  if (iid == IID_IDocHostUIHandler || iid == IID_IUnknown)
    return &m_xDocHostUIHandler;
  return COleControlSite::GetInterface(iid);
}

// S_OK tells the browser that the host has dealt with the menu, which keeps the browser's own from
// opening.
HRESULT CCustomControlSite::XDocHostUIHandler::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) { return S_OK; }

HRESULT CCustomControlSite::XDocHostUIHandler::GetHostInfo(DOCHOSTUIINFO* info) {
  if (info == nullptr)
    return E_POINTER;
  info->dwFlags = DOCHOSTUIFLAG_NO3DBORDER;
  info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
  return S_OK;
}

HRESULT CCustomControlSite::XDocHostUIHandler::ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                         IOleInPlaceUIWindow*) {
  return S_OK;
}

HRESULT CCustomControlSite::XDocHostUIHandler::HideUI() { return S_OK; }

HRESULT CCustomControlSite::XDocHostUIHandler::UpdateUI() { return S_OK; }

HRESULT CCustomControlSite::XDocHostUIHandler::EnableModeless(BOOL) { return E_NOTIMPL; }

HRESULT CCustomControlSite::XDocHostUIHandler::OnDocWindowActivate(BOOL) { return E_NOTIMPL; }

HRESULT CCustomControlSite::XDocHostUIHandler::OnFrameWindowActivate(BOOL) { return E_NOTIMPL; }

HRESULT CCustomControlSite::XDocHostUIHandler::ResizeBorder(const RECT*, IOleInPlaceUIWindow*, BOOL) { return E_NOTIMPL; }

// S_FALSE means the key was not taken, so the browser goes on to handle it itself.
HRESULT CCustomControlSite::XDocHostUIHandler::TranslateAccelerator(MSG*, const GUID*, DWORD) { return S_FALSE; }

HRESULT CCustomControlSite::XDocHostUIHandler::GetOptionKeyPath(WCHAR**, DWORD) { return E_NOTIMPL; }

HRESULT CCustomControlSite::XDocHostUIHandler::GetDropTarget(IDropTarget*, IDropTarget**) { return E_NOTIMPL; }

HRESULT CCustomControlSite::XDocHostUIHandler::GetExternal(IDispatch** external) {
  if (external == nullptr)
    return E_POINTER;
  auto* application = dynamic_cast<CGamePlazaApp*>(AfxGetApp());
  *external = application != nullptr ? application->GetExternalDispatch() : nullptr;
  // A missing application, one of another class and one without a dispatch all end here with a
  // null result; otherwise the caller gets a reference of its own to release.
  if (*external == nullptr)
    return E_NOINTERFACE;
  (*external)->AddRef();
  return S_OK;
}

HRESULT CCustomControlSite::XDocHostUIHandler::TranslateUrl(DWORD, WCHAR*, WCHAR**) { return E_NOTIMPL; }

HRESULT CCustomControlSite::XDocHostUIHandler::FilterDataObject(IDataObject*, IDataObject**) { return E_NOTIMPL; }
