/*
 * Answers the questions and carries out the requests of the room's seating by passing them to the
 * objects given in the constructor. Rights, rules, the own user and socket sends go through the
 * room context, and the match flag comes from the server configuration. Seat conditions and user
 * facts are gathered into plain structures returned by value, so the seating works on a copy.
 * Dialogs and menus open over the room window.
 */
#include "lobby/room/CRoomSeatingContext.h"

#include <algorithm>

#include "lobby/room/CDlgRatedGame.h"
#include "lobby/room/CDlgTablePassword.h"
#include "lobby/room/CProcessManager.h"
#include "lobby/room/CRoomContext.h"
#include "lobby/room/CRoomServerConfig.h"
#include "lobby/room/CRoomUserMenus.h"
#include "lobby/room/IRoomGameFrames.h"
#include "lobby/room/IRoomHost.h"
#include "lobby/room/IRoomWindow.h"
#include "platform/frameloom/CSkinMenu.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/sharedrift/CParameterGame.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/sharedrift/CParameterServer.h"
#include "platform/tablecraft/IProcessChannel.h"
#include "platform/win32/WinDialog.h"

DWORD CRoomSeatingContext::GetSeatServiceStatus() const { return m_Context.GetServiceStatus(); }

IClientUserItem* CRoomSeatingContext::GetSeatSelfUser() const { return m_Context.GetMeUserItem(); }

DWORD CRoomSeatingContext::GetSeatUserRight() const { return m_Context.GetUserRight(); }

DWORD CRoomSeatingContext::GetSeatServerRule() const { return m_Context.GetServerRule(); }

bool CRoomSeatingContext::IsSeatMatchRoom() const { return m_Config.GetMatchRoomFlag() != 0; }

// The count belongs to the lobby host rather than to this room. Without a host it is 0.
WORD CRoomSeatingContext::GetSeatLookonFrameCount() const {
  IRoomHost* main = IRoomHost::GetInstance();
  return main != nullptr ? WORD(main->GetGameFrames().GetLookonFrameCount()) : 0;
}

// Starts from a default tagSeatRule and overwrites only what a present source supplies. Without
// global or game parameters the matching defaults stay in force.
tagSeatRule CRoomSeatingContext::GetSeatRule() const {
  tagSeatRule rule;
  if (CParameterGlobal* parameter = CParameterGlobal::GetInstance())
    rule.bRefuseDetested = parameter->m_bRefuseDetested == 1;
  if (const CParameterGame* game = m_Context.State().pParameterGame) {
    rule.bLimitWinRate = game->m_bLimitWinRate != 0;
    rule.wMinWinRate = game->m_wMinWinRate;
    rule.bLimitScore = game->m_bLimitGameScore != 0;
    rule.lMaxScore = game->m_lMaxGameScore;
    rule.lMinScore = game->m_lMinGameScore;
  }
  return rule;
}

// The user is looked up again by ID, so the facts come from the roster's own item and not from the
// pointer passed in. A null user, or one no longer in the roster, yields the default facts.
tagSeatUserFacts CRoomSeatingContext::GetSeatUserFacts(IClientUserItem* user) const {
  tagSeatUserFacts facts;
  IClientUserItem* item = user != nullptr ? m_Context.SearchRosterUser(user->GetUserID()) : nullptr;
  if (item == nullptr)
    return facts;
  facts.cbCompanion = item->GetCompanion();
  facts.dWinRate = item->GetUserWinRate();
  facts.lScore = item->GetRatingScore();
  // The loop stops at the smaller of the two limits, because one bounds the item's slots and the
  // other the array in the facts.
  for (std::size_t slot = 0; slot < LOOKON_TABLE_SLOTS && slot < MAX_LOOKON_TABLE; ++slot)
    facts.wLookonTable[slot] = item->GetLookonTable(slot);
  return facts;
}

void CRoomSeatingContext::ActiveSeatGameFrame(WORD table) {
  if (CProcessManager* frames = m_Context.GetProcessManager())
    frames->SendProcessCommand(table, IPC_MAIN_CONTROL, IPC_SUB_ACTIVE);
}

void CRoomSeatingContext::ShowSeatMessage(LPCWSTR text, UINT type, UINT seconds) {
  m_Context.Window().ShowRoomMessage(text, type, seconds);
}

bool CRoomSeatingContext::SendSeatData(WORD main, WORD sub, const void* data, WORD size) {
  return m_Context.SendSocketData(main, sub, data, size);
}

// The password goes both ways: its content on entry is preset in the dialog, and it is replaced
// only after OK. After a cancel the caller's text is unchanged.
bool CRoomSeatingContext::AskTablePassword(LPCWSTR prompt, WCHAR (&password)[TABLE_PASSWORD_LENGTH]) {
  CDlgTablePassword dialog(&m_Window);
  dialog.SetPrompt(prompt);
  dialog.SetPassword(password);
  if (dialog.DoModal() != IDOK)
    return false;
  const LPCWSTR typed = dialog.GetPassword();
  std::fill(std::begin(password), std::end(password), WCHAR(0));
  // Copies at most TABLE_PASSWORD_LENGTH - 1 characters over the zeroed array, so the result
  // always ends in a NUL. Longer input is cut.
  for (WORD i = 0; typed != nullptr && i + 1 < TABLE_PASSWORD_LENGTH && typed[i] != 0; ++i)
    password[i] = typed[i];
  return true;
}

// Succeeds only when the server parameters exist, their password switch is on and the password is
// not empty. In the other cases the caller's array is not touched.
bool CRoomSeatingContext::GetServerTablePassword(WCHAR (&password)[TABLE_PASSWORD_LENGTH]) const {
  const CParameterServer* server = m_Context.State().pParameterServer;
  if (server == nullptr || server->m_bTakePassword == 0 || server->m_szPassword[0] == 0)
    return false;
  // The whole source array is copied, terminator and all, so the two lengths must match or the
  // copy would not fit its target.
  static_assert(TABLE_PASSWORD_LENGTH == SERVER_TABLE_PASSWORD_LENGTH);
  std::copy(std::begin(server->m_szPassword), std::end(server->m_szPassword), password);
  return true;
}

int CRoomSeatingContext::AskPlayGuide() { return m_Context.Window().AskPlayGuide(); }

void CRoomSeatingContext::ShowSeatMenu(const tagSeatMenuItem* items, int count) {
  CSkinMenu menu;
  if (count <= 0 || !menu.CreatePopupMenu())
    return;
  for (int i = 0; i < count; ++i)
    menu.AppendMenu(items[i].id, items[i].text);
  menu.TrackPopupMenu(&m_Window);
  menu.DestroyMenu();
}

void CRoomSeatingContext::StartRatedSearch() { m_RatedGame.OpenSearch(&m_Context, true); }

void CRoomSeatingContext::ShowSeatUserMenu(IClientUserItem* user) { m_Menus.ShowUserMenu(user); }

IGameLevelParser* CRoomSeatingContext::GetSeatLevelParser() const { return m_Context.GetGameLevelParser(); }
