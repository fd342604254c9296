/*
 * Moves the settings of three dialog pages between the global parameters, each page's own members
 * and its controls. LoadParameter fills the members and ShowItemValues puts them into the
 * controls; on the way back SaveItemValues reads the controls and SaveParameter copies the members
 * out. The bar calls ShowItemValues when a page's window is made and SaveItemValues before the
 * page is left. The members are therefore the meeting point, and a new setting has to be added to
 * all five methods of its page.
 */
#include "lobby/shell/CCollocatePages.h"

#include "platform/sharedrift/CParameterGlobal.h"

namespace {

// The hot-key control's form: low byte the key, high byte the modifiers.
WORD ReadHotKey(const CHotKeyCtrl& control) {
  WORD key = 0;
  WORD modifiers = 0;
  control.GetHotKey(key, modifiers);
  // Packs both parts into one word: key 0x70 with modifiers 0x02 becomes 0x0270.
  return WORD((key & 0xFF) | (modifiers & 0xFF) << 8);
}

// The reverse of ReadHotKey: 0x0271 is split into key 0x71 and modifiers 0x02.
void ShowHotKey(CHotKeyCtrl& control, WORD hotKey) { control.SetHotKey(WORD(hotKey & 0xFF), WORD(hotKey >> 8)); }

// Each id array pairs with the value array after it by position, and the callers pass the length
// as a literal. Adding a button means changing both arrays and the counts in SaveItemValues and
// ShowItemValues.
constexpr int kDoubleClickIds[] = {CCollocateCustom::IDC_DOUBLE_CLICK_TABLE, CCollocateCustom::IDC_DOUBLE_CLICK_WHISPER,
                                   CCollocateCustom::IDC_DOUBLE_CLICK_DETAIL};
constexpr BYTE kDoubleClickValues[] = {0, 1, 2};
constexpr int kAutoJoinIds[] = {CCollocateCustom::IDC_AUTO_JOIN_FREE_SEAT, CCollocateCustom::IDC_AUTO_JOIN_CUSTOM};
// These modes start at 3. Any other stored mode checks neither button, and RadioValue then hands
// it back unchanged until the user picks one.
constexpr BYTE kAutoJoinValues[] = {3, 4};
constexpr int kWhisperKeyIds[] = {CCollocateCustom::IDC_WHISPER_BY_ENTER, CCollocateCustom::IDC_WHISPER_BY_CTRL_ENTER};
// Enter comes first but has the value 1, as the setting is a flag for sending by Enter.
constexpr BYTE kWhisperKeyValues[] = {1, 0};
// The order follows the values, not the control ids: 1108 is 0, 1111 is 1 and 1109 is 2.
constexpr int kMessageIds[] = {CCollocateNotify::IDC_MESSAGE_ALL, CCollocateNotify::IDC_MESSAGE_NO_DETEST,
                               CCollocateNotify::IDC_MESSAGE_FRIENDS};
constexpr BYTE kMessageValues[] = {0, 1, 2};
constexpr int kInviteIds[] = {CCollocateNotify::IDC_INVITE_ALL, CCollocateNotify::IDC_INVITE_NONE,
                              CCollocateNotify::IDC_INVITE_FRIENDS};
constexpr BYTE kInviteValues[] = {0, 1, 2};
constexpr int kWhisperPopupIds[] = {CCollocateNotify::IDC_WHISPER_POPUP, CCollocateNotify::IDC_WHISPER_HOT_KEY_ONLY};
constexpr BYTE kWhisperPopupValues[] = {1, 0};

}  // namespace

// System page.

void CCollocateSystem::DoDataExchange(CDataExchange* pDX) {
  CCollocateItem::DoDataExchange(pDX);
  // Binds the hot-key control, which the read and show methods use directly; they need the page's
  // window to exist.
  DDX_Control(pDX, IDC_BOSS_HOT_KEY, m_BossHotKey);
}

// No value can be refused here, so this page does not hold the user back when another is chosen.
bool CCollocateSystem::SaveItemValues() {
  m_bShowUserInOut = CheckValue(IDC_SHOW_USER_IN_OUT);
  m_bNotifyFriendCome = CheckValue(IDC_NOTIFY_FRIEND_COME);
  m_bAllowSound = CheckValue(IDC_ALLOW_SOUND);
  m_bAllowBackMusic = CheckValue(IDC_ALLOW_BACK_MUSIC);
  m_bAutoSaveWhisper = CheckValue(IDC_AUTO_SAVE_WHISPER);
  m_bSalienceTable = CheckValue(IDC_SALIENCE_TABLE);
  m_bAutoJoinDirect = CheckValue(IDC_AUTO_JOIN_DIRECT);
  m_bAutoHideGameList = CheckValue(IDC_AUTO_HIDE_GAME_LIST);
  m_wBossHotKey = ReadHotKey(m_BossHotKey);
  return true;
}

// Sets the members only; the controls change at the next ShowItemValues. The values repeat the
// initialisers in the header, so keep the two in step.
void CCollocateSystem::DefaultItemValues() {
  m_bShowUserInOut = 0;
  m_bNotifyFriendCome = 1;
  m_bAllowSound = 1;
  m_bAllowBackMusic = 1;
  m_bAutoSaveWhisper = 1;
  m_bSalienceTable = 1;
  m_bAutoJoinDirect = 1;
  m_bAutoHideGameList = 0;
  m_wBossHotKey = DEFAULT_BOSS_HOT_KEY;
}

void CCollocateSystem::ShowItemValues() {
  ShowCheckValue(IDC_SHOW_USER_IN_OUT, m_bShowUserInOut);
  ShowCheckValue(IDC_NOTIFY_FRIEND_COME, m_bNotifyFriendCome);
  ShowCheckValue(IDC_ALLOW_SOUND, m_bAllowSound);
  ShowCheckValue(IDC_ALLOW_BACK_MUSIC, m_bAllowBackMusic);
  ShowCheckValue(IDC_AUTO_SAVE_WHISPER, m_bAutoSaveWhisper);
  ShowCheckValue(IDC_SALIENCE_TABLE, m_bSalienceTable);
  ShowCheckValue(IDC_AUTO_JOIN_DIRECT, m_bAutoJoinDirect);
  ShowCheckValue(IDC_AUTO_HIDE_GAME_LIST, m_bAutoHideGameList);
  ShowHotKey(m_BossHotKey, m_wBossHotKey);
}

// Does not touch the controls, so it also works before the page has a window.
void CCollocateSystem::LoadParameter(const CParameterGlobal& p) {
  m_bShowUserInOut = p.m_bShowUserInOut;
  m_bNotifyFriendCome = p.m_bNotifyFriendCome;
  m_bAllowSound = p.m_bAllowSound;
  m_bAllowBackMusic = p.m_bAllowBackMusic;
  m_bAutoSaveWhisper = p.m_bAutoSaveWhisper;
  m_bSalienceTable = p.m_bSalienceTable;
  m_bAutoJoinDirect = p.m_bAutoJoinDirect;
  m_bAutoHideGameList = p.m_bAutoHideGameList;
  m_wBossHotKey = p.m_wBossHotKey;
}

// Copies the members as they stand; edits in the controls count only after SaveItemValues.
void CCollocateSystem::SaveParameter(CParameterGlobal& p) const {
  p.m_bShowUserInOut = m_bShowUserInOut;
  p.m_bNotifyFriendCome = m_bNotifyFriendCome;
  p.m_bAllowSound = m_bAllowSound;
  p.m_bAllowBackMusic = m_bAllowBackMusic;
  p.m_bAutoSaveWhisper = m_bAutoSaveWhisper;
  p.m_bSalienceTable = m_bSalienceTable;
  p.m_bAutoJoinDirect = m_bAutoJoinDirect;
  p.m_bAutoHideGameList = m_bAutoHideGameList;
  p.m_wBossHotKey = m_wBossHotKey;
}

// Custom page.

bool CCollocateCustom::SaveItemValues() {
  // The present value goes in as the fallback, so a group with nothing checked keeps its setting.
  m_cbUserListDoubleClick = RadioValue(kDoubleClickIds, kDoubleClickValues, 3, m_cbUserListDoubleClick);
  m_cbAutoJoinMode = RadioValue(kAutoJoinIds, kAutoJoinValues, 2, m_cbAutoJoinMode);
  m_bSendWhisperByEnter = RadioValue(kWhisperKeyIds, kWhisperKeyValues, 2, m_bSendWhisperByEnter);
  return true;
}

void CCollocateCustom::DefaultItemValues() {
  m_cbUserListDoubleClick = 1;
  // 3 is the free-seat button's value in kAutoJoinValues.
  m_cbAutoJoinMode = 3;
  m_bSendWhisperByEnter = 1;
}

void CCollocateCustom::ShowItemValues() {
  // Checks the button whose value matches and unchecks the rest: 1 selects the whisper button.
  ShowRadioValue(kDoubleClickIds, kDoubleClickValues, 3, m_cbUserListDoubleClick);
  ShowRadioValue(kAutoJoinIds, kAutoJoinValues, 2, m_cbAutoJoinMode);
  ShowRadioValue(kWhisperKeyIds, kWhisperKeyValues, 2, m_bSendWhisperByEnter);
}

void CCollocateCustom::LoadParameter(const CParameterGlobal& p) {
  m_cbUserListDoubleClick = p.m_cbUserListDoubleClick;
  m_cbAutoJoinMode = p.m_cbAutoJoinMode;
  m_bSendWhisperByEnter = p.m_bSendWhisperByEnter;
}

// The mode bytes are copied without a range check, so a value that matches no button is kept as it
// was loaded.
void CCollocateCustom::SaveParameter(CParameterGlobal& p) const {
  p.m_cbUserListDoubleClick = m_cbUserListDoubleClick;
  p.m_cbAutoJoinMode = m_cbAutoJoinMode;
  p.m_bSendWhisperByEnter = m_bSendWhisperByEnter;
}

// Notify page.

void CCollocateNotify::DoDataExchange(CDataExchange* pDX) {
  CCollocateItem::DoDataExchange(pDX);
  // Must have run before the hot key is read or shown.
  DDX_Control(pDX, IDC_WHISPER_HOT_KEY, m_WhisperHotKey);
}

bool CCollocateNotify::SaveItemValues() {
  m_cbMessageMode = RadioValue(kMessageIds, kMessageValues, 3, m_cbMessageMode);
  m_cbInviteMode = RadioValue(kInviteIds, kInviteValues, 3, m_cbInviteMode);
  m_bWhisperPopup = RadioValue(kWhisperPopupIds, kWhisperPopupValues, 2, m_bWhisperPopup);
  // Read whichever popup button is checked, so the key is kept even while popups are on.
  m_wWhisperHotKey = ReadHotKey(m_WhisperHotKey);
  return true;
}

void CCollocateNotify::DefaultItemValues() {
  // 1 is the no-detest choice, while 0 on the next line lets everyone invite.
  m_cbMessageMode = 1;
  m_cbInviteMode = 0;
  m_bWhisperPopup = 1;
  m_wWhisperHotKey = DEFAULT_WHISPER_HOT_KEY;
}

// The hot key is shown along with the radio groups, whatever the popup choice is.
void CCollocateNotify::ShowItemValues() {
  ShowRadioValue(kMessageIds, kMessageValues, 3, m_cbMessageMode);
  ShowRadioValue(kInviteIds, kInviteValues, 3, m_cbInviteMode);
  ShowRadioValue(kWhisperPopupIds, kWhisperPopupValues, 2, m_bWhisperPopup);
  ShowHotKey(m_WhisperHotKey, m_wWhisperHotKey);
}

// Replaces all four members, so edits already read from the controls but not yet saved to the
// parameters are lost.
void CCollocateNotify::LoadParameter(const CParameterGlobal& p) {
  m_cbMessageMode = p.m_cbMessageMode;
  m_cbInviteMode = p.m_cbInviteMode;
  m_bWhisperPopup = p.m_bWhisperPopup;
  m_wWhisperHotKey = p.m_wWhisperHotKey;
}

void CCollocateNotify::SaveParameter(CParameterGlobal& p) const {
  p.m_cbMessageMode = m_cbMessageMode;
  p.m_cbInviteMode = m_cbInviteMode;
  p.m_bWhisperPopup = m_bWhisperPopup;
  p.m_wWhisperHotKey = m_wWhisperHotKey;
}
