/*
 * Opens, saves and closes the chat histories of the user set as owner. The map finds a history by
 * peer id and m_OpenHistories lists the same objects, so opening adds to both and closing removes
 * from both. Opening takes a pooled or new history, binds it to the peer and loads its file;
 * closing resets it and returns it to the static pool without saving. A caller that wants new
 * messages kept must therefore save before it closes.
 */
#include "lobby/room/CChatHistoryManager.h"

#include <new>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "platform/quilstone/CCommonService.h"
#include "platform/win32/WinKernel.h"

namespace {

constexpr int MAX_HISTORY_PATH = 260;
constexpr UINT ARCHIVE_BUFFER = 4096;
constexpr std::size_t HISTORY_BUCKETS = 11;

bool IsFolder(const CString& path) {
  const DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// CreateDirectoryW fails when the name is already there, so an existing folder counts as success;
// a plain file of that name does not.
bool MakeFolder(const CString& path) { return CreateDirectoryW(path, nullptr) != FALSE || IsFolder(path); }

CString ChatLogFolder() {
  TCHAR work[MAX_HISTORY_PATH] = {};
  if (!CCommonService::GetWorkDirectory(work, MAX_HISTORY_PATH)) return {};
  CString folder;
  folder.Format(u"%s/ChatLog", work);
  return folder;
}

}  // namespace

CDArray<CChatMsgItem*> CChatHistoryManager::m_FreeChatMsgs;
CDArray<CChatHistory*> CChatHistoryManager::m_FreeHistories;

CChatHistoryManager::CChatHistoryManager() : m_HistoryMap(HISTORY_BUCKETS) {}

CChatHistoryManager::~CChatHistoryManager() {
  // Only the list is walked: the map holds the same pointers, and freeing through both would pool
  // each history twice.
  for (int i = 0; i < m_OpenHistories.m_nElementCount; ++i) FreeHistory(m_OpenHistories.m_pData[i]);
  m_OpenHistories.RemoveAll();
  m_HistoryMap.clear();
}

void* CChatHistoryManager::QueryInterface(REFGUID guid, DWORD version) {
  if (!InterfaceVersionCheck(version)) return nullptr;
  if (guid == IID_IChatHistoryManager) return static_cast<IChatHistoryManager*>(this);
  if (guid == IID_IUnknownEx) return static_cast<IUnknownEx*>(this);
  return nullptr;
}

CString CChatHistoryManager::GetHistoryPath(DWORD peerUserID) const {
  if (m_pOwnerUserItem == nullptr) return {};
  const CString folder = ChatLogFolder();
  if (folder.IsEmpty()) return {};
  CString path;
  // With owner 7 and peer 12 the path ends in "/ChatLog/7/12.cl". A path of 259 characters is
  // still accepted, and one of 260 gives an empty string.
  path.Format(u"%s/%lu/%lu.cl", folder.GetString(), m_pOwnerUserItem->GetUserID(), peerUserID);
  return path.GetLength() < MAX_HISTORY_PATH ? path : CString();
}

IChatHistory* CChatHistoryManager::OpenChatHistory(DWORD peerUserID) {
  if (m_pOwnerUserItem == nullptr) return nullptr;
  // A peer that is already open gets the same object again, so a single close ends it for everyone
  // who holds the pointer.
  if (auto found = m_HistoryMap.find(peerUserID); found != m_HistoryMap.end()) return found->second;
  CChatHistory* history = TakeFreeHistory();
  if (history == nullptr) history = new (std::nothrow) CChatHistory;
  if (history == nullptr) return nullptr;
  history->SetPeer(peerUserID, this);
  const CString path = GetHistoryPath(peerUserID);
  // An empty path skips the loading and opens an empty history. A failed load sends the object and
  // the messages read so far back to the pools, so a partly read file does not become an open
  // history.
  if (!path.IsEmpty() && !LoadHistory(*history, path)) {
    FreeHistory(history);
    return nullptr;
  }
  m_HistoryMap.emplace(peerUserID, history);
  m_OpenHistories.Add(history);
  return history;
}

bool CChatHistoryManager::LoadHistory(CChatHistory& history, const CString& path) {
  CFile file;
  CFileException error;
  // NOTE: only a missing file is an empty history; one that is there but
  // cannot be read must not be saved over.
  if (!file.Open(path, CFile::modeRead, &error)) return error.m_cause == CFileException::fileNotFound;
  CArchive archive(&file, CArchive::load, ARCHIVE_BUFFER);
  history.Serialize(archive);
  // The result is taken before closing, and the archive is closed before the file it reads
  // through.
  const bool whole = !archive.IsFailed();
  archive.Close();
  file.Close();
  return whole;
}

bool CChatHistoryManager::CloseChatHistory(DWORD peerUserID) {
  const auto found = m_HistoryMap.find(peerUserID);
  if (found == m_HistoryMap.end() || found->second == nullptr) return false;
  CChatHistory* history = found->second;
  m_HistoryMap.erase(found);
  // The list entry has to go as well, or the destructor would put the same history into the pool a
  // second time.
  for (int i = 0; i < m_OpenHistories.m_nElementCount; ++i) {
    if (m_OpenHistories.m_pData[i] == history) {
      m_OpenHistories.RemoveAt(i);
      break;
    }
  }
  FreeHistory(history);
  return true;
}

// True means that the peer's history was open, not that its file was written.
bool CChatHistoryManager::SaveChatHistory(DWORD peerUserID) {
  if (m_pOwnerUserItem == nullptr) return false;
  const auto found = m_HistoryMap.find(peerUserID);
  if (found == m_HistoryMap.end() || found->second == nullptr) return false;
  const CString path = GetHistoryPath(peerUserID);
  if (path.IsEmpty()) return true;
  // Private conversations: only the user may read them.
  constexpr UINT WRITE_PRIVATE = CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive;
  CFile file;
  CFileException error;
  bool opened = file.Open(path, WRITE_PRIVATE, &error) != FALSE;
  // The folders are made only when the first open reports a missing file, and the open is then
  // tried once more. Other causes, such as a sharing conflict, end the attempt.
  if (!opened && error.m_cause == CFileException::fileNotFound && CreateHistoryFolders())
    opened = file.Open(path, WRITE_PRIVATE) != FALSE;
  if (!opened) return true;
  CArchive archive(&file, CArchive::store, ARCHIVE_BUFFER);
  found->second->Serialize(archive);
  // The archive may hold buffered data until Close, so a failed write can show up only here; its
  // result decides how the file is closed.
  if (archive.Close()) {
    file.Close();
  } else {
    file.Abort();
  }
  return true;
}

// The parent folder comes first because CreateDirectoryW makes only the last part of a path. The
// owner is used without a test, so callers must have checked it, as SaveChatHistory does.
bool CChatHistoryManager::CreateHistoryFolders() const {
  const CString folder = ChatLogFolder();
  if (folder.IsEmpty() || !MakeFolder(folder)) return false;
  CString own;
  own.Format(u"%s/%lu", folder.GetString(), m_pOwnerUserItem->GetUserID());
  return MakeFolder(own);
}

CChatMsgItem* CChatHistoryManager::TakeFreeChatMsg() {
  const int count = m_FreeChatMsgs.m_nElementCount;
  if (count == 0) return nullptr;
  CChatMsgItem* item = m_FreeChatMsgs.m_pData[count - 1];
  m_FreeChatMsgs.RemoveAt(count - 1);
  // FreeChatMsg has already emptied the item; resetting it again replaces the time at which it was
  // pooled with the current one.
  item->ResetChatMsg();
  return item;
}

void CChatHistoryManager::FreeChatMsg(CChatMsgItem* item) {
  if (item == nullptr) return;
  item->ResetChatMsg();
  m_FreeChatMsgs.Add(item);
}

CChatHistory* CChatHistoryManager::TakeFreeHistory() {
  const int count = m_FreeHistories.m_nElementCount;
  if (count == 0) return nullptr;
  CChatHistory* history = m_FreeHistories.m_pData[count - 1];
  m_FreeHistories.RemoveAt(count - 1);
  return history;
}

// The reset passes the messages to their own pool and drops the owner pointer, so a Release on a
// pooled history does nothing.
void CChatHistoryManager::FreeHistory(CChatHistory* history) {
  history->ResetHistory();
  m_FreeHistories.Add(history);
}

// Belongs after the last manager is gone, since histories freed later would refill the pools.
// Pooled histories hold no messages, so the two loops do not delete the same item twice.
void CChatHistoryManager::DeleteFreePools() {
  for (int i = 0; i < m_FreeHistories.m_nElementCount; ++i) delete m_FreeHistories.m_pData[i];
  m_FreeHistories.RemoveAll();
  for (int i = 0; i < m_FreeChatMsgs.m_nElementCount; ++i) delete m_FreeChatMsgs.m_pData[i];
  m_FreeChatMsgs.RemoveAll();
}
