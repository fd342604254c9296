// The room's hall chat: the checks before a message leaves, its request,
// the chat filter, the phrase, colour and filter menus, the chat target bar
// and clicks on names and links in the views.

#include <algorithm>
#include <cstring>
#include <vector>

#include "lobby/room/CChatColorMenu.h"
#include "lobby/room/CDlgChatColor.h"
#include "lobby/room/CServerViewItem.h"
#include "platform/frameloom/CSkinHyperLink.h"
#include "platform/frameloom/CSkinMenu.h"
#include "platform/quilstone/CCommonService.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/tablecraft/IClientUserItem.h"
#include "platform/win32/Clock.h"
#include "platform/win32/WinProfile.h"
#include "protocol/HallChatRecords.h"

namespace {

constexpr COLORREF kNoticeColor = RGB(255, 128, 0);
constexpr COLORREF kFailedColor = RGB(125, 125, 125);
constexpr DWORD kHallChatPause = 20;
constexpr int kPhraseMenuCount = 15;
constexpr WORD kWorkPathLength = 260;

DWORD NowSeconds() { return DWORD(ClockNowMs() / 1000); }

DWORD SocietyOf(const IClientUserItem* user) {
  return user != nullptr ? user->GetGroupID() : 0;
}

BYTE ChatFilterSetting() {
  CParameterGlobal* parameter = CParameterGlobal::GetInstance();
  return parameter != nullptr ? parameter->m_cbMessageMode : 0;
}

COLORREF ChatColorSetting() {
  CParameterGlobal* parameter = CParameterGlobal::GetInstance();
  return parameter != nullptr ? parameter->m_crChatColor : RGB(0, 0, 0);
}

void SetChatColorSetting(COLORREF color) {
  if (CParameterGlobal* parameter = CParameterGlobal::GetInstance())
    parameter->m_crChatColor = color;
}


// Phrase n of the phrase file, trimmed; empty when missing.
CString ReadChatPhrase(int number) {
  TCHAR work[kWorkPathLength] = {};
  if (!CCommonService::GetWorkDirectory(work, kWorkPathLength))
    return CString();
  const CString file = CString(work) + u"/Expression/Phrase.ini";
  CString key;
  key.Format(u"Phrase%d", number);
  TCHAR phrase[HALL_CHAT_LENGTH] = {};
  GetPrivateProfileString(u"ServerChatShort", key, u"", phrase, HALL_CHAT_LENGTH, file);
  CString text(phrase);
  text.Trim();
  return text;
}

} // namespace

// Sending.

bool CServerViewItem::CheckHallChat(LPCTSTR text, bool) {
  IClientUserItem* me = GetMySelfRosterItem();
  const CString message(text != nullptr ? text : u"");
  CString failed;
  failed.Format(u"\n“%s”发送失败", message.GetString());
  if (me == nullptr || me->GetGameLevel() == 0) {
    m_ChatMessage.InsertString(u"\n抱歉，等级达到1级的玩家才可在大厅发言！", kNoticeColor);
    return false;
  }
  if (message.GetLength() >= HALL_CHAT_LENGTH - 1) {
    m_ChatMessage.InsertString(u"\n抱歉，您输入的聊天内容过长，请缩短后再发送！", kNoticeColor);
    return false;
  }
  const BYTE masterOrder = me->GetMasterOrder();
  if ((GetServerRule() & SERVER_RULE_NO_HALL_CHAT) != 0 && masterOrder == 0) {
    m_ChatMessage.InsertString(failed, kFailedColor);
    m_ChatMessage.ShowSystemLine(u"抱歉，当前此游戏房间禁止用户大厅聊天！");
    return false;
  }
  if ((GetUserRight() & USER_RIGHT_HALL_CHAT) != 0) {
    m_ChatMessage.InsertString(failed, kFailedColor);
    m_ChatMessage.ShowSystemLine(u"抱歉，您没有大厅发言的权限，若需要帮助，请联系管理员咨询！");
    return false;
  }
  if (me->GetMemberOrder() < 2 && message.Find(u"http://") >= 0) {
    m_ChatMessage.InsertString(u"\n抱歉，只有黄金会员才能发送带超链接的聊天信息！", kNoticeColor);
    return false;
  }
  const DWORD now = NowSeconds();
  if (masterOrder == 0 && now - m_tLastHallChat <= kHallChatPause) {
    m_ChatMessage.InsertString(failed, kFailedColor);
    CString wait;
    wait.Format(u"%d秒后您才能在大厅说话！", int(kHallChatPause - (now - m_tLastHallChat)));
    m_ChatMessage.ShowSystemLine(wait);
    return false;
  }
  m_tLastHallChat = now;
  return true;
}

void CServerViewItem::StartHallChatPause() { m_tLastHallChat = NowSeconds(); }

bool CServerViewItem::SendHallChat(BYTE channel, DWORD targetUserID, LPCTSTR text, COLORREF color) {
  if (channel == CHAT_CHANNEL_SOCIETY && SocietyOf(GetMySelfRosterItem()) == 0)
    return false;
  tagHallChatRequest request{};
  request.cbChannel = channel;
  request.crChatColor = color;
  request.dwTargetUserID = targetUserID;
  const CString message(text != nullptr ? text : u"");
  const int chars = std::min(message.GetLength(), HALL_CHAT_LENGTH - 1);
  std::memcpy(reinterpret_cast<BYTE*>(&request) + offsetof(tagHallChatRequest, szChatMessage), message.GetString(),
              sizeof(WCHAR) * std::size_t(chars));
  request.wChatLength = WORD(chars + 1);
  const WORD size = WORD(offsetof(tagHallChatRequest, szChatMessage) + sizeof(WCHAR) * std::size_t(chars + 1));
  return SendSeatData(MDM_GR_USER, SUB_GR_USER_CHAT, &request, size);
}

void CServerViewItem::OnSendHallChat() {
  if (m_dwServiceStatus == ServiceStatus_ServiceIng) {
    CString text;
    m_ChatInput.GetWindowText(text);
    text.Trim();
    if (!text.IsEmpty() && CheckHallChat(text)) {
      SendHallChat(m_cbChatChannel, m_ChatControl.GetChatTargetUserID(), text, ChatColorSetting());
      m_ChatInput.SetWindowText(u"");
    }
  }
  m_ChatInput.SetFocus();
}

void CServerViewItem::OnChatPhrase(UINT id) {
  const CString phrase = ReadChatPhrase(int(id - IDM_CHAT_PHRASE_FIRST));
  if (!phrase.IsEmpty() && CheckHallChat(phrase))
    SendHallChat(m_cbChatChannel, m_ChatControl.GetChatTargetUserID(), phrase, ChatColorSetting());
  m_ChatInput.SetFocus();
}

// Menus of the chat row.

bool CServerViewItem::OnChatCommand(UINT id) {
  if (id >= IDM_CHAT_PHRASE_FIRST && id <= IDM_CHAT_PHRASE_LAST) {
    OnChatPhrase(id);
    return true;
  }
  if (id >= IDM_CHAT_COLOR_FIRST && id <= IDM_CHAT_COLOR_LAST) {
    OnChatColorMenu(id);
    return true;
  }
  CRect button;
  switch (id) {
    case IDC_SEND_CHAT:
      OnSendHallChat();
      return true;
    case IDC_CHAT_PHRASE: {
      CSkinMenu menu;
      menu.CreatePopupMenu();
      for (int number = 1; number <= kPhraseMenuCount; ++number) {
        const CString phrase = ReadChatPhrase(number);
        if (phrase.IsEmpty())
          break;
        menu.AppendMenu(IDM_CHAT_PHRASE_FIRST + UINT(number), phrase);
      }
      m_btChatPhrase.GetWindowRect(&button);
      if (menu.GetMenuItemCount() > 0)
        menu.TrackPopupMenu(button.right, button.top, this);
      return true;
    }
    case IDC_CHAT_COLOR: {
      CChatColorMenu menu(IDM_CHAT_COLOR_FIRST, ChatColorSetting());
      m_btChatButton[1].GetWindowRect(&button);
      menu.Track(button.left, button.top, this);
      return true;
    }
    case IDC_CHAT_EXPRESSION:
      if (m_pExpressionControl == nullptr)
        m_pExpressionControl = std::make_unique<CExpressionControl>();
      m_btChatButton[0].GetWindowRect(&button);
      m_pExpressionControl->ShowExpression(this, button.left, button.top, this);
      return true;
    case IDC_CHAT_FILTER: {
      const BYTE filter = ChatFilterSetting();
      CSkinMenu menu;
      menu.CreatePopupMenu();
      menu.AppendMenu(IDM_FILTER_NONE, u"显示所有信息", filter == 0 ? CSkinMenu::kTicked : 0);
      menu.AppendMenu(IDM_FILTER_DETEST, u"屏蔽厌恶信息", filter == 1 ? CSkinMenu::kTicked : 0);
      menu.AppendMenu(IDM_FILTER_FRIEND, u"只显示好友信息", filter == 2 ? CSkinMenu::kTicked : 0);
      m_btChatButton[2].GetWindowRect(&button);
      menu.TrackPopupMenu(button.left, button.top, this);
      return true;
    }
    case IDM_CHAT_COLOR_OTHER: {
      CDlgChatColor dialog(ChatColorSetting(), this);
      if (dialog.DoModal() == IDOK)
        SetChatColorSetting(dialog.GetColor());
      m_ChatInput.SetFocus();
      return true;
    }
    case IDM_FILTER_NONE:
    case IDM_FILTER_DETEST:
    case IDM_FILTER_FRIEND:
      if (CParameterGlobal* parameter = CParameterGlobal::GetInstance())
        parameter->m_cbMessageMode = id == IDM_FILTER_NONE ? 0 : id == IDM_FILTER_DETEST ? 1 : 2;
      return true;
    default:
      return false;
  }
}

void CServerViewItem::OnChatColorMenu(UINT id) {
  const UINT index = id - IDM_CHAT_COLOR_FIRST;
  if (index < std::size(CHAT_MENU_COLORS))
    SetChatColorSetting(CHAT_MENU_COLORS[index]);
  m_ChatInput.SetFocus();
}

// Receiving.

bool CServerViewItem::PassesChatFilter(IClientUserItem* sender) const {
  IClientUserItem* me = GetMySelfRosterItem();
  if (me == nullptr || sender == me)
    return true;
  const DWORD society = SocietyOf(me);
  if (society != 0 && society == SocietyOf(sender))
    return true;
  const BYTE filter = ChatFilterSetting();
  if (filter == 2)
    return sender->GetCompanion() == COMPANION_FRIEND;
  if (filter == 1)
    return sender->GetCompanion() != COMPANION_DETEST;
  return true;
}

void CServerViewItem::OnExpressionSelect(const CExpression* expression, WORD) {
  if (m_dwServiceStatus != ServiceStatus_ServiceIng || expression == nullptr)
    return;
  m_ChatInput.SetFocus();
  CString text;
  m_ChatInput.GetWindowText(text);
  text += u"/";
  text += expression->GetShortcut();
  m_ChatInput.SetWindowText(text);
  m_ChatInput.SetSel(text.GetLength(), text.GetLength());
  m_ChatInput.SendMessage(EM_SCROLLCARET);
}

// The chat target bar.

void CServerViewItem::OnChatTargetChanged(bool shown) {
  if (shown && m_ChatControl.GetSafeHwnd() == nullptr)
    m_ChatControl.CreateBar(this, IDC_CHAT_CONTROL);
  else if (!shown && m_ChatControl.GetSafeHwnd() != nullptr)
    m_ChatControl.DestroyWindow();
  RectifyRoomWindow();
  m_ChatInput.SetFocus();
}

// Names and links in the views.

bool CServerViewItem::OnChatLink(const NMHDR* header, LRESULT* result) {
  if (header == nullptr || header->code != EN_LINK ||
      (header->idFrom != IDC_HALL_MESSAGE && header->idFrom != IDC_SOCIETY_MESSAGE))
    return false;
  *result = 0;
  const ENLINK* link = reinterpret_cast<const ENLINK*>(header);
  if (link->msg == WM_LBUTTONUP) {
    *result = 1;
    return true;
  }
  if (link->msg != WM_LBUTTONDOWN && link->msg != WM_LBUTTONDBLCLK)
    return false;
  CRichEditMessage& view = header->idFrom == IDC_SOCIETY_MESSAGE ? m_SocietyMessage : m_ChatMessage;
  CHARRANGE saved{};
  view.GetSel(saved);
  CHARRANGE range = link->chrg;
  view.SetSel(range);
  const CString text = view.GetSelText();
  view.SetSel(saved);
  if (text.IsEmpty())
    return true;
  *result = 1;
  if (text.Find(u"http:") >= 0) {
    CSkinHyperLink::OpenHyperLink(text);
    return true;
  }
  IClientUserItem* user = m_PlazaRosterlyHelper->SearchUserByNickName(text);
  if (user == nullptr)
    return true;
  if (link->msg == WM_LBUTTONDOWN) {
    ShowUserMenu(user);
    return true;
  }
  // The name's double click acts as the user list's, without its menu.
  CParameterGlobal* parameter = CParameterGlobal::GetInstance();
  if (parameter == nullptr || parameter->m_cbUserListDoubleClick != 2)
    m_Users.RunDoubleClickAction(user);
  return true;
}

bool CServerViewItem::OnUserNameClicked(LPCTSTR nickName, LPARAM) {
  if (nickName == nullptr)
    return false;
  if (IClientUserItem* user = m_PlazaRosterlyHelper->SearchUserByNickName(nickName))
    ShowUserMenu(user);
  return true;
}
