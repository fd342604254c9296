#pragma once
// The room's match and lecture pages of its chat area: the match panel
// (which works for this part), the requests that fill the two lists, their
// double clicks and the match and lecture forms.

#include "lobby/services/IMatchPanelRoom.h"

class CDlgMatch;
class CLectureListCtrl;
class CWnd;
class IRoomContext;

class CRoomMatchPages : public IMatchPanelRoom {
public:
  // The forms open over window.
  CRoomMatchPages(IRoomContext& room, CWnd& window, CDlgMatch& panel, CMatchListCtrl& matches,
                  CLectureListCtrl& lectures)
      : m_Room(room), m_Window(window), m_Panel(panel), m_Matches(matches), m_Lectures(lectures) {}

  // The pages' buttons and the forms' menu commands; false for other ids.
  bool OnPageCommand(UINT id);
  // A double click on a row of the match list opens its panel; one on the
  // lecture list, for a master, its form.
  void OnMatchListDblClick(int row);
  void OnLectureListDblClick(int row);

  // IMatchPanelRoom
  IClientUserItem* GetMeUserItem() const override;
  CMatchListCtrl& GetMatchListCtrl() override { return m_Matches; }
  bool SendSocketData(WORD main, WORD sub, const void* data, WORD size) override;

private:
  // The own user id, or the lobby's before the own user entered.
  DWORD GetOwnServiceUserID() const;
  // The panel, made hidden at its first use.
  CDlgMatch& Panel();
  void OnCreateMatch();
  void OnCreateLecture();

  IRoomContext& m_Room;
  CWnd& m_Window;
  CDlgMatch& m_Panel;
  CMatchListCtrl& m_Matches;
  CLectureListCtrl& m_Lectures;
};
