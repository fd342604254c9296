#pragma once
// Saving the game's move list as a ".lib" or ".cm" record, and opening a
// record to upload its moves at a free table or in a lecture.

#include "game/CGameEngineHandler.h"

class CGameRecordFiles : private CGameEngineHandler {
public:
  CGameRecordFiles(IGameTableHost& host, CGameTableState& table) : CGameEngineHandler(host, table) {}

  LRESULT OnSaveManualFile(WPARAM, LPARAM);
  LRESULT OnOpenManualFile(WPARAM, LPARAM);

private:
  void SendManualUpload(const CDArray<tagStoneInfo>& moves);
};
