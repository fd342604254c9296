/*
 * Keeps the resource module in one process-wide atomic, where null stands for the program's own
 * module.
 */
#include "platform/mfc/AfxResource.h"

#include <atomic>

namespace {
std::atomic<HINSTANCE> g_resourceModule{nullptr};
}

HINSTANCE AfxGetResourceHandle() {
  HINSTANCE module = g_resourceModule.load();
  return module ? module : GetModuleHandleW(nullptr);
}

void AfxSetResourceHandle(HINSTANCE module) { g_resourceModule.store(module); }
