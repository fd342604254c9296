#pragma once
// A match manager (master order 4) in a room: creates a match through the
// room menu's match form and makes the room the match's room from the match
// list, so that the room plays the match's rule.

#include <string>

#include "tests/journeys/HallmoorProcess.h"

// The match is named `matchName` (typed, so ASCII) and plays `ruleName` (as the form lists
// it); waits for the room's answers to both requests.
bool HostMatchInRoom(HallmoorProcess& manager, const std::string& matchName, const std::string& ruleName);
