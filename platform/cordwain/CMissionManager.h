#pragma once
// Runs missions to the logon server: a short link opened by an activation
// and closed when no item on it is active any more.
//
// - Every reply goes to each inserted item in insertion order; a reply that
//   no item accepts closes the link as bad data.
// - Activating while the link is up sends at once: the item gets
//   OnMissionConnected(0) inside the activation, on the same link, so the
//   request it builds is the one of that moment.
// - Activating while the link is being made joins it.
// - A request (again false) may make MAX_ATTEMPTS links; the retries
//   (again true) past that are refused. Each item counts its own links, so
//   the requests of other items never renew an item's retries.
// - A connect that takes longer than CStreamLink::CONNECT_TIMEOUT_MS fails
//   with ETIMEDOUT.
// - A request is owed an answer until the next unit arrives. A link that
//   owes one and stays silent for ANSWER_TIMEOUT_MS, or that breaks, is
//   broken: its active items get OnMissionClosed. A link that owes nothing
//   ends quietly, when the server closes it or after IDLE_CLOSE_MS without
//   traffic: its active items become inactive and are told nothing. The
//   time stands still while the items handle a reply.
// - Replies come in the order of the requests. A reply that concludes an
//   item, or whose handler sends the next request, answers the oldest
//   request; a concluded item's link stays up while requests sent on it
//   still wait for their replies, which reach the items as any reply does.
// - The manager answers main command 0 itself: it keeps the server status
//   and the session ticket a logon hands out, and shows that ticket first on
//   every later link to the same server.
// Apart from that activation, sink calls come from the UI loop, never from
// inside these calls.

#include <memory>
#include <string>
#include <vector>

#include "platform/cordwain/CMissionItem.h"
#include "platform/cordwain/MissionControl.h"
#include "platform/netharbor/CLoopTimer.h"
#include "platform/netharbor/CStreamLink.h"

// The logon server's port when the address text names none ("host:port").
constexpr WORD MISSION_DEFAULT_PORT = 8300;

class CMissionManager : private IStreamLinkSink {
public:
  static constexpr int MAX_ATTEMPTS = 3;
  static constexpr DWORD ANSWER_TIMEOUT_MS = 15000;
  static constexpr DWORD IDLE_CLOSE_MS = 15000;

  CMissionManager();
  virtual ~CMissionManager();
  CMissionManager(const CMissionManager&) = delete;
  CMissionManager& operator=(const CMissionManager&) = delete;

  bool InsertMissionItem(CMissionItem* pMissionItem);
  // Forgets an item; its destructor calls this.
  void RemoveMissionItem(CMissionItem* pMissionItem);
  // The address text ("host" or "host:port") of the next link.
  // A new address forgets the status of the old server.
  void SetCustomServer(LPCTSTR pszCustomServer);
  const std::u16string& GetCustomServer() const { return m_strCustomServer; }

  bool AvtiveMissionItem(CMissionItem* pMissionItem, bool bAgain);
  bool SendData(WORD wMainCmdID, WORD wSubCmdID, const void* pData, WORD wDataSize);
  bool SendData(WORD wMainCmdID, WORD wSubCmdID);
  bool ConcludeMissionItem(CMissionItem* pMissionItem, bool bCancelled);

  bool IsLinkConnected() const { return m_Link.IsConnected(); }
  // A link is up, owes no answer and no reply is being handled: only its
  // idle close lies ahead, unless a request is made.
  bool IsLinkIdle() const { return m_Link.IsConnected() && !m_bAnswerOwed && !m_bReplyRunning; }

protected:
  BYTE GetLastServerStatus() const { return m_cbServerStatus; }

private:
  void OnLinkConnected(int error) override;
  bool OnLinkUnit(const tagUnitHead& head, const BYTE* data, WORD size) override;
  void OnLinkClosed(BYTE reason) override;

  bool IsInserted(const CMissionItem* item) const;
  bool AnyActive() const;
  // The active items, each made inactive: a failed link ends their missions
  // unless they activate again.
  std::vector<CMissionItem*> TakeActiveItems();
  bool StartLink(CMissionItem* pStarter);
  void CloseLink();
  void WaitForAnswer();
  void WaitWhileIdle();
  // The answer time-out while a request is owed, else the idle close.
  void StartLinkTimer();
  // Ends a link on which nothing is owed: the active items only stop.
  void CloseQuietly();
  // The reply being handled answered the oldest request sent (once per reply).
  void AnswerRunningReply();

  CStreamLink m_Link;
  CLoopTimer m_LinkTimer;
  bool m_bAnswerOwed = false;
  // The items are handling a reply; the link delivers nothing meanwhile.
  bool m_bReplyRunning = false;
  bool m_bReplyAnswered = false;
  // Requests sent on this link whose replies have not ended them yet.
  int m_nRequestsOwed = 0;
  std::vector<CMissionItem*> m_Items;
  std::u16string m_strCustomServer;
  BYTE m_cbServerStatus = 0;
  // Expires with the manager; loop tasks check it before touching it.
  std::shared_ptr<int> m_pLife;
};
