#pragma once
// Helpers shared by the loopback tests: pumping the loop with a generous
// real-time bound, and building units.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/netharbor/CLoopBridge.h"
#include "platform/netharbor/WireFormat.h"

constexpr int NET_WAIT_MS = 10000;

inline bool PumpUntil(const std::function<bool()>& done) { return CLoopBridge::RunUntil(done, NET_WAIT_MS); }

// Runs every task and event already pending, by posting a marker and
// pumping until it ran.
inline void PumpPending() {
  bool marker = false;
  CLoopBridge::Post([&marker]() { marker = true; });
  ASSERT_TRUE(PumpUntil([&marker]() { return marker; }));
  CLoopBridge::RunOnce(0);
}

inline std::vector<BYTE> EncodedUnit(WORD main, WORD sub, const std::vector<BYTE>& data) {
  std::vector<BYTE> bytes(wire::UNIT_HEAD_SIZE + data.size());
  wire::EncodeUnit(bytes.data(), main, sub, data.data(), data.size());
  return bytes;
}
