#pragma once
// The sending side of the hall chat: the checks before a message leaves
// (level, length, rules, rights, links, the pause between messages), its
// request (3,221), the chat row's send, phrase, colour and filter commands,
// and the chat filter that the received messages pass; the expression
// picker and the chat target bar of the row report here.

#include "lobby/room/CExpressionPicker.h"
#include "lobby/room/CWndChatControl.h"
#include "platform/mfc/CString.h"
#include "platform/rosterly/IClientUserItem.h"

class CRichEditMessage;
class CRoomServerConfig;
class CSkinButton;
class CSkinEditEx;
class CWnd;
class CWndChatControl;
class IRoomContext;

// The room's chat row.
struct tagChatRow {
  CSkinEditEx& input;
  CWndChatControl& target;
  CSkinButton& phraseButton;
  CSkinButton& colorButton;
  CSkinButton& filterButton;
  CSkinButton& expressionButton;
};

class CRoomChatSender : public IExpressionSink, public IChatControlSink {
public:
  // The menus and the colour dialog belong to window; refusals are written
  // into hallView.
  CRoomChatSender(IRoomContext& room, const CRoomServerConfig& config, CWnd& window, CRichEditMessage& hallView,
                  const tagChatRow& row)
      : m_Room(room), m_Config(config), m_Window(window), m_HallView(hallView), m_Row(row) {}

  // The checks of a hall message; true records its time.
  bool CheckHallChat(LPCTSTR text);
  bool SendHallChat(BYTE channel, DWORD targetUserID, LPCTSTR text, COLORREF color);
  // Entering service counts as a hall message: the first one waits the pause.
  void StartHallChatPause();
  // The chat row's command id on the given channel; false for other ids.
  // The expression button opens the picker.
  bool OnChatCommand(UINT id, BYTE channel);
  // IExpressionSink: in service, the picked expression joins the input.
  void OnExpressionSelect(const CExpression* expression, WORD notRead) override;
  // IChatControlSink: the target bar is made or destroyed and the room laid out.
  void OnChatTargetChanged(bool shown) override;
  CExpressionControl* GetExpressionControl() const { return m_ExpressionPicker.GetControl(); }
  // False when the chat filter drops the sender's messages.
  bool PassesChatFilter(IClientUserItem* sender) const;

private:
  // The input line's text, checked and sent; the input keeps the focus.
  void OnSendHallChat(BYTE channel);
  void OnChatPhrase(UINT id, BYTE channel);
  void OnChatColorMenu(UINT id);

  IRoomContext& m_Room;
  const CRoomServerConfig& m_Config;
  CWnd& m_Window;
  CRichEditMessage& m_HallView;
  tagChatRow m_Row;
  CExpressionPicker m_ExpressionPicker;
  DWORD m_tLastHallChat = 0;
};
