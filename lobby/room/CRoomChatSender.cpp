/*
 * Turns commands of the hall chat row into menus, settings and chat requests to the server. Typed
 * text and stored phrases take the same path: CheckHallChat first, then SendHallChat only on true.
 * SendHallChat repeats none of the level, rule, right, link or pause checks, so a caller that
 * needs them has to run CheckHallChat itself. The chat colour and the filter mode are kept in
 * CParameterGlobal and read afresh at each use, so a menu choice holds from the next message on.
 */
#include "lobby/room/CRoomChatSender.h"

#include <algorithm>
#include <cstring>

#include "lobby/room/CChatColorMenu.h"
#include "lobby/room/CDlgChatColor.h"
#include "lobby/room/CRoomServerConfig.h"
#include "lobby/room/CWndChatControl.h"
#include "lobby/room/IRoomContext.h"
#include "lobby/room/IRoomWindow.h"
#include "lobby/room/IServerViewItem.h"
#include "lobby/room/RoomSeconds.h"
#include "lobby/room/RoomWindowIds.h"
#include "lobby/room/UserSociety.h"
#include "platform/cordwain/CRichEditMessage.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinEditEx.h"
#include "platform/frameloom/CSkinMenu.h"
#include "platform/quilstone/CCommonService.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/win32/WinProfile.h"
#include "protocol/GameServerRecords.h"
#include "protocol/HallChatRecords.h"

namespace {

constexpr COLORREF kNoticeColor = RGB(255, 128, 0);
constexpr COLORREF kFailedColor = RGB(125, 125, 125);
// In seconds. The comparison in CheckHallChat includes this value, so a message passes from the
// 21st second on.
constexpr DWORD kHallChatPause = 20;
constexpr int kPhraseMenuCount = 15;
constexpr WORD kWorkPathLength = 260;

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
  // A missing file, section or key gives the empty default. A longer phrase is cut to
  // HALL_CHAT_LENGTH - 1 characters, a length CheckHallChat refuses unless trimming shortens it.
  GetPrivateProfileString(u"ServerChatShort", key, u"", phrase, HALL_CHAT_LENGTH, file);
  CString text(phrase);
  text.Trim();
  return text;
}

} // namespace

// Sending.

bool CRoomChatSender::CheckHallChat(LPCTSTR text) {
  // The checks run in a fixed order and the first that fails writes its own refusal, so the user
  // sees one reason per attempt. The time is stored only after the last check; a refused message
  // therefore doesn't lengthen the pause.
  IClientUserItem* me = m_Room.GetMySelfRosterItem();
  const CString message(text != nullptr ? text : u"");
  CString failed;
  failed.Format(u"\n“%s”发送失败", message.GetString());
  if (me == nullptr || me->GetGameLevel() == 0) {
    m_HallView.InsertString(u"\n抱歉，等级达到1级的玩家才可在大厅发言！", kNoticeColor);
    return false;
  }
  // The longest text that passes has HALL_CHAT_LENGTH - 2 characters, so SendHallChat never has to
  // cut a checked message.
  if (message.GetLength() >= HALL_CHAT_LENGTH - 1) {
    m_HallView.InsertString(u"\n抱歉，您输入的聊天内容过长，请缩短后再发送！", kNoticeColor);
    return false;
  }
  // Any master order above 0 is exempt from the room's chat ban and from the pause, but not from
  // the level, length, right and link checks.
  const BYTE masterOrder = me->GetMasterOrder();
  if ((m_Room.GetServerRule() & SERVER_RULE_NO_HALL_CHAT) != 0 && masterOrder == 0) {
    m_HallView.InsertString(failed, kFailedColor);
    m_HallView.ShowSystemLine(u"抱歉，当前此游戏房间禁止用户大厅聊天！");
    return false;
  }
  // This bit takes the right away: set means the user may not speak in the hall.
  if ((m_Config.GetUserRight() & USER_RIGHT_HALL_CHAT) != 0) {
    m_HallView.InsertString(failed, kFailedColor);
    m_HallView.ShowSystemLine(u"抱歉，您没有大厅发言的权限，若需要帮助，请联系管理员咨询！");
    return false;
  }
  if (me->GetMemberOrder() < 2 && message.Find(u"http://") >= 0) {
    m_HallView.InsertString(u"\n抱歉，只有黄金会员才能发送带超链接的聊天信息！", kNoticeColor);
    return false;
  }
  const DWORD now = NowSeconds();
  // With the last message at second 100, one at 107 is refused with 13 seconds to wait, 120 is
  // still refused and 121 passes. The unsigned difference stays correct even if the counter wraps.
  if (masterOrder == 0 && now - m_tLastHallChat <= kHallChatPause) {
    m_HallView.InsertString(failed, kFailedColor);
    CString wait;
    wait.Format(u"%d秒后您才能在大厅说话！", int(kHallChatPause - (now - m_tLastHallChat)));
    m_HallView.ShowSystemLine(wait);
    return false;
  }
  m_tLastHallChat = now;
  return true;
}

void CRoomChatSender::StartHallChatPause() { m_tLastHallChat = NowSeconds(); }

bool CRoomChatSender::SendHallChat(BYTE channel, DWORD targetUserID, LPCTSTR text, COLORREF color) {
  if (channel == CHAT_CHANNEL_SOCIETY && SocietyOf(m_Room.GetMySelfRosterItem()) == 0)
    return false;
  // Zeroing the record also supplies the terminator behind the copied characters, which are at
  // most HALL_CHAT_LENGTH - 1.
  tagHallChatRequest request{};
  request.cbChannel = channel;
  request.crChatColor = color;
  request.dwTargetUserID = targetUserID;
  const CString message(text != nullptr ? text : u"");
  const int chars = std::min(message.GetLength(), HALL_CHAT_LENGTH - 1);
  std::memcpy(reinterpret_cast<BYTE*>(&request) + offsetof(tagHallChatRequest, szChatMessage), message.GetString(),
              sizeof(WCHAR) * std::size_t(chars));
  // The length counts the terminator, and the record is sent only up to it: a text of 5 characters
  // gives length 6 and a size of the text's offset plus 6 characters, not the full array.
  request.wChatLength = WORD(chars + 1);
  const WORD size = WORD(offsetof(tagHallChatRequest, szChatMessage) + sizeof(WCHAR) * std::size_t(chars + 1));
  return m_Room.SendSocketData(MDM_GR_USER, SUB_GR_USER_CHAT, &request, size);
}

void CRoomChatSender::OnSendHallChat(BYTE channel) {
  if (m_Room.GetServiceStatus() == ServiceStatus_ServiceIng) {
    CString text;
    m_Row.input.GetWindowText(text);
    text.Trim();
    // Refused text stays in the input so that it can be changed; the line is emptied only after
    // the checks have passed.
    if (!text.IsEmpty() && CheckHallChat(text)) {
      SendHallChat(channel, m_Row.target.GetChatTargetUserID(), text, ChatColorSetting());
      m_Row.input.SetWindowText(u"");
    }
  }
  m_Row.input.SetFocus();
}

void CRoomChatSender::OnChatPhrase(UINT id, BYTE channel) {
  // The menu adds the phrase number to the first id, so IDM_CHAT_PHRASE_FIRST + 3 reads Phrase3.
  // The phrase comes from the file again, not from the menu's text.
  const CString phrase = ReadChatPhrase(int(id - IDM_CHAT_PHRASE_FIRST));
  if (!phrase.IsEmpty() && CheckHallChat(phrase))
    SendHallChat(channel, m_Row.target.GetChatTargetUserID(), phrase, ChatColorSetting());
  m_Row.input.SetFocus();
}

// Menus of the chat row.

bool CRoomChatSender::OnChatCommand(UINT id, BYTE channel) {
  if (id == IDC_CHAT_EXPRESSION) {
    m_ExpressionPicker.Show(&m_Window, m_Row.expressionButton, this);
    return true;
  }
  // Phrase and colour ids are ranges and are tested before the switch; an id handled there must
  // lie outside both ranges or its case is never reached.
  if (id >= IDM_CHAT_PHRASE_FIRST && id <= IDM_CHAT_PHRASE_LAST) {
    OnChatPhrase(id, channel);
    return true;
  }
  if (id >= IDM_CHAT_COLOR_FIRST && id <= IDM_CHAT_COLOR_LAST) {
    OnChatColorMenu(id);
    return true;
  }
  CRect button;
  switch (id) {
    case IDC_SEND_CHAT:
      OnSendHallChat(channel);
      return true;
    case IDC_CHAT_PHRASE: {
      CSkinMenu menu;
      menu.CreatePopupMenu();
      for (int number = 1; number <= kPhraseMenuCount; ++number) {
        const CString phrase = ReadChatPhrase(number);
        // The first empty phrase ends the menu: with Phrase1, Phrase2 and Phrase4 in the file,
        // only two entries appear.
        if (phrase.IsEmpty())
          break;
        menu.AppendMenu(IDM_CHAT_PHRASE_FIRST + UINT(number), phrase);
      }
      m_Row.phraseButton.GetWindowRect(&button);
      if (menu.GetMenuItemCount() > 0)
        menu.TrackPopupMenu(button.right, button.top, &m_Window);
      return true;
    }
    case IDC_CHAT_COLOR: {
      CChatColorMenu menu(IDM_CHAT_COLOR_FIRST, ChatColorSetting());
      m_Row.colorButton.GetWindowRect(&button);
      menu.Track(button.left, button.top, &m_Window);
      return true;
    }
    case IDC_CHAT_FILTER: {
      const BYTE filter = ChatFilterSetting();
      CSkinMenu menu;
      menu.CreatePopupMenu();
      menu.AppendMenu(IDM_FILTER_NONE, u"显示所有信息", filter == 0 ? CSkinMenu::kTicked : 0);
      menu.AppendMenu(IDM_FILTER_DETEST, u"屏蔽厌恶信息", filter == 1 ? CSkinMenu::kTicked : 0);
      menu.AppendMenu(IDM_FILTER_FRIEND, u"只显示好友信息", filter == 2 ? CSkinMenu::kTicked : 0);
      m_Row.filterButton.GetWindowRect(&button);
      menu.TrackPopupMenu(button.left, button.top, &m_Window);
      return true;
    }
    case IDM_CHAT_COLOR_OTHER: {
      CDlgChatColor dialog(ChatColorSetting(), &m_Window);
      if (dialog.DoModal() == IDOK)
        SetChatColorSetting(dialog.GetColor());
      m_Row.input.SetFocus();
      return true;
    }
    case IDM_FILTER_NONE:
    case IDM_FILTER_DETEST:
    case IDM_FILTER_FRIEND:
      // These numbers are the ones PassesChatFilter tests and the filter menu ticks; the three
      // places must change together.
      if (CParameterGlobal* parameter = CParameterGlobal::GetInstance())
        parameter->m_cbMessageMode = id == IDM_FILTER_NONE ? 0 : id == IDM_FILTER_DETEST ? 1 : 2;
      return true;
    default:
      return false;
  }
}

void CRoomChatSender::OnChatColorMenu(UINT id) {
  // The index is checked against the colour table because the id range alone doesn't bound it. An
  // id past the table changes no colour.
  const UINT index = id - IDM_CHAT_COLOR_FIRST;
  if (index < std::size(CHAT_MENU_COLORS))
    SetChatColorSetting(CHAT_MENU_COLORS[index]);
  m_Row.input.SetFocus();
}

// The chat filter.

bool CRoomChatSender::PassesChatFilter(IClientUserItem* sender) const {
  // Own messages pass under every filter, and so does everything while the own user isn't in the
  // rosterly.
  IClientUserItem* me = m_Room.GetMySelfRosterItem();
  if (me == nullptr || sender == me)
    return true;
  // Members of the own society pass before the filter is looked at, even when marked as detested.
  // Society 0 means none, so two users without one don't count as fellow members.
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


void CRoomChatSender::OnExpressionSelect(const CExpression* expression, WORD) {
  if (m_Room.GetServiceStatus() == ServiceStatus_ServiceIng)
    CExpressionPicker::AppendShortcut(m_Row.input, expression);
}

// The bar's window handle tells whether it exists, so a repeated call neither creates it twice nor
// destroys it twice. The layout follows afterwards because it has to see the bar's new state.
void CRoomChatSender::OnChatTargetChanged(bool shown) {
  if (shown && m_Row.target.GetSafeHwnd() == nullptr)
    m_Row.target.CreateBar(&m_Window, IDC_CHAT_CONTROL);
  else if (!shown && m_Row.target.GetSafeHwnd() != nullptr)
    m_Row.target.DestroyWindow();
  m_Room.Window().RectifyRoomWindow();
  m_Row.input.SetFocus();
}
