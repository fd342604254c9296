/*
 * Tells from a request's main and sub codes whether it needs a logged-on link, and reads the user
 * it names as its sender. NamedSenderOf asks SenderOffsetOf, which searches a fixed table, and
 * then takes the id from the record's bytes. NeedsSession does not use that table, so the two
 * answers are independent: rank and remote search requests need a session but have no entry, and
 * thus name nobody. Nothing here compares the named user with the link's own.
 */
#include "service/MissionSender.h"

#include <cstddef>
#include <cstring>

#include "protocol/FaceDownloadRecords.h"
#include "protocol/MailRecords.h"
#include "protocol/ManualRecords.h"
#include "protocol/MatchRecords.h"
#include "protocol/RankRecords.h"
#include "protocol/SearchUserRecords.h"
#include "protocol/SocietyRecords.h"
#include "protocol/StoreRecords.h"
#include "protocol/UserProfileRecords.h"
#include "protocol/UserServiceCommand.h"
#include "protocol/UserServiceRecords.h"

namespace {

// One row per request, with the offset in bytes from the start of its record. A new request that
// names its sender needs a row here, or it passes as one that names nobody.
struct SenderField {
  WORD main;
  WORD sub;
  std::size_t offset;
};

// Where each request keeps its sender's user id.
constexpr SenderField kSenderFields[] = {
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_MINE, 0},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_MEMBERS, 4},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_APPLICANTS, 4},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_FUNDS, 4},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_CREATE, 0},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_DISMISS, 4},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_UPGRADE, 4},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_RENAME, 4},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_UPLOAD_LOGO, 4},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_NOTICE, 4},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_TRANSFER_CHIEF, 4},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_SET_MANAGER, 4},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_SET_MEMBER, 4},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_EXPEL, 4},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_APPLY, 4},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_APPROVE, 0},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_REJECT, 0},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_DONATE, 4},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_QUIT, 4},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_RESIGN, 4},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_GRANT, 4},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_INVITE_MERGE, 0},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_ACCEPT_MERGE, 0},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_REFUSE_MERGE, 0},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_APPLY_INSTITUTE, 8},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_QUIT_INSTITUTE, 8},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_MATCH_PLAYER, 4},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_INVITE_EXCHANGE, 0},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_ANSWER_EXCHANGE, 4},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_ACCEPT_EXCHANGE, 0},
    {MDM_GP_SOCIETY, SUB_GP_SOCIETY_REJECT_EXCHANGE, 0},
    {MDM_GP_MAIL, SUB_GP_MAIL_SEND, offsetof(tagMailSendRequest, dwUserID)},
    {MDM_GP_MAIL, SUB_GP_MAIL_DELETE_ALL, 0},
    {MDM_GP_PROPERTY, SUB_GP_PROPERTY_PACKAGE, 0},
    {MDM_GP_PROPERTY, SUB_GP_PROPERTY_BUY, offsetof(tagPropertyBuyRequest, dwUserID)},
    {MDM_GP_PROPERTY, SUB_GP_PROPERTY_USE, offsetof(tagPropertyUseRequest, dwUserID)},
    {MDM_GP_MANUAL, SUB_GP_QUERY_OWN_MANUALS, 0},
    {MDM_GP_MANUAL, SUB_GP_QUERY_USER_MANUALS, offsetof(tagQueryUserManuals, dwUserID)},
    {MDM_GP_MATCH, SUB_GP_MATCH_LIST, offsetof(tagMatchListRequest, dwUserID)},
    {MDM_GP_MATCH, SUB_GP_MATCH_INFO, offsetof(tagMatchRequest, dwUserID)},
    {MDM_GP_MATCH, SUB_GP_MATCH_PLAYERS, offsetof(tagMatchRequest, dwUserID)},
    {MDM_GP_MATCH, SUB_GP_MATCH_TABLE, offsetof(tagMatchRequest, dwUserID)},
    {MDM_GP_MATCH, SUB_GP_MATCH_SIGN_UP, offsetof(tagMatchRequest, dwUserID)},
    {MDM_GP_MATCH, SUB_GP_MATCH_QUIT, offsetof(tagMatchRequest, dwUserID)},
    {MDM_GP_MATCH, SUB_GP_MATCH_REWARD, offsetof(tagMatchRequest, dwUserID)},
    {MDM_GP_USER_SERVICE, SUB_GP_MODIFY_LOGON_PASS, offsetof(tagModifyLogonPass, dwUserID)},
    {MDM_GP_USER_SERVICE, SUB_GP_MODIFY_UNDER_WRITE, 0},
    {MDM_GP_USER_SERVICE, SUB_GP_SYSTEM_FACE_INFO, offsetof(tagSystemFaceRequest, dwUserID)},
    {MDM_GP_USER_SERVICE, SUB_GP_CUSTOM_FACE_INFO, offsetof(tagCustomFaceRequest, dwUserID)},
    {MDM_GP_USER_SERVICE, SUB_GP_QUERY_INDIVIDUAL, 0},
    {MDM_GP_USER_SERVICE, SUB_GP_MODIFY_INDIVIDUAL, offsetof(tagModifyIndividual, dwUserID)},
    {MDM_GP_USER_SERVICE, SUB_GP_MODIFY_NICKNAME, offsetof(tagModifyNickName, dwUserID)},
    {MDM_GP_USER_SERVICE, SUB_GP_MODIFY_SECURITY_EMAIL, offsetof(tagModifySecurityEmail, dwUserID)},
};

}  // namespace

bool NeedsSession(WORD main, WORD sub) {
  switch (main) {
    // Password recovery comes from users who cannot log on, so these two are the exceptions.
    // Another sub code, even an unknown one, needs a session.
    case MDM_GP_USER_SERVICE: return sub != SUB_GP_APPLY_FIND_PASSWORD && sub != SUB_GP_RESET_PASSWORD;
    case MDM_GP_SOCIETY:
    case MDM_GP_RANK:
    case MDM_GP_MANUAL:
    case MDM_GP_MAIL:
    case MDM_GP_MATCH:
    case MDM_GP_PROPERTY:
    case MDM_GP_REMOTE_SEARCH: return true;
    // A main code not listed above counts as open to a link without a session, so a new lobby
    // service has to be added to the cases.
    default: return false;
  }
}

std::optional<std::size_t> SenderOffsetOf(WORD main, WORD sub) {
  // Both codes must match, as a sub code is looked up only under its main. The first match wins,
  // so a pair should stand in the table once.
  for (const SenderField& field : kSenderFields)
    if (field.main == main && field.sub == sub) return field.offset;
  return std::nullopt;
}

std::optional<DWORD> NamedSenderOf(WORD main, WORD sub, const std::vector<BYTE>& data) {
  const auto offset = SenderOffsetOf(main, sub);
  // The whole field must fit: a sender at offset 4 needs at least 8 bytes, and a record of 7 gives
  // none. A caller that must tell a short record from a request without a sender can ask
  // SenderOffsetOf.
  if (!offset || data.size() < *offset + sizeof(DWORD)) return std::nullopt;
  DWORD user = 0;
  // Copied rather than read through a pointer, since the bytes at the offset need not be aligned
  // for a DWORD. An id of 0 is returned as a value, not as none.
  std::memcpy(&user, data.data() + *offset, sizeof user);
  return user;
}
