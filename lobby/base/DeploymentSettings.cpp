/*
 * Reads each setting from the process environment at every call; a variable that is unset or empty
 * gives the loopback default.
 */
#include "lobby/base/DeploymentSettings.h"

#include <cstdlib>

namespace {

CString Setting(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return CString(value != nullptr && value[0] != 0 ? value : fallback);
}

}  // namespace

CString GetDefaultLogonServer() { return Setting("KESTRIMO_LOGON_SERVER", "127.0.0.1:8300"); }

CString GetServerListHost() { return Setting("KESTRIMO_SERVER_LIST_HOST", "http://127.0.0.1:8299"); }
