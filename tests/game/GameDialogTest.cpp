// The game window's dialogs driven headless: the rule dialog over a table,
// the request question, the options, the publish and operate dialogs and
// the record-title dialog, each with its fields, checks and results.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "GameTable.h"
#include "game/CDlgManualSave.h"
#include "game/CDlgOperateGame.h"
#include "game/CDlgPublishGame.h"
#include "game/CDlgUserRequest.h"
#include "platform/cordwain/CDlgBrowser.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/WinShell.h"
#include "tests/platform/MouseDrag.h"
#include "game/CGameOption.h"
#include "platform/frameloom/CSkinHyperLink.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/CComboBox.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/win32/Clock.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/ModalScript.h"
#include "platform/win32/SurfacePng.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinProfile.h"

namespace {

// These ids belong to the rule dialog. The publish dialog uses some of the same numbers for other
// controls, such as 1014 for its game hours, so its tests write their numbers out.
enum : int {
  kDescription = 362, kRuleType = 1010, kPeriodMinutes = 1011, kPeriodMoves = 1012, kAddSeconds = 1013,
  kBaseMinutes = 1014, kBlackName = 1015, kWhiteName = 1016, kSwap = 1017, kAbsolute = 1018, kByoyomi = 1019,
  kIncrement = 1020, kFee = 1021, kStake = 1022, kGameMode = 1040, kFirstAuto = 1046, kFirstCustom = 1047,
  kPayChair0 = 1050, kPayChair1 = 1051, kNoAssistant = 1058, kNoChat = 1059, kNoBet = 1060, kGuidance = 1061,
  kStakes = 1062, kUndoLimit = 1064,
};

// The control must exist: the result of GetDlgItem is used without a check, which also means the
// dialog's window has to be open.
CString Text(const CWnd& dialog, int id) {
  CString text;
  dialog.GetDlgItem(id)->GetWindowText(text);
  return text;
}

bool Enabled(const CWnd& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

// BM_CLICK is sent, not posted, so the button's handler has finished by the time this returns and
// its effects can be checked at once.
void Click(CWnd& dialog, int id) { dialog.GetDlgItem(id)->SendMessage(BM_CLICK); }

// Lets ms of virtual time pass, one second at a time.
void Pass(DWORD ms) {
  // Pumping after each step gives the timers of every second their turn; one long leap could merge
  // several ticks. The last step takes the remainder, so Pass(1500) moves 1000 ms and then 500 ms.
  for (; ms > 0; ms -= ms < 1000 ? ms : 1000) {
    AdvanceVirtualClock(ms < 1000 ? ms : 1000);
    PumpPendingMessages();
  }
}

void Type(CWnd& dialog, int id, LPCTSTR text) { dialog.GetDlgItem(id)->SetWindowText(text); }

// Reads a list in the order shown, so a comparison checks the order too. The cast is unchecked and
// id must name a combo box.
std::vector<CString> Entries(const CWnd& dialog, int id) {
  auto* box = static_cast<CComboBox*>(dialog.GetDlgItem(id));
  std::vector<CString> entries;
  for (int i = 0; i < box->GetCount(); ++i) {
    CString text;
    box->GetLBText(i, text);
    entries.push_back(text);
  }
  return entries;
}

// Setting the selection from code raises no CBN_SELCHANGE in Windows, so the notification is sent
// by hand. Without it the dialog would not react to the choice.
void Choose(CWnd& dialog, int id, int index) {
  auto* box = static_cast<CComboBox*>(dialog.GetDlgItem(id));
  box->SetCurSel(index);
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box->GetSafeHwnd()));
}

// A table whose rule dialog the start button opened.
class RuleDialog : public ::testing::Test {
protected:
  void SetUp() override { ClearModalAnswers(); }
  // A leftover answer fails this test and is then removed, so that it cannot answer a box of the
  // next one.
  void TearDown() override {
    EXPECT_EQ(PendingModalAnswers(), 0u);
    ClearModalAnswers();
  }
  // Brings the table into its free scene with the rule and presses start. The dialog is a member
  // of the view, so the reference stays usable after its window closes, but not after the table is
  // gone. EXPECT is used because ASSERT cannot leave a function that returns a value.
  static CDlgRuleOption& Open(GameTable& table, const tagGameRuleInfo& rule) {
    EXPECT_TRUE(table.FreeScene(rule));
    table.Command(IDM_START);
    CDlgRuleOption& dialog = table.View().m_DlgRuleOption;
    EXPECT_TRUE(dialog.IsVisible());
    return dialog;
  }
  // The rule of the last ready record sent; false when none was sent.
  static bool Agreed(const GameTable& table, tagGameRuleInfo& rule) {
    // Searches from the newest record back, so that a repeated agreement yields the latest rule.
    for (auto r = table.channel.sent.rbegin(); r != table.channel.sent.rend(); ++r) {
      if (r->main != IPC_MAIN_SOCKET || r->InnerMain() != MDM_GF_FRAME || r->InnerSub() != SUB_GF_USER_READY) continue;
      const auto& payload = r->Payload();
      // The rule starts two bytes into the payload. A record too short to hold it counts as not
      // agreed, and rule is left as the caller passed it.
      if (payload.size() < 2 + sizeof(rule))
        return false;
      // Copied bytewise, because the rule at offset 2 need not be aligned for its type.
      std::memcpy(&rule, payload.data() + 2, sizeof(rule));
      return true;
    }
    return false;
  }

  // Kept for the length of each test; FeesAndSilver sets the player's silver through it.
  CGlobalUserInfo info;
};

TEST_F(RuleDialog, ControlsFollowTheRule) {
  // One rule put into the table and the state of the controls it must produce. The first fields
  // are the input, and those from modeText on are expected.
  struct Case {
    const char* what;
    BYTE mode, timeMode, firstMode, feeKind;
    LONGLONG fee;
    DWORD flags;
    const char16_t* modeText;
    bool edits[4];  // base, period, moves, increment enabled
    bool feeEnabled, stakeEnabled, guidanceChecked, stakesChecked, namesEnabled;
    const char16_t* feeText;
    const char16_t* stakeText;
  };
  // The flags are sums of the bits tested below: 0x11 is no assistant and the undo limit, 0x0C is
  // no chat and no bets. The lecture row sets 0x1D, all four, and still expects every box clear.
  const Case cases[] = {
      {"practice, increment, guidance", GAME_MODE_PRACTICE, TIME_MODE_INCREMENT, 1, FEE_KIND_GUIDANCE, 150, 0x11,
       u"练习模式", {true, false, false, true}, true, false, true, false, true, u"150", u""},
      {"practice, byo-yomi, stakes", GAME_MODE_PRACTICE, TIME_MODE_BYOYOMI, 0, FEE_KIND_STAKES, 300, 0x0C,
       u"练习模式", {true, true, true, false}, false, true, false, true, false, u"", u"300"},
      {"practice, absolute, no fee", GAME_MODE_PRACTICE, TIME_MODE_ABSOLUTE, 0, FEE_KIND_NONE, 0, 0,
       u"练习模式", {true, false, false, false}, false, false, false, false, false, u"", u""},
      {"not set becomes practice", GAME_MODE_NOT_SET, TIME_MODE_NONE, 0, FEE_KIND_NONE, 0, 0, u"练习模式",
       {true, false, false, true}, false, false, false, false, false, u"", u""},
      {"four players drops the fee", GAME_MODE_FOUR_PLAYER, TIME_MODE_INCREMENT, 0, FEE_KIND_STAKES, 300, 0,
       u"四人联棋", {true, false, false, true}, false, false, false, false, false, u"", u""},
      {"lecture: no clock, custom first", GAME_MODE_LECTURE, TIME_MODE_BYOYOMI, 0, FEE_KIND_NONE, 0, 0x1D,
       u"讲解分析", {false, false, false, false}, false, false, false, false, true, u"", u""},
  };
  for (const Case& c : cases) {
    GameTable table;
    tagGameRuleInfo rule = MakeRule(c.mode, 0, c.timeMode, 25);
    rule.cbFirstMode = c.firstMode;
    rule.cbFeeKind = c.feeKind;
    rule.lFeeAmount = c.fee;
    rule.wPayChair = 0;
    rule.dwRuleFlags = c.flags;
    // The chairs are set crosswise, chair 1 (乙) as Black, so the names show that the rule was
    // read. In a lecture the dialog has to turn them round.
    rule.wBlackChair = 1;
    rule.wWhiteChair = 0;
    // Four units are copied for three characters, the fourth being the terminator.
    std::memcpy(rule.szDescription, u"友谊赛", 4 * sizeof(WCHAR));
    CDlgRuleOption& d = Open(table, rule);
    EXPECT_EQ(Text(d, kDescription), CString(u"友谊赛")) << c.what;
    EXPECT_EQ(Text(d, kGameMode), CString(c.modeText)) << c.what;
    EXPECT_EQ(Text(d, kBaseMinutes), CString(u"25")) << c.what;
    EXPECT_EQ(Text(d, kPeriodMoves), CString(u"3")) << c.what;
    // Listed in the order of Case::edits, so that one index serves both arrays.
    const int edits[4] = {kBaseMinutes, kPeriodMinutes, kPeriodMoves, kAddSeconds};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Enabled(d, edits[i]), c.edits[i]) << c.what << " edit " << i;
    EXPECT_EQ(Enabled(d, kFee), c.feeEnabled) << c.what;
    EXPECT_EQ(Enabled(d, kStake), c.stakeEnabled) << c.what;
    EXPECT_EQ(d.IsDlgButtonChecked(kGuidance) == BST_CHECKED, c.guidanceChecked) << c.what;
    EXPECT_EQ(d.IsDlgButtonChecked(kStakes) == BST_CHECKED, c.stakesChecked) << c.what;
    EXPECT_EQ(Text(d, kFee), CString(c.feeText)) << c.what;
    EXPECT_EQ(Text(d, kStake), CString(c.stakeText)) << c.what;
    EXPECT_EQ(Enabled(d, kSwap), c.namesEnabled) << c.what;
    // A lecture overrides the rule it was given: the rule box is locked, the flags are cleared and
    // chair 0 takes Black.
    const bool lecture = c.mode == GAME_MODE_LECTURE;
    EXPECT_EQ(Enabled(d, kRuleType), !lecture) << c.what;
    // The lecturer (chair 0) plays Black.
    EXPECT_EQ(Text(d, kBlackName), CString(lecture ? u"甲" : u"乙")) << c.what;
    EXPECT_EQ(Text(d, kWhiteName), CString(lecture ? u"乙" : u"甲")) << c.what;
    const DWORD flags = lecture ? 0 : c.flags;
    // Box and bit are paired by position; a change to one array needs the same change in the
    // other.
    const int boxes[4] = {kNoAssistant, kUndoLimit, kNoChat, kNoBet};
    const DWORD bits[4] = {0x01, 0x10, 0x04, 0x08};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(d.IsDlgButtonChecked(boxes[i]) == BST_CHECKED, (flags & bits[i]) != 0) << c.what << " box " << i;
    }
    EXPECT_EQ(d.GetCountdown(), CDlgRuleOption::kCountdownSeconds);
  }
}

// Without a caption the dialog is dragged by its body.
TEST_F(RuleDialog, IsDraggedByItsBody) {
  GameTable table;
  CDlgRuleOption& d = Open(table, MakeRule(GAME_MODE_PRACTICE, 7, TIME_MODE_BYOYOMI, 10));
  d.BringWindowToTop();
  PumpPendingMessages();
  CRect before;
  d.GetWindowRect(&before);
  POINT body{200, 10};
  POINT screen = body;
  d.ClientToScreen(&screen);
  // Makes sure that the point hits the dialog itself. Over a child control the press would go to
  // that control and the drag would test nothing.
  ASSERT_EQ(::WindowFromPoint(screen), d.GetSafeHwnd());
  DragWithLeftButton(d, body, 30, 20);
  CRect after;
  d.GetWindowRect(&after);
  EXPECT_EQ(after.left - before.left, 30);
  EXPECT_EQ(after.top - before.top, 20);
  // The capture taken for the drag must be released again, or later mouse input would still go to
  // this dialog.
  EXPECT_EQ(::GetCapture(), nullptr);
}

// The caption band shows the window's title "规则设置：": its pixels are
// those of the title, not of the bare picture.
TEST_F(RuleDialog, TheCaptionShowsTheTitle) {
  GameTable table;
  CDlgRuleOption& d = Open(table, MakeRule(GAME_MODE_PRACTICE, 7, TIME_MODE_BYOYOMI, 10));
  CString title;
  d.GetWindowText(title);
  EXPECT_EQ(title, CString(u"规则设置："));
  // Repaints the dialog and reads 24 rows of 106 pixels, 2544 in all, in a fixed order. Two
  // results can therefore be compared index by index.
  const auto band = [&] {
    d.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpPendingMessages();
    std::vector<COLORREF> pixels;
    HDC dc = ::GetDC(d.GetSafeHwnd());
    for (int y = 4; y < 28; ++y)
      for (int x = 14; x < 120; ++x) pixels.push_back(::GetPixel(dc, x, y));
    ::ReleaseDC(d.GetSafeHwnd(), dc);
    return pixels;
  };
  const std::vector<COLORREF> titled = band();
  // GetPixel answers CLR_INVALID outside the drawable area. Two bands of such values would be
  // equal and say nothing about the title.
  ASSERT_NE(titled.front(), CLR_INVALID);
  // With an empty title the second band holds the bare picture, against which the first is
  // counted.
  d.SetWindowText(u"");
  const std::vector<COLORREF> bare = band();
  std::size_t differing = 0;
  for (std::size_t i = 0; i < titled.size(); ++i) differing += titled[i] != bare[i];
  // Five characters of a 12-pixel font leave far more than 50 pixels.
  EXPECT_GT(differing, 50u);
}

// Every opening rule's name fits the rule box whole, beside its arrow, in
// every family the box offers.
TEST_F(RuleDialog, TheRuleBoxShowsEveryRulesNameWhole) {
  // The room's rule selects the family of rules in the box: 0 lists the forbidden-move rules and 7
  // the free ones, so both lists are measured.
  for (BYTE roomRule : {BYTE(0), BYTE(7)}) {
    SCOPED_TRACE(+roomRule);
    TableOptions options;
    options.roomRule.cbRuleType = roomRule;
    GameTable table(options);
    CDlgRuleOption& d = Open(table, MakeRule(GAME_MODE_PRACTICE, roomRule, TIME_MODE_INCREMENT, 10));
    CRect box;
    d.GetDlgItem(kRuleType)->GetClientRect(&box);
    // The field left of the square arrow, less its margins.
    const int field = box.Width() - box.Height() - 8;
    HDC dc = ::CreateCompatibleDC(nullptr);
    // Text is measured with whatever font the device context holds, so the skin's default font
    // goes in first. The old one is put back before the context is deleted.
    HGDIOBJ old = ::SelectObject(dc, CSkinResourceManager::GetInstance()->GetDefaultFont());
    for (const CString& name : Entries(d, kRuleType)) {
      SIZE need{};
      ::GetTextExtentPoint32W(dc, name.GetString(), name.GetLength(), &need);
      EXPECT_LE(need.cx, field) << Utf8FromUtf16(name.GetString());
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
  }
}

// "规则介绍" opens the rules' page window through the game frame's window,
// never the view, whose command 105 proposes a draw.
TEST_F(RuleDialog, TheRulesButtonOpensThePageWindowOfTheFrame) {
  GameTable table;
  CDlgRuleOption& d = Open(table, MakeRule(GAME_MODE_PRACTICE, 7, TIME_MODE_BYOYOMI, 10));
  // The count before the click is kept, because a draw proposal would show up as one more record
  // sent.
  const std::size_t sent = table.channel.sent.size();
  // The page window runs modally and takes this answer. That the answer is used up is the proof
  // that the window opened.
  PushModalAnswer(IDCANCEL);
  Click(d, 1053);
  EXPECT_EQ(PendingModalAnswers(), 0u);
  EXPECT_EQ(table.channel.sent.size(), sent);
  EXPECT_TRUE(d.IsVisible());
}

TEST_F(RuleDialog, ARatedPairingKeepsItsModeAndNamesTheOpponentWhoSitsDownAfterIt) {
  // The service seats the first player, sends him the table, then seats the
  // second.
  GameTable table;
  // Empties chair 1 before the scene arrives, so that the dialog opens with no opponent to name.
  table.Frame().SetTableUserItem(1, nullptr);
  ASSERT_TRUE(table.FreeScene(MakeRule(GAME_MODE_RATED, 0, TIME_MODE_INCREMENT, 10)));
  // No start button is pressed here, unlike in Open: with a rated rule the scene itself brings up
  // the dialog.
  CDlgRuleOption& d = table.View().m_DlgRuleOption;
  ASSERT_TRUE(d.IsVisible());
  EXPECT_EQ(Text(d, kGameMode), CString()) << "no mode the box offers is a rated game";
  EXPECT_FALSE(Enabled(d, kGameMode));
  EXPECT_FALSE(Enabled(d, kGuidance));
  EXPECT_FALSE(Enabled(d, kStakes));
  EXPECT_EQ(Text(d, kBlackName), CString(u"甲"));
  EXPECT_EQ(Text(d, kWhiteName), CString());
  table.Frame().UpdateTableUser(table.players[1].GetUserID(), &table.players[1]);
  EXPECT_EQ(Text(d, kWhiteName), CString(u"乙"));
  table.Frame().UpdateTableUser(table.players[1].GetUserID(), nullptr);
  EXPECT_EQ(Text(d, kWhiteName), CString());
  table.Frame().UpdateTableUser(table.players[1].GetUserID(), &table.players[1]);
  Click(d, IDOK);
  tagGameRuleInfo sent{};
  ASSERT_TRUE(Agreed(table, sent));
  // The mode box was blank the whole time, so this shows that agreeing does not write the blank
  // back over the rated mode.
  EXPECT_EQ(+sent.cbGameMode, GAME_MODE_RATED);
}

TEST_F(RuleDialog, RuleAndModeListsByFamilyAndRoom) {
  struct Case {
    BYTE roomRule;
    BYTE matchRoom;
    std::vector<CString> rules;
    std::vector<CString> modes;
    bool descriptionEnabled;
  };
  const std::vector<CString> forbidden = {u"三手交换五手多打规则", u"三手交换五手两打规则", u"索索夫规则",
                                          u"塔拉-山口规则",        u"连换规则",             u"无禁手一手交换规则",
                                          u"无禁手两次交换规则"};
  const std::vector<CString> free = {u"无禁手规则", u"无禁手一手交换规则", u"无禁手两次交换规则"};
  // The room's rule picks the list of rules and the kind of room the list of modes. In a match
  // room 比赛模式 replaces practice and four players, and the description and the assistant box are
  // locked.
  const Case cases[] = {
      {0, 0, forbidden, {u"练习模式", u"四人联棋", u"讲解分析"}, true},
      {7, 0, free, {u"练习模式", u"四人联棋", u"讲解分析"}, true},
      {6, 0, {u"有禁手规则", u"无禁手规则", u"无禁手一手交换规则", u"无禁手两次交换规则"}, {u"练习模式", u"四人联棋", u"讲解分析"}, true},
      {0, 1, forbidden, {u"比赛模式", u"讲解分析"}, false},
  };
  for (const Case& c : cases) {
    TableOptions options;
    options.matchRoom = c.matchRoom;
    options.roomRule.cbRuleType = c.roomRule;
    GameTable table(options);
    CDlgRuleOption& d = Open(table, MakeRule(GAME_MODE_PRACTICE, c.roomRule, TIME_MODE_INCREMENT, 10));
    EXPECT_EQ(Entries(d, kRuleType), c.rules) << +c.roomRule;
    // The table's rule, the room's own, is the one shown.
    EXPECT_EQ(Text(d, kRuleType), CString(GameRule::RuleName(c.roomRule))) << +c.roomRule;
    EXPECT_EQ(Entries(d, kGameMode), c.modes) << +c.matchRoom;
    EXPECT_EQ(Enabled(d, kDescription), c.descriptionEnabled);
    EXPECT_EQ(Enabled(d, kNoAssistant), c.descriptionEnabled);
  }
}

TEST_F(RuleDialog, AgreeingWritesTheControlsBack) {
  TableOptions options;
  options.roomRule.cbRuleType = 0;
  GameTable table(options);
  CDlgRuleOption& d = Open(table, MakeRule(GAME_MODE_PRACTICE, 0, TIME_MODE_INCREMENT, 10));
  // The position in the list is not the rule's number: entry 2 is sent as rule type 1.
  Choose(d, kRuleType, 2);  // 索索夫规则
  // Byo-yomi comes first because it is the mode in which the period minutes and moves can be
  // edited.
  Click(d, kByoyomi);
  Type(d, kBaseMinutes, u"45");
  Type(d, kPeriodMinutes, u"2");
  Type(d, kPeriodMoves, u"7");
  // A custom first move frees the swap button, which stays locked in a practice game without it,
  // so this click has to come before the swap.
  Click(d, kFirstCustom);
  // Both chairs are read before the swap, so the checks below hold whichever way the rule first
  // assigned them.
  const WORD black = d.GetRuleInfo().wBlackChair;
  const WORD white = d.GetRuleInfo().wWhiteChair;
  Click(d, kSwap);
  Click(d, kNoAssistant);
  Click(d, kNoBet);
  Type(d, kDescription, u"周末对局");
  Click(d, IDOK);
  EXPECT_FALSE(d.IsCreated());
  tagGameRuleInfo sent{};
  ASSERT_TRUE(Agreed(table, sent));
  // The record sent and the dialog's own copy must agree byte for byte; the checks that follow
  // then name the single fields.
  EXPECT_EQ(std::memcmp(&sent, &d.GetRuleInfo(), sizeof(sent)), 0);
  EXPECT_EQ(+sent.cbGameMode, GAME_MODE_PRACTICE);
  EXPECT_EQ(+sent.cbRuleType, 1);
  EXPECT_EQ(+sent.cbTimeMode, TIME_MODE_BYOYOMI);
  EXPECT_EQ(+sent.wBaseMinutes, 45);
  EXPECT_EQ(+sent.wPeriodMinutes, 2);
  EXPECT_EQ(+sent.wPeriodMoves, 7);
  EXPECT_EQ(+sent.cbFirstMode, FIRST_MODE_CUSTOM);
  EXPECT_EQ(+sent.wBlackChair, white);
  EXPECT_EQ(+sent.wWhiteChair, black);
  // 0x09 is no assistant (0x01) plus no bets (0x08), the two boxes clicked above. The mask keeps
  // the comparison to the low five bits.
  EXPECT_EQ(+sent.dwRuleFlags & 0x1F, 0x09u);
  EXPECT_EQ(CString(sent.szDescription), CString(u"周末对局"));
}

TEST_F(RuleDialog, SwapExchangesTheChairsUnlessLecturing) {
  for (BYTE mode : {GAME_MODE_PRACTICE, GAME_MODE_LECTURE}) {
    GameTable table;
    tagGameRuleInfo rule = MakeRule(mode, 0, TIME_MODE_INCREMENT, 10);
    rule.cbFirstMode = FIRST_MODE_CUSTOM;
    rule.wBlackChair = 0;
    rule.wWhiteChair = 1;
    CDlgRuleOption& d = Open(table, rule);
    Click(d, kSwap);
    // In a lecture the click has no effect: chair 0 keeps Black, and the name shown stays 甲.
    const bool swapped = mode != GAME_MODE_LECTURE;
    EXPECT_EQ(+d.GetRuleInfo().wBlackChair, swapped ? 1 : 0) << +mode;
    EXPECT_EQ(Text(d, kBlackName), CString(swapped ? u"乙" : u"甲")) << +mode;
  }
}

TEST_F(RuleDialog, OutOfRangeValuesAreCorrectedAndKeepTheDialogOpen) {
  struct Case {
    int edit;
    const char16_t* typed;
    const char16_t* corrected;
  };
  // Base minutes and added seconds are held to 1 to 300, and period minutes end at 99. Empty text
  // and letters become 1. So does 65536, which is 0 in 16 bits, instead of going to the upper
  // limit.
  const Case cases[] = {{kBaseMinutes, u"0", u"1"},     {kBaseMinutes, u"301", u"300"}, {kAddSeconds, u"0", u"1"},
                        {kAddSeconds, u"999", u"300"},  {kPeriodMinutes, u"100", u"99"},
                        {kPeriodMoves, u"0", u"1"},     {kBaseMinutes, u"", u"1"},      {kBaseMinutes, u"abc", u"1"},
                        {kBaseMinutes, u"65536", u"1"}};
  for (const Case& c : cases) {
    GameTable table;
    CDlgRuleOption& d = Open(table, MakeRule(GAME_MODE_PRACTICE, 0, TIME_MODE_BYOYOMI, 10));
    Type(d, c.edit, c.typed);
    // The first OK only corrects the value and shows it. The second one accepts the corrected
    // value, sends the rule and closes the dialog.
    Click(d, IDOK);
    tagGameRuleInfo sent{};
    EXPECT_FALSE(Agreed(table, sent)) << c.edit;
    ASSERT_TRUE(d.IsVisible());
    EXPECT_EQ(Text(d, c.edit), CString(c.corrected)) << c.edit;
    Click(d, IDOK);
    EXPECT_TRUE(Agreed(table, sent)) << c.edit;
    EXPECT_FALSE(d.IsCreated());
  }
}

TEST_F(RuleDialog, FeesAndSilver) {
  struct Case {
    const char* what;
    int box;           // 1061 or 1062
    const char16_t* amount;
    INT64 silver;
    int answer;        // to the question
    bool agreed;
    std::vector<CString> boxes;
    LONGLONG fee;
  };
  const CString stakeQuestion = u"本局为彩棋, 双方将先扣除彩头银两。您确实要开始吗？";
  const CString feeQuestion = u"本局为付费指导局, 您将支付指导费, 确实要开始吗？";
  // Having the bare amount is not enough: 999 silver is refused for a stake of 500, and 199 for a
  // fee of 120, for which 200 suffices. Answers 6 and 7 are Windows' IDYES and IDNO.
  const Case cases[] = {
      {"stakes, rich, yes", kStakes, u"500", 5000, 6, true, {stakeQuestion}, 500},
      {"stakes, rich, no", kStakes, u"500", 5000, 7, false, {stakeQuestion}, 500},
      {"stakes, poor", kStakes, u"500", 999, 6, false, {u"您的银两过少, 不能玩彩棋!"}, 500},
      {"guidance, payer, yes", kGuidance, u"120", 200, 6, true, {feeQuestion}, 120},
      {"guidance, payer, poor", kGuidance, u"120", 199, 6, false, {u"您的银两过少, 不能支付指导费!"}, 120},
  };
  for (const Case& c : cases) {
    // Set before the table and its dialog exist, so the whole case runs with this silver.
    info.GetGlobalUserData()->lSilver = c.silver;
    GameTable table;
    table.boxAnswer = c.answer;
    CDlgRuleOption& d = Open(table, MakeRule(GAME_MODE_PRACTICE, 0, TIME_MODE_INCREMENT, 10));
    Click(d, c.box);
    Type(d, c.box == kStakes ? kStake : kFee, c.amount);
    Click(d, IDOK);
    tagGameRuleInfo sent{};
    EXPECT_EQ(Agreed(table, sent), c.agreed) << c.what;
    // A player who is too poor gets the refusal alone, without the question before it, so one box
    // is expected in each row.
    EXPECT_EQ(table.boxes, c.boxes) << c.what;
    // The amount and the kind of fee are stored in the rule even when the start is refused, so the
    // refused rows expect them as well.
    EXPECT_EQ(+d.GetRuleInfo().lFeeAmount, c.fee) << c.what;
    EXPECT_EQ(+d.GetRuleInfo().cbFeeKind, c.box == kStakes ? FEE_KIND_STAKES : FEE_KIND_GUIDANCE) << c.what;
    EXPECT_EQ(d.IsCreated(), !c.agreed) << c.what;
  }
}

TEST_F(RuleDialog, GuidanceSetsTheFirstPayerAndStakesTakeTheFee) {
  GameTable table;
  tagGameRuleInfo rule = MakeRule(GAME_MODE_PRACTICE, 0, TIME_MODE_INCREMENT, 10);
  // Starts without a payer, so chair 0 can only come from the click on the guidance box.
  rule.wPayChair = PAY_CHAIR_NONE;
  CDlgRuleOption& d = Open(table, rule);
  // Turning guidance on fills in a fee of 100 and makes chair 0 the payer.
  Click(d, kGuidance);
  EXPECT_EQ(Text(d, kFee), CString(u"100"));
  EXPECT_EQ(+d.GetRuleInfo().wPayChair, 0);
  EXPECT_EQ(d.IsDlgButtonChecked(kPayChair0), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(Text(d, kPayChair0), CString(u"甲"));
  Click(d, kPayChair1);
  EXPECT_EQ(+d.GetRuleInfo().wPayChair, 1);
  Type(d, kFee, u"80");
  Click(d, kGuidance);  // off
  Click(d, kGuidance);  // on again: the payer is chosen, the fee stays
  EXPECT_EQ(Text(d, kFee), CString(u"80"));
  // The two kinds of fee exclude each other: choosing stakes clears the guidance box and takes its
  // 80 over as the stake.
  Click(d, kStakes);
  EXPECT_EQ(Text(d, kStake), CString(u"80"));
  EXPECT_EQ(d.IsDlgButtonChecked(kGuidance), static_cast<UINT>(BST_UNCHECKED));
  Click(d, IDOK);  // a stake of 80 is raised to 100 and shown
  tagGameRuleInfo sent{};
  EXPECT_FALSE(Agreed(table, sent));
  EXPECT_EQ(Text(d, kStake), CString(u"100"));
}

TEST_F(RuleDialog, SeatedPlayersBlockModes) {
  struct Case {
    BYTE chooseIndex;  // in 练习模式, 四人联棋, 讲解分析
    bool thirdSeated;
    CString box;
    BYTE modeAfter;
  };
  // With chair 2 taken, choosing practice is refused and the mode becomes four players. With the
  // opponent seated, choosing the lecture falls back to practice.
  const Case cases[] = {
      {0, true, u"【左方2号椅】有其他玩家就坐,不能切换模式.", GAME_MODE_FOUR_PLAYER},
      {2, false, u"有其他玩家就坐,不能开始讲解！", GAME_MODE_PRACTICE},
  };
  for (const Case& c : cases) {
    GameTable table;
    if (c.thirdSeated) table.Frame().SetTableUserItem(2, &table.players[2]);
    CDlgRuleOption& d = Open(table, MakeRule(GAME_MODE_PRACTICE, 0, TIME_MODE_INCREMENT, 10));
    Choose(d, kGameMode, c.chooseIndex);
    // Agreeing shows a single box and keeps the dialog open, so the player can go on from the mode
    // it fell back to.
    Click(d, IDOK);
    ASSERT_EQ(table.boxes.size(), 1u);
    EXPECT_EQ(table.boxes[0], c.box);
    EXPECT_EQ(+d.GetRuleInfo().cbGameMode, c.modeAfter);
    EXPECT_TRUE(d.IsCreated());
  }
}

TEST_F(RuleDialog, RefusingAndTheCountdownCloseWithoutAgreeing) {
  for (bool wait : {false, true}) {
    GameTable table;
    CDlgRuleOption& d = Open(table, MakeRule(GAME_MODE_PRACTICE, 0, TIME_MODE_INCREMENT, 10));
    if (wait) {
      // The dialog is still open after 599 s and must have closed by 602 s. Its end by the clock
      // counts as a refusal, so no ready record may be sent.
      table.Advance(599 * 1000);
      EXPECT_TRUE(d.IsCreated());
      table.Advance(3000);
    } else {
      Click(d, IDCANCEL);
    }
    EXPECT_FALSE(d.IsCreated()) << wait;
    tagGameRuleInfo sent{};
    EXPECT_FALSE(Agreed(table, sent)) << wait;
  }
}

// Receives the address from the opener set in the test, which captures nothing and so needs a
// variable outside it.
CString g_openedLink;

// Clicks the page pane of the page window that runs.
void ClickPageLink(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  auto* page = dynamic_cast<CDlgBrowser*>(CWnd::FromHandle(::FindWindow(nullptr, u"玩法说明")));
  // If the page window is not up, nothing is clicked, the link stays empty and the length check in
  // the test fails.
  if (page == nullptr) return;
  InjectClick(page->GetDlgItem(CDlgBrowser::IDC_PAGE_PANE)->GetSafeHwnd(), POINT{5, 5});
}

TEST_F(RuleDialog, PlayGuideOpensTheSitePageInItsWindow) {
  GameTable table;
  CDlgRuleOption& d = Open(table, MakeRule(GAME_MODE_PRACTICE, 0, TIME_MODE_INCREMENT, 10));
  SetWebAddressOpener([](std::u16string_view address) { g_openedLink = CString(address.data(), static_cast<int>(address.size())); });
  g_openedLink.Empty();
  // The 50 ms timer then runs on virtual time. It is set before the click because the page window
  // runs modally inside Click, which returns once that window has closed.
  SetVirtualClock(true);
  ::SetTimer(nullptr, 0, 50, ClickPageLink);
  PushModalAnswer(ModalAnswer{IDCANCEL, 300, 0, {}, false});
  Click(d, 1063);
  SetVirtualClock(false);
  SetWebAddressOpener(nullptr);
  const CString page = u"/introduction/additionalrule";
  // The address must be longer than the path, so that the match at its end cannot be the path
  // alone.
  ASSERT_GT(g_openedLink.GetLength(), page.GetLength());
  EXPECT_EQ(g_openedLink.Right(page.GetLength()), page);
  EXPECT_EQ(g_openedLink.Left(4), CString(u"http"));
  EXPECT_TRUE(d.IsVisible());
}

TEST_F(RuleDialog, ScreenshotIsWritten) {
  TableOptions options;
  options.roomRule.cbRuleType = 0;
  GameTable table(options);
  tagGameRuleInfo rule = MakeRule(GAME_MODE_PRACTICE, 5, TIME_MODE_BYOYOMI, 20);
  rule.cbFirstMode = FIRST_MODE_CUSTOM;
  rule.cbFeeKind = FEE_KIND_GUIDANCE;
  rule.lFeeAmount = 100;
  rule.wPayChair = 0;
  rule.dwRuleFlags = 0x05;
  // Five characters and the terminator.
  std::memcpy(rule.szDescription, u"周末友谊赛", 6 * sizeof(WCHAR));
  CDlgRuleOption& d = Open(table, rule);
  d.UpdateWindow();
  const std::string path = (std::filesystem::temp_directory_path() / "rule_option.png").string();
  ASSERT_TRUE(WriteWindowPng(d.GetSafeHwnd(), path));
  CRect window;
  d.GetWindowRect(&window);
  // The size is fixed first, because the corner points below are taken from it: 395 and 574 are
  // the last column and row of 396 by 575.
  EXPECT_EQ(window.Width(), 396);
  EXPECT_EQ(window.Height(), 575);
  // The rounded corners show no key colour.
  HDC dc = ::GetDC(d.GetSafeHwnd());
  for (const POINT corner : {POINT{0, 0}, POINT{395, 0}, POINT{0, 574}, POINT{395, 574}}) {
    EXPECT_NE(::GetPixel(dc, corner.x, corner.y), RGB(255, 0, 255)) << corner.x << "," << corner.y;
  }
  ::ReleaseDC(d.GetSafeHwnd(), dc);
  // Rule 5 stands second in this room's list, so the text also shows that the dialog looks up the
  // entry by the rule's number.
  EXPECT_EQ(Text(d, kRuleType), CString(u"三手交换五手两打规则"));
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

// The request question's prompts, answers and countdown.
class RequestTarget : public CWnd {
public:
  std::vector<MSG> received;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Keeps messages from WM_USER up, so those of creating and destroying the window do not count
    // as answers. Everything is still passed on to the base class.
    if (message >= WM_USER) received.push_back(MSG{GetSafeHwnd(), message, wParam, lParam, 0, {}});
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST(UserRequest, UndoPromptsNameTheMoveFromSixOn) {
  struct Case {
    BYTE move;
    const char16_t* prompt;
  };
  // Moves 0 and 5 keep the plain prompt, and 6 is the first one named. The stored move is returned
  // unchanged either way, and the prompt needs no window.
  const Case cases[] = {{0, u"对手请求 [ 悔棋 ] 你是否同意？"},
                        {5, u"对手请求 [ 悔棋 ] 你是否同意？"},
                        {6, u"对手请求 [ 悔棋到第6手 ] 你是否同意？"},
                        {113, u"对手请求 [ 悔棋到第113手 ] 你是否同意？"}};
  for (const Case& c : cases) {
    CDlgUserRequest dialog;
    dialog.SetUndoTo(c.move);
    EXPECT_EQ(dialog.GetPrompt(), CString(c.prompt));
    EXPECT_EQ(dialog.GetUndoTo(), c.move);
  }
}

TEST(UserRequest, AnswersArePostedWithTheUndoByte) {
  SetVirtualClock(true);
  struct Case {
    int press;  // 0: left alone
    DWORD waitMs;
    WPARAM agree;
  };
  const Case cases[] = {{CDlgUserRequest::IDC_APPROVE, 0, 1}, {IDCANCEL, 0, 0}, {0, 31000, 0}};
  for (const Case& c : cases) {
    RequestTarget target;
    target.CreateEx(0, nullptr, u"engine", 0, CRect(0, 0, 0, 0), nullptr, 0);
    CWnd parent;
    parent.CreateEx(0, nullptr, u"view", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0);
    CDlgUserRequest dialog;
    // The answer is to go to target as message 0x497, with 30 seconds to decide. The plain prompt
    // given here is replaced by SetUndoTo below.
    dialog.InitRequest(&target, 0x497, 30, u"对手请求 [ 悔棋 ] 你是否同意？");
    dialog.ShowRequest(&parent);
    ASSERT_TRUE(dialog.GetSafeHwnd());
    dialog.SetUndoTo(9);
    // The move is set after the question is on screen, so the text control itself must have been
    // updated.
    EXPECT_EQ(Text(dialog, 203), CString(u"对手请求 [ 悔棋到第9手 ] 你是否同意？"));
    // The question carries the library's icon.
    EXPECT_NE(dialog.SendDlgItemMessage(CDlgUserRequest::IDC_REQUEST_ICON, STM_GETICON, 0, 0), 0);
    if (c.press) {
      Click(dialog, c.press);
    } else {
      // The first second still shows 30 in the title. The question is open at 30 s in all and
      // closes during the 31st, which counts as a refusal.
      Pass(1000);
      CString title;
      dialog.GetWindowText(title);
      EXPECT_EQ(title, CString(u"用户请求 -- 30 秒"));
      Pass(29000);
      EXPECT_TRUE(dialog.GetSafeHwnd());
      Pass(c.waitMs - 30000);
    }
    // The answer is posted, so it reaches the target only once messages are pumped.
    PumpPendingMessages();
    EXPECT_FALSE(dialog.GetSafeHwnd()) << c.press;
    ASSERT_EQ(target.received.size(), 1u) << c.press;
    EXPECT_EQ(target.received[0].message, 0x497u);
    EXPECT_EQ(target.received[0].wParam, c.agree);
    // lParam is the address of the undo byte, not its value, and it is read while the dialog still
    // exists.
    EXPECT_EQ(*reinterpret_cast<const BYTE*>(target.received[0].lParam), 9);
    target.DestroyWindow();
    parent.DestroyWindow();
  }
}

// The publish dialog, answered by script.
class PublishGame : public ::testing::Test {
protected:
  void SetUp() override { ClearModalAnswers(); }
  void TearDown() override {
    EXPECT_EQ(PendingModalAnswers(), 0u);
    ClearModalAnswers();
  }
  // With no command the step types its text and leaves the dialog running for the next answer.
  // With a command it types and then presses that button.
  static ModalAnswer Typing(int control, const char16_t* text, int command = 0) {
    return ModalAnswer{command, 0, control, text, command == 0};
  }
};

TEST_F(PublishGame, PublishingFillsTheMembersTheRoomReads) {
  CDlgPublishGame dialog;
  // The answers are used in this order, and the last one ends DoModal. Fields that are not typed
  // keep their defaults, such as 白方 for White and 48 game hours.
  PushModalAnswer(Typing(1015, u"黑方名字"));
  PushModalAnswer(Typing(1018, u"30"));
  PushModalAnswer(Typing(1065, u"2"));
  PushModalAnswer(CDlgPublishGame::IDC_PUBLISH);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(CString(dialog.m_szBlackName), CString(u"黑方名字"));
  EXPECT_EQ(CString(dialog.m_szWhiteName), CString(u"白方"));
  EXPECT_EQ(CString(dialog.m_szDescription), CString(u"比赛直播"));
  // 75 is the last of the 76 nations, 其他地区 Other, which the dialog shows at first.
  EXPECT_EQ(dialog.m_cbBlackNation, 75);
  EXPECT_EQ(dialog.m_cbWhiteNation, 75);
  EXPECT_EQ(dialog.m_cbBlackProvince, 0);
  EXPECT_EQ(dialog.m_cbWhiteProvince, 0);
  EXPECT_EQ(dialog.m_cbGameMode, 0);
  EXPECT_EQ(dialog.m_cbRuleType, 11);
  EXPECT_EQ(dialog.m_wGameHours, 48);
  EXPECT_EQ(dialog.m_wGameMinutes, 30);
  EXPECT_EQ(dialog.m_wBetHours, 2);
  EXPECT_EQ(dialog.m_wBetMinutes, 0);
  // The widths the room's 134-byte request copies.
  static_assert(sizeof(dialog.m_szBlackName) == 22 && sizeof(dialog.m_szWhiteName) == 22);
  static_assert(sizeof(dialog.m_szDescription) == 80);
}

TEST_F(PublishGame, BadInputsKeepTheDialogOpen) {
  struct Case {
    const char* what;
    int control;
    const char16_t* text;
    bool box;  // "请输入完整信息"
    WORD hours, minutes, betHours, betMinutes;
  };
  // Hours are cut to 719 and minutes to 59 without a box: 1000 bet hours become 719 and 75 minutes
  // become 59. An empty name or description brings up the box instead and changes no time.
  const Case cases[] = {
      {"no Black name", 1015, u"\b", true, 48, 0, 48, 0},
      {"no White name", 1016, u"\b", true, 48, 0, 48, 0},
      {"no description", 362, u"\b", true, 48, 0, 48, 0},
      {"game hours", 1014, u"720", false, 719, 0, 48, 0},
      {"game minutes", 1018, u"60", false, 48, 59, 48, 0},
      {"bet hours", 1065, u"1000", false, 48, 0, 719, 0},
      {"bet minutes", 1067, u"75", false, 48, 0, 48, 59},
  };
  for (const Case& c : cases) {
    CDlgPublishGame dialog;
    PushModalAnswer(Typing(c.control, c.text, CDlgPublishGame::IDC_PUBLISH));
    // This answer closes the message box and the next one the dialog, so a dialog that had closed
    // early would leave one over for TearDown.
    if (c.box) PushModalAnswer(IDOK);
    PushModalAnswer(CDlgPublishGame::IDC_CANCEL_PUBLISH);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c.what;
    // The corrected times are already in the members although the dialog ends by cancelling.
    EXPECT_EQ(dialog.m_wGameHours, c.hours) << c.what;
    EXPECT_EQ(dialog.m_wGameMinutes, c.minutes) << c.what;
    EXPECT_EQ(dialog.m_wBetHours, c.betHours) << c.what;
    EXPECT_EQ(dialog.m_wBetMinutes, c.betMinutes) << c.what;
  }
}

TEST_F(PublishGame, EnterDoesNotPublish) {
  CDlgPublishGame dialog;
  // Created without a modal loop, so the test can send single commands and ask after each one
  // whether the dialog has ended.
  ASSERT_TRUE(dialog.Create(IDD_PUBLISH_GAME, nullptr));
  // IDOK is the command that the Enter key raises in a Windows dialog. It must not end this one;
  // the publish button does, and IDOK is then its result.
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_FALSE(IsDialogEnded(dialog.GetSafeHwnd(), nullptr));
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgPublishGame::IDC_PUBLISH, BN_CLICKED), 0);
  INT_PTR result = 0;
  EXPECT_TRUE(IsDialogEnded(dialog.GetSafeHwnd(), &result));
  EXPECT_EQ(result, IDOK);
  // Ending a dialog that no modal loop runs does not remove its window, so it is destroyed by
  // hand.
  dialog.DestroyWindow();
}

TEST_F(PublishGame, ListsAndProvinceBoxes) {
  CDlgPublishGame dialog;
  ASSERT_TRUE(dialog.Create(IDD_PUBLISH_GAME, nullptr));
  EXPECT_EQ(Entries(dialog, 1010).size(), 9u);
  EXPECT_EQ(Entries(dialog, 1010).back(), CString(u"其他规则"));
  EXPECT_EQ(Entries(dialog, 1040), (std::vector<CString>{u"比赛直播", u"习题解谜", u"竞猜娱乐"}));
  EXPECT_EQ(Text(dialog, 1011), CString(u"其他地区 Other"));
  const std::vector<CString> nations = Entries(dialog, 1013);
  ASSERT_EQ(nations.size(), 76u);
  EXPECT_EQ(nations[0], CString(u"中国 China"));
  EXPECT_EQ(Entries(dialog, 1012).size(), 34u);
  EXPECT_EQ(Entries(dialog, 1017)[0], CString(u"不显示省份"));
  struct Case {
    int nation;
    int province;
    int choose;
    bool shown;
  };
  // Each row names a nation box, the province box beside it and a choice. Entry 0, China, shows
  // the provinces, while entries 5 and 75 hide them.
  const Case cases[] = {{1011, 1012, 0, true}, {1011, 1012, 5, false}, {1013, 1017, 0, true}, {1013, 1017, 75, false}};
  for (const Case& c : cases) {
    Choose(dialog, c.nation, c.choose);
    // Reads the control's own style, because IsWindowVisible would also be false for a shown
    // control in a hidden dialog.
    const bool shown = (dialog.GetDlgItem(c.province)->GetStyle() & WS_VISIBLE) != 0;
    EXPECT_EQ(shown, c.shown) << c.nation << " " << c.choose;
  }
  CRect window;
  dialog.GetWindowRect(&window);
  EXPECT_EQ(window.Width(), 401);
  EXPECT_EQ(window.Height(), 445);
  dialog.DestroyWindow();
}

// The operate dialog's refusals.
TEST(OperateGame, ConcludingWithoutAResultAndNoAnswersStayOpen) {
  // This test has no fixture, so it empties the script itself before it starts.
  ClearModalAnswers();
  struct Case {
    std::vector<ModalAnswer> answers;
  };
  // Each row presses a button, answers the box that follows and then cancels. The last answer is
  // needed only if the dialog stayed open, which is why none may be left over.
  const Case cases[] = {
      {{{CDlgOperateGame::IDC_CONCLUDE_GAME}, {IDOK}, {IDCANCEL}}},
      {{{CDlgOperateGame::IDC_DISMISS_ALL}, {IDNO}, {IDCANCEL}}},
      {{{CDlgOperateGame::IDC_LOAD_BET_RECORD, 0, CDlgOperateGame::IDC_RECORD_TABLE, u"3"}, {IDNO}, {IDCANCEL}}},
  };
  for (const Case& c : cases) {
    CDlgOperateGame dialog;
    for (const ModalAnswer& answer : c.answers) PushModalAnswer(answer);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(PendingModalAnswers(), 0u);
    // 0xFF and 0xFFFF mean that no result and no table were chosen. In the last row a 3 was typed,
    // but the No keeps it out of the member.
    EXPECT_EQ(dialog.m_cbGameResult, 0xFF);
    EXPECT_EQ(dialog.m_wRecordTable, 0xFFFF);
  }
}

// The options dialog as its caller fills it.
TEST(GameOptionDialog, BoxesAndPressedStylesFollowFieldsAndProfile) {
  struct Case {
    const char16_t* board;
    const char16_t* stone;
    int pressedBoard;  // 0: none
    int pressedStone;
  };
  // The profile gives the styles as text. A value without a button presses none: board 0, board 5
  // and stone 6 leave their rows unpressed, while stone 5 still has one.
  const Case cases[] = {{u"3", u"5", 3, 5}, {u"0", u"6", 0, 0}, {u"5", u"1", 0, 1}};
  for (const Case& c : cases) {
    WriteProfileString(GAME_OPTION_SECTION, GAME_OPTION_BOARD_STYLE, c.board);
    WriteProfileString(GAME_OPTION_SECTION, GAME_OPTION_STONE_STYLE, c.stone);
    CGameOption dialog;
    // The fields are filled before Create, as the boxes take their state from them when the window
    // is made.
    dialog.m_bAllowSound = false;
    dialog.m_bShowFocus = true;
    // Differs from all three board values in the profile, so a member overwritten from there would
    // be noticed.
    dialog.m_nBoardStyle = 2;
    ASSERT_TRUE(dialog.Create(IDD_GAME_OPTION, nullptr));
    EXPECT_EQ(dialog.IsDlgButtonChecked(CGameOption::IDC_ALLOW_SOUND), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_FALSE(dialog.GetDlgItem(CGameOption::IDC_ALLOW_SOUND)->IsWindowVisible());
    EXPECT_EQ(dialog.IsDlgButtonChecked(CGameOption::IDC_SHOW_FOCUS), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(dialog.IsDlgButtonChecked(CGameOption::IDC_DOUBLE_MOUSE), static_cast<UINT>(BST_UNCHECKED));
    // Goes through all the board buttons, so a second pressed one fails as surely as a missing
    // one.
    for (int s = 1; s <= CGameOption::kBoardStyles; ++s) {
      EXPECT_EQ(dialog.BoardStyleButton(s).GetCurrentCell() == CSkinButton::kPressed, s == c.pressedBoard) << s;
    }
    for (int s = 1; s <= CGameOption::kStoneStyles; ++s) {
      EXPECT_EQ(dialog.StoneStyleButton(s).GetCurrentCell() == CSkinButton::kPressed, s == c.pressedStone) << s;
    }
    // The styles the caller filled in stay until a style button is used.
    EXPECT_EQ(dialog.m_nBoardStyle, 2);
    EXPECT_EQ(dialog.m_nStoneStyle, 1);
    CRect window;
    dialog.GetWindowRect(&window);
    EXPECT_EQ(window.Width(), 555);
    EXPECT_EQ(window.Height(), 432);
    dialog.DestroyWindow();
  }
  // A null key removes the whole section from the profile, so the styles written here do not reach
  // later tests.
  WriteProfileString(GAME_OPTION_SECTION, nullptr, nullptr);
}

// The record-title dialog.
TEST(ManualSave, SaveReadsBothTextsCloseReadsNone) {
  ClearModalAnswers();
  struct Case {
    int press;
    INT_PTR result;
    const char16_t* title;
    const char16_t* info;
  };
  // Saving returns 0 and closing returns -1, not the usual IDOK and IDCANCEL, so a caller has to
  // compare with these values.
  const Case cases[] = {{CDlgManualSave::IDC_SAVE, 0, u"决赛第一局", u"黑先胜"},
                        {CDlgManualSave::IDC_CLOSE, -1, u"", u""}};
  for (const Case& c : cases) {
    CDlgManualSave dialog;
    // Types the title and keeps the dialog open; the second answer types the information and
    // presses the button. Both rows type the same text, so empty results after closing mean that
    // it was not read.
    PushModalAnswer(ModalAnswer{0, 0, CDlgManualSave::IDC_TITLE, u"决赛第一局", true});
    PushModalAnswer(ModalAnswer{c.press, 0, CDlgManualSave::IDC_INFO, u"黑先胜", false});
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(dialog.GetManualTitle(), CString(c.title));
    EXPECT_EQ(dialog.GetManualInfo(), CString(c.info));
  }
}

}  // namespace
