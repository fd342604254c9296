/*
 * Answers the three face requests of a link, with Handle choosing the method by sub command. Each
 * method checks the size of the request, does its database work in a block that holds the lock,
 * and sends the reply after that block. A wrong size returns false, while a request that cannot be
 * met gets a failure reply and leaves the result to SendUnit. An account's custom_face_id of 0
 * means that it shows a system face, and both the change and the download methods rely on this.
 */
#include "service/CFaceService.h"

#include <cstring>

#include "protocol/FaceDownloadRecords.h"
#include "protocol/UserProfileRecords.h"
#include "protocol/UserServiceRecords.h"
#include "service/CPeerSession.h"
#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"
#include "service/RecordFields.h"

namespace {

constexpr std::size_t kFaceBytes = sizeof(tagCustomFaceRequest::dwCustomFace);

bool SendFailure(CPeerSession& session, const std::u16string& text) {
  const std::vector<BYTE> failure = CodeAndText(0, text);
  return session.SendUnit(MDM_GP_USER_SERVICE, SUB_GP_OPERATE_FAILURE, failure.data(), failure.size());
}

}  // namespace

bool CFaceService::IsFaceRequest(WORD sub) {
  return sub == SUB_GP_SYSTEM_FACE_INFO || sub == SUB_GP_CUSTOM_FACE_INFO || sub == SUB_GP_DOWNLOAD_FACE;
}

bool CFaceService::Handle(CPeerSession& session, WORD sub, const std::vector<BYTE>& data) const {
  switch (sub) {
    case SUB_GP_SYSTEM_FACE_INFO: return OnSystemFace(session, data);
    case SUB_GP_CUSTOM_FACE_INFO: return OnCustomFace(session, data);
    case SUB_GP_DOWNLOAD_FACE: return OnDownload(session, data);
    // A sub command that is not a face request is ignored without ending the link.
    default: return true;
  }
}

bool CFaceService::OnSystemFace(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagSystemFaceRequest request{};
  if (!ReadExact(data, request)) return false;
  // Face ids count from 0, so 23 is the last one accepted and 24 is refused.
  if (request.wFaceID >= SYSTEM_FACES) return SendFailure(session, u"没有这个头像！");
  bool done = false;
  {
    // A system face replaces the custom one.
    const auto lock = m_Database.Lock();
    CSqlStatement update(m_Database.Handle(), "UPDATE accounts SET face_id = ?2, custom_face_id = 0 WHERE user_id = ?1");
    // An update that matches no row still runs without error, so the count of changed rows is what
    // reveals an unknown user id.
    done = update.Bind(1, std::int64_t(request.dwUserID)).Bind(2, std::int64_t(request.wFaceID)).Run() &&
           m_Database.Changes() == 1;
  }
  if (!done) return SendFailure(session, u"头像修改失败！");
  const tagUserFaceInfo reply{request.wFaceID, 0};
  return session.SendUnit(MDM_GP_USER_SERVICE, SUB_GP_USER_FACE_INFO, &reply, sizeof reply);
}

bool CFaceService::OnCustomFace(CPeerSession& session, const std::vector<BYTE>& data) const {
  if (data.size() != sizeof(tagCustomFaceRequest)) return false;
  DWORD userId = 0;
  std::memcpy(&userId, data.data(), sizeof userId);
  // The exact size check above is what makes this offset lie inside the data.
  const std::vector<unsigned char> pixels(data.begin() + offsetof(tagCustomFaceRequest, dwCustomFace), data.end());
  tagUserFaceInfo reply{};
  bool done = false;
  {
    const auto lock = m_Database.Lock();
    if (!m_Database.Execute("BEGIN IMMEDIATE")) return SendFailure(session, u"头像上传失败！");
    // The new id is one above the highest in use: after 41 comes 42, and with no custom face
    // anywhere the first is 1, never the 0 that means none.
    CSqlStatement face(m_Database.Handle(),
                       "UPDATE accounts SET custom_face_id = COALESCE((SELECT MAX(custom_face_id) FROM accounts), 0) + 1"
                       " WHERE user_id = ?1");
    CSqlStatement read(m_Database.Handle(), "SELECT face_id, custom_face_id FROM accounts WHERE user_id = ?1");
    CSqlStatement store(m_Database.Handle(),
                        "INSERT INTO faces (user_id, pixels) VALUES (?1, ?2)"
                        " ON CONFLICT(user_id) DO UPDATE SET pixels = ?2");
    // The order matters: read must follow the update to see the new id, and a failure at any step
    // skips the rest and rolls back.
    done = face.Bind(1, std::int64_t(userId)).Run() && m_Database.Changes() == 1 &&
           read.Bind(1, std::int64_t(userId)).Step() && store.Bind(1, std::int64_t(userId)).BindBlob(2, pixels).Run();
    if (done) reply = {WORD(read.Integer(0)), DWORD(read.Integer(1))};
    m_Database.Execute(done ? "COMMIT" : "ROLLBACK");
  }
  if (!done) return SendFailure(session, u"头像上传失败！");
  return session.SendUnit(MDM_GP_USER_SERVICE, SUB_GP_USER_FACE_INFO, &reply, sizeof reply);
}

bool CFaceService::OnDownload(CPeerSession& session, const std::vector<BYTE>& data) const {
  DWORD userId = 0;
  if (!ReadExact(data, userId)) return false;
  tagDownloadFaceReply reply{};
  bool found = false;
  {
    const auto lock = m_Database.Lock();
    // Choosing a system face leaves the pixels stored, so the test for a nonzero id is what keeps
    // an old picture from being handed out.
    CSqlStatement query(m_Database.Handle(),
                        "SELECT a.custom_face_id, f.pixels FROM accounts a JOIN faces f ON f.user_id = a.user_id"
                        " WHERE a.user_id = ?1 AND a.custom_face_id <> 0");
    if (query.Bind(1, std::int64_t(userId)).Step()) {
      const std::vector<unsigned char> pixels = query.Blob(1);
      // A blob of another size counts as no face, because the reply's array has a fixed length.
      found = pixels.size() == kFaceBytes;
      reply.dwUserID = userId;
      reply.dwCustomID = DWORD(query.Integer(0));
      if (found) std::memcpy(reply.dwCustomFace, pixels.data(), kFaceBytes);
    }
  }
  if (!found) return session.SendUnit(MDM_GP_USER_SERVICE, SUB_GP_DOWNLOAD_FACE_NONE, &userId, sizeof userId);
  return session.SendUnit(MDM_GP_USER_SERVICE, SUB_GP_DOWNLOAD_FACE, &reply, sizeof reply);
}
