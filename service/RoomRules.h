#pragma once
// The rules a room's tables play when the players agreed on none.

#include "protocol/GameRuleInfo.h"
#include "service/RoomKinds.h"

// The rule a table of the ordinary room plays when the players agreed on
// no rule code.
tagGameRuleInfo RoomDefaultRule();
// The default rule of a room of the kind that hosts no match.
tagGameRuleInfo KindDefaultRule(const tagRoomKind& kind);
