#pragma once
// The room's online gifts: asking for the stages (3,120), showing them, the
// gift received (3,122) and a refused one (3,123).

#include "platform/win32/WinTypes.h"

class CDlgPresent;
class IRoomContext;
class IRoomPanelHost;

class CRoomPresents {
public:
  // The panel is made for host when the first stages arrive.
  CRoomPresents(IRoomContext& room, IRoomPanelHost& host, CDlgPresent& panel)
      : m_Room(room), m_Host(host), m_Panel(panel) {}

  // Asks for the stages, whose reply shows them.
  void ShowOnlinePresent();
  // A new logon starts the day's stages again; a member gets them at once,
  // kept hidden until a gift is ready.
  void ResetOnLogon(bool member);

  bool OnSubPresentInfo(const BYTE* data);
  bool OnSubPresentReceived(const BYTE* data);
  bool OnSubPresentRefused(const BYTE* data);

private:
  void QueryStages();

  IRoomContext& m_Room;
  IRoomPanelHost& m_Host;
  CDlgPresent& m_Panel;
  // The next stage record is kept without showing the gifts.
  bool m_bSilent = false;
  // The silver of the last gift, handed to the main window.
  LONGLONG m_lSilver = 0;
};
