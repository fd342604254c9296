/*
 * Edits one match record in a modal form. OnInitDialog spreads m_MatchInfo over the controls, and
 * ReadForm gathers them back when the manager presses create or modify. The dialog's result tells
 * the caller which of the five actions was chosen; nothing is sent from here. Cancelling the match
 * and setting or clearing the room skip ReadForm and ask for confirmation instead. Combo choices
 * are the exception to this order: they reach the record as soon as they change.
 */
#include "lobby/services/CDlgMatchManager.h"

#include <cstring>

#include "lobby/base/ComboItemValue.h"
#include "lobby/base/FixedText.h"
#include "lobby/base/ServiceMission.h"
#include "lobby/services/CDlgSociety.h"
#include "lobby/services/FormCombo.h"
#include "lobby/services/IServiceHost.h"
#include "platform/cordwain/CInformation.h"

namespace {

constexpr int FORM_WIDTH = 545;
constexpr int FORM_HEIGHT = 534;

struct tagFlagBox {
  UINT id;
  DWORD flag;
};
// Both OnInitDialog and ReadForm walk this table, so a new flag box needs only a row here to be
// shown and stored.
constexpr tagFlagBox kFlagBoxes[] = {
    {IDC_MANAGER_NO_GUESS, MATCH_FLAG_NO_GUESS},       {IDC_MANAGER_SOFTWARE_CHECK, MATCH_FLAG_SOFTWARE_CHECK},
    {IDC_MANAGER_NO_HALL_CHAT, MATCH_FLAG_NO_HALL_CHAT}, {IDC_MANAGER_NO_BETTING, MATCH_FLAG_NO_BETTING},
    {IDC_MANAGER_HIDE_MANUALS, MATCH_FLAG_HIDE_MANUALS},
};

// The combos that ReadForm stores. A new one also needs its items in FillCombos, a case in
// StoreComboValue and one in OnCommand.
constexpr UINT kComboIDs[] = {IDC_MANAGER_TYPE,        IDC_MANAGER_STATUS,      IDC_MANAGER_FORMAT,
                              IDC_MANAGER_RULE,        IDC_MANAGER_MAX_PLAYERS, IDC_MANAGER_MIN_PLAYERS,
                              IDC_MANAGER_CONDITION};

}  // namespace

// The record starts with the defaults of a new match. The societies are copied once, so rows
// loaded later do not appear in this form.
CDlgMatchManager::CDlgMatchManager(CWnd* parent) : CSkinDialog(IDD_MATCH_MANAGER, parent) {
  m_MatchInfo = NewMatchInfo();
  m_KnownSocieties = LoadedSocieties();
}

// Copies the ids and names from the society page's list. The result is empty both without a
// service host and when that list has no rows; OnInitDialog treats the two alike.
std::vector<tagKnownSociety> CDlgMatchManager::LoadedSocieties() {
  std::vector<tagKnownSociety> societies;
  IServiceHost* host = IServiceHost::GetInstance();
  if (host == nullptr)
    return societies;
  const CSocietyRankListCtrl& list = host->GetDlgSociety().GetSocietyList().GetSocietyListCtrl();
  for (int i = 0; i < list.GetRecordCount(); ++i) {
    const tagSocietyRankItem* item = list.GetRecord(i);
    societies.push_back({item->dwSocietyID, FixedText(item->szSocietyName, SOCIETY_NAME_LENGTH)});
  }
  return societies;
}

// Fields not set here are zero, so the type and format, whose items start at 1, begin with a value
// that no item has.
tagMatchInfo CDlgMatchManager::NewMatchInfo() {
  tagMatchInfo info{};
  // Index of the add-time radio: 0 is whole time, 1 byo-yomi, 2 added time.
  info.cbTimeMode = 2;
  info.wMaxPlayers = 200;
  info.wBaseTime = 30;
  info.wByoYomiMinutes = 5;
  info.wByoYomiMoves = 10;
  info.wAddSeconds = 30;
  return info;
}

void CDlgMatchManager::DoDataExchange(CDataExchange* dx) {
  CSkinDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_MANAGER_SOCIETIES, m_EditSocieties);
  DDX_Control(dx, IDC_MANAGER_LOOKUP, m_EditLookup);
  DDX_Control(dx, IDC_MANAGER_BASE_SPIN, m_SpinBase);
  DDX_Control(dx, IDC_MANAGER_MINUTES_SPIN, m_SpinMinutes);
  DDX_Control(dx, IDC_MANAGER_MOVES_SPIN, m_SpinMoves);
  DDX_Control(dx, IDC_MANAGER_SECONDS_SPIN, m_SpinSeconds);
  DDX_Control(dx, IDC_MANAGER_CREATE, m_btCreate);
  DDX_Control(dx, IDC_MANAGER_MODIFY, m_btModify);
  DDX_Control(dx, IDC_MANAGER_CANCEL, m_btCancel);
  DDX_Control(dx, IDC_MANAGER_SET_ROOM, m_btSetRoom);
  DDX_Control(dx, IDC_MANAGER_CLEAR_ROOM, m_btClearRoom);
}

// The items come first, since a value can only be selected once its item exists. The number beside
// each text is what the record stores, not its position: the second rule in the list has the value
// 5.
void CDlgMatchManager::FillCombos() {
  FillComboItems(this, IDC_MANAGER_TYPE,
                 {{TEXT("系统快棋赛"), 1}, {TEXT("自定义比赛"), 2}, {TEXT("天下第一Kestrimo"), 3},
                  {TEXT("社团挑战赛"), 4}, {TEXT("社团交流赛"), 5}});
  FillComboItems(this, IDC_MANAGER_STATUS,
                 {{TEXT("申请中"), 0}, {TEXT("报名中"), 1}, {TEXT("准备中"), 2}, {TEXT("进行中(可报名)"), 3},
                  {TEXT("进行中(不可报名)"), 4}, {TEXT("预赛"), 5}, {TEXT("32进16"), 6},
                  {TEXT("八分之一决赛"), 7}, {TEXT("四分之一决赛"), 8}, {TEXT("半决赛"), 9}, {TEXT("决赛"), 10},
                  {TEXT("结束"), 98}, {TEXT("取消"), 99}});
  FillComboItems(this, IDC_MANAGER_FORMAT,
                 {{TEXT("单败淘汰制"), 1}, {TEXT("单循环制"), 2}, {TEXT("瑞士积分制"), 3}, {TEXT("个人番棋制"), 4},
                  {TEXT("团体对抗赛"), 5}, {TEXT("团体擂台赛"), 6}, {TEXT("自定义赛制"), 7}});
  FillComboItems(this, IDC_MANAGER_RULE,
                 {{TEXT("三手交换五手多打规则"), 0}, {TEXT("三手交换五手两打规则"), 5}, {TEXT("索索夫规则"), 1},
                  {TEXT("塔拉-山口规则"), 2}, {TEXT("连换规则"), 3}, {TEXT("无禁手一手交换规则"), 8},
                  {TEXT("无禁手两次交换规则"), 9}, {TEXT("上海规则"), 4}, {TEXT("有禁手规则"), 6},
                  {TEXT("无禁手规则"), 7}, {TEXT("无禁手连换规则"), 10}, {TEXT("其他规则"), 11}});
  FillComboItems(this, IDC_MANAGER_MAX_PLAYERS,
                 {{TEXT("16"), 16}, {TEXT("32"), 32}, {TEXT("64"), 64}, {TEXT("128"), 128}, {TEXT("200"), 200}});
  FillComboItems(this, IDC_MANAGER_MIN_PLAYERS, {{TEXT("4"), 4}, {TEXT("8"), 8}});
  FillComboItems(this, IDC_MANAGER_CONDITION,
                 {{TEXT("无限制"), 0}, {TEXT("指定社团的成员"), 1}, {TEXT("指定参赛用户"), 2}});

  const tagMatchInfo& info = m_MatchInfo;
  SetComboItemValue(this, IDC_MANAGER_TYPE, info.cbMatchType);
  SetComboItemValue(this, IDC_MANAGER_STATUS, info.cbMatchStatus);
  SetComboItemValue(this, IDC_MANAGER_FORMAT, info.cbMatchFormat);
  SetComboItemValue(this, IDC_MANAGER_RULE, info.cbMatchRule);
  SetComboItemWord(this, IDC_MANAGER_MAX_PLAYERS, info.wMaxPlayers);
  // The field is a word, but the items 4 and 8 fit the byte that this helper takes.
  SetComboItemValue(this, IDC_MANAGER_MIN_PLAYERS, BYTE(info.wMinPlayers));
  SetComboItemValue(this, IDC_MANAGER_CONDITION, info.cbCondition);
}

BOOL CDlgMatchManager::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  SetWindowPos(nullptr, 0, 0, FORM_WIDTH, FORM_HEIGHT, SWP_NOMOVE | SWP_NOZORDER);
  // Each limit is one below the length of its field, leaving room for the terminating zero: 23
  // characters for the 24 of the name.
  SendDlgItemMessage(IDC_MANAGER_NAME, EM_LIMITTEXT, 23);
  SendDlgItemMessage(IDC_MANAGER_START_TIME, EM_LIMITTEXT, 31);
  SendDlgItemMessage(IDC_MANAGER_ROOM, EM_LIMITTEXT, 15);
  SendDlgItemMessage(IDC_MANAGER_DESCRIPTION, EM_LIMITTEXT, 47);
  m_EditSocieties.LimitText(127);
  m_EditLookup.SetReadOnly(TRUE);
  SetWindowText(TEXT("比赛管理"));

  FillCombos();
  SetDlgItemText(IDC_MANAGER_NAME, FixedText(m_MatchInfo.szMatchName, 24));
  SetDlgItemText(IDC_MANAGER_START_TIME, FixedText(m_MatchInfo.szStartTime, 32));
  SetDlgItemText(IDC_MANAGER_ROOM, FixedText(m_MatchInfo.szRoomName, 16));
  SetDlgItemText(IDC_MANAGER_DESCRIPTION, FixedText(m_MatchInfo.szDescription, 48));
  CString fee;
  fee.Format(TEXT("%d"), int(m_MatchInfo.lSignUpFee));
  SetDlgItemText(IDC_MANAGER_FEE, fee);
  for (const tagFlagBox& box : kFlagBoxes)
    CheckDlgButton(int(box.id), (m_MatchInfo.dwMatchFlags & box.flag) != 0 ? BST_CHECKED : BST_UNCHECKED);
  ShowSocieties(m_MatchInfo.cbCondition == MATCH_CONDITION_SOCIETIES);

  const UINT radios[] = {IDC_MANAGER_WHOLE_TIME, IDC_MANAGER_BYO_YOMI, IDC_MANAGER_ADD_TIME};
  // The mode indexes the array above, so a larger value must not get through. No radio is selected
  // for it, and ReadForm keeps the stored mode while none is checked.
  if (m_MatchInfo.cbTimeMode <= 2)
    SelectTimeMode(radios[m_MatchInfo.cbTimeMode]);
  m_SpinBase.SetRange32(1, 300);
  m_SpinMinutes.SetRange32(1, 99);
  m_SpinMoves.SetRange32(1, 99);
  m_SpinSeconds.SetRange32(1, 300);
  const struct {
    UINT edit;
    WORD value;
  } times[] = {{IDC_MANAGER_BASE_TIME, m_MatchInfo.wBaseTime},
               {IDC_MANAGER_BYO_MINUTES, m_MatchInfo.wByoYomiMinutes},
               {IDC_MANAGER_BYO_MOVES, m_MatchInfo.wByoYomiMoves},
               {IDC_MANAGER_ADD_SECONDS, m_MatchInfo.wAddSeconds}};
  for (const auto& time : times) {
    CString text;
    text.Format(TEXT("%d"), int(time.value));
    SetDlgItemText(int(time.edit), text);
  }

  // Create mode offers only the create button; otherwise the four actions on an existing match are
  // offered instead.
  const bool create = m_cbMode == MODE_CREATE;
  m_btCreate.EnableWindow(create);
  for (CSkinButton* button : {&m_btModify, &m_btCancel, &m_btSetRoom, &m_btClearRoom})
    button->EnableWindow(!create);

  // One line per society, such as "[12]" followed by its name, for the manager to consult while
  // filling in the societies.
  CString lookup;
  for (const tagKnownSociety& society : m_KnownSocieties)
    lookup.AppendFormat(TEXT("[%d]%s\n"), int(society.dwSocietyID), static_cast<LPCTSTR>(society.strName));
  if (m_KnownSocieties.empty())
    ShowFormMessage(TEXT("需要先加载社团信息"), MB_ICONQUESTION);
  else
    m_EditLookup.SetWindowText(lookup);
  return TRUE;
}

// Shows or hides the societies and the lookup with their labels. The text is taken from the record
// each time, so typing that ReadForm has not stored yet is replaced when the condition changes.
void CDlgMatchManager::ShowSocieties(bool shown) {
  for (UINT id : {IDC_MANAGER_SOCIETIES, IDC_MANAGER_LOOKUP, IDC_MANAGER_SOCIETIES_LABEL, IDC_MANAGER_LOOKUP_LABEL})
    if (CWnd* control = GetDlgItem(int(id)))
      control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  m_EditSocieties.SetWindowText(shown ? FixedText(m_MatchInfo.szSocieties, 128) : CString());
}

void CDlgMatchManager::SelectTimeMode(UINT radio) {
  // Checks one radio and clears the others between the two end ids, so the three ids must stay in
  // one run with whole time first and added time last.
  CheckRadioButton(int(IDC_MANAGER_WHOLE_TIME), int(IDC_MANAGER_ADD_TIME), int(radio));
  const bool byoYomi = radio == IDC_MANAGER_BYO_YOMI;
  const bool addTime = radio == IDC_MANAGER_ADD_TIME;
  // Base time applies to every mode. The move and minute fields open only for byo-yomi and the
  // seconds only for added time; disabled fields keep their numbers, and ReadForm still reads
  // them.
  const struct {
    UINT id;
    bool enabled;
  } controls[] = {{IDC_MANAGER_BASE_TIME, true},        {IDC_MANAGER_BASE_SPIN, true},
                  {IDC_MANAGER_BYO_MINUTES, byoYomi},   {IDC_MANAGER_MINUTES_SPIN, byoYomi},
                  {IDC_MANAGER_BYO_MOVES, byoYomi},     {IDC_MANAGER_MOVES_SPIN, byoYomi},
                  {IDC_MANAGER_ADD_SECONDS, addTime},   {IDC_MANAGER_SECONDS_SPIN, addTime}};
  for (const auto& control : controls)
    if (CWnd* window = GetDlgItem(int(control.id)))
      window->EnableWindow(control.enabled);
}

// Moves one combo's choice into the record. When the combo gives no value, the field keeps what it
// had.
void CDlgMatchManager::StoreComboValue(UINT id) {
  // Handled apart because its value is read as a word, while the other combos give a byte.
  if (id == IDC_MANAGER_MAX_PLAYERS) {
    WORD players = 0;
    if (GetComboItemWord(this, id, &players))
      m_MatchInfo.wMaxPlayers = players;
    return;
  }
  BYTE value = 0;
  if (!GetComboItemValue(this, id, &value))
    return;
  switch (id) {
    case IDC_MANAGER_TYPE: m_MatchInfo.cbMatchType = value; break;
    case IDC_MANAGER_STATUS: m_MatchInfo.cbMatchStatus = value; break;
    case IDC_MANAGER_FORMAT: m_MatchInfo.cbMatchFormat = value; break;
    case IDC_MANAGER_RULE: m_MatchInfo.cbMatchRule = value; break;
    case IDC_MANAGER_MIN_PLAYERS: m_MatchInfo.wMinPlayers = value; break;
    case IDC_MANAGER_CONDITION: m_MatchInfo.cbCondition = value; break;
    default: break;
  }
}

void CDlgMatchManager::OnComboChanged(UINT id) {
  // Stored first, because the check below reads the new condition from the record.
  StoreComboValue(id);
  if (id == IDC_MANAGER_CONDITION)
    ShowSocieties(m_MatchInfo.cbCondition == MATCH_CONDITION_SOCIETIES);
}

// Writes every control into the record and answers whether name, start time and description are
// all filled; the room and the fee may stay blank. The record is changed even when the answer is
// false, but the form then stays open and the next press reads everything again.
bool CDlgMatchManager::ReadForm() {
  // The combos go first: the condition they store decides below whether the societies are read.
  for (UINT id : kComboIDs)
    StoreComboValue(id);
  // Only the bits in the table are set or cleared; other bits of dwMatchFlags pass through
  // unchanged.
  for (const tagFlagBox& box : kFlagBoxes) {
    if (IsDlgButtonChecked(int(box.id)) == BST_CHECKED)
      m_MatchInfo.dwMatchFlags |= box.flag;
    else
      m_MatchInfo.dwMatchFlags &= ~box.flag;
  }
  CString text;
  if (m_MatchInfo.cbCondition == MATCH_CONDITION_SOCIETIES) {
    m_EditSocieties.GetWindowText(text);
    CopyFixedText(m_MatchInfo.szSocieties, 128, text);
  } else {
    // Any other condition wipes the list, so the record does not carry societies that no longer
    // apply.
    std::memset(m_MatchInfo.szSocieties, 0, sizeof m_MatchInfo.szSocieties);
  }
  CString name, start, room, description;
  GetDlgItemText(IDC_MANAGER_NAME, name);
  GetDlgItemText(IDC_MANAGER_START_TIME, start);
  GetDlgItemText(IDC_MANAGER_ROOM, room);
  GetDlgItemText(IDC_MANAGER_DESCRIPTION, description);
  CopyFixedText(m_MatchInfo.szMatchName, 24, name);
  CopyFixedText(m_MatchInfo.szStartTime, 32, start);
  CopyFixedText(m_MatchInfo.szRoomName, 16, room);
  CopyFixedText(m_MatchInfo.szDescription, 48, description);
  GetDlgItemText(IDC_MANAGER_FEE, text);
  m_MatchInfo.lSignUpFee = LONG(ReadLeadingNumber(text));
  // Zero means that no radio is checked. Otherwise the distance from the first id is the mode:
  // with consecutive ids, byo-yomi gives 1 and added time 2, the same order as the array in
  // OnInitDialog.
  const int radio = GetCheckedRadioButton(int(IDC_MANAGER_WHOLE_TIME), int(IDC_MANAGER_ADD_TIME));
  if (radio != 0)
    m_MatchInfo.cbTimeMode = BYTE(radio - int(IDC_MANAGER_WHOLE_TIME));
  // The fields are packed: each is written as a whole value.
  const auto readTime = [&](UINT edit) {
    GetDlgItemText(int(edit), text);
    return WORD(ReadLeadingNumber(text));
  };
  m_MatchInfo.wBaseTime = readTime(IDC_MANAGER_BASE_TIME);
  m_MatchInfo.wByoYomiMinutes = readTime(IDC_MANAGER_BYO_MINUTES);
  m_MatchInfo.wByoYomiMoves = readTime(IDC_MANAGER_BYO_MOVES);
  m_MatchInfo.wAddSeconds = readTime(IDC_MANAGER_ADD_SECONDS);
  return !name.IsEmpty() && !start.IsEmpty() && !description.IsEmpty();
}

// Closes the form with that result on yes; any other answer leaves it open with its contents.
void CDlgMatchManager::Confirm(LPCTSTR question, int result) {
  if (ShowFormMessage(question, MB_ICONQUESTION | MB_YESNO) == IDYES)
    EndDialog(result);
}

BOOL CDlgMatchManager::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  switch (id) {
    case IDC_MANAGER_TYPE:
    case IDC_MANAGER_STATUS:
    case IDC_MANAGER_FORMAT:
    case IDC_MANAGER_RULE:
    case IDC_MANAGER_MAX_PLAYERS:
    case IDC_MANAGER_MIN_PLAYERS:
    case IDC_MANAGER_CONDITION:
      // A combo also reports focus, opening and closing; those are swallowed, and only a new
      // selection is stored.
      if (HIWORD(wParam) == CBN_SELCHANGE)
        OnComboChanged(id);
      return TRUE;
    case IDC_MANAGER_WHOLE_TIME:
    case IDC_MANAGER_BYO_YOMI:
    case IDC_MANAGER_ADD_TIME:
      SelectTimeMode(id);
      return TRUE;
    case IDC_MANAGER_CREATE:
    case IDC_MANAGER_MODIFY:
      // The form closes only on a complete record, so the caller never gets a create or modify
      // result with an empty name, start time or description.
      if (ReadForm())
        EndDialog(id == IDC_MANAGER_CREATE ? MATCH_FORM_CREATE : MATCH_FORM_MODIFY);
      else
        ShowFormMessage(TEXT("请输入完整信息"), MB_ICONERROR);
      return TRUE;
    case IDC_MANAGER_CANCEL:
      // Closes without ReadForm, as do the two room actions: text, flags and times edited in the
      // form do not reach the record, though combo changes already have.
      Confirm(TEXT("确定要取消该比赛?"), MATCH_FORM_CANCEL);
      return TRUE;
    case IDC_MANAGER_SET_ROOM:
      Confirm(TEXT("确定要在当前房间设置比赛?"), MATCH_FORM_SET_ROOM);
      return TRUE;
    case IDC_MANAGER_CLEAR_ROOM:
      Confirm(TEXT("确定要取消当前房间比赛设置?"), MATCH_FORM_CLEAR_ROOM);
      return TRUE;
    default:
      return CSkinDialog::OnCommand(wParam, lParam);
  }
}

// The form's messages and questions all pass through here, and Confirm relies on the pressed
// button being returned.
int CDlgMatchManager::ShowFormMessage(LPCTSTR text, UINT type) {
  return ServiceMission::ShowBox(this, text, type, 0);
}
