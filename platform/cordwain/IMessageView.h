#pragma once
// What rooms and whisper windows add to a chat message view, in slot order.
// Names are nicknames; a title is a text or null; a picture path names an
// expression picture. Each call adds one line at the end and answers
// false when the view has no window.

#include "platform/win32/WinTypes.h"

class IMessageView {
public:
  virtual bool ShowUserEnter(LPCTSTR nickName, LPCTSTR title) = 0;
  virtual bool ShowUserLeave(LPCTSTR nickName, LPCTSTR title) = 0;
  virtual bool ShowSystemLine(LPCTSTR text) = 0;
  virtual bool ShowPromptLine(LPCTSTR text) = 0;
  virtual bool ShowColorLine(LPCTSTR text, COLORREF color) = 0;
  virtual bool ShowExpressionTo(LPCTSTR sender, LPCTSTR target, LPCTSTR picturePath) = 0;
  virtual bool ShowWhisperExpression(LPCTSTR sender, LPCTSTR picturePath, bool mine) = 0;
  virtual bool ShowExpression(LPCTSTR sender, LPCTSTR picturePath) = 0;
  // Channel 1 is the hall, 2 the society channel.
  virtual bool ShowChatTo(BYTE channel, LPCTSTR sender, LPCTSTR target, LPCTSTR text, COLORREF color,
                          LPCTSTR title) = 0;
  virtual bool ShowChat(BYTE channel, LPCTSTR sender, LPCTSTR text, COLORREF color, LPCTSTR title) = 0;
  virtual bool ShowWhisperChat(LPCTSTR sender, LPCTSTR text, COLORREF color, bool mine) = 0;
  virtual bool ShowSmallTrumpet(LPCTSTR sender, LPCTSTR text, COLORREF color) = 0;
  virtual bool ShowBigTrumpet(LPCTSTR sender, LPCTSTR text, COLORREF color) = 0;

protected:
  ~IMessageView() = default;
};
