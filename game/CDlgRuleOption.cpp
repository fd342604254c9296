/*
 * Edits the rule record of a game table in a modeless window and answers the engine with agree or
 * refuse. m_GameRuleInfo holds the state: a choice that affects other controls changes the record
 * and calls UpdateRuleControls, which sets the controls from it and restarts the countdown. OnOK
 * goes the other way: it reads the controls into the record, checks seats, ranges and fees, and
 * only then sends WM_GAME_RULE_AGREE. Cancelling sends WM_GAME_RULE_REFUSE. The record outlives
 * the window, so SetRuleInfo may be called before Create.
 */
#include "game/CDlgRuleOption.h"

#include <cstdlib>
#include <cstring>

#include "game/CChessBoard.h"
#include "game/CGameClientEngine.h"
#include "game/CGameClientView.h"
#include "game/DialogLayout.h"
#include "game/DialogValues.h"
#include "platform/cordwain/CInformation.h"
#include "platform/cordwain/CRichEditMessage.h"
#include "platform/cordwain/CDlgBrowser.h"
#include "platform/cordwain/SiteAddress.h"
#include "platform/mfc/CFont.h"
#include "platform/mfc/CPaintDC.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/tablecraft/CGameFrame.h"
#include "platform/tablecraft/CGameFrameWnd.h"
#include "platform/rosterly/IClientUserItem.h"

namespace {

constexpr UINT_PTR IDI_COUNTDOWN = 10;
constexpr UINT IDB_RULE_BACK = 1000;
constexpr UINT IDB_RULE_AGREE = 1002;
constexpr UINT IDB_RULE_REFUSE = 1003;
constexpr COLORREF kBackColor = 0xF0F0F0;
constexpr COLORREF kTextColor = 0x273C50;
constexpr COLORREF kRegionKey = 0xFF00FF;
// The caption band at the top of the background picture.
constexpr int kCaptionHeight = 32;
constexpr int kCaptionIndent = 14;
constexpr COLORREF kCaptionTextColor = RGB(255, 255, 255);
// The command of the button "规则介绍" to the game frame's window.
constexpr TCHAR kPlayGuidePage[] = u"/introduction/additionalrule";

// Some groups must keep consecutive ids: subtracting the first radio's id gives the mode
// (IDC_TIME_BYOYOMI, 1019 - 1018 = 1), and the payer boxes are reached as IDC_PAY_CHAIR0 plus the
// chair.
enum : UINT {
  IDC_DESCRIPTION = 362, IDC_RULE_TYPE = 1010, IDC_PERIOD_MINUTES = 1011, IDC_PERIOD_MOVES = 1012,
  IDC_ADD_SECONDS = 1013, IDC_BASE_MINUTES = 1014, IDC_BLACK_NAME = 1015, IDC_WHITE_NAME = 1016, IDC_SWAP_CHAIRS = 1017,
  IDC_TIME_ABSOLUTE = 1018, IDC_TIME_BYOYOMI = 1019, IDC_TIME_INCREMENT = 1020, IDC_FEE = 1021, IDC_STAKE = 1022,
  IDC_SPIN_ADD = 1036, IDC_SPIN_MOVES = 1037, IDC_SPIN_PERIOD = 1038, IDC_SPIN_BASE = 1039, IDC_GAME_MODE = 1040,
  IDC_SPIN_FEE = 1044, IDC_FIRST_AUTO = 1046, IDC_FIRST_CUSTOM = 1047, IDC_FEE_LABEL = 1048, IDC_FEE_UNIT = 1049,
  IDC_PAY_CHAIR0 = 1050, IDC_PAY_CHAIR1 = 1051, IDC_PAYER_LABEL = 1052, IDC_RULE_INTRO = 1053,
  IDC_SPIN_STAKE = 1055, IDC_STAKE_LABEL = 1056, IDC_STAKE_UNIT = 1057, IDC_NO_ASSISTANT = 1058,
  IDC_NO_SPECTATOR_CHAT = 1059, IDC_NO_SPECTATOR_BET = 1060, IDC_GUIDANCE = 1061, IDC_STAKES = 1062,
  IDC_PLAY_GUIDE = 1063, IDC_UNDO_LIMIT = 1064,
};

// The controls' pixel places on the background picture.
constexpr tagControlPlace kPlaces[] = {
    {1054, 23, 41, 104, 14}, {362, 23, 60, 350, 18}, {1046, 51, 108, 72, 15}, {1047, 233, 108, 107, 15},
    {1030, 24, 137, 36, 18}, {1015, 63, 134, 99, 18}, {1031, 171, 137, 38, 18}, {1016, 209, 134, 99, 18},
    {1017, 314, 134, 57, 18}, {1043, 24, 182, 50, 15}, {1040, 117, 179, 141, 160}, {1045, 24, 209, 50, 15},
    {1010, 117, 206, 186, 160}, {1053, 314, 207, 57, 18}, {1032, 24, 254, 68, 15}, {1014, 117, 252, 56, 18},
    {1039, 173, 252, 17, 18}, {1042, 204, 254, 45, 15}, {1020, 24, 281, 60, 15}, {1035, 117, 284, 60, 15},
    {1013, 180, 281, 56, 18}, {1036, 236, 281, 17, 18}, {1041, 264, 284, 30, 14}, {1019, 24, 311, 60, 15},
    {1011, 117, 311, 56, 18}, {1038, 173, 311, 17, 18}, {1033, 203, 314, 53, 15}, {1012, 267, 311, 56, 18},
    {1037, 323, 311, 17, 18}, {1034, 351, 314, 21, 15}, {1018, 24, 339, 72, 15}, {1062, 24, 381, 59, 17},
    {1056, 120, 384, 41, 15}, {1022, 162, 381, 56, 18}, {1055, 219, 381, 17, 18}, {1057, 243, 384, 27, 15},
    {1063, 314, 381, 57, 18}, {1061, 24, 413, 59, 17}, {1048, 120, 416, 41, 15}, {1021, 162, 413, 56, 18},
    {1044, 219, 413, 17, 18}, {1049, 243, 416, 27, 15}, {1052, 41, 435, 50, 15}, {1050, 102, 435, 131, 15},
    {1051, 246, 435, 135, 15}, {1058, 24, 473, 159, 17}, {1064, 216, 473, 143, 17}, {1059, 24, 501, 143, 17},
    {1060, 216, 501, 144, 17}, {1, 102, 536, 63, 27}, {2, 231, 536, 63, 27},
};

// Index i means the same time field in kTimeEdits, kTimeSpins, kTimeRanges, m_edTimes, m_spTimes
// and SetTimeField, so a change of order must be made in all of them.
constexpr UINT kTimeEdits[4] = {IDC_BASE_MINUTES, IDC_PERIOD_MINUTES, IDC_PERIOD_MOVES, IDC_ADD_SECONDS};
constexpr UINT kTimeSpins[4] = {IDC_SPIN_BASE, IDC_SPIN_PERIOD, IDC_SPIN_MOVES, IDC_SPIN_ADD};
constexpr int kTimeRanges[4][2] = {{1, 300}, {1, 99}, {1, 99}, {1, 300}};
constexpr UINT kFeeControls[] = {IDC_FEE, IDC_SPIN_FEE, IDC_FEE_LABEL, IDC_FEE_UNIT,
                                 IDC_PAY_CHAIR0, IDC_PAY_CHAIR1, IDC_PAYER_LABEL};
constexpr UINT kStakeControls[] = {IDC_STAKE, IDC_SPIN_STAKE, IDC_STAKE_LABEL, IDC_STAKE_UNIT};
constexpr UINT kOptionBoxes[4] = {IDC_NO_ASSISTANT, IDC_UNDO_LIMIT, IDC_NO_SPECTATOR_CHAT, IDC_NO_SPECTATOR_BET};
constexpr DWORD kOptionBits[4] = {RULE_FLAG_NO_ASSISTANT, RULE_FLAG_UNDO_LIMIT, RULE_FLAG_NO_SPECTATOR_CHAT,
                                  RULE_FLAG_NO_SPECTATOR_BET};
constexpr UINT kTimeRadios[3] = {IDC_TIME_ABSOLUTE, IDC_TIME_BYOYOMI, IDC_TIME_INCREMENT};
// The time edits each timing mode uses, bits of kTimeEdits.
constexpr unsigned kTimeModeEdits[3] = {0x1, 0x7, 0x9};

struct tagRuleEntry {
  const TCHAR* name;
  BYTE code;
};
constexpr tagRuleEntry kMatchModes[] = {{u"比赛模式", GAME_MODE_MATCH}, {u"讲解分析", GAME_MODE_LECTURE}};
constexpr tagRuleEntry kRoomModes[] = {{u"练习模式", GAME_MODE_PRACTICE},
                                       {u"四人联棋", GAME_MODE_FOUR_PLAYER},
                                       {u"讲解分析", GAME_MODE_LECTURE}};

template <std::size_t N>
void FillBox(CComboBox& box, const tagRuleEntry (&entries)[N]) {
  box.ResetContent();
  for (const tagRuleEntry& entry : entries) box.SetItemData(box.AddString(entry.name), entry.code);
}

// The packed record's time fields by index, in the order of kTimeEdits.
void SetTimeField(tagGameRuleInfo& rule, int index, WORD value) {
  switch (index) {
    case 0: rule.wBaseMinutes = value; break;
    case 1: rule.wPeriodMinutes = value; break;
    case 2: rule.wPeriodMoves = value; break;
    default: rule.wAddSeconds = value; break;
  }
}

CString Decimal(long long value) {
  CString text;
  text.Format(u"%lld", value);
  return text;
}

INT64 OwnSilver() {
  CGlobalUserInfo* info = CGlobalUserInfo::GetInstance();
  return info ? info->GetGlobalUserData()->lSilver : 0;
}

}  // namespace

CDlgRuleOption::CDlgRuleOption() : CDialog(IDD_RULE_OPTION), m_GameRuleInfo(GameRule::DialogDefault()) {}

// Destroys the window while this object is still complete, so that this class's OnDestroy runs; a
// base destructor could no longer reach it.
CDlgRuleOption::~CDlgRuleOption() {
  if (GetSafeHwnd()) DestroyWindow();
}

void CDlgRuleOption::Create(CGameClientView* view) {
  // Stored before the window is made, because OnInitDialog runs inside Create and fills the names
  // and modes through the view.
  m_pGameClientView = view;
  UseStonewickResources();
  CDialog::Create(IDD_RULE_OPTION, view);
}

void CDlgRuleOption::ShowDialog() {
  if (!IsCreated()) return;
  ShowWindow(SW_SHOW);
  SetForegroundWindow();
}

void CDlgRuleOption::DestroyDialog() {
  if (IsCreated()) DestroyWindow();
}

void CDlgRuleOption::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_SWAP_CHAIRS, m_btSwap);
  DDX_Control(dx, IDC_RULE_INTRO, m_btRuleIntro);
  DDX_Control(dx, IDC_PLAY_GUIDE, m_btPlayGuide);
  DDX_Control(dx, IDOK, m_btOk);
  DDX_Control(dx, IDCANCEL, m_btCancel);
  DDX_Control(dx, IDC_GAME_MODE, m_cbGameMode);
  DDX_Control(dx, IDC_RULE_TYPE, m_cbRuleType);
  DDX_Control(dx, IDC_DESCRIPTION, m_edDescription);
  DDX_Control(dx, IDC_BLACK_NAME, m_edBlackName);
  DDX_Control(dx, IDC_WHITE_NAME, m_edWhiteName);
  for (int i = 0; i < 4; ++i) {
    DDX_Control(dx, kTimeEdits[i], m_edTimes[i]);
    DDX_Control(dx, kTimeSpins[i], m_spTimes[i]);
  }
  DDX_Control(dx, IDC_FEE, m_edFee);
  DDX_Control(dx, IDC_SPIN_FEE, m_spFee);
  DDX_Control(dx, IDC_STAKE, m_edStake);
  DDX_Control(dx, IDC_SPIN_STAKE, m_spStake);
}

BOOL CDlgRuleOption::OnInitDialog() {
  CDialog::OnInitDialog();
  const HINSTANCE module = UseStonewickResources();
  m_edDescription.LimitText(39);
  // Loaded with the window, which most game windows never open.
  if (m_ImageBack.IsNull()) m_ImageBack.LoadFromResource(module, IDB_RULE_BACK);
  if (!m_ImageBack.IsNull()) {
    CRgn region;
    // After a successful SetWindowRgn the system owns the region, so it is detached from the local
    // CRgn, whose destructor would otherwise delete it.
    if (m_ImageBack.CreateImageRegion(region, kRegionKey)) SetWindowRgn(static_cast<HRGN>(region.Detach()), FALSE);
    SetWindowPos(nullptr, 0, 0, m_ImageBack.GetWidth(), m_ImageBack.GetHeight(), SWP_NOMOVE | SWP_NOZORDER);
  }
  PlaceControls(*this, kPlaces);
  SetWindowText(u"规则设置：");
  m_BackBrush.CreateSolidBrush(kBackColor);
  m_btOk.SetButtonImage(IDB_RULE_AGREE, module);
  m_btCancel.SetButtonImage(IDB_RULE_REFUSE, module);
  // The box offers only the rule family of the room, and it is filled once here, so
  // m_cbRoomRuleType must be set before the window is created.
  m_cbRuleType.ResetContent();
  for (BYTE code : GameRule::RuleFamily(m_cbRoomRuleType))
    m_cbRuleType.SetItemData(m_cbRuleType.AddString(GameRule::RuleName(code)), code);
  for (int i = 0; i < 4; ++i) {
    m_spTimes[i].SetBuddy(&m_edTimes[i]);
    m_spTimes[i].SetRange32(kTimeRanges[i][0], kTimeRanges[i][1]);
  }
  m_spFee.SetBuddy(&m_edFee);
  m_spFee.SetRange32(50, 200);
  m_spStake.SetBuddy(&m_edStake);
  m_spStake.SetRange32(100, 1000);
  m_edDescription.SetWindowText(m_GameRuleInfo.szDescription);
  UpdateRuleControls();
  return TRUE;
}

// Works with or without a window: without one the record is only stored, and OnInitDialog shows it
// later. A rule type that is not set becomes 0, so the rule box has a real code to look for.
void CDlgRuleOption::SetRuleInfo(const tagGameRuleInfo& rule, BYTE matchRoom) {
  std::memset(&m_GameRuleInfo, 0, sizeof(m_GameRuleInfo));
  std::memcpy(&m_GameRuleInfo, &rule, sizeof(m_GameRuleInfo));
  m_cbMatchRoom = matchRoom;
  if (m_GameRuleInfo.cbRuleType == RULE_TYPE_NOT_SET) m_GameRuleInfo.cbRuleType = 0;
  if (IsCreated()) UpdateRuleControls();
}

// Uses the game frame's message box when view, engine and frame are all there, otherwise
// ShowInformation. The text, type and seconds are the same for both, and callers compare the
// answer with IDYES.
int CDlgRuleOption::Box(LPCTSTR text, UINT type, UINT seconds) const {
  const CGameClientEngine* engine = m_pGameClientView ? m_pGameClientView->GetGameEngine() : nullptr;
  CGameFrame* frame = engine ? engine->GetGameFrame() : nullptr;
  return frame ? frame->ShowMessageBox(text, type, seconds) : ShowInformation(text, type, seconds);
}

bool CDlgRuleOption::IsRatedRule() const {
  return m_cbMatchRoom != 1 && m_GameRuleInfo.cbGameMode == GAME_MODE_RATED;
}

IClientUserItem* CDlgRuleOption::ChairUser(WORD chair) const {
  return m_pGameClientView ? m_pGameClientView->GetClientUserItem(chair) : nullptr;
}

WORD CDlgRuleOption::OwnChair() const {
  const CGameClientEngine* engine = m_pGameClientView ? m_pGameClientView->GetGameEngine() : nullptr;
  return engine ? engine->GetMeChairID() : INVALID_CHAIR;
}

// Brings the record into its ranges and returns false when that changed a value. ReadBack uses the
// result to stop an agreement to numbers the user has not seen yet. The lecturer's chairs are set
// before the copy is taken and the description is filtered after the compare, so neither counts as
// a change.
bool CDlgRuleOption::CheckRuleInfo() {
  tagGameRuleInfo& rule = m_GameRuleInfo;
  const WORD own = OwnChair();
  if (rule.cbGameMode == GAME_MODE_LECTURE && own <= 1) {
    // The lecturer gets black and the other chair of the pair 0 and 1 gets white: own chair 1
    // gives white chair 0. The test own <= 1 keeps 1 - own from wrapping for chairs 2 and 3 or
    // INVALID_CHAIR.
    rule.wBlackChair = own;
    rule.wWhiteChair = static_cast<WORD>(1 - own);
  }
  const tagGameRuleInfo before = rule;
  GameRule::ClampToRanges(rule);
  const bool unchanged = std::memcmp(&before, &rule, sizeof(rule)) == 0;
  const int length = GameRule::DescriptionLength(rule);
  CString description(rule.szDescription, length);
  CRichEditMessage::FilterChatString(description);
  // Copied back in place, never past the old length or the filtered one, so the buffer cannot be
  // overrun.
  for (int i = 0; i < length && i < description.GetLength(); ++i) rule.szDescription[i] = description[i];
  return unchanged;
}

void CDlgRuleOption::EnableRoomControls(bool enable) {
  m_edDescription.EnableWindow(enable);
  for (UINT id : kFeeControls) GetDlgItem(id)->EnableWindow(enable);
  for (UINT id : kStakeControls) GetDlgItem(id)->EnableWindow(enable);
  for (UINT id : {IDC_GUIDANCE, IDC_STAKES}) GetDlgItem(id)->EnableWindow(enable);
  for (UINT id : kOptionBoxes) GetDlgItem(id)->EnableWindow(enable);
}

void CDlgRuleOption::EnableFeeControls(bool enable) {
  for (UINT id : kFeeControls) GetDlgItem(id)->EnableWindow(enable);
}

void CDlgRuleOption::EnableStakeControls(bool enable) {
  for (UINT id : kStakeControls) GetDlgItem(id)->EnableWindow(enable);
}

// Match rooms turn an unset or practice mode into match; other rooms turn an unset or match mode
// into practice. This can change both the mode and the fee kind in the record, so
// UpdateRuleControls calls it before the steps that depend on them.
void CDlgRuleOption::FillModeBox() {
  tagGameRuleInfo& rule = m_GameRuleInfo;
  BYTE& mode = rule.cbGameMode;
  const bool rated = IsRatedRule();
  if (m_cbMatchRoom == 1) {
    if (mode == GAME_MODE_NOT_SET || mode == GAME_MODE_PRACTICE) mode = GAME_MODE_MATCH;
    FillBox(m_cbGameMode, kMatchModes);
  } else {
    if (mode == GAME_MODE_NOT_SET || mode == GAME_MODE_MATCH) mode = GAME_MODE_PRACTICE;
    FillBox(m_cbGameMode, kRoomModes);
  }
  EnableRoomControls(m_cbMatchRoom != 1 && !rated);
  m_cbGameMode.EnableWindow(!rated);
  // A rated mode is not among kRoomModes, so the box shows no selection; OnOK must then keep the
  // record's mode instead of reading the box.
  if (rated)
    m_cbGameMode.SetCurSel(-1);
  else
    SelectComboValue(m_cbGameMode, mode);
  // Practice is the only mode with a fee: it shows the payers' names, while the others lose their
  // fee kind and payer marks.
  if (mode == GAME_MODE_PRACTICE) {
    ShowPlayerNames();
    return;
  }
  for (UINT id : {IDC_PAY_CHAIR0, IDC_PAY_CHAIR1}) {
    SetDlgItemText(id, u"");
    CheckDlgButton(id, BST_UNCHECKED);
  }
  rule.cbFeeKind = FEE_KIND_NONE;
  EnableStakeControls(false);
}

// The colour names follow the record's chairs, the payer names follow the chairs themselves. With
// black on chair 1, the black name is that of chair 1 while the first payer is still chair 0, so a
// swap changes the colours only.
void CDlgRuleOption::ShowPlayerNames() {
  if (!IsCreated() || m_pGameClientView == nullptr) return;
  const tagGameRuleInfo& rule = m_GameRuleInfo;
  IClientUserItem* black = ChairUser(rule.wBlackChair);
  IClientUserItem* white = ChairUser(rule.wWhiteChair);
  m_edBlackName.SetWindowText(black ? black->GetNickName() : u"");
  m_edWhiteName.SetWindowText(white ? white->GetNickName() : u"");
  if (rule.cbGameMode != GAME_MODE_PRACTICE) return;
  for (WORD chair = 0; chair < 2; ++chair) {
    IClientUserItem* user = ChairUser(chair);
    SetDlgItemText(IDC_PAY_CHAIR0 + chair, user ? user->GetNickName() : u"");
  }
}

// Sets the controls from the record, in a fixed order: CheckRuleInfo first, so that corrected
// values are shown, then FillModeBox, which may change mode and fee kind, then the texts and
// switches that depend on them. It also writes to the record, so it is more than a display step.
void CDlgRuleOption::UpdateRuleControls() {
  if (!IsCreated()) return;
  // Writing the edits raises EN_CHANGE, and OnTextChanged would then store them in the record.
  // With a stake of 500 the fee edit is emptied while 500 sits in the shared lFeeAmount, which
  // must not be replaced from that empty text.
  m_bRefreshing = true;
  CheckRuleInfo();
  UseStonewickResources();
  tagGameRuleInfo& rule = m_GameRuleInfo;
  m_edDescription.SetWindowText(CString(rule.szDescription, GameRule::DescriptionLength(rule)));
  if (m_pGameClientView) {
    ShowPlayerNames();
    FillModeBox();
  }
  const WORD times[4] = {rule.wBaseMinutes, rule.wPeriodMinutes, rule.wPeriodMoves, rule.wAddSeconds};
  for (int i = 0; i < 4; ++i) m_edTimes[i].SetWindowText(Decimal(times[i]));
  const CString fee = Decimal(static_cast<DWORD>(rule.lFeeAmount));
  m_edFee.SetWindowText(rule.cbFeeKind == FEE_KIND_GUIDANCE ? fee : CString());
  m_edStake.SetWindowText(rule.cbFeeKind == FEE_KIND_STAKES ? fee : CString());

  m_cbRuleType.EnableWindow(rule.cbGameMode != GAME_MODE_LECTURE);
  SelectComboValue(m_cbRuleType, rule.cbRuleType);
  // A lecture drops the time mode and the option flags from the record and not only from the
  // controls, so nothing chosen in an earlier mode stays behind.
  if (rule.cbGameMode == GAME_MODE_LECTURE) {
    rule.cbTimeMode = TIME_MODE_NONE;
    rule.cbFirstMode = FIRST_MODE_CUSTOM;
    rule.dwRuleFlags = 0;
    for (UINT id : {IDC_GUIDANCE, IDC_STAKES}) GetDlgItem(id)->EnableWindow(FALSE);
    EnableFeeControls(false);
    EnableStakeControls(false);
    for (UINT id : kOptionBoxes) GetDlgItem(id)->EnableWindow(FALSE);
  } else {
    if (rule.cbTimeMode == TIME_MODE_NONE) rule.cbTimeMode = TIME_MODE_INCREMENT;
    const bool practice = rule.cbGameMode == GAME_MODE_PRACTICE;
    for (UINT id : {IDC_GUIDANCE, IDC_STAKES}) GetDlgItem(id)->EnableWindow(practice);
    if (practice) {
      for (UINT id : kOptionBoxes) GetDlgItem(id)->EnableWindow(TRUE);
      if (rule.cbFeeKind <= FEE_KIND_GUIDANCE) {
        const bool guidance = rule.cbFeeKind == FEE_KIND_GUIDANCE;
        const bool stakes = rule.cbFeeKind == FEE_KIND_STAKES;
        CheckDlgButton(IDC_GUIDANCE, guidance ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_STAKES, stakes ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_PAY_CHAIR0, guidance && rule.wPayChair == 0 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_PAY_CHAIR1, guidance && rule.wPayChair != 0 ? BST_CHECKED : BST_UNCHECKED);
        EnableFeeControls(guidance);
        EnableStakeControls(stakes);
      }
    } else {
      EnableFeeControls(false);
      EnableStakeControls(false);
    }
  }
  const bool custom = rule.cbFirstMode != FIRST_MODE_AUTO;
  CheckDlgButton(IDC_FIRST_AUTO, custom ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(IDC_FIRST_CUSTOM, custom ? BST_CHECKED : BST_UNCHECKED);
  for (UINT id : {IDC_BLACK_NAME, IDC_WHITE_NAME, IDC_SWAP_CHAIRS}) GetDlgItem(id)->EnableWindow(custom);

  // The mask tells which time edits the mode uses: 0x7 is binary 0111, so fields 0, 1 and 2 are
  // enabled; 0x9 is 1001, so base minutes and added seconds. A mode above TIME_MODE_INCREMENT
  // gives 0, which disables all four and keeps the table index in range.
  const unsigned used = rule.cbTimeMode <= TIME_MODE_INCREMENT ? kTimeModeEdits[rule.cbTimeMode] : 0;
  for (BYTE mode = 0; mode < 3; ++mode) {
    const bool chosen = mode == rule.cbTimeMode;
    CheckDlgButton(kTimeRadios[mode], chosen ? BST_CHECKED : BST_UNCHECKED);
    // The chosen radio is disabled, so a click can only pick another mode; a mode above
    // TIME_MODE_INCREMENT turns all three off.
    GetDlgItem(kTimeRadios[mode])->EnableWindow(rule.cbTimeMode <= TIME_MODE_INCREMENT && !chosen);
  }
  for (int i = 0; i < 4; ++i) {
    const bool enable = (used >> i) & 1;
    m_edTimes[i].EnableWindow(enable);
    m_spTimes[i].EnableWindow(enable);
  }
  for (int i = 0; i < 4; ++i) {
    CheckDlgButton(kOptionBoxes[i], (rule.dwRuleFlags & kOptionBits[i]) ? BST_CHECKED : BST_UNCHECKED);
  }
  // A choice that refreshes the window gives the user the full time again. SetTimer with the same
  // id replaces the running timer and does not add a second one.
  m_lCountdown = kCountdownSeconds;
  SetTimer(IDI_COUNTDOWN, 1000, nullptr);
  Invalidate(FALSE);
  m_bRefreshing = false;
}

// Guidance and stakes exclude each other, as both use cbFeeKind and lFeeAmount. Ticking one clears
// the other's mark and disables its controls; unticking leaves FEE_KIND_NONE. The mark is read
// here, so OnCommand must set it before the call.
void CDlgRuleOption::OnFeeKindClicked(UINT id) {
  tagGameRuleInfo& rule = m_GameRuleInfo;
  const bool checked = IsDlgButtonChecked(id) == BST_CHECKED;
  if (id == IDC_GUIDANCE) {
    rule.cbFeeKind = checked ? FEE_KIND_GUIDANCE : FEE_KIND_NONE;
    EnableFeeControls(checked);
    if (!checked) return;
    CheckDlgButton(IDC_STAKES, BST_UNCHECKED);
    EnableStakeControls(false);
    // Without a payer yet, chair 0 and an amount of 100 become the defaults; a payer chosen
    // earlier is kept along with the amount.
    if (rule.wPayChair == PAY_CHAIR_NONE) {
      rule.wPayChair = 0;
      CheckDlgButton(IDC_PAY_CHAIR0, BST_CHECKED);
      rule.lFeeAmount = 100;
      m_edFee.SetWindowText(u"100");
    }
    return;
  }
  rule.cbFeeKind = checked ? FEE_KIND_STAKES : FEE_KIND_NONE;
  EnableStakeControls(checked);
  if (!checked) return;
  CheckDlgButton(IDC_GUIDANCE, BST_UNCHECKED);
  EnableFeeControls(false);
  m_edStake.SetWindowText(Decimal(static_cast<DWORD>(rule.lFeeAmount)));
}

// Keeps the record up to date while the user types, without a range check, since a half-typed
// number would be corrected under the user's hands. The check follows in the next
// UpdateRuleControls or in ReadBack.
void CDlgRuleOption::OnTextChanged(UINT id) {
  if (m_bRefreshing) return;
  tagGameRuleInfo& rule = m_GameRuleInfo;
  for (int i = 0; i < 4; ++i) {
    if (kTimeEdits[i] == id) SetTimeField(rule, i, static_cast<WORD>(ReadDecimal(m_edTimes[i])));
  }
  if (id == IDC_FEE) rule.lFeeAmount = static_cast<LONG>(ReadDecimal(m_edFee));
  if (id == IDC_STAKE) rule.lFeeAmount = static_cast<LONG>(ReadDecimal(m_edStake));
  if (id == IDC_DESCRIPTION) ReadText(m_edDescription, rule.szDescription, 40);
}

BOOL CDlgRuleOption::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  tagGameRuleInfo& rule = m_GameRuleInfo;
  if (code == EN_CHANGE) {
    OnTextChanged(id);
    return TRUE;
  }
  if (code == CBN_SELCHANGE && (id == IDC_GAME_MODE || id == IDC_RULE_TYPE)) {
    BYTE value = 0;
    ReadComboValue(id == IDC_GAME_MODE ? m_cbGameMode : m_cbRuleType, value);
    (id == IDC_GAME_MODE ? rule.cbGameMode : rule.cbRuleType) = value;
    UpdateRuleControls();
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case IDC_SWAP_CHAIRS:
      // In a lecture CheckRuleInfo sets the chairs from the user's own seat, so for someone on
      // chair 0 or 1 a swap would be undone at once.
      if (rule.cbGameMode != GAME_MODE_LECTURE) {
        const WORD black = rule.wBlackChair;
        rule.wBlackChair = rule.wWhiteChair;
        rule.wWhiteChair = black;
      }
      UpdateRuleControls();
      return TRUE;
    case IDC_TIME_ABSOLUTE:
    case IDC_TIME_BYOYOMI:
    case IDC_TIME_INCREMENT:
      rule.cbTimeMode = static_cast<BYTE>(id - IDC_TIME_ABSOLUTE);
      UpdateRuleControls();
      return TRUE;
    case IDC_FIRST_AUTO:
    case IDC_FIRST_CUSTOM:
      rule.cbFirstMode = static_cast<BYTE>(id - IDC_FIRST_AUTO);
      UpdateRuleControls();
      return TRUE;
    case IDC_PAY_CHAIR0:
    case IDC_PAY_CHAIR1:
      if (rule.cbGameMode != GAME_MODE_PRACTICE) return TRUE;
      rule.wPayChair = static_cast<WORD>(id - IDC_PAY_CHAIR0);
      UpdateRuleControls();
      return TRUE;
    case IDC_GUIDANCE:
    case IDC_STAKES:
      // The mark is turned over by hand here, unlike the option boxes below, whose state is taken
      // as it is. OnFeeKindClicked then reads the new mark.
      CheckDlgButton(id, IsDlgButtonChecked(id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
      OnFeeKindClicked(id);
      return TRUE;
    case IDC_NO_ASSISTANT:
    case IDC_UNDO_LIMIT:
    case IDC_NO_SPECTATOR_CHAT:
    case IDC_NO_SPECTATOR_BET:
      for (int i = 0; i < 4; ++i) {
        if (kOptionBoxes[i] != id) continue;
        rule.dwRuleFlags &= ~kOptionBits[i];
        if (IsDlgButtonChecked(id) == BST_CHECKED) rule.dwRuleFlags |= kOptionBits[i];
      }
      return TRUE;
    case IDC_RULE_INTRO: {
      const CGameClientEngine* engine = m_pGameClientView ? m_pGameClientView->GetGameEngine() : nullptr;
      const HWND frame = engine && engine->GetGameFrame() ? engine->GetGameFrame()->GetGameFrameWnd() : nullptr;
      if (frame) ::SendMessage(frame, WM_COMMAND, CGameFrameWnd::IDM_RULE_INTRODUCTION, 0);
      return TRUE;
    }
    case IDC_PLAY_GUIDE:
      CDlgBrowser::CreateBrowserControl(u"玩法说明", SiteLink(kPlayGuidePage), CSize(600, 500), this);
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

void CDlgRuleOption::OnLButtonDown(UINT flags, CPoint point) {
  CDialog::OnLButtonDown(flags, point);
  m_WindowDrag.Begin(*this, point);
}

void CDlgRuleOption::OnMouseMove(UINT flags, CPoint point) {
  if (!m_WindowDrag.Move(*this, point)) CDialog::OnMouseMove(flags, point);
}

void CDlgRuleOption::OnLButtonUp(UINT flags, CPoint point) {
  m_WindowDrag.End();
  CDialog::OnLButtonUp(flags, point);
}

BOOL CDlgRuleOption::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->code == static_cast<UINT>(UDN_DELTAPOS)) {
    CSpinButtonCtrl* spins[6] = {&m_spTimes[0], &m_spTimes[1], &m_spTimes[2], &m_spTimes[3], &m_spFee, &m_spStake};
    CEdit* edits[6] = {&m_edTimes[0], &m_edTimes[1], &m_edTimes[2], &m_edTimes[3], &m_edFee, &m_edStake};
    for (int i = 0; i < 6; ++i) {
      // Typing changes only the edit, so the spin first takes over that number: with 45 typed, the
      // step starts from 45 and not from the spin's older position.
      if (spins[i]->GetSafeHwnd() == header->hwndFrom) spins[i]->SetPos(static_cast<int>(ReadDecimal(*edits[i])));
    }
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

// Reads the controls into the record before an agreement. When CheckRuleInfo had to correct
// something, the corrected values are shown and false is returned, so the window stays open and
// the user must agree again to the numbers now visible.
bool CDlgRuleOption::ReadBack() {
  tagGameRuleInfo& rule = m_GameRuleInfo;
  ReadText(m_edDescription, rule.szDescription, 40);
  if (IsDlgButtonChecked(IDC_GUIDANCE) == BST_CHECKED) {
    rule.cbFeeKind = FEE_KIND_GUIDANCE;
  } else {
    rule.cbFeeKind = IsDlgButtonChecked(IDC_STAKES) == BST_CHECKED ? FEE_KIND_STAKES : FEE_KIND_NONE;
  }
  for (int i = 0; i < 4; ++i) SetTimeField(rule, i, static_cast<WORD>(ReadDecimal(m_edTimes[i])));
  if (rule.cbFeeKind == FEE_KIND_GUIDANCE) {
    rule.lFeeAmount = static_cast<LONG>(ReadDecimal(m_edFee));
  } else if (rule.cbFeeKind == FEE_KIND_STAKES) {
    rule.lFeeAmount = static_cast<LONG>(ReadDecimal(m_edStake));
  } else {
    rule.lFeeAmount = 0;
  }
  // GetCheckedRadioButton returns 0 when no radio is marked; the record then keeps its mode.
  const int time = GetCheckedRadioButton(IDC_TIME_ABSOLUTE, IDC_TIME_INCREMENT);
  if (time != 0) rule.cbTimeMode = static_cast<BYTE>(time - IDC_TIME_ABSOLUTE);
  const int first = GetCheckedRadioButton(IDC_FIRST_AUTO, IDC_FIRST_CUSTOM);
  if (first != 0) rule.cbFirstMode = static_cast<BYTE>(first - IDC_FIRST_AUTO);
  for (int i = 0; i < 4; ++i) {
    rule.dwRuleFlags &= ~kOptionBits[i];
    if (IsDlgButtonChecked(kOptionBoxes[i]) == BST_CHECKED) rule.dwRuleFlags |= kOptionBits[i];
  }
  if (CheckRuleInfo()) return true;
  UpdateRuleControls();
  return false;
}

// Only practice games carry a fee. The silver needed is the top of the spin's range, not the
// chosen amount: a stake of 100 still asks for 1000, and guidance at 50 asks for 200. For guidance
// only the paying chair is asked; the other player passes without a question.
bool CDlgRuleOption::ConfirmFee() {
  const tagGameRuleInfo& rule = m_GameRuleInfo;
  if (rule.cbGameMode != GAME_MODE_PRACTICE) return true;
  if (rule.cbFeeKind == FEE_KIND_STAKES) {
    if (OwnSilver() < 1000) {
      Box(u"您的银两过少, 不能玩彩棋!", MB_ICONINFORMATION, 30);
      return false;
    }
    return Box(u"本局为彩棋, 双方将先扣除彩头银两。您确实要开始吗？", MB_ICONQUESTION | MB_YESNO, 0) ==
           IDYES;
  }
  if (rule.cbFeeKind == FEE_KIND_GUIDANCE && OwnChair() == rule.wPayChair) {
    if (OwnSilver() < 200) {
      Box(u"您的银两过少, 不能支付指导费!", MB_ICONINFORMATION, 30);
      return false;
    }
    return Box(u"本局为付费指导局, 您将支付指导费, 确实要开始吗？", MB_ICONQUESTION | MB_YESNO, 0) ==
           IDYES;
  }
  return true;
}

void CDlgRuleOption::OnOK() {
  tagGameRuleInfo& rule = m_GameRuleInfo;
  if (!IsRatedRule()) {
    rule.cbGameMode = 0;
    ReadComboValue(m_cbGameMode, rule.cbGameMode);
  }
  rule.cbRuleType = 0;
  ReadComboValue(m_cbRuleType, rule.cbRuleType);
  IClientUserItem* users[4] = {ChairUser(0), ChairUser(1), ChairUser(2), ChairUser(3)};
  // Somebody on chair 2 or 3 rules out these two modes; the record goes back to four-player mode
  // and the window stays open.
  if (rule.cbGameMode == GAME_MODE_MATCH || rule.cbGameMode == GAME_MODE_PRACTICE) {
    const TCHAR* taken = nullptr;
    if (users[2]) {
      taken = u"【左方2号椅】有其他玩家就坐,不能切换模式.";
    } else if (users[3]) {
      taken = u"【右方2号椅】有其他玩家就坐,不能切换模式.";
    }
    if (taken) {
      Box(taken, MB_ICONERROR, 30);
      rule.cbGameMode = GAME_MODE_FOUR_PLAYER;
      return;
    }
  }
  if (rule.cbGameMode == GAME_MODE_LECTURE) {
    if (!m_pGameClientView) return;
    int seated = 0;
    // Counts the users on all four chairs, the lecturer included, so one may sit alone and a
    // second one stops the lecture.
    for (IClientUserItem* user : users) seated += user ? 1 : 0;
    if (seated >= 2) {
      Box(u"有其他玩家就坐,不能开始讲解！", MB_ICONERROR, 30);
      rule.cbGameMode = GAME_MODE_PRACTICE;
      UpdateRuleControls();
      return;
    }
    const WORD own = OwnChair();
    // Lets INVALID_CHAIR through but refuses chairs 2 and 3, since CheckRuleInfo gives colours
    // only to a lecturer on chair 0 or 1.
    if (own != INVALID_CHAIR && own > 1) {
      Box(u"您在当前的座位,不能开始讲解！请到【左方1号椅】或者【右方1号椅】就坐进行讲解.", MB_ICONERROR,
                      30);
      return;
    }
  }
  // The order counts: ConfirmFee uses the fee kind and payer that ReadBack has just stored, and
  // nothing is sent until both succeed.
  if (!ReadBack() || !ConfirmFee()) return;
  if (m_pGameClientView) m_pGameClientView->SendEngineMessage(WM_GAME_RULE_AGREE, 0, 0);
  DestroyWindow();
}

void CDlgRuleOption::OnCancel() {
  if (m_pGameClientView) m_pGameClientView->SendEngineMessage(WM_GAME_RULE_REFUSE, 0, 0);
  DestroyWindow();
}

void CDlgRuleOption::OnPaint() {
  // Constructed before the early return, because without it the window would stay invalid and
  // WM_PAINT would keep coming.
  CPaintDC dc(this);
  if (m_ImageBack.IsNull()) return;
  m_ImageBack.TransDrawImage(&dc, 0, 0, kRegionKey);
  // The title on the picture's caption band.
  CRect client;
  GetClientRect(&client);
  CString title;
  GetWindowText(title);
  CRect caption(kCaptionIndent, 0, client.right - kCaptionIndent, kCaptionHeight);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kCaptionTextColor);
  // The dialog's font is only borrowed from the window; the old one is selected again before the
  // DC is released.
  CFont* oldFont = dc.SelectObject(CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT, 0, 0))));
  dc.DrawText(title, &caption, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
  dc.SelectObject(oldFont);
}

BOOL CDlgRuleOption::OnEraseBkgnd(CDC*) { return TRUE; }

HBRUSH CDlgRuleOption::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (ctlColor == CTLCOLOR_BTN || ctlColor == CTLCOLOR_STATIC || ctlColor == CTLCOLOR_DLG) {
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(kTextColor);
    // The brush stays owned by this class and must live as long as the controls are painted with
    // it, so it is deleted in OnDestroy and not here.
    return static_cast<HBRUSH>(m_BackBrush.GetSafeHandle());
  }
  return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CDlgRuleOption::OnTimer(UINT_PTR id) {
  if (id != IDI_COUNTDOWN) {
    CDialog::OnTimer(id);
    return;
  }
  if (m_lCountdown <= 0) {
    // A dialog turns WM_CLOSE into a cancel command, so running out of time refuses the rules
    // through OnCancel. Starting from 3, three ticks count down to 0 and the fourth one closes.
    PostMessage(WM_CLOSE);
    return;
  }
  --m_lCountdown;
  Invalidate(FALSE);
}

void CDlgRuleOption::OnDestroy() {
  KillTimer(IDI_COUNTDOWN);
  m_BackBrush.DeleteObject();
  CDialog::OnDestroy();
}
