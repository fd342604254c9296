#pragma once
// The room window's controls and panels, as the main window and the tests
// reach them.

#include "platform/win32/WinTypes.h"

class CAutoPairServerView;
class CDlgManageUser;
class CDlgMatch;
class CDlgPresent;
class CDlgRatedGame;
class CDlgStore;
class CDlgTrumpetEdit;
class CFlashControl;
class CGameListCtrl;
class CLectureListCtrl;
class CMatchListCtrl;
class CPlazaViewItem;
class CRichEditMessage;
class CTableViewFrame;
class CUserListControl;
class CWndChatControl;
class ServerRollMessageView;

struct tagRoomViews {
  const CPlazaViewItem& publicize;
  CTableViewFrame& tableView;
  // The table list, in the grid's place; made hidden.
  CGameListCtrl& gameList;
  CUserListControl& userList;
  CDlgMatch& match;
  CMatchListCtrl& matchList;
  CLectureListCtrl& lectureList;
  CDlgPresent& present;
  CDlgRatedGame& ratedGame;
  // The props store: made at its first use, loads its data and is shown or
  // kept hidden.
  CDlgStore& store;
  CDlgTrumpetEdit& trumpetEdit;
  CDlgManageUser& manageUser;
  // The auto-pair panel, a hidden child made with the room's window.
  CAutoPairServerView& autoPair;
  CFlashControl& flash;
  CRichEditMessage& hallMessage;
  CRichEditMessage& societyMessage;
  CWndChatControl& chatControl;
  ServerRollMessageView& rollMessage;
};

// Which panes the room shows: the user list, the chat row, the channel
// the chat row sends on (1 hall, 2 society) and the chat page (0 hall,
// 1 society channel, 2 match list, 3 lecture list).
struct tagRoomPanes {
  BYTE bUserListHidden = 0;
  BYTE bChatInputHidden = 0;
  BYTE cbChatChannel = 1;
  BYTE cbChatPage = 0;
};
