#pragma once
// The lobby's settings: loaded at start-up, saved at exit, kept in the
// settings folder's "parameter.ini" (section "ParameterGlobal", one entry
// per field, named after it without "m_"). An entry that is missing or out
// of its field's range gives the field its default. The first object built
// is the process-wide one (m_pParameterGlobal) until it goes.

#include <map>
#include <memory>
#include <string>

#include "platform/frameloom/SkinRenderInfo.h"
#include "platform/sharedrift/CParameterGame.h"
#include "platform/sharedrift/CParameterServer.h"
#include "platform/win32/WinTypes.h"

class CParameterGlobal {
public:
  CParameterGlobal();
  virtual ~CParameterGlobal();
  CParameterGlobal(const CParameterGlobal&) = delete;
  CParameterGlobal& operator=(const CParameterGlobal&) = delete;

  void DefaultParameter();
  // Every field from the file; false (all defaults) when the file exists
  // but cannot be read. A missing file is a first start: defaults, true.
  bool LoadParameter();
  // Replaces the file atomically.
  bool SaveParameter() const;

  static std::string GetParameterFilePath();
  // A kind's and a server's settings, read from the file at the first ask
  // and kept; never null.
  CParameterGame* GetParameterGame(WORD kindID);
  CParameterServer* GetParameterServer(WORD serverID);
  static CParameterGlobal* GetInstance() { return m_pParameterGlobal; }

  static CParameterGlobal* m_pParameterGlobal;

  BYTE m_bWriteLogonProfile;     // write the logon to the program profile
  BYTE m_bRememberPassword;
  BYTE m_cbInviteMode;           // 0 anybody, 1 nobody, 2 friends only
  BYTE m_cbMessageMode;          // 0 all, 1 hide detested players, 2 friends only
  BYTE m_cbAutoJoinMode;         // 3 a free seat, 4 custom conditions
  BYTE m_cbUserListDoubleClick;  // 0 the user's table, 1 whisper, 2 details
  WORD m_wLogonFinishData[2];
  BYTE m_bShowUserInOut;
  BYTE m_bNotifyFriendCome;
  BYTE m_bSalienceTable;
  BYTE m_bAutoHideGameList;
  BYTE m_bAllowSound;
  BYTE m_bAllowBackMusic;
  BYTE m_bAutoJoinDirect;
  BYTE m_bWhisperPopup;
  BYTE m_bAutoSaveWhisper;
  BYTE m_bSendWhisperByEnter;
  WORD m_wBossHotKey;            // low byte virtual key, high byte modifiers
  WORD m_wWhisperHotKey;
  COLORREF m_crChatColor;        // own hall and society messages
  COLORREF m_crWhisperColor;     // own whisper messages
  tagSkinRenderInfo m_SkinRenderInfo;
  BYTE m_bShowLoadLabel;
  // Rooms: detested players are refused at the own table and checked
  // before sitting down; the next one is the user rule's flag bit 0.
  BYTE m_bRefuseDetested;
  BYTE m_bRoomRuleOption;

private:
  std::map<WORD, std::unique_ptr<CParameterGame>> m_ParameterGames;
  std::map<WORD, std::unique_ptr<CParameterServer>> m_ParameterServers;
};
