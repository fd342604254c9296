#pragma once
// What the room's context and parts ask of the room window itself: its
// boxes and questions, its hall line, and what it does at a later loop turn.

#include "platform/win32/WinTypes.h"

class IRoomWindow {
public:
  // A box captioned with the server name; answers the button pressed.
  virtual int ShowRoomMessage(LPCTSTR text, UINT type, UINT seconds) = 0;
  // A system line in the hall chat.
  virtual void InsertSystemString(LPCTSTR text) = 0;
  // The play-guide question: 0 cancel, 1 rated search, 2 sit down, 3 four-chair game.
  virtual int AskPlayGuide() = 0;
  // Makes the room the main window's current one.
  virtual void ActivateRoom() = 0;
  // The logon is done: the room becomes current, its panels, buttons and
  // store start, and the game window opens of a table the own user sits at.
  virtual void StartService() = 0;
  // The room closes itself at a later loop turn.
  virtual void PostCloseRoom() = 0;
  // The room window runs a command at a later loop turn.
  virtual void PostRoomCommand(UINT id) = 0;
  // Lays the window out again, after a bar came or went.
  virtual void RectifyRoomWindow() = 0;

protected:
  ~IRoomWindow() = default;
};
