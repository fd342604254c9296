/*
 * Answers a search by walking the rooms' rosters in the order the rooms were added. An id in the
 * request takes precedence, and the nickname is then not compared; without an id, a user matches
 * when his lowered nickname contains the lowered search text. Each request that can be read ends
 * in SendFound, so the asker gets a reply even when nobody was found.
 */
#include "service/CSearchService.h"

#include <cwctype>

#include "protocol/SearchUserRecords.h"
#include "service/CPeerSession.h"
#include "service/CRoomStanding.h"
#include "service/RecordFields.h"

namespace {

std::u16string Lowered(std::u16string text) {
  // Works on single UTF-16 units by the rules of the C locale, so the length stays the same and
  // the halves of a surrogate pair are looked at separately.
  for (char16_t& c : text) c = char16_t(std::towlower(wint_t(c)));
  return text;
}

}  // namespace

void CSearchService::AddRoom(WORD serverId, std::u16string name, Roster roster) {
  m_Rooms.push_back({serverId, std::move(name), std::move(roster)});
}

bool CSearchService::Handle(CPeerSession& session, WORD sub, const std::vector<BYTE>& data) const {
  // Other sub commands are ignored; true keeps the link open.
  return sub == SUB_GP_C_SEARCH_USER ? OnSearch(session, data) : true;
}

bool CSearchService::OnSearch(CPeerSession& session, const std::vector<BYTE>& data) const {
  CMD_GP_C_SearchUser request{};
  if (!ReadExact(data, request)) return false;
  const std::u16string part = Lowered(RECORD_TEXT(request, szNickName));
  std::vector<tagRemoteSearchRecord> found;
  // An empty nickname finds nobody unless an id is asked for.
  if (request.dwGameID == 0 && part.empty()) return SendFound(session, found);
  const CRoomStanding standing(m_Database);
  for (const tagSearchedRoom& room : m_Rooms) {
    // The roster is asked anew for each search. A user whom two rosters name is found once for
    // each room.
    for (const tagServiceAccount& user : room.roster()) {
      const bool matches = request.dwGameID != 0 ? user.userId == request.dwGameID
                                                 : Lowered(user.nickname).find(part) != std::u16string::npos;
      if (!matches) continue;
      // Tested before adding, so the limit is never passed. Further matches are dropped, and the
      // reply does not say so.
      if (found.size() == MAX_REMOTE_SEARCH_RECORDS) return SendFound(session, found);
      tagRemoteSearchRecord record{};
      record.dwGameID = user.userId;
      SET_RECORD_TEXT(record, szNickName, user.nickname);
      record.cbMasterOrder = standing.Read(user.userId).masterOrder;
      record.wKindID = m_wKindID;
      record.wServerID = room.serverId;
      SET_RECORD_TEXT(record, szServerName, room.name);
      found.push_back(record);
    }
  }
  return SendFound(session, found);
}

bool CSearchService::SendFound(CPeerSession& session, const std::vector<tagRemoteSearchRecord>& found) {
  std::vector<BYTE> reply;
  // The count comes first, and the records follow it without gaps.
  AppendRecord(reply, WORD(found.size()));
  for (const tagRemoteSearchRecord& record : found) AppendRecord(reply, record);
  return session.SendUnit(MDM_GP_REMOTE_SEARCH, SUB_GP_S_SEARCH_USER, reply.data(), reply.size());
}
