#pragma once
// The service's command line:
//   kestrimo-service serve DATA_FOLDER [LOGON_PORT [ROOM_PORT]]
//   kestrimo-service add-account DATA_FOLDER ACCOUNT NICKNAME  (password on stdin)
// A port is a decimal number from 1 to 65535; anything else is refused
// with a message.

#include <string>
#include <vector>

#include "platform/win32/WinTypes.h"

struct tagServiceCommand {
  enum class Kind { Serve, AddAccount };
  Kind kind = Kind::Serve;
  std::string dataFolder;
  WORD logonPort = 8300;
  WORD roomPort = 8301;
  std::string account;
  std::string nickname;
};

// False with the message to show when the arguments are not a command.
bool ParseServiceCommand(const std::vector<std::string>& arguments, tagServiceCommand& command, std::string& message);
// The usage lines.
const char* ServiceUsage();
