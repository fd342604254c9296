// CPU time the message loop uses while idle with a window and a slow timer:
// the loop must sleep in poll(), not spin.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "platform/win32/Clock.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/WinUser.h"

namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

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
    const double cpuBefore = CpuSeconds();
    const ULONGLONG wallBefore = ClockNowMs();
    RunMessageLoop();
    const double cpu = CpuSeconds() - cpuBefore;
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
