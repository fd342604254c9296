#pragma once
// What a local demo account starts with, so that every feature can be
// tried: level 1 (hall chat needs it), silver and ingots for the store and
// bets, membership of the service's demo society (the first demo account
// founds it and leads it, with a fund to challenge institutes; of three
// neighbouring societies, each led by a chief nobody can log on as, two
// hold institutes and one challenges, and one invites it to an exchange
// match), a welcome mail and a few props. The
// first demo account's outfit also opens the service's own match, so that
// the match list is not empty: a rapid match of the match room, open for
// sign-up for a fee, starting a week later at 20:00.

#include "platform/win32/WinTypes.h"

class CServiceDatabase;

namespace DemoOutfit {

constexpr DWORD EXPERIENCE = 100;  // one level per hundred points
constexpr LONGLONG SILVER = 10000;
constexpr DWORD INGOTS = 100;
constexpr const char16_t* SOCIETY_NAME = u"本机棋社";
constexpr LONGLONG SOCIETY_FUND = 20000;
// The match of the last challenge of 白鹿洞棋院; it keeps no records.
constexpr DWORD DEMO_CHALLENGE_MATCH = 990001;
// The neighbouring society that plays exchange matches with it.
constexpr const char16_t* EXCHANGE_SOCIETY_NAME = u"临江棋社";
// Props in the package: small trumpets and flowers.
constexpr WORD SMALL_TRUMPET = 18;
constexpr WORD TRUMPETS = 5;
constexpr WORD FLOWER = 17;
constexpr WORD FLOWERS = 3;
// The service's own match.
constexpr const char16_t* MATCH_NAME = u"本机快棋赛";
constexpr LONG MATCH_FEE = 500;
constexpr int MATCH_DAYS_AHEAD = 7;

bool Equip(CServiceDatabase& database, DWORD userId);

}  // namespace DemoOutfit
