#pragma once
// The societies of the logon server (main 4): the own society, one society,
// the society list with its ranking, members, applicants and the fund's
// book; founding, applying and approving, leaving, dismissing, donating,
// the notice, the offices of the chief and the managers, logos, merges, the
// institutes and exchange matches. Every change is checked against the
// roles the database holds for the user the request names. Societies live
// in the database.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "protocol/SocietyRecords.h"

class CPeerSession;
class CServiceDatabase;

class CSocietyService {
public:
  // What founding a society costs (the client takes the same from its silver).
  static constexpr std::int64_t FOUNDING_SILVER = 300;
  // What inviting another society to an exchange match costs the fund.
  static constexpr std::int64_t EXCHANGE_INVITE_FUND = 300;
  // The most rows of one list unit.
  static constexpr int LIST_LIMIT = 300;
  static constexpr int MEMBERS_PER_UNIT = 100;
  // The kinds of the fund's book rows.
  static constexpr std::int64_t FUND_DONATION = 0, FUND_GRANT = 1, FUND_SYSTEM = 2;

  explicit CSocietyService(CServiceDatabase& database) : m_Database(database) {}
  // Told the users whose society, role in it or society name a request
  // changed, once the change is in the database. Set before the service serves.
  using ChangeSink = std::function<void(const std::vector<DWORD>& userIds)>;
  void SetChangeSink(ChangeSink sink) { m_ChangeSink = std::move(sink); }
  // False when the request is malformed: the link is then ended.
  bool Handle(CPeerSession& session, WORD sub, const std::vector<BYTE>& data) const;

  // The societies in their ranking (honour, then members), at most limit.
  std::vector<tagSocietyRankItem> Ranking(int limit) const;
  // An institute with the society that resides in it (empty when none).
  struct tagInstituteRow {
    std::u16string name;
    BYTE level = 0;
    std::u16string resident;
    std::int64_t dailyFund = 0;
    DWORD dailyHonour = 0;
    bool challenged = false;
  };
  std::vector<tagInstituteRow> Institutes() const;
  // An exchange match between two societies, with their names.
  struct tagExchangeRow {
    std::u16string inviting;
    std::u16string invited;
    BYTE matchDay = 0;
    BYTE playerCount = 0;
    BYTE gameRule = 0;
    BYTE state = 0;
  };
  // Every society's exchange matches, the newest first, at most limit.
  std::vector<tagExchangeRow> Exchanges(int limit) const;

private:
  bool OnMine(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnInfo(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnList(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnMembers(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnApplicants(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnFunds(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnCreate(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnDismiss(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnNotice(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnApply(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnAnswerApplicant(CPeerSession& session, WORD sub, const std::vector<BYTE>& data) const;
  bool OnDonate(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnQuit(CPeerSession& session, const std::vector<BYTE>& data) const;
  // The chief's and managers' offices (CSocietyServiceRoles.cpp).
  bool OnUpgrade(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnRename(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnMemberOffice(CPeerSession& session, WORD sub, const std::vector<BYTE>& data) const;
  bool OnResign(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnMatchPlayer(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnGrant(CPeerSession& session, const std::vector<BYTE>& data) const;
  // Logos (CSocietyServiceLogos.cpp) and merges (CSocietyServiceMerges.cpp).
  bool OnLogo(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnUploadLogo(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnInviteMerge(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnAcceptMerge(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnRefuseMerge(CPeerSession& session, const std::vector<BYTE>& data) const;
  // Institutes (CSocietyServiceInstitutes.cpp).
  bool OnInstitutes(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnInstituteInfo(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnApplyInstitute(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnQuitInstitute(CPeerSession& session, const std::vector<BYTE>& data) const;
  // Pays the residents their whole days held since the last payment.
  void SettleResidences() const;
  // The institute held, its challenger and the institute applied for; under the lock.
  void AddInstituteFields(tagSocietyInfo& info) const;
  // The society leaves its institute and its offer is refunded, before it
  // goes; in a transaction.
  bool ReleaseInstitutes(std::int64_t societyId) const;
  // The resident leaves: the leading applicant moves in, if any; in a transaction.
  bool EndResidence(std::int64_t instituteId) const;
  // Exchange matches (CSocietyServiceExchange.cpp).
  bool OnExchanges(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnExchangeInfo(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnInviteExchange(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnAnswerExchangeSettings(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnAnswerExchange(CPeerSession& session, WORD sub, const std::vector<BYTE>& data) const;

  static bool SendFailure(CPeerSession& session, const std::u16string& text);
  // The generic success: its contents are not read, but it is at least 12 bytes.
  static bool SendSuccess(CPeerSession& session);
  static bool IsManaging(int role);

  // The record of a society (empty id when there is none); call under the lock.
  tagSocietyInfo InfoOf(std::int64_t societyId) const;
  // The user's role in that society, or -1 when not a member; under the lock.
  int RoleOf(std::int64_t userId, std::int64_t societyId) const;
  // The members of a society; under the lock.
  std::vector<DWORD> MembersOf(std::int64_t societyId) const;
  // Passes the changed users on, outside the lock.
  void TellChanged(const std::vector<DWORD>& userIds) const;
  // Changes a society's fund and writes the change into its book; in a transaction.
  bool BookFund(std::int64_t societyId, std::int64_t userId, std::int64_t change, const std::u16string& reason) const;

  CServiceDatabase& m_Database;
  ChangeSink m_ChangeSink;
};
