/*
 * Binds the three bet lists to their dialog controls, colours them and lays them out as equal
 * columns when the page is resized.
 */
#include "game/CBetStageWnd.h"

namespace {

constexpr int kListIds[CBetStageWnd::kSides] = {1104, 1105, 1106};
constexpr COLORREF kListColors[CBetStageWnd::kSides] = {0x2222B2, 0x930202, 0x00A5A5};

}  // namespace

void CBetStageWnd::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  for (BYTE side = 0; side < kSides; ++side) DDX_Control(dx, kListIds[side], m_BetLists[side]);
}

BOOL CBetStageWnd::OnInitDialog() {
  CDialog::OnInitDialog();
  for (BYTE side = 0; side < kSides; ++side) m_BetLists[side].SetTextColor(kListColors[side]);
  return FALSE;
}

void CBetStageWnd::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // A resize can come before the controls are bound.
  if (!m_BetLists[0].GetSafeHwnd()) return;
  // For cx 600 the width is 197 and the columns start at 0, 201 and 402.
  const int width = cx / 3 - 3;
  // Win, draw, lose from the left.
  m_BetLists[0].MoveWindow(0, 2, width, cy - 2);
  m_BetLists[2].MoveWindow(width + 4, 2, width, cy - 2);
  m_BetLists[1].MoveWindow(2 * (width + 4), 2, width, cy - 2);
}
