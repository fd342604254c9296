#pragma once
// Drags with the left button as a person does: press at a client point of
// a window, move by (dx, dy), release; the loop runs after each step.

#include "platform/mfc/CWnd.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/MessageLoop.h"

inline void DragWithLeftButton(CWnd& window, POINT client, int dx, int dy) {
  POINT screen = client;
  window.ClientToScreen(&screen);
  InjectMouseMove(screen);
  InjectMouseButton(VK_LBUTTON, true, screen);
  PumpPendingMessages();
  const POINT to{screen.x + dx, screen.y + dy};
  InjectMouseMove(to);
  PumpPendingMessages();
  InjectMouseButton(VK_LBUTTON, false, to);
  PumpPendingMessages();
}
