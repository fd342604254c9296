#pragma once
// The game-list mission (logon-server main command 2): asks for the whole
// list, for the servers of chosen kinds and for the online counts, feeds
// every main-2 reply into the store, and retries a failed request after
// ten minutes from the timer of a hidden window of its own.

#include <map>

#include "platform/cordwain/CLogonMissionItem.h"
#include "platform/mfc/CWnd.h"

class CMissionList : public CWnd, public CLogonMissionItem {
public:
  static constexpr UINT_PTR IDI_RETRY = 100;
  static constexpr UINT RETRY_ELAPSE_MS = 600000;

  CMissionList();
  ~CMissionList() override;

  static CMissionList* GetInstance() { return m_pMissionList; }

  void RequestKindServers(WORD wKindID);
  void RequestOnLineCount();
  void RequestServerList();

  bool OnMissionConnected(INT nErrorCode) override;
  bool OnMissionClosed(BYTE cbShutReason) override;
  bool OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) override;

  // True while a retry waits.
  bool IsRetryWaiting() const { return m_hWnd != nullptr; }
  bool IsOnLineCountDue() const { return m_bUpdateOnline != 0; }
  bool IsServerListDue() const { return m_bUpdateServerList != 0; }
  std::size_t GetPendingKindCount() const { return m_KindIDPending.size(); }
  std::size_t GetKindInFlightCount() const { return m_KindIDMission.size(); }

protected:
  void OnTimer(UINT_PTR id) override;

private:
  void ActivateMission();
  void StartRetryTimer();
  void StopRetryTimer();
  void CheckConclude();
  bool OnCountReply(const BYTE* data, WORD size, bool servers);

  BYTE m_bUpdateOnline = 0;
  BYTE m_bUpdateServerList = 0;
  std::map<WORD, WORD> m_KindIDPending;
  std::map<WORD, WORD> m_KindIDMission;

  static CMissionList* m_pMissionList;
};
