#pragma once
// The items of a room's two popup menus: the user menu for one user and the
// group menu for users selected together. Which items appear, greyed or
// ticked depends on the user, on the own user and on the room.

#include "lobby/room/RoomWindowIds.h"
#include "platform/frameloom/CSkinMenu.h"
#include "protocol/RoomManageRecords.h"

class IClientUserItem;
class IGameLevelParser;

// The group menu holds at most this many users.
constexpr WORD MAX_GROUP_MENU_USERS = 16;

// Informational items: no action is bound to this id.
constexpr UINT IDM_USER_INFORMATION = 32803;
constexpr UINT IDM_SEARCH_ONLINE_USER = 32821;
constexpr UINT IDM_SHOW_USER_ID = 32828;
constexpr UINT IDM_USER_INFO_MANAGE = 32830;
// Administrator's commands on a user.
constexpr UINT IDM_FORBID_HALL_CHAT = 32892;
constexpr UINT IDM_ALLOW_HALL_CHAT = 32894;
constexpr UINT IDM_FORBID_GAME_CHAT = 32896;
constexpr UINT IDM_FORBID_WHISPER = 32899;
constexpr UINT IDM_ALLOW_WHISPER = 32901;
constexpr UINT IDM_ALLOW_GAME_CHAT = 32902;
constexpr UINT IDM_FORBID_PLAY = 32903;
constexpr UINT IDM_ALLOW_PLAY = 32904;
constexpr UINT IDM_FORBID_LOOKON = 32905;
constexpr UINT IDM_ALLOW_LOOKON = 32906;

// The master right that enables the forbid and allow items; kicking needs
// MASTER_RIGHT_KICK.
constexpr DWORD MASTER_RIGHT_FORBID_USER = 0x800;

// What the user menu reads of the room.
struct tagUserMenuRoom {
  // The own user; null while the room does not know it.
  const IClientUserItem* pMySelfUser = nullptr;
  // The chat target bar's user, or null.
  const IClientUserItem* pChatTarget = nullptr;
  bool bAutoPairRoom = false;
  DWORD dwMasterRight = 0;
  // The user's name card picture; null when none could be drawn.
  HBITMAP hNameCard = nullptr;
};

class CRoomUserMenu {
public:
  // Fills an empty popup menu for that user.
  static void BuildUserMenu(CSkinMenu& menu, const IClientUserItem& user, const tagUserMenuRoom& room);
  static void BuildGroupMenu(CSkinMenu& menu, const IClientUserItem* chatTarget);
  // The text of the login platform item.
  static LPCTSTR GetPlatformText(BYTE platform);
  // The card of a rated user at the head of the user menu: nickname, level
  // and record. Null when it cannot be drawn; the caller deletes it.
  static HBITMAP CreateNameCard(IClientUserItem& user, IGameLevelParser* levelParser);
  static constexpr int NAME_CARD_WIDTH = 180;
  static constexpr int NAME_CARD_HEIGHT = 58;
};
