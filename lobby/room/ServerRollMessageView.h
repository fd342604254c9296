#pragma once
// The room's one-line marquee: the system messages the server marked for
// it scroll up through a 17-pixel strip, one every twelve seconds. A line
// with a link opens it when clicked.

#include "containers/CDArray.h"
#include "lobby/base/FixedText.h"
#include "platform/frameloom/CSkinHyperLink.h"
#include "platform/mfc/CCriticalSection.h"
#include "platform/mfc/CWnd.h"

#pragma pack(push, 1)
struct tagRollMessageItem {
  WORD wFlags;  // bit 0: the line carries a link
  WCHAR szText[128];
  WCHAR szLink[128];
};
#pragma pack(pop)
static_assert(sizeof(tagRollMessageItem) == 514);

constexpr WORD ROLL_FLAG_LINK = 0x0001;

class ServerRollMessageView : public CWnd {
public:
  static constexpr UINT_PTR IDI_ROLL_MESSAGE = 55;
  static constexpr UINT TIME_ROLL_TICK = 100;
  static constexpr UINT TIME_ROLL_PAUSE = 8600;
  static constexpr UINT TIME_ROLL_SCROLL = 3400;
  static constexpr int ROLL_LINE_HEIGHT = 17;
  static constexpr UINT IDC_ROLL_SLOT_FIRST = 200;
  static constexpr UINT IDC_ROLL_SLOT_SECOND = 201;
  static constexpr COLORREF ROLL_BACK_COLOR = RGB(228, 221, 215);

  // A line of a system message: the text cut to 127 characters, the link
  // kept only when the flags say the line has one.
  static tagRollMessageItem MakeRollMessage(WORD flags, LPCTSTR text, LPCTSTR link);

  BOOL CreateRollView(CWnd* parent, UINT id);
  // Adds a line unless one with the same text is held.
  void InsertRollMessage(const tagRollMessageItem& item);

  int GetLineCount() const { return m_Lines.m_nElementCount; }
  CString GetLineText(int line) const;
  // 0 pausing, 1 scrolling.
  BYTE GetRollState() const { return m_cbState; }
  int GetSlotOffset(int slot) const { return m_nSlotOffset[slot]; }
  CSkinHyperLink& GetSlot(int slot) { return m_Slots[slot]; }

protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnTimer(UINT_PTR id) override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  void OnRollLinkClicked(int slot);

  CSkinHyperLink m_Slots[2];
  BYTE m_cbState = 0;
  CDArray<tagRollMessageItem> m_Lines;
  int m_nCurrentLine = 0;
  UINT m_uElapsed = 0;
  int m_nSlotOffset[2] = {0, 34};
  int m_nLineStep = 34;
  CCriticalSection m_Lock;
};
