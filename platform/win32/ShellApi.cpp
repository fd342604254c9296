// ShellExecuteW for web addresses: xdg-open, run without a shell.

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <thread>

#include "platform/win32/Utf.h"
#include "platform/win32/WinShell.h"

extern char** environ;

namespace {

// Lowers ASCII capitals in text only, so head must be given in lower case.
bool StartsWith(std::u16string_view text, std::u16string_view head) {
  if (text.size() < head.size())
    return false;
  for (std::size_t i = 0; i < head.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'A' && c <= u'Z')
      c = char16_t(c - u'A' + u'a');
    if (c != head[i])
      return false;
  }
  return true;
}

HINSTANCE Result(long value) { return reinterpret_cast<HINSTANCE>(value); }

std::function<void(std::u16string_view)>& WebAddressOpener() {
  static std::function<void(std::u16string_view)> opener;
  return opener;
}

} // namespace

bool IsWebAddress(LPCTSTR text) {
  if (text == nullptr)
    return false;
  std::u16string_view address(text);
  // One control character anywhere, such as a line break, refuses the whole address.
  for (char16_t c : address)
    if (c < 0x20 || c == 0x7F)
      return false;
  for (std::u16string_view scheme : {std::u16string_view(u"http://"), std::u16string_view(u"https://")})
    if (StartsWith(address, scheme) && address.size() > scheme.size())
      return true;
  return false;
}

HINSTANCE ShellExecuteW(HWND, LPCTSTR verb, LPCTSTR file, LPCTSTR parameters, LPCTSTR directory, int) {
  // Verbs are matched without regard to case.
  if ((verb != nullptr && (std::u16string_view(verb).size() != 4 || !StartsWith(verb, u"open"))) ||
      parameters != nullptr || directory != nullptr ||
      !IsWebAddress(file))
    return Result(2);
  // An opener that has been set replaces xdg-open. Its outcome is not known here, so the answer is
  // 42; callers of ShellExecute take values above 32 as success.
  if (WebAddressOpener()) {
    WebAddressOpener()(file);
    return Result(42);
  }
  std::string address = Utf8FromUtf16(file);
  char program[] = "xdg-open";
  // The address is one argument of its own, so characters such as & or quotes in it need no
  // escaping.
  char* argv[] = {program, address.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0)
    return Result(2);
  // Someone must wait for the child or it stays behind as a zombie; a thread does it so that the
  // caller need not block.
  std::thread([child] { waitpid(child, nullptr, 0); }).detach();
  return Result(42);
}

void SetWebAddressOpener(std::function<void(std::u16string_view address)> opener) {
  // An empty function brings xdg-open back.
  WebAddressOpener() = std::move(opener);
}
