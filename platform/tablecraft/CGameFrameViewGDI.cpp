/*
 * Links a game's view to its frame, which it must not outlive: construction registers it and
 * destruction withdraws it. Users, level texts and faces are fetched through the frame at each
 * call, so nothing is cached here.
 */
#include "platform/tablecraft/CGameFrameViewGDI.h"

#include "platform/facelore/IFaceItemControl.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/rosterly/IPlazaRosterly.h"
#include "platform/tablecraft/CGameFrame.h"
#include "platform/tablecraft/UserFace.h"

CGameFrameViewGDI::CGameFrameViewGDI(CGameFrame* frame) : m_pGameFrame(frame) { frame->SetGameFrameView(this); }

CGameFrameViewGDI::~CGameFrameViewGDI() { m_pGameFrame->SetGameFrameView(nullptr); }

LRESULT CGameFrameViewGDI::SendEngineMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND engine = m_pGameFrame->GetEngineWindow();
  // SendMessage waits for the engine's answer; without an engine window the result is 0.
  return engine ? ::SendMessage(engine, message, wParam, lParam) : 0;
}

void CGameFrameViewGDI::InvalidGameView(int x, int y, int width, int height) {
  if (GetSafeHwnd() == nullptr) return;
  // RECT holds edges, not sizes: x 10 and width 20 give a right edge of 30, which is itself
  // outside the area.
  const RECT area{x, y, x + width, y + height};
  InvalidateRect(&area, FALSE);
}

IClientUserItem* CGameFrameViewGDI::GetClientUserItem(WORD chair) const { return m_pGameFrame->GetTableUserItem(chair); }

CString CGameFrameViewGDI::GetUserLevelText(IClientUserItem* user) const {
  IGameLevelParser* parser = m_pGameFrame->GetGameLevelParser();
  if (parser == nullptr || user == nullptr) return CString();
  const LPCTSTR text = parser->GetLevelDescribe(user);
  // A parser may return null for the text, which becomes an empty string.
  return CString(text ? text : u"");
}

CString CGameFrameViewGDI::GetLevelText(BYTE level) const {
  IGameLevelParser* parser = m_pGameFrame->GetGameLevelParser();
  const LPCTSTR text = parser ? parser->GetLevelName(level) : nullptr;
  return CString(text ? text : u"");
}

bool CGameFrameViewGDI::DrawUserFacelore(CDC* dc, int x, int y, IClientUserItem* user) const {
  IFaceItemControl* faces = m_pGameFrame->GetFaceItemControl();
  if (faces == nullptr || user == nullptr) return false;
  // The last argument picks the grey face from the status at the time of drawing.
  return DrawClientUserFace(*faces, dc, x, y, *user, user->GetUserStatus() == US_OFFLINE);
}
