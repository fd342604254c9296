/*
 * Gives game engines short access to their frame: each call here goes straight to the frame, which
 * holds the table state, the clock and the channel. The engine adds only its own window, created
 * by the frame in a second step after construction.
 */
#include "platform/tablecraft/CGameFrameEngine.h"

#include "platform/tablecraft/CGameFrame.h"

// The frame is used at once and must not be null; the pointers are borrowed, so the frame has to
// outlive the engine.
CGameFrameEngine::CGameFrameEngine(CGameFrame* frame)
    : m_pGameFrame(frame), m_pIGameFrameService(frame), m_pIGameMessageOutput(frame->GetMessageOutput()) {}

bool CGameFrameEngine::CreateFrameEngine(CWnd* frameWindow) {
  // With no WS_VISIBLE and an empty rectangle the window stays unseen, yet has a handle for timers
  // and messages.
  return Create(nullptr, u"", 0, CRect(0, 0, 0, 0), frameWindow, 0) != FALSE;
}

WORD CGameFrameEngine::GetTableID() const { return m_pGameFrame->GetTableID(); }
WORD CGameFrameEngine::GetMeChairID() const { return m_pGameFrame->GetMeChairID(); }
bool CGameFrameEngine::IsLookonMode() const { return m_pGameFrame->IsLookonMode(); }
IClientUserItem* CGameFrameEngine::GetMeUserItem() const { return m_pGameFrame->GetMeUserItem(); }
IClientUserItem* CGameFrameEngine::GetTableUserItem(WORD chair) const { return m_pGameFrame->GetTableUserItem(chair); }
WORD CGameFrameEngine::SwitchViewChairID(WORD chair) const { return m_pGameFrame->SwitchViewChairID(chair); }

// A command without payload; the frame still sends its four-byte head.
bool CGameFrameEngine::SendSocketData(WORD sub) { return m_pGameFrame->SendSocketData(sub, nullptr, 0); }
bool CGameFrameEngine::SendSocketData(WORD sub, const void* data, WORD size) {
  return m_pGameFrame->SendSocketData(sub, data, size);
}
bool CGameFrameEngine::SendUserReady(const void* data, WORD size) { return m_pGameFrame->SendUserReady(data, size); }
bool CGameFrameEngine::SetGameClock(WORD chair, UINT clockID, UINT seconds) {
  return m_pGameFrame->SetGameClock(chair, clockID, seconds);
}
bool CGameFrameEngine::KillGameClock(UINT clockID) { return m_pGameFrame->KillGameClock(clockID); }
int CGameFrameEngine::ShowMessageBox(LPCTSTR text, UINT type, UINT seconds) {
  return m_pGameFrame->ShowMessageBox(text, type, seconds);
}
void CGameFrameEngine::ActiveGameFrame() { m_pGameFrame->ActiveGameFrame(); }
