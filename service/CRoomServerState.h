#pragma once
// What a room holds under its lock: its kind and running options, the users
// present and the tables. The room's parts read and change it only while
// the room's lock is held.

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "service/CRoomStanding.h"
#include "service/RoomKinds.h"
#include "service/RoomMember.h"
#include "service/RoomTable.h"

class CRoomServerState {
public:
  static constexpr WORD TABLE_COUNT = 50;
  static constexpr WORD CHAIR_COUNT = tagRoomTable::CHAIR_COUNT;
  using MemberMap = std::map<DWORD, std::unique_ptr<tagRoomMember>>;

  // onlineCount follows the number of users present.
  CRoomServerState(const tagRoomKind& kind, const tagRoomSettings& settings, std::atomic<DWORD>& onlineCount);
  CRoomServerState(const CRoomServerState&) = delete;
  CRoomServerState& operator=(const CRoomServerState&) = delete;

  const tagRoomKind& Kind() const { return m_Kind; }
  tagRoomSettings& Settings() { return m_Settings; }
  const tagRoomSettings& Settings() const { return m_Settings; }
  // Whether the room's running options carry the server rule bit.
  bool HasRule(DWORD bit) const { return (m_Settings.serverRule & bit) != 0; }

  const MemberMap& Members() const { return m_Members; }
  // The user present, linked or offline; null for another.
  tagRoomMember* Find(DWORD userId) const;
  // The user present with a link; null for another.
  tagRoomMember* FindLinked(DWORD userId) const;
  tagRoomMember& Add(std::unique_ptr<tagRoomMember> member);
  void Erase(DWORD userId);

  tagRoomTable& Table(WORD tableId) { return *m_Tables[tableId]; }
  const tagRoomTable& Table(WORD tableId) const { return *m_Tables[tableId]; }

  // The users searching a rated game, in the order they asked.
  std::vector<DWORD>& RatedSearchers() { return m_RatedSearchers; }

  // This room's default rule: a match room's is its match rule.
  tagGameRuleInfo DefaultRule() const;
  // A match room by its kind or by the match it hosts.
  bool IsMatchRoom() const { return m_Kind.matchRoom != 0 || m_HostedRule.has_value(); }
  const std::optional<tagGameRuleInfo>& HostedRule() const { return m_HostedRule; }
  void SetHostedRule(const std::optional<tagGameRuleInfo>& rule) { m_HostedRule = rule; }

  // The table's id and the head of its status record.
  std::vector<BYTE> TableState(WORD tableId) const;
  // The table's id and a part of its status record.
  std::vector<BYTE> TableSlice(WORD tableId, std::size_t offset, std::size_t length) const;

private:
  const tagRoomKind m_Kind;
  tagRoomSettings m_Settings;
  std::atomic<DWORD>& m_dwOnline;
  MemberMap m_Members;
  std::vector<std::unique_ptr<tagRoomTable>> m_Tables;
  std::vector<DWORD> m_RatedSearchers;
  std::optional<tagGameRuleInfo> m_HostedRule;
};
