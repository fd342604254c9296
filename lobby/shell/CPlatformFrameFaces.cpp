/*
 * Carries face changes into the own user's global record and the rooms' user lists, and queues
 * custom faces for download. Both event handlers touch the global record only when the event is
 * about the own user, and then announce the change. A custom face goes on to the rooms as well.
 */
#include <cstring>

#include "lobby/base/CPlatformEvent.h"
#include "lobby/room/CServerViewItem.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/facelore/CCustomFaceManager.h"
#include "platform/rosterly/IPlazaRosterly.h"
#include "platform/sharedrift/CGlobalUserInfo.h"

// The frame's face events and the custom-face download queue.

namespace {

tagGlobalUserData* OwnUserData(DWORD userID) {
  CGlobalUserInfo* info = CGlobalUserInfo::GetInstance();
  // ID 0 is refused first; otherwise it would match a record whose dwUserID is still 0.
  if (info == nullptr || userID == 0)
    return nullptr;
  tagGlobalUserData* data = info->GetGlobalUserData();
  return data->dwUserID == userID ? data : nullptr;
}

void AnnounceOwnUserChange() {
  if (CPlatformEvent* events = CPlatformEvent::GetInstance())
    events->SendPlatformEvent(PLATFORM_EVENT_USER_INFO);
}

}  // namespace

// The frame belongs to the application: releasing its face events does
// not end it.
void CPlatformFrame::Release() {}

void* CPlatformFrame::QueryInterface(REFGUID guid, DWORD version) {
  if (!InterfaceVersionCheck(version))
    return nullptr;
  // The cast selects the interface's own base address; the void pointer keeps no type, so a plain
  // this could point callers at the wrong part of the frame.
  if (guid == IID_ICustomFaceEvent || guid == IID_IUnknownEx)
    return static_cast<ICustomFaceEvent*>(this);
  return nullptr;
}

bool CPlatformFrame::OnEventSystemFace(DWORD userID, WORD faceID) {
  if (tagGlobalUserData* own = OwnUserData(userID)) {
    own->wFaceID = faceID;
    if (faceID < 6)
      own->cbDefaultFace = 1;
    // A system face replaces a custom one, so the custom ID and its picture are cleared together.
    own->dwCustomID = 0;
    std::memset(&own->CustomFaceInfo, 0, sizeof own->CustomFaceInfo);
    AnnounceOwnUserChange();
  }
  return true;
}

bool CPlatformFrame::OnEventCustomFace(DWORD userID, DWORD customID, const tagCustomFaceInfo& face) {
  if (tagGlobalUserData* own = OwnUserData(userID)) {
    own->dwCustomID = customID;
    std::memcpy(&own->CustomFaceInfo, &face, sizeof own->CustomFaceInfo);
    AnnounceOwnUserChange();
  }
  // The same user can be known in several rooms, so the search does not stop at the first match.
  for (int i = 0; i < m_Rooms.Count(); ++i) {
    IPlazaRosterly* users = m_Rooms.At(i)->GetParts().context.GetPlazaRosterly();
    if (users == nullptr)
      continue;
    if (IClientUserItem* user = users->SearchUserByUserID(userID))
      users->UpdateUserCustomFace(user, customID, reinterpret_cast<const BYTE*>(&face));
  }
  return true;
}

LRESULT CPlatformFrame::OnDownloadCustomFace(WPARAM wParam, LPARAM lParam) {
  if (wParam == 0 || lParam == 0)
    return -1;
  DWORD userID = 0;
  // wParam is the address of the user ID, not the ID itself, so it must stay valid until this
  // handler runs.
  std::memcpy(&userID, reinterpret_cast<const void*>(wParam), sizeof userID);
  m_MissionDownload.AddDownloadUser(userID);
  return 0;
}
