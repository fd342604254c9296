#pragma once
// Logs a test's raw link on to the service as the client's logon does, so
// that the lobby requests on it act for that account.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cordwain/MissionControl.h"
#include "platform/quilstone/CMD5.h"
#include "protocol/GameServerRecords.h"
#include "protocol/LogonRecords.h"
#include "service/MissionSender.h"
#include "tests/service/RawClient.h"

// The logon record (main MDM_GP_LOGON, sub SUB_GP_LOGON_ACCOUNTS).
inline std::vector<BYTE> LogonRequest(const std::u16string& account, const std::u16string& password) {
  tagLogonAccounts request{};
  request.dwPlazaVersion = VERSION_PLAZA;
  const std::u16string digest = CMD5::PasswordDigest(password);
  std::memcpy(request.szPassword, digest.data(), std::min(digest.size(), std::size_t(LEN_MD5 - 1)) * 2);
  std::memcpy(request.szAccounts, account.data(), std::min(account.size(), std::size_t(LEN_ACCOUNTS - 1)) * 2);
  std::vector<BYTE> bytes(sizeof request);
  std::memcpy(bytes.data(), &request, sizeof request);
  return bytes;
}

// A room's logon record (main MDM_GR_LOGON, sub SUB_GR_LOGON_USERID).
inline std::vector<BYTE> RoomLogonRequest(DWORD userId, const std::u16string& password) {
  tagRoomLogonUserID logon{};
  logon.dwPlazaVersion = logon.dwFrameVersion = 0x01002500;
  logon.cbLogonKind = 3;
  logon.dwUserID = userId;
  // Copied byte-wise: the packed text field is not aligned.
  const std::u16string digest = CMD5::PasswordDigest(password);
  std::memcpy(reinterpret_cast<BYTE*>(&logon) + offsetof(tagRoomLogonUserID, szPassword), digest.data(), 2 * digest.size());
  std::vector<BYTE> bytes(sizeof logon);
  std::memcpy(bytes.data(), &logon, sizeof logon);
  return bytes;
}

// The text of a failure reply: a 4-byte code, then UTF-16 up to its NUL.
inline std::u16string FailureText(const std::vector<BYTE>& reply) {
  std::u16string text;
  for (std::size_t at = 4; at + 1 < reply.size(); at += 2) {
    const char16_t c = char16_t(reply[at] | (reply[at + 1] << 8));
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

// The session ticket the service handed out; empty when the logon failed.
inline std::vector<BYTE> LogOnLink(RawClient& link, const std::u16string& account, const std::u16string& password) {
  if (!link.SendUnit(MDM_GP_LOGON, SUB_GP_LOGON_ACCOUNTS, LogonRequest(account, password))) return {};
  if (link.WaitEither(MDM_MISSION_CONTROL, SUB_MISSION_SESSION_TICKET, MDM_GP_LOGON, SUB_GP_LOGON_FAILURE) != 1) return {};
  std::vector<BYTE> ticket = link.last;
  if (!link.WaitUnit(MDM_GP_LOGON, SUB_GP_LOGON_FINISH)) return {};
  return ticket;
}

// Zeros of the size, with the sender's id where the request names him: a
// malformed request from a logged-on user.
inline std::vector<BYTE> FromSender(WORD main, WORD sub, std::size_t size, DWORD sender) {
  std::vector<BYTE> data(size);
  const auto offset = SenderOffsetOf(main, sub);
  if (offset && *offset + sizeof sender <= size) std::memcpy(data.data() + *offset, &sender, sizeof sender);
  return data;
}
