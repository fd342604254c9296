#pragma once
// Told by a chat message view when the user asks for the menu of a name
// shown in it.

#include "platform/win32/IUnknownEx.h"

constexpr GUID IID_IRichEditMessageSink = {0x6F1D3A52, 0x8C47, 0x4E0B, {0x9A, 0x15, 0x2D, 0x73, 0xB8, 0x40, 0xE6, 0x1C}};

class IRichEditMessageSink : public IUnknownEx {
public:
  // The name's text; the second argument is the view's own and not read.
  virtual bool OnUserNameClicked(LPCTSTR nickName, LPARAM reserved) = 0;  // 2

protected:
  ~IRichEditMessageSink() = default;
};
