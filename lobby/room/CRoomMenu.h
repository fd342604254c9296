#pragma once
// The room menu under the room's menu button: the site's page for all,
// the administration commands by the own user's master order and rights.

class CSkinButton;
class CWnd;
class IRoomContext;

class CRoomMenu {
public:
  // The menu opens below button, owned by window (the room's).
  CRoomMenu(IRoomContext& room, CWnd& window, CSkinButton& button) : m_Room(room), m_Window(window), m_Button(button) {}

  void ShowRoomMenu();

private:
  IRoomContext& m_Room;
  CWnd& m_Window;
  CSkinButton& m_Button;
};
