#pragma once
// The room's end of the channel towards its game frames: each send looks up
// the frame of the room's table in the main window and hands it a record.

#include "lobby/room/IProcessManager.h"
#include "platform/rosterly/UserRecords.h"

class IClientUserItem;
class CGameFrame;
class IProcessManagerSink;
class IServerViewItem;
struct tagGameServer;

class CProcessManager : public IProcessManager {
public:
  CProcessManager() = default;
  virtual ~CProcessManager() = default;
  CProcessManager(const CProcessManager&) = delete;
  CProcessManager& operator=(const CProcessManager&) = delete;

  // IUnknownEx
  void Release() override { delete this; }
  void* QueryInterface(REFGUID guid, DWORD version) override;

  // The owning room, whose frames are looked up, and its sink.
  void SetProcessManagerSink(IServerViewItem* room, IProcessManagerSink* sink);

  // Binds the frame of the room's table; false (and nothing bound) when
  // there is none.
  bool AttachGameFrame(WORD table);

  // Each answers false, sending nothing, when the table has no frame.
  bool SendProcessCommand(WORD table, WORD main, WORD sub);
  bool SendProcessData(WORD table, WORD main, WORD sub, const void* data, WORD size);
  bool SendServerConfig(WORD table, IClientUserItem* me, DWORD userRight, DWORD masterRight, DWORD serverRule,
                        WORD serverType, const tagGameServer& server, WORD enterParam, DWORD enterParam2);
  bool SendUserEnter(WORD table, IClientUserItem* user);
  bool SendUserScore(WORD table, DWORD userID, const tagUserScore& score);
  bool SendUserStatus(WORD table, DWORD userID, const tagUserStatus& status);
  bool SendUserAttrib(WORD table, DWORD userID, BYTE companion);
  bool SendCustomFace(WORD table, DWORD userID, DWORD customFaceID, const BYTE* face);

protected:
  // Hands one record to a frame.
  virtual void DeliverRecord(CGameFrame* frame, WORD table, WORD main, WORD sub, const void* data, WORD size);

private:
  // The second attach of a send: the frame may have gone meanwhile.
  void Deliver(WORD table, WORD main, WORD sub, const void* data, WORD size);

  CGameFrame* m_pAttachedFrame = nullptr;
  IServerViewItem* m_pRoom = nullptr;
  IProcessManagerSink* m_pIProcessManagerSink = nullptr;
};
