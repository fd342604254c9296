#pragma once
// Lobby-wide events, broadcast as WM_PLATFORM_EVENT (wParam the event id,
// lParam its data) to every window that registered. Windows stay
// registered; those that have gone are skipped.

#include "containers/CDArray.h"
#include "platform/win32/WinUser.h"

constexpr UINT WM_PLATFORM_EVENT = 0x7E8;

constexpr WORD PLATFORM_EVENT_LOGON = 1;
constexpr WORD PLATFORM_EVENT_LOGOFF = 2;
constexpr WORD PLATFORM_EVENT_USER_INFO = 3;
// Data: the kind id in the low word, the server id in the high word.
constexpr WORD PLATFORM_EVENT_KIND_UPDATED = 20;
constexpr WORD PLATFORM_EVENT_SKIN = 21;

class CPlatformEvent {
public:
  CPlatformEvent();
  virtual ~CPlatformEvent();
  CPlatformEvent(const CPlatformEvent&) = delete;
  CPlatformEvent& operator=(const CPlatformEvent&) = delete;

  // False for a handle that is not a window or is already registered.
  bool RegisterEventWnd(HWND hwnd);
  // Sent at once, in registration order.
  void SendPlatformEvent(WORD event);
  void PostPlatformEvent(WORD event, DWORD data);

  // The first instance built; null when none lives.
  static CPlatformEvent* GetInstance() { return m_pPlatformEvent; }

private:
  CDArray<HWND> m_EventWndArray;

  static CPlatformEvent* m_pPlatformEvent;
};
