#pragma once
// The requests of one mission dialog, each built when the user's action
// starts it: it waits for the link (a newer request of the same kind
// replaces it there, as one pending request code would), is sent and is
// then owed an answer. On
// an open link a request is sent at once, so several can be owed. A reply
// answers those sent before it; a broken link puts the unanswered ones back
// for the retry, so a retry never repeats a request the server has already
// answered.

#include <deque>
#include <iterator>
#include <vector>

#include "platform/win32/WinTypes.h"

class CMissionManager;

class CMissionRequests {
public:
  // A new request begins: one of its kind still waiting for the link gives way.
  void Begin(WORD wSubCmdID);
  // Keeps one record of the request; it goes out on the next link event.
  void Capture(WORD wSubCmdID, const void* pData, WORD wDataSize);
  // The link event: sends every waiting request, in order.
  void SendWaiting(CMissionManager& manager, WORD wMainCmdID);
  // A reply came: the requests sent so far are answered.
  void Answered() { m_Sent.clear(); }
  // The link broke: the unanswered requests wait for the next link.
  void Requeue();
  // The manager gave up or the request could not start.
  void Clear();
  bool IsEmpty() const { return m_Waiting.empty() && m_Sent.empty(); }

private:
  struct tagRequest {
    WORD wSubCmdID;
    std::vector<BYTE> data;
  };

  std::deque<tagRequest> m_Waiting;
  std::deque<tagRequest> m_Sent;
};
