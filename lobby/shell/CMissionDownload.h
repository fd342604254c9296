#pragma once
// The queue of other users' custom faces to fetch from the logon server
// (main 3: request 310 per queued user id; reply 310 with the face, 311
// when there is none). Each face that arrives is stored in the custom face
// manager and announced through the face events. The mission is active
// while ids are queued and resends the whole queue on every link.

#include <vector>

#include "containers/CDArray.h"
#include "lobby/shell/ICustomFaceEvent.h"
#include "platform/cordwain/CMissionItem.h"
#include "platform/mfc/CCriticalSection.h"
#include "protocol/FaceDownloadRecords.h"
#include "protocol/UserServiceCommand.h"

class CMissionManager;

class CMissionDownload : public CMissionItem {
public:
  // Sub-commands of the user services (MDM_GP_USER_SERVICE).
  static constexpr WORD SUB_DOWNLOAD_FACE = SUB_GP_DOWNLOAD_FACE;
  static constexpr WORD SUB_DOWNLOAD_FACE_NONE = SUB_GP_DOWNLOAD_FACE_NONE;

  // Inserted into manager, which must outlive it.
  CMissionDownload(CMissionManager& manager, ICustomFaceEvent* faceEvents);
  ~CMissionDownload() override;

  void AddDownloadUser(DWORD userID);
  // The ids still waiting, in arrival order.
  std::vector<DWORD> GetQueuedUsers();

  bool OnMissionConnected(INT nErrorCode) override;
  bool OnMissionClosed(BYTE cbShutReason) override;
  bool OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) override;

private:
  // Under the lock: drops the first entry of the id and concludes the
  // mission when nothing is left.
  void AnswerQueuedUser(DWORD userID);

  CDArray<DWORD> m_DownloadUsers;
  CCriticalSection m_QueueLock;
  ICustomFaceEvent* m_pICustomFaceEvent;
};
