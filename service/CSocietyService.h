#pragma once
// The societies of the logon server (main 4): the own society, one society,
// the society list with its ranking, members, applicants and the fund's
// book; founding, applying and approving, leaving, dismissing, donating,
// the notice, the offices of the chief and the managers, logos and merges. Every change is checked against the roles the database holds
// for the user the request names. Societies live in the database.

#include <cstdint>
#include <string>
#include <vector>

#include "lobby/services/SocietyRecords.h"

class CPeerSession;
class CServiceDatabase;

class CSocietyService {
public:
  // What founding a society costs (the client takes the same from its silver).
  static constexpr std::int64_t FOUNDING_SILVER = 300;
  // The most rows of one list unit.
  static constexpr int LIST_LIMIT = 300;
  static constexpr int MEMBERS_PER_UNIT = 100;

  explicit CSocietyService(CServiceDatabase& database) : m_Database(database) {}
  // False when the request is malformed: the link is then ended.
  bool Handle(CPeerSession& session, WORD sub, const std::vector<BYTE>& data) const;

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
  bool OnInstitutes(CPeerSession& session, const std::vector<BYTE>& data) const;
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

  static bool SendFailure(CPeerSession& session, const std::u16string& text);
  // The generic success: its contents are not read, but it is at least 12 bytes.
  static bool SendSuccess(CPeerSession& session);
  static bool IsManaging(int role);

  // The record of a society (empty id when there is none); call under the lock.
  tagSocietyInfo InfoOf(std::int64_t societyId) const;
  // The user's role in that society, or -1 when not a member; under the lock.
  int RoleOf(std::int64_t userId, std::int64_t societyId) const;

  CServiceDatabase& m_Database;
};
