/*
 * Edits and shows one exchange match between two societies, next to a list of exchanges. All state
 * lives in m_ExchangeInfo and the two society names: PrepareInvitation or SetExchangeInfo fills
 * them, and user input changes them in place. Neither of those refreshes the window, so
 * UpdateItemView has to follow. That method derives which controls are visible and enabled from
 * the exchange's state, the own society and the own role. Sending, answering and querying are
 * handed to the society dialog.
 */
#include "lobby/services/CSocietyExchange.h"

#include <algorithm>

#include "lobby/base/ComboItemValue.h"
#include "lobby/base/FixedText.h"
#include "lobby/services/BoardScore.h"
#include "lobby/services/CDlgMatch.h"
#include "lobby/services/CDlgSociety.h"
#include "lobby/services/FormCombo.h"
#include "lobby/services/IServiceHost.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CDC.h"

namespace {

// The board labels are addressed as base plus index, so each side needs a gapless run: 1852 to
// 1859 for the inviting side and 1860 to 1867 for the invited one.
enum : UINT {
  IDC_RULE = 1326,
  IDC_MATCH_DAY = 1327,
  IDC_PLAYERS = 1328,
  IDC_NO_SOFTWARE = 1058,
  IDC_INVITE_FRAME = 1828,
  IDC_INVITED_FRAME = 1829,
  IDC_EXCHANGE_LIST = 1831,
  IDC_VIEW_MANUALS = 1832,
  IDC_SEND = 1833,
  IDC_ACCEPT = 1834,
  IDC_REJECT = 1835,
  IDC_INVITE_SIDE = 1850,
  IDC_INVITED_SIDE = 1851,
  IDC_INVITE_BOARD = 1852,
  IDC_INVITED_BOARD = 1860,
  IDC_SCORE = 1869,
};

// Side of one square result picture in the image strip; a result code times this size is the
// picture's left edge, so RESULT_NONE starts at 80.
constexpr int RESULT_SIZE = 20;
constexpr BYTE RESULT_NONE = 4;

constexpr const WCHAR* kBoardNames[EXCHANGE_BOARD_COUNT] = {TEXT("第一台"), TEXT("第二台"), TEXT("第三台"),
                                                            TEXT("第四台"), TEXT("第五台"), TEXT("第六台"),
                                                            TEXT("第七台"), TEXT("第八台")};

}  // namespace

CSocietyExchange::CSocietyExchange() : CSocietyItem(IDD_SOCIETY_EXCHANGE) {
  m_cbIconIndex = 3;
  ResetExchangeInfo();
}

CSocietyExchange::~CSocietyExchange() = default;

// Without a society dialog the id is 0, and so is the role below, which denies officer rights.
DWORD CSocietyExchange::OwnSocietyID() const { return m_pDlgSociety ? m_pDlgSociety->m_dwSocietyID : 0; }

BYTE CSocietyExchange::OwnRole() const { return m_pDlgSociety ? m_pDlgSociety->m_cbSocietyRole : 0; }

// Day 6 and four players are defaults that exist in the combo boxes. Results need an explicit
// RESULT_NONE, because a zeroed entry would select the first picture of the strip.
void CSocietyExchange::ResetExchangeInfo() {
  m_ExchangeInfo = {};
  m_ExchangeInfo.cbMatchDay = 6;
  m_ExchangeInfo.cbPlayerCount = 4;
  m_ExchangeInfo.dwExchangeID = 0;
  for (BYTE& result : m_ExchangeInfo.cbResult) result = RESULT_NONE;
  m_szInviteSociety[0] = 0;
  m_szInvitedSociety[0] = 0;
}

void CSocietyExchange::PrepareInvitation(DWORD dwSocietyID, DWORD dwInvitedSocietyID, const CString& ownName,
                                         const CString& invitedName) {
  // The reset comes first, as it would wipe the names and ids set below.
  ResetExchangeInfo();
  CopyFixedText(m_szInviteSociety, SOCIETY_NAME_LENGTH, ownName);
  CopyFixedText(m_szInvitedSociety, SOCIETY_NAME_LENGTH, invitedName);
  m_ExchangeInfo.dwExchangeID = EXCHANGE_NEW_INVITATION;
  m_ExchangeInfo.dwInviteSocietyID = dwSocietyID;
  m_ExchangeInfo.dwInvitedSocietyID = dwInvitedSocietyID;
  m_ExchangeInfo.cbState = EXCHANGE_STATE_NEW;
}

void CSocietyExchange::SetExchangeInfo(const tagSocietyExchangeInfo& info, const CString& inviteName,
                                       const CString& invitedName) {
  m_ExchangeInfo = info;
  CopyFixedText(m_szInviteSociety, SOCIETY_NAME_LENGTH, inviteName);
  CopyFixedText(m_szInvitedSociety, SOCIETY_NAME_LENGTH, invitedName);
}

void CSocietyExchange::CountScore(const tagSocietyExchangeInfo& info, double& invite, double& invited) {
  // The player count is capped so that a larger one cannot read past the result array.
  CountBoardScore(info.cbResult, std::min<int>(info.cbPlayerCount, EXCHANGE_BOARD_COUNT), invite, invited);
}

void CSocietyExchange::DoDataExchange(CDataExchange* dx) {
  CSocietyItem::DoDataExchange(dx);
  DDX_Control(dx, IDC_EXCHANGE_LIST, m_ExchangeListCtrl);
}

BOOL CSocietyExchange::OnInitDialog() {
  CSocietyItem::OnInitDialog();
  m_ImageResult.LoadImageW(AfxGetResourceHandle(), TEXT("SOCIETY_GAME_RESULT"));
  m_ImageBackground.LoadImageW(AfxGetResourceHandle(), TEXT("SOCIETY_EXCHANGE_BACKGROUND"));
  // The combos must be filled before SetCombos can select a value in them. The number beside each
  // text is what goes into the exchange record.
  FillComboItems(this, IDC_MATCH_DAY, {{TEXT("周六20:30"), 6}, {TEXT("周日20:30"), 7}});
  FillComboItems(this, IDC_PLAYERS,
                 {{TEXT("每方3人"), 3}, {TEXT("每方4人"), 4}, {TEXT("每方5人"), 5}, {TEXT("每方6人"), 6},
                  {TEXT("每方7人"), 7}, {TEXT("每方8人"), 8}});
  FillComboItems(this, IDC_RULE,
                 {{TEXT("三手交换五手多打规则"), 0}, {TEXT("三手交换五手两打规则"), 5}, {TEXT("索索夫规则"), 1},
                  {TEXT("塔拉-山口规则"), 2}, {TEXT("连换规则"), 3}, {TEXT("无禁手一手交换规则"), 8},
                  {TEXT("无禁手两次交换规则"), 9}});
  SetCombos();
  UpdateItemView();
  return FALSE;
}

void CSocietyExchange::SetCombos() {
  SetComboItemValue(this, IDC_MATCH_DAY, m_ExchangeInfo.cbMatchDay);
  SetComboItemValue(this, IDC_PLAYERS, m_ExchangeInfo.cbPlayerCount);
  SetComboItemValue(this, IDC_RULE, m_ExchangeInfo.cbGameRule);
  CheckDlgButton(IDC_NO_SOFTWARE, (m_ExchangeInfo.dwFlags & EXCHANGE_FLAG_NO_SOFTWARE) ? BST_CHECKED : BST_UNCHECKED);
}

bool CSocietyExchange::QueryItemData() {
  if (m_pDlgSociety) m_pDlgSociety->QueryExchangeList();
  return true;
}

// Ids without a control are skipped, so one call can take a whole group.
void CSocietyExchange::ShowControls(std::initializer_list<UINT> ids, bool shown) {
  for (UINT id : ids) {
    if (CWnd* control = GetDlgItem(int(id))) control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  }
}

void CSocietyExchange::EnableControls(std::initializer_list<UINT> ids, bool enabled) {
  for (UINT id : ids) {
    if (CWnd* control = GetDlgItem(int(id))) control->EnableWindow(enabled);
  }
}

// Runs in two steps: the buttons and settings are set by who may act, then the details are hidden
// or filled. Without a window it does nothing and still reports success, so it may be called
// before creation; OnInitDialog calls it again.
bool CSocietyExchange::UpdateItemView() {
  if (!m_hWnd) return true;
  const tagSocietyExchangeInfo info = m_ExchangeInfo;
  ShowControls({IDC_VIEW_MANUALS}, info.dwMatchID > 0);
  const DWORD own = OwnSocietyID();
  const bool officer = OwnRole() != 0;
  const std::initializer_list<UINT> settings = {IDC_MATCH_DAY, IDC_PLAYERS, IDC_RULE, IDC_NO_SOFTWARE};
  // An officer of the inviting society may edit a new invitation and send it, but has nothing to
  // accept or reject.
  if (info.cbState == EXCHANGE_STATE_NEW && info.dwInviteSocietyID == own && officer) {
    EnableControls(settings, true);
    EnableControls({IDC_SEND}, true);
    EnableControls({IDC_ACCEPT, IDC_REJECT}, false);
    ShowControls({IDC_ACCEPT, IDC_REJECT}, false);
    ShowControls({IDC_SEND}, true);
    SetDlgItemText(IDC_SEND, TEXT("发送邀请"));
  } else if (info.cbState == 0 && info.dwInvitedSocietyID == own && officer) {
    // An officer of the invited society, with the state still 0, may accept, reject or send
    // changed settings; the send button is reused with another caption.
    EnableControls(settings, true);
    EnableControls({IDC_SEND, IDC_ACCEPT, IDC_REJECT}, true);
    ShowControls({IDC_SEND, IDC_ACCEPT, IDC_REJECT}, true);
    SetDlgItemText(IDC_SEND, TEXT("修改设置回复邀请"));
  } else {
    // Everyone else sees the settings read-only and no action buttons.
    EnableControls(settings, false);
    EnableControls({IDC_SEND, IDC_ACCEPT, IDC_REJECT}, false);
    ShowControls({IDC_SEND, IDC_ACCEPT, IDC_REJECT}, false);
  }
  const std::initializer_list<UINT> sides = {IDC_INVITE_SIDE, IDC_INVITED_SIDE, IDC_INVITE_FRAME, IDC_INVITED_FRAME};
  // Id 0 means no exchange is chosen. This hides the settings shown or enabled above, so it must
  // come after them.
  if (info.dwExchangeID == 0) {
    ShowControls(sides, false);
    ShowControls({IDC_SCORE, IDC_VIEW_MANUALS}, false);
    ShowControls(settings, false);
    for (UINT i = 0; i < EXCHANGE_BOARD_COUNT; ++i) ShowControls({IDC_INVITE_BOARD + i, IDC_INVITED_BOARD + i}, false);
    Invalidate();
    return true;
  }
  SetCombos();
  ShowControls(sides, true);
  // The score text is filled in below in every state but shown only in states 3 and 4.
  ShowControls({IDC_SCORE}, info.cbState == 3 || info.cbState == 4);
  ShowControls(settings, true);
  const bool bothSides = info.dwInviteSocietyID != 0 && info.dwInvitedSocietyID != 0;
  double invite = 0, invited = 0;
  // With one side missing the score stays 0.0 : 0.0 and the board rows are hidden.
  if (bothSides) CountScore(info, invite, invited);
  CString text;
  text.Format(TEXT("%.1f : %.1f"), invite, invited);
  SetDlgItemText(IDC_SCORE, text);
  for (UINT i = 0; i < EXCHANGE_BOARD_COUNT; ++i) {
    // With five players, indexes 0 to 4 are shown and 5 to 7 hidden.
    ShowControls({IDC_INVITE_BOARD + i, IDC_INVITED_BOARD + i}, bothSides && i < info.cbPlayerCount);
    // The two sides mirror each other: the board name follows the inviting player and precedes the
    // invited one.
    text.Format(TEXT("%s【%s】"), FixedText(info.szInvitePlayer[i], SOCIETY_NAME_LENGTH).GetString(), kBoardNames[i]);
    SetDlgItemText(IDC_INVITE_BOARD + i, text);
    text.Format(TEXT("【%s】%s"), kBoardNames[i], FixedText(info.szInvitedPlayer[i], SOCIETY_NAME_LENGTH).GetString());
    SetDlgItemText(IDC_INVITED_BOARD + i, text);
  }
  text.Format(TEXT("%s【发起方】"), FixedText(m_szInviteSociety, SOCIETY_NAME_LENGTH).GetString());
  SetDlgItemText(IDC_INVITE_SIDE, text);
  text.Format(TEXT("【受邀方】%s"), FixedText(m_szInvitedSociety, SOCIETY_NAME_LENGTH).GetString());
  SetDlgItemText(IDC_INVITED_SIDE, text);
  Invalidate();
  return true;
}

void CSocietyExchange::OnComboChanged(UINT id) {
  BYTE value = 0;
  // With no value to read from the combo, the record keeps its old setting.
  if (!GetComboItemValue(this, id, &value)) return;
  if (id == IDC_MATCH_DAY) {
    m_ExchangeInfo.cbMatchDay = value;
  } else if (id == IDC_PLAYERS) {
    m_ExchangeInfo.cbPlayerCount = value;
    // The player count decides how many board rows and result pictures appear, so only this
    // setting needs a refresh.
    UpdateItemView();
  } else {
    m_ExchangeInfo.cbGameRule = value;
  }
}

void CSocietyExchange::OnSendInvitation() {
  const tagSocietyExchangeInfo info = m_ExchangeInfo;
  const DWORD own = OwnSocietyID();
  // A non-zero role also proves that the society dialog exists, so it is used below without a
  // check.
  if (OwnRole() == 0) return;
  // The inviting side is asked to confirm the fund cost before anything is sent; the invited
  // side's changed settings go out without a question.
  if (info.dwInvitedSocietyID != 0 && info.dwInviteSocietyID == own) {
    CString question;
    question.Format(TEXT("邀请社团交流赛需要花费%d社团基金.您确定要发送邀请吗？"), int(INVITE_EXCHANGE_FUND));
    if (m_pDlgSociety->ShowSocietyMessage(question, MB_ICONQUESTION | MB_YESNO, 0) == IDYES) {
      m_pDlgSociety->InviteExchange();
    }
  } else if (info.cbState == 0 && info.dwInvitedSocietyID == own) {
    m_pDlgSociety->AnswerExchangeSettings();
  }
}

void CSocietyExchange::OnAnswer(bool accept) {
  // Only an officer of the invited society may answer; as above, the role check covers the dialog
  // pointer too.
  if (m_ExchangeInfo.dwInvitedSocietyID != OwnSocietyID() || OwnRole() == 0) return;
  if (accept) m_pDlgSociety->AcceptExchange();
  else m_pDlgSociety->RejectExchange();
}

void CSocietyExchange::OnViewManuals() {
  if (m_ExchangeInfo.dwMatchID == 0) return;
  // The local's address goes into the message, which works because SendMessage returns only after
  // the handler has finished; a posted message would leave it dangling.
  const DWORD matchID = m_ExchangeInfo.dwMatchID;
  if (CWnd* main = IServiceHost::GetOpenHostWindow()) {
    main->SendMessage(WM_SHOW_MATCH_MANUALS, reinterpret_cast<WPARAM>(&matchID), 0);
  }
}

void CSocietyExchange::OnSelectRow(int row) {
  const tagSocietyExchangeListItemEx* item = m_ExchangeListCtrl.GetRowRecord(row);
  if (!item) {
    m_ExchangeInfo.dwExchangeID = 0;
    return;
  }
  // Rows in state 2 cannot be opened; the exchange shown before stays current.
  if (item->cbState == 2) return;
  // Only the id changes here, and it is set before the query. The rest of the record still belongs
  // to the previous exchange until SetExchangeInfo replaces it.
  m_ExchangeInfo.dwExchangeID = item->dwExchangeID;
  m_pDlgSociety->QueryExchangeInfo();
}

BOOL CSocietyExchange::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // Without the society dialog every command goes to the base class, so the handlers below may
  // rely on the pointer.
  if (!m_pDlgSociety) return CSocietyItem::OnCommand(wParam, lParam);
  if (HIWORD(wParam) == CBN_SELCHANGE && (id == IDC_MATCH_DAY || id == IDC_PLAYERS || id == IDC_RULE)) {
    OnComboChanged(id);
    return TRUE;
  }
  if (HIWORD(wParam) != BN_CLICKED) return CSocietyItem::OnCommand(wParam, lParam);
  switch (id) {
    case IDC_NO_SOFTWARE:
      // Only this one bit changes; other flags in the record are kept.
      if (IsDlgButtonChecked(IDC_NO_SOFTWARE) == BST_CHECKED) m_ExchangeInfo.dwFlags |= EXCHANGE_FLAG_NO_SOFTWARE;
      else m_ExchangeInfo.dwFlags &= ~EXCHANGE_FLAG_NO_SOFTWARE;
      return TRUE;
    case IDC_SEND: OnSendInvitation(); return TRUE;
    case IDC_ACCEPT: OnAnswer(true); return TRUE;
    case IDC_REJECT: OnAnswer(false); return TRUE;
    case IDC_VIEW_MANUALS: OnViewManuals(); return TRUE;
    default: return CSocietyItem::OnCommand(wParam, lParam);
  }
}

BOOL CSocietyExchange::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == IDC_EXCHANGE_LIST && header->code == NM_CLICK && m_pDlgSociety) {
    const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
    // A click below the last row has item -1: it counts as handled but leaves the selection alone.
    if (click->iItem >= 0) OnSelectRow(click->iItem);
    return TRUE;
  }
  return CSocietyItem::OnNotify(wParam, lParam, result);
}

BOOL CSocietyExchange::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, CSkinResourceManager::GetInstance()->GetBackColor());
  CBrush panel(PANEL_COLOR);
  CBrush* oldBrush = dc->SelectObject(&panel);
  // The null pen draws the panels without an outline.
  CGdiObject* oldPen = dc->SelectStockObject(NULL_PEN);
  dc->RoundRect(20, 250, 360, 530, 10, 10);
  dc->RoundRect(365, 250, client.Width() - 28, 530, 10, 10);
  // The old pen and brush must be back in the context before the local brush is destroyed at the
  // end of the function.
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
  if (!m_ImageBackground.IsNull()) m_ImageBackground.DrawImage(dc, 20, 543);
  const tagSocietyExchangeInfo info = m_ExchangeInfo;
  CWnd* manuals = GetDlgItem(IDC_VIEW_MANUALS);
  if (info.dwExchangeID != 0 && manuals && !m_ImageResult.IsNull()) {
    CRect button;
    manuals->GetWindowRect(&button);
    ScreenToClient(&button);
    // Centres the pictures on the manuals button, whose position is read even while it is hidden:
    // a button 100 wide at x 600 puts them at 640.
    const int x = button.left + (button.Width() - RESULT_SIZE) / 2;
    const int boards = std::min<int>(info.cbPlayerCount, EXCHANGE_BOARD_COUNT);
    for (int board = 0; board < boards; ++board) {
      // Rows are 21 pixels apart, starting 187 above the button's top: with the top at 700, boards
      // 0, 1 and 2 are drawn at 513, 534 and 555.
      m_ImageResult.DrawImage(dc, x, button.top - 187 + 21 * board, RESULT_SIZE, RESULT_SIZE,
                              info.cbResult[board] * RESULT_SIZE, 0);
    }
  }
  return TRUE;
}
