/*
 * Scrolls the held messages through a strip with two link controls that take turns. A timer drives
 * it: OnTimer alternates between a pause and a scroll, and the slot that leaves at the top jumps
 * below the other and takes the next line. InsertRollMessage and OnTimer work on the shared list
 * under m_Lock. A click arrives through OnCommand and finds its line by the text the slot shows,
 * which works because InsertRollMessage keeps the texts unique.
 */
#include "lobby/room/ServerRollMessageView.h"

#include <cstring>

#include "platform/mfc/CDC.h"

tagRollMessageItem ServerRollMessageView::MakeRollMessage(WORD flags, LPCTSTR text, LPCTSTR link) {
  tagRollMessageItem item{};
  std::memcpy(&item.wFlags, &flags, sizeof flags);
  CopyFixedText(item.szText, 128, CString(text != nullptr ? text : u""));
  if ((flags & ROLL_FLAG_LINK) != 0 && link != nullptr && link[0] != 0)
    CopyFixedText(item.szLink, 128, CString(link));
  return item;
}

BOOL ServerRollMessageView::CreateRollView(CWnd* parent, UINT id) {
  return Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), parent, id);
}

int ServerRollMessageView::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1)
    return -1;
  SetTimer(IDI_ROLL_MESSAGE, TIME_ROLL_TICK, nullptr);
  // Two line heights: while one slot stands at 0 the other waits at 34, below the strip.
  m_nLineStep = 34;
  const UINT ids[2] = {IDC_ROLL_SLOT_FIRST, IDC_ROLL_SLOT_SECOND};
  for (int slot = 0; slot < 2; ++slot) {
    m_Slots[slot].Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, ROLL_LINE_HEIGHT), this, ids[slot]);
    m_Slots[slot].SetBackGroundColor(ROLL_BACK_COLOR);
  }
  return 0;
}

CString ServerRollMessageView::GetLineText(int line) const {
  if (line < 0 || line >= m_Lines.m_nElementCount)
    return CString();
  return FixedText(m_Lines.GetAt(line).szText, 128);
}

void ServerRollMessageView::InsertRollMessage(const tagRollMessageItem& item) {
  m_Lock.Lock();
  const CString text = FixedText(item.szText, 128);
  bool held = false;
  for (int i = 0; i < m_Lines.m_nElementCount && !held; ++i)
    held = GetLineText(i) == text;
  if (!held)
    m_Lines.Add(item);
  m_Lock.Unlock();
}

void ServerRollMessageView::OnTimer(UINT_PTR id) {
  if (id != IDI_ROLL_MESSAGE) {
    CWnd::OnTimer(id);
    return;
  }
  m_Lock.Lock();
  // Time counts only while a line is held, so the first pause starts with the first insert.
  if (m_Lines.m_nElementCount > 0) {
    m_uElapsed += TIME_ROLL_TICK;
    if (m_cbState == 0) {
      // The pause takes 86 ticks of 100 ms. The 34 scroll ticks that follow move each slot one
      // pixel at a time, exactly one step of 34, so a scroll ends with one slot at 0.
      if (m_uElapsed >= TIME_ROLL_PAUSE) {
        m_cbState = 1;
        m_uElapsed = 0;
      }
    } else {
      CRect client;
      GetClientRect(&client);
      for (int slot = 0; slot < 2; ++slot) {
        --m_nSlotOffset[slot];
        if (m_nSlotOffset[slot] <= -m_nLineStep) {
          m_nSlotOffset[slot] += 2 * m_nLineStep;
          m_nCurrentLine = (m_nCurrentLine + 1) % m_Lines.m_nElementCount;
          m_Slots[slot].SetWindowText(GetLineText(m_nCurrentLine));
          m_Slots[slot].RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
        m_Slots[slot].MoveWindow(client.left + 20, m_nSlotOffset[slot], client.Width() - 40, ROLL_LINE_HEIGHT, TRUE);
      }
      if (m_uElapsed >= TIME_ROLL_SCROLL) {
        m_cbState = 0;
        m_uElapsed = 0;
      }
    }
  }
  m_Lock.Unlock();
}

BOOL ServerRollMessageView::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, ROLL_BACK_COLOR);
  return TRUE;
}

BOOL ServerRollMessageView::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_ROLL_SLOT_FIRST:
      OnRollLinkClicked(0);
      return TRUE;
    case IDC_ROLL_SLOT_SECOND:
      OnRollLinkClicked(1);
      return TRUE;
    default:
      return CWnd::OnCommand(wParam, lParam);
  }
}

void ServerRollMessageView::OnRollLinkClicked(int slot) {
  if (m_Lines.m_nElementCount == 0)
    return;
  CString text;
  m_Slots[slot].GetWindowText(text);
  for (int i = 0; i < m_Lines.m_nElementCount; ++i) {
    if (GetLineText(i) != text)
      continue;
    const tagRollMessageItem& line = m_Lines.GetAt(i);
    WORD flags = 0;
    std::memcpy(&flags, &line.wFlags, sizeof flags);
    const CString link = FixedText(line.szLink, 128);
    // NOTE: the hyperlink opener takes web addresses only.
    if ((flags & ROLL_FLAG_LINK) != 0 && !link.IsEmpty())
      CSkinHyperLink::OpenHyperLink(link);
    return;
  }
}
