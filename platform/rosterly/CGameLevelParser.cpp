/*
 * Turns a user's grade, the score byte of the user record, into a fixed level name.
 */
#include "platform/rosterly/CGameLevelParser.h"

#include <array>

#include "platform/rosterly/IClientUserItem.h"

namespace {

// Grades past the last share its name.
constexpr std::array<LPCTSTR, 10> kLevelNames = {u"新手", u"十级", u"九级", u"八级", u"七级",
                                                 u"六级", u"五级", u"四级", u"三级", u"高手"};

} // namespace

void CGameLevelParser::Release() { delete this; }

void* CGameLevelParser::QueryInterface(REFGUID guid, DWORD version) {
  if (!InterfaceVersionCheck(version))
    return nullptr;
  if (guid == IID_IGameLevelParser || guid == IID_IUnknownEx)
    return static_cast<IGameLevelParser*>(this);
  return nullptr;
}

LPCTSTR CGameLevelParser::GetLevelDescribe(const IClientUserItem* user) {
  // No user counts as grade 0 and gets the first name.
  return GetLevelName(user != nullptr ? user->GetUserInfo().Score.cbScoreByte : 0);
}

LPCTSTR CGameLevelParser::GetLevelName(BYTE grade) {
  // The index is held within the table: grade 3 gives the fourth name, grade 12 lies past the ten
  // entries and gives index 9.
  return kLevelNames[grade < kLevelNames.size() ? grade : kLevelNames.size() - 1];
}
