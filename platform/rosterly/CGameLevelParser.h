#pragma once
// The level texts of the Renju kind: a grade (the score byte) names a level.

#include "platform/rosterly/IPlazaRosterly.h"

class CGameLevelParser final : public IGameLevelParser {
public:
  void Release() override;
  void* QueryInterface(REFGUID guid, DWORD version) override;

  LPCTSTR GetLevelDescribe(const IClientUserItem* user) override;
  LPCTSTR GetLevelName(BYTE grade) override;
};
