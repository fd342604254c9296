#pragma once
// Times as the lobby's lists show them, in local time.

#include <cstdint>
#include <string>

// A time in seconds since the epoch through a strftime format.
std::u16string ServiceTimeText(std::int64_t seconds, const char* format = "%Y-%m-%d %H:%M:%S");
