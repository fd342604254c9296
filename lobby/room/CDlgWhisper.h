#pragma once
// A whisper window of a room: the own user talking privately with one other
// user, or with several at once. A private conversation keeps its messages
// in the peer's history file and can show them in a lower pane.

#include "lobby/room/IChatHistory.h"
#include <memory>
#include <vector>

#include "containers/CDArray.h"
#include "lobby/room/CExpressionPicker.h"
#include "platform/cordwain/CRichEditMessage.h"
#include "platform/facelore/IFaceItemControl.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"
#include "platform/mfc/CEdit.h"
#include "platform/rosterly/IPlazaRosterly.h"

class CRoomWhispers;
class IClientUserItem;

constexpr UINT IDD_DLG_WHISPER = 281;
constexpr UINT IDI_WHISPER = 367;

// Controls of the window.
constexpr UINT IDC_WHISPER_INPUT = 1022;
constexpr UINT IDC_WHISPER_USER_MENU = 1029;
constexpr UINT IDC_WHISPER_MESSAGE = 1035;
constexpr UINT IDC_WHISPER_HISTORY_VIEW = 1041;
constexpr UINT IDC_WHISPER_FRIEND = 1042;
constexpr UINT IDC_WHISPER_DETEST = 1043;
constexpr UINT IDC_WHISPER_BLOCK = 1044;
constexpr UINT IDC_WHISPER_FILTER = 1047;
constexpr UINT IDC_WHISPER_SEND = 1056;
constexpr UINT IDC_WHISPER_EXPRESSION = 1060;
constexpr UINT IDC_WHISPER_COLOR = 1062;
constexpr UINT IDC_WHISPER_CLEAN = 1064;
constexpr UINT IDC_WHISPER_HISTORY = 1084;
constexpr UINT IDC_WHISPER_SEND_KEY = 1089;

// Commands of its menus.
constexpr UINT IDM_SEND_BY_ENTER = 32837;
constexpr UINT IDM_SEND_BY_CTRL_ENTER = 32838;
constexpr UINT IDM_WHISPER_FILTER_FIRST = 2000;  // 2000 all, 2001 no detested, 2002 friends only
constexpr UINT IDM_WHISPER_FILTER_LAST = 2002;
constexpr UINT IDM_WHISPER_COLOR_FIRST = 1224;
constexpr UINT IDM_WHISPER_COLOR_LAST = 1240;

// The companion whose whispers are always dropped.
constexpr BYTE COMPANION_BLOCKED = 3;

// Pixels the history pane adds to the window.
constexpr int WHISPER_HISTORY_HEIGHT = 180;

class CDlgWhisper : public CSkinDialog, public IExpressionSink {
public:
  CDlgWhisper();
  ~CDlgWhisper() override;

  // What the room hands over before CreateWhisperWnd.
  void SetWhisperContext(CRoomWhispers* room, IClientUserItem* mySelf, IChatHistoryManager* historyManager,
                         IGameLevelParser* levelParser, IUserOrderParser* orderParser, IFaceItemControl* faces);
  // The room's user-right bits: with whispering forbidden nothing is sent.
  void SetUserRight(DWORD userRight) { m_dwUserRight = userRight; }
  DWORD GetUserRight() const { return m_dwUserRight; }
  // Takes the members (the own user first) and shows the window, creating
  // it when needed; a private conversation opens the peer's history.
  bool CreateWhisperWnd(IClientUserItem** users, WORD count, CWnd* parent);
  // The members are exactly these user ids, in any order.
  bool MatchMembers(const DWORD* userIDs, WORD count) const;

  // A received whisper of a member.
  void OnEventUserChat(IClientUserItem* sender, LPCTSTR text, COLORREF color);
  // A received expression; an index the catalogue lacks shows nothing.
  void OnEventExpression(IClientUserItem* sender, WORD index);
  // A member left the room; RefreshMember repaints for a member's changes.
  void RemoveMember(IClientUserItem* user);
  void RefreshMember(IClientUserItem* user);

  int GetMemberCount() const { return m_MemberUserItems.m_nElementCount; }
  IClientUserItem* GetMember(int index) const;
  IChatHistory* GetChatHistory() const { return m_pIChatHistory; }
  DWORD GetPeerUserID() const { return m_dwPeerUserID; }
  bool IsHistoryShown() const { return m_bShowHistory; }
  CRichEditMessage& GetMessageView() { return m_ChatMessage; }
  CRichEditMessage& GetHistoryView() { return m_HistoryMessage; }
  CEdit& GetChatInput() { return m_ChatInput; }
  // The relation buttons' shown states: friend, detested, blocked.
  bool IsRelationShown(UINT buttonID) const;
  // The right column of a private conversation: the peer's face and the
  // lines beside and below it, the nickname first; no lines without a peer.
  CRect GetPeerFaceRect() const;
  std::vector<CString> GetPeerInfoLines() const;
  COLORREF GetPeerNameColor() const;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // IExpressionSink: "/" and the shortcut go to the end of the text.
  void OnExpressionSelect(const CExpression* expression, WORD notRead) override;

protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDrawClientArea(CDC* pDC, int nWidth, int nHeight) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnSetFocus(CWnd* oldWnd) override;
  void OnDestroy() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}
  void OnCancel() override { DestroyWindow(); }

private:
  // The peer of a private conversation, or null.
  IClientUserItem* GetPrivatePeer() const;
  void DrawPeerFace(CDC* pDC, IClientUserItem* peer);
  void CreateControls();
  void RectifyControl(int cx, int cy);
  void UpdateTitle();
  // A new window stands a step down and right of the room's other shown
  // whisper windows, so that none hides another.
  void PlaceBesideOthers();
  void SetRelationShown(UINT buttonID, bool shown);
  // The first member other than the own user, or null.
  IClientUserItem* GetPeerMember() const;
  bool IsMySelf(const IClientUserItem* user) const;
  // Saves (when the setting says so) and releases the open history.
  void CloseHistory();
  // A hidden window pops up or waits in the main window's list; a shown
  // one without the keyboard flashes.
  void OnMessageArrived();

  void OnSendMessage();
  bool SendPrivateChat(IClientUserItem* target, const CString& text);
  bool SendConversationChat(const CString& text);
  void ShowSendKeyMenu();
  void ShowColorMenu();
  // "选择其他颜色": any whisper colour.
  void ShowOtherColor();
  void ShowFilterMenu();
  void OnRelationButton(UINT buttonID);
  void ShowChatHistory();
  void SwitchHistoryPane();

  CRoomWhispers* m_pRoom = nullptr;
  IClientUserItem* m_pIMySelfUserItem = nullptr;
  IChatHistoryManager* m_pIChatHistoryManager = nullptr;
  IGameLevelParser* m_pIGameLevelParser = nullptr;
  IUserOrderParser* m_pIUserOrderParser = nullptr;
  IFaceItemControl* m_pIFaceItemControl = nullptr;
  CDArray<IClientUserItem*> m_MemberUserItems;
  bool m_bInitialized = false;
  bool m_bShowHistory = false;
  DWORD m_dwConversationID = 0;
  DWORD m_dwUserRight = 0;
  DWORD m_dwPeerUserID = 0;
  IChatHistory* m_pIChatHistory = nullptr;
  bool m_bRelationShown[3] = {};
  CExpressionPicker m_ExpressionPicker;
  HICON m_hIcon = nullptr;  // the window's icon; the window does not own it

  CEdit m_ChatInput;
  CRichEditMessage m_ChatMessage;
  CRichEditMessage m_HistoryMessage;
  CSkinButton m_btSend;
  CSkinButton m_btSendKey;
  CSkinButton m_btExpression;
  CSkinButton m_btColor;
  CSkinButton m_btClean;
  CSkinButton m_btHistory;
  CSkinButton m_btUserMenu;
  CSkinButton m_btFriend;
  CSkinButton m_btDetest;
  CSkinButton m_btBlock;
  CSkinButton m_btFilter;
  CSkinButton m_btClose;
};
