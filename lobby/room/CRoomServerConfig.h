#pragma once
// What the server tells the room about itself and the own user: the
// configuration (2,101) that sets up the table grid, the server's time
// (2,102), the own rights from the logon and their update (2,105), and the
// default rule of the room's games (4,150).

#include "platform/mfc/CString.h"
#include "platform/win32/WinTypes.h"
#include "protocol/GameRuleInfo.h"

class CRoomFrameRelay;
class CRoomWhispers;
class CTableViewFrame;
class IRoomContext;
struct tagRoomState;

class CRoomServerConfig {
public:
  // The grid takes the configuration; the whisper windows and the game
  // windows of the watched tables take the rights update.
  // The server type and rule are written into the room's state.
  CRoomServerConfig(IRoomContext& room, tagRoomState& state, CTableViewFrame& grid, CRoomWhispers& whispers,
                    CRoomFrameRelay& frames)
      : m_Room(room), m_State(state), m_Grid(grid), m_Whispers(whispers), m_Frames(frames) {}

  // A grid refused for want of the kind's table pictures ends the room.
  bool OnServerConfig(const BYTE* data);
  bool OnServerTime(const BYTE* data);
  bool OnUserRight(const BYTE* data);
  bool OnRoomRule(const BYTE* data);
  // The rights of a logon success.
  void SetLogonRights(DWORD userRight, DWORD masterRight);

  WORD GetTableCount() const { return m_wTableCount; }
  WORD GetChairCount() const { return m_wChairCount; }
  DWORD GetUserRight() const { return m_dwUserRight; }
  DWORD GetMasterRight() const { return m_dwMasterRight; }
  // Server time minus local time, in seconds.
  LONGLONG GetServerTimeSpan() const { return m_lServerTimeSpan; }
  // The wall clock's local time plus the span.
  CString GetServerTimeText() const;
  const tagGameRuleInfo& GetDefaultGameRule() const { return m_RoomDefaultRule; }
  BYTE GetMatchRoomFlag() const { return m_cbMatchRoom; }

private:
  IRoomContext& m_Room;
  tagRoomState& m_State;
  CTableViewFrame& m_Grid;
  CRoomWhispers& m_Whispers;
  CRoomFrameRelay& m_Frames;
  WORD m_wTableCount = 0;
  WORD m_wChairCount = 0;
  DWORD m_dwUserRight = 0;
  DWORD m_dwMasterRight = 0;
  LONGLONG m_lServerTimeSpan = 0;
  tagGameRuleInfo m_RoomDefaultRule{};
  BYTE m_cbMatchRoom = 0;
};
