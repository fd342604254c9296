#pragma once
// The CPU time this process, or another, has used so far, user and system,
// in seconds.

#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

#include <fstream>
#include <string>

inline double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Another process's, from /proc; 0 when it cannot be read.
inline double ProcessCpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return 0;
  // The fields after the command's closing parenthesis: utime and stime
  // are the 12th and 13th of them.
  std::size_t at = line.rfind(')');
  if (at == std::string::npos) return 0;
  double ticks = 0;
  for (int index = 0; index < 13 && at < line.size(); ++index) {
    const std::size_t from = line.find_first_not_of(' ', at + 1);
    at = line.find(' ', from);
    if (index >= 11) ticks += std::stod(line.substr(from, at - from));
  }
  return ticks / double(sysconf(_SC_CLK_TCK));
}
