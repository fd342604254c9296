#pragma once
// A scripted client of a game room for the service's tests: it logs on
// with the client's records over a real stream link and keeps every unit
// it receives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/netharbor/CStreamLink.h"
#include "platform/quilstone/CMD5.h"
#include "protocol/GameServerRecords.h"
#include "protocol/SeatRecords.h"
#include "tests/net/NetTestSupport.h"

namespace room_test {

struct Received {
  WORD main;
  WORD sub;
  std::vector<BYTE> data;
};

// A scripted room client on a stream link: sends records, keeps every unit.
class RoomClient final : private IStreamLinkSink {
public:
  explicit RoomClient(WORD port) : m_Link(this) {
    EXPECT_EQ(m_Link.Connect(u"127.0.0.1", port), 0);
    EXPECT_TRUE(PumpUntil([this]() { return m_nConnectError >= 0; }));
    EXPECT_EQ(m_nConnectError, 0);
  }

  template <typename T>
  bool Send(WORD main, WORD sub, const T& record) {
    return m_Link.Send(main, sub, &record, WORD(sizeof record));
  }
  bool Send(WORD main, WORD sub) { return m_Link.Send(main, sub, nullptr, 0); }
  bool SendBytes(WORD main, WORD sub, const std::vector<BYTE>& bytes) {
    return m_Link.Send(main, sub, bytes.data(), WORD(bytes.size()));
  }

  void LogOn(DWORD userId, const std::u16string& password) {
    tagRoomLogonUserID logon{};
    logon.dwPlazaVersion = logon.dwFrameVersion = 0x01002500;
    logon.cbLogonKind = 3;
    logon.dwUserID = userId;
    // Copied byte-wise: the packed text field is not aligned.
    const std::u16string digest = CMD5::PasswordDigest(password);
    std::memcpy(logon.szPassword, digest.data(), std::min<std::size_t>(digest.size(), 32) * sizeof(char16_t));
    ASSERT_TRUE(Send(MDM_GR_LOGON, 1, logon));
  }

  std::size_t Count(WORD main, WORD sub) const {
    return std::size_t(std::count_if(units.begin(), units.end(), [&](const Received& u) { return u.main == main && u.sub == sub; }));
  }
  // The first unit of (main, sub) received so far, taken or not.
  const Received* First(WORD main, WORD sub) const {
    for (const Received& unit : units)
      if (unit.main == main && unit.sub == sub) return &unit;
    return nullptr;
  }
  // The next unit of (main, sub) after those already taken; null on time-out.
  const Received* Next(WORD main, WORD sub) {
    const Received* found = nullptr;
    PumpUntil([&]() {
      for (; m_nTaken < units.size() && found == nullptr; ++m_nTaken)
        if (units[m_nTaken].main == main && units[m_nTaken].sub == sub) found = &units[m_nTaken];
      return found != nullptr;
    });
    return found;
  }
  template <typename T>
  bool NextRecord(WORD main, WORD sub, T& out) {
    const Received* unit = Next(main, sub);
    if (unit == nullptr || unit->data.size() != sizeof(T)) return false;
    std::memcpy(&out, unit->data.data(), sizeof(T));
    return true;
  }
  // The next status record of a user.
  bool NextStatus(DWORD userId, tagUserStatus& out) {
    tagUserStatusRecord record{};
    while (NextRecord(MDM_GR_USER, 104, record))
      if (record.dwUserID == userId) {
        out = record.Status;
        return true;
      }
    return false;
  }

  std::vector<Received> units;
  bool closed = false;

private:
  void OnLinkConnected(int error) override { m_nConnectError = error; }
  bool OnLinkUnit(const tagUnitHead& head, const BYTE* data, WORD size) override {
    units.push_back({head.wMainCmdID, head.wSubCmdID, std::vector<BYTE>(data, data + size)});
    return true;
  }
  void OnLinkClosed(BYTE) override { closed = true; }

  CStreamLink m_Link;
  int m_nConnectError = -1;
  std::size_t m_nTaken = 0;
};

inline tagUserSitDown Seat(WORD table, WORD chair) {
  tagUserSitDown request{};
  request.wTableID = table;
  request.wChairID = chair;
  return request;
}

inline std::u16string TextAfter(const Received& unit, std::size_t offset) {
  std::u16string text;
  for (std::size_t i = offset; i + 1 < unit.data.size(); i += 2) {
    const char16_t c = char16_t(unit.data[i] | (unit.data[i + 1] << 8));
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

}  // namespace room_test
