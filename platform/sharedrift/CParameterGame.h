#pragma once
// The user's seat conditions for one game kind, from the settings file's
// section "ParameterGame<kind id>": a lowest win rate (thousandths) and a
// score range that the other players at a table must meet.

#include "platform/win32/WinTypes.h"

class ProfileFile;

class CParameterGame {
public:
  // Every field from the kind's section; missing or out-of-range entries
  // leave the limits off.
  void LoadParameter(const ProfileFile& file, WORD kindID);

  BYTE m_bLimitWinRate = 0;
  WORD m_wMinWinRate = 0;
  BYTE m_bLimitGameScore = 0;
  LONG m_lMaxGameScore = 0;
  LONG m_lMinGameScore = 0;
};
