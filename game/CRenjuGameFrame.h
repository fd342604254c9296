#pragma once
// The game frame of one Renju table, constructed by the lobby for a table
// that the player joins or watches.

#include "platform/tablecraft/CGameFrame.h"

class CRenjuGameFrame : public CGameFrame {
public:
  explicit CRenjuGameFrame(IServerViewItem* room) : CGameFrame(room) {}
  ~CRenjuGameFrame() override;

  // A new engine for an interface version whose top byte is 1 and whose
  // bytes 2 and 0 are 0; null for any other version.
  CGameFrameEngine* GetGameFrameEngine(DWORD version) override;
};
