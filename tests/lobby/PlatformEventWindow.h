#pragma once
// A hidden window that records the platform events sent to it.

#include <vector>

#include "lobby/base/CPlatformEvent.h"

class EventWindow : public CWnd {
public:
  EventWindow() { CreateEx(0, nullptr, u"events", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0); }
  ~EventWindow() override { DestroyWindow(); }
  std::vector<WORD> m_Events;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PLATFORM_EVENT) {
      m_Events.push_back(WORD(wParam));
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};
