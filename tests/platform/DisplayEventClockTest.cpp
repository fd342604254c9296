// The display server's event times put on the program's clock.

#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/DisplayEventClock.h"

namespace {

struct Reading {
  DWORD serverTime;
  DWORD readAt;
  DWORD expected;
};

void ExpectReadings(const std::vector<Reading>& readings) {
  DisplayEventClock clock;
  for (const Reading& r : readings)
    EXPECT_EQ(clock.ProgramTime(r.serverTime, r.readAt), r.expected) << "stamped " << r.serverTime << ", read at " << r.readAt;
}

}  // namespace

TEST(DisplayEventClock, EventsReadLateKeepTheGapsTheyWereMadeWith) {
  // Read at once, then two events made 600 ms apart read together.
  ExpectReadings({{1000, 5000, 5000}, {2000, 7000, 6000}, {2600, 7000, 6600}});
}

TEST(DisplayEventClock, AnEventReadSoonerThanTheFirstMovesTheOffset) {
  // The first was read 300 ms late; the next, read at once, shows it.
  ExpectReadings({{1000, 5300, 5300}, {2000, 6000, 6000}, {2100, 6500, 6100}});
}

TEST(DisplayEventClock, TheServerClockWrappingAroundKeepsTheGaps) {
  ExpectReadings({{0xFFFFFF00u, 100, 100}, {0x00000100u, 700, 612}});
}
