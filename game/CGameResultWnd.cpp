#include "game/CGameResultWnd.h"

void CGameResultWnd::SetGameResult(BYTE result) {
  m_cbResult = result;
  m_bVisible = true;
}
