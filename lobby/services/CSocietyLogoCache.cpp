/*
 * Keeps custom society logos in two places, one file per society on disk and a map of pictures in
 * memory, together with a queue of logo ids by society. Load and Save deal only with the files,
 * and Picture and Keep only with the map, so a caller that loads a logo has to pass it to Keep
 * before Picture can return it. The queue methods each take m_Lock for their whole run.
 */
#include "lobby/services/CSocietyLogoCache.h"

#include <cstring>
#include <string>

#include "platform/quilstone/CCommonService.h"
#include "platform/quilstone/CDataLocker.h"
#include "platform/win32/AtomicFile.h"
#include "platform/win32/WinKernel.h"

namespace {

constexpr WORD WORK_PATH_LENGTH = 260;

CString CustomLogoFolder() {
  TCHAR work[WORK_PATH_LENGTH] = {};
  CCommonService::GetWorkDirectory(work, WORK_PATH_LENGTH);
  CString folder;
  folder.Format(TEXT("%s/CustomLogo"), work);
  return folder;
}

}  // namespace

CString CSocietyLogoCache::FilePath(DWORD dwSocietyID) {
  CString path;
  // Society 42 gets the file 42.DAT in the CustomLogo folder; the logo id is stored inside, not in
  // the name.
  path.Format(TEXT("%s/%ld.DAT"), CustomLogoFolder().GetString(), long(dwSocietyID));
  return path;
}

bool CSocietyLogoCache::Load(DWORD dwSocietyID, DWORD dwLogoID, tagCustomLogoInfo* pCustomLogoInfo) {
  if (!pCustomLogoInfo) return false;
  std::string bytes;
  if (!ReadWholeFile(FilePath(dwSocietyID).ToUtf8(), bytes)) return false;
  // The exact size is required before the copy, so a short file cannot be read past its end.
  if (bytes.size() != sizeof(tagCustomLogoFile)) return false;
  auto file = std::make_unique<tagCustomLogoFile>();
  std::memcpy(file.get(), bytes.data(), sizeof *file);
  // A file saved under another logo id counts as a miss, so a society's former logo is not
  // returned for its new one.
  if (file->dwLogoID != dwLogoID || file->LogoInfo.dwSize != CUSTOM_LOGO_INFO_SIZE) return false;
  std::memcpy(pCustomLogoInfo, &file->LogoInfo, sizeof *pCustomLogoInfo);
  return true;
}

bool CSocietyLogoCache::Save(DWORD dwSocietyID, DWORD dwLogoID, const BYTE* pcbLogoData) {
  // Having no data counts as success and leaves an existing file as it is.
  if (!pcbLogoData) return true;
  ::CreateDirectoryW(CustomLogoFolder(), nullptr);
  auto file = std::make_unique<tagCustomLogoFile>();
  file->dwLogoID = dwLogoID;
  file->LogoInfo.dwSize = CUSTOM_LOGO_INFO_SIZE;
  std::memcpy(file->LogoInfo.cbLogoData, pcbLogoData, CUSTOM_LOGO_BYTES);
  WriteFileAtomically(FilePath(dwSocietyID).ToUtf8(),
                      std::string_view(reinterpret_cast<const char*>(file.get()), sizeof *file));
  return true;
}

const DWORD* CSocietyLogoCache::Picture(DWORD dwSocietyID) const {
  const auto found = m_Pictures.find(dwSocietyID);
  // The map entry owns the pixels. Keep overwrites them in place, so a pointer given out earlier
  // then shows the new picture.
  return found == m_Pictures.end() ? nullptr : reinterpret_cast<const DWORD*>(found->second->cbLogoData);
}

void CSocietyLogoCache::Keep(DWORD dwSocietyID, const BYTE* pcbLogoData) {
  std::unique_ptr<tagCustomLogoInfo>& entry = m_Pictures[dwSocietyID];
  if (!entry) entry = std::make_unique<tagCustomLogoInfo>();
  entry->dwSize = CUSTOM_LOGO_INFO_SIZE;
  std::memcpy(entry->cbLogoData, pcbLogoData, CUSTOM_LOGO_BYTES);
}

void CSocietyLogoCache::Queue(DWORD dwSocietyID, DWORD dwLogoID) {
  CDataLocker locker(m_Lock);
  for (int i = 0; i < m_Queue.m_nElementCount; ++i) {
    tagCustomLogoIndex& entry = m_Queue.m_pData[i];
    if (entry.dwSocietyID != dwSocietyID) continue;
    // Each society has one entry, which keeps its place: queueing society 5 with logo 10 and then
    // 12 leaves only 12.
    entry.dwLogoID = dwLogoID;
    return;
  }
  m_Queue.Add(tagCustomLogoIndex{dwSocietyID, dwLogoID});
}

bool CSocietyLogoCache::Dequeue(DWORD dwSocietyID) {
  CDataLocker locker(m_Lock);
  for (int i = 0; i < m_Queue.m_nElementCount; ++i) {
    if (m_Queue.m_pData[i].dwSocietyID != dwSocietyID) continue;
    m_Queue.RemoveAt(i);
    // Returns at once, as the removal shifts the indices; true tells the caller that the society
    // was queued.
    return true;
  }
  return false;
}

bool CSocietyLogoCache::IsQueued(DWORD dwSocietyID) const {
  CDataLocker locker(m_Lock);
  for (int i = 0; i < m_Queue.m_nElementCount; ++i)
    if (m_Queue.m_pData[i].dwSocietyID == dwSocietyID) return true;
  return false;
}

int CSocietyLogoCache::QueuedCount() const {
  CDataLocker locker(m_Lock);
  return m_Queue.m_nElementCount;
}

std::vector<tagCustomLogoIndex> CSocietyLogoCache::Queued() const {
  CDataLocker locker(m_Lock);
  // The copy is made under the lock, so the caller can walk it while the queue changes.
  return std::vector<tagCustomLogoIndex>(m_Queue.m_pData, m_Queue.m_pData + m_Queue.m_nElementCount);
}
