#pragma once
// The per-window state of one control class, keyed by handle: made at
// WM_NCCREATE, dropped at WM_NCDESTROY. UI thread only.

#include <memory>
#include <unordered_map>

#include "platform/win32/WinHandles.h"
#include "platform/win32/WinUser.h"

template <class State>
class ControlStates {
public:
  static State* Get(HWND hwnd) {
    auto it = Map().find(hwnd);
    return it == Map().end() ? nullptr : it->second.get();
  }
  static State& Make(HWND hwnd) {
    auto& slot = Map()[hwnd];
    slot = std::make_unique<State>();
    return *slot;
  }
  static void Drop(HWND hwnd) { Map().erase(hwnd); }

  // The opening of a control's window procedure: makes the state at
  // WM_NCCREATE and drops it at WM_NCDESTROY. Null when the message is
  // answered here (with answer), which is also so for a window without a
  // state; otherwise the state the procedure handles the message with.
  static State* Open(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer) {
    if (message == WM_NCCREATE) {
      Make(hwnd);
      answer = DefWindowProc(hwnd, message, wParam, lParam);
      return nullptr;
    }
    State* state = Get(hwnd);
    if (state == nullptr) {
      answer = DefWindowProc(hwnd, message, wParam, lParam);
      return nullptr;
    }
    if (message == WM_NCDESTROY) {
      Drop(hwnd);
      answer = 0;
      return nullptr;
    }
    return state;
  }

private:
  static std::unordered_map<HWND, std::unique_ptr<State>>& Map() {
    static std::unordered_map<HWND, std::unique_ptr<State>> map;
    return map;
  }
};
