/*
 * Checks the texts a user enters for an account and turns experience points into levels and drawn
 * marks. The Efficacy methods return the verdict and write the reason into the caller's buffer, or
 * an empty text on success; a null text counts as empty. Levels rest on GetExperienceNeedSum,
 * which GetExperienceLevel searches and DrawExperience shows as crowns and stars.
 */
#include "platform/cordwain/CUserItemElement.h"

#include <string_view>

#include "platform/mfc/CDC.h"

namespace {

// maxCount is in characters and includes the terminating zero: with 5, at most four are copied. A
// caller that wants no reason may pass a null target or 0.
void WriteDescribe(LPTSTR target, WORD maxCount, std::u16string_view text) {
  if (target == nullptr || maxCount == 0) return;
  const std::size_t count = text.size() < std::size_t(maxCount - 1) ? text.size() : std::size_t(maxCount - 1);
  for (std::size_t i = 0; i < count; ++i) target[i] = text[i];
  target[count] = 0;
}

// Level marks, one row of pixels a string: '#' the edge, '+' the face.
// A star for each level, a crown for each ten.
constexpr std::string_view kStar[] = {
    "    #    ", "   #+#   ", "   #+#   ", "####+####", "#+++++++#", " #+++++# ",
    "  #+++#  ", " #++#++# ", " #+# #+# ", " ##   ## ",
};
constexpr std::string_view kCrown[] = {
    "              ", " #    ##    # ", "#+#  #++#  #+#", "#++# #++# #++#", "#+++#++++#+++#",
    "#++++++++++++#", "#++++++++++++#", "#+++##++##+++#", "#++++++++++++#", "##############",
    "#++++++++++++#", "##############", "              ", "              ",
};

template <std::size_t Rows>
int DrawMark(CDC* dc, int x, int y, const std::string_view (&rows)[Rows], COLORREF edge, COLORREF face) {
  for (std::size_t row = 0; row < Rows; ++row)
    for (std::size_t column = 0; column < rows[row].size(); ++column) {
      const char c = rows[row][column];
      // Blanks are not painted, so the background shows through around the mark.
      if (c != ' ') dc->SetPixel(x + int(column), y + int(row), c == '#' ? edge : face);
    }
  // The width lets the caller place the next mark.
  return int(rows[0].size());
}

std::u16string_view TextOf(LPCTSTR text) { return text != nullptr ? std::u16string_view(text) : std::u16string_view(); }

bool IsNameCharacter(char16_t c) {
  // The last range holds Chinese characters that fit one UTF-16 unit. Characters stored as
  // surrogate pairs are refused.
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
         (c >= 0x4E00 && c <= 0x9FA5);
}

bool CheckName(std::u16string_view name, int minimum, int maximum, LPTSTR describe, WORD maxCount,
               std::u16string_view lengthText, std::u16string_view characterText) {
  // Length is tested first, so a name wrong in both ways gets the length text. It counts UTF-16
  // units, so a Chinese character weighs the same as a letter.
  if (int(name.size()) < minimum || int(name.size()) > maximum) {
    WriteDescribe(describe, maxCount, lengthText);
    return false;
  }
  for (char16_t c : name) {
    if (!IsNameCharacter(c)) {
      WriteDescribe(describe, maxCount, characterText);
      return false;
    }
  }
  WriteDescribe(describe, maxCount, u"");
  return true;
}

}  // namespace

CUserItemElement* CUserItemElement::GetInstance() {
  static CUserItemElement element;
  return &element;
}

bool CUserItemElement::EfficacyAccounts(LPCTSTR pszAccounts, LPTSTR pszDescribe, WORD wMaxCount) const {
  return CheckName(TextOf(pszAccounts), ACCOUNTS_MIN, ACCOUNTS_MAX, pszDescribe, wMaxCount,
                   u"游戏帐号的长度为6到15个字符，请重新输入！",
                   u"游戏帐号只能由中英文字母、数字及下划线组成，请重新输入！");
}

bool CUserItemElement::EfficacyNickName(LPCTSTR pszNickName, LPTSTR pszDescribe, WORD wMaxCount) const {
  return CheckName(TextOf(pszNickName), NICKNAME_MIN, NICKNAME_MAX, pszDescribe, wMaxCount,
                   u"游戏昵称的长度为2到10个字符，请重新输入！",
                   u"游戏昵称只能由中英文字母、数字及下划线组成，请重新输入！");
}

bool CUserItemElement::EfficacyPassword(LPCTSTR pszPassword, LPTSTR pszDescribe, WORD wMaxCount) const {
  const std::u16string_view password = TextOf(pszPassword);
  if (int(password.size()) < PASSWORD_MIN || int(password.size()) > PASSWORD_MAX) {
    WriteDescribe(pszDescribe, wMaxCount, u"帐号密码的长度为6到32个字符，请重新输入！");
    return false;
  }
  for (char16_t c : password) {
    // Leaves the visible ASCII characters, '!' to '~'; control characters, the space and anything
    // beyond ASCII are refused.
    if (c <= u' ' || c >= 0x7F) {
      WriteDescribe(pszDescribe, wMaxCount, u"帐号密码只能由字母、数字及符号组成，不能含有空格，请重新输入！");
      return false;
    }
  }
  WriteDescribe(pszDescribe, wMaxCount, u"");
  return true;
}

bool CUserItemElement::EfficacyPassPortID(LPCTSTR pszPassPortID, LPTSTR pszDescribe, WORD wMaxCount) const {
  const std::u16string_view number = TextOf(pszPassPortID);
  WriteDescribe(pszDescribe, wMaxCount, u"");
  // The number is optional, so an empty one passes with an empty reason.
  if (number.empty()) return true;
  // Seventeen digits and a check character (0-9 or X) of the weighted sum.
  static constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
  static constexpr char16_t kChecks[] = u"10X98765432";
  // The length has to hold before the loop and number[17] index into the text; good guards both.
  bool good = int(number.size()) == PASSPORT_LENGTH;
  int sum = 0;
  for (int i = 0; good && i < 17; ++i) {
    good = number[std::size_t(i)] >= u'0' && number[std::size_t(i)] <= u'9';
    sum += (number[std::size_t(i)] - u'0') * kWeights[i];
  }
  if (good) {
    char16_t last = number[17];
    if (last == u'x') last = u'X';
    // The remainder picks the check character. A 1 followed by sixteen zeros sums to 7, and
    // kChecks[7] asks for '5'; a remainder of 2 asks for 'X'.
    good = last == kChecks[sum % 11];
  }
  if (!good) WriteDescribe(pszDescribe, wMaxCount, u"身份证号码不正确，请输入18位真实有效的身份证号码！");
  return good;
}

BYTE CUserItemElement::GetPasswordLevel(LPCTSTR pszPassword) const {
  const std::u16string_view password = TextOf(pszPassword);
  if (password.empty()) return 0;
  if (int(password.size()) < PASSWORD_MIN) return 1;
  bool lower = false, upper = false, digit = false, other = false;
  for (char16_t c : password) {
    if (c >= u'a' && c <= u'z') lower = true;
    else if (c >= u'A' && c <= u'Z') upper = true;
    else if (c >= u'0' && c <= u'9') digit = true;
    else other = true;
  }
  // Each kind of character adds one, up to 3: lower-case letters with digits give 2, and all four
  // kinds still give 3. Shorter texts were settled above as 1, whatever they contain.
  const int kinds = int(lower) + int(upper) + int(digit) + int(other);
  return BYTE(kinds >= 3 ? 3 : kinds);
}

WORD CUserItemElement::GetExperienceLevel(DWORD dwExperience) const {
  WORD level = 0;
  while (level < MAX_LEVEL && GetExperienceNeedSum(WORD(level + 1)) <= dwExperience) ++level;
  return level;
}

DWORD CUserItemElement::GetExperienceNeedForLevelUp(WORD wLevel) const {
  // The step from the level below up to wLevel, which is the difference between two neighbouring
  // sums of GetExperienceNeedSum. Level 0 and levels past the maximum give 0.
  return wLevel >= 1 && wLevel <= MAX_LEVEL ? EXPERIENCE_STEP * wLevel : 0;
}

DWORD CUserItemElement::GetExperienceNeedSum(WORD wLevel) const {
  const DWORD level = wLevel <= MAX_LEVEL ? wLevel : MAX_LEVEL;
  // The sum of 1 to level, times the step: levels 1, 2 and 3 need 1, 3 and 6 steps, so 5 steps of
  // experience make level 2. Levels past the maximum count as the maximum.
  return EXPERIENCE_STEP * level * (level + 1) / 2;
}

void CUserItemElement::DrawExperience(CDC* pDC, int x, int y, DWORD dwExperience) const {
  if (pDC == nullptr) return;
  const WORD level = GetExperienceLevel(dwExperience);
  int left = x;
  // Level 23 gives two crowns and then three stars. A crown is 14 pixels wide with a gap of 2, so
  // the stars start at x + 32; they sit 2 pixels lower to centre on the taller crowns.
  for (int i = 0; i < level / 10; ++i)
    left += DrawMark(pDC, left, y, kCrown, RGB(150, 100, 10), RGB(236, 188, 48)) + 2;
  for (int i = 0; i < level % 10; ++i)
    left += DrawMark(pDC, left, y + 2, kStar, RGB(40, 80, 150), RGB(110, 170, 235)) + 1;
}

void CUserItemElement::DrawMember(CDC* pDC, int x, int y, BYTE cbMemberOrder) const {
  if (pDC == nullptr) return;
  // Orders 1 and 2 have colours of their own; other values, 0 included, still draw a badge, in
  // plain grey.
  const COLORREF face = cbMemberOrder == 1 ? RGB(190, 196, 204) : cbMemberOrder == 2 ? RGB(232, 184, 40) : RGB(150, 150, 150);
  pDC->FillSolidRect(x, y, 20, 16, face);
  pDC->Draw3dRect(x, y, 20, 16, RGB(255, 255, 255), RGB(90, 90, 90));
  pDC->FillSolidRect(x + 6, y + 5, 8, 6, RGB(255, 255, 255));
}
