#pragma once
// The rooms' clock (referees, offline waits, time online), in milliseconds:
// the steady clock, stepped ahead by what the step file says. The service
// names that file when it is started with the setting KESTRIMO_SERVICE_CLOCK
// (journeys do, to run a game's minutes out at once); the file holds the
// whole step in decimal milliseconds.

#include <string>

#include "platform/win32/WinTypes.h"

DWORD RoomClockMs();
// The file that steps the clock; empty for none.
void SetRoomClockStepFile(std::string path);
// Takes up a larger step from the file. A missing or unreadable file, or a
// smaller step, changes nothing: the clock never runs back.
void FollowRoomClockStep();
