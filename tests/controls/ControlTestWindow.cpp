/*
 * Implements the recording parent window and its fixture. A WM_NOTIFY is turned into a Note,
 * stored, and then answered by the test's callback, or with 0 if none is set. Owner-draw requests
 * are stored or answered in the same way, and the background is painted a fixed colour so that
 * pixels behind the controls are predictable. The fixture creates the window on the virtual clock
 * and pumps after the input it injects.
 */
#include "tests/controls/ControlTestWindow.h"

#include "platform/mfc/TemporaryWrappers.h"

BOOL ControlTestWindow::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  // Item and subitem stay -1 for notifications that carry neither.
  Note note{header->code, header->idFrom, -1, -1, 0, 0};
  const UINT code = header->code;
  if (code == LVN_ITEMCHANGED || code == LVN_ITEMCHANGING || code == LVN_DELETEITEM || code == LVN_COLUMNCLICK ||
      code == LVN_INSERTITEM) {
    const auto* list = reinterpret_cast<NMLISTVIEW*>(lParam);
    note = Note{code, header->idFrom, list->iItem, list->iSubItem, list->uNewState, list->uOldState};
  } else if (code == NM_CLICK || code == NM_DBLCLK || code == NM_RCLICK) {
    // Raw list views send NMITEMACTIVATE; trees send a bare NMHDR.
    WCHAR name[32] = {};
    ::GetClassName(header->hwndFrom, name, 32);
    // The code alone does not tell which structure was sent, so the sender's class is checked
    // before lParam is read as the larger NMITEMACTIVATE.
    if (std::u16string_view(name) == WC_LISTVIEW) {
      const auto* item = reinterpret_cast<NMITEMACTIVATE*>(lParam);
      note.item = item->iItem;
      note.subItem = item->iSubItem;
    }
  } else if (code == EN_LINK) {
    // Stored as a copy, because the sender's structure need not outlive the call.
    links.push_back(*reinterpret_cast<ENLINK*>(lParam));
  }
  notes.push_back(note);
  *result = answer ? answer(header) : 0;
  return TRUE;
}

LRESULT ControlTestWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    HBRUSH face = ::CreateSolidBrush(RGB(232, 236, 241));
    ::FillRect(reinterpret_cast<HDC>(wParam), &client, face);
    ::DeleteObject(face);
    return TRUE;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// Owner-draw requests reach the handlers after the control's own object
// had its chance at them.
void ControlTestWindow::OnDrawItem(int, DRAWITEMSTRUCT* item) { draws.push_back(*item); }

void ControlTestWindow::OnMeasureItem(int, MEASUREITEMSTRUCT* item) {
  // Zero leaves the height that the control proposed.
  if (measuredHeight) item->itemHeight = measuredHeight;
}

void ControlTest::SetUp() {
  SetVirtualClock(true);
  ASSERT_TRUE(InitViewControls());
  ASSERT_TRUE(parent.CreateEx(0, nullptr, u"controls", WS_POPUP | WS_VISIBLE, CRect(100, 100, 900, 700), nullptr, 0));
  Pump();
}

void ControlTest::TearDown() {
  parent.DestroyWindow();
  // Lets messages left by the destruction run before the temporary wrappers are deleted.
  Pump();
  DeleteTemporaryWrappers();
}

void ControlTest::DoubleClick(HWND hwnd, POINT client) {
  // Both clicks are queued before the pump and the clock is not advanced between them, so the
  // second falls within the double-click time.
  InjectClick(hwnd, client);
  InjectClick(hwnd, client);
  Pump();
}

void ControlTest::Key(UINT key) {
  InjectKey(key, true);
  InjectKey(key, false);
  Pump();
}
