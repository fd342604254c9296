/*
 * Decodes the server's system messages and actions and carries them out on the room, its window
 * and the marquee. Both handlers check lengths before reading text, and return false for a packet
 * that does not fit. The flags in the head choose the effects, and several can apply to one
 * packet. When the room is to close, the connection goes first, the texts are shown, and the
 * closing of the window is posted at the end.
 */
#include "lobby/room/CRoomSystemMessages.h"

#include <cstring>
#include <string>

#include "lobby/room/IRoomContext.h"
#include "lobby/room/IRoomHost.h"
#include "lobby/room/RoomRecordRead.h"
#include "lobby/room/ServerRollMessageView.h"
#include "platform/win32/WinDialog.h"
#include "platform/win32/WinShell.h"
#include "protocol/GameServerRecords.h"

bool CRoomSystemMessages::OnSystemMessage(const BYTE* data, WORD size) {
  if (size <= sizeof(tagSystemMessageHead))
    return false;
  const tagSystemMessageHead head = ReadRoomRecord<tagSystemMessageHead>(data);
  // The size must match exactly, at two bytes a character. A text of 10 and a link of 5 characters
  // need the head plus 30 bytes.
  if (size != sizeof head + 2 * (std::size_t(head.wMessageLength) + head.wLinkLength))
    return false;
  const std::u16string text = ReadRoomText(data + sizeof head, head.wMessageLength);
  if ((head.wMessageFlags & (SMT_CLOSE_ROOM | SMT_CLOSE_LINK)) != 0)
    m_Room.CloseConnection();
  if ((head.wMessageFlags & SMT_CHAT) != 0)
    m_Room.Window().InsertSystemString(text.c_str());
  if ((head.wMessageFlags & SMT_BOX) != 0)
    m_Room.Window().ShowRoomMessage(text.c_str(), MB_ICONINFORMATION, 0);
  if ((head.wMessageFlags & SMT_CLOSE_ROOM) != 0)
    m_Room.Window().PostCloseRoom();
  if ((head.wMessageFlags & SMT_MARQUEE) != 0) {
    // The link has no offset of its own and starts directly behind the message text.
    const std::u16string link = ReadRoomText(data + sizeof head + 2 * std::size_t(head.wMessageLength), head.wLinkLength);
    m_Marquee.InsertRollMessage(
        ServerRollMessageView::MakeRollMessage(head.wMarqueeFlags, text.c_str(), link.c_str()));
  }
  return true;
}

bool CRoomSystemMessages::OnSystemAction(const BYTE* data, WORD size) {
  // The fixed part before the text. Only its first four bytes, the flags and the text length, are
  // read here.
  constexpr std::size_t HEAD = 8;
  if (size <= HEAD)
    return false;
  WORD flags = 0, length = 0;
  std::memcpy(&flags, data, 2);
  std::memcpy(&length, data + 2, 2);
  if (size < HEAD + 2 * std::size_t(length))
    return false;
  if ((flags & (SMT_CLOSE_ROOM | SMT_CLOSE_LINK)) != 0)
    m_Room.CloseConnection();
  const std::u16string text = ReadRoomText(data + HEAD, length);
  // The box's result is the id of the pressed button, and the records behind the text are matched
  // against it.
  const DWORD result = DWORD(m_Room.Window().ShowRoomMessage(text.c_str(), MB_ICONINFORMATION, 0));
  // Each record is a 4-byte button id, a 2-byte payload size, a kind byte and the payload. A
  // payload of 21 makes a record of 28 bytes, holding one byte of bits and 10 characters. The walk
  // goes on after a match, so several records may answer one button.
  for (std::size_t offset = HEAD + 2 * std::size_t(length); offset < size;) {
    if (offset + 7 > size)
      return false;
    DWORD button = 0;
    WORD payload = 0;
    std::memcpy(&button, data + offset, 4);
    std::memcpy(&payload, data + offset + 4, 2);
    const BYTE kind = data[offset + 6];
    // Checked before the payload is touched, because its size comes from the packet and could
    // reach past the end.
    if (offset + 7 + payload > size)
      return false;
    const BYTE* item = data + offset + 7;
    if (button == result && kind == 1 && payload > 0) {
      const BYTE bits = item[0];
      const std::u16string address = ReadRoomText(item + 1, std::size_t(payload - 1) / 2);
      // NOTE: only web addresses are opened; files and programs never.
      if ((bits & 0x01) != 0 && IsWebAddress(address.c_str()))
        ShellExecuteW(nullptr, u"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
      // The two bits are independent: the first hands the address to the system, the second to the
      // lobby host's browser, and a record may set both.
      if ((bits & 0x02) != 0 && IsWebAddress(address.c_str()))
        if (IRoomHost* main = IRoomHost::GetInstance())
          main->WebBrowse(address.c_str(), true);
    }
    offset += 7 + std::size_t(payload);
  }
  if ((flags & SMT_CLOSE_ROOM) != 0)
    m_Room.Window().PostCloseRoom();
  return true;
}
