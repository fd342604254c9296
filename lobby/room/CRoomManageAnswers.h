#pragma once
// The administration's answers (main 6): the room options read back (6,9)
// into the options dialog while it runs, leftover bets settled (6,35) and
// the bets loaded (6,36).

#include "platform/win32/WinTypes.h"

class CDlgServerManager;
class CWnd;
class IRoomContext;
class IRoomPanelHost;

class CRoomManageAnswers {
public:
  explicit CRoomManageAnswers(IRoomContext& room) : m_Room(room) {}

  // Runs the room options dialog; the answers fill it while it runs.
  void RunRoomOptions(IRoomPanelHost* host, CWnd* parent);

  bool OnSubOptionsReply(const BYTE* data);
  bool OnSubLeftoverBetsSettled();
  bool OnSubBetsLoaded();

private:
  IRoomContext& m_Room;
  // The room options dialog while it runs.
  CDlgServerManager* m_pOptionsDialog = nullptr;
};
