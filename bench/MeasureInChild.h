#pragma once
// Runs a measurement in a forked child, so that the benchmark process's own
// memory does not count, and hands back what the child measured.

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <type_traits>

template <typename Measure>
auto MeasureInChild(Measure measure) -> std::optional<decltype(measure())> {
  using Result = decltype(measure());
  static_assert(std::is_trivially_copyable_v<Result>);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    const Result result = measure();
    [[maybe_unused]] const ssize_t written = write(pipeFds[1], &result, sizeof result);
    _exit(0);
  }
  close(pipeFds[1]);
  Result result{};
  const bool complete = read(pipeFds[0], &result, sizeof result) == sizeof result;
  close(pipeFds[0]);
  waitpid(child, nullptr, 0);
  if (!complete) return std::nullopt;
  return result;
}
