/*
 * Declares three settings pages that share one interface, so that the dialog's bar can handle them
 * alike. Each page has its template id, control ids, a member per setting and the controls it must
 * bind. The second constructor argument is the row of the page's button in the bar picture.
 */
#pragma once
// The three pages of the settings dialog: system, custom and notify.

#include "lobby/shell/CCollocateItem.h"
#include "platform/mfc/CHotKeyCtrl.h"

// Mostly check boxes, each kept as a byte of 0 or 1, plus one hot key.
class CCollocateSystem : public CCollocateItem {
public:
  static constexpr UINT IDD_COLLOCATE_SYSTEM = 362;
  static constexpr int IDC_SHOW_USER_IN_OUT = 1123;
  static constexpr int IDC_ALLOW_SOUND = 1124;
  static constexpr int IDC_AUTO_HIDE_GAME_LIST = 1125;
  // The custom page uses 1126 as well; this does not clash, because each page looks up ids in its
  // own window.
  static constexpr int IDC_ALLOW_BACK_MUSIC = 1126;
  static constexpr int IDC_AUTO_SAVE_WHISPER = 1127;
  static constexpr int IDC_AUTO_JOIN_DIRECT = 1129;
  static constexpr int IDC_SALIENCE_TABLE = 1131;
  static constexpr int IDC_NOTIFY_FRIEND_COME = 1133;
  static constexpr int IDC_BOSS_HOT_KEY = 1135;
  // Modifiers 0x02 in the high byte, key 0x70 in the low byte.
  static constexpr WORD DEFAULT_BOSS_HOT_KEY = 0x0270;

  CCollocateSystem() : CCollocateItem(IDD_COLLOCATE_SYSTEM, 2) {}

  bool SaveItemValues() override;
  void DefaultItemValues() override;
  void ShowItemValues() override;
  void LoadParameter(const CParameterGlobal& parameters) override;
  void SaveParameter(CParameterGlobal& parameters) const override;

  // The initial values equal those of DefaultItemValues, so a page is usable before any parameters
  // are loaded.
  BYTE m_bShowUserInOut = 0;
  BYTE m_bNotifyFriendCome = 1;
  BYTE m_bAllowSound = 1;
  BYTE m_bAllowBackMusic = 1;
  BYTE m_bAutoSaveWhisper = 1;
  BYTE m_bSalienceTable = 1;
  BYTE m_bAutoJoinDirect = 1;
  BYTE m_bAutoHideGameList = 0;
  WORD m_wBossHotKey = DEFAULT_BOSS_HOT_KEY;

protected:
  void DoDataExchange(CDataExchange* pDX) override;

private:
  // Bound in DoDataExchange; m_wBossHotKey holds the value while there is no window.
  CHotKeyCtrl m_BossHotKey;
};

// Radio groups only, read by id, so it needs no DoDataExchange of its own.
class CCollocateCustom : public CCollocateItem {
public:
  static constexpr UINT IDD_COLLOCATE_CUSTOM = 361;
  static constexpr int IDC_DOUBLE_CLICK_WHISPER = 1137;
  static constexpr int IDC_DOUBLE_CLICK_DETAIL = 1140;
  static constexpr int IDC_DOUBLE_CLICK_TABLE = 1143;
  static constexpr int IDC_AUTO_JOIN_FREE_SEAT = 1141;
  static constexpr int IDC_AUTO_JOIN_CUSTOM = 1142;
  static constexpr int IDC_WHISPER_BY_ENTER = 1126;
  static constexpr int IDC_WHISPER_BY_CTRL_ENTER = 1128;

  CCollocateCustom() : CCollocateItem(IDD_COLLOCATE_CUSTOM, 1) {}

  bool SaveItemValues() override;
  void DefaultItemValues() override;
  void ShowItemValues() override;
  void LoadParameter(const CParameterGlobal& parameters) override;
  void SaveParameter(CParameterGlobal& parameters) const override;

  // 0 table, 1 whisper, 2 detail.
  BYTE m_cbUserListDoubleClick = 1;
  // 3 free seat, 4 custom.
  BYTE m_cbAutoJoinMode = 3;
  // 1 sends with Enter, 0 with Ctrl+Enter.
  BYTE m_bSendWhisperByEnter = 1;
};

// Three radio groups and a hot key.
class CCollocateNotify : public CCollocateItem {
public:
  static constexpr UINT IDD_COLLOCATE_NOTIFY = 364;
  static constexpr int IDC_MESSAGE_ALL = 1108;
  static constexpr int IDC_MESSAGE_FRIENDS = 1109;
  static constexpr int IDC_MESSAGE_NO_DETEST = 1111;
  static constexpr int IDC_INVITE_ALL = 1113;
  static constexpr int IDC_INVITE_FRIENDS = 1115;
  static constexpr int IDC_INVITE_NONE = 1118;
  static constexpr int IDC_WHISPER_POPUP = 1120;
  static constexpr int IDC_WHISPER_HOT_KEY_ONLY = 1121;
  static constexpr int IDC_WHISPER_HOT_KEY = 1122;
  static constexpr WORD DEFAULT_WHISPER_HOT_KEY = 0x0271;

  CCollocateNotify() : CCollocateItem(IDD_COLLOCATE_NOTIFY, 0) {}

  bool SaveItemValues() override;
  void DefaultItemValues() override;
  void ShowItemValues() override;
  void LoadParameter(const CParameterGlobal& parameters) override;
  void SaveParameter(CParameterGlobal& parameters) const override;

  // 0 all, 1 no detest, 2 friends.
  BYTE m_cbMessageMode = 1;
  // 0 all, 1 none, 2 friends.
  BYTE m_cbInviteMode = 0;
  // 1 pops up, 0 leaves it to the hot key.
  BYTE m_bWhisperPopup = 1;
  // Same packing as the boss key, with key 0x71.
  WORD m_wWhisperHotKey = DEFAULT_WHISPER_HOT_KEY;

protected:
  void DoDataExchange(CDataExchange* pDX) override;

private:
  CHotKeyCtrl m_WhisperHotKey;
};
