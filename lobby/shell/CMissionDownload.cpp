/*
 * Keeps a locked queue of user ids and turns it into face requests on the logon link. Adding an id
 * resumes the mission, a link that opens sends a request for every queued id, and an answer takes
 * one entry off until the empty queue concludes the mission. Ids stay queued while their requests
 * are out, so a link that failed or broke only has to be activated again for them to be asked for
 * once more.
 */
#include "lobby/shell/CMissionDownload.h"

#include <cstring>
#include <memory>

#include "lobby/base/ServiceMission.h"
#include "platform/cordwain/CMissionManager.h"
#include "platform/facelore/CCustomFaceManager.h"
#include "platform/quilstone/CDataLocker.h"

// The downloaded pixels become the face library's picture as they are.
static_assert(sizeof(tagCustomFaceInfo::dwCustomFace) == sizeof(tagDownloadFaceReply::dwCustomFace));

CMissionDownload::CMissionDownload(CMissionManager& manager, ICustomFaceEvent* faceEvents)
    : m_pICustomFaceEvent(faceEvents) {
  manager.InsertMissionItem(this);
}

CMissionDownload::~CMissionDownload() = default;

// The id is queued before the mission resumes, so a link that opens at once already finds it.
// There is no check for duplicates: an id added twice is requested twice and takes two answers to
// clear. Without a manager the id simply waits.
void CMissionDownload::AddDownloadUser(DWORD userID) {
  CDataLocker locker(m_QueueLock);
  m_DownloadUsers.Add(userID);
  CMissionManager* manager = GetMissionManager();
  if (manager == nullptr)
    return;
  // Before the first download: the logon server of this run.
  ServiceMission::Resume(*manager, this);
}

std::vector<DWORD> CMissionDownload::GetQueuedUsers() {
  CDataLocker locker(m_QueueLock);
  std::vector<DWORD> users;
  for (int i = 0; i < m_DownloadUsers.m_nElementCount; ++i)
    users.push_back(m_DownloadUsers.GetAt(i));
  return users;
}

bool CMissionDownload::OnMissionConnected(INT nErrorCode) {
  CMissionManager* manager = GetMissionManager();
  if (nErrorCode != 0) {
    if (manager != nullptr)
      manager->AvtiveMissionItem(this, true);
    return true;
  }
  CDataLocker locker(m_QueueLock);
  if (manager == nullptr)
    return true;
  for (int i = 0; i < m_DownloadUsers.m_nElementCount; ++i) {
    const DWORD userID = m_DownloadUsers.GetAt(i);
    manager->SendData(MDM_GP_USER_SERVICE, SUB_DOWNLOAD_FACE, &userID, sizeof userID);
  }
  return true;
}

bool CMissionDownload::OnMissionClosed(BYTE cbShutReason) {
  // A conclude is the mission's own ending and must not start it again; other reasons mean the
  // link went away.
  if (cbShutReason != MISSION_CLOSED_CONCLUDE && GetMissionManager() != nullptr)
    GetMissionManager()->AvtiveMissionItem(this, true);
  return true;
}

void CMissionDownload::AnswerQueuedUser(DWORD userID) {
  CDataLocker locker(m_QueueLock);
  for (int i = 0; i < m_DownloadUsers.m_nElementCount; ++i) {
    if (m_DownloadUsers.GetAt(i) == userID) {
      m_DownloadUsers.RemoveAt(i);
      // Stopping here removes one entry per answer and ends the walk before the shifted indexes
      // matter.
      break;
    }
  }
  if (m_DownloadUsers.m_nElementCount == 0 && GetMissionManager() != nullptr)
    GetMissionManager()->ConcludeMissionItem(this, false);
}

bool CMissionDownload::OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) {
  const WORD main = LOWORD(dwCommand);
  const WORD sub = HIWORD(dwCommand);
  if (main != MDM_GP_USER_SERVICE)
    return true;
  if (sub == SUB_DOWNLOAD_FACE) {
    // The whole record is copied below, so just the exact size is accepted.
    if (wDataSize != sizeof(tagDownloadFaceReply) || pData == nullptr)
      return false;
    auto reply = std::make_unique<tagDownloadFaceReply>();
    std::memcpy(reply.get(), pData, sizeof(tagDownloadFaceReply));
    if (CCustomFaceManager* faces = CCustomFaceManager::GetInstance())
      faces->SaveUserCustomFace(reply->dwUserID, reply->dwCustomID, reply->dwCustomFace);
    auto face = std::make_unique<tagCustomFaceInfo>();
    face->dwDataSize = sizeof(face->dwCustomFace);
    std::memcpy(face->dwCustomFace, reply->dwCustomFace, sizeof(face->dwCustomFace));
    if (m_pICustomFaceEvent != nullptr)
      m_pICustomFaceEvent->OnEventCustomFace(reply->dwUserID, reply->dwCustomID, *face);
    // The entry goes last, because removing the final one concludes the mission. The store and the
    // event above run without the queue lock.
    AnswerQueuedUser(reply->dwUserID);
    return true;
  }
  if (sub == SUB_DOWNLOAD_FACE_NONE) {
    if (wDataSize != sizeof(DWORD) || pData == nullptr)
      return false;
    DWORD userID = 0;
    std::memcpy(&userID, pData, sizeof userID);
    AnswerQueuedUser(userID);
    return true;
  }
  return true;
}
