/*
 * Answers the lobby side of the protocol for one connection at a time per call of Serve, which
 * reads units and picks a handler by main and sub command. Handlers check the exact record size,
 * read the fields in wire order and reply with records built by Writer; a false result ends the
 * connection, while a refusal sent to the client keeps it open. Logon and registration both end in
 * SendLogonSuccess. The account book, the online count and the mailed codes are shared between
 * sessions, the codes under m_CodeLock.
 */
#include "tests/peers/CLogonService.h"

#include "platform/netharbor/CRecordReader.h"

#include <random>

namespace {

// Little-endian record building.
class Writer {
public:
  Writer& Byte(BYTE v) { m_Bytes.push_back(v); return *this; }
  // The low byte goes first, and Dword and Qword build on this: 0x1234 is stored as 34 12.
  Writer& Word(WORD v) { return Byte(BYTE(v)).Byte(BYTE(v >> 8)); }
  Writer& Dword(DWORD v) { return Word(WORD(v)).Word(WORD(v >> 16)); }
  Writer& Qword(ULONGLONG v) { return Dword(DWORD(v)).Dword(DWORD(v >> 32)); }
  // A fixed UTF-16 array of chars characters, cut to leave room for a NUL.
  Writer& Text(const std::u16string& text, std::size_t chars) {
    // The last character is always zero: "abc" in 3 characters becomes a, b, 0, and a shorter text
    // is padded with zeros.
    for (std::size_t i = 0; i < chars; ++i) Word(i + 1 < chars && i < text.size() ? WORD(text[i]) : WORD(0));
    return *this;
  }
  Writer& Zero(std::size_t bytes) { m_Bytes.insert(m_Bytes.end(), bytes, 0); return *this; }
  const std::vector<BYTE>& Bytes() const { return m_Bytes; }

private:
  std::vector<BYTE> m_Bytes;
};

constexpr WORD MDM_LOGON = 1;
constexpr WORD MDM_LIST = 2;
constexpr WORD MDM_USER_SERVICE = 3;
constexpr WORD MDM_SOCIETY = 4;
constexpr WORD MDM_MAIL = 7;
constexpr WORD MDM_PROPERTY = 14;
constexpr BYTE kNoProps = 0;

}  // namespace

CLogonService::CLogonService(CAccountBook& accounts, tagPeerRoom room, const std::atomic<DWORD>& onlineCount)
    : m_Accounts(accounts), m_Room(std::move(room)), m_dwOnline(onlineCount) {}

void CLogonService::Serve(CPeerSession& session, int idleMs) const {
  // The notice does not end the session; requests are still served after it.
  if (m_bMaintenance) {
    const BYTE status = 1;
    session.SendUnit(0, 1, &status, 1);
  }
  tagPeerUnit unit;
  while (session.ReadUnit(unit, idleMs)) {
    const WORD main = unit.head.wMainCmdID, sub = unit.head.wSubCmdID;
    bool good = true;
    // Handlers return the result of their last SendUnit, so a false from it leaves the loop just
    // as a wrong size does. SendGameList returns nothing, hence the comma expression that supplies
    // true.
    if (main == MDM_LOGON && sub == 4) good = OnVersionCheck(session, unit.data);
    else if (main == MDM_LOGON && sub == 2) good = OnLogon(session, unit.data);
    else if (main == MDM_LOGON && sub == 3) good = OnRegister(session, unit.data);
    else if (main == MDM_USER_SERVICE && sub == 411) good = OnApplyFindPassword(session, unit.data);
    else if (main == MDM_USER_SERVICE && sub == 412) good = OnResetPassword(session, unit.data);
    else if (main == MDM_LIST && sub == 1) good = unit.data.empty() && (SendGameList(session), true);
    else if (main == MDM_LIST && sub == 2) good = OnKindServers(session, unit.data);
    else if (main == MDM_LIST && sub == 3) good = OnOnlineCounts(session, unit.data);
    // What every logon and every room asks of the lobby services: no
    // societies, no mail, no props on offer and none owned.
    else if (main == MDM_SOCIETY && sub == 502) good = session.SendUnit(MDM_SOCIETY, 503, nullptr, 0);
    else if (main == MDM_MAIL && sub == 110) good = session.SendUnit(MDM_MAIL, 110, nullptr, 0);
    else if (main == MDM_PROPERTY && sub == 100) good = session.SendUnit(MDM_PROPERTY, 100, &kNoProps, 1);
    else if (main == MDM_PROPERTY && sub == 101) good = session.SendUnit(MDM_PROPERTY, 101, nullptr, 0);
    // A request of the wrong size ends the link; unknown ones are ignored.
    if (!good) break;
  }
  session.Close();
}

bool CLogonService::OnVersionCheck(CPeerSession& session, const std::vector<BYTE>& data) const {
  if (data.size() != 5) return false;
  CRecordReader reader(data.data(), data.size());
  const DWORD version = reader.ReadDword();
  // An old client gets the demand and stays connected, since the result is that of the send and
  // not of the check.
  if (version < PLAZA_VERSION) {
    const BYTE demand[6] = {1, 0, 0, 0, 0, 0};
    return session.SendUnit(MDM_LOGON, 200, demand, sizeof demand);
  }
  return session.SendUnit(MDM_LOGON, 103);
}

bool CLogonService::OnLogon(CPeerSession& session, const std::vector<BYTE>& data) const {
  if (data.size() != 169) return false;
  CRecordReader reader(data.data(), data.size());
  // The size adds up as 5 + 66 skipped bytes, 66 for the digest and 32 for the account, 169 in
  // all. The digest comes before the account in the record.
  reader.Skip(5 + 66);
  const std::u16string digest = reader.ReadFixedText(33);
  const std::u16string account = reader.ReadFixedText(16);
  const tagPeerAccount* entry = m_Accounts.Check(account, digest);
  if (entry == nullptr) return SendLogonFailure(session, u"帐号或密码不对，请重新输入。");
  return SendLogonSuccess(session, *entry);
}

bool CLogonService::SendLogonFailure(CPeerSession& session, const std::u16string& text) const {
  Writer failure;
  // One character more than the text leaves room for the NUL, so nothing is cut: 3 characters make
  // a record of 4 + 8 = 12 bytes.
  failure.Dword(0).Text(text, text.size() + 1);
  return session.SendUnit(MDM_LOGON, 101, failure.Bytes().data(), failure.Bytes().size());
}

bool CLogonService::OnRegister(CPeerSession& session, const std::vector<BYTE>& data) const {
  if (data.size() != 330) return false;
  CRecordReader reader(data.data(), data.size());
  if (reader.ReadDword() < PLAZA_VERSION) {
    const BYTE demand[6] = {1, 0, 0, 0, 0, 0};
    return session.SendUnit(MDM_LOGON, 200, demand, sizeof demand);
  }
  // From here the reads must follow the order of the record. Together with the version they take
  // 260 of the 330 bytes; the last 70 are left unread.
  reader.Skip(1 + 66);
  tagPeerAccount entry;
  entry.faceId = reader.ReadWord();
  entry.gender = reader.ReadByte() != 0 ? 1 : 0;
  entry.country = reader.ReadByte();
  entry.province = reader.ReadByte();
  entry.account = reader.ReadFixedText(16);
  entry.nickname = reader.ReadFixedText(11);
  entry.digest = reader.ReadFixedText(33);
  entry.email = reader.ReadFixedText(32);
  // The identity-card number and the full name are not kept.
  bool hexDigest = entry.digest.size() == 32;
  // Both cases pass, as Register folds the digest to lower case before storing it.
  for (char16_t c : entry.digest)
    hexDigest = hexDigest && ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
  if (entry.account.empty() || entry.nickname.empty() || !hexDigest)
    return SendLogonFailure(session, u"注册资料不完整，请重新填写！");
  // Faces 0 to 11 are kept; a higher number becomes 0 and does not fail the registration.
  if (entry.faceId >= 12) entry.faceId = 0;
  std::u16string failure;
  // The name check, the new user id and the save happen in one call under the book's lock, so two
  // sessions cannot both get the same name.
  const tagPeerAccount* added = m_Accounts.Register(entry, failure);
  if (added == nullptr) return SendLogonFailure(session, failure);
  return SendLogonSuccess(session, *added);
}

bool CLogonService::SendOperateFailure(CPeerSession& session, const std::u16string& text) const {
  Writer failure;
  failure.Dword(0).Text(text, text.size() + 1);
  return session.SendUnit(MDM_USER_SERVICE, 901, failure.Bytes().data(), failure.Bytes().size());
}

bool CLogonService::OnApplyFindPassword(CPeerSession& session, const std::vector<BYTE>& data) const {
  if (data.size() != 98) return false;
  CRecordReader reader(data.data(), data.size());
  const std::u16string account = reader.ReadFixedText(16);
  const std::u16string email = m_Accounts.GetEmail(account);
  // GetEmail gives an empty text both for an unknown account and for one without an e-mail, so one
  // test covers the two cases.
  if (email.empty() || !m_MailSink) return SendOperateFailure(session, u"该帐号不存在或没有设置密保邮箱，无法找回密码！");
  static thread_local std::mt19937 random{std::random_device{}()};
  // The remainder runs from 0 to 899999, so the code has six digits, from 100000 to 999999.
  const DWORD code = 100000 + random() % 900000;
  {
    std::lock_guard<std::mutex> guard(m_CodeLock);
    // A new request replaces the account's earlier code. It is stored before the mail goes out, so
    // the code is already known when the mail arrives, and the lock is released before m_MailSink
    // runs.
    m_MailedCodes[account] = code;
  }
  m_MailSink(email, account, code);
  Writer reply;
  reply.Text(email, 32);
  return session.SendUnit(MDM_USER_SERVICE, 420, reply.Bytes().data(), reply.Bytes().size());
}

bool CLogonService::OnResetPassword(CPeerSession& session, const std::vector<BYTE>& data) const {
  if (data.size() != 168) return false;
  CRecordReader reader(data.data(), data.size());
  const std::u16string account = reader.ReadFixedText(16);
  const DWORD code = reader.ReadDword();
  const std::u16string digest = reader.ReadFixedText(33);
  bool matches = false;
  {
    // A code serves one attempt, right or wrong.
    std::lock_guard<std::mutex> guard(m_CodeLock);
    const auto found = m_MailedCodes.find(account);
    // Comparing and erasing under one lock keeps two sessions from both using the same code.
    matches = found != m_MailedCodes.end() && found->second == code;
    if (found != m_MailedCodes.end()) m_MailedCodes.erase(found);
  }
  if (!matches) return SendOperateFailure(session, u"邮箱验证码不正确，请重新申请验证码！");
  // The code is spent by now: if the digest has the wrong length or the book cannot be saved, the
  // user has to apply for a new one.
  if (!m_Accounts.SetDigest(account, digest)) return SendOperateFailure(session, u"密码修改失败，请稍后再试！");
  return session.SendUnit(MDM_USER_SERVICE, 900);
}

// Sends the user record, then the game list, then the finish unit. It leaves the entry's digest
// alone, because that may be read only under the book's lock.
bool CLogonService::SendLogonSuccess(CPeerSession& session, const tagPeerAccount& entry) const {
  Writer record;
  record.Dword(entry.userId).Word(entry.faceId).Dword(0).Text(entry.account, 16).Text(entry.nickname, 16);
  record.Byte(entry.gender).Byte(entry.country).Byte(entry.province).Dword(0).Text(u"", 11).Byte(0);
  record.Dword(1500).Dword(0).Byte(0).Dword(0).Dword(0).Dword(0);  // rating .. wealth
  record.Dword(0).Dword(0).Dword(0).Dword(0).Dword(0).Qword(0).Dword(0).Dword(0).Qword(1000).Dword(0);
  record.Byte(0).Byte(0);
  // The lines above add up to 74 + 30 + 21 + 48 + 2 = 175 bytes. A field added or resized without
  // changing this number makes every logon end the connection.
  if (record.Bytes().size() != 175) return false;
  session.SendUnit(MDM_LOGON, 100, record.Bytes().data(), record.Bytes().size());
  SendGameList(session);
  const BYTE finish[4] = {0, 0, 0, 0};
  return session.SendUnit(MDM_LOGON, 102, finish, sizeof finish);
}

// Built anew for each use, so that it carries the current online count. Address and name are cut
// to 31 characters each.
std::vector<BYTE> CLogonService::ServerRecord() const {
  Writer server;
  server.Word(KIND_ID).Word(0).Word(1).Word(m_Room.wServerID).Word(0).Word(m_Room.wPort);
  server.Dword(m_dwOnline.load()).Dword(500).Text(m_Room.address, 32).Text(m_Room.name, 32);
  return server.Bytes();
}

// Goes from the outside in: the type, the kind that names its TYPE_ID, the server that names its
// KIND_ID, then the end mark 200.
void CLogonService::SendGameList(CPeerSession& session) const {
  Writer type;
  type.Word(0).Word(1).Word(TYPE_ID).Text(u"棋类游戏", 32);
  session.SendUnit(MDM_LIST, 100, type.Bytes().data(), type.Bytes().size());
  Writer kind;
  kind.Word(TYPE_ID).Word(0).Word(1).Word(KIND_ID).Word(0).Dword(m_dwOnline.load()).Dword(500);
  kind.Text(u"五子棋", 32).Text(u"Stonewick", 32);
  session.SendUnit(MDM_LIST, 101, kind.Bytes().data(), kind.Bytes().size());
  const std::vector<BYTE> server = ServerRecord();
  session.SendUnit(MDM_LIST, 104, server.data(), server.size());
  session.SendUnit(MDM_LIST, 200);
}

bool CLogonService::OnKindServers(CPeerSession& session, const std::vector<BYTE>& data) const {
  // The data is a bare list of at most 128 two-byte ids. An empty list is accepted and gets only
  // the closing 201, which echoes the request.
  if (data.size() % 2 != 0 || data.size() > 2 * 128) return false;
  CRecordReader reader(data.data(), data.size());
  for (std::size_t i = 0; i < data.size() / 2; ++i) {
    if (reader.ReadWord() != KIND_ID) continue;
    const std::vector<BYTE> server = ServerRecord();
    session.SendUnit(MDM_LIST, 104, server.data(), server.size());
  }
  return session.SendUnit(MDM_LIST, 201, data.data(), data.size());
}

bool CLogonService::OnOnlineCounts(CPeerSession& session, const std::vector<BYTE>& data) const {
  CRecordReader reader(data.data(), data.size());
  const WORD count = reader.ReadWord();
  // The size must match the count exactly: 3 ids need 2 + 6 = 8 bytes.
  if (!reader.IsGood() || count > 1024 || data.size() != 2 + 2u * count) return false;
  Writer kinds;
  kinds.Word(1).Word(KIND_ID).Dword(m_dwOnline.load());
  session.SendUnit(MDM_LIST, 300, kinds.Bytes().data(), kinds.Bytes().size());
  Writer servers;
  std::vector<WORD> known;
  // Matches are gathered first because their number is written ahead of them. If ids 5 and 9 are
  // asked for and the room is 9, the reply holds count 1 and one entry; unknown ids are left out.
  for (WORD i = 0; i < count; ++i)
    if (reader.ReadWord() == m_Room.wServerID) known.push_back(m_Room.wServerID);
  servers.Word(WORD(known.size()));
  for (WORD id : known) servers.Word(id).Dword(m_dwOnline.load());
  return session.SendUnit(MDM_LIST, 301, servers.Bytes().data(), servers.Bytes().size());
}
