/*
 * Reads one kind's seat limits, kind 12 from "ParameterGame12"; each entry falls back to 0 on its
 * own, without touching the others.
 */
#include "platform/sharedrift/CParameterGame.h"

#include <string>

#include "platform/sharedrift/ParameterNumber.h"

void CParameterGame::LoadParameter(const ProfileFile& file, WORD kindID) {
  const std::u16string section = u"ParameterGame" + Utf16FromUtf8(std::to_string(kindID));
  m_bLimitWinRate = ParameterNumber<BYTE>(file, section, u"bLimitWinRate", 0, 1).value_or(0);
  m_wMinWinRate = ParameterNumber<WORD>(file, section, u"wMinWinRate", 0, 1000).value_or(0);
  m_bLimitGameScore = ParameterNumber<BYTE>(file, section, u"bLimitGameScore", 0, 1).value_or(0);
  // The lowest LONG is written as a difference because 2147483648 does not fit an int before the
  // minus applies.
  m_lMaxGameScore = ParameterNumber<LONG>(file, section, u"lMaxGameScore", -2147483647 - 1, 2147483647).value_or(0);
  m_lMinGameScore = ParameterNumber<LONG>(file, section, u"lMinGameScore", -2147483647 - 1, 2147483647).value_or(0);
}
