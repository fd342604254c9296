/*
 * Ends the instance on destruction and makes the engine for accepted interface versions.
 */
#include "game/CRenjuGameFrame.h"

#include <new>

#include "game/CGameClientEngine.h"

CRenjuGameFrame::~CRenjuGameFrame() { ExitInstance(); }

CGameFrameEngine* CRenjuGameFrame::GetGameFrameEngine(DWORD version) {
  // Byte 1 is not compared: 0x01000500 passes.
  if ((version >> 24) != 1 || ((version >> 16) & 0xFF) != 0 || (version & 0xFF) != 0) return nullptr;
  return new (std::nothrow) CGameClientEngine(this);
}
