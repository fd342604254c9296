// kestrimo-peer: a loopback logon server and game server for running the
// client on one machine.
//   kestrimo-peer serve ACCOUNTS [LOGON_PORT] [ROOM_PORT]
// Accounts registered by the client are added to ACCOUNTS; the codes of
// password recovery are "mailed" into the file ACCOUNTS.mail.
//   kestrimo-peer add-account ACCOUNTS ACCOUNT NICKNAME   (password on stdin)
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include "tests/peers/CGameRoom.h"
#include "tests/peers/CLogonService.h"
#include "tests/peers/CLoopbackServer.h"

namespace {

// The signal handlers set this and the wait loop in Serve reads it; volatile sig_atomic_t is a
// type that a handler may write.
volatile std::sig_atomic_t g_stop = 0;

// Returns the exit code of the process: 0 when saved, 1 when the file cannot be written, 2 without
// a password.
int AddAccount(const std::string& path, const std::string& account, const std::string& nickname) {
  CAccountBook book;
  // The result is not checked, so an account file that does not exist yet does not end the
  // command, unlike in Serve.
  book.Load(path);
  std::string password;
  // One line is read and its newline dropped; an empty line counts as no password.
  if (!std::getline(std::cin, password) || password.empty()) {
    std::fprintf(stderr, "kestrimo-peer: no password on standard input\n");
    return 2;
  }
  const tagPeerAccount& entry =
      book.SetAccount(CAccountBook::FromUtf8(account), CAccountBook::FromUtf8(password), CAccountBook::FromUtf8(nickname));
  if (!book.Save(path)) {
    std::fprintf(stderr, "kestrimo-peer: cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("account %s has user id %u\n", account.c_str(), entry.userId);
  return 0;
}

// Appends one mail to the local mailbox file (readable by its owner only).
void DeliverMail(const std::string& mailbox, const std::u16string& email, const std::u16string& account, DWORD code) {
  // The mode 0600 applies when this call creates the file. O_APPEND puts each mail after the
  // earlier ones.
  const int fd = ::open(mailbox.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) {
    std::fprintf(stderr, "kestrimo-peer: cannot write %s\n", mailbox.c_str());
    return;
  }
  const std::string line = "To: " + CAccountBook::ToUtf8(email) + "  account " + CAccountBook::ToUtf8(account) +
                           "  verification code " + std::to_string(code) + "\n";
  // The whole line goes out in one write, and a short write counts as not delivered.
  const bool written = ::write(fd, line.data(), line.size()) == ssize_t(line.size());
  ::close(fd);
  if (written) std::printf("kestrimo-peer: a verification code was mailed into %s\n", mailbox.c_str());
  std::fflush(stdout);
}

// The order of the locals matters. They are destroyed in reverse, so each server joins its session
// threads before the service, the counter and the account book those threads use are gone.
int Serve(const std::string& path, WORD logonPort, WORD roomPort) {
  CAccountBook book;
  if (!book.Load(path)) {
    std::fprintf(stderr, "kestrimo-peer: cannot read %s\n", path.c_str());
    return 1;
  }
  std::atomic<DWORD> online{0};
  CLogonService logon(book, tagPeerRoom{1, roomPort, u"127.0.0.1", u"Kestrimo 本机房间"}, online);
  const std::string mailbox = path + ".mail";
  // The sink is set before the logon server starts, so no session can run without it. The path is
  // captured by value.
  logon.SetMailSink([mailbox](const std::u16string& email, const std::u16string& account, DWORD code) {
    DeliverMail(mailbox, email, account, code);
  });
  CLoopbackServer server([&logon](CPeerSession& session) { logon.Serve(session, 120000); }, logonPort);
  if (!server.IsListening()) {
    std::fprintf(stderr, "kestrimo-peer: cannot listen on 127.0.0.1:%u\n", logonPort);
    return 1;
  }
  CGameRoom room(book, online);
  CLoopbackServer roomServer([&room](CPeerSession& session) { room.Serve(session, 300000); }, roomPort);
  if (!roomServer.IsListening()) {
    std::fprintf(stderr, "kestrimo-peer: cannot listen on 127.0.0.1:%u\n", roomPort);
    return 1;
  }
  std::printf("logon server on 127.0.0.1:%u\n", server.GetPort());
  std::printf("game server on 127.0.0.1:%u\n", roomServer.GetPort());
  // The process now waits for a signal, so without the flush a piped reader might not see the
  // ports.
  std::fflush(stdout);
  // The handlers just set the flag. pause then returns, the loop ends, and leaving Serve runs the
  // destructors that stop both servers.
  std::signal(SIGINT, [](int) { g_stop = 1; });
  std::signal(SIGTERM, [](int) { g_stop = 1; });
  while (!g_stop) pause();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "add-account" && argc == 5) return AddAccount(argv[2], argv[3], argv[4]);
  if (command == "serve" && argc >= 3 && argc <= 5) {
    // The ports are positional, so a room port can be given only after a logon port.
    const WORD logonPort = argc > 3 ? WORD(std::stoul(argv[3])) : WORD(8300);
    const WORD roomPort = argc > 4 ? WORD(std::stoul(argv[4])) : WORD(8301);
    return Serve(argv[2], logonPort, roomPort);
  }
  std::fprintf(stderr, "usage: kestrimo-peer serve ACCOUNTS [LOGON_PORT] [ROOM_PORT]\n"
                       "       kestrimo-peer add-account ACCOUNTS ACCOUNT NICKNAME < password\n");
  return 2;
}
