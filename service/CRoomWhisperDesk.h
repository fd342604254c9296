#pragma once
// Whispers (3,223) to one user and back to the sender, and multi-user
// conversations (3,225) that reach each other member as a whisper.

#include <string>
#include <vector>

#include "service/CRoomServerOutput.h"
#include "service/CRoomServerState.h"

class CRoomWhisperDesk {
public:
  CRoomWhisperDesk(CRoomServerState& room, CRoomServerOutput& out) : m_Room(room), m_Out(out) {}

  bool OnWhisper(tagRoomMember& member, const std::vector<BYTE>& data);
  bool OnConversation(tagRoomMember& member, const std::vector<BYTE>& data);

private:
  // False, with the sender told, for a user an administrator forbade to
  // whisper.
  bool WhisperAllowed(const tagRoomMember& member);
  void SendWhisper(const tagRoomMember& from, DWORD targetId, DWORD colour, const std::u16string& text, bool echo);

  CRoomServerState& m_Room;
  CRoomServerOutput& m_Out;
};
