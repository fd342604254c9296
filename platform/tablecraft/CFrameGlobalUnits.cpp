/*
 * Keeps one process-wide table with a single module pointer per kind, and gives that pointer back
 * to callers whose interface id and version fit.
 */
#include "platform/tablecraft/CFrameGlobalUnits.h"

#include <map>

namespace {

struct Module {
  std::string interfaceID;
  DWORD version = 0;
  void* module = nullptr;
};

std::map<WORD, Module>& Modules() {
  static std::map<WORD, Module> modules;
  return modules;
}

}  // namespace

void CFrameGlobalUnits::RegisterGlobalModule(WORD kind, const char* interfaceID, DWORD version, void* module) {
  // A later registration of the same kind replaces the earlier one; the pointer is only stored,
  // not owned.
  Modules()[kind] = Module{interfaceID ? interfaceID : "", version, module};
}

void CFrameGlobalUnits::RevokeGlobalModule(WORD kind) { Modules().erase(kind); }

void* CFrameGlobalUnits::QueryGlobalModule(WORD kind, const char* interfaceID, DWORD version) {
  const auto found = Modules().find(kind);
  if (found == Modules().end() || interfaceID == nullptr) return nullptr;
  const Module& entry = found->second;
  // The registered version may be newer than the one asked for, but not older.
  if (entry.interfaceID != interfaceID || entry.version < version) return nullptr;
  return entry.module;
}
