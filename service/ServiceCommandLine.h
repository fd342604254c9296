#pragma once
// The service's command line:
//   kestrimo-service serve DATA_FOLDER [LOGON_PORT [ROOM_PORT [WEB_PORT]]]
//   kestrimo-service add-account DATA_FOLDER ACCOUNT NICKNAME  (password on stdin)
//   kestrimo-service grant-master DATA_FOLDER ACCOUNT ORDER
// A port is a decimal number from 0 to 65535; anything else is refused
// with a message. Port 0 lets each of its listeners take a free port from
// the system (for the rooms: each room its own). The rooms take the room
// port and the ports after it, which must all be ports and miss the logon
// port. The web port (the server-information file over HTTP) misses all of
// them. A master order is 0
// (none) to 4.

#include <string>
#include <vector>

#include "platform/win32/WinTypes.h"

struct tagServiceCommand {
  enum class Kind { Serve, AddAccount, GrantMaster };
  Kind kind = Kind::Serve;
  std::string dataFolder;
  WORD logonPort = 8300;
  WORD roomPort = 8301;
  WORD webPort = 8299;
  std::string account;
  std::string nickname;
  BYTE masterOrder = 0;
};

// False with the message to show when the arguments are not a command.
bool ParseServiceCommand(const std::vector<std::string>& arguments, tagServiceCommand& command, std::string& message);
// The usage lines.
const char* ServiceUsage();
