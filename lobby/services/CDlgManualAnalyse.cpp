/*
 * Fetches recorded games from the logon server, replays them on a board and saves them to disk. A
 * query stores its code and arguments in members and activates the mission; OnMissionConnected
 * sends the matching packet, and OnMissionData fills the list or passes a game to OnManualRecord.
 * Selecting a row asks for that game. The game logic holds the complete move list, while the board
 * shows it up to m_cbViewStep, so stepping changes the view and not the moves. Board and title
 * dialog need another resource module, which is switched in briefly and then restored.
 */
#include "lobby/services/CDlgManualAnalyse.h"

#include <cstring>

#include "game/CDlgManualSave.h"
#include "game/CGameClientEngine.h"
#include "game/CManualFileDialog.h"
#include "lobby/base/FixedText.h"
#include "lobby/base/ServiceMission.h"
#include "lobby/services/IServiceHost.h"
#include "platform/cordwain/CInformation.h"
#include "platform/mfc/AfxMessageBox.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/DialogKeys.h"
#include "platform/quilstone/CDataLocker.h"
#include "platform/sharedrift/CGlobalServer.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/win32/WinProfile.h"
#include "protocol/LogonRecords.h"
#include "rules/LibraryRecord.h"
#include "rules/ManualFile.h"

namespace {

constexpr UINT BOX_SECONDS = 30;
constexpr UINT IDB_BT_CLOSE = 393;
constexpr int WINDOW_WIDTH = 1053;
constexpr int WINDOW_HEIGHT = 700;
// This order is shared with m_btStep in DoDataExchange and with stepX in PlaceControls; changing
// it here moves the buttons.
constexpr int STEP_BUTTON_IDS[7] = {
    CDlgManualAnalyse::IDC_FIRST,         CDlgManualAnalyse::IDC_PREVIOUS_FAST, CDlgManualAnalyse::IDC_PREVIOUS,
    CDlgManualAnalyse::IDC_NEXT,          CDlgManualAnalyse::IDC_NEXT_FAST,     CDlgManualAnalyse::IDC_LAST,
    CDlgManualAnalyse::IDC_GOTO};

// One path for all instances, kept until the program ends and empty until the first save.
CString& LastSavePath() {
  static CString path;
  return path;
}

bool ShowFocusOption() { return GetProfileInt(u"GameOption", u"ShowFocus", 0) != 0; }

// The point of "H8" or "J10": a column letter and a row number counted
// from the bottom. False off the board.
bool ReadPoint(const CString& text, int numberChars, tagAlterationInfo& point) {
  if (text.GetLength() < 2) return false;
  // On a board of 15, "H8" gives x = 7 and y = 15 - 8 = 7, and "J10" gives x = 9 and y = 5. A
  // small letter lands beyond the last column and is refused.
  const int x = text[0] - u'A';
  int number = 0;
  // Stops at the first character that is no digit, so text behind the number does no harm while
  // numberChars allows it.
  for (int i = 1; i <= numberChars && i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9'; ++i)
    number = number * 10 + (text[i] - u'0');
  // Without digits the number stays 0 and y equals the board size, which the range test below
  // refuses.
  const int y = RENJU_BOARD_SIZE - number;
  if (x < 0 || x >= RENJU_BOARD_SIZE || y < 0 || y >= RENJU_BOARD_SIZE) return false;
  point.x = BYTE(x);
  point.y = BYTE(y);
  return true;
}

}  // namespace

// Remembers the resource module in force now; the places that switch modules later restore this
// one.
CDlgManualAnalyse::CDlgManualAnalyse() : CSkinDialog(IDD_MANUAL_ANALYSE), m_hResourceModule(AfxGetResourceHandle()) {
  AfxSetResourceHandle(m_hResourceModule);
  m_MissionManager.InsertMissionItem(this);
}

CDlgManualAnalyse::~CDlgManualAnalyse() {
  // Taken out of the manager first, so no mission callback reaches a dialog whose window is being
  // destroyed.
  m_MissionManager.RemoveMissionItem(this);
  if (m_hWnd != nullptr) DestroyWindow();
}

void CDlgManualAnalyse::DoDataExchange(CDataExchange* pDX) {
  CSkinDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CLOSE, m_btClose);
  DDX_Control(pDX, IDC_MY_MANUALS, m_btMyManuals);
  DDX_Control(pDX, IDC_FIND_MANUALS, m_btFindManuals);
  DDX_Control(pDX, IDC_ANALYSE, m_btAnalyse);
  DDX_Control(pDX, IDC_SAVE, m_btSave);
  for (int i = 0; i < 7; ++i) DDX_Control(pDX, STEP_BUTTON_IDS[i], m_btStep[i]);
  DDX_Control(pDX, IDC_NICKNAME, m_edNickName);
  DDX_Control(pDX, IDC_STEP, m_edStep);
  DDX_Control(pDX, IDC_INFORMATION, m_reInformation);
  DDX_Control(pDX, IDC_MANUAL_LIST, m_ManualList);
}

BOOL CDlgManualAnalyse::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  // Its own close button (1212) stands where the skin's would.
  ShowCloseButton(false);
  SetWindowText(TEXT("棋谱欣赏"));
  SetWindowPos(nullptr, 0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, SWP_NOMOVE | SWP_NOZORDER);
  m_edNickName.LimitText(LEN_MANUAL_NAME - 1);
  m_btClose.SetButtonImage(IDB_BT_CLOSE, AfxGetResourceHandle());
  // The switch covers the creation of the board alone. Without the restore below, later resource
  // lookups of the program would go to the wrong module.
  UseStonewickResources();
  m_ChessBoard.Create(nullptr, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(15, 74, 588, 654), this,
                      IDC_CHESS_BOARD);
  AfxSetResourceHandle(m_hResourceModule);
  m_ChessBoard.ShowChessID(true);
  m_ChessBoard.ShowAlterations(true);
  m_ChessBoard.ShowFocus(ShowFocusOption());
  m_btAnalyse.SetWindowText(TEXT("分析模式"));
  PlaceControls();
  return TRUE;
}

void CDlgManualAnalyse::PlaceControls() {
  CRect client;
  GetClientRect(&client);
  const auto place = [this](int id, int x, int y, int cx, int cy) {
    // An id without a control is skipped.
    if (CWnd* control = GetDlgItem(id)) control->SetWindowPos(nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
  };
  CRect close;
  // The rectangle is in screen coordinates, which is fine here because only its width is used.
  m_btClose.GetWindowRect(&close);
  m_btClose.SetWindowPos(nullptr, client.Width() - 15 - close.Width(), 10, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
  place(IDC_INFORMATION, 15, 37, 574, 36);
  place(IDC_MY_MANUALS, 630, 49, 60, 18);
  place(IDC_NICKNAME_LABEL, 770, 52, 90, 18);
  place(IDC_NICKNAME, 860, 49, 90, 18);
  place(IDC_FIND_MANUALS, 960, 49, 60, 18);
  // The list takes what is left of the width: a client 1053 wide gives 1053 - 15 - 605 = 433.
  place(IDC_MANUAL_LIST, 605, 74, client.Width() - 15 - 605, 580);
  const int stepX[7] = {20, 70, 120, 170, 220, 270, 320};
  for (int i = 0; i < 7; ++i) place(STEP_BUTTON_IDS[i], stepX[i], 670, 40, 18);
  place(IDC_STEP, 370, 670, 40, 18);
  place(IDC_ANALYSE, 440, 670, 60, 18);
  place(IDC_SAVE, 520, 670, 60, 18);
}

void CDlgManualAnalyse::ShowBox(LPCTSTR text, UINT type, UINT seconds) {
  ServiceMission::ShowBox(this, text, type, seconds);
}

// Returns to an empty view and may run before the windows exist, hence the handle tests. The lock
// covers the logic, the board and the list; the query arguments are cleared after it is released.
void CDlgManualAnalyse::ResetManualView() {
  {
    CDataLocker locker(m_DataLock);
    m_GameLogic.InitGameLogic();
    if (m_ChessBoard.m_hWnd != nullptr) {
      m_ChessBoard.CleanChess();
      m_ChessBoard.SetAnalyseMode(false);
    }
    if (m_hWnd != nullptr) {
      SetDlgItemText(IDC_NICKNAME, u"");
      SetDlgItemText(IDC_STEP, u"");
      SetDlgItemText(IDC_INFORMATION, u"");
    }
    if (m_ManualList.m_hWnd != nullptr) m_ManualList.DeleteAllDataItems();
  }
  std::memset(m_szQueryNickName, 0, sizeof m_szQueryNickName);
  m_dwManualID = 0;
  m_dwSecondValue = 0;
  m_cbViewStep = 0;
}

// Sets the name to be sent and the visible edit together; before the window exists, just the
// stored name is set.
void CDlgManualAnalyse::SetQueryNickName(const WCHAR* pszNickName) {
  const CString name = FixedText(pszNickName, LEN_MANUAL_NAME);
  CopyFixedText(m_szQueryNickName, LEN_MANUAL_NAME, name);
  if (m_hWnd != nullptr) SetDlgItemText(IDC_NICKNAME, name);
}

void CDlgManualAnalyse::ActivateMission() {
  // The requests go to the logon server of this run.
  ServiceMission::Activate(m_MissionManager, this);
}

// The code must be in place before activation, because OnMissionConnected selects the packet by
// it. A second request before the connection replaces the first.
void CDlgManualAnalyse::StartRequest(WORD code) {
  m_wRequestCode = code;
  ActivateMission();
}

void CDlgManualAnalyse::QueryMatchManuals(DWORD dwMatchID) {
  // This member has two uses: the match id for the match queries, and the key of the manual for a
  // single game. The request code decides how it is read.
  m_dwSecondValue = dwMatchID;
  StartRequest(SUB_GP_QUERY_MATCH_MANUALS);
}

void CDlgManualAnalyse::QueryMatchGameManuals(DWORD dwMatchID, DWORD dwBracketSlot) {
  m_dwSecondValue = dwMatchID;
  m_dwBracketSlot = dwBracketSlot;
  StartRequest(SUB_GP_QUERY_MATCH_GAME_MANUAL);
}

void CDlgManualAnalyse::OnBnClickedMyManuals() {
  CGlobalUserInfo* info = CGlobalUserInfo::GetInstance();
  if (info != nullptr) SetQueryNickName(info->GetGlobalUserData()->szNickName);
  m_wRequestCode = SUB_GP_QUERY_OWN_MANUALS;
  CDataLocker locker(m_DataLock);
  // Cleared when the query starts, since arriving list packets append their rows.
  m_ManualList.DeleteAllDataItems();
  ActivateMission();
}

// Looks up another player's games by nickname. The user's own name is turned into the free query
// for own games; another name needs enough silver or a membership, then a confirmation.
void CDlgManualAnalyse::OnBnClickedFindManuals() {
  // Zero filled, so the whole array can later be copied into the query name without stray
  // characters.
  WCHAR typed[LEN_MANUAL_NAME] = {};
  GetDlgItemText(IDC_NICKNAME, typed, LEN_MANUAL_NAME);
  const CString name(typed);
  if (name.GetLength() < 2) {
    ShowBox(TEXT("请输入正确的用户昵称！"), MB_ICONERROR, BOX_SECONDS);
    return;
  }
  CGlobalUserInfo* info = CGlobalUserInfo::GetInstance();
  const tagGlobalUserData* user = info != nullptr ? info->GetGlobalUserData() : nullptr;
  if (user != nullptr && name == FixedText(user->szNickName, LEN_MANUAL_NAME)) {
    m_wRequestCode = SUB_GP_QUERY_OWN_MANUALS;
  } else {
    CString text;
    // Refused when the user has neither the fee nor a membership, and also when nobody is logged
    // on. A member with no silver passes, as does a non-member holding exactly the fee.
    if ((user == nullptr || user->lSilver < QUERY_FEE) && (user == nullptr || user->cbMemberOrder == 0)) {
      text.Format(TEXT("查询别人最近50局棋谱需要花费%d银两(会员免费), 您的银两不足"), int(QUERY_FEE));
      ShowBox(text, MB_ICONERROR, 0);
      return;
    }
    text.Format(TEXT("查询其他玩家最近50局棋谱需要花费%d银两(会员免费).\n\n如果没查到记录,则不会收取费用.您确定要查询吗？"),
                int(QUERY_FEE));
    CInformation question(this);
    if (question.ShowMessageBox(text, MB_YESNO | MB_ICONQUESTION, 0) != IDYES) return;
    m_wRequestCode = SUB_GP_QUERY_USER_MANUALS;
  }
  std::memcpy(m_szQueryNickName, typed, sizeof m_szQueryNickName);
  CDataLocker locker(m_DataLock);
  m_ManualList.DeleteAllDataItems();
  ActivateMission();
  // The edit can be emptied because the request uses the stored copy of the name.
  SetDlgItemText(IDC_NICKNAME, u"");
}

bool CDlgManualAnalyse::OnMissionConnected(INT nErrorCode) {
  if (nErrorCode != 0) {
    // Silent if the manager accepts another activation; the timeout is reported when it does not.
    if (!m_MissionManager.AvtiveMissionItem(this, true))
      ShowBox(TEXT("连接服务器超时，棋谱查询失败，请稍后再次重试！"), MB_ICONERROR, BOX_SECONDS);
    return true;
  }
  CGlobalUserInfo* info = CGlobalUserInfo::GetInstance();
  const tagGlobalUserData* user = info != nullptr ? info->GetGlobalUserData() : nullptr;
  // With nobody logged on, the id sent is 0.
  const DWORD userId = user != nullptr ? user->dwUserID : 0;
  switch (m_wRequestCode) {
    case SUB_GP_QUERY_OWN_MANUALS:
      m_MissionManager.SendData(MDM_GP_MANUAL, SUB_GP_QUERY_OWN_MANUALS, &userId, sizeof userId);
      break;
    case SUB_GP_QUERY_USER_MANUALS: {
      tagQueryUserManuals query{};
      query.dwUserID = userId;
      query.cbMemberOrder = user != nullptr ? user->cbMemberOrder : 0;
      std::memcpy(query.szNickName, m_szQueryNickName, sizeof m_szQueryNickName);
      m_MissionManager.SendData(MDM_GP_MANUAL, SUB_GP_QUERY_USER_MANUALS, &query, sizeof query);
      break;
    }
    case SUB_GP_QUERY_MATCH_MANUALS:
      m_MissionManager.SendData(MDM_GP_MANUAL, SUB_GP_QUERY_MATCH_MANUALS, &m_dwSecondValue, sizeof m_dwSecondValue);
      break;
    case SUB_GP_QUERY_MANUAL: {
      // The same two-number record serves both game queries: here manual id and key, below match
      // id and bracket slot.
      const tagQueryManual query{m_dwManualID, m_dwSecondValue};
      m_MissionManager.SendData(MDM_GP_MANUAL, SUB_GP_QUERY_MANUAL, &query, sizeof query);
      break;
    }
    case SUB_GP_QUERY_MATCH_GAME_MANUAL: {
      const tagQueryManual query{m_dwSecondValue, m_dwBracketSlot};
      m_MissionManager.SendData(MDM_GP_MANUAL, SUB_GP_QUERY_MATCH_GAME_MANUAL, &query, sizeof query);
      break;
    }
    default:
      break;
  }
  return true;
}

bool CDlgManualAnalyse::OnMissionClosed(BYTE cbShutReason) {
  // A concluded mission closes normally and needs no new attempt or message.
  if (cbShutReason == MISSION_CLOSED_CONCLUDE) return true;
  if (!m_MissionManager.AvtiveMissionItem(this, true))
    ServiceMission::ShowLinkBroken(*this, &CDlgManualAnalyse::ShowBox);
  return true;
}

bool CDlgManualAnalyse::OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) {
  if (LOWORD(dwCommand) != MDM_GP_MANUAL) return true;
  const BYTE* data = static_cast<const BYTE*>(pData);
  switch (HIWORD(dwCommand)) {
    case SUB_GP_MANUAL_LIST: {
      // The packet must hold whole records. The mission is left open here, so further list packets
      // can add rows; the charge packet ends it.
      if (wDataSize % sizeof(tagManualListItem) != 0) return false;
      CDataLocker locker(m_DataLock);
      for (std::size_t offset = 0; offset < wDataSize; offset += sizeof(tagManualListItem)) {
        tagManualListItem item;
        std::memcpy(&item, data + offset, sizeof item);
        m_ManualList.InsertManualItem(item);
      }
      return true;
    }
    case SUB_GP_MANUAL_CHARGE: {
      if (wDataSize != sizeof(LONGLONG)) return false;
      m_MissionManager.ConcludeMissionItem(this, false);
      LONGLONG amount = 0;
      std::memcpy(&amount, data, sizeof amount);
      if (m_wRequestCode == SUB_GP_QUERY_USER_MANUALS && amount != 0) {
        // The message is posted and carries an address, so the amount lives in a member that
        // outlasts this call. It is negated because the receiver adds it: a charge of 500 is
        // posted as -500.
        m_lPendingCharge = -amount;
        if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_ADD_USER_SILVER, WPARAM(&m_lPendingCharge), 0);
      }
      return true;
    }
    case SUB_GP_MANUAL_RECORD:
      return OnManualRecord(data, wDataSize);
    case SUB_GP_MANUAL_FAILURE: {
      if (wDataSize < 4) return false;
      m_MissionManager.ConcludeMissionItem(this, false);
      // The text follows 4 leading bytes: 24 bytes in all give 10 characters, and exactly 4 give
      // an empty text and the general message.
      const CString text = FixedText(reinterpret_cast<const WCHAR*>(data + 4), int((wDataSize - 4) / sizeof(WCHAR)));
      if (text.IsEmpty()) ShowBox(TEXT("操作失败!"), MB_ICONINFORMATION, BOX_SECONDS);
      else ShowBox(text, MB_ICONERROR, BOX_SECONDS);
      return true;
    }
    default:
      return true;
  }
}

// Collects the points listed after "5A=", which must not stand at the very start of the text.
// "5A=H8,J10;" is cut at the comma into "H8", then at the semicolon into "J10", giving two points.
// Points off the board are dropped without stopping the rest.
void CDlgManualAnalyse::ReadAlterations(const CString& information, CDArray<tagAlterationInfo>& alterations) {
  const int found = information.Find(u"5A=");
  if (found <= 0) return;
  CString rest = information.Mid(found + 3);
  tagAlterationInfo point{};
  if (rest.Find(u',') < 0) {
    // A single point needs no separator; at most two digits are read after the letter.
    if (ReadPoint(rest, 2, point)) alterations.Add(point);
    return;
  }
  while (rest.Find(u';') > 0) {
    const int comma = rest.Find(u','), semicolon = rest.Find(u';');
    if (comma > semicolon) break;
    const int separator = comma >= 0 ? comma : semicolon;
    // The part before the separator is one letter and a number, so the number has separator - 1
    // characters: 2 for "J10".
    if (ReadPoint(rest.Left(separator), separator - 1, point)) alterations.Add(point);
    rest = rest.Mid(separator + 1);
  }
}

// Replays a received game from the first move. Each move passes through the game logic, and the
// board shows a stone only if the logic accepted it and gave it a number, which keeps both in
// step.
bool CDlgManualAnalyse::OnManualRecord(const BYTE* pData, WORD wDataSize) {
  if (wDataSize < sizeof(tagManualRecord)) return false;
  const auto* record = reinterpret_cast<const tagManualRecord*>(pData);
  CopyFixedText(m_szPlayer1, LEN_MANUAL_NAME, FixedText(record->szPlayer1, LEN_MANUAL_NAME));
  CopyFixedText(m_szPlayer2, LEN_MANUAL_NAME, FixedText(record->szPlayer2, LEN_MANUAL_NAME));
  const CString moves = FixedText(record->szMoves, LEN_MANUAL_MOVES);
  // Moves are two characters each, so an odd length is refused before the shown game is cleared.
  if (moves.GetLength() % 2 != 0) return false;
  m_GameLogic.InitGameLogic();
  m_ChessBoard.CleanChess();
  m_ChessBoard.SetAnalyseMode(false);
  m_cbViewStep = 0;
  for (int pair = 0; pair * 2 < moves.GetLength(); ++pair) {
    // The colour comes from the position in the text, black first, so a refused pair still uses up
    // its turn.
    const bool black = pair % 2 == 0;
    const TCHAR first = moves[pair * 2], second = moves[pair * 2 + 1];
    BYTE number = 0;
    // A pass is recognised by its first letter; the second is not looked at. On a board of 15 the
    // columns end at O, so P cannot be a column.
    if (first == u'P') {
      number = m_GameLogic.Pass(black);
    } else {
      // A capital gives the column and a small letter the row from the top: "Hh" is x = 7, y = 7,
      // the same point as "H8" on a board of 15.
      const int x = first - u'A', y = second - u'a';
      if (x >= 0 && x < RENJU_BOARD_SIZE && y >= 0 && y < RENJU_BOARD_SIZE) {
        const BYTE kind = black ? STONE_BLACK : STONE_WHITE;
        number = m_GameLogic.PlaceStone(BYTE(x), BYTE(y), kind);
        if (number != 0) {
          m_ChessBoard.SetChess(BYTE(x), BYTE(y), kind, number);
          m_ChessBoard.SetChessFocus(BYTE(x), BYTE(y));
        }
      }
    }
    // A refused pair leaves the view at the last move shown.
    if (number != 0) ShowViewStep(number);
  }
  CDArray<tagAlterationInfo> alterations;
  const CString information = FixedText(record->szInformation, LEN_MANUAL_INFO);
  if (information.Find(u"5A=") > 0) {
    ReadAlterations(information, alterations);
    m_GameLogic.SetAlterations(alterations);
    m_ChessBoard.SetAlterations(alterations);
  }
  SetDlgItemText(IDC_INFORMATION, information);
  m_ChessBoard.SetAnalyseMode(false);
  m_btAnalyse.SetWindowText(TEXT("分析模式"));
  // Concluded once the game is on display; the early returns above leave the mission open.
  m_MissionManager.ConcludeMissionItem(this, false);
  return true;
}

// Sets the stored step and the board's step together, so StepTo counts from what is visible.
void CDlgManualAnalyse::ShowViewStep(BYTE step) {
  m_cbViewStep = step;
  m_ChessBoard.SetViewStep(step);
}

// Computes the new step within 0 and the number of moves and shows it. In analyse mode the board's
// analysis gets the same command as well.
void CDlgManualAnalyse::StepTo(int button) {
  const int total = m_GameLogic.GetTotalStepCount();
  int step = m_cbViewStep;
  const bool analyse = m_ChessBoard.IsAnalyseMode();
  switch (button) {
    case IDC_FIRST: step = 0; if (analyse) m_ChessBoard.GetAnalysis().First(); break;
    case IDC_LAST: step = total; if (analyse) m_ChessBoard.GetAnalysis().Last(); break;
    // Five back, stopping at the empty board: 7 becomes 2, and 4 becomes 0.
    case IDC_PREVIOUS_FAST: step = step > 4 ? step - 5 : 0; if (analyse) m_ChessBoard.GetAnalysis().PreviousFast(); break;
    case IDC_PREVIOUS: step = step > 0 ? step - 1 : 0; if (analyse) m_ChessBoard.GetAnalysis().Previous(); break;
    case IDC_NEXT: step = step < total ? step + 1 : total; if (analyse) m_ChessBoard.GetAnalysis().Next(); break;
    // With 12 moves, step 7 goes to 12 and step 9 also stops at 12. The values are int, so in a
    // game of 3 moves total - 5 is -2 and the step goes to the end.
    case IDC_NEXT_FAST: step = step <= total - 5 ? step + 5 : total; if (analyse) m_ChessBoard.GetAnalysis().NextFast(); break;
    case IDC_GOTO: {
      WCHAR typed[4] = {};
      GetDlgItemText(IDC_STEP, typed, 4);
      int number = 0;
      // Reads leading digits of at most three typed characters. An empty edit gives 0, the empty
      // board; 80 in a game of 50 moves is brought down to 50.
      for (const WCHAR* c = typed; *c >= u'0' && *c <= u'9'; ++c) number = number * 10 + (*c - u'0');
      step = BYTE(number);
      if (step > total) step = total;
      if (analyse) m_ChessBoard.GetAnalysis().Goto(BYTE(step));
      break;
    }
    default: return;
  }
  ShowViewStep(BYTE(step));
}

void CDlgManualAnalyse::OnBnClickedAnalyse() {
  // The button names the mode it leads to, not the current one. Leaving the analysis returns the
  // view to the last move of the game.
  const bool analyse = !m_ChessBoard.IsAnalyseMode();
  m_ChessBoard.SetAnalyseMode(analyse);
  if (analyse) {
    m_btAnalyse.SetWindowText(TEXT("观看模式"));
  } else {
    m_btAnalyse.SetWindowText(TEXT("分析模式"));
    ShowViewStep(m_GameLogic.GetTotalStepCount());
  }
  // The option is read from the profile again here, so a change made meanwhile takes effect.
  m_ChessBoard.ShowFocus(ShowFocusOption());
}

CString CDlgManualAnalyse::GetDefaultFileName() const {
  const CString first = FixedText(m_szPlayer1, LEN_MANUAL_NAME), second = FixedText(m_szPlayer2, LEN_MANUAL_NAME);
  CString name;
  // Needs both names; if one is missing, the suggestion stays empty.
  if (!first.IsEmpty() && !second.IsEmpty()) name.Format(TEXT("%s VS %s"), first.GetString(), second.GetString());
  return name;
}

bool CDlgManualAnalyse::SaveManual(const CString& path) {
  // The extension picks the format, in either letter case, so "game.LIB" is saved as a library.
  // Another extension, or none, writes nothing and returns false.
  const int dot = path.ReverseFind(u'.');
  const CString extension = dot >= 0 ? path.Mid(dot + 1) : CString();
  const CDArray<tagStoneInfo>& moves = m_GameLogic.m_ChessManualArray;
  if (extension.CompareNoCase(u"lib") == 0) return LibraryRecord::Save(path, moves) == LibraryRecord::SAVED;
  if (extension.CompareNoCase(u"cm") != 0) return false;
  ManualFile file;
  // The file is created before the titles are asked for, so a path that cannot be written is
  // reported before the user types anything.
  if (!file.Create(path)) {
    AfxMessageBox(ManualFile::GetCreateFailedText(), MB_ICONHAND);
    return false;
  }
  UseStonewickResources();
  CDlgManualSave titles;
  const bool named = titles.DoModal() == 0;
  // Restored as soon as the title dialog is done, before the file is written.
  AfxSetResourceHandle(m_hResourceModule);
  // Without titles the game is still written, with both texts empty.
  return file.Write(moves, named ? titles.GetManualTitle() : CString(), named ? titles.GetManualInfo() : CString());
}

void CDlgManualAnalyse::OnBnClickedSave() {
  CManualFileDialog dialog(false, u"Save", u"通用五子棋棋谱文件（*.lib)|*.lib|Kestrimo棋谱文件（*.cm)|*.cm||",
                           LastSavePath());
  // The suggested name; the dialog gives back the path chosen.
  dialog.m_strPath = GetDefaultFileName();
  if (dialog.DoModal() != IDOK) return;
  // Remembered whatever the save returns, so the next dialog is given this path.
  LastSavePath() = dialog.GetPathName();
  SaveManual(dialog.GetPathName());
}

// Hides without calling the base, so the dialog is not ended and the loaded game is still there
// when it is shown again.
void CDlgManualAnalyse::OnOK() { ShowWindow(SW_HIDE); }

BOOL CDlgManualAnalyse::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  // Other notifications, such as text changes in the edits, go to the base before the id is looked
  // at.
  if (HIWORD(wParam) != BN_CLICKED) return CSkinDialog::OnCommand(wParam, lParam);
  switch (id) {
    case IDC_CLOSE: ShowWindow(SW_HIDE); return TRUE;
    case IDC_MY_MANUALS: OnBnClickedMyManuals(); return TRUE;
    case IDC_FIND_MANUALS: OnBnClickedFindManuals(); return TRUE;
    case IDC_ANALYSE: OnBnClickedAnalyse(); return TRUE;
    case IDC_SAVE: OnBnClickedSave(); return TRUE;
    case IDC_FIRST:
    case IDC_LAST:
    case IDC_PREVIOUS_FAST:
    case IDC_PREVIOUS:
    case IDC_NEXT:
    case IDC_NEXT_FAST:
    case IDC_GOTO: StepTo(id); return TRUE;
    default: return CSkinDialog::OnCommand(wParam, lParam);
  }
}

BOOL CDlgManualAnalyse::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header != nullptr && header->idFrom == UINT_PTR(IDC_MANUAL_LIST) && header->code == LVN_ITEMCHANGED) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
    // Just the row that gains both selection and focus loads a game, so the row being left does
    // not send a request of its own.
    if (change->uNewState == (LVIS_SELECTED | LVIS_FOCUSED)) {
      if (const tagManualListItem* item = m_ManualList.GetRowRecord(change->iItem)) {
        m_dwManualID = item->dwManualID;
        m_dwSecondValue = item->dwManualKey;
        StartRequest(SUB_GP_QUERY_MANUAL);
        m_ManualList.Invalidate();
      }
    }
  }
  // The base sees every notification, including those handled above.
  return CSkinDialog::OnNotify(wParam, lParam, pResult);
}

LRESULT CDlgManualAnalyse::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LHIT_CHESSBOARD || message == WM_RHIT_CHESSBOARD) {
    // In watching mode a left click steps forward and a right click back. In analyse mode the
    // message is used up here without a step, so clicks do not move the replay.
    if (!m_ChessBoard.IsAnalyseMode()) StepTo(message == WM_LHIT_CHESSBOARD ? IDC_NEXT : IDC_PREVIOUS);
    return 0;
  }
  return CSkinDialog::WindowProc(message, wParam, lParam);
}

BOOL CDlgManualAnalyse::PreTranslateMessage(MSG* pMsg) {
  if (SwallowDialogKeys(pMsg)) return TRUE;
  return CSkinDialog::PreTranslateMessage(pMsg);
}
