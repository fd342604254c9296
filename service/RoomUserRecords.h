#pragma once
// The user records the room builds from a member: the short record
// (3,100) and the full record (3,101), each with the items of the names.

#include <vector>

#include "service/RoomMember.h"

// The member's short user record (3,100).
std::vector<BYTE> ShortUserRecord(const tagRoomMember& member);
// The member's full user record (3,101).
std::vector<BYTE> FullUserRecord(const tagRoomMember& member);
