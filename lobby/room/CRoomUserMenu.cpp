/*
 * Fills popup menus from the state of a user, the own user and the room, and draws the picture at
 * the head of a rated user's menu. The code keeps no state and runs no command: an item only
 * carries the id that the window receives when it is chosen. CreateNameCard has to run before
 * BuildUserMenu, because the finished picture travels in tagUserMenuRoom, and the picture must
 * outlive the open menu. Items are appended from top to bottom, so the order of the statements is
 * the order on screen.
 */
#include "lobby/room/CRoomUserMenu.h"

#include "platform/mfc/CDC.h"
#include "platform/mfc/CString.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/rosterly/IPlazaRosterly.h"
#include "platform/win32/ControlTheme.h"

namespace {

// Counts the terminating zero, so a text keeps at most 255 characters.
constexpr int MENU_TEXT_LENGTH = 256;

// Formats in full and cuts afterwards: 255 characters pass unchanged, 256 or more are cut to the
// first 255. Names and notes go in as arguments and not as the format, so a percent sign in a
// nickname stays plain text.
CString MenuText(const TCHAR* format, ...) {
  CString text;
  va_list args;
  va_start(args, format);
  text.FormatV(format, args);
  va_end(args);
  return text.GetLength() < MENU_TEXT_LENGTH ? text : text.Left(MENU_TEXT_LENGTH - 1);
}

// US_OFFLINE counts as playing too: such a user at a table can be watched but not invited.
bool IsPlaying(BYTE status) { return status == US_PLAYING || status == US_OFFLINE; }

}  // namespace

// The result is a literal and is not freed. An unlisted platform, 0 included, gets the Windows
// text.
LPCTSTR CRoomUserMenu::GetPlatformText(BYTE platform) {
  switch (platform) {
    case 1:
      return u"苹果手机登录";
    case 2:
      return u"安卓手机登录";
    case 8:
      return u"苹果电脑登录";
    case 13:
      return u"Windows Phone 登录";
    default:
      return u"Windows电脑登录";
  }
}

HBITMAP CRoomUserMenu::CreateNameCard(IClientUserItem& user, IGameLevelParser* levelParser) {
  // A colour bitmap of its own: the card does not depend on any window.
  HBITMAP card = ::CreateBitmap(NAME_CARD_WIDTH, NAME_CARD_HEIGHT, 1, 32, nullptr);
  // A failed bitmap skips the DC, so the one null test below covers both failures, and only the
  // bitmap can be left over to delete.
  HDC paint = card != nullptr ? ::CreateCompatibleDC(nullptr) : nullptr;
  if (paint == nullptr) {
    if (card != nullptr) ::DeleteObject(card);
    return nullptr;
  }
  // The DC's own objects are kept and put back at the end: a bitmap still selected into a DC could
  // not be deleted by the caller.
  HGDIOBJ oldBitmap = ::SelectObject(paint, card);
  HGDIOBJ oldFont = ::SelectObject(paint, ControlTheme::DefaultFont());
  CDC dc;
  dc.Attach(paint);
  dc.FillSolidRect(0, 0, NAME_CARD_WIDTH, NAME_CARD_HEIGHT, RGB(250, 248, 236));
  dc.Draw3dRect(CRect(0, 0, NAME_CARD_WIDTH, NAME_CARD_HEIGHT), RGB(200, 190, 150), RGB(200, 190, 150));
  dc.SetBkMode(TRANSPARENT);
  const tagUserScore& score = user.GetUserScoreBlock();
  // Without a parser, or without a description from it, the level part of the second line stays
  // empty.
  const LPCTSTR level = levelParser != nullptr ? levelParser->GetLevelDescribe(&user) : nullptr;
  CString lines[3];
  lines[0] = user.GetNickName();
  lines[1].Format(u"等级分：%d  %s", int(score.lRatingScore), level != nullptr ? level : u"");
  lines[2].Format(u"胜：%d  负：%d  和：%d", int(score.dwWinCount), int(score.dwLostCount), int(score.dwDrawCount));
  for (int i = 0; i < 3; ++i) {
    dc.SetTextColor(i == 0 ? RGB(0, 64, 160) : RGB(60, 60, 60));
    // The rows start at 4, 21 and 38, which leaves 20 pixels for the last one in a card 58 high.
    dc.TextOut(6, 4 + 17 * i, lines[i]);
  }
  // Must come before DeleteDC: the CDC object deletes a DC still attached to it, which would then
  // be deleted twice.
  dc.Detach();
  ::SelectObject(paint, oldFont);
  ::SelectObject(paint, oldBitmap);
  ::DeleteDC(paint);
  return card;
}

// An unknown own user counts as US_NULL with master order 0 and as somebody else than the user.
// The items for other users then appear, while those that need an own table, group role or master
// order are greyed or absent.
void CRoomUserMenu::BuildUserMenu(CSkinMenu& menu, const IClientUserItem& user, const tagUserMenuRoom& room) {
  const IClientUserItem* me = room.pMySelfUser;
  const bool isMe = me != nullptr && me->GetUserID() == user.GetUserID();
  const tagUserInfo& info = user.GetUserInfo();
  const LPCTSTR nickName = user.GetNickName();
  const BYTE status = user.GetUserStatus();
  const DWORD flags = user.GetUserFlags();
  const WORD table = user.GetTableID();
  const BYTE myStatus = me != nullptr ? me->GetUserStatus() : US_NULL;
  const BYTE myMasterOrder = me != nullptr ? me->GetMasterOrder() : 0;

  // A rating of zero offers to ask for the full record in place of the card. A rated user whose
  // card could not be drawn gets neither.
  if (user.GetRatingScore() == 0) {
    menu.AppendMenu(IDM_USER_INFO, u"查看玩家信息");
  } else if (room.hNameCard != nullptr) {
    menu.AppendMenu(IDM_USER_INFORMATION, room.hNameCard, CSkinMenu::kGreyed);
  }
  menu.AppendSeparator();
  menu.AppendMenu(IDM_USER_INFORMATION, GetPlatformText(info.cbPlatform));
  menu.AppendSeparator();

  if (info.dwSocietyID != 0)
    menu.AppendMenu(IDM_SHOW_SOCIETY, u"查看社团");
  if (!isMe && me != nullptr && me->GetGroupRole() >= 1 && me->GetMemberOrder() >= 1 &&
      info.dwSocietyID == 0 && user.GetGameLevel() != 0) {
    menu.AppendSeparator();
    menu.AppendMenu(IDM_SOCIETY_INVITE, u"邀请加入社团");
  }
  menu.AppendMenu(IDM_USER_MANUALS, u"查看棋谱");
  if (!isMe)
    menu.AppendMenu(IDM_GIVE_SILVER, u"赠送银两");
  menu.AppendMenu(IDM_COPY_NICKNAME, u"复制昵称");
  // The present chat target is not offered as a target again. The cancel item names that target,
  // who may be another person than this menu's user.
  const bool isTarget = room.pChatTarget != nullptr && room.pChatTarget->GetUserID() == user.GetUserID();
  if (!room.bAutoPairRoom && !isMe && !isTarget)
    menu.AppendMenu(IDM_CHAT_TO_USER, MenuText(u"对 [ %s ] 说(公开)", nickName));
  if (!room.bAutoPairRoom && room.pChatTarget != nullptr)
    menu.AppendMenu(IDM_CANCEL_CHAT_TARGET, MenuText(u"取消对 [ %s ] 说", room.pChatTarget->GetNickName()));
  // A user who refuses whispers leaves the menu without this item and without a default item.
  if (!isMe && (flags & USER_FLAG_NO_WHISPER) == 0) {
    menu.AppendMenu(IDM_WHISPER, MenuText(u"与 [ %s ] 私聊", nickName));
    menu.SetDefaultItem(IDM_WHISPER);
  }

  if (!isMe) {
    menu.AppendSeparator();
    if (!room.bAutoPairRoom) {
      // Watching needs a table and a running game, sitting down a table and no game yet: for a
      // user at a table in US_READY the first item is greyed and the second enabled.
      const bool seated = table != INVALID_TABLE;
      menu.AppendMenu(IDM_LOOKON_USER, MenuText(u"旁观 [ %s ] 对局", nickName),
                      seated && IsPlaying(status) ? 0 : CSkinMenu::kGreyed);
      if (myStatus != US_PLAYING) {
        const bool waiting = status == US_SIT || status == US_READY;
        menu.AppendMenu(IDM_SIT_BY_USER, MenuText(u"坐到 [ %s ] 的对局室", nickName),
                        seated && waiting ? 0 : CSkinMenu::kGreyed);
        // One condition greys both invitations: the own user needs a table to invite to, and the
        // other must be neither in a game nor refusing invitations.
        const bool invitable = me != nullptr && me->GetTableID() != INVALID_TABLE && !IsPlaying(status) &&
                               (flags & USER_FLAG_NO_INVITE) == 0;
        const UINT inviteFlags = invitable ? 0 : CSkinMenu::kGreyed;
        menu.AppendMenu(IDM_INVITE_TEACHING, MenuText(u"邀请 [ %s ] 下付费指导棋", nickName), inviteFlags);
        menu.AppendMenu(IDM_INVITE_GAME, MenuText(u"邀请 [ %s ] 下棋", nickName), inviteFlags);
      }
    }
    menu.AppendSeparator();
    const BYTE companion = user.GetCompanion();
    menu.AppendMenu(IDM_SET_FRIEND, u"设置为好友", companion == COMPANION_FRIEND ? CSkinMenu::kTicked : 0);
    menu.AppendMenu(IDM_SET_DETEST, u"设置为厌恶", companion == COMPANION_DETEST ? CSkinMenu::kTicked : 0);
  }

  if (myMasterOrder >= 3) {
    menu.AppendSeparator();
    menu.AppendMenu(IDM_SHOW_USER_ID, MenuText(u"用户ID: %d", int(user.GetUserID())));
  }
  // A user with any master order is left out, so these commands cannot be picked against another
  // master.
  if (!isMe && myMasterOrder >= 3 && user.GetMasterOrder() == 0) {
    menu.AppendSeparator();
    const bool mayKick = (room.dwMasterRight & MASTER_RIGHT_KICK) != 0 || status == US_PLAYING;
    menu.AppendMenu(IDM_KICK_USER, u"踢用户下线...", mayKick ? 0 : CSkinMenu::kGreyed);
    menu.AppendSeparator();
    // One right enables or greys the ten items together; without it they stay visible.
    const UINT forbidFlags = (room.dwMasterRight & MASTER_RIGHT_FORBID_USER) != 0 ? 0 : CSkinMenu::kGreyed;
    static constexpr struct {
      UINT id;
      const char16_t* text;
    } kForbidItems[] = {
        {IDM_FORBID_HALL_CHAT, u"禁止该用户大厅聊天"}, {IDM_ALLOW_HALL_CHAT, u"允许该用户大厅聊天"},
        {IDM_FORBID_GAME_CHAT, u"禁止该用户游戏聊天"}, {IDM_ALLOW_GAME_CHAT, u"允许该用户游戏聊天"},
        {IDM_FORBID_WHISPER, u"禁止该用户私聊"},       {IDM_ALLOW_WHISPER, u"允许该用户私聊"},
        {IDM_FORBID_PLAY, u"禁止该用户游戏"},          {IDM_ALLOW_PLAY, u"允许该用户游戏"},
        {IDM_FORBID_LOOKON, u"禁止该用户旁观"},        {IDM_ALLOW_LOOKON, u"允许该用户旁观"},
    };
    for (const auto& item : kForbidItems) menu.AppendMenu(item.id, item.text, forbidFlags);
  }

  // Everything from here on, the note included, is left out in an auto pair room.
  if (room.bAutoPairRoom) return;
  menu.AppendSeparator();
  const bool placed = table != INVALID_TABLE && user.GetChairID() != INVALID_CHAIR;
  menu.AppendMenu(IDM_SHOW_POSITION, isMe ? u"查看我的位置" : u"查看用户位置", placed ? 0 : CSkinMenu::kGreyed);
  // Tables count from 0 inside and from 1 on screen: table 4 is shown as 5, here and in the
  // watched list.
  if (table != INVALID_TABLE)
    menu.AppendMenu(IDM_USER_INFORMATION, MenuText(u"正在 [ %d ] 号棋室对弈", int(table) + 1));
  CString watching = u"正在旁观棋室： ";
  bool watches = false;
  // Unused slots may lie between used ones, so the loop visits them all: tables 2 and 7 give "3 8
  // " after the heading. The heading is there from the start, so watches decides whether the item
  // appears.
  for (std::size_t slot = 0; slot < MAX_LOOKON_TABLE; ++slot) {
    const WORD watched = user.GetLookonTable(slot);
    if (watched == INVALID_TABLE) continue;
    watching.AppendFormat(u"%d ", int(watched) + 1);
    watches = true;
  }
  if (watches)
    menu.AppendMenu(IDM_USER_INFORMATION, watching.Left(MENU_TEXT_LENGTH - 1));
  const LPCTSTR note = user.GetUserNoteInfo();
  if (note != nullptr && note[0] != 0) {
    menu.AppendSeparator();
    menu.AppendMenu(IDM_USER_INFORMATION, MenuText(u"备注信息：%s", note));
  }
}

// No selected user is passed in, as no item names one; whoever opens the menu must keep the users
// its commands act on.
void CRoomUserMenu::BuildGroupMenu(CSkinMenu& menu, const IClientUserItem* chatTarget) {
  menu.AppendMenu(IDM_WHISPER, u"发送群聊消息 ...", CSkinMenu::kGreyed);
  menu.SetDefaultItem(IDM_WHISPER);
  if (chatTarget != nullptr)
    menu.AppendMenu(IDM_CANCEL_CHAT_TARGET, MenuText(u"取消与 [ %s ] 交谈", chatTarget->GetNickName()));
  menu.AppendSeparator();
  menu.AppendMenu(IDM_SET_FRIEND, u"设置为好友");
  menu.AppendMenu(IDM_SET_DETEST, u"设置为厌恶");
  menu.AppendSeparator();
  menu.AppendMenu(IDM_USER_INFO_MANAGE, u"用户信息管理 ...");
  menu.AppendMenu(IDM_SEARCH_ONLINE_USER, u"查找在线用户 ...");
}
