#pragma once
// One user of a room, owned by the room's user manager: the user record,
// the custom face, the status and score blocks and the companion mark.

#include <algorithm>

#include "platform/rosterly/UserRecords.h"
#include "platform/tablecraft/IClientUserItem.h"

class CClientUserItem : public IClientUserItem {
public:
  CClientUserItem() = default;
  ~CClientUserItem() override = default;
  CClientUserItem(const CClientUserItem&) = delete;
  CClientUserItem& operator=(const CClientUserItem&) = delete;

  // IClientUserItem
  DWORD GetUserID() const override { return m_UserInfo.dwUserID; }
  LPCTSTR GetNickName() const override { return m_UserInfo.szNickName; }
  WORD GetFaceID() const override { return m_UserInfo.wFaceID; }
  BYTE GetMasterOrder() const override { return m_UserInfo.cbOrders[2]; }
  BYTE GetMemberOrder() const override { return m_UserInfo.cbOrders[4]; }
  LPCTSTR GetGroupName() const override { return m_UserInfo.szSocietyName; }
  BYTE GetUserStatus() const override { return m_UserStatus.cbUserStatus; }
  WORD GetTableID() const override { return m_UserStatus.wTableID; }
  WORD GetChairID() const override { return m_UserStatus.wChairID; }

  virtual const tagUserInfo& GetUserInfo() const { return m_UserInfo; }
  // CUSTOM_FACE_SIZE bytes; the first DWORD is 0 when there is no face.
  virtual const BYTE* GetCustomFace() const { return m_cbCustomFace; }
  virtual DWORD GetCustomFaceID() const { return m_UserInfo.dwCustomFaceID; }
  virtual const tagUserStatus& GetUserStatusBlock() const { return m_UserStatus; }
  virtual const tagUserScore& GetUserScoreBlock() const { return m_UserScore; }
  // One game level for every hundred points of experience.
  virtual WORD GetGameLevel() const { return WORD(std::min<DWORD>(m_UserScore.dwExperience / 100, 0xFFFF)); }
  // Wins over all games; 0 before the first game.
  virtual double GetUserWinRate() const;
  virtual BYTE GetLookonEvent() const { return m_UserStatus.cbLookonEvent; }
  // INVALID_TABLE for a free slot.
  virtual WORD GetLookonTable(std::size_t slot) const { return slot < MAX_LOOKON_TABLE ? m_wLookonTable[slot] : INVALID_TABLE; }
  virtual WORD GetLookonChair(std::size_t slot) const { return slot < MAX_LOOKON_TABLE ? m_wLookonChair[slot] : INVALID_CHAIR; }
  virtual bool IsSitAtTable(WORD table) const;
  bool IsLookonTable(WORD table) const override;
  virtual DWORD GetUserFlags() const { return m_UserStatus.dwUserFlags; }
  virtual void SetUserFlags(DWORD flags);
  // Bit i set: title i is earned.
  virtual DWORD GetTitleMask() const { return m_dwTitleMask; }
  virtual BYTE GetWornTitle() const { return m_cbWornTitle; }
  // Fills the record for title i; false for a number that is no title.
  virtual bool GetTitleDescribe(BYTE title, tagTitleListItem& item) const;
  virtual void SetTitleMask(DWORD mask) { m_dwTitleMask = mask; }
  virtual void SetWornTitle(BYTE title) { m_cbWornTitle = title; }
  virtual BYTE GetCompanion() const { return m_cbCompanion; }
  // The remark the user-information store keeps for him; empty for none.
  virtual LPCTSTR GetUserNoteInfo() const;
  virtual void SetCompanion(BYTE companion) { m_cbCompanion = companion; }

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
