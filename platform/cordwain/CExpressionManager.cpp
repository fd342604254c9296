/*
 * LoadExpression turns the list file into a vector in which an expression's index is its position,
 * and the lookups return pointers into that vector. Such pointers hold only until the next load or
 * the manager's end. A manager built while none is registered puts itself in the static pointer,
 * which owns nothing and has no lock.
 */
#include "platform/cordwain/CExpressionManager.h"

#include <filesystem>

#include "platform/win32/Utf.h"
#include "platform/win32/WinProfile.h"

CExpressionManager* CExpressionManager::m_pExpressionManager = nullptr;

bool CExpression::GetExpressionPath(WCHAR* path, WORD count) const {
  if (path == nullptr || count == 0 || m_strPath.GetLength() + 1 > count)
    return false;
  for (int i = 0; i <= m_strPath.GetLength(); ++i)
    path[i] = i < m_strPath.GetLength() ? m_strPath[i] : WCHAR(0);
  return true;
}

CExpressionManager::CExpressionManager() {
  if (m_pExpressionManager == nullptr)
    m_pExpressionManager = this;
}

CExpressionManager::~CExpressionManager() {
  // A manager that was not registered must leave another one's pointer alone.
  if (m_pExpressionManager == this)
    m_pExpressionManager = nullptr;
}

bool CExpressionManager::LoadExpression(LPCTSTR workDirectory) {
  m_Expressions.clear();
  if (workDirectory == nullptr)
    return false;
  const CString folder = CString(workDirectory) + u"/Expression/";
  const CString list = folder + u"Expression.ini";
  std::error_code error;
  if (!std::filesystem::is_regular_file(Utf8FromUtf16(list.GetString()), error))
    return false;
  for (int number = 1; number <= MAX_EXPRESSIONS; ++number) {
    CString key;
    key.Format(u"Item%d", number);
    TCHAR value[128] = {};
    if (GetPrivateProfileString(u"Expression", key, u"", value, 128, list) == 0)
      break;
    CString entry(value);
    const int bar = entry.Find(u'|');
    if (bar <= 0)
      continue;
    CString shortcut = entry.Left(bar);
    CString file = entry.Mid(bar + 1);
    shortcut.Trim();
    file.Trim();
    if (shortcut.GetLength() > MAX_SHORTCUT || file.IsEmpty() || file.Find(u'/') >= 0 || file.Find(u'\\') >= 0 ||
        file.Find(u"..") >= 0)
      continue;
    // Numbered by the entries kept, not by the key: if Item2 is left out, Item3 gets index 1, so
    // indexes have no gaps.
    m_Expressions.emplace_back(WORD(m_Expressions.size()), shortcut, folder + file);
  }
  return true;
}

const CExpression* CExpressionManager::GetExpressionItem(WORD index) const {
  return index < m_Expressions.size() ? &m_Expressions[index] : nullptr;
}

const CExpression* CExpressionManager::MatchShortcut(LPCTSTR text) const {
  const CExpression* best = nullptr;
  const std::u16string_view view(text != nullptr ? text : u"");
  for (const CExpression& expression : m_Expressions) {
    const std::u16string_view shortcut(expression.GetShortcut().GetString(),
                                       std::size_t(expression.GetShortcut().GetLength()));
    // The cut stops at the text's end, so a text shorter than the shortcut just compares unequal.
    // With shortcuts "a" and "ab", the text "abc" picks "ab"; of two equal ones the first stays.
    if (view.substr(0, shortcut.size()) == shortcut &&
        (best == nullptr || shortcut.size() > std::size_t(best->GetShortcut().GetLength())))
      best = &expression;
  }
  return best;
}
