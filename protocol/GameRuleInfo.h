#pragma once
// The table rule record: one layout for every copy in the client (engine,
// view, rule dialog, room default), 113 packed little-endian bytes.

#include <vector>

#include "platform/win32/WinTypes.h"

#pragma pack(push, 1)

struct tagGameRuleInfo {
  WCHAR szDescription[40];  // NUL-terminated inside the array, or 40 full characters
  BYTE cbGameMode;
  BYTE cbRuleType;
  BYTE cbTimeMode;
  BYTE cbFirstMode;
  WORD wBaseMinutes;
  WORD wPeriodMinutes;
  WORD wPeriodMoves;
  WORD wAddSeconds;
  WORD wBlackChair;
  WORD wWhiteChair;
  BYTE cbFeeKind;
  WORD wPayChair;
  LONGLONG lFeeAmount;
  WORD wReserved;
  DWORD dwRuleFlags;
};

#pragma pack(pop)

static_assert(sizeof(tagGameRuleInfo) == 113);

// Game modes (cbGameMode).
constexpr BYTE GAME_MODE_BROADCAST = 0;
constexpr BYTE GAME_MODE_PUZZLE = 1;
constexpr BYTE GAME_MODE_BETTING = 2;
constexpr BYTE GAME_MODE_MATCH = 3;
constexpr BYTE GAME_MODE_LECTURE = 4;
constexpr BYTE GAME_MODE_RATED = 5;
constexpr BYTE GAME_MODE_PRACTICE = 6;
constexpr BYTE GAME_MODE_FOUR_PLAYER = 7;
constexpr BYTE GAME_MODE_NOT_SET = 127;

// Opening rule codes (cbRuleType): 0 to 10 name a rule, 11 none agreed yet.
constexpr BYTE RULE_TYPE_COUNT = 11;
constexpr BYTE RULE_TYPE_NOT_SET = 11;

// Timing modes (cbTimeMode).
constexpr BYTE TIME_MODE_ABSOLUTE = 0;
constexpr BYTE TIME_MODE_BYOYOMI = 1;
constexpr BYTE TIME_MODE_INCREMENT = 2;
constexpr BYTE TIME_MODE_NONE = 3;

// First-move choice (cbFirstMode).
constexpr BYTE FIRST_MODE_AUTO = 0;
constexpr BYTE FIRST_MODE_CUSTOM = 1;

// Fee kinds (cbFeeKind), only in practice mode.
constexpr BYTE FEE_KIND_NONE = 0;
constexpr BYTE FEE_KIND_STAKES = 1;
constexpr BYTE FEE_KIND_GUIDANCE = 2;
constexpr WORD PAY_CHAIR_NONE = 0xFFFF;

// Option bits (dwRuleFlags).
constexpr DWORD RULE_FLAG_NO_ASSISTANT = 0x01;
constexpr DWORD RULE_FLAG_NO_SPECTATOR_CHAT = 0x04;
constexpr DWORD RULE_FLAG_NO_SPECTATOR_BET = 0x08;
constexpr DWORD RULE_FLAG_UNDO_LIMIT = 0x10;
constexpr DWORD RULE_FLAG_ROOM_CUSTOM_FIRST = 0x20;  // room default only

// Building, checking and overlaying rule records.
namespace GameRule {

// The engine's rule at construction and reset.
tagGameRuleInfo EngineDefault();
// The rule dialog's first working copy.
tagGameRuleInfo DialogDefault();

// The rule a match room plays from its default alone (free scene, Start).
tagGameRuleInfo MatchRoomRule(const tagGameRuleInfo& room);
// A proposal in a match room keeps its rule code, timing, chairs and first
// move; mode, fees, flags and description come from the room.
void OverlayMatchProposal(tagGameRuleInfo& proposal, const tagGameRuleInfo& room);
// A four-player room plays mode 7 with rule code 7 or 0, after its default.
void OverlayFourPlayerRoom(tagGameRuleInfo& rule, const tagGameRuleInfo& room);

// Brings the times and, in practice mode, the fee into their ranges.
void ClampToRanges(tagGameRuleInfo& rule);

// Black has forbidden points under every code but 7 to 10.
bool HasForbiddenPoints(BYTE ruleType);
// Moves of the opening procedure: 6 under codes 3 and 10, else 5.
BYTE OpeningMoves(BYTE ruleType);

// The name shown for a rule code, nullptr for codes above 10.
const WCHAR* RuleName(BYTE ruleType);
// The name shown for a game mode, nullptr for modes without one.
const WCHAR* GameModeName(BYTE gameMode);
// The codes the rule dialog offers, in order, for a room default's rule
// code: the family of code 0 or the other one, led by the room's own code
// where its family lacks it.
std::vector<BYTE> RuleFamily(BYTE roomRuleType);

// The description as text: at most 40 characters, ending at a NUL.
int DescriptionLength(const tagGameRuleInfo& rule);

}  // namespace GameRule
