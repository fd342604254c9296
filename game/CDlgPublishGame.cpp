/*
 * Collects the mode, rule, players, description and times of a game to publish, and ends with IDOK
 * only once they pass the checks. OnInitDialog fills the boxes and writes the defaults; OnCommand
 * then follows changes of mode, rule and times into the members. OnPublish reads the controls
 * again, so the members the caller sees come from that last pass. Boxes are set and read by the
 * code stored with each entry, not by row.
 */
#include "game/CDlgPublishGame.h"

#include "game/CChessBoard.h"
#include "game/DialogLayout.h"
#include "game/DialogValues.h"
#include "game/NationList.h"
#include "platform/cordwain/CInformation.h"

namespace {

enum : UINT {
  IDC_DESCRIPTION = 362, IDC_RULE_TYPE = 1010, IDC_BLACK_NATION = 1011, IDC_BLACK_PROVINCE = 1012,
  IDC_WHITE_NATION = 1013, IDC_GAME_HOURS = 1014, IDC_BLACK_NAME = 1015, IDC_WHITE_NAME = 1016,
  IDC_WHITE_PROVINCE = 1017, IDC_GAME_MINUTES = 1018, IDC_SPIN_GAME_HOURS = 1039, IDC_GAME_MODE = 1040,
  IDC_SPIN_GAME_MINUTES = 1041, IDC_BET_HOURS = 1065, IDC_SPIN_BET_HOURS = 1066, IDC_BET_MINUTES = 1067,
  IDC_SPIN_BET_MINUTES = 1068,
};

struct tagCodeEntry {
  const TCHAR* name;
  BYTE code;
};
// The code, not the row, is what gets stored, and the two differ: the third entry has code 1 and
// the last one 11. Reordering the entries changes the display alone.
constexpr tagCodeEntry kRules[] = {{u"三手交换五手多打规则", 0}, {u"三手交换五手两打规则", 5}, {u"索索夫规则", 1},
                                   {u"塔拉-山口规则", 2},         {u"连换规则", 3},             {u"无禁手规则", 7},
                                   {u"无禁手一手交换规则", 8},     {u"无禁手两次交换规则", 9},   {u"其他规则", 11}};
constexpr tagCodeEntry kModes[] = {{u"比赛直播", 0}, {u"习题解谜", 1}, {u"竞猜娱乐", 2}};

// Pixel places of the controls.
constexpr tagControlPlace kPlaces[] = {
    {1040, 84, 251, 116, 200}, {1010, 84, 290, 150, 200}, {1014, 89, 336, 56, 18}, {1039, 146, 336, 17, 18},
    {1015, 62, 123, 126, 18}, {1016, 62, 177, 126, 18}, {1030, 23, 125, 36, 21}, {1031, 23, 179, 38, 21},
    {1032, 23, 339, 66, 15}, {1042, 279, 339, 108, 15}, {1043, 23, 252, 50, 15}, {1045, 23, 293, 50, 15},
    {1022, 102, 413, 66, 21}, {1021, 231, 413, 66, 21}, {362, 23, 83, 350, 18}, {1011, 24, 146, 165, 200},
    {1012, 204, 146, 164, 200}, {1013, 24, 200, 165, 200}, {1017, 204, 200, 164, 200}, {1065, 89, 368, 56, 18},
    {1066, 146, 368, 17, 18}, {1033, 23, 369, 66, 15}, {1044, 279, 369, 111, 15}, {1018, 198, 336, 56, 18},
    {1041, 255, 336, 17, 18}, {1067, 198, 369, 56, 18}, {1068, 255, 369, 17, 18}, {1046, 168, 339, 29, 15},
    {1047, 168, 369, 27, 15},
};

// AddString returns the row it used and the code is attached to that row, so the pairing holds
// even in a sorted box.
void AddEntry(CComboBox& box, const TCHAR* name, BYTE code) { box.SetItemData(box.AddString(name), code); }

}  // namespace

CDlgPublishGame::CDlgPublishGame() : CSkinDialog(IDD_PUBLISH_GAME) {}

void CDlgPublishGame::DoDataExchange(CDataExchange* dx) {
  CSkinDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_PUBLISH, m_btPublish);
  DDX_Control(dx, IDC_CANCEL_PUBLISH, m_btCancel);
  DDX_Control(dx, IDC_GAME_MODE, m_boxMode);
  DDX_Control(dx, IDC_RULE_TYPE, m_boxRule);
  DDX_Control(dx, IDC_DESCRIPTION, m_edDescription);
  DDX_Control(dx, IDC_BLACK_NAME, m_edBlackName);
  DDX_Control(dx, IDC_WHITE_NAME, m_edWhiteName);
  DDX_Control(dx, IDC_GAME_HOURS, m_edGameHours);
  DDX_Control(dx, IDC_SPIN_GAME_HOURS, m_spGameHours);
  DDX_Control(dx, IDC_GAME_MINUTES, m_edGameMinutes);
  DDX_Control(dx, IDC_SPIN_GAME_MINUTES, m_spGameMinutes);
  DDX_Control(dx, IDC_BET_HOURS, m_edBetHours);
  DDX_Control(dx, IDC_SPIN_BET_HOURS, m_spBetHours);
  DDX_Control(dx, IDC_BET_MINUTES, m_edBetMinutes);
  DDX_Control(dx, IDC_SPIN_BET_MINUTES, m_spBetMinutes);
  DDX_Control(dx, IDC_BLACK_NATION, m_boxBlackNation);
  DDX_Control(dx, IDC_BLACK_PROVINCE, m_boxBlackProvince);
  DDX_Control(dx, IDC_WHITE_NATION, m_boxWhiteNation);
  DDX_Control(dx, IDC_WHITE_PROVINCE, m_boxWhiteProvince);
}

BOOL CDlgPublishGame::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  UseStonewickResources();
  SetWindowPos(nullptr, 0, 0, 401, 445, SWP_NOMOVE | SWP_NOZORDER);
  // The limits leave room for the terminator: 39 of 40 for the description, 10 of 11 for each
  // name.
  m_edDescription.LimitText(39);
  m_edBlackName.LimitText(10);
  m_edWhiteName.LimitText(10);
  SetWindowText(u"发布游戏");
  PlaceControls(*this, kPlaces);
  for (const tagCodeEntry& entry : kRules) AddEntry(m_boxRule, entry.name, entry.code);
  SetComboBoxValue(IDC_RULE_TYPE, m_cbRuleType);
  for (const tagCodeEntry& entry : kModes) AddEntry(m_boxMode, entry.name, entry.code);
  SetComboBoxValue(IDC_GAME_MODE, m_cbGameMode);
  // Range and start text of each time field. The longest time the spins reach is 719 hours 59
  // minutes; the game's hour spin starts at 1, while the betting hours may go down to 0.
  const struct {
    CSpinButtonCtrl& spin;
    CSkinEdit& edit;
    int lower, upper;
    const TCHAR* text;
  } spins[] = {{m_spGameHours, m_edGameHours, 1, 719, u"48"},
               {m_spBetHours, m_edBetHours, 0, 719, u"48"},
               {m_spGameMinutes, m_edGameMinutes, 0, 59, u"0"},
               {m_spBetMinutes, m_edBetMinutes, 0, 59, u"0"}};
  for (const auto& s : spins) {
    s.spin.SetBuddy(&s.edit);
    s.spin.SetRange32(s.lower, s.upper);
  }
  m_edDescription.SetWindowText(u"比赛直播");
  m_edBlackName.SetWindowText(u"黑方");
  m_edWhiteName.SetWindowText(u"白方");
  // Writing text to a single-line edit raises EN_CHANGE, so OnCommand stores these numbers in the
  // members, which already start with the same values.
  for (const auto& s : spins) s.edit.SetWindowText(s.text);
  for (UINT id : {IDC_BLACK_NATION, IDC_WHITE_NATION}) {
    CComboBox& box = id == IDC_BLACK_NATION ? m_boxBlackNation : m_boxWhiteNation;
    for (BYTE code = 0; code < NATION_COUNT; ++code) AddEntry(box, NationName(code), code);
    SetComboBoxValue(id, NATION_OTHER);
  }
  for (UINT id : {IDC_BLACK_PROVINCE, IDC_WHITE_PROVINCE}) {
    CComboBox& box = id == IDC_BLACK_PROVINCE ? m_boxBlackProvince : m_boxWhiteProvince;
    for (BYTE code = 0; code < PROVINCE_COUNT; ++code) AddEntry(box, ProvinceName(code), code);
    SetComboBoxValue(id, 0);
    // Hidden because the nation starts as NATION_OTHER; ShowProvince brings the box back when
    // nation 0 is chosen.
    box.ShowWindow(SW_HIDE);
  }
  return TRUE;
}

bool CDlgPublishGame::SetComboBoxValue(UINT id, BYTE value) {
  SelectComboValue(*static_cast<CComboBox*>(GetDlgItem(id)), value);
  return true;
}

bool CDlgPublishGame::GetComboBoxValue(UINT id, BYTE& value) {
  return ReadComboValue(*static_cast<CComboBox*>(GetDlgItem(id)), value);
}

// Shows the province box of the same player only for nation 0. The start value 0xFF keeps it
// hidden when no nation can be read. Hiding leaves the selection in place, and OnPublish reads it
// either way.
void CDlgPublishGame::ShowProvince(UINT nationId) {
  BYTE nation = 0xFF;
  GetComboBoxValue(nationId, nation);
  CComboBox& province = nationId == IDC_BLACK_NATION ? m_boxBlackProvince : m_boxWhiteProvince;
  province.ShowWindow(nation == 0 ? SW_SHOW : SW_HIDE);
}

BOOL CDlgPublishGame::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == CBN_SELCHANGE) {
    if (id == IDC_GAME_MODE || id == IDC_RULE_TYPE) {
      BYTE value = 0;
      GetComboBoxValue(id, value);
      (id == IDC_GAME_MODE ? m_cbGameMode : m_cbRuleType) = value;
    }
    // A nation only switches its province box here; its code reaches the member in OnPublish.
    if (id == IDC_BLACK_NATION || id == IDC_WHITE_NATION) ShowProvince(id);
    return TRUE;
  }
  if (code == EN_CHANGE) {
    const struct {
      UINT id;
      WORD& member;
      const CSkinEdit& edit;
    } times[] = {{IDC_GAME_HOURS, m_wGameHours, m_edGameHours},
                 {IDC_GAME_MINUTES, m_wGameMinutes, m_edGameMinutes},
                 {IDC_BET_HOURS, m_wBetHours, m_edBetHours},
                 {IDC_BET_MINUTES, m_wBetMinutes, m_edBetMinutes}};
    // The id picks the one time field that changed. Other edits, such as the names, match nothing
    // here and are read by OnPublish.
    for (const auto& t : times) {
      if (t.id == id) t.member = static_cast<WORD>(ReadDecimal(t.edit));
    }
    return TRUE;
  }
  if (code == BN_CLICKED && id == IDC_PUBLISH) {
    OnPublish();
    return TRUE;
  }
  if (code == BN_CLICKED && id == IDC_CANCEL_PUBLISH) {
    OnCancelPublish();
    return TRUE;
  }
  return CSkinDialog::OnCommand(wParam, lParam);
}

void CDlgPublishGame::OnCancelPublish() { EndDialog(IDCANCEL); }

void CDlgPublishGame::OnPublish() {
  // Pairs each box with a reference to its member, so the loop writes the members directly.
  const struct {
    UINT id;
    BYTE& member;
  } boxes[] = {{IDC_GAME_MODE, m_cbGameMode},         {IDC_RULE_TYPE, m_cbRuleType},
               {IDC_BLACK_NATION, m_cbBlackNation},   {IDC_BLACK_PROVINCE, m_cbBlackProvince},
               {IDC_WHITE_NATION, m_cbWhiteNation},   {IDC_WHITE_PROVINCE, m_cbWhiteProvince}};
  for (const auto& box : boxes) {
    // Cleared first, so a failed read cannot leave an older value behind.
    box.member = 0;
    GetComboBoxValue(box.id, box.member);
  }
  ReadText(m_edDescription, m_szDescription, 40);
  ReadText(m_edBlackName, m_szBlackName, 11);
  ReadText(m_edWhiteName, m_szWhiteName, 11);
  const struct {
    WORD& member;
    CSkinEdit& edit;
    WORD limit;
  } times[] = {{m_wGameHours, m_edGameHours, 719},
               {m_wGameMinutes, m_edGameMinutes, 59},
               {m_wBetHours, m_edBetHours, 719},
               {m_wBetMinutes, m_edBetMinutes, 59}};
  for (const auto& t : times) {
    t.member = static_cast<WORD>(ReadDecimal(t.edit));
    if (t.member <= t.limit) continue;
    // Too large a value is cut to the limit and shown in the edit, and the dialog stays open, so
    // the operator sees the correction before publishing again. With 800 hours and 75 minutes the
    // first press gives 719 and the second gives 59.
    t.member = t.limit;
    CString text;
    text.Format(u"%d", static_cast<int>(t.limit));
    t.edit.SetWindowText(text);
    return;
  }
  // The description and both names are required; an empty text has its terminator at index 0.
  if (m_szBlackName[0] == 0 || m_szWhiteName[0] == 0 || m_szDescription[0] == 0) {
    ShowInformation(u"请输入完整信息", MB_ICONERROR, 0);
    return;
  }
  EndDialog(IDOK);
}
