#pragma once
// The entries through which the game-frame framework drives a game engine.

#include "platform/win32/WinTypes.h"

class IClientUserItem;

class IGameFrameEngine {
public:
  virtual ~IGameFrameEngine() = default;

  virtual bool OnInitGameEngine() = 0;
  virtual bool OnResetGameEngine() = 0;
  virtual bool OnEventGameClockKill(WORD chairID) = 0;
  // Each second of a clock of SetGameClock; false stops the clock.
  virtual bool OnEventGameClockInfo(WORD chairID, UINT seconds, WORD clockID) = 0;
  virtual bool OnEventLookonMode(void* data, WORD size) = 0;
  virtual bool OnEventGameMessage(WORD sub, void* data, WORD size) = 0;
  virtual bool OnEventSceneMessage(BYTE gameStatus, bool lookon, void* data, WORD size) = 0;
  virtual bool OnEventSceneFreeMessage(BYTE gameStatus, bool lookon, void* data, WORD size) = 0;
  virtual void OnEventUserEnter(IClientUserItem*, bool) {}
  virtual void OnEventUserLeave(IClientUserItem*, bool) {}
  virtual void OnEventUserScore(IClientUserItem*, bool) {}
  virtual void OnEventUserStatus(IClientUserItem*, bool) {}
  virtual void OnGameOptionChange() {}
  virtual bool AllowBackGroundSound(bool) { return true; }
  virtual bool OnGameOptionSet() = 0;
};
