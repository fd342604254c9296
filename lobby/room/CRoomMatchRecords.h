#pragma once
// The answers of main 8 (matches) and main 9 (lectures): the results of
// the administrator's requests, flowers, failures and the lecture list.

#include "platform/win32/WinTypes.h"

class CDlgMatch;
class CLectureListCtrl;
class IMatchPanelRoom;
class IRoomContext;

class CRoomMatchRecords {
public:
  // The match panel works for room.
  CRoomMatchRecords(IRoomContext& context, IMatchPanelRoom& room, CDlgMatch& panel, CLectureListCtrl& lectures)
      : m_Context(context), m_Room(room), m_Panel(panel), m_Lectures(lectures) {}

  // (8,300) to (8,302): a box, then the match list is asked for again.
  bool OnSubMatchDone(WORD sub);
  // (8,331): the flowers join the receiver's place of the bracket.
  bool OnMatchFlowerNotice(const BYTE* data, WORD size);
  // (8,332): the text, then the panel asks for the match's players.
  bool OnSubMatchFailure(const BYTE* data, WORD size);
  // (9,500) to (9,502): a box, then the lecture list is asked for again.
  bool OnSubLectureDone(WORD sub);
  // (9,503): the lectures, which replace the list; none leaves it.
  bool OnSubLectureList(const BYTE* data, WORD size);

private:
  // A box with the text, then the chat area's page asks for its list again.
  bool ReportDone(LPCTSTR text, UINT page);

  IRoomContext& m_Context;
  IMatchPanelRoom& m_Room;
  CDlgMatch& m_Panel;
  CLectureListCtrl& m_Lectures;
};
