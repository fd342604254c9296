/*
 * Writes a small executable script that records its arguments, then polls for the record and
 * removes both files at the end.
 */
#include "tests/lobby/FakeUpdater.h"

#include <filesystem>
#include <fstream>

#include "tests/StateWait.h"

FakeUpdater::FakeUpdater(const std::string& workDirectory)
    : m_program(workDirectory + "/Patchwell"), m_record(workDirectory + "/Patchwell.ran") {
  std::filesystem::create_directories(workDirectory);
  {
    // Written to a temporary name and renamed, so the record appears whole.
    std::ofstream script(m_program);
    // "$*" joins the arguments with spaces, so a start with "a" and "b" records "a b".
    script << "#!/bin/sh\nprintf '%s' \"$*\" > \"$0.part\" && mv \"$0.part\" \"$0.ran\"\n";
  }
  // The stream is closed by the block above, so the script is complete before it becomes
  // executable.
  std::filesystem::permissions(m_program, std::filesystem::perms::owner_all);
}

FakeUpdater::~FakeUpdater() {
  std::error_code ignored;
  std::filesystem::remove(m_program, ignored);
  std::filesystem::remove(m_record, ignored);
}

bool FakeUpdater::HasRun() const { return std::filesystem::exists(m_record); }

std::optional<std::string> FakeUpdater::WaitForArguments() const {
  if (!PollUntil([this] { return HasRun(); }))
    return std::nullopt;
  std::ifstream record(m_record);
  std::string arguments;
  std::getline(record, arguments);
  return arguments;
}
