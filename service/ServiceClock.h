#pragma once
// The logon server's clock, in seconds since the epoch; tests give the
// parts that keep time a virtual one.

#include <cstdint>
#include <ctime>
#include <functional>

using SecondsClock = std::function<std::int64_t()>;

inline std::int64_t SystemSeconds() { return std::int64_t(std::time(nullptr)); }
