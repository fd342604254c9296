#pragma once
// The expression catalogue: small pictures that chat messages carry as
// "/" followed by a shortcut text. The list is read from
// "<work directory>/Expression/Expression.ini", section [Expression], keys
// Item1, Item2, ... until the first missing one, each "shortcut|picture
// file" with the file in the same folder. The first manager built is the
// process-wide one.

#include <vector>

#include "platform/mfc/CString.h"

class CExpression {
public:
  CExpression(WORD index, CString shortcut, CString path)
      : m_wIndex(index), m_strShortcut(std::move(shortcut)), m_strPath(std::move(path)) {}

  // The text after "/" that stands for the picture.
  const CString& GetShortcut() const { return m_strShortcut; }
  // Copies the picture's path (at most count - 1 characters and a NUL).
  bool GetExpressionPath(WCHAR* path, WORD count) const;
  const CString& GetPath() const { return m_strPath; }

private:
  WORD m_wIndex;
  CString m_strShortcut;
  CString m_strPath;
};

class CExpressionManager {
public:
  static constexpr int MAX_EXPRESSIONS = 128;
  static constexpr int MAX_SHORTCUT = 8;

  CExpressionManager();
  ~CExpressionManager();
  CExpressionManager(const CExpressionManager&) = delete;
  CExpressionManager& operator=(const CExpressionManager&) = delete;

  static CExpressionManager* m_pExpressionManager;

  // Replaces the catalogue with the work directory's; false when the list
  // cannot be read. Entries without a shortcut, with a shortcut longer than
  // MAX_SHORTCUT, a '|' missing, or a picture name holding a path are left
  // out.
  bool LoadExpression(LPCTSTR workDirectory);
  int GetExpressionCount() const { return int(m_Expressions.size()); }
  // Null for an index without an expression.
  const CExpression* GetExpressionItem(WORD index) const;
  // The expression whose shortcut starts the text (the longest match).
  const CExpression* MatchShortcut(LPCTSTR text) const;

private:
  std::vector<CExpression> m_Expressions;
};

// The receiver of a picked expression.
class IExpressionSink {
public:
  virtual void OnExpressionSelect(const CExpression* expression, WORD notRead) = 0;

protected:
  ~IExpressionSink() = default;
};
