#pragma once
// The room's trumpets: the own trumpet request, a game window's request,
// and the trumpets the server broadcasts (3,1305).

#include "platform/win32/WinTypes.h"

class CDlgStore;
class CDlgTrumpetEdit;
class CRichEditMessage;
class CRoomFrameRelay;
class IRoomContext;
class CWnd;

class CRoomTrumpets {
public:
  // A big trumpet reaches the game windows through frames; the editor
  // opens over window.
  CRoomTrumpets(IRoomContext& room, CWnd& window, CRoomFrameRelay& frames, CRichEditMessage& hallView,
                CDlgTrumpetEdit& editor, const CDlgStore& store)
      : m_Room(room), m_Window(window), m_Frames(frames), m_HallView(hallView), m_Editor(editor), m_Store(store) {}
  // The chat area's trumpet button opens the editor; false for other ids.
  bool OnTrumpetCommand(UINT id);

  // The editor's text and colour as a small (18) or big (19) trumpet,
  // refused without stock in a store that was opened.
  bool SendTrumpet(WORD kind);
  // A game window's request (5,100): the editor's trumpet of its kind.
  bool OnFrameTrumpetRequest(const BYTE* data, WORD size);
  // A broadcast trumpet: the hall shows it, a big one reaches the game
  // windows too, and the own one is taken from the stock.
  bool OnSubTrumpet(const BYTE* data, WORD size);

private:
  IRoomContext& m_Room;
  CWnd& m_Window;
  CRoomFrameRelay& m_Frames;
  CRichEditMessage& m_HallView;
  CDlgTrumpetEdit& m_Editor;
  const CDlgStore& m_Store;
};
