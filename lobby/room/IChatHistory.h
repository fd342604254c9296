#pragma once
// The private-chat history store as the whisper windows see it: one message,
// the messages exchanged with one peer, and the room's manager of them.

#include "platform/rosterly/IClientUserItem.h"
#include "platform/win32/IUnknownEx.h"
#include "platform/win32/WinTime.h"

constexpr GUID IID_IChatMsgItem = {0x3A168AC6, 0xD09C, 0x4D26, {0xAA, 0x45, 0x1B, 0x0A, 0x62, 0x06, 0x29, 0x66}};
constexpr GUID IID_IChatHistory = {0xB0A24DA4, 0x7E14, 0x47EF, {0xAB, 0xDC, 0xD0, 0xC3, 0x65, 0x48, 0xC8, 0xF9}};
constexpr GUID IID_IChatHistoryManager = {0x94AFC65F, 0x2C55, 0x46D3, {0xA0, 0x84, 0x6C, 0x17, 0x84, 0x66, 0xF0, 0x15}};

class IChatMsgItem : public IUnknownEx {
public:
  // Empty texts, colour and mine 0, the current local time.
  virtual void ResetChatMsg() = 0;                  // 2
  virtual LPCTSTR GetSendUser() const = 0;          // 3
  virtual LPCTSTR GetChatText() const = 0;          // 4
  virtual COLORREF GetChatColor() const = 0;        // 5
  virtual bool IsMyMessage() const = 0;             // 6
  virtual const SYSTEMTIME* GetChatTime() const = 0;  // 7

protected:
  ~IChatMsgItem() = default;
};

// Releasing a history closes it through its manager.
class IChatHistory : public IUnknownEx {
public:
  virtual DWORD GetPeerUserID() const = 0;  // 2
  virtual int GetChatMsgCount() const = 0;  // 3
  // Null outside 0 .. count - 1.
  virtual IChatMsgItem* GetChatMsgItem(int index) = 0;  // 4
  // Peer and manager cleared, every message back to the free pool.
  virtual void ResetHistory() = 0;  // 5
  // Stamped with the current local time; false when no item could be had.
  virtual bool InsertChatMsg(LPCTSTR sendUser, LPCTSTR chatText, COLORREF color, bool mine) = 0;  // 6
  virtual bool ClearChatMsgs() = 0;  // 7
  // Writes the history file through the manager.
  virtual bool SaveHistory() = 0;  // 8

protected:
  ~IChatHistory() = default;
};

class IChatHistoryManager : public IUnknownEx {
public:
  // The own user, whose id names the folder of the history files.
  virtual void SetOwnerUserItem(IClientUserItem* owner) = 0;  // 2
  virtual IClientUserItem* GetOwnerUserItem() const = 0;     // 3
  // The open history of that peer, else one read from its file (empty when
  // there is none); null without an owner or for a damaged file.
  virtual IChatHistory* OpenChatHistory(DWORD peerUserID) = 0;  // 4
  virtual bool CloseChatHistory(DWORD peerUserID) = 0;          // 5
  // Rewrites the peer's file; false without an owner or an open history.
  virtual bool SaveChatHistory(DWORD peerUserID) = 0;  // 6
  virtual ~IChatHistoryManager() = default;            // 7
};
