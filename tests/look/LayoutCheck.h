#pragma once
// Looks over a shown window and everything on it as a person would read it:
// a control whose text does not fit its rectangle in the font it is drawn
// with, a visible text holding a Latin word the program wrote itself, and
// two sibling controls that overlap without one framing the other.

#include <string>
#include <vector>

#include "platform/win32/WinHandles.h"

struct LayoutFault {
  std::string where;  // "window caption / control id 1106 \"帐    号：\""
  std::string what;   // "text 62x12 in 52x9"
};

class LayoutCheck {
public:
  // Texts that came from data (a nickname, an account) and may hold Latin
  // words; they are not counted as the program's own.
  void AllowDataText(const std::u16string& text) { m_dataTexts.push_back(text); }
  // Controls that a template puts in one place, shown one set at a time.
  void AllowSharedPlace(const std::vector<int>& ids) { m_sharedPlaces.push_back(ids); }

  // Every fault of window and its visible descendants.
  std::vector<LayoutFault> Check(HWND window) const;

  // One line per fault, for a test's failure message.
  static std::string Describe(const std::vector<LayoutFault>& faults);

  // The Latin words of text that are the program's own writing: runs of two
  // or more letters, less the names the program carries (its own name) and
  // the keys and abbreviations its texts name ("Enter", "Ctrl", "ID").
  std::vector<std::u16string> LatinWords(const std::u16string& text) const;

private:
  void CheckTree(HWND window, const std::string& path, std::vector<LayoutFault>* faults) const;
  void CheckText(HWND control, const std::string& where, std::vector<LayoutFault>* faults) const;
  void CheckItems(HWND control, const std::string& where, std::vector<LayoutFault>* faults) const;
  // Texts a window draws itself, as it reports them ("text" rows of its
  // probe content: the rectangle it draws in and the text).
  void CheckDrawnTexts(HWND window, const std::string& where, std::vector<LayoutFault>* faults) const;
  void CheckWords(const std::u16string& text, const std::string& where, std::vector<LayoutFault>* faults) const;
  void CheckSiblings(HWND parent, const std::string& path, std::vector<LayoutFault>* faults) const;
  bool FromData(const std::u16string& text) const;
  bool SharePlace(int a, int b) const;

  std::vector<std::u16string> m_dataTexts;
  std::vector<std::vector<int>> m_sharedPlaces;
};
