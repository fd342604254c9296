#pragma once
// The user orders' colours: a master's name in red, a member's by his
// order, anybody else's in the plain name colour.

#include "platform/rosterly/IPlazaRosterly.h"

class CUserOrderParser final : public IUserOrderParser {
public:
  static constexpr COLORREF PLAIN_COLOR = RGB(0, 64, 160);
  static constexpr COLORREF MASTER_COLOR = RGB(200, 0, 0);
  static constexpr COLORREF MEMBER_COLOR = RGB(160, 0, 160);
  static constexpr COLORREF SENIOR_MEMBER_COLOR = RGB(220, 110, 0);  // member order 2 and above

  void Release() override;
  void* QueryInterface(REFGUID guid, DWORD version) override;

  COLORREF GetNickNameColor(const IClientUserItem* user) override;
};
