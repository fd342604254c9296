#include "service/ServiceCommandLine.h"

namespace {

bool ParsePort(const std::string& text, const char* name, WORD& port, std::string& message) {
  unsigned long value = 0;
  bool good = !text.empty() && text.size() <= 5;
  for (char c : text) {
    good = good && c >= '0' && c <= '9';
    if (good) value = value * 10 + unsigned(c - '0');
  }
  if (!good || value == 0 || value > 65535) {
    message = std::string("the ") + name + " port must be a number from 1 to 65535, not \"" + text + "\"";
    return false;
  }
  port = WORD(value);
  return true;
}

}  // namespace

const char* ServiceUsage() {
  return "usage: kestrimo-service serve DATA_FOLDER [LOGON_PORT [ROOM_PORT]]\n"
         "       kestrimo-service add-account DATA_FOLDER ACCOUNT NICKNAME < password\n";
}

bool ParseServiceCommand(const std::vector<std::string>& arguments, tagServiceCommand& command, std::string& message) {
  const std::size_t count = arguments.size();
  if (count >= 2 && arguments[0] == "serve" && count <= 4) {
    command.kind = tagServiceCommand::Kind::Serve;
    command.dataFolder = arguments[1];
    if (count > 2 && !ParsePort(arguments[2], "logon", command.logonPort, message)) return false;
    if (count > 3 && !ParsePort(arguments[3], "room", command.roomPort, message)) return false;
    if (command.logonPort == command.roomPort) {
      message = "the logon port and the room port must differ";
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
  } else {
    message = "unknown command or wrong number of arguments";
    return false;
  }
  if (command.dataFolder.empty()) {
    message = "the data folder must not be empty";
    return false;
  }
  return true;
}
