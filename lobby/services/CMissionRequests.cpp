/*
 * Queues requests until a mission can carry them, sends them in order and keeps each one sent so
 * that Requeue can line it up again. Calling Begin before Capture drops waiting requests with the
 * same sub command.
 */
#include "lobby/services/CMissionRequests.h"

#include "platform/cordwain/CMissionManager.h"

void CMissionRequests::Begin(WORD wSubCmdID) {
  std::erase_if(m_Waiting, [&](const tagRequest& request) { return request.wSubCmdID == wSubCmdID; });
}

void CMissionRequests::Capture(WORD wSubCmdID, const void* pData, WORD wDataSize) {
  const auto* bytes = static_cast<const BYTE*>(pData);
  // The bytes are copied, so the caller's buffer may go; null data gives an empty request whatever
  // the size.
  m_Waiting.push_back({wSubCmdID, bytes ? std::vector<BYTE>(bytes, bytes + wDataSize) : std::vector<BYTE>()});
}

void CMissionRequests::SendWaiting(CMissionManager& manager, WORD wMainCmdID) {
  while (!m_Waiting.empty()) {
    tagRequest request = std::move(m_Waiting.front());
    m_Waiting.pop_front();
    manager.SendData(wMainCmdID, request.wSubCmdID, request.data.empty() ? nullptr : request.data.data(),
                     WORD(request.data.size()));
    m_Sent.push_back(std::move(request));
  }
}

void CMissionRequests::Requeue() {
  // Sent requests go ahead of waiting ones: A and B sent with C waiting becomes A, B, C.
  m_Waiting.insert(m_Waiting.begin(), std::make_move_iterator(m_Sent.begin()), std::make_move_iterator(m_Sent.end()));
  m_Sent.clear();
}

void CMissionRequests::Clear() {
  m_Waiting.clear();
  m_Sent.clear();
}
