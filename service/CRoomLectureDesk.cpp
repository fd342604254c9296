/*
 * Serves a room user's lecture requests from the lectures table, where a row keeps one
 * tagLectureInfo as raw bytes under its lecture_id. Handle picks the handler by sub command. The
 * handlers test the record's size first, then the sender's right if they write, and answer with
 * the same sub command or with a failure text. False means a malformed record or an unsuccessful
 * send; a refusal that was sent counts as handled. Their statements run under the database's lock
 * in an inner block, so it is released before the answer goes out.
 */
#include "service/CRoomLectureDesk.h"

#include <cstring>
#include <ctime>

#include "platform/netharbor/WireFormat.h"
#include "protocol/GameServerRecords.h"
#include "protocol/LectureRecords.h"
#include "service/CPeerSession.h"
#include "service/CRoomStanding.h"
#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"
#include "service/RecordFields.h"

namespace {

// Counts, not highest values: types 0 to 2 and states 0 to 3 pass IsSound, so a modify may also
// set or lift the cancelled state.
constexpr BYTE kLectureTypes = 3;
constexpr BYTE kLectureStates = 4;
constexpr BYTE kStateCancelled = 3;
// The list is one unit: the newest lectures that fit it.
constexpr std::size_t kListMost = wire::UNIT_MAX_DATA / sizeof(tagLectureInfo);

// Refusals reach the user as the room's request failure.
bool SendFailure(CPeerSession& session, const std::u16string& text) {
  const std::vector<BYTE> record = CodeAndText(0, text);
  return session.SendUnit(MDM_GR_USER, SUB_GR_REQUEST_FAILURE, record.data(), record.size());
}

const char16_t* const kNotManager = u"您没有管理讲座的权限！";

// What the lecture form insists on, and values its lists offer.
bool IsSound(const tagLectureInfo& info) {
  // The texts only have to be non-empty; the start time is not parsed here.
  return info.cbLectureType < kLectureTypes && info.cbLectureState < kLectureStates &&
         !RECORD_TEXT(info, szLecturerName).empty() && !RECORD_TEXT(info, szLecturerInfo).empty() &&
         !RECORD_TEXT(info, szStartTime).empty() && !RECORD_TEXT(info, szDescription).empty();
}

// Copies the record byte for byte, so a stored blob is exactly sizeof(tagLectureInfo) long.
// OnCancel and OnList know a usable row by that size; if the struct's size changes, they pass over
// the rows stored before.
std::vector<unsigned char> Blob(const tagLectureInfo& info) {
  const BYTE* at = reinterpret_cast<const BYTE*>(&info);
  return std::vector<unsigned char>(at, at + sizeof info);
}

}  // namespace

bool CRoomLectureDesk::IsManager(const tagServiceAccount& user) const {
  return CRoomStanding(m_Database).Read(user.userId).masterOrder >= MANAGER_ORDER;
}

bool CRoomLectureDesk::Handle(CPeerSession& session, const tagServiceAccount& user, WORD sub, const std::vector<BYTE>& data) {
  switch (sub) {
    case SUB_GR_LECTURE_CREATE:
    case SUB_GR_LECTURE_MODIFY: return OnSave(session, user, sub, data);
    case SUB_GR_LECTURE_CANCEL: return OnCancel(session, user, data);
    case SUB_GR_LECTURE_LIST: return OnList(session, data);
    // An unknown sub command is ignored, and true keeps it from counting as malformed.
    default: return true;
  }
}

bool CRoomLectureDesk::OnSave(CPeerSession& session, const tagServiceAccount& user, WORD sub, const std::vector<BYTE>& data) {
  tagLectureRequest request{};
  if (!ReadExact(data, request)) return false;
  if (!IsManager(user)) return SendFailure(session, kNotManager);
  if (!IsSound(request.LectureInfo)) return SendFailure(session, u"讲座信息不完整！");
  const bool create = sub == SUB_GR_LECTURE_CREATE;
  bool done = false;
  {
    // Held from the insert to the change count: LastInsertId and Changes speak of the connection's
    // latest write, so another thread's write in between would give a wrong id or count.
    const auto lock = m_Database.Lock();
    // A new lecture gets its row first, and its id from the row.
    tagLectureInfo kept = request.LectureInfo;
    bool placed = !create;
    CSqlStatement insert(m_Database.Handle(), "INSERT INTO lectures (info, created_by, created) VALUES (x'', ?1, ?2)");
    // The row starts with an empty blob, which OnList leaves out by its size. The id the client
    // sent is overwritten: if the row gets id 12, dwLectureID becomes 12 before the record is
    // stored.
    if (create && insert.Bind(1, std::int64_t(user.userId)).Bind(2, std::int64_t(std::time(nullptr))).Run()) {
      kept.dwLectureID = DWORD(m_Database.LastInsertId());
      placed = true;
    }
    CSqlStatement update(m_Database.Handle(), "UPDATE lectures SET info = ?2 WHERE lecture_id = ?1");
    // An update that matches no row still runs without error, so the change count is what tells a
    // modify of an unknown id. The creator and creation time stay as they were.
    done = placed && update.Bind(1, std::int64_t(kept.dwLectureID)).BindBlob(2, Blob(kept)).Run() &&
           m_Database.Changes() == 1;
  }
  if (!done) return SendFailure(session, create ? u"创建讲座失败，请稍后再试！" : u"没有找到这个讲座！");
  return session.SendUnit(MDM_GR_LECTURE, sub);
}

bool CRoomLectureDesk::OnCancel(CPeerSession& session, const tagServiceAccount& user, const std::vector<BYTE>& data) {
  tagLectureCancel request{};
  if (!ReadExact(data, request)) return false;
  if (!IsManager(user)) return SendFailure(session, kNotManager);
  bool done = false;
  {
    // A cancelled lecture stays listed with its state.
    const auto lock = m_Database.Lock();
    CSqlStatement query(m_Database.Handle(), "SELECT info FROM lectures WHERE lecture_id = ?1");
    CSqlStatement update(m_Database.Handle(), "UPDATE lectures SET info = ?2 WHERE lecture_id = ?1");
    // The size test guards the memcpy below, which would read past the end of a shorter blob.
    if (query.Bind(1, std::int64_t(request.dwLectureID)).Step() && query.Blob(0).size() == sizeof(tagLectureInfo)) {
      tagLectureInfo info;
      std::memcpy(&info, query.Blob(0).data(), sizeof info);
      // Only the state byte changes; the rest goes back as it was read, under the same lock, so no
      // other holder's change is lost in between.
      info.cbLectureState = kStateCancelled;
      done = update.Bind(1, std::int64_t(request.dwLectureID)).BindBlob(2, Blob(info)).Run();
    }
  }
  if (!done) return SendFailure(session, u"没有找到这个讲座！");
  return session.SendUnit(MDM_GR_LECTURE, SUB_GR_LECTURE_CANCEL);
}

bool CRoomLectureDesk::OnList(CPeerSession& session, const std::vector<BYTE>& data) {
  tagLectureListRequest request{};
  if (!ReadExact(data, request)) return false;
  std::vector<BYTE> rows;
  {
    const auto lock = m_Database.Lock();
    // The inner select takes the newest rows, the outer one puts them in rising order. With room
    // for 3 and ids 1 to 5, it picks 5, 4, 3 and yields 3, 4, 5.
    CSqlStatement query(m_Database.Handle(),
                        "SELECT info FROM (SELECT lecture_id, info FROM lectures ORDER BY lecture_id DESC LIMIT ?1)"
                        " ORDER BY lecture_id");
    query.Bind(1, std::int64_t(kListMost));
    while (query.Step()) {
      const std::vector<unsigned char> info = query.Blob(0);
      // Rows of another size would shift the records after them, so they are left out, though they
      // still count towards the limit.
      if (info.size() == sizeof(tagLectureInfo)) rows.insert(rows.end(), info.begin(), info.end());
    }
  }
  // Without lectures this sends an empty list, not a failure.
  return session.SendUnit(MDM_GR_LECTURE, SUB_GR_LECTURE_LIST, rows.data(), rows.size());
}
