// Start-up tokens of the GDI+ stand-in.

#include <atomic>
#include <mutex>
#include <set>

#include "platform/gdiplus/GdiplusTypes.h"

namespace {

// The tokens of start-ups still in force; the mutex guards both the set and the counter.
struct Runtime {
  std::mutex mutex;
  std::set<ULONG_PTR> tokens;
  // Counting starts at 1, which leaves 0 free for GdiplusSession to mean that start-up failed.
  ULONG_PTR next = 1;
};

Runtime& TheRuntime() {
  // Built on first use, so static objects elsewhere can start GDI+ during their own construction.
  static Runtime runtime;
  return runtime;
}

} // namespace

namespace Gdiplus {

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
  if (!token || !input)
    return InvalidParameter;
  if (input->GdiplusVersion != 1)
    return UnsupportedGdiplusVersion;
  if (output)
    *output = GdiplusStartupOutput{};
  Runtime& runtime = TheRuntime();
  std::lock_guard lock(runtime.mutex);
  *token = runtime.next++;
  runtime.tokens.insert(*token);
  return Ok;
}

void GdiplusShutdown(ULONG_PTR token) {
  Runtime& runtime = TheRuntime();
  std::lock_guard lock(runtime.mutex);
  // Erasing an unknown or already erased token does nothing, so a repeated shutdown cannot end
  // another caller's start-up.
  runtime.tokens.erase(token);
}

bool GdiplusIsRunning() {
  Runtime& runtime = TheRuntime();
  std::lock_guard lock(runtime.mutex);
  return !runtime.tokens.empty();
}

} // namespace Gdiplus
