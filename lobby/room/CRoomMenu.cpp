/*
 * Fills a popup menu from the own user's master order and right bits, then opens it at the lower
 * left corner of the button. The menu is built anew on each call, so a changed order or right
 * shows at the next opening. The chosen command is not handled here; the room's window is handed
 * over as the menu's owner.
 */
#include "lobby/room/CRoomMenu.h"

#include "lobby/room/IRoomContext.h"
#include "lobby/room/RoomWindowIds.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinMenu.h"

namespace {

constexpr DWORD MASTER_RIGHT_SYSTEM_MESSAGE = 1u << 24;
constexpr DWORD MASTER_RIGHT_ROOM_MANAGE = 1u << 25;

} // namespace

void CRoomMenu::ShowRoomMenu() {
  const IClientUserItem* me = m_Room.GetMeUserItem();
  // Without an own user item the order counts as 0, which leaves just the site's entry.
  const BYTE master = me != nullptr ? me->GetMasterOrder() : 0;
  CSkinMenu menu;
  if (!menu.CreatePopupMenu())
    return;
  menu.AppendMenu(IDM_ABOUT_SITE, u"关于Kestri");
  if (master != 0) {
    menu.AppendSeparator();
    // A missing right greys the entry instead of leaving it out.
    menu.AppendMenu(IDM_SYSTEM_MESSAGE_MANAGE, u"系统消息管理",
                    (m_Room.GetMasterRight() & MASTER_RIGHT_SYSTEM_MESSAGE) != 0 ? 0 : CSkinMenu::kGreyed);
  }
  // Orders 2 and 3 get neither this block nor the next one.
  if (master == 1 || master >= 4) {
    menu.AppendSeparator();
    menu.AppendMenu(IDM_PUBLISH_MANAGE, u"直播习题竞猜管理");
    menu.AppendMenu(IDM_CANCEL_TABLE_GAME, u"取消一桌游戏");
  }
  if (master >= 4) {
    menu.AppendSeparator();
    menu.AppendMenu(IDM_PLAYER_MANAGE, u"游戏玩家管理");
    menu.AppendSeparator();
    menu.AppendMenu(IDM_CREATE_MATCH, u"创建比赛");
    menu.AppendMenu(IDM_CREATE_LECTURE, u"创建讲座");
    menu.AppendMenu(IDM_ADD_QUICK_MATCH, u"添加快棋赛");
    menu.AppendMenu(IDM_RESTART_CHALLENGE, u"下个整点重启社团挑战赛");
    menu.AppendMenu(IDM_RESTART_EXCHANGE, u"下个整点重启社团交流赛");
    menu.AppendSeparator();
    menu.AppendMenu(IDM_CANCEL_ALL_GAMES, u"取消全部游戏...");
    menu.AppendMenu(IDM_LEFTOVER_BETS, u"处理遗留竞猜...");
    menu.AppendSeparator();
    menu.AppendMenu(IDM_ROOM_MANAGE, u"游戏房间管理...",
                    (m_Room.GetMasterRight() & MASTER_RIGHT_ROOM_MANAGE) != 0 ? 0 : CSkinMenu::kGreyed);
  }
  CRect button;
  m_Button.GetWindowRect(&button);
  menu.TrackPopupMenu(button.left, button.bottom, &m_Window);
}
