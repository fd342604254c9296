/*
 * Answers a user's requests about his own account over a session: changing the password, profile,
 * signature, nickname or e-mail address, and reading the profile. Handle picks the handler by
 * command; each handler checks the record's size, reads or changes the account book and sends one
 * reply, a success or a failure with a text for the user. A record of the wrong size gets no reply
 * and returns false. Changes written here as SQL run under the database lock, which is released
 * before the reply goes out.
 */
#include "service/CUserService.h"

#include <cstring>

#include "platform/netharbor/CRecordReader.h"
#include "protocol/UserProfileRecords.h"
#include "protocol/UserServiceRecords.h"
#include "protocol/tagPacketItemHead.h"
#include "service/CAccountBook.h"
#include "service/CPeerSession.h"
#include "service/CServiceDatabase.h"
#include "service/CSessionTickets.h"
#include "service/CSqlStatement.h"
#include "service/RecordFields.h"

namespace {

// One character less than the field, which leaves room for the closing NUL.
constexpr std::size_t kLongestSignature = LEN_UNDER_WRITE - 1;
// Counts, not highest values: countries run from 0 to 75 and provinces from 0 to 33.
constexpr BYTE kCountries = 76;
constexpr BYTE kProvinces = 34;
// The profile reply's first DWORD: any value but 0 marks it as queried.
constexpr DWORD kProfileQueried = 1;

// Returns the result of the send, so a refused request is not mistaken by the caller for a
// malformed record.
bool SendFailure(CPeerSession& session, const std::u16string& text) {
  const std::vector<BYTE> failure = CodeAndText(0, text);
  return session.SendUnit(MDM_GP_USER_SERVICE, SUB_GP_OPERATE_FAILURE, failure.data(), failure.size());
}

// Success with nothing charged and a message (possibly empty).
bool SendSuccess(CPeerSession& session, std::u16string_view message) {
  // The text follows the head as UTF-16, low byte first, and ends with a NUL: "A" travels as 41 00
  // 00 00, an empty message as 00 00 alone.
  std::vector<BYTE> reply;
  AppendRecord(reply, tagOperateSuccessHead{0, 0});
  for (char16_t c : message) reply.insert(reply.end(), {BYTE(c), BYTE(c >> 8)});
  reply.insert(reply.end(), {0, 0});
  return session.SendUnit(MDM_GP_USER_SERVICE, SUB_GP_OPERATE_SUCCESS, reply.data(), reply.size());
}

// The text of one trailing item, within its size.
std::u16string ItemText(const void* data, WORD size) {
  const BYTE* at = static_cast<const BYTE*>(data);
  std::u16string text;
  // Stops at a NUL or at the end of the item, whichever comes first. An odd last byte is left out:
  // of 5 bytes, two characters are read.
  for (WORD i = 0; i + 1 < size; i += 2) {
    const char16_t c = char16_t(at[i] | (at[i + 1] << 8));
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

// Runs one update of the accounts table with the user id as ?1 and one
// value as ?2; true when it changed the row.
template <class Value>
bool UpdateAccount(CAccountBook& accounts, const char* sql, DWORD userId, const Value& value) {
  CServiceDatabase& database = accounts.Database();
  // Held until Changes has been read, so that no other statement run under the lock can alter the
  // count in between. A user id without a row changes nothing and gives false.
  const auto lock = database.Lock();
  CSqlStatement update(database.Handle(), sql);
  return update.Bind(1, std::int64_t(userId)).Bind(2, value).Run() && database.Changes() == 1;
}

}  // namespace

bool CUserService::Handle(CPeerSession& session, WORD sub, const std::vector<BYTE>& data) const {
  switch (sub) {
    case SUB_GP_MODIFY_LOGON_PASS: return OnChangePassword(session, data);
    case SUB_GP_QUERY_INDIVIDUAL: return OnQueryProfile(session, data);
    case SUB_GP_MODIFY_INDIVIDUAL: return OnChangeProfile(session, data);
    case SUB_GP_MODIFY_UNDER_WRITE: return OnChangeSignature(session, data);
    case SUB_GP_MODIFY_NICKNAME: return OnChangeNickname(session, data);
    case SUB_GP_MODIFY_SECURITY_EMAIL: return OnChangeEmail(session, data);
    // An unknown command is ignored without a reply.
    default: return true;
  }
}

// The old password must pass before the new one is set, and new tickets are handed out only once
// it has been.
bool CUserService::OnChangePassword(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagModifyLogonPass request{};
  if (!ReadExact(data, request)) return false;
  // The link acts for the user (IsOwnRequest): only its own tries hold it up.
  const tagAccountCheck entry = m_Accounts.CheckUserId(request.dwUserID, RECORD_TEXT(request, szScrPassword),
                                                       PasswordSourceOf(session, session.User() == request.dwUserID));
  // The unreadable and delayed outcomes are told apart before the plain test of the entry, which
  // would report them as a wrong password.
  if (entry.outcome == tagAccountCheck::Outcome::Unreadable) return SendFailure(session, u"服务器读取帐号失败，密码修改失败！");
  if (entry.outcome == tagAccountCheck::Outcome::Delayed)
    return SendFailure(session, u"原密码错误次数太多，请" + WaitInWords(entry.waitSeconds) + u"后再修改密码！");
  if (!entry) return SendFailure(session, u"原密码不正确，密码修改失败！");
  if (!m_Accounts.SetDigest(entry->account, RECORD_TEXT(request, szDesPassword)))
    return SendFailure(session, u"新密码不能使用，密码修改失败！");
  // The old tickets went with the old password.
  m_Tickets.HandOut(session, entry->userId);
  return SendSuccess(session, u"登录密码修改成功！");
}

// The reply is a marker DWORD and a single item, the e-mail address; the other profile fields are
// not sent.
bool CUserService::OnQueryProfile(CPeerSession& session, const std::vector<BYTE>& data) const {
  DWORD userId = 0;
  if (!ReadExact(data, userId)) return false;
  const auto entry = m_Accounts.FindByUserId(userId);
  if (!entry) return SendFailure(session, u"用户资料获取失败！");
  std::vector<BYTE> reply;
  AppendRecord(reply, kProfileQueried);
  std::u16string email = entry->email.substr(0, LEN_SECURITY_EMAIL - 1);
  email.push_back(u'\0');
  // The size is in bytes and counts the NUL: an address of 10 characters gives 22.
  AppendRecord(reply, tagPacketItemHead{WORD(email.size() * 2), DTP_GP_UI_SECURITY_EMAIL});
  for (char16_t c : email) reply.insert(reply.end(), {BYTE(c), BYTE(c >> 8)});
  return session.SendUnit(MDM_GP_USER_SERVICE, SUB_GP_USER_INDIVIDUAL, reply.data(), reply.size());
}

// The fixed part must be there in full; the items after it may be missing, up to the size of their
// area.
bool CUserService::OnChangeProfile(CPeerSession& session, const std::vector<BYTE>& data) const {
  if (data.size() < sizeof(tagModifyIndividual) || data.size() > sizeof(tagModifyIndividual) + INDIVIDUAL_ITEM_AREA)
    return false;
  tagModifyIndividual request{};
  std::memcpy(&request, data.data(), sizeof request);
  // Trailing items {WORD size, WORD type, data} up to the end or a type 0.
  std::u16string signature;
  CRecordReader items(data.data() + sizeof request, data.size() - sizeof request);
  for (;;) {
    // An item of odd size is read as whole characters and the byte left over skipped, so that the
    // next head is read from its right place: size 7 gives 3 characters and 1 byte. An item cut
    // short by the end of the data is dropped.
    const WORD size = items.ReadWord(), type = items.ReadWord();
    const std::u16string text = items.ReadFixedText(size / 2);
    items.Skip(size % 2);
    if (!items.IsGood() || type == 0) break;
    // If several signatures come, the last one counts. If none comes, the text stays empty and the
    // update below clears the stored signature.
    if (type == DTP_GP_UI_UNDER_WRITE) signature = text.substr(0, kLongestSignature);
  }
  if (request.cbCountry >= kCountries || request.cbProvince >= kProvinces)
    return SendFailure(session, u"用户资料不正确，修改失败！");
  bool done = false;
  {
    // The block ends the lock before the reply is sent.
    CServiceDatabase& database = m_Accounts.Database();
    const auto lock = database.Lock();
    CSqlStatement update(database.Handle(),
                         "UPDATE accounts SET gender = ?2, country = ?3, province = ?4, signature = ?5 WHERE user_id = ?1");
    // Any gender value but 0 is stored as 1. All four columns change in one statement, so the
    // profile is never left half changed.
    done = update.Bind(1, std::int64_t(request.dwUserID)).Bind(2, std::int64_t(request.cbGender != 0 ? 1 : 0))
               .Bind(3, std::int64_t(request.cbCountry)).Bind(4, std::int64_t(request.cbProvince)).Bind(5, signature)
               .Run() && database.Changes() == 1;
  }
  if (!done) return SendFailure(session, u"用户资料修改失败！");
  return SendSuccess(session, u"用户资料修改成功！");
}

bool CUserService::OnChangeSignature(CPeerSession& session, const std::vector<BYTE>& data) const {
  // The user id, then the signature up to and with its NUL.
  constexpr std::size_t kLongest = sizeof(DWORD) + 2 * LEN_UNDER_WRITE;
  // At least the id and a lone NUL, 6 bytes, which clears the signature. An odd size cannot hold
  // whole characters.
  if (data.size() < sizeof(DWORD) + 2 || data.size() > kLongest || data.size() % 2 != 0) return false;
  DWORD userId = 0;
  std::memcpy(&userId, data.data(), sizeof userId);
  // A record of full length without a NUL would give one character too many, hence the cut.
  const std::u16string signature =
      ItemText(data.data() + sizeof userId, WORD(data.size() - sizeof userId)).substr(0, kLongestSignature);
  if (!UpdateAccount(m_Accounts, "UPDATE accounts SET signature = ?2 WHERE user_id = ?1", userId, signature))
    return SendFailure(session, u"个性签名更新失败！");
  return SendSuccess(session, u"");
}

bool CUserService::OnChangeNickname(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagModifyNickName request{};
  if (!ReadExact(data, request)) return false;
  const std::u16string nickname = RECORD_TEXT(request, szNickName);
  std::u16string refusal;
  bool changed = false;
  {
    // Mail is addressed by nickname: no other account may hold one like
    // it, nor take one between the check and the change.
    CServiceDatabase& database = m_Accounts.Database();
    const auto lock = database.Lock();
    // An empty text means that the nickname may be taken; otherwise it is the reason, sent to the
    // user as it stands.
    refusal = m_Accounts.NicknameRefusal(nickname, request.dwUserID);
    if (refusal.empty()) {
      CSqlStatement update(database.Handle(), "UPDATE accounts SET nickname = ?2 WHERE user_id = ?1");
      changed = update.Bind(1, std::int64_t(request.dwUserID)).Bind(2, nickname).Run() && database.Changes() == 1;
    }
  }
  if (!refusal.empty()) return SendFailure(session, refusal);
  if (!changed) return SendFailure(session, u"修改用户昵称失败！");
  // Told only after the row has really changed and the lock is released; the sink may be unset.
  if (m_ChangeSink) m_ChangeSink({request.dwUserID});
  return SendSuccess(session, u"游戏名修改成功！");
}

bool CUserService::OnChangeEmail(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagModifySecurityEmail request{};
  if (!ReadExact(data, request)) return false;
  const std::u16string email = RECORD_TEXT(request, szSecurityEmail);
  const std::size_t at = email.find(u'@');
  // Only a rough check: something must stand on both sides of the first @. "a@b" passes, while
  // "@b", "a@" and an empty text are refused.
  if (at == std::u16string::npos || at == 0 || at + 1 == email.size())
    return SendFailure(session, u"请输入正确的密保邮箱地址！");
  if (!UpdateAccount(m_Accounts, "UPDATE accounts SET email = ?2 WHERE user_id = ?1", request.dwUserID, email))
    return SendFailure(session, u"密保邮箱修改失败！");
  return SendSuccess(session, u"密保邮箱修改成功！");
}
