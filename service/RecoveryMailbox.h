#pragma once
// The local stand-in for mailing recovery codes: one line per mail in a
// file of the data folder (mode 0600). The file stays within MAX_BYTES:
// when a mail would pass it, the oldest mails give way, so that the file
// keeps the newest ones and never grows without end. Writers, threads or
// processes, take turns on the file's lock, so that no mail is lost.

#include <cstddef>
#include <string>

namespace RecoveryMailbox {

constexpr std::size_t MAX_BYTES = 64 * 1024;

// Appends the line (with its newline); false when it cannot be written.
bool Append(const std::string& path, const std::string& line);

}  // namespace RecoveryMailbox
