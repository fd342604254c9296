#pragma once
// The window procedure of a control whose state is a C++ object: the object
// is made at WM_NCCREATE and deleted once the window is destroyed and no
// call of its procedure is running any more (at WM_DESTROY when nothing of
// it is on the stack, else when the outermost call returns), so a handler
// running under WM_DESTROY keeps its object. Control has a constructor
// taking the HWND and
// LRESULT Handle(UINT, WPARAM, LPARAM).

#include <memory>
#include <unordered_map>

#include "platform/win32/WinUser.h"

template <typename Control>
class ControlInstances {
public:
  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& map = Map();
    if (message == WM_NCCREATE) map[hwnd] = std::make_unique<Entry>(hwnd);
    auto it = map.find(hwnd);
    if (it == map.end()) return ::DefWindowProc(hwnd, message, wParam, lParam);
    Entry& entry = *it->second;
    if (message == WM_NCDESTROY) {
      entry.destroyed = true;
      if (entry.depth == 0) map.erase(it);
      return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
    ++entry.depth;
    const LRESULT result = entry.control.Handle(message, wParam, lParam);
    --entry.depth;
    if (message == WM_DESTROY) entry.destroyed = true;
    if (entry.destroyed && entry.depth == 0) map.erase(hwnd);
    return result;
  }

private:
  struct Entry {
    explicit Entry(HWND hwnd) : control(hwnd) {}
    Control control;
    int depth = 0;
    bool destroyed = false;
  };
  static std::unordered_map<HWND, std::unique_ptr<Entry>>& Map() {
    static std::unordered_map<HWND, std::unique_ptr<Entry>> map;
    return map;
  }
};
