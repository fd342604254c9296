#pragma once
// What the room's seating asks of the room: the room's state and rights
// through its context, the seat conditions of the lobby's settings, the
// user manager's facts, the room window's dialogs and menus, the user menu
// and the rated-game search.

#include "lobby/room/IRoomSeatingHost.h"

class CDlgRatedGame;
class CRoomContext;
class CRoomServerConfig;
class CRoomUserMenus;
class CWnd;

class CRoomSeatingContext : public IRoomSeatingHost {
public:
  // The dialogs and menus belong to window.
  CRoomSeatingContext(CRoomContext& context, const CRoomServerConfig& config, CWnd& window, CRoomUserMenus& menus,
                      CDlgRatedGame& ratedGame)
      : m_Context(context), m_Config(config), m_Window(window), m_Menus(menus), m_RatedGame(ratedGame) {}

  DWORD GetSeatServiceStatus() const override;
  IClientUserItem* GetSeatSelfUser() const override;
  DWORD GetSeatUserRight() const override;
  DWORD GetSeatServerRule() const override;
  bool IsSeatMatchRoom() const override;
  WORD GetSeatLookonFrameCount() const override;
  // The lobby's refusal of detested users and the kind's limits.
  tagSeatRule GetSeatRule() const override;
  tagSeatUserFacts GetSeatUserFacts(IClientUserItem* user) const override;
  void ActiveSeatGameFrame(WORD table) override;
  void ShowSeatMessage(LPCWSTR text, UINT type, UINT seconds) override;
  bool SendSeatData(WORD main, WORD sub, const void* data, WORD size) override;
  bool AskTablePassword(LPCWSTR prompt, WCHAR (&password)[TABLE_PASSWORD_LENGTH]) override;
  bool GetServerTablePassword(WCHAR (&password)[TABLE_PASSWORD_LENGTH]) const override;
  int AskPlayGuide() override;
  void ShowSeatMenu(const tagSeatMenuItem* items, int count) override;
  void StartRatedSearch() override;
  void ShowSeatUserMenu(IClientUserItem* user) override;
  IGameLevelParser* GetSeatLevelParser() const override;

private:
  CRoomContext& m_Context;
  const CRoomServerConfig& m_Config;
  CWnd& m_Window;
  CRoomUserMenus& m_Menus;
  CDlgRatedGame& m_RatedGame;
};
