#include "platform/tablecraft/CGameFrameViewGDI.h"

#include "platform/tablecraft/CGameFrame.h"

CGameFrameViewGDI::CGameFrameViewGDI(CGameFrame* frame) : m_pGameFrame(frame) { frame->SetGameFrameView(this); }

CGameFrameViewGDI::~CGameFrameViewGDI() { m_pGameFrame->SetGameFrameView(nullptr); }

LRESULT CGameFrameViewGDI::SendEngineMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND engine = m_pGameFrame->GetEngineWindow();
  return engine ? ::SendMessage(engine, message, wParam, lParam) : 0;
}

void CGameFrameViewGDI::InvalidGameView(int x, int y, int width, int height) {
  if (GetSafeHwnd() == nullptr) return;
  const RECT area{x, y, x + width, y + height};
  InvalidateRect(&area, FALSE);
}

IClientUserItem* CGameFrameViewGDI::GetClientUserItem(WORD chair) const { return m_pGameFrame->GetTableUserItem(chair); }
