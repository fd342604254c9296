/*
 * Answers face lookups from memory first and from the user's store file second, keeping what the
 * file gave. When both miss, a caller can ask for a download, whose result comes back through
 * SaveUserCustomFace and replaces the user's entry in both places. The map has no lock, so calls
 * must not overlap on different threads.
 */
#include "platform/facelore/CCustomFaceManager.h"

#include <cstring>
#include <string_view>

#include "platform/quilstone/CCommonService.h"
#include "platform/win32/AtomicFile.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinUser.h"

static_assert(CUSTOM_FACE_WIDTH * CUSTOM_FACE_HEIGHT == CUSTOM_PICTURE_PIXELS);

CCustomFaceManager* CCustomFaceManager::m_pCustomFaceManager = nullptr;

CCustomFaceManager::CCustomFaceManager() {
  if (m_pCustomFaceManager == nullptr)
    m_pCustomFaceManager = this;
}

CCustomFaceManager::~CCustomFaceManager() {
  if (m_pCustomFaceManager == this)
    m_pCustomFaceManager = nullptr;
}

void CCustomFaceManager::SetDownloadWindow(HWND hWndDownload) { m_hWndDownload = hWndDownload; }

std::string CCustomFaceManager::StoreFilePath(DWORD userID) {
  WCHAR work[260] = {};
  if (!CCommonService::GetWorkDirectory(work, 260) || work[0] == 0)
    return std::string();
  return Utf8FromUtf16(work) + "/CustomFace/" + std::to_string(userID) + ".DAT";
}

bool CCustomFaceManager::ReadStoreFile(DWORD userID, DWORD customID, StoredFace& face) const {
  const std::string path = StoreFilePath(userID);
  std::string data;
  // The exact size, 4 + 9220 = 9224 bytes, keeps the fixed-offset copies below inside the data.
  if (path.empty() || !ReadWholeFile(path, data) || data.size() != STORE_FILE_SIZE)
    return false;
  DWORD storedID = 0;
  DWORD size = 0;
  std::memcpy(&storedID, data.data(), 4);
  std::memcpy(&size, data.data() + 4, 4);
  // A file holds one face per user, so a face saved under another id counts as a miss.
  if (storedID != customID || size != sizeof(tagCustomFaceInfo))
    return false;
  face.customID = storedID;
  std::memcpy(face.pixels.data(), data.data() + 8, sizeof face.pixels);
  return true;
}

bool CCustomFaceManager::LoadUserCustomFace(DWORD userID, DWORD customID, tagCustomFaceInfo& face) {
  if (customID == 0)
    return false;
  auto found = m_StoredFaces.find(userID);
  // An entry with another custom id is stale, yet it is replaced only once the file has supplied
  // the wanted one.
  if (found == m_StoredFaces.end() || found->second.customID != customID) {
    StoredFace read;
    if (!ReadStoreFile(userID, customID, read))
      return false;
    found = m_StoredFaces.insert_or_assign(userID, read).first;
  }
  face.dwDataSize = sizeof(tagCustomFaceInfo);
  std::memcpy(face.dwCustomFace, found->second.pixels.data(), sizeof face.dwCustomFace);
  return true;
}

bool CCustomFaceManager::DownloadUserCustomFace(DWORD userID, DWORD customID) {
  if (customID == 0 || m_hWndDownload == nullptr || !IsWindow(m_hWndDownload))
    return false;
  DWORD user = userID;
  // SendMessage returns only after the window has handled the message, so the pointer to a local
  // stays valid; a posted message would outlive it.
  SendMessage(m_hWndDownload, WM_DOWNLOAD_CUSTOM_FACE, reinterpret_cast<WPARAM>(&user), 1);
  return true;
}

bool CCustomFaceManager::SaveUserCustomFace(DWORD userID, DWORD customID, const DWORD* pixels) {
  if (pixels == nullptr || customID == 0)
    return false;
  StoredFace& face = m_StoredFaces[userID];
  face.customID = customID;
  std::memcpy(face.pixels.data(), pixels, sizeof face.pixels);

  const std::string path = StoreFilePath(userID);
  if (path.empty())
    return true;
  const DWORD size = sizeof(tagCustomFaceInfo);
  // Id at offset 0, record size at 4, pixels at 8: ReadStoreFile expects this same layout.
  std::string data(STORE_FILE_SIZE, '\0');
  std::memcpy(data.data(), &customID, 4);
  std::memcpy(data.data() + 4, &size, 4);
  std::memcpy(data.data() + 8, face.pixels.data(), sizeof face.pixels);
  WriteFileAtomically(path, data);
  return true;
}
