#pragma once
// The room's parts, each with the interface it serves, as the main window
// and the tests reach them.

class CRoomChatSender;
class CRoomContext;
class CRoomFrameChannel;
class CRoomFrameRelay;
class CRoomManageCommands;
class CRoomMatchPages;
class CRoomPresents;
class CRoomSeating;
class CRoomServerConfig;
class CRoomTrumpets;
class CRoomUserMenus;
class CRoomUsers;
class CRoomWhispers;

struct tagRoomParts {
  CRoomContext& context;
  const CRoomServerConfig& serverConfig;
  CRoomSeating& seating;
  CRoomUsers& users;
  CRoomUserMenus& userMenus;
  CRoomWhispers& whispers;
  CRoomChatSender& chatSender;
  CRoomTrumpets& trumpets;
  CRoomPresents& presents;
  CRoomManageCommands& manageCommands;
  CRoomFrameRelay& frameRelay;
  CRoomMatchPages& matchPages;
  // The room's end of the channel to its game frames.
  CRoomFrameChannel& frameChannel;
};
