#pragma once
// Small helpers shared by the source files of the game engine: sound ids,
// record reading, text formatting and the sets of game modes.

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <initializer_list>

#include "game/BoardPoint.h"
#include "platform/mfc/CString.h"
#include "platform/rosterly/IClientUserItem.h"
#include "protocol/GameRuleInfo.h"
#include "rules/RenjuTypes.h"

namespace GameEngine {

// Sound ids of the sound list.
constexpr int SOUND_RULE = 11;
constexpr int SOUND_GAME_START = 13;
constexpr int SOUND_GAME_END = 14;
constexpr int SOUND_GAME_CANCEL = 15;
constexpr int SOUND_STONE = 16;
constexpr int SOUND_UNDO = 17;
constexpr int SOUND_VIEW_FORWARD = 18;
constexpr int SOUND_CLEAR_ALL = 20;
constexpr int SOUND_BYOYOMI_CHECK = 21;
constexpr int SOUND_TIME_OUT = 22;
constexpr int SOUND_COUNT_BASE = 23;  // plus the seconds left, 1 to 10
constexpr int SOUND_TWENTY_SECONDS = 34;

constexpr COLORREF kColorText = 0x0080FF;
constexpr COLORREF kColorBack = 0xFFFFFF;
constexpr UINT kIdleSecondsFree = 180;
constexpr UINT kIdleSecondsAfterGame = 900;
constexpr DWORD kOfflineSeconds = 300;
constexpr DWORD kOfflineStartSeconds = 298;
constexpr int kLectureIdleLimit = 1200;

// NOTE: callers check the record's size first.
template <class T>
T ReadRecord(const void* data) {
  T record;
  std::memcpy(&record, data, sizeof(T));
  return record;
}

inline bool IsLetter(BYTE kind) { return kind >= FLAG_FIRST && kind <= FLAG_LAST; }
inline bool IsPass(BYTE kind) { return kind == PASS_BLACK || kind == PASS_WHITE; }
inline bool IsOneOf(BYTE value, std::initializer_list<BYTE> set) {
  return std::find(set.begin(), set.end(), value) != set.end();
}
// Lecture, broadcast, puzzle and betting games: no clocks, free placing.
inline bool IsNoClockMode(BYTE mode) {
  return IsOneOf(mode, {GAME_MODE_LECTURE, GAME_MODE_BROADCAST, GAME_MODE_PUZZLE, GAME_MODE_BETTING});
}
// Broadcast, puzzle and betting games, which an operator may edit.
inline bool IsPublishedMode(BYTE mode) { return mode <= GAME_MODE_BETTING; }
inline bool IsCompetitiveMode(BYTE mode) {
  return IsOneOf(mode, {GAME_MODE_MATCH, GAME_MODE_RATED, GAME_MODE_PRACTICE, GAME_MODE_FOUR_PLAYER});
}

inline CString Format(const TCHAR* format, ...) {
  CString text;
  va_list args;
  va_start(args, format);
  text.FormatV(format, args);
  va_end(args);
  return text;
}

// A name of a record: at most 11 characters, ending at a NUL.
inline CString RecordName(const WCHAR (&name)[11]) {
  int length = 0;
  while (length < 11 && name[length] != 0) ++length;
  return CString(name, length);
}

inline CString NickName(IClientUserItem* user, int maxLength) {
  CString name(user->GetNickName() ? user->GetNickName() : u"");
  return name.GetLength() > maxLength ? name.Left(maxLength) : name;
}

}  // namespace GameEngine
