/*
 * Runs one chat window of a room, from taking its members to sending, showing and storing their
 * messages. SetWhisperContext comes first, then CreateWhisperWnd fills the member list and creates
 * or reuses the window. The length of that list steers the rest: two members make a private chat
 * with a peer column, three or more a group chat, and with fewer nothing can be sent. Typed text
 * leaves as a network record through the room, and chat lines appear when OnEventUserChat is
 * called. The send key, colour, filter and auto-save settings live in the shared CParameterGlobal
 * object, not in the window.
 */
#include "lobby/room/CDlgWhisper.h"

#include <algorithm>
#include <cstring>

#include "lobby/room/CChatColorMenu.h"
#include "lobby/room/CDlgChatColor.h"
#include "lobby/room/CRoomUserMenus.h"
#include "lobby/room/CRoomWhispers.h"
#include "lobby/room/IRoomContext.h"
#include "lobby/room/RoomWindowIds.h"
#include "lobby/room/IRoomHost.h"
#include "lobby/room/IWhisperHost.h"
#include "platform/cordwain/CExpressionManager.h"
#include "platform/frameloom/CSkinMenu.h"
#include "platform/mfc/AfxResource.h"
#include "platform/rosterly/CUserInformation.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/tablecraft/UserFace.h"
#include "platform/win32/ControlTheme.h"
#include "platform/win32/WinResource.h"
#include "protocol/GameServerRecords.h"
#include "protocol/WhisperRecords.h"

namespace {

constexpr COLORREF kGreyText = RGB(125, 125, 125);
constexpr COLORREF kClientColor = RGB(240, 240, 240);
constexpr COLORREF kFrameColor = RGB(160, 170, 180);
constexpr COLORREF kMineNameColor = RGB(0, 128, 64);
constexpr COLORREF kPeerNameColor = RGB(0, 64, 160);
constexpr int kMargin = 6;
constexpr int kRightColumn = 188;
constexpr int kInputStrip = 100;
constexpr int kButtonHeight = 24;
constexpr int kMinWidth = 545;
constexpr int kMinHeight = 425;
constexpr int kFaceSize = 48;
constexpr int kPeerLineHeight = 18;
// Index into the result of GetPeerInfoLines. OnDrawClientArea puts the bar beside this line, so
// both must change together.
constexpr std::size_t kPeerLevelLine = 5;  // carries the experience bar
// Tops of the relation buttons below the window's top.
constexpr int kRelationTops[4] = {195, 222, 249, 276};
// The order friend, detest, block is shared with m_bRelationShown and with the button array in
// SetRelationShown. RelationIndex turns a control id into this common index.
constexpr UINT kRelationButtons[3] = {IDC_WHISPER_FRIEND, IDC_WHISPER_DETEST, IDC_WHISPER_BLOCK};

// Gives 0 when the global user info does not exist, so callers must not take the result for a real
// id without thought.
DWORD OwnUserID() {
  CGlobalUserInfo* info = CGlobalUserInfo::GetInstance();
  return info != nullptr ? info->GetGlobalUserData()->dwUserID : 0;
}

CParameterGlobal* Parameters() { return CParameterGlobal::GetInstance(); }

// Black stands in while there are no global parameters, so sending and the colour menus still get
// a usable value.
COLORREF WhisperColor() { return Parameters() != nullptr ? Parameters()->m_crWhisperColor : RGB(0, 0, 0); }

// Returns -1 for an id that is not a relation button. IsRelationShown and SetRelationShown test
// for it before they index their arrays.
int RelationIndex(UINT buttonID) {
  for (int i = 0; i < 3; ++i)
    if (kRelationButtons[i] == buttonID) return i;
  return -1;
}

}  // namespace

CDlgWhisper::CDlgWhisper() : CSkinDialog(IDD_DLG_WHISPER) {}

CDlgWhisper::~CDlgWhisper() {
  // Destroying the window here, while the object is still a CDlgWhisper, lets this class's
  // OnDestroy run and do its clean-up. In a base destructor the override would no longer be
  // reached.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
  // Covers an object whose window is already gone. After OnDestroy has closed the history this
  // finds a null pointer and only resets the peer id.
  CloseHistory();
  if (m_hIcon != nullptr) ::DestroyIcon(m_hIcon);
}

// Stores bare pointers without taking ownership, so the objects must outlive their use here.
// CreateWhisperWnd needs the own user and the history manager to open a history, and the drawing
// code skips a missing face control or parser.
void CDlgWhisper::SetWhisperContext(CRoomWhispers* room, IClientUserItem* mySelf,
                                    IChatHistoryManager* historyManager, IGameLevelParser* levelParser,
                                    IUserOrderParser* orderParser, IFaceItemControl* faces) {
  m_pRoom = room;
  m_pIMySelfUserItem = mySelf;
  m_pIChatHistoryManager = historyManager;
  m_pIGameLevelParser = levelParser;
  m_pIUserOrderParser = orderParser;
  m_pIFaceItemControl = faces;
}

IClientUserItem* CDlgWhisper::GetMember(int index) const {
  if (index < 0 || index >= m_MemberUserItems.m_nElementCount) return nullptr;
  return m_MemberUserItems.m_pData[index];
}

// Compares the pointer first and the user id second, so the own user is still recognised when it
// is represented by another object or when no own item was handed over.
bool CDlgWhisper::IsMySelf(const IClientUserItem* user) const {
  return user != nullptr && ((m_pIMySelfUserItem != nullptr && user == m_pIMySelfUserItem) ||
                             user->GetUserID() == OwnUserID());
}

IClientUserItem* CDlgWhisper::GetPeerMember() const {
  for (int i = 0; i < m_MemberUserItems.m_nElementCount; ++i)
    if (!IsMySelf(m_MemberUserItems.m_pData[i])) return m_MemberUserItems.m_pData[i];
  return nullptr;
}

bool CDlgWhisper::IsRelationShown(UINT buttonID) const {
  const int index = RelationIndex(buttonID);
  return index >= 0 && m_bRelationShown[index];
}

// Records the state even when the button has no window yet. CreateControls replays the recorded
// states once the buttons exist.
void CDlgWhisper::SetRelationShown(UINT buttonID, bool shown) {
  const int index = RelationIndex(buttonID);
  if (index < 0) return;
  m_bRelationShown[index] = shown;
  CSkinButton* buttons[3] = {&m_btFriend, &m_btDetest, &m_btBlock};
  if (buttons[index]->GetSafeHwnd() != nullptr) buttons[index]->SetState(shown ? TRUE : FALSE);
}

// Members are stored before the window is created, because OnInitDialog sets the title from their
// number. Null entries are skipped, and a null array or a count of CONVERSATION_MAX_USERS or more
// leaves the list empty while the window is still shown. Returns false only when the window cannot
// be created.
bool CDlgWhisper::CreateWhisperWnd(IClientUserItem** users, WORD count, CWnd* parent) {
  m_MemberUserItems.RemoveAll();
  m_dwConversationID = 0;
  IClientUserItem* peer = nullptr;
  int peers = 0;
  if (users != nullptr && count < CONVERSATION_MAX_USERS) {
    for (WORD i = 0; i < count; ++i) {
      if (users[i] == nullptr) continue;
      m_MemberUserItems.Add(users[i]);
      if (!IsMySelf(users[i])) {
        peer = users[i];
        ++peers;
      }
    }
  }
  // An existing window is reused and keeps its place. Only a newly created one is shifted away
  // from the others.
  if (GetSafeHwnd() != nullptr) {
    UpdateTitle();
  } else if (!Create(IDD_DLG_WHISPER, parent)) {
    return false;
  } else {
    PlaceBesideOthers();
  }
  for (UINT button : kRelationButtons) SetRelationShown(button, false);
  // A history is opened only when none is open yet and exactly one member is not the own user,
  // with a nonzero id. A group therefore has no history file, and a second call for an open
  // private chat does not open it twice.
  if (m_pIChatHistory == nullptr && m_pIChatHistoryManager != nullptr && m_pIMySelfUserItem != nullptr &&
      peers == 1 && peer->GetUserID() != 0) {
    m_dwPeerUserID = peer->GetUserID();
    m_pIChatHistory = m_pIChatHistoryManager->OpenChatHistory(m_dwPeerUserID);
    const BYTE companion = peer->GetCompanion();
    SetRelationShown(IDC_WHISPER_FRIEND, companion == COMPANION_FRIEND);
    SetRelationShown(IDC_WHISPER_DETEST, companion == COMPANION_DETEST);
    SetRelationShown(IDC_WHISPER_BLOCK, companion == COMPANION_BLOCKED);
  }
  ShowWindow(SW_SHOW);
  BringWindowToTop();
  SetForegroundWindow();
  return true;
}

// Equal counts plus finding each given id among the members prove the two sets equal, provided the
// given ids are distinct. Ids 7, 5 match members 5, 7, while 5, 7, 9 fail at once on the count.
bool CDlgWhisper::MatchMembers(const DWORD* userIDs, WORD count) const {
  if (userIDs == nullptr || count != m_MemberUserItems.m_nElementCount) return false;
  for (WORD i = 0; i < count; ++i) {
    bool found = false;
    for (int j = 0; j < m_MemberUserItems.m_nElementCount && !found; ++j)
      found = m_MemberUserItems.m_pData[j]->GetUserID() == userIDs[i];
    if (!found) return false;
  }
  return true;
}

void CDlgWhisper::UpdateTitle() {
  if (GetSafeHwnd() == nullptr) return;
  CString title;
  const LPCTSTR server = m_pRoom != nullptr ? m_pRoom->Context().GetServerName() : u"";
  // Two members or fewer carry the private title, so a group that shrinks to two changes its
  // caption when RemoveMember calls this.
  title.Format(m_MemberUserItems.m_nElementCount <= 2 ? u"[ %s ] － 私聊" : u"[ %s ] － 多人聊天", server);
  SetWindowText(title);
}

void CDlgWhisper::PlaceBesideOthers() {
  constexpr int kStep = 24;
  constexpr int kSteps = 8;
  if (m_pRoom == nullptr) return;
  // Only visible windows of the others count; hidden ones and this window itself leave the offset
  // unchanged.
  int shown = 0;
  const CDArray<CDlgWhisper*>& windows = m_pRoom->GetWhisperWindows();
  for (int i = 0; i < windows.m_nElementCount; ++i) {
    CDlgWhisper* other = windows.m_pData[i];
    if (other != this && other->GetSafeHwnd() != nullptr && other->IsWindowVisible()) ++shown;
  }
  // The offset wraps after eight windows so that it cannot grow without limit. Three others shown
  // give 24 * 3 = 72 pixels right and down, eight give 0 again, and nine give 24.
  const int step = kStep * (shown % kSteps);
  if (step == 0) return;
  CRect window;
  GetWindowRect(&window);
  SetWindowPos(nullptr, window.left + step, window.top + step, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Set-up and layout.

BOOL CDlgWhisper::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  SetWindowText(u"私聊");
  if (m_hIcon == nullptr) m_hIcon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_WHISPER));
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  CreateControls();
  CRect window;
  GetWindowRect(&window);
  // Enlarges the window to the minimum size where the template is smaller. Size messages caused by
  // this are ignored by RectifyControl, since m_bInitialized is still false.
  SetWindowPos(nullptr, 0, 0, std::max(kMinWidth, int(window.Width())), std::max(kMinHeight, int(window.Height())),
               SWP_NOZORDER | SWP_NOMOVE);
  // Must be set after CreateControls and before the explicit RectifyControl call. Earlier, size
  // messages would try to move controls without windows; later, the first layout would be skipped.
  m_bInitialized = true;
  CRect client;
  GetClientRect(&client);
  RectifyControl(client.Width(), client.Height());
  UpdateTitle();
  m_ChatMessage.ShowPromptLine(u"请勿在私聊中相信任何形式的中奖信息，请勿向任何人透露您的密码！\r\n");
  m_ChatInput.SetFocus();
  // FALSE tells the dialog manager that the focus has already been set, so it leaves it in the
  // input box.
  return FALSE;
}

void CDlgWhisper::CreateControls() {
  // The controls are created with empty rectangles, because RectifyControl gives them their places
  // once the client size is known.
  const CRect none(0, 0, 0, 0);
  m_ChatInput.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, none, this,
                     IDC_WHISPER_INPUT);
  // One character is held back for the terminator, in line with the length limit the two send
  // methods apply.
  m_ChatInput.LimitText(WHISPER_CHAT_LENGTH - 1);
  m_ChatMessage.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY, none, this,
                       IDC_WHISPER_MESSAGE);
  // Created without WS_VISIBLE, unlike the message view, because the pane starts closed.
  // RectifyControl shows or hides it according to m_bShowHistory.
  m_HistoryMessage.Create(WS_CHILD | WS_VSCROLL | ES_MULTILINE | ES_READONLY, none, this, IDC_WHISPER_HISTORY_VIEW);
  // "/" and an expression's shortcut show as its picture.
  m_ChatMessage.SetExpressionManager(CExpressionManager::m_pExpressionManager, RGB(255, 255, 255));
  m_HistoryMessage.SetExpressionManager(CExpressionManager::m_pExpressionManager, RGB(255, 255, 255));
  const struct {
    CSkinButton* button;
    UINT id;
    LPCTSTR text;
  } buttons[] = {
      {&m_btSend, IDC_WHISPER_SEND, u"发送"},        {&m_btSendKey, IDC_WHISPER_SEND_KEY, u"▼"},
      {&m_btExpression, IDC_WHISPER_EXPRESSION, u"表情"},
      {&m_btColor, IDC_WHISPER_COLOR, u"颜色"},      {&m_btClean, IDC_WHISPER_CLEAN, u"清屏"},
      {&m_btHistory, IDC_WHISPER_HISTORY, u"记录"},  {&m_btUserMenu, IDC_WHISPER_USER_MENU, u"用户菜单"},
      {&m_btFriend, IDC_WHISPER_FRIEND, u"好友"},    {&m_btDetest, IDC_WHISPER_DETEST, u"厌恶"},
      {&m_btBlock, IDC_WHISPER_BLOCK, u"屏蔽"},      {&m_btFilter, IDC_WHISPER_FILTER, u"过滤"},
      {&m_btClose, IDCANCEL, u"关闭"},
  };
  for (const auto& entry : buttons)
    entry.button->Create(entry.text, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, none, this, entry.id);
  // Brings the new buttons in line with states recorded before they had windows.
  for (int i = 0; i < 3; ++i) SetRelationShown(kRelationButtons[i], m_bRelationShown[i]);
}

void CDlgWhisper::OnSize(UINT type, int cx, int cy) {
  CSkinDialog::OnSize(type, cx, cy);
  RectifyControl(cx, cy);
}

// Lays out from the bottom up: the history pane first, then the button row, the input box, the
// tool row, and the message view in what is left. A client of 545 by 425 without history gives
// column 351, left 339, strip 319, tools 291 and buttons 395. The input box then spans 319 to 389,
// above the button row.
void CDlgWhisper::RectifyControl(int cx, int cy) {
  if (!m_bInitialized) return;
  const int top = kCaptionHeight + kMargin;
  // Height left for the chat itself. The open pane takes its share off the bottom, so the rows
  // above keep their distance from each other.
  const int content = cy - (m_bShowHistory ? WHISPER_HISTORY_HEIGHT : 0);
  const int column = cx - kMargin - kRightColumn;
  const int left = std::max(0, column - 2 * kMargin);
  const int strip = content - kMargin - kInputStrip;
  const int tools = strip - kButtonHeight - 4;
  m_ChatMessage.MoveWindow(kMargin, top, left, std::max(0, tools - 4 - top));
  m_btExpression.MoveWindow(kMargin, tools, 56, kButtonHeight);
  m_btColor.MoveWindow(kMargin + 60, tools, 56, kButtonHeight);
  m_btClean.MoveWindow(kMargin + 120, tools, 56, kButtonHeight);
  m_btHistory.MoveWindow(kMargin + 180, tools, 56, kButtonHeight);
  m_ChatInput.MoveWindow(kMargin, strip, left, kInputStrip - kButtonHeight - 6);
  const int buttons = content - kMargin - kButtonHeight;
  // These three are placed from the right edge of the message view. With left = 339 that edge is
  // 345; the close button starts at 145, the send button at 215, and the send key button runs from
  // 317 to 345.
  m_btClose.MoveWindow(kMargin + left - 200, buttons, 64, kButtonHeight);
  m_btSend.MoveWindow(kMargin + left - 130, buttons, 100, kButtonHeight);
  m_btSendKey.MoveWindow(kMargin + left - 28, buttons, 28, kButtonHeight);
  // Sits one step of 27 pixels below the last relation button, at 276 + 27 = 303.
  m_btUserMenu.MoveWindow(column + 10, kRelationTops[3] + 27, 90, kButtonHeight);
  CSkinButton* relations[4] = {&m_btFriend, &m_btDetest, &m_btBlock, &m_btFilter};
  for (int i = 0; i < 4; ++i) relations[i]->MoveWindow(column + 10, kRelationTops[i], 90, kButtonHeight);
  m_HistoryMessage.MoveWindow(kMargin, content, cx - 2 * kMargin, std::max(0, WHISPER_HISTORY_HEIGHT - kMargin));
  m_HistoryMessage.ShowWindow(m_bShowHistory ? SW_SHOW : SW_HIDE);
  Invalidate(FALSE);
}

// The smallest height grows with the open history pane, so the pane cannot squeeze the chat below
// its own minimum: 425 pixels closed, 425 + 180 = 605 open.
LRESULT CDlgWhisper::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETMINMAXINFO) {
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    info->ptMinTrackSize.x = kMinWidth;
    info->ptMinTrackSize.y = kMinHeight + (m_bShowHistory ? WHISPER_HISTORY_HEIGHT : 0);
    return 0;
  }
  return CSkinDialog::WindowProc(message, wParam, lParam);
}

void CDlgWhisper::OnSetFocus(CWnd* oldWnd) {
  CSkinDialog::OnSetFocus(oldWnd);
  if (m_ChatMessage.GetSafeHwnd() != nullptr) m_ChatMessage.Invalidate(FALSE);
}

// Returns the object to the state before creation, since CreateWhisperWnd can create a window for
// it again. Clearing m_bInitialized first keeps later size messages from laying out controls that
// are going away.
void CDlgWhisper::OnDestroy() {
  m_bInitialized = false;
  m_dwConversationID = 0;
  m_MemberUserItems.RemoveAll();
  CloseHistory();
  m_bShowHistory = false;
  // Takes the window off the list that OnMessageArrived may have put it on, so the entry does not
  // outlast the window.
  if (IRoomHost* main = IRoomHost::GetInstance()) main->GetWhisperHost().RemoveWhisperItem(this);
  CSkinDialog::OnDestroy();
}

// Saving must come before Release, after which the pointer may no longer be used. Calling it again
// is harmless, as the pointer is cleared, and the peer id is reset in either case because it
// belongs to the open history.
void CDlgWhisper::CloseHistory() {
  if (m_pIChatHistory != nullptr) {
    if (Parameters() != nullptr && Parameters()->m_bAutoSaveWhisper != 0) m_pIChatHistory->SaveHistory();
    m_pIChatHistory->Release();
    m_pIChatHistory = nullptr;
  }
  m_dwPeerUserID = 0;
}

void CDlgWhisper::OnDrawClientArea(CDC* pDC, int nWidth, int nHeight) {
  const int top = kCaptionHeight;
  pDC->FillSolidRect(0, top, nWidth, nHeight - top, kClientColor);
  CWnd* framed[3] = {&m_ChatInput, &m_ChatMessage, &m_HistoryMessage};
  for (CWnd* control : framed) {
    // A closed history pane is hidden and so gets no frame.
    if (control->GetSafeHwnd() == nullptr || !control->IsWindowVisible()) continue;
    CRect rect;
    control->GetWindowRect(&rect);
    ScreenToClient(&rect);
    // The frame is drawn one pixel outside the control, where the control's own painting does not
    // cover it.
    rect.InflateRect(1, 1);
    pDC->Draw3dRect(&rect, kFrameColor, kFrameColor);
  }
  IClientUserItem* peer = GetPrivatePeer();
  if (peer == nullptr) return;
  DrawPeerFace(pDC, peer);
  const CRect face = GetPeerFaceRect();
  // Text must end above the first relation button, at 195 - 4 = 191, or above the history pane
  // when that is higher. The loop stops at the first line that would not fit.
  const int bottom = std::min(nHeight - (m_bShowHistory ? WHISPER_HISTORY_HEIGHT : 0), kRelationTops[0] - 4);
  pDC->SetBkMode(TRANSPARENT);
  HGDIOBJ oldFont = ::SelectObject(pDC->m_hDC, ControlTheme::DefaultFont());
  const std::vector<CString> lines = GetPeerInfoLines();
  // Nickname and second name beside the face, the rest below it.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool beside = i < 2;
    const int x = beside ? face.right + 8 : face.left;
    const int y = beside ? face.top + 6 + int(i) * 20 : face.bottom + 6 + int(i - 2) * kPeerLineHeight;
    if (y + 16 > bottom) break;
    pDC->SetTextColor(i == 0 ? GetPeerNameColor() : RGB(0, 0, 0));
    pDC->TextOut(x, y, lines[i]);
    if (i == kPeerLevelLine) {
      // The share of the next level reached, as a bar.
      const int filled = int(peer->GetExperience() % 100) * 80 / 100;
      pDC->FillSolidRect(x + 90, y + 3, 80, 8, RGB(210, 210, 210));
      pDC->FillSolidRect(x + 90, y + 3, filled, 8, RGB(80, 160, 60));
    }
  }
  ::SelectObject(pDC->m_hDC, oldFont);
}

// Null for a group and for a window left with fewer than two members. The right column is then
// left blank, and GetPeerInfoLines returns no lines.
IClientUserItem* CDlgWhisper::GetPrivatePeer() const {
  return m_MemberUserItems.m_nElementCount == 2 ? GetPeerMember() : nullptr;
}

CRect CDlgWhisper::GetPeerFaceRect() const {
  CRect client;
  GetClientRect(&client);
  // Lines up with the relation buttons, which RectifyControl places at column + 10. A client 545
  // wide gives 545 - 6 - 188 + 10 = 361.
  const int left = client.Width() - kMargin - kRightColumn + 10;
  const int top = kCaptionHeight + kMargin + 4;
  return CRect(left, top, left + kFaceSize, top + kFaceSize);
}

void CDlgWhisper::DrawPeerFace(CDC* pDC, IClientUserItem* peer) {
  if (m_pIFaceItemControl == nullptr) return;
  const CRect face = GetPeerFaceRect();
  DrawClientUserFace(*m_pIFaceItemControl, pDC, face.left, face.top, *peer, false);
}

std::vector<CString> CDlgWhisper::GetPeerInfoLines() const {
  IClientUserItem* peer = GetPrivatePeer();
  if (peer == nullptr) return {};
  const tagUserInfo& info = peer->GetUserInfo();
  const tagUserScore& score = peer->GetUserScoreBlock();
  std::vector<CString> lines(7);
  lines[0] = peer->GetNickName();
  // The worn title, when it is earned.
  tagTitleListItem title{};
  const BYTE worn = peer->GetWornTitle();
  // The limit of 32 keeps the shift within the width of the mask. A worn title 3, for example, is
  // shown only when bit value 8 is set and its description can be found.
  if (worn < 32 && (peer->GetTitleMask() & (1u << worn)) != 0 && peer->GetTitleDescribe(worn, title)) {
    title.szTitleName[std::size(title.szTitleName) - 1] = 0;
    lines[1] = title.szTitleName;
  }
  lines[2].Format(u"社团：%s", peer->GetGroupName());
  WCHAR signature[LEN_USER_SIGNATURE] = {};
  // Copied into a local buffer whose last character is then set to zero, so formatting stops
  // inside the buffer even if the stored signature fills its field.
  std::memcpy(signature, reinterpret_cast<const BYTE*>(&info) + offsetof(tagUserInfo, szSignature), sizeof signature);
  signature[LEN_USER_SIGNATURE - 1] = 0;
  lines[3].Format(u"签名：%s", signature);
  LPCTSTR level = m_pIGameLevelParser != nullptr ? m_pIGameLevelParser->GetLevelDescribe(peer) : nullptr;
  lines[4].Format(u"棋力：%s", level != nullptr ? level : u"");
  lines[kPeerLevelLine].Format(u"等级：%d级", int(peer->GetGameLevel()));
  lines[6].Format(u"魅力：%d  财力：%d", int(score.dwCharm), int(score.dwWealth));
  return lines;
}

COLORREF CDlgWhisper::GetPeerNameColor() const {
  return m_pIUserOrderParser != nullptr ? m_pIUserOrderParser->GetNickNameColor(GetPrivatePeer()) : kPeerNameColor;
}

// Keys, buttons and menus.

BOOL CDlgWhisper::PreTranslateMessage(MSG* msg) {
  // Escape is swallowed here. Otherwise dialog handling would turn it into a cancel command, and
  // OnCancel destroys the window.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return TRUE;
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && msg->hwnd == m_ChatInput.GetSafeHwnd()) {
    const bool control = ::GetKeyState(VK_CONTROL) < 0;
    const BYTE byEnter = Parameters() != nullptr ? Parameters()->m_bSendWhisperByEnter : 1;
    // With the setting at 1 plain Enter sends, and at 0 Ctrl+Enter does. The other combination
    // goes on to the input box, which accepts returns. Returning TRUE after sending keeps the same
    // key press from adding a line break to the emptied box.
    if ((byEnter == 1 && !control) || (byEnter == 0 && control)) {
      OnSendMessage();
      return TRUE;
    }
  }
  return CSkinDialog::PreTranslateMessage(msg);
}

// Handles the menu ranges first, then single ids. The close button carries IDCANCEL and so takes
// the default branch to the base class.
BOOL CDlgWhisper::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id >= IDM_WHISPER_COLOR_FIRST && id <= IDM_WHISPER_COLOR_LAST) {
    const UINT index = id - IDM_WHISPER_COLOR_FIRST;
    // The id range and the colour table are defined separately, so the index is checked against
    // the table's real size before it is used.
    if (index < std::size(CHAT_MENU_COLORS) && Parameters() != nullptr)
      Parameters()->m_crWhisperColor = CHAT_MENU_COLORS[index];
    m_ChatInput.SetFocus();
    return TRUE;
  }
  if (id == IDM_CHAT_COLOR_OTHER) {
    ShowOtherColor();
    return TRUE;
  }
  if (id >= IDM_WHISPER_FILTER_FIRST && id <= IDM_WHISPER_FILTER_LAST) {
    // The mode is the offset in the menu range: id 2001 stores 1. ShowFilterMenu ticks the entry
    // with the same number.
    if (Parameters() != nullptr) Parameters()->m_cbMessageMode = BYTE(id - IDM_WHISPER_FILTER_FIRST);
    return TRUE;
  }
  switch (id) {
    case IDC_WHISPER_SEND:
      OnSendMessage();
      return TRUE;
    case IDC_WHISPER_SEND_KEY:
      ShowSendKeyMenu();
      return TRUE;
    case IDM_SEND_BY_ENTER:
    case IDM_SEND_BY_CTRL_ENTER:
      if (Parameters() != nullptr) Parameters()->m_bSendWhisperByEnter = id == IDM_SEND_BY_ENTER ? 1 : 0;
      m_ChatInput.SetFocus();
      return TRUE;
    case IDC_WHISPER_EXPRESSION:
      m_ExpressionPicker.Show(this, m_btExpression, this);
      return TRUE;
    case IDC_WHISPER_COLOR:
      ShowColorMenu();
      return TRUE;
    case IDC_WHISPER_CLEAN:
      m_ChatMessage.CleanScreen();
      m_ChatInput.SetFocus();
      return TRUE;
    case IDC_WHISPER_HISTORY:
      SwitchHistoryPane();
      return TRUE;
    case IDC_WHISPER_USER_MENU:
      // Entry 1 is the first member after the own user, which relies on the own user being passed
      // first to CreateWhisperWnd.
      if (m_MemberUserItems.m_nElementCount >= 2 && m_pRoom != nullptr)
        m_pRoom->Menus().ShowUserMenu(m_MemberUserItems.m_pData[1]);
      return TRUE;
    case IDC_WHISPER_FRIEND:
    case IDC_WHISPER_DETEST:
    case IDC_WHISPER_BLOCK:
      OnRelationButton(id);
      return TRUE;
    case IDC_WHISPER_FILTER:
      ShowFilterMenu();
      return TRUE;
    default:
      return CSkinDialog::OnCommand(wParam, lParam);
  }
}

void CDlgWhisper::ShowSendKeyMenu() {
  // The default of 1 matches the one in PreTranslateMessage, so the ticked entry agrees with what
  // the Enter key does.
  const BYTE byEnter = Parameters() != nullptr ? Parameters()->m_bSendWhisperByEnter : 1;
  CSkinMenu menu;
  if (!menu.CreatePopupMenu()) return;
  menu.AppendMenu(IDM_SEND_BY_ENTER, u"按 Enter 键发送消息", byEnter == 1 ? CSkinMenu::kTicked : 0);
  menu.AppendMenu(IDM_SEND_BY_CTRL_ENTER, u"按 Ctrl+Enter 键发送消息", byEnter == 0 ? CSkinMenu::kTicked : 0);
  CRect button;
  m_btSendKey.GetWindowRect(&button);
  menu.TrackPopupMenu(button.left, button.bottom, this);
}

void CDlgWhisper::ShowColorMenu() {
  CChatColorMenu menu(IDM_WHISPER_COLOR_FIRST, WhisperColor());
  CRect button;
  m_btColor.GetWindowRect(&button);
  menu.Track(button.left, button.bottom, this);
  m_ChatInput.SetFocus();
}

void CDlgWhisper::ShowOtherColor() {
  CDlgChatColor dialog(WhisperColor(), this);
  if (dialog.DoModal() == IDOK && Parameters() != nullptr)
    Parameters()->m_crWhisperColor = dialog.GetColor();
  m_ChatInput.SetFocus();
}

void CDlgWhisper::ShowFilterMenu() {
  const BYTE filter = Parameters() != nullptr ? Parameters()->m_cbMessageMode : 0;
  CSkinMenu menu;
  if (!menu.CreatePopupMenu()) return;
  const LPCTSTR texts[3] = {u"显示全部的聊天信息", u"屏蔽厌恶玩家的聊天信息", u"只显示好友的聊天信息"};
  for (UINT i = 0; i < 3; ++i)
    menu.AppendMenu(IDM_WHISPER_FILTER_FIRST + i, texts[i], filter == i ? CSkinMenu::kTicked : 0);
  menu.TrackPopupMenu(this);
}

// Each button toggles its mark on the first member who is not the own user. Blocking is stored
// here directly, both in the user information and in the peer object, while friend and detest are
// handed to the room window as a message.
void CDlgWhisper::OnRelationButton(UINT buttonID) {
  IClientUserItem* peer = GetPeerMember();
  if (peer == nullptr || m_pRoom == nullptr) return;
  if (buttonID == IDC_WHISPER_BLOCK) {
    const BYTE companion = peer->GetCompanion() == COMPANION_BLOCKED ? COMPANION_NONE : COMPANION_BLOCKED;
    SetRelationShown(IDC_WHISPER_BLOCK, companion == COMPANION_BLOCKED);
    CUserInformation::GetInstance().SetCompanion(peer->GetUserID(), companion);
    peer->SetCompanion(companion);
    return;
  }
  const bool friendButton = buttonID == IDC_WHISPER_FRIEND;
  const BYTE mark = friendButton ? COMPANION_FRIEND : COMPANION_DETEST;
  // The new state is worked out before the message is sent, from the mark the peer holds now.
  // Pressing the friend button for a friend gives false and clears the button.
  const bool set = peer->GetCompanion() != mark;
  SetRelationShown(buttonID, set);
  // Friend and detest exclude each other, so setting one releases the other button. Clearing one
  // leaves the other alone.
  if (set) SetRelationShown(friendButton ? IDC_WHISPER_DETEST : IDC_WHISPER_FRIEND, false);
  m_pRoom->Window().SendMessage(friendButton ? WM_ROOM_SET_FRIEND : WM_ROOM_SET_DETEST,
                                 reinterpret_cast<WPARAM>(peer));
}

// Sending.

void CDlgWhisper::OnSendMessage() {
  CString text;
  m_ChatInput.GetWindowText(text);
  if (text.IsEmpty()) {
    m_ChatMessage.ShowColorLine(u"发送内容不能为空，请输入内容", kGreyText);
  } else if ((m_dwUserRight & USER_RIGHT_WHISPER) != 0) {
    // The text stays in the edit.
    m_ChatMessage.ShowSystemLine(u"很抱歉，您没有发送私聊信息的权限！");
    m_ChatInput.SetFocus();
    return;
  } else if (m_MemberUserItems.m_nElementCount == 2) {
    SendPrivateChat(m_MemberUserItems.m_pData[1], text);
  } else if (m_MemberUserItems.m_nElementCount >= 3) {
    SendConversationChat(text);
  } else {
    m_ChatMessage.InsertString(u"\n", kGreyText);
    CString notice;
    notice.Format(u"本次会话的所有用户已经离开，“%s”消息无法发送", static_cast<LPCTSTR>(text));
    // The notice quotes the user's whole text, so it is cut to 192 characters.
    m_ChatMessage.ShowSystemLine(notice.Left(192));
  }
  m_ChatInput.SetFocus();
  m_ChatInput.SetWindowText(u"");
}

bool CDlgWhisper::SendPrivateChat(IClientUserItem* target, const CString& text) {
  if (m_pRoom == nullptr || target == nullptr) return false;
  tagWhisperRequest request{};
  // Cuts to what the record's array holds besides a terminator. The zeroed request supplies that
  // terminator, which wChatLength counts as well.
  const int length = std::min(text.GetLength(), WHISPER_CHAT_LENGTH - 1);
  std::memcpy(request.szChatMessage, text.GetString(), std::size_t(length) * sizeof(WCHAR));
  request.wChatLength = WORD(length + 1);
  request.crChatColor = WhisperColor();
  request.dwTargetUserID = target->GetUserID();
  // Only the used part of the text array goes out. For "hi" wChatLength is 3, so the size is the
  // header up to szChatMessage plus 6 bytes.
  const WORD size = WORD(offsetof(tagWhisperRequest, szChatMessage) + request.wChatLength * sizeof(WCHAR));
  return m_pRoom->Context().SendSocketData(MDM_GR_USER, SUB_GR_WHISPER_CHAT, &request, size);
}

bool CDlgWhisper::SendConversationChat(const CString& text) {
  if (m_pRoom == nullptr) return false;
  tagConversationRequest request{};
  // Zeroed so that places beyond the real members are sent as 0. The sort covers only the first
  // count entries, so the zeros stay at the end.
  DWORD ids[CONVERSATION_MAX_USERS] = {};
  const int count = std::min(m_MemberUserItems.m_nElementCount, CONVERSATION_MAX_USERS);
  for (int i = 0; i < count; ++i) ids[i] = m_MemberUserItems.m_pData[i]->GetUserID();
  // Largest first.
  for (int pass = 0; pass < count; ++pass)
    for (int i = 0; i + 1 < count - pass; ++i)
      if (ids[i] < ids[i + 1]) std::swap(ids[i], ids[i + 1]);
  std::memcpy(request.dwMemberUserID, ids, sizeof ids);
  const int length = std::min(text.GetLength(), WHISPER_CHAT_LENGTH - 1);
  std::memcpy(request.szChatMessage, text.GetString(), std::size_t(length) * sizeof(WCHAR));
  request.wChatLength = WORD(length + 1);
  request.crChatColor = WhisperColor();
  request.dwSendUserID = OwnUserID();
  request.dwConversationID = m_dwConversationID;
  const WORD size = WORD(offsetof(tagConversationRequest, szChatMessage) + request.wChatLength * sizeof(WCHAR));
  return m_pRoom->Context().SendSocketData(MDM_GR_USER, SUB_GR_CONVERSATION_CHAT, &request, size);
}

// Receiving and members.

void CDlgWhisper::OnEventUserChat(IClientUserItem* sender, LPCTSTR text, COLORREF color) {
  if (sender == nullptr || text == nullptr) return;
  const bool mine = sender->GetUserID() == OwnUserID();
  m_ChatMessage.ShowWhisperChat(sender->GetNickName(), text, color, mine);
  if (m_pIChatHistory != nullptr) m_pIChatHistory->InsertChatMsg(sender->GetNickName(), text, color, mine);
  OnMessageArrived();
}

// The catalogue is consulted first, so an unknown index neither shows a line nor brings up the
// window. Expressions are not written to the history.
void CDlgWhisper::OnEventExpression(IClientUserItem* sender, WORD index) {
  const CExpressionManager* catalogue = CExpressionManager::m_pExpressionManager;
  const CExpression* expression = catalogue != nullptr ? catalogue->GetExpressionItem(index) : nullptr;
  if (sender == nullptr || expression == nullptr) return;
  m_ChatMessage.ShowWhisperExpression(sender->GetNickName(), expression->GetPath(),
                                      sender->GetUserID() == OwnUserID());
  OnMessageArrived();
}

void CDlgWhisper::OnMessageArrived() {
  IRoomHost* main = IRoomHost::GetInstance();
  if (!IsWindowVisible()) {
    if (Parameters() != nullptr && Parameters()->m_bWhisperPopup == 1) {
      ShowWindow(SW_RESTORE);
      ShowWindow(SW_SHOW);
      BringWindowToTop();
      SetForegroundWindow();
    } else if (main != nullptr) {
      main->GetWhisperHost().InsertWhisperItem(this);
    }
  } else {
    const HWND focus = ::GetFocus();
    // The focus usually sits in a child such as the input box, so the children are checked too.
    // Without that the window would flash while the user is typing in it.
    if (focus != m_hWnd && !::IsChild(m_hWnd, focus)) FlashWindow(TRUE);
  }
}

// The user object must still be valid during this call, because its nickname is read after it has
// left the list. A user who is not a member changes nothing.
void CDlgWhisper::RemoveMember(IClientUserItem* user) {
  int index = -1;
  for (int i = 0; i < m_MemberUserItems.m_nElementCount && index < 0; ++i)
    if (m_MemberUserItems.m_pData[i] == user) index = i;
  if (index < 0) return;
  m_MemberUserItems.RemoveAt(index);
  if (m_MemberUserItems.m_nElementCount <= 2) m_dwConversationID = 0;
  // The history belongs to the private peer, so it is closed as soon as fewer than two members
  // remain. A group shrinking to two does not open one.
  if (m_MemberUserItems.m_nElementCount < 2) CloseHistory();
  if (m_ChatMessage.GetSafeHwnd() != nullptr) {
    CString line;
    line.Format(u"%s离开了本次会话\r\n", user->GetNickName());
    m_ChatMessage.ShowColorLine(line, kGreyText);
  }
  UpdateTitle();
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

void CDlgWhisper::RefreshMember(IClientUserItem* user) {
  if (GetSafeHwnd() == nullptr) return;
  for (int i = 0; i < m_MemberUserItems.m_nElementCount; ++i)
    if (m_MemberUserItems.m_pData[i] == user) {
      Invalidate(FALSE);
      return;
    }
}

void CDlgWhisper::OnExpressionSelect(const CExpression* expression, WORD) {
  CExpressionPicker::AppendShortcut(m_ChatInput, expression);
}

// The history pane.

void CDlgWhisper::SwitchHistoryPane() {
  CRect window;
  GetWindowRect(&window);
  // The flag must change before the window is resized, because WindowProc derives the minimum
  // height from it. When closing at 605 pixels, the old flag would keep 605 as the minimum and
  // block the step back to 425.
  m_bShowHistory = !m_bShowHistory;
  const int height = window.Height() + (m_bShowHistory ? WHISPER_HISTORY_HEIGHT : -WHISPER_HISTORY_HEIGHT);
  if (m_bShowHistory) ShowChatHistory();
  SetWindowPos(nullptr, window.left, window.top, window.Width(), height, SWP_NOZORDER | SWP_NOMOVE);
  CRect client;
  GetClientRect(&client);
  // Called explicitly so that the pane is shown or hidden even if the resize brings no size
  // message.
  RectifyControl(client.Width(), client.Height());
}

void CDlgWhisper::ShowChatHistory() {
  // The view is emptied before the check, so a window without a history shows an empty pane and
  // not old lines.
  m_HistoryMessage.CleanScreen();
  if (m_pIChatHistory == nullptr || m_dwPeerUserID == 0) return;
  SYSTEMTIME previous{};
  for (int i = 0; i < m_pIChatHistory->GetChatMsgCount(); ++i) {
    IChatMsgItem* item = m_pIChatHistory->GetChatMsgItem(i);
    const SYSTEMTIME* time = item->GetChatTime();
    // A date line is written before the first message and whenever the day differs from the
    // message before. Two messages on one day and a third on the next give two date lines.
    if (i == 0 || time->wYear != previous.wYear || time->wMonth != previous.wMonth || time->wDay != previous.wDay) {
      CString date;
      date.Format(u"----------------日期：%4d-%2d-%2d-------------\r\n", int(time->wYear), int(time->wMonth),
                  int(time->wDay));
      m_HistoryMessage.ShowColorLine(date, kGreyText);
    }
    previous = *time;
    CString head;
    head.Format(u"%s  %02d:%02d:%02d", item->GetSendUser(), int(time->wHour), int(time->wMinute),
                int(time->wSecond));
    m_HistoryMessage.ShowColorLine(head, item->IsMyMessage() ? kMineNameColor : kPeerNameColor);
    m_HistoryMessage.ShowColorLine(item->GetChatText(), item->GetChatColor());
  }
}
