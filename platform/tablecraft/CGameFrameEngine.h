#pragma once
// The base of a game engine: a hidden window of the frame (for its timers
// and engine messages) that implements IGameFrameEngine and passes the
// frame's services to the game.

#include "platform/mfc/CWnd.h"
#include "platform/tablecraft/IGameFrameEngine.h"

class CGameFrame;
class IClientUserItem;
class IGameFrameService;
class IGameMessageOutput;

class CGameFrameEngine : public CWnd, public IGameFrameEngine {
public:
  explicit CGameFrameEngine(CGameFrame* frame);
  ~CGameFrameEngine() override = default;

  // The engine's hidden window, a child of the frame's window.
  bool CreateFrameEngine(CWnd* frameWindow);
  CGameFrame* GetGameFrame() const { return m_pGameFrame; }

  WORD GetTableID() const;
  WORD GetMeChairID() const;
  bool IsLookonMode() const;
  IClientUserItem* GetMeUserItem() const;
  IClientUserItem* GetTableUserItem(WORD chair) const;
  WORD SwitchViewChairID(WORD chair) const;

  bool SendSocketData(WORD sub);
  bool SendSocketData(WORD sub, const void* data, WORD size);
  bool SendUserReady(const void* data, WORD size);
  bool SetGameClock(WORD chair, UINT clockID, UINT seconds);
  bool KillGameClock(UINT clockID);
  int ShowMessageBox(LPCTSTR text, UINT type, UINT seconds);
  void ActiveGameFrame();

protected:
  CGameFrame* m_pGameFrame;
  IGameFrameService* m_pIGameFrameService;
  IGameMessageOutput* m_pIGameMessageOutput;
};
