#pragma once
// The society window's custom logos: a cache file per society under the
// work folder, the pictures kept in memory, and the queue of logos still to
// fetch, one entry per society. The queue is guarded by the window's
// society lock.

#include <map>
#include <memory>
#include <vector>

#include "containers/CDArray.h"
#include "platform/mfc/CCriticalSection.h"
#include "platform/mfc/CString.h"
#include "protocol/SocietyRecords.h"

class CSocietyLogoCache {
public:
  explicit CSocietyLogoCache(CCriticalSection& lock) : m_Lock(lock) {}

  static CString FilePath(DWORD dwSocietyID);
  // False unless the society's file holds a whole picture of that logo id.
  static bool Load(DWORD dwSocietyID, DWORD dwLogoID, tagCustomLogoInfo* pCustomLogoInfo);
  // A file that cannot be written leaves the cache as it was.
  static bool Save(DWORD dwSocietyID, DWORD dwLogoID, const BYTE* pcbLogoData);

  // The picture kept for a society, null when none.
  const DWORD* Picture(DWORD dwSocietyID) const;
  // Keeps a copy of the picture for the society.
  void Keep(DWORD dwSocietyID, const BYTE* pcbLogoData);

  // A society already queued takes the newer logo id.
  void Queue(DWORD dwSocietyID, DWORD dwLogoID);
  // False when the society was not queued.
  bool Dequeue(DWORD dwSocietyID);
  bool IsQueued(DWORD dwSocietyID) const;
  int QueuedCount() const;
  // The queue, oldest first.
  std::vector<tagCustomLogoIndex> Queued() const;

private:
  CCriticalSection& m_Lock;
  CDArray<tagCustomLogoIndex> m_Queue;
  std::map<DWORD, std::unique_ptr<tagCustomLogoInfo>> m_Pictures;
};
