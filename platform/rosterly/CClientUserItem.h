#pragma once
// One user of a room, owned by the room's user manager: the user record,
// the custom face, the status and score blocks and the companion mark.

#include <algorithm>

#include "platform/rosterly/IClientUserItem.h"
#include "platform/rosterly/UserRecords.h"

class CClientUserItem : public IClientUserItem {
public:
  CClientUserItem() = default;
  ~CClientUserItem() override = default;
  CClientUserItem(const CClientUserItem&) = delete;
  CClientUserItem& operator=(const CClientUserItem&) = delete;

  // IUnknownEx: the user manager ends its items through Release.
  void Release() override { delete this; }
  void* QueryInterface(REFGUID guid, DWORD version) override;

  // IClientUserItem
  DWORD GetUserID() const override { return m_UserInfo.dwUserID; }
  LPCTSTR GetNickName() const override { return m_UserInfo.szNickName; }
  WORD GetFaceID() const override { return m_UserInfo.wFaceID; }
  BYTE GetMasterOrder() const override { return m_UserInfo.cbOrders[2]; }
  BYTE GetMemberOrder() const override { return m_UserInfo.cbOrders[4]; }
  DWORD GetGroupID() const override { return m_UserInfo.dwSocietyID; }
  LPCTSTR GetGroupName() const override { return m_UserInfo.szSocietyName; }
  BYTE GetGroupRole() const override { return m_UserInfo.cbSocietyRole; }
  BYTE GetUserStatus() const override { return m_UserStatus.cbUserStatus; }
  WORD GetTableID() const override { return m_UserStatus.wTableID; }
  WORD GetChairID() const override { return m_UserStatus.wChairID; }

  const tagUserInfo& GetUserInfo() const override { return m_UserInfo; }
  const BYTE* GetCustomFace() const override { return m_cbCustomFace; }
  DWORD GetCustomFaceID() const override { return m_UserInfo.dwCustomFaceID; }
  const tagUserStatus& GetUserStatusBlock() const override { return m_UserStatus; }
  const tagUserScore& GetUserScoreBlock() const override { return m_UserScore; }
  LONG GetRatingScore() const override { return m_UserScore.lRatingScore; }
  BYTE GetScoreByte() const override { return m_UserScore.cbScoreByte; }
  DWORD GetExperience() const override { return m_UserScore.dwExperience; }
  LONGLONG GetUserSilver() const override { return m_UserScore.lSilver; }
  WORD GetGameLevel() const override { return WORD(std::min<DWORD>(m_UserScore.dwExperience / 100, 0xFFFF)); }
  double GetUserWinRate() const override;
  BYTE GetLookonEvent() const override { return m_UserStatus.cbLookonEvent; }
  WORD GetLookonTable(std::size_t slot) const override { return slot < MAX_LOOKON_TABLE ? m_wLookonTable[slot] : INVALID_TABLE; }
  WORD GetLookonChair(std::size_t slot) const override { return slot < MAX_LOOKON_TABLE ? m_wLookonChair[slot] : INVALID_CHAIR; }
  bool IsSitAtTable(WORD table) const override;
  bool IsLookonTable(WORD table) const override;
  DWORD GetUserFlags() const override { return m_UserStatus.dwUserFlags; }
  void SetUserFlags(DWORD flags) override;
  DWORD GetTitleMask() const override { return m_dwTitleMask; }
  BYTE GetWornTitle() const override { return m_cbWornTitle; }
  bool GetTitleDescribe(BYTE title, tagTitleListItem& item) const override;
  void SetTitleMask(DWORD mask) override { m_dwTitleMask = mask; }
  void SetWornTitle(BYTE title) override { m_cbWornTitle = title; }
  BYTE GetCompanion() const override { return m_cbCompanion; }
  LPCTSTR GetUserNoteInfo() const override;
  void SetCompanion(BYTE companion) override { m_cbCompanion = companion; }

  // For the user manager.
  void SetUserInfo(const tagUserInfo& info, const BYTE* customFace);
  // The record of a held user again: status block, watched tables and
  // custom face change only through their own updates.
  void RefreshUserInfo(const tagUserInfo& info);
  void SetUserStatusBlock(const tagUserStatus& status);
  void SetUserScoreBlock(const tagUserScore& score);
  void SetCustomFace(DWORD customFaceID, const BYTE* face);

private:
  // Writes the unpacked watched tables and chairs into the status block.
  void StoreLookon();

  tagUserInfo m_UserInfo{};
  tagUserStatus m_UserStatus{};
  tagUserScore m_UserScore{};
  // Unpacked copies of the status block's watched tables and chairs.
  WORD m_wLookonTable[MAX_LOOKON_TABLE] = {INVALID_TABLE, INVALID_TABLE, INVALID_TABLE, INVALID_TABLE, INVALID_TABLE};
  WORD m_wLookonChair[MAX_LOOKON_TABLE] = {INVALID_CHAIR, INVALID_CHAIR, INVALID_CHAIR, INVALID_CHAIR, INVALID_CHAIR};
  BYTE m_cbCompanion = 0;
  DWORD m_dwTitleMask = 0;
  BYTE m_cbWornTitle = 0;
  BYTE m_cbCustomFace[CUSTOM_FACE_SIZE] = {};
};
