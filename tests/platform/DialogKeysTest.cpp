// The dialogs' key filters: which keys they take, and which of those reach
// the window the message is for.

#include <gtest/gtest.h>

#include <vector>

#include "platform/mfc/CWnd.h"
#include "platform/mfc/DialogKeys.h"

namespace {

class KeyRecorder : public CWnd {
public:
  std::vector<UINT> keys;
  std::vector<UINT> chars;

protected:
  void OnKeyDown(UINT key, UINT, UINT) override { keys.push_back(key); }
  void OnChar(UINT ch, UINT, UINT) override { chars.push_back(ch); }
};

struct KeyCase {
  const char* name;
  UINT message;
  WPARAM key;
  bool swallowTakes;       // SwallowDialogKeys
  bool deliverTakes;       // DeliverDialogKeys with characters
  bool deliverNoCharTakes; // DeliverDialogKeys without characters
  bool reachesWindow;      // when DeliverDialogKeys with characters takes it
};

const KeyCase kCases[] = {
    {"enter", WM_KEYDOWN, VK_RETURN, true, true, true, true},
    {"space", WM_KEYDOWN, VK_SPACE, true, true, true, true},
    {"escape", WM_KEYDOWN, VK_ESCAPE, true, true, true, false},
    {"letter key", WM_KEYDOWN, 'A', false, false, false, false},
    {"character", WM_CHAR, 'a', true, true, false, true},
    {"enter released", WM_KEYUP, VK_RETURN, false, false, false, false},
};

TEST(DialogKeys, EachFilterTakesItsKeys) {
  KeyRecorder window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, u"keys", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
  for (const KeyCase& c : kCases) {
    SCOPED_TRACE(c.name);
    MSG msg{};
    msg.hwnd = window.m_hWnd;
    msg.message = c.message;
    msg.wParam = c.key;
    EXPECT_EQ(DeliverDialogKeys(&msg, false), c.deliverNoCharTakes);
    window.keys.clear();
    window.chars.clear();
    EXPECT_EQ(DeliverDialogKeys(&msg, true), c.deliverTakes);
    const bool reached = !window.keys.empty() || !window.chars.empty();
    EXPECT_EQ(reached, c.reachesWindow);
    window.keys.clear();
    window.chars.clear();
    EXPECT_EQ(SwallowDialogKeys(&msg), c.swallowTakes);
    // Only characters pass through the swallowing filter.
    EXPECT_EQ(!window.chars.empty(), c.swallowTakes && c.message == WM_CHAR);
    EXPECT_TRUE(window.keys.empty());
  }
  window.DestroyWindow();
}

}  // namespace
