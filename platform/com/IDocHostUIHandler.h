/*
 * Declares the callbacks by which a hosted browser control lets its host adjust the user
 * interface. The control is the caller: it fetches settings through GetHostInfo, offers context
 * menus and keystrokes to the host before acting on them, and passes on activation and border
 * changes. The host's return codes decide whether the control goes on with its own behaviour.
 */
#pragma once
// What a browser control asks of the window that hosts it: its menus,
// frame and keys, and the object that the pages reach as "external".

#include "platform/com/IDispatch.h"
#include "platform/win32/WinUser.h"

constexpr IID IID_IDocHostUIHandler = {0xBD3F23C0, 0xD43E, 0x11CF, {0x89, 0x3B, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x1A}};

constexpr DWORD DOCHOSTUIFLAG_NO3DBORDER = 0x4;
constexpr DWORD DOCHOSTUIDBLCLK_DEFAULT = 0;

struct DOCHOSTUIINFO {
  ULONG cbSize;
  DWORD dwFlags;
  DWORD dwDoubleClick;
  WCHAR* pchHostCss;
  WCHAR* pchHostNS;
};

// The browser's own objects, which the host only passes on.
class IOleInPlaceActiveObject;
class IOleCommandTarget;
class IOleInPlaceFrame;
class IOleInPlaceUIWindow;
class IDropTarget;
class IDataObject;

class IDocHostUIHandler : public IUnknown {
public:
  // S_OK tells the browser that the host dealt with the menu, so its own is not shown; S_FALSE
  // lets it appear.
  virtual HRESULT ShowContextMenu(DWORD id, POINT* point, IUnknown* target, IDispatch* object) = 0;
  virtual HRESULT GetHostInfo(DOCHOSTUIINFO* info) = 0;
  virtual HRESULT ShowUI(DWORD id, IOleInPlaceActiveObject* active, IOleCommandTarget* command,
                         IOleInPlaceFrame* frame, IOleInPlaceUIWindow* document) = 0;
  virtual HRESULT HideUI() = 0;
  virtual HRESULT UpdateUI() = 0;
  virtual HRESULT EnableModeless(BOOL enable) = 0;
  virtual HRESULT OnDocWindowActivate(BOOL activate) = 0;
  virtual HRESULT OnFrameWindowActivate(BOOL activate) = 0;
  virtual HRESULT ResizeBorder(const RECT* border, IOleInPlaceUIWindow* window, BOOL frameWindow) = 0;
  // S_OK means the host consumed the key; S_FALSE leaves it to the browser.
  virtual HRESULT TranslateAccelerator(MSG* msg, const GUID* group, DWORD command) = 0;
  virtual HRESULT GetOptionKeyPath(WCHAR** key, DWORD reserved) = 0;
  virtual HRESULT GetDropTarget(IDropTarget* offered, IDropTarget** used) = 0;
  // An IDispatch because page script finds the members by name at run time.
  virtual HRESULT GetExternal(IDispatch** external) = 0;
  virtual HRESULT TranslateUrl(DWORD reserved, WCHAR* url, WCHAR** translated) = 0;
  virtual HRESULT FilterDataObject(IDataObject* offered, IDataObject** used) = 0;

protected:
  ~IDocHostUIHandler() = default;
};
