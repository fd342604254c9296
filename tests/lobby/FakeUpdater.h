#pragma once
// A stand-in for the outside updater in a test's work directory: a script
// named "Patchwell" that writes the arguments it was started with to a file
// beside it.

#include <optional>
#include <string>

class FakeUpdater {
public:
  explicit FakeUpdater(const std::string& workDirectory);
  ~FakeUpdater();
  FakeUpdater(const FakeUpdater&) = delete;
  FakeUpdater& operator=(const FakeUpdater&) = delete;

  // The arguments of its run, once it has run (waits a bounded time); none
  // when it was not started.
  std::optional<std::string> WaitForArguments() const;
  // Whether it has run so far, without waiting.
  bool HasRun() const;

private:
  std::string m_program;
  std::string m_record;
};
