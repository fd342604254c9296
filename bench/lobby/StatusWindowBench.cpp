// CPU time the connecting window's moving point costs: the window runs its
// animation for a few seconds of wall-clock time, as it does while a logon
// request waits. With a display, presenting the frames is counted too.

#include <benchmark/benchmark.h>

#include "bench/ProcessCpuTime.h"
#include "lobby/base/CDlgStatus.h"
#include "platform/win32/Clock.h"
#include "platform/win32/MessageLoop.h"

namespace {

void BM_StatusWindowAnimationCpu(benchmark::State& state) {
  CDlgStatus status;
  status.ShowStatusWindow(u"正在连接服务器，请耐心稍候片刻...");
  // The first frames settle fonts and surfaces.
  PumpMessagesUntil([] { return false; }, 500);
  for (auto _ : state) {
    const DWORD startProgress = status.GetProgress();
    const double cpuBefore = ProcessCpuSeconds();
    const ULONGLONG wallBefore = ClockNowMs();
    PumpMessagesUntil([] { return false; }, 4000);
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    const double wall = static_cast<double>(ClockNowMs() - wallBefore) / 1000.0;
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
    state.counters["progress_steps"] = double((status.GetProgress() + 101 - startProgress) % 101);
    state.SetIterationTime(wall);
  }
  status.DestroyWindow();
}
BENCHMARK(BM_StatusWindowAnimationCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
