#pragma once
// Saves a picture of each window the program shows, one file per window in
// one folder, and looks each over with LayoutCheck. Modal windows are taken
// from inside their own loops: a timer of the sweep's own fires there.

#include <set>
#include <string>
#include <vector>

#include "tests/look/LayoutCheck.h"

class WindowSweep {
public:
  // Pictures go to folder, which is made empty first.
  explicit WindowSweep(std::string folder);
  ~WindowSweep();
  WindowSweep(const WindowSweep&) = delete;
  WindowSweep& operator=(const WindowSweep&) = delete;

  LayoutCheck& Check() { return m_check; }

  // Every shown top-level window not taken yet, named after step.
  void TakeNew(const std::string& step);
  // Takes window again (it changed), named after step.
  void Take(HWND window, const std::string& step);
  // The next modal window is taken from inside its loop: its answer must
  // let time pass (ModalAnswer::afterMs), during which the sweep's timer
  // fires.
  void TakeInsideNextModal(const std::string& step);

  const std::vector<std::string>& Files() const { return m_files; }
  const std::vector<LayoutFault>& Faults() const { return m_faults; }

private:
  static LRESULT TimerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  std::string m_folder;
  LayoutCheck m_check;
  std::set<HWND> m_taken;
  std::vector<std::string> m_files;
  std::vector<LayoutFault> m_faults;
  HWND m_timerWindow = nullptr;
  std::string m_modalStep;
};
