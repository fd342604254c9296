#pragma once
// The grade ("9级" to "棋圣") the lists show for a player's rating.

#include <cstdint>

#include "platform/win32/WinTypes.h"

// Grades run from 2 ("9级") to 20 ("棋圣"): one grade for every 100 rating
// points above 1000.
BYTE GradeOfRating(std::int64_t rating);
