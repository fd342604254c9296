#include "game/CGameUserView.h"

#include <cstring>

void CGameUserView::SetUserInfo(const WCHAR names[4][11], const BYTE levels[4], WORD blackUser, BYTE kind) {
  if (names == nullptr || levels == nullptr) return;
  m_wBlackUser = blackUser;
  m_cbKind = kind;
  std::memcpy(m_szNames, names, sizeof(m_szNames));
  std::memcpy(m_cbLevels, levels, sizeof(m_cbLevels));
  UpdateUserInfoArea();
}

void CGameUserView::SetUserInfo(WORD blackUser, BYTE kind) {
  m_wBlackUser = blackUser;
  m_cbKind = kind;
  std::memset(m_szNames, 0, sizeof(m_szNames));
  std::memset(m_cbLevels, 0, sizeof(m_cbLevels));
  UpdateUserInfoArea();
}
