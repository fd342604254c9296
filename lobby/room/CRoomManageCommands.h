#pragma once
// The administration commands the room sends: system messages, room
// options, user management, cancelled games, leftover bets, published
// games, rapid matches and the society matches' restarts, each behind its
// master right or its window; and a menu user's rights.

#include "containers/CDArray.h"
#include "platform/rosterly/IClientUserItem.h"

class CDlgManageUser;
class CRoomManageAnswers;
class CTableViewFrame;
class CWnd;
class IRoomContext;
class IRoomPanelHost;

class CRoomManageCommands {
public:
  // The dialogs are the room window's; the options dialog's answers go to
  // answers, and a menu user's rights to the first of menuUsers.
  CRoomManageCommands(IRoomContext& room, IRoomPanelHost& host, CWnd& window, CRoomManageAnswers& answers,
                      CDlgManageUser& usersPanel, CTableViewFrame& tables,
                      const CDArray<IClientUserItem*>& menuUsers)
      : m_Room(room), m_Host(host), m_Window(window), m_Answers(answers), m_UsersPanel(usersPanel),
        m_Tables(tables), m_MenuUsers(menuUsers) {}

  // Runs the one of a menu command id; false for other ids.
  bool OnManageCommand(UINT id);
  void OnIssueMessage();
  void OnRoomOptions();
  void OnManageUsers();
  void OnCancelTable();
  void OnCancelAllGames();
  void OnSettleLeftoverBets();
  void OnPublishGame();
  void OnAddRapidMatch();

private:
  // (6,10) for the first menu user: right 1 to 5, forbidden or allowed.
  void SetMenuUserRight(BYTE right, bool forbid);
  // (8,309) or (8,310), refused in the last three minutes of an hour.
  void OnRestartSocietyMatch(WORD sub);

  IRoomContext& m_Room;
  IRoomPanelHost& m_Host;
  CWnd& m_Window;
  CRoomManageAnswers& m_Answers;
  CDlgManageUser& m_UsersPanel;
  CTableViewFrame& m_Tables;
  const CDArray<IClientUserItem*>& m_MenuUsers;
};
