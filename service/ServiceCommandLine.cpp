/*
 * Turns the argument list into a command in one pass: the first word and the argument count choose
 * the branch, which fills the command and checks its own values. The first failure sets the
 * message and returns false, leaving the command partly filled, so callers must use it only after
 * true. Ports left out keep the defaults of the command and go through the same collision checks.
 */
#include "service/ServiceCommandLine.h"

#include "service/RoomKinds.h"

namespace {

constexpr unsigned ROOM_COUNT = unsigned(RoomKinds::ALL.size());

bool ParsePort(const std::string& text, const char* name, WORD& port, std::string& message) {
  unsigned long value = 0;
  // Five digits at most keep the value under 100000, so it cannot overflow before the range check
  // below.
  bool good = !text.empty() && text.size() <= 5;
  for (char c : text) {
    // Once false, good stays false, so one bad character refuses the whole text.
    good = good && c >= '0' && c <= '9';
    if (good) value = value * 10 + unsigned(c - '0');
  }
  if (!good || value > 65535) {
    message = std::string("the ") + name + " port must be a number from 0 to 65535, not \"" + text + "\"";
    return false;
  }
  port = WORD(value);
  return true;
}

}  // namespace

const char* ServiceUsage() {
  return "usage: kestrimo-service serve DATA_FOLDER [LOGON_PORT [ROOM_PORT [WEB_PORT]]]\n"
         "       kestrimo-service add-account DATA_FOLDER ACCOUNT NICKNAME < password\n"
         "       kestrimo-service grant-master DATA_FOLDER ACCOUNT ORDER\n";
}

bool ParseServiceCommand(const std::vector<std::string>& arguments, tagServiceCommand& command, std::string& message) {
  const std::size_t count = arguments.size();
  if (count >= 2 && arguments[0] == "serve" && count <= 5) {
    command.kind = tagServiceCommand::Kind::Serve;
    command.dataFolder = arguments[1];
    if (count > 2 && !ParsePort(arguments[2], "logon", command.logonPort, message)) return false;
    if (count > 3 && !ParsePort(arguments[3], "room", command.roomPort, message)) return false;
    if (count > 4 && !ParsePort(arguments[4], "web", command.webPort, message)) return false;
    // Port 0: each listener takes a free port from the system.
    const unsigned lastRoomPort = unsigned(command.roomPort) + ROOM_COUNT - 1;
    const bool fixedRooms = command.roomPort != 0;
    // With four rooms, room port 65533 would need 65536 and is refused; 65532 is the highest that
    // fits.
    if (fixedRooms && lastRoomPort > 65535) {
      message = "the rooms take the room port and the " + std::to_string(ROOM_COUNT - 1) +
                " ports after it, which must be 65535 or less";
      return false;
    }
    const auto amongRooms = [&](WORD port) {
      // A port of 0 on either side has no number yet, so it cannot collide here.
      return port != 0 && fixedRooms && port >= command.roomPort && port <= lastRoomPort;
    };
    if (amongRooms(command.logonPort)) {
      message = "the logon port must differ from the room port and the " + std::to_string(ROOM_COUNT - 1) +
                " ports after it";
      return false;
    }
    // Defaults count too: logon port 8299 with no web port given is refused, because the web port
    // defaults to 8299.
    if (command.webPort != 0 && (command.webPort == command.logonPort || amongRooms(command.webPort))) {
      message = "the web port must differ from the logon port and the rooms' ports";
      return false;
    }
  } else if (count == 4 && arguments[0] == "add-account") {
    command.kind = tagServiceCommand::Kind::AddAccount;
    command.dataFolder = arguments[1];
    command.account = arguments[2];
    command.nickname = arguments[3];
    if (command.account.empty() || command.nickname.empty()) {
      message = "the account and the nickname must not be empty";
      return false;
    }
  } else if (count == 4 && arguments[0] == "grant-master") {
    command.kind = tagServiceCommand::Kind::GrantMaster;
    command.dataFolder = arguments[1];
    command.account = arguments[2];
    // Exactly one character is taken, so "04" is refused as well as "5".
    if (arguments[3].size() != 1 || arguments[3][0] < '0' || arguments[3][0] > '4') {
      message = "the master order must be a number from 0 to 4, not \"" + arguments[3] + "\"";
      return false;
    }
    command.masterOrder = BYTE(arguments[3][0] - '0');
  } else {
    message = "unknown command or wrong number of arguments";
    return false;
  }
  // Checked once here for all three commands.
  if (command.dataFolder.empty()) {
    message = "the data folder must not be empty";
    return false;
  }
  return true;
}
