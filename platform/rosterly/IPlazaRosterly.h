#pragma once
// The room's user manager, its sink and the level parser, created from the
// "Rosterly" module. The slot order is fixed: callers reach the operations
// by slot.

#include "platform/rosterly/UserRecords.h"
#include "platform/win32/IUnknownEx.h"

class IClientUserItem;
class CUserInformation;

constexpr GUID IID_IPlazaRosterly = {0xA2992AB9, 0x2FDD, 0x4F9F, {0xBB, 0xAC, 0xCF, 0x8B, 0x60, 0x70, 0x80, 0xCD}};
constexpr GUID IID_IRosterlySink = {0x28E4435E, 0xDCB8, 0x4AD1, {0x8A, 0x58, 0x60, 0xE8, 0xC4, 0xD4, 0x94, 0xC7}};
constexpr GUID IID_IGameLevelParser = {0x12823198, 0x27B6, 0x46C5, {0x9C, 0x2C, 0x9C, 0x37, 0x08, 0x58, 0xBF, 0xFA}};
constexpr GUID IID_IUserOrderParser = {0xEFF89495, 0xE9DA, 0x4EA3, {0x83, 0x64, 0xAA, 0xB2, 0xAF, 0x7F, 0x03, 0xCE}};

// Called from inside the manager's operation that caused the event.
class IRosterlySink : public IUnknownEx {
public:
  virtual void OnUserEnter(IClientUserItem* user) = 0;                                       // 2
  virtual void OnUserLeave(IClientUserItem* user) = 0;                                       // 3
  virtual void OnUserFaceChanged(IClientUserItem* user) = 0;                                 // 4
  virtual void OnUserAttribChanged(IClientUserItem* user) = 0;                               // 5
  virtual void OnUserStatusChanged(IClientUserItem* user, const tagUserStatus& previous) = 0; // 6
  virtual void OnUserScoreChanged(IClientUserItem* user, const tagUserScore& previous) = 0;   // 7

protected:
  ~IRosterlySink() = default;
};

class IPlazaRosterly : public IUnknownEx {
public:
  // The friends and detested users of the own account; false without one.
  virtual bool SetUserInformation(CUserInformation* information) = 0;  // 2
  // The sink is asked of pSink by IID_IRosterlySink; false when it has none.
  virtual bool SetRosterlySink(IUnknownEx* pSink) = 0;  // 3
  // The operations given a user item refuse (false) one this manager does
  // not hold.
  // Calls OnUserLeave, then forgets the user.
  virtual bool DeleteUserItem(IClientUserItem* user) = 0;  // 4
  // A new user (OnUserEnter) with its face (CUSTOM_FACE_SIZE bytes, null
  // for none), or the known one's record refreshed in place without an
  // event: his seat, status, watched tables and face stay as held.
  virtual IClientUserItem* ActiveUserItem(const tagUserInfo& info, const BYTE* customFace) = 0;  // 5
  virtual bool UpdateUserItemScore(IClientUserItem* user, const tagUserScore& score) = 0;     // 6
  virtual bool UpdateUserItemStatus(IClientUserItem* user, const tagUserStatus& status) = 0;  // 7
  virtual bool UpdateUserItemAttrib(IClientUserItem* user, const BYTE* companion) = 0;        // 8
  // Replaces the custom face (CUSTOM_FACE_SIZE bytes) and calls OnUserFaceChanged.
  virtual bool UpdateUserCustomFace(IClientUserItem* user, DWORD customFaceID, const BYTE* face) = 0;  // 9
  virtual IClientUserItem* EnumUserItem(WORD index) = 0;             // 10
  virtual IClientUserItem* SearchUserByUserID(DWORD userID) = 0;     // 11
  virtual IClientUserItem* SearchUserByNickName(LPCTSTR nickName) = 0;  // 12
  virtual DWORD GetActiveUserCount() = 0;                           // 13

protected:
  ~IPlazaRosterly() = default;
};

class IGameLevelParser : public IUnknownEx {
public:
  virtual LPCTSTR GetLevelDescribe(const IClientUserItem* user) = 0;  // 2
  virtual LPCTSTR GetLevelName(BYTE grade) = 0;                 // 3

protected:
  ~IGameLevelParser() = default;
};

// Colours of the user orders: masters and members stand out by name.
class IUserOrderParser : public IUnknownEx {
public:
  virtual COLORREF GetNickNameColor(const IClientUserItem* user) = 0;  // 2

protected:
  ~IUserOrderParser() = default;
};

// The module's creation functions, looked up by name.
extern "C" void* CreatePlazaRosterly(const GUID* pGuid, DWORD dwVersion);
extern "C" void* CreateGameLevelParser(const GUID* pGuid, DWORD dwVersion);
extern "C" void* CreateUserOrderParser(const GUID* pGuid, DWORD dwVersion);
