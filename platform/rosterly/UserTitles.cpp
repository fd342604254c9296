/*
 * Describes a title by its number: the first ones from a fixed table, the rest up to
 * USER_TITLE_COUNT - 1 by a generated name.
 */
#include <cstring>
#include <string>
#include <string_view>

#include "platform/rosterly/CClientUserItem.h"

namespace {

struct tagTitleText {
  bool permanent;
  std::u16string_view name;
  std::u16string_view condition;
};

// Titles past the table have a numbered name and no condition.
constexpr tagTitleText kTitles[] = {
    {false, u"新星", u"本月段位赛胜局最多的新棋手"},
    {true, u"百胜棋手", u"累计赢得一百盘对局"},
    {true, u"千局老将", u"累计下满一千盘对局"},
    {false, u"连胜之王", u"本周连胜局数排名第一"},
    {true, u"比赛冠军", u"获得一次正式比赛的冠军"},
    {false, u"人气棋手", u"本月魅力值排名前十"},
    {true, u"讲解名师", u"主持过二十场讲解"},
    {false, u"社团之星", u"本月社团赛出场胜率最高"},
};

// Cuts text to count - 1 characters and zeroes the rest, so the target is terminated: 20
// characters into 16 leave 15.
void PutText(WCHAR* target, std::size_t count, std::u16string_view text) {
  const std::size_t n = text.size() < count ? text.size() : count - 1;
  std::memcpy(target, text.data(), n * sizeof(WCHAR));
  std::memset(target + n, 0, (count - n) * sizeof(WCHAR));
}

} // namespace

bool CClientUserItem::GetTitleDescribe(BYTE title, tagTitleListItem& item) const {
  if (title >= USER_TITLE_COUNT)
    return false;
  tagTitleListItem filled{};
  filled.cbTitleID = title;
  WCHAR name[16] = {};
  WCHAR condition[32] = {};
  if (title < std::size(kTitles)) {
    filled.cbPermanent = kTitles[title].permanent ? 1 : 0;
    PutText(name, 16, kTitles[title].name);
    PutText(condition, 32, kTitles[title].condition);
  } else {
    // Names count from 1 with two digits: title 8 ends in 09 and the last one, 30, in 31.
    const std::u16string numbered = u"称号" + std::u16string(1, char16_t(u'0' + (title + 1) / 10)) +
                                    std::u16string(1, char16_t(u'0' + (title + 1) % 10));
    PutText(name, 16, numbered);
  }
  // The packed record may start at an odd address, so its texts are built in aligned locals and
  // copied as bytes.
  std::memcpy(reinterpret_cast<BYTE*>(&filled) + offsetof(tagTitleListItem, szTitleName), name, sizeof name);
  std::memcpy(reinterpret_cast<BYTE*>(&filled) + offsetof(tagTitleListItem, szCondition), condition,
              sizeof condition);
  item = filled;
  return true;
}
