/*
 * Holds the members by user id and a fixed set of tables, and turns a table into the bytes of its
 * status record. Members come and go through Add and Erase, which also publish the number present
 * to the shared counter. The tables are made once in the constructor and live as long as the room.
 */
#include "service/CRoomServerState.h"

#include <cstddef>
#include <cstring>

CRoomServerState::CRoomServerState(const tagRoomKind& kind, const tagRoomSettings& settings, std::atomic<DWORD>& onlineCount)
    : m_Kind(kind), m_Settings(settings), m_dwOnline(onlineCount) {
  // Each table's id is its index in the vector, which Table relies on. No match is hosted yet, so
  // the tables start with the rule of the room's kind.
  for (WORD i = 0; i < TABLE_COUNT; ++i) {
    m_Tables.push_back(std::make_unique<tagRoomTable>(i));
    m_Tables.back()->rule = DefaultRule();
  }
}

tagRoomMember* CRoomServerState::Find(DWORD userId) const {
  const auto found = m_Members.find(userId);
  return found != m_Members.end() ? found->second.get() : nullptr;
}

tagRoomMember* CRoomServerState::FindLinked(DWORD userId) const {
  tagRoomMember* member = Find(userId);
  return member != nullptr && member->session != nullptr ? member : nullptr;
}

tagRoomMember& CRoomServerState::Add(std::unique_ptr<tagRoomMember> member) {
  // Taken before the move; the object keeps its address, so the reference stays good. A member
  // already stored under the id is destroyed here, and pointers to him end with him.
  tagRoomMember& added = *member;
  const DWORD userId = added.account.userId;
  m_Members[userId] = std::move(member);
  // Taken from the map's size, so replacing a member does not count him twice.
  m_dwOnline = DWORD(m_Members.size());
  return added;
}

void CRoomServerState::Erase(DWORD userId) {
  m_Members.erase(userId);
  m_dwOnline = DWORD(m_Members.size());
}

tagGameRuleInfo CRoomServerState::DefaultRule() const { return m_HostedRule ? *m_HostedRule : KindDefaultRule(m_Kind); }

std::vector<BYTE> CRoomServerState::TableState(WORD tableId) const {
  return TableSlice(tableId, 0, offsetof(tagTableStatus, szPlayerName));
}

std::vector<BYTE> CRoomServerState::TableSlice(WORD tableId, std::size_t offset, std::size_t length) const {
  const tagRoomTable& table = Table(tableId);
  tagTableStatus state{};
  state.cbTableMode = table.rule.cbGameMode;
  // An empty chair holds user id 0: users 5 and 0 count as 1.
  state.wPeopleCount = WORD((table.users[0] != 0) + (table.users[1] != 0));
  state.cbLockState = table.password.empty() ? 0 : 1;
  // A published game's table waits for its game rather than being free,
  // which would clear its names.
  state.cbGameState = table.Playing()                                  ? TABLE_STATE_PLAYING
                      : state.wPeopleCount != 0 || table.published ? TABLE_STATE_WAITING
                                                                    : TABLE_STATE_FREE;
  if (table.published) {
    std::memcpy(state.szPlayerName[0], table.published->game.szBlackName, sizeof table.published->game.szBlackName);
    std::memcpy(state.szPlayerName[1], table.published->game.szWhiteName, sizeof table.published->game.szWhiteName);
    std::memcpy(state.szTableInfo, table.published->game.szDescription, sizeof table.published->game.szDescription);
  }
  std::vector<BYTE> record(2 + length);
  record[0] = BYTE(tableId);
  record[1] = BYTE(tableId >> 8);
  // The caller keeps offset + length within the status record.
  std::memcpy(record.data() + 2, reinterpret_cast<const BYTE*>(&state) + offset, length);
  return record;
}
