#pragma once
// Resident memory (VmRSS) of a process in MB, and its thread count, from its
// status file; -1 when they cannot be read.

#include <sys/types.h>

#include <fstream>
#include <string>

// The number after the key ("VmRSS:", "Threads:") in the process's status.
inline double ProcessStatusFigure(pid_t pid, const std::string& wanted) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  while (status >> key) {
    if (key == wanted) {
      double figure = 0;
      status >> figure;
      return figure;
    }
    status.ignore(1 << 12, '\n');
  }
  return -1;
}

inline double ResidentMb(pid_t pid) {
  const double kb = ProcessStatusFigure(pid, "VmRSS:");
  return kb < 0 ? -1 : kb / 1024.0;
}

inline int ThreadCount(pid_t pid) { return int(ProcessStatusFigure(pid, "Threads:")); }
