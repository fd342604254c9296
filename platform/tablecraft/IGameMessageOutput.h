#pragma once
// Lines of a table's chat written by the game.

#include "platform/win32/WinTypes.h"

class IGameMessageOutput {
public:
  virtual ~IGameMessageOutput() = default;
  virtual bool InsertSystemText(LPCTSTR text) = 0;
  virtual bool InsertNoticeText(LPCTSTR text) = 0;
  virtual bool InsertColorText(LPCTSTR text, COLORREF textColor, COLORREF backColor) = 0;
};
