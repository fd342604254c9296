// The society window's custom logos: the cache files, the pictures kept in
// memory and the queue of logos to fetch.

#include <cstring>
#include <string>

#include "lobby/services/CDlgCustomLogo.h"
#include "lobby/services/CDlgSociety.h"
#include "platform/quilstone/CCommonService.h"
#include "platform/quilstone/CDataLocker.h"
#include "platform/win32/AtomicFile.h"
#include "platform/win32/WinKernel.h"

namespace {

constexpr WORD WORK_PATH_LENGTH = 260;

// Only builds the path under the work directory. The folder need not exist yet: SaveCustomLogo
// creates it before it writes.
CString CustomLogoFolder() {
  TCHAR work[WORK_PATH_LENGTH] = {};
  CCommonService::GetWorkDirectory(work, WORK_PATH_LENGTH);
  CString folder;
  folder.Format(TEXT("%s/CustomLogo"), work);
  return folder;
}

}  // namespace

// There is one file per society, named by its id, so society 57 gets 57.DAT. The logo id is kept
// inside the file, and a newer logo replaces the older one.
CString CDlgSociety::GetCustomLogoPath(DWORD dwSocietyID) {
  CString path;
  path.Format(TEXT("%s/%ld.DAT"), CustomLogoFolder().GetString(), long(dwSocietyID));
  return path;
}

// Fills the caller's record only when every check has passed. On false it is left untouched.
bool CDlgSociety::LoadCustomLogo(DWORD dwSocietyID, DWORD dwLogoID, tagCustomLogoInfo* pCustomLogoInfo) {
  if (!pCustomLogoInfo) return false;
  std::string bytes;
  if (!ReadWholeFile(GetCustomLogoPath(dwSocietyID).ToUtf8(), bytes)) return false;
  // The exact size has to be checked before the copy below, which reads a whole record whatever
  // the string holds.
  if (bytes.size() != sizeof(tagCustomLogoFile)) return false;
  auto file = std::make_unique<tagCustomLogoFile>();
  std::memcpy(file.get(), bytes.data(), sizeof *file);
  // A file saved for an earlier logo of the same society counts as a miss, so an outdated picture
  // is not shown under the new id.
  if (file->dwLogoID != dwLogoID || file->LogoInfo.dwSize != CUSTOM_LOGO_INFO_SIZE) return false;
  std::memcpy(pCustomLogoInfo, &file->LogoInfo, sizeof *pCustomLogoInfo);
  return true;
}

// The result is true even for a null picture or a failed write, so it does not tell whether a file
// exists.
bool CDlgSociety::SaveCustomLogo(DWORD dwSocietyID, DWORD dwLogoID, const BYTE* pcbLogoData) {
  if (!pcbLogoData) return true;
  ::CreateDirectoryW(CustomLogoFolder(), nullptr);
  auto file = std::make_unique<tagCustomLogoFile>();
  file->dwLogoID = dwLogoID;
  file->LogoInfo.dwSize = CUSTOM_LOGO_INFO_SIZE;
  std::memcpy(file->LogoInfo.cbLogoData, pcbLogoData, CUSTOM_LOGO_BYTES);
  // A file that cannot be written leaves the cache as it was.
  WriteFileAtomically(GetCustomLogoPath(dwSocietyID).ToUtf8(),
                      std::string_view(reinterpret_cast<const char*>(file.get()), sizeof *file));
  return true;
}

// Keeps one entry per society. Queuing society 57 with logo 3 and then with logo 4 leaves a single
// entry with logo 4.
bool CDlgSociety::QueueCustomLogo(DWORD dwSocietyID, DWORD dwLogoID) {
  for (int i = 0; i < m_LogoIndexArray.m_nElementCount; ++i) {
    tagCustomLogoIndex& entry = m_LogoIndexArray.m_pData[i];
    if (entry.dwSocietyID != dwSocietyID) continue;
    entry.dwLogoID = dwLogoID;
    return true;
  }
  CDataLocker locker(m_SocietyLock);
  m_LogoIndexArray.Add(tagCustomLogoIndex{dwSocietyID, dwLogoID});
  return true;
}

// Null when no picture is kept. The pointer leads into the map's own record, which StoreCustomLogo
// overwrites in place, so the same pointer then shows the newer picture.
const DWORD* CDlgSociety::GetCustomLogo(DWORD dwSocietyID) const {
  const auto found = m_LogoInfoMap.find(dwSocietyID);
  return found == m_LogoInfoMap.end() ? nullptr : reinterpret_cast<const DWORD*>(found->second->cbLogoData);
}

// The source must hold CUSTOM_LOGO_BYTES bytes and must not be null; neither is checked here.
void CDlgSociety::StoreCustomLogo(DWORD dwSocietyID, const BYTE* pcbLogoData) {
  std::unique_ptr<tagCustomLogoInfo>& entry = m_LogoInfoMap[dwSocietyID];
  if (!entry) entry = std::make_unique<tagCustomLogoInfo>();
  entry->dwSize = CUSTOM_LOGO_INFO_SIZE;
  std::memcpy(entry->cbLogoData, pcbLogoData, CUSTOM_LOGO_BYTES);
}

void CDlgSociety::EditCustomLogo() {
  // A copy, because replies can change the page's record while the modal editor runs its message
  // loop.
  const tagSocietyInfo own = m_SocietyMine.m_SocietyInfo;
  CDlgCustomLogo editor;
  if (own.dwCustomLogoID != 0) {
    if (const DWORD* pixels = GetCustomLogo(own.dwSocietyID)) editor.SetLogoPicture(pixels);
  }
  // Cancelling leaves the stored picture and society id as they were and sends nothing.
  if (editor.DoModal() == IDCANCEL) return;
  m_LogoSocietyInfo.dwSocietyID = own.dwSocietyID;
  std::memcpy(m_cbLogoData, editor.GetLogoPicture(), CUSTOM_LOGO_BYTES);
  // The new picture is shown at once under the old logo id. OnSocketLogoUploaded sets the new id
  // when the server has given one.
  m_SocietyMine.GetLogoView().SetCustomLogo(own.dwCustomLogoID, reinterpret_cast<const DWORD*>(m_cbLogoData));
  // Sent once the society is known and the editor has gone, so the reply
  // caches the logo under it and its box stands over this window.
  StartRequest(SUB_GP_SOCIETY_UPLOAD_LOGO);
}
