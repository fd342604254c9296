// CPU time the message loop uses while idle with a window and a slow timer:
// the loop must sleep in poll(), not spin.

#include <benchmark/benchmark.h>

#include "bench/ProcessCpuTime.h"
#include "platform/win32/Clock.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/WinUser.h"

namespace {

LRESULT IdleProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == 2) PostQuitMessage(0);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void BM_IdleLoopCpu(benchmark::State& state) {
  WNDCLASS wc{};
  wc.lpfnWndProc = IdleProc;
  wc.lpszClassName = u"IdleBench";
  RegisterClass(&wc);
  HWND hwnd = CreateWindowEx(0, u"IdleBench", u"idle", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                             nullptr, nullptr);
  for (auto _ : state) {
    SetTimer(hwnd, 1, 500, nullptr);   // a tick now and then, as the program has
    SetTimer(hwnd, 2, 2000, nullptr);  // ends the 2 s idle run
    const double cpuBefore = ProcessCpuSeconds();
    const ULONGLONG wallBefore = ClockNowMs();
    RunMessageLoop();
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    const double wall = static_cast<double>(ClockNowMs() - wallBefore) / 1000.0;
    KillTimer(hwnd, 1);
    KillTimer(hwnd, 2);
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
    state.SetIterationTime(wall);
  }
  DestroyWindow(hwnd);
}
BENCHMARK(BM_IdleLoopCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
