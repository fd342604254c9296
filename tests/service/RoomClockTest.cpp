// The rooms' clock: the steady clock, stepped ahead by the largest step its
// file has held.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "service/RoomClock.h"

namespace {

// Milliseconds that a step must show up within, however slow the machine.
constexpr DWORD SLACK_MS = 10000;

class RoomClockTest : public ::testing::Test {
protected:
  void TearDown() override {
    SetRoomClockStepFile("");
    std::filesystem::remove_all(m_folder);
  }
  void WriteStep(const std::string& text) {
    std::ofstream(m_file, std::ios::trunc) << text;
    FollowRoomClockStep();
  }
  // How far the clock moved from `since`.
  static DWORD MovedSince(DWORD since) { return RoomClockMs() - since; }

  std::string m_folder =
      (std::filesystem::temp_directory_path() / ("room-clock-" + std::to_string(std::random_device{}()))).string();
  std::string m_file = m_folder + "/step";
};

TEST_F(RoomClockTest, TakesUpALargerStepAndNeverRunsBack) {
  std::filesystem::create_directories(m_folder);
  const DWORD start = RoomClockMs();
  SetRoomClockStepFile(m_file);
  FollowRoomClockStep();
  EXPECT_LT(MovedSince(start), SLACK_MS) << "no file yet";

  WriteStep("60000\n");
  const DWORD stepped = MovedSince(start);
  EXPECT_GE(stepped, 60000u);
  EXPECT_LT(stepped, 60000u + SLACK_MS);

  for (const char* text : {"1000\n", "not a number\n", ""}) {
    const DWORD before = RoomClockMs();
    WriteStep(text);
    EXPECT_LT(MovedSince(before), SLACK_MS) << "'" << text << "' keeps the step";
    EXPECT_GE(MovedSince(start), 60000u);
  }
  std::filesystem::remove(m_file);
  FollowRoomClockStep();
  EXPECT_GE(MovedSince(start), 60000u) << "a file that went keeps the step";
}

}  // namespace
