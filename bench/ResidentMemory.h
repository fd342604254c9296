#pragma once
// Resident memory (VmRSS) of a process in MB, or -1 when it cannot be read.

#include <sys/types.h>

#include <fstream>
#include <string>

inline double ResidentMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      double kb = 0;
      status >> kb;
      return kb / 1024.0;
    }
    status.ignore(1 << 12, '\n');
  }
  return -1;
}
