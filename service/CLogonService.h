#pragma once
// The service's logon server: version check, logon by account with the
// password digest checked, registration of new accounts, the game list and
// online counts, and password recovery by a code mailed to the account's
// security e-mail. The rooms of the game server are published in the list.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "protocol/GameListRecords.h"
#include "service/CAccountBook.h"
#include "service/CFaceService.h"
#include "service/CMailService.h"
#include "service/CMatchService.h"
#include "service/CPeerSession.h"
#include "service/CRankService.h"
#include "service/CRecordService.h"
#include "service/CRecoveryCodes.h"
#include "service/CSearchService.h"
#include "service/CSessionTickets.h"
#include "service/CSocietyService.h"
#include "service/CStoreService.h"
#include "service/CUserService.h"

class CLinkLog;

struct tagPeerRoom {
  WORD wServerID;
  WORD wPort;
  std::u16string address;
  std::u16string name;
};

class CLogonService {
public:
  static constexpr WORD KIND_ID = 1;
  static constexpr WORD TYPE_ID = 1;
  // Links one user may hold at once: far more than a client opens.
  static constexpr int LINKS_PER_USER = 32;
  // Failed logons after which a link is ended.
  static constexpr int LOGON_FAILURES_PER_LINK = 3;

  CLogonService(CAccountBook& accounts, tagPeerRoom room, const std::atomic<DWORD>& onlineCount);
  // Publishes one more room, after the first, with its own online count.
  void AddRoom(tagPeerRoom room, const std::atomic<DWORD>& onlineCount);
  // Delivers a recovery code (e-mail, account, code); without a sink no
  // code can be mailed and recovery is refused.
  using MailSink = std::function<void(const std::u16string& email, const std::u16string& account, DWORD code)>;
  void SetMailSink(MailSink sink) { m_MailSink = std::move(sink); }
  // Who is in a published room, for the remote user search; set before
  // the service serves.
  void SetRoomRoster(WORD serverId, CSearchService::Roster roster);
  // A room that learns of the users whose nickname or society a request
  // changed; set before the service serves.
  void AddAccountFollower(CSocietyService::ChangeSink follower);
  // The clock of tickets, recovery codes and the password checks' waits
  // (tests set a virtual one before the service serves).
  void SetClock(const SecondsClock& clock);
  // The log of refused recoveries (account and source, never a code); set
  // before the service serves.
  void SetLog(CLinkLog* log) { m_pLog = log; }
  // Serves one connection until it closes or stays idle for idleMs.
  void Serve(CPeerSession& session, int idleMs) const;
  // The users logged on now, by user id: those holding a link and those
  // whose last link began less than ONLINE_WINDOW_SECONDS ago (the lobby
  // holds no link between its requests).
  static constexpr std::int64_t ONLINE_WINDOW_SECONDS = 15 * 60;
  std::vector<DWORD> OnlineUserIds() const;

private:
  // A later link of a logged-on client: the ticket names its user.
  bool OnSessionTicket(CPeerSession& session, const std::vector<BYTE>& data) const;
  // Makes the link the user's; false, with the link closed, when he holds
  // LINKS_PER_USER links already.
  bool BindUser(CPeerSession& session, DWORD userId) const;
  void ReleaseUserLink(DWORD userId) const;
  // A lobby service's request is served only for the user of the link.
  static bool IsOwnRequest(const CPeerSession& session, const tagPeerUnit& unit);
  bool OnVersionCheck(CPeerSession& session, const std::vector<BYTE>& data) const;
  // Counts the link's failed logons; false once it reached the limit.
  bool OnLogon(CPeerSession& session, const std::vector<BYTE>& data, int& failures) const;
  bool OnRegister(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool SendLogonFailure(CPeerSession& session, const std::u16string& text) const;
  bool OnApplyFindPassword(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnResetPassword(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool SendOperateFailure(CPeerSession& session, const std::u16string& text) const;
  void LogRecoveryRefusal(const CPeerSession& session, const std::u16string& account, const std::string& why) const;
  // The logon-success record, the game list and the finish.
  bool SendLogonSuccess(CPeerSession& session, const tagServiceAccount& entry) const;
  void SendGameList(CPeerSession& session) const;
  bool OnKindServers(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnOnlineCounts(CPeerSession& session, const std::vector<BYTE>& data) const;
  struct tagPublishedRoom {
    tagPeerRoom room;
    const std::atomic<DWORD>* online;
  };
  tagGameServer ServerRecord(const tagPublishedRoom& published) const;
  // The users in all rooms.
  DWORD TotalOnline() const;

  CAccountBook& m_Accounts;
  mutable CSessionTickets m_Tickets;
  // The lobby's services, one per main command.
  CMailService m_Mail;
  CMatchService m_Matches;
  CRankService m_Ranks;
  CSocietyService m_Society;
  CStoreService m_Store;
  CRecordService m_Records;
  CUserService m_User;
  CFaceService m_Faces;
  std::vector<tagPublishedRoom> m_Rooms;
  CSearchService m_Search;
  std::vector<CSocietyService::ChangeSink> m_AccountFollowers;
  bool m_bMaintenance = false;
  MailSink m_MailSink;
  CLinkLog* m_pLog = nullptr;
  mutable CRecoveryCodes m_Codes;
  mutable std::mutex m_LinkLock;
  mutable std::map<DWORD, int> m_LinksByUser;
  // When each user's last link began, while within the online window.
  mutable std::map<DWORD, std::int64_t> m_LastSeen;
  SecondsClock m_Clock = SystemSeconds;
};
