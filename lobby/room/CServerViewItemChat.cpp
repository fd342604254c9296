// The room's chat row: the expression picker beside the parts that send
// (CRoomChatSender), the chat target bar and clicks on names and links in
// the views.

#include "lobby/room/CServerViewItem.h"
#include "platform/frameloom/CSkinHyperLink.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/sharedrift/CParameterGlobal.h"

// The chat row's commands; the expression button opens the picker.

bool CServerViewItem::OnChatCommand(UINT id) {
  if (id != IDC_CHAT_EXPRESSION)
    return m_ChatSender.OnChatCommand(id, m_cbChatChannel);
  if (m_pExpressionControl == nullptr)
    m_pExpressionControl = std::make_unique<CExpressionControl>();
  CRect button;
  m_btChatButton[0].GetWindowRect(&button);
  m_pExpressionControl->ShowExpression(this, button.left, button.top, this);
  return true;
}

// Expressions.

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
