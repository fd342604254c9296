#pragma once
// A room in service on a scripted game server, with users whose orders,
// societies and relations a test chooses, and the hall views' lines.

#include <string>
#include <vector>

#include "platform/rosterly/CUserInformation.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "protocol/HallChatRecords.h"
#include "tests/net/NetTestSupport.h"
#include "tests/room/RoomWindowFixture.h"

struct tagChatUser {
  DWORD userId;
  std::u16string nick;
  BYTE masterOrder = 0;
  BYTE memberOrder = 0;
  DWORD societyId = 0;
  BYTE companion = 0;
  WORD table = 0xFFFF;
  WORD chair = 0xFFFF;
  BYTE status = 1;
};

std::vector<BYTE> ChatUserRecord(const tagChatUser& user);
// (3,103) with the experience that gives that level.
std::vector<BYTE> LevelRecord(DWORD userId, WORD level);
// (3,221) as the server sends it.
std::vector<BYTE> HallChatRecord(BYTE channel, DWORD sender, DWORD target, const std::u16string& text,
                                 COLORREF color);
std::vector<std::u16string> ViewLines(CRichEditMessage& view);

class RoomChatTest : public ::testing::Test {
protected:
  void TearDown() override;
  // Enters with the own user and the others; the own user gets level 1.
  void EnterWith(const tagChatUser& me, const std::vector<tagChatUser>& others);
  std::u16string LastHallLine() {
    const std::vector<std::u16string> lines = ViewLines(room->GetViews().hallMessage);
    return lines.empty() ? std::u16string() : lines.back();
  }
  // Opens the user menu on that user and closes it: the menu user is set.
  void TakeMenuUser(DWORD userId);
  // Waits for that many records (main, sub) at the server.
  bool WaitSent(WORD main, WORD sub, std::size_t count) {
    return PumpUntil([&]() { return server.Count(main, sub) >= count; });
  }
  // Lets the hall chat's pause run out.
  void WaitOutPause() { clock.Advance(21000); }

  VirtualClockScope clock;
  CParameterGlobal parameters;
  RoomFixture lobby;
  ScriptedGameServer server;
  CLayoutRoom* room = nullptr;
  std::vector<DWORD> marked;
};
