#pragma once
// The end and the cancel of a game: the status, the buttons, the result
// window, the result lines in the table chat and the review notice.

#include "game/CGameEngineHandler.h"

class CFairPlayCheck;
class CGameClocks;
struct CMD_S_GameEnd;

class CGameEndMessages : private CGameEngineHandler {
public:
  CGameEndMessages(IGameTableHost& host, CGameTableState& table, CGameClocks& clocks, CFairPlayCheck& fairPlay)
      : CGameEngineHandler(host, table), m_Clocks(clocks), m_FairPlay(fairPlay) {}

  bool OnSubGameEnd(const void* data, WORD size);
  bool OnSubGameCancel(const void* data, WORD size);

private:
  void ShowResultLines(const CMD_S_GameEnd& end, BYTE result);
  void ShowReviewNotice();

  CGameClocks& m_Clocks;
  CFairPlayCheck& m_FairPlay;
};
