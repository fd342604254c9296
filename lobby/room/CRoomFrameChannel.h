#pragma once
// The room's end of the channel to its game windows: a window that is up
// gets the room's configuration and the users of its table, a closed one
// stands the own user up or stops his looking on, and what a window asks
// (records for the server, companion marks, refusals, whispers, the user
// record, the rated-game search, trumpets) is served here.

#include "lobby/room/IProcessManagerSink.h"
#include "platform/tablecraft/IProcessChannel.h"

class CDlgRatedGame;
class CRoomContext;
class CRoomFrameRelay;
class CRoomTrumpets;
class CRoomUserMenus;
class CRoomUsers;
class CRoomWhispers;

// The parts a game window's requests reach.
struct tagFrameRequestParts {
  CRoomFrameRelay& relay;
  CRoomTrumpets& trumpets;
  CRoomUsers& users;
  CRoomWhispers& whispers;
  CRoomUserMenus& menus;
  CDlgRatedGame& ratedGame;
};

class CRoomFrameChannel : public IProcessManagerSink, public IProcessChannel {
public:
  CRoomFrameChannel(CRoomContext& context, const tagFrameRequestParts& parts) : m_Context(context), m_Parts(parts) {}

  // IProcessManagerSink
  void OnGameFrameClosed(WORD table) override;
  void OnGameFrameReady(WORD table, BYTE chair) override;
  bool OnGameFrameData(WORD table, WORD main, WORD sub, const void* data, WORD size) override;
  // IProcessChannel: what a game frame sends to its room.
  bool SendData(WORD main, WORD sub, const void* data, WORD size) override;

private:
  bool OnFrameCompanion(WORD sub, const BYTE* data, WORD size);

  CRoomContext& m_Context;
  tagFrameRequestParts m_Parts;
};
