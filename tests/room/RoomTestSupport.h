#pragma once
// A room under test with its boxes, chat lines, statuses and frame records
// kept in a log that outlives it; a scripted game server on loopback; and
// the lobby around them (main window, own user, game-list mission).

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "lobby/base/CGameKindItem.h"
#include "lobby/base/CGameServerItem.h"
#include "lobby/base/CPlatformEvent.h"
#include "lobby/room/CServerViewItem.h"
#include "lobby/shell/CFaceItemControlHelper.h"
#include "lobby/shell/CMissionList.h"
#include "lobby/shell/CPlatformFrame.h"
#include "lobby/shell/CUserOrderParserHelper.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "service/CLoopbackServer.h"
#include "tests/lobby/FrameWithoutLogonWindow.h"
#include "tests/lobby/LobbyFolders.h"
#include "tests/peers/PeerRecords.h"

struct tagRoomUnit {
  WORD main = 0;
  WORD sub = 0;
  std::vector<BYTE> data;
};

struct tagFrameDelivery {
  WORD table;
  WORD main;
  WORD sub;
  std::vector<BYTE> data;
};

struct RoomLog {
  std::vector<DWORD> statuses;
  std::vector<std::u16string> boxes;
  std::vector<UINT> boxTypes;
  std::vector<UINT> boxSeconds;
  std::vector<std::u16string> lines;
  std::vector<tagFrameDelivery> deliveries;
  int boxAnswer = IDCANCEL;
  // The play-guide question: how often it came, and its answer.
  int playGuideAsked = 0;
  int playGuideAnswer = 2;
  // False hands the records to the frames instead of keeping them.
  bool recordFrames = true;
  bool deleted = false;

  bool HasLine(const std::u16string& line) const;
  std::vector<WORD> DeliveredTables(WORD main, WORD sub) const;
};

// Keeps each record a frame would get instead of handing it over.
class CRecordingProcessManager : public CProcessManager {
public:
  explicit CRecordingProcessManager(RoomLog& log) : m_Log(log) {}

protected:
  void DeliverRecord(CGameFrame* frame, WORD table, WORD main, WORD sub, const void* data, WORD size) override;

private:
  RoomLog& m_Log;
};

class CTestRoom : public CServerViewItem {
public:
  explicit CTestRoom(RoomLog& log) : m_Log(log) {}
  ~CTestRoom() override { m_Log.deleted = true; }

  bool OnSocketConnected(WORD socketID, INT errorCode) override;
  bool OnSocketClosed(WORD socketID, BYTE shutReason) override;
  bool OnSocketData(WORD socketID, tagUnitHead command, const void* data, WORD size) override;
  // A unit as the socket would hand it over.
  bool Receive(WORD main, WORD sub, const std::vector<BYTE>& data);
  void NoteStatus();
  int AskPlayGuide() override;

protected:
  int ShowRoomMessage(LPCTSTR text, UINT type, UINT seconds) override;
  void InsertSystemString(LPCTSTR text) override;
  std::unique_ptr<CProcessManager> CreateProcessManager() override;

private:
  RoomLog& m_Log;
};

// A game server on loopback that answers the room logon with a set
// sequence, then sends what the test queues and keeps what it receives.
class ScriptedGameServer {
public:
  ScriptedGameServer();
  ~ScriptedGameServer();

  WORD GetPort() const { return m_Server.GetPort(); }
  void SetLogonReplies(std::vector<tagRoomUnit> replies);
  void Queue(WORD main, WORD sub, std::vector<BYTE> data = {});
  std::vector<tagRoomUnit> Received(WORD main, WORD sub);
  std::size_t Count(WORD main, WORD sub);

  std::atomic<bool> answerKeepAlive{true};
  std::atomic<bool> closeAfterLogon{false};

private:
  void Serve(CPeerSession& session);

  std::mutex m_Lock;
  std::vector<tagRoomUnit> m_LogonReplies;
  std::deque<tagRoomUnit> m_Outbox;
  std::vector<tagRoomUnit> m_Received;
  std::atomic<bool> m_bStop{false};
  CLoopbackServer m_Server;
};

template <class T>
std::vector<BYTE> Bytes(const T& record) {
  const BYTE* bytes = reinterpret_cast<const BYTE*>(&record);
  return std::vector<BYTE>(bytes, bytes + sizeof record);
}

// Little-endian WORDs, UTF-16 text without a NUL, and a user record's text
// item (its size and type, then its text), at the end of a record.
void AppendWord(std::vector<BYTE>& record, WORD value);
void AppendUtf16(std::vector<BYTE>& record, const std::u16string& text);
void AppendTextItem(std::vector<BYTE>& record, WORD type, const std::u16string& text);

constexpr DWORD OWN_USER_ID = 4711;
constexpr DWORD OTHER_USER_ID = 4712;

// The peer's record of a user entering, with a nickname item.
std::vector<BYTE> UserEnterRecord(DWORD userId, WORD table, WORD chair, BYTE status, const std::u16string& nick);
// (3,101): the 112-byte head with a rating, 12 wins and society role 1, then
// nickname and signature items.
std::vector<BYTE> FullUserRecord(DWORD userId, LONG rating, WORD table, BYTE status, const std::u16string& nick,
                                 const std::u16string& signature);
std::vector<BYTE> UserStatusRecord(DWORD userId, WORD table, WORD chair, BYTE status,
                                   const std::vector<WORD>& watched, const std::vector<WORD>& watchedChairs,
                                   BYTE lookonEvent = 0);
// A whisper (3,223) with its text and a closing NUL.
std::vector<BYTE> WhisperRecord(DWORD sender, DWORD target, const std::u16string& text, COLORREF color = 0x123456);
// A system message (1000,1) with the chat flag: a marker line.
std::vector<BYTE> SystemLineRecord(const std::u16string& text, WORD flags = 0x0001);
// The usual answer to a room logon; the own user at that table.
std::vector<tagRoomUnit> LogonReplies(WORD ownTable, BYTE ownStatus);

// The kind every fixture room belongs to; its table pictures lie in the work directory.
constexpr char16_t ROOM_KIND_PROCESS[] = u"Stonewick.exe";

// The lobby around a room: settings folders with the kind's table pictures,
// main window after logon, own user, game-list mission.
class RoomFixture {
public:
  RoomFixture();
  ~RoomFixture();

  // A room entered on 127.0.0.1 at that port; null when it failed.
  CTestRoom* Enter(WORD port);
  // Hands the records to real game frames, enters a room whose logon seats
  // the own user at that table with that status, and waits for its
  // service; null when it did not come into service.
  CTestRoom* EnterWithFrames(ScriptedGameServer& server, WORD ownTable, BYTE ownStatus);
  // Waits (bounded) until the log has that marker line.
  bool WaitLine(const std::u16string& line);
  bool WaitStatus(DWORD status);

  LobbyFolders folders;
  CGlobalUserInfo userInfo;
  CPlatformEvent events;
  CMissionList missionList;
  // The application's components, handed to the main window as it does.
  CFaceItemControlHelper faceItemModule;
  CUserOrderParserHelper orderParserModule;
  CFrameWithoutLogonWindow frame;
  RoomLog log;
  CTestRoom* room = nullptr;
  CGameKindItem kindItem;
  CGameServerItem serverItem;
};
