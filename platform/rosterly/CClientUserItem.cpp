/*
 * Keeps the overlapping copies of one user's data in step. Table, chair, status, flags and watched
 * tables stand both in the user record and in the status block, and the scores both in the record
 * and in the score block, so a change to one side is written to the other as well. SetUserInfo
 * fills everything from a first record; after that RefreshUserInfo renews the record and its
 * scores, while status and face change through their own setters.
 */
#include "platform/rosterly/CClientUserItem.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/rosterly/CUserInformation.h"

namespace {

// The initialiser goes by position, so its order must follow the members of tagUserScore. The
// record's score part has another order, which rules out a plain byte copy; SetUserScoreBlock does
// the reverse mapping and has to be changed along with this one.
tagUserScore ScoreBlockOf(const tagUserInfoScore& s) {
  return tagUserScore{s.lRatingScore,      s.lMatchScore,       s.cbScoreByte, s.dwExperience,
                      s.dwCharm,           s.dwWealth,          s.dwIngot,     s.dwUnknownCounterA,
                      s.lSilver,           s.dwWinCount,        s.dwLostCount, s.dwDrawCount,
                      s.dwUnknownCounterB, s.dwUnknownCounterC, s.lUnknownCounterD};
}

// The record with its texts ended within their arrays.
tagUserInfo EndedTexts(tagUserInfo info) {
  // The getters hand these arrays out as plain strings, so a text without a NUL would be read past
  // its end. A text that fills its array loses its last character.
  info.szNickName[LEN_USER_NICKNAME - 1] = 0;
  info.szSignature[LEN_USER_SIGNATURE - 1] = 0;
  info.szSocietyName[LEN_USER_SOCIETY - 1] = 0;
  return info;
}

} // namespace

bool CClientUserItem::IsSitAtTable(WORD table) const {
  // Without the first test, asking for INVALID_TABLE would match a user who sits nowhere.
  return table != INVALID_TABLE && m_UserStatus.wTableID == table;
}

double CClientUserItem::GetUserWinRate() const {
  // The first count is made a double before the sum, so large counts cannot wrap. 30 wins, 15
  // losses and 5 draws give 30 / 50 = 0.6; no games give 0.0 instead of a division by zero.
  const double games = double(m_UserScore.dwWinCount) + m_UserScore.dwLostCount + m_UserScore.dwDrawCount;
  return games > 0 ? m_UserScore.dwWinCount / games : 0.0;
}

bool CClientUserItem::IsLookonTable(WORD table) const {
  // Free slots hold INVALID_TABLE, so the search below would find it.
  if (table == INVALID_TABLE)
    return false;
  return std::find(std::begin(m_wLookonTable), std::end(m_wLookonTable), table) != std::end(m_wLookonTable);
}

void CClientUserItem::SetUserFlags(DWORD flags) {
  m_UserStatus.dwUserFlags = flags;
  m_UserInfo.dwUserFlags = flags;
}

void CClientUserItem::SetUserInfo(const tagUserInfo& info, const BYTE* customFace) {
  m_UserInfo = EndedTexts(info);
  // The status block follows the record until a status record arrives.
  m_UserStatus.cbCarried = info.cbStatusCarried;
  m_UserStatus.wTableID = info.wTableID;
  m_UserStatus.wChairID = info.wChairID;
  std::memcpy(m_wLookonTable, reinterpret_cast<const BYTE*>(&info) + offsetof(tagUserInfo, wLookonTable),
              sizeof(m_wLookonTable));
  // The chairs are reset so that those of an earlier status do not pair with the new tables. Both
  // arrays must be final before StoreLookon copies them into the status block.
  std::fill(std::begin(m_wLookonChair), std::end(m_wLookonChair), INVALID_CHAIR);
  StoreLookon();
  m_UserStatus.cbUserStatus = info.cbUserStatus;
  m_UserStatus.cbLookonEvent = 0;
  m_UserStatus.dwUserFlags = info.dwUserFlags;
  m_UserScore = ScoreBlockOf(info.Score);
  SetCustomFace(info.dwCustomFaceID, customFace);
}

void CClientUserItem::RefreshUserInfo(const tagUserInfo& info) {
  // The old record is saved because the next line overwrites it whole. The fields put back mirror
  // m_UserStatus and m_cbCustomFace, which stay as they are here; taking the new values would make
  // the copies disagree.
  const tagUserInfo held = m_UserInfo;
  m_UserInfo = EndedTexts(info);
  m_UserInfo.dwCustomFaceID = held.dwCustomFaceID;
  m_UserInfo.cbStatusCarried = held.cbStatusCarried;
  m_UserInfo.wTableID = held.wTableID;
  m_UserInfo.wChairID = held.wChairID;
  constexpr std::size_t lookon = offsetof(tagUserInfo, wLookonTable);
  std::memcpy(reinterpret_cast<BYTE*>(&m_UserInfo) + lookon, reinterpret_cast<const BYTE*>(&held) + lookon,
              sizeof(WORD) * MAX_LOOKON_TABLE);
  m_UserInfo.cbUserStatus = held.cbUserStatus;
  m_UserInfo.dwUserFlags = held.dwUserFlags;
  m_UserScore = ScoreBlockOf(info.Score);
}

// Copies by byte offset, which needs no WORD pointer into the block, where the arrays may lie
// unaligned.
void CClientUserItem::StoreLookon() {
  BYTE* bytes = reinterpret_cast<BYTE*>(&m_UserStatus);
  std::memcpy(bytes + offsetof(tagUserStatus, wLookonTable), m_wLookonTable, sizeof(m_wLookonTable));
  std::memcpy(bytes + offsetof(tagUserStatus, wLookonChair), m_wLookonChair, sizeof(m_wLookonChair));
}

// Stores the block, unpacks the watched tables and chairs from it, then mirrors the shared fields
// into the record, where RefreshUserInfo later relies on them.
void CClientUserItem::SetUserStatusBlock(const tagUserStatus& status) {
  m_UserStatus = status;
  const BYTE* bytes = reinterpret_cast<const BYTE*>(&status);
  std::memcpy(m_wLookonTable, bytes + offsetof(tagUserStatus, wLookonTable), sizeof(m_wLookonTable));
  std::memcpy(m_wLookonChair, bytes + offsetof(tagUserStatus, wLookonChair), sizeof(m_wLookonChair));
  std::memcpy(reinterpret_cast<BYTE*>(&m_UserInfo) + offsetof(tagUserInfo, wLookonTable), m_wLookonTable,
              sizeof(m_wLookonTable));
  m_UserInfo.cbStatusCarried = status.cbCarried;
  m_UserInfo.wTableID = status.wTableID;
  m_UserInfo.wChairID = status.wChairID;
  m_UserInfo.cbUserStatus = status.cbUserStatus;
  m_UserInfo.dwUserFlags = status.dwUserFlags;
}

void CClientUserItem::SetUserScoreBlock(const tagUserScore& score) {
  m_UserScore = score;
  m_UserInfo.Score = tagUserInfoScore{score.lRatingScore,      score.lMatchScore,       score.cbScoreByte,
                                      score.dwExperience,      score.dwCharm,           score.dwWealth,
                                      score.dwWinCount,        score.dwLostCount,       score.dwDrawCount,
                                      score.dwUnknownCounterB, score.dwUnknownCounterC, score.lUnknownCounterD,
                                      score.dwIngot,           score.dwUnknownCounterA, score.lSilver};
}

void* CClientUserItem::QueryInterface(REFGUID guid, DWORD version) {
  if (!InterfaceVersionCheck(version) || guid != IID_IUnknownEx)
    return nullptr;
  return static_cast<IUnknownEx*>(this);
}

void CClientUserItem::SetCustomFace(DWORD customFaceID, const BYTE* face) {
  m_UserInfo.dwCustomFaceID = customFaceID;
  // The caller's buffer must hold CUSTOM_FACE_SIZE bytes. Null clears the picture, so the former
  // one does not remain under the new id.
  if (face != nullptr)
    std::memcpy(m_cbCustomFace, face, CUSTOM_FACE_SIZE);
  else
    std::fill(std::begin(m_cbCustomFace), std::end(m_cbCustomFace), BYTE(0));
}

LPCTSTR CClientUserItem::GetUserNoteInfo() const { return CUserInformation::GetInstance().GetUserNote(GetUserID()); }
