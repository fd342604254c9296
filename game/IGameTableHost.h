#pragma once
// What the engine's parts reach of their table besides its state: the
// framework's side of the table, the game window and the table chat.

#include "platform/mfc/CString.h"

class CGameClientView;
class CGameFrameEngine;
class CGameUserView;
class IGameFrameService;

class IGameTableHost {
public:
  // Chairs, users, the game sub-commands sent, timers, clocks and boxes.
  virtual CGameFrameEngine& Framework() = 0;
  virtual IGameFrameService& FrameService() = 0;
  virtual CGameClientView& View() = 0;
  virtual CGameUserView& UserView() = 0;
  // Whether the table chat is there for the texts below.
  virtual bool HasMessageOutput() const = 0;
  virtual void SystemText(const CString& text) = 0;
  virtual void NoticeText(const CString& text) = 0;
  virtual void ColorText(const CString& text) = 0;

protected:
  ~IGameTableHost() = default;
};
