#pragma once
// The chat colour menu of the hall chat, the whisper windows and the
// trumpet editor: "选择其他颜色" (which opens CDlgChatColor), a separator
// and a swatch of each chat colour, the current one ticked.

#include <vector>

#include "platform/frameloom/CSkinMenu.h"
#include "platform/win32/WinHandles.h"

class CChatColorMenu {
public:
  // Swatch i carries the command firstColorID + i.
  CChatColorMenu(UINT firstColorID, COLORREF current);
  ~CChatColorMenu();
  CChatColorMenu(const CChatColorMenu&) = delete;
  CChatColorMenu& operator=(const CChatColorMenu&) = delete;

  // Shows the menu; the choice comes back to the owner as a command.
  void Track(int x, int y, CWnd* owner);

private:
  CSkinMenu m_Menu;
  std::vector<HBITMAP> m_Swatches;
};
