/*
 * Collects what is wanted from the game list as two flags and a map of kinds, and sends it when
 * the logon link opens. The Request methods only mark work as due and activate the mission;
 * OnMissionConnected sends it, and OnMissionData feeds the replies to the store, its sink and the
 * main frame. Kinds move from the pending map to the in-flight map when sent and back again if the
 * link closes before their finish reply. The hidden window exists only while a retry waits, so its
 * handle doubles as the retry state.
 */
#include "lobby/shell/CMissionList.h"

#include <cstring>
#include <vector>

#include "lobby/base/CServerListData.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/cordwain/CLogonMissionManager.h"
#include "protocol/GameListRecords.h"

CMissionList* CMissionList::m_pMissionList = nullptr;

namespace {

// Reads a packed record of the reply at index i.
template <class RECORD>
RECORD RecordAt(const BYTE* data, std::size_t i) {
  RECORD record;
  // Copied rather than cast, because a packed record in the receive buffer may lie at an address
  // that does not suit its type.
  std::memcpy(&record, data + i * sizeof(RECORD), sizeof(RECORD));
  return record;
}

// Low byte first: the bytes 34 12 (hex) give 0x1234. The caller checks that both bytes exist.
WORD WordAt(const BYTE* data, std::size_t offset) { return WORD(data[offset] | (data[offset + 1] << 8)); }

// Inserts every record of a reply whose size is a multiple of the record's.
template <class RECORD>
bool InsertRecords(const BYTE* data, WORD size, bool (CServerListData::*insert)(const RECORD*)) {
  // An empty reply passes this test and inserts nothing. A missing store also counts as success,
  // so the reply is not refused for it.
  if (size % sizeof(RECORD) != 0) return false;
  CServerListData* store = CServerListData::GetInstance();
  if (store == nullptr) return true;
  for (std::size_t i = 0; i < size / sizeof(RECORD); ++i) {
    const RECORD record = RecordAt<RECORD>(data, i);
    (store->*insert)(&record);
  }
  return true;
}

}  // namespace

CMissionList::CMissionList() {
  // The first object made becomes the shared instance; a later one neither replaces it nor clears
  // it when destroyed.
  if (m_pMissionList == nullptr) m_pMissionList = this;
}

CMissionList::~CMissionList() {
  StopRetryTimer();
  if (m_pMissionList == this) m_pMissionList = nullptr;
}

void CMissionList::ActivateMission() {
  CMissionManager* manager = GetMissionManager();
  // Without a manager nothing starts, but the flags and kinds already marked stay due for a later
  // activation.
  if (manager == nullptr) return;
  if (!manager->GetCustomServer().empty()) manager->SetCustomServer(manager->GetCustomServer().c_str());
  manager->AvtiveMissionItem(this, false);
}

void CMissionList::StartRetryTimer() {
  // NOTE: the window system has no desktop window to hold a child, so a
  // hidden pop-up without a parent owns the timer.
  if (m_hWnd == nullptr) CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
  // Setting the same timer id again restarts the full wait instead of adding a second timer.
  if (m_hWnd != nullptr) SetTimer(IDI_RETRY, RETRY_ELAPSE_MS);
}

void CMissionList::StopRetryTimer() {
  // The timer dies with its window, which also makes IsRetryWaiting false.
  if (m_hWnd != nullptr) DestroyWindow();
}

void CMissionList::RequestKindServers(WORD wKindID) {
  StopRetryTimer();
  // The map is keyed by kind, so asking twice before the link opens still sends the kind once.
  m_KindIDPending[wKindID] = wKindID;
  ActivateMission();
}

void CMissionList::RequestOnLineCount() {
  // A count that is already due changes nothing, and a retry that waits for it keeps its time.
  if (m_bUpdateOnline != 0) return;
  m_bUpdateOnline = 1;
  StopRetryTimer();
  ActivateMission();
}

void CMissionList::RequestServerList() {
  m_bUpdateServerList = 1;
  ActivateMission();
}

void CMissionList::OnTimer(UINT_PTR id) {
  if (id != IDI_RETRY) {
    CWnd::OnTimer(id);
    return;
  }
  // Stopping first makes the timer fire once. It must come before the activation, which may fail
  // and start a new wait that a later stop would cancel.
  StopRetryTimer();
  ActivateMission();
}

bool CMissionList::OnMissionConnected(INT nErrorCode) {
  if (nErrorCode != 0) {
    // A retry is worth waiting for only when kinds or the online count are due. A due server list
    // alone gives false and keeps its flag for the next link.
    if (m_KindIDPending.empty() && m_bUpdateOnline == 0) return false;
    StartRetryTimer();
    return true;
  }
  CMissionManager* manager = GetMissionManager();
  // The list request goes out alone. Kinds and an online count that are also due stay marked, and
  // OnMissionClosed starts the retry timer for them.
  if (m_bUpdateServerList != 0) {
    m_bUpdateServerList = 0;
    // The store is emptied just before the request, so the records that follow build the list
    // anew.
    if (CServerListData* store = CServerListData::GetInstance()) store->ResetServerListData();
    manager->SendData(MDM_GP_SERVER_LIST, SUB_GP_GET_LIST);
    return true;
  }
  if (m_bUpdateOnline != 0) {
    m_bUpdateOnline = 0;
    // Slot 0 is kept for the number of ids. With three servers the request is four words, the
    // count 3 and the three ids, 8 bytes in all; with no servers it is the single word 0.
    std::vector<WORD> request(1, 0);
    if (CServerListData* store = CServerListData::GetInstance()) {
      for (const auto& [id, server] : store->GetServerItems()) {
        // The size includes the count slot, so the test lets in exactly MAX_ONLINE_REQUEST ids.
        if (request.size() > MAX_ONLINE_REQUEST) break;
        request.push_back(id);
      }
    }
    request[0] = WORD(request.size() - 1);
    manager->SendData(MDM_GP_SERVER_LIST, SUB_GP_GET_ONLINE, request.data(), WORD(request.size() * sizeof(WORD)));
  }
  if (!m_KindIDPending.empty()) {
    std::vector<WORD> kinds;
    for (const auto& [id, value] : m_KindIDPending) {
      if (kinds.size() == MAX_KIND_REQUEST) break;
      kinds.push_back(id);
      // A kind stays here until its finish reply, so that a close before then can make it pending
      // again.
      m_KindIDMission[id] = id;
    }
    m_KindIDPending.clear();
    manager->SendData(MDM_GP_SERVER_LIST, SUB_GP_GET_SERVER, kinds.data(), WORD(kinds.size() * sizeof(WORD)));
  }
  return true;
}

bool CMissionList::OnMissionClosed(BYTE) {
  // Unfinished kinds become pending again before the test below, which would otherwise see no
  // reason to retry. After a normal finish the map is empty and nothing moves.
  for (const auto& [id, value] : m_KindIDMission) m_KindIDPending[id] = value;
  m_KindIDMission.clear();
  if (!m_KindIDPending.empty() || m_bUpdateOnline != 0) StartRetryTimer();
  return true;
}

void CMissionList::CheckConclude() {
  // The link is given up only when no kind is in flight and no count is still to be sent.
  if (m_KindIDMission.empty() && m_bUpdateOnline == 0 && GetMissionManager() != nullptr)
    GetMissionManager()->ConcludeMissionItem(this, false);
}

bool CMissionList::OnCountReply(const BYTE* data, WORD size, bool servers) {
  if (size < sizeof(WORD)) return false;
  const WORD count = WordAt(data, 0);
  // The count word must match the size exactly: a count of 3 needs 2 bytes plus three records.
  // This keeps the loop inside the buffer.
  if (size != sizeof(WORD) + count * sizeof(tagOnLineCountInfo)) return false;
  if (CServerListData* store = CServerListData::GetInstance()) {
    for (WORD i = 0; i < count; ++i) {
      const auto info = RecordAt<tagOnLineCountInfo>(data + sizeof(WORD), i);
      if (servers) store->SetServerOnLineCount(info.wItemID, info.dwOnLineCount);
      else store->SetKindOnLineCount(info.wItemID, info.dwOnLineCount);
    }
    // The total is read after all the counts are stored, so the frame gets one up-to-date figure
    // per reply.
    if (CPlatformFrame* frame = CPlatformFrame::GetInstance())
      frame->SetOnlineTotal(store->GetOnLineCount());
  }
  // Kind counts leave the link as it is; only server counts can conclude the mission here.
  if (servers) CheckConclude();
  return true;
}

bool CMissionList::OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) {
  // NOTE: replies of other missions are not accepted here, so that one
  // that its own mission refuses ends the link at once.
  if (LOWORD(dwCommand) != MDM_GP_SERVER_LIST) return false;
  const BYTE* data = static_cast<const BYTE*>(pData);
  switch (HIWORD(dwCommand)) {
    case SUB_GP_LIST_TYPE: return InsertRecords<tagGameType>(data, wDataSize, &CServerListData::InsertGameType);
    case SUB_GP_LIST_KIND: return InsertRecords<tagGameKind>(data, wDataSize, &CServerListData::InsertGameKind);
    // Node records are checked for size but not stored.
    case SUB_GP_LIST_NODE: return wDataSize % sizeof(tagGameNode) == 0;
    case SUB_GP_LIST_PAGE: return InsertRecords<tagGamePage>(data, wDataSize, &CServerListData::InsertGamePage);
    case SUB_GP_LIST_SERVER:
      return InsertRecords<tagGameServer>(data, wDataSize, &CServerListData::InsertGameServer);
    case SUB_GP_SERVER_ENTRY:
      // The main window hands the two values to every room made afterwards.
      if (wDataSize != sizeof(WORD) + sizeof(DWORD)) return false;
      // The reply is a WORD followed at offset 2 by a DWORD, built from two words with the low one
      // first: 0x5678 and 0x1234 give 0x12345678.
      if (CPlatformFrame* frame = CPlatformFrame::GetInstance())
        frame->GetRooms().SetEntryValues(WordAt(data, 0), DWORD(WordAt(data, 2)) | (DWORD(WordAt(data, 4)) << 16));
      return true;
    case SUB_GP_LIST_FINISH: {
      CServerListData* store = CServerListData::GetInstance();
      if (store != nullptr && store->GetSink() != nullptr) store->GetSink()->OnGameItemFinish();
      return true;
    }
    case SUB_GP_SERVER_FINISH: {
      if (wDataSize % sizeof(WORD) != 0) return false;
      CServerListData* store = CServerListData::GetInstance();
      for (std::size_t i = 0; i < wDataSize / sizeof(WORD); ++i) {
        const WORD kindId = WordAt(data, 2 * i);
        // Erasing a kind that is not in flight has no effect, so a repeated finish does no harm to
        // the map.
        m_KindIDMission.erase(kindId);
        if (store != nullptr && store->GetSink() != nullptr) store->GetSink()->OnGameKindFinish(kindId);
      }
      // Checked once after the loop, so a reply naming several kinds is worked off completely
      // before the mission may conclude.
      CheckConclude();
      return true;
    }
    case SUB_GR_KIND_ONLINE: return OnCountReply(data, wDataSize, false);
    case SUB_GR_SERVER_ONLINE: return OnCountReply(data, wDataSize, true);
    default: return true;
  }
}
