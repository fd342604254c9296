#pragma once
// The per-window state of one control class, keyed by handle: made at
// WM_NCCREATE, dropped at WM_NCDESTROY. UI thread only.

#include <memory>
#include <unordered_map>

#include "platform/win32/WinHandles.h"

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

private:
  static std::unordered_map<HWND, std::unique_ptr<State>>& Map() {
    static std::unordered_map<HWND, std::unique_ptr<State>> map;
    return map;
  }
};
