#include "platform/cordwain/CMissionManager.h"

#include <algorithm>

#include "platform/cordwain/MissionTicket.h"

namespace {

// Splits "host", "host:port" or "[v6]:port"; a bare IPv6 address (two or
// more colons) takes the default port. False when the text is unusable.
bool SplitServer(const std::u16string& text, std::u16string& host, WORD& port) {
  port = MISSION_DEFAULT_PORT;
  host = text;
  std::u16string portText;
  bool hasPort = false;
  if (!text.empty() && text.front() == u'[') {
    const auto close = text.find(u']');
    if (close == std::u16string::npos) return false;
    host = text.substr(1, close - 1);
    if (close + 1 < text.size()) {
      if (text[close + 1] != u':') return false;
      hasPort = true;
      portText = text.substr(close + 2);
    }
  } else if (std::count(text.begin(), text.end(), u':') == 1) {
    const auto colon = text.find(u':');
    host = text.substr(0, colon);
    hasPort = true;
    portText = text.substr(colon + 1);
  }
  if (hasPort) {
    if (portText.empty() || portText.size() > 5) return false;
    DWORD value = 0;
    for (char16_t c : portText) {
      if (c < u'0' || c > u'9') return false;
      value = value * 10 + DWORD(c - u'0');
    }
    if (value == 0 || value > 0xFFFF) return false;
    port = WORD(value);
  }
  return !host.empty();
}

}  // namespace

CMissionManager::CMissionManager() : m_Link(this), m_pLife(std::make_shared<int>(0)) {}

CMissionManager::~CMissionManager() {
  CloseLink();
  for (CMissionItem* item : m_Items) item->m_pMissionManager = nullptr;
}

bool CMissionManager::InsertMissionItem(CMissionItem* pMissionItem) {
  if (pMissionItem == nullptr || pMissionItem->m_pMissionManager != nullptr) return false;
  pMissionItem->m_pMissionManager = this;
  m_Items.push_back(pMissionItem);
  return true;
}

void CMissionManager::RemoveMissionItem(CMissionItem* pMissionItem) {
  const auto found = std::find(m_Items.begin(), m_Items.end(), pMissionItem);
  if (found == m_Items.end()) return;
  m_Items.erase(found);
  pMissionItem->m_pMissionManager = nullptr;
  pMissionItem->m_cbActiveStatus = 0;
  if (!AnyActive()) CloseLink();
}

void CMissionManager::SetCustomServer(LPCTSTR pszCustomServer) {
  const std::u16string server = pszCustomServer == nullptr ? std::u16string() : std::u16string(pszCustomServer);
  if (server != m_strCustomServer) m_cbServerStatus = 0;
  m_strCustomServer = server;
}

bool CMissionManager::IsInserted(const CMissionItem* item) const {
  return item != nullptr && item->m_pMissionManager == this;
}

bool CMissionManager::AnyActive() const {
  return std::any_of(m_Items.begin(), m_Items.end(), [](const CMissionItem* item) { return item->IsMissionActive(); });
}

bool CMissionManager::StartLink(CMissionItem* pStarter) {
  std::u16string host;
  WORD port = 0;
  if (!SplitServer(m_strCustomServer, host, port)) return false;
  if (m_Link.Connect(host, port) != 0) return false;
  // The new link counts for every item it carries.
  ++pStarter->m_nLinkAttempts;
  for (CMissionItem* item : m_Items)
    if (item != pStarter && item->IsMissionActive()) ++item->m_nLinkAttempts;
  return true;
}

bool CMissionManager::AvtiveMissionItem(CMissionItem* pMissionItem, bool bAgain) {
  if (!IsInserted(pMissionItem)) return false;
  // A new request on a link that is up or being made counts that link.
  if (!bAgain) pMissionItem->m_nLinkAttempts = m_Link.IsIdle() ? 0 : 1;

  if (m_Link.IsConnected()) {
    pMissionItem->m_cbActiveStatus = 1;
    pMissionItem->OnMissionConnected(0);
    return true;
  }
  if (!m_Link.IsIdle()) {
    pMissionItem->m_cbActiveStatus = 1;
    return true;
  }
  if (bAgain && pMissionItem->m_nLinkAttempts >= MAX_ATTEMPTS) return false;
  if (!StartLink(pMissionItem)) return false;
  pMissionItem->m_cbActiveStatus = 1;
  return true;
}

void CMissionManager::CloseLink() {
  m_LinkTimer.Stop();
  m_bAnswerOwed = false;
  m_nRequestsOwed = 0;
  m_Link.Close();
}

void CMissionManager::WaitForAnswer() {
  m_bAnswerOwed = true;
  StartLinkTimer();
}

void CMissionManager::WaitWhileIdle() {
  m_bAnswerOwed = false;
  StartLinkTimer();
}

void CMissionManager::StartLinkTimer() {
  // NOTE: while a reply's handlers run (also inside a box they show), the
  // link holds back what arrives; the time counts from their end.
  if (m_bReplyRunning) {
    m_LinkTimer.Stop();
    return;
  }
  if (!m_bAnswerOwed) {
    m_LinkTimer.Start(IDLE_CLOSE_MS, [this]() { CloseQuietly(); });
    return;
  }
  m_LinkTimer.Start(ANSWER_TIMEOUT_MS, [this]() {
    // A silent server that owes an answer: the link counts as broken.
    m_Link.Close();
    OnLinkClosed(MISSION_CLOSED_ERROR);
  });
}

void CMissionManager::CloseQuietly() {
  CloseLink();
  TakeActiveItems();
}

bool CMissionManager::SendData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize) {
  if (!m_Link.Send(wMainCmdID, wSubCmdID, pData, wDataSize)) {
    // Not sent on a link that is up: still owed, so the request fails
    // loudly (a broken link or the time-out) instead of being forgotten.
    if (m_Link.IsConnected()) WaitForAnswer();
    return false;
  }
  // A request sent from a reply's handler goes on from that reply: it was answered.
  AnswerRunningReply();
  ++m_nRequestsOwed;
  WaitForAnswer();
  return true;
}

bool CMissionManager::SendData(WORD wMainCmdID, WORD wSubCmdID) { return SendData(wMainCmdID, wSubCmdID, nullptr, 0); }

bool CMissionManager::ConcludeMissionItem(CMissionItem* pMissionItem, bool) {
  if (!IsInserted(pMissionItem)) return false;
  pMissionItem->m_cbActiveStatus = 0;
  // The reply that concludes answers one request; the link stays while later
  // requests sent on it still wait for their replies. A conclusion outside a
  // reply (a cancel) gives them up.
  if (m_bReplyRunning)
    AnswerRunningReply();
  else
    m_nRequestsOwed = 0;
  if (!AnyActive() && m_nRequestsOwed == 0) CloseLink();
  return true;
}

void CMissionManager::AnswerRunningReply() {
  if (!m_bReplyRunning || m_bReplyAnswered) return;
  m_bReplyAnswered = true;
  if (m_nRequestsOwed > 0) --m_nRequestsOwed;
}

std::vector<CMissionItem*> CMissionManager::TakeActiveItems() {
  std::vector<CMissionItem*> active;
  for (CMissionItem* item : m_Items) {
    if (!item->IsMissionActive()) continue;
    item->m_cbActiveStatus = 0;
    active.push_back(item);
  }
  return active;
}

void CMissionManager::OnLinkConnected(int error) {
  if (error == 0) {
    WaitWhileIdle();
    if (const auto ticket = MissionTicketOf(m_strCustomServer))
      m_Link.Send(MDM_MISSION_CONTROL, SUB_MISSION_SESSION_TICKET, ticket->data(), WORD(ticket->size()));
  }
  std::weak_ptr<int> life = m_pLife;
  std::vector<CMissionItem*> targets;
  if (error != 0) {
    targets = TakeActiveItems();
  } else {
    for (CMissionItem* item : m_Items)
      if (item->IsMissionActive()) targets.push_back(item);
  }
  for (CMissionItem* item : targets) {
    // An earlier call may have removed this item or ended the manager.
    if (life.expired()) return;
    if (!IsInserted(item)) continue;
    if (error == 0 && !item->IsMissionActive()) continue;
    item->OnMissionConnected(error);
  }
}

bool CMissionManager::OnLinkUnit(const tagUnitHead& head, const BYTE* data, WORD size) {
  if (head.wMainCmdID == MDM_MISSION_CONTROL) {
    // Both come unasked: they answer no request.
    if (head.wSubCmdID == SUB_MISSION_SERVER_STATUS && size == 1) {
      m_cbServerStatus = data[0];
      return true;
    }
    if (head.wSubCmdID == SUB_MISSION_SESSION_TICKET && size == MISSION_TICKET_SIZE) {
      KeepMissionTicket(m_strCustomServer, std::vector<BYTE>(data, data + size));
      return true;
    }
    return false;
  }
  // Cleared before the items run: a request one of them sends now is owed
  // anew.
  m_bAnswerOwed = false;
  m_bReplyRunning = true;
  m_bReplyAnswered = false;
  m_LinkTimer.Stop();
  const DWORD command = DWORD(head.wMainCmdID) | (DWORD(head.wSubCmdID) << 16);
  std::weak_ptr<int> life = m_pLife;
  const std::vector<CMissionItem*> targets = m_Items;
  bool accepted = false;
  for (CMissionItem* item : targets) {
    if (life.expired()) return true;
    if (!IsInserted(item)) continue;
    if (item->OnMissionData(command, size == 0 ? nullptr : data, size)) accepted = true;
  }
  if (life.expired()) return true;
  m_bReplyRunning = false;
  if (m_Link.IsConnected()) StartLinkTimer();
  return accepted;
}

void CMissionManager::OnLinkClosed(BYTE reason) {
  m_LinkTimer.Stop();
  m_nRequestsOwed = 0;
  const bool broken = m_bAnswerOwed || reason == MISSION_CLOSED_BAD_DATA;
  m_bAnswerOwed = false;
  if (!broken) {
    TakeActiveItems();
    return;
  }
  std::weak_ptr<int> life = m_pLife;
  for (CMissionItem* item : TakeActiveItems()) {
    if (life.expired()) return;
    if (IsInserted(item)) item->OnMissionClosed(reason);
  }
}
