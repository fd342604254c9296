#pragma once
// The user's settings for one game server, from the settings file's section
// "ParameterServer<server id>": whether the own table takes a password, and
// that password, kept sealed with the user's key ("PasswordToken").

#include "platform/win32/WinTypes.h"

class ProfileFile;

constexpr std::size_t SERVER_TABLE_PASSWORD_LENGTH = 33;

class CParameterServer {
public:
  // A token that does not open leaves the password empty.
  void LoadParameter(const ProfileFile& file, WORD serverID);

  BYTE m_bTakePassword = 0;
  WCHAR m_szPassword[SERVER_TABLE_PASSWORD_LENGTH] = {};
};
