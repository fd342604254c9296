/*
 * Serves the lobby's mail requests from the mail table: list, read, send and delete. Handle picks
 * the method by sub command; each one checks the size of its data, works on the database under its
 * lock, and sends the answer after the lock is released. False comes back for data of the wrong
 * size or from a failed send, while a refusal the user should read goes out through SendFailure.
 * Mails are joined with accounts for the receiver's current nickname, whereas the sender's name is
 * the copy stored with the mail.
 */
#include "service/CMailService.h"

#include <ctime>

#include "protocol/MailRecords.h"
#include "service/CPeerSession.h"
#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"
#include "service/RecordFields.h"
#include "service/ServiceTime.h"

namespace {

// HeadOf and OnRead fetch these columns by position, 0 to 7, so their order must not change. The
// left join keeps a mail whose receiver has no account row, with an empty nickname. The trailing
// space lets callers append their WHERE.
constexpr const char* kMailHead =
    "SELECT m.mail_id, m.from_name, COALESCE(a.nickname, ''), m.sent, m.from_user, m.read, m.title, m.body"
    " FROM mail m LEFT JOIN accounts a ON a.user_id = m.to_user ";

tagMailListItem HeadOf(const CSqlStatement& row) {
  tagMailListItem head{};
  head.dwMailID = DWORD(row.Integer(0));
  SET_RECORD_TEXT(head, szSender, row.Text16(1));
  SET_RECORD_TEXT(head, szReceiver, row.Text16(2));
  SET_RECORD_TEXT(head, szTime, ServiceTimeText(row.Integer(3)));
  // A from_user of 0 marks a mail from the system; any other value is a player's id.
  head.cbMailKind = row.Integer(4) == 0 ? MAIL_KIND_SYSTEM : MAIL_KIND_PLAYER;
  head.cbReadFlag = row.Integer(5) != 0 ? 1 : 0;
  SET_RECORD_TEXT(head, szSubject, row.Text16(6));
  return head;
}

// Reads four bytes, lowest first: 01 02 00 00 gives 1 + 2 * 256 = 513. It does not check the size,
// so callers must do so beforehand.
DWORD DwordOf(const std::vector<BYTE>& data) {
  return DWORD(data[0]) | DWORD(data[1]) << 8 | DWORD(data[2]) << 16 | DWORD(data[3]) << 24;
}

}  // namespace

CMailService::CMailService(CServiceDatabase& database) : m_Database(database) {}

bool CMailService::Handle(CPeerSession& session, WORD sub, const std::vector<BYTE>& data) const {
  switch (sub) {
    case SUB_GP_MAIL_LIST: return OnList(session, data);
    case SUB_GP_MAIL_READ: return OnRead(session, data);
    case SUB_GP_MAIL_SEND: return OnSend(session, data);
    case SUB_GP_MAIL_DELETE: return OnDelete(session, data);
    case SUB_GP_MAIL_DELETE_ALL: return OnDeleteAll(session, data);
    // An unknown sub command is ignored without an answer and does not count as a failure.
    default: return true;
  }
}

bool CMailService::SendFailure(CPeerSession& session, const char16_t* text) const {
  const std::vector<BYTE> failure = CodeAndText(0, text);
  return session.SendUnit(MDM_GP_MAIL, SUB_GP_MAIL_FAILURE, failure.data(), failure.size());
}

bool CMailService::OnList(CPeerSession& session, const std::vector<BYTE>& data) const {
  // The record names the mailbox by nickname; it is always the link's own.
  struct {
    WCHAR szNickName[MAIL_NAME_LENGTH];
  } request{};
  // Only the size of the record matters: the name in it is not used, and the query below goes by
  // the link's user.
  if (!ReadExact(data, request)) return false;
  std::vector<BYTE> list;
  {
    const auto lock = m_Database.Lock();
    CSqlStatement rows(m_Database.Handle(),
                       (std::string(kMailHead) + "WHERE m.to_user = ?1 ORDER BY m.mail_id DESC LIMIT ?2").c_str());
    rows.Bind(1, std::int64_t(session.User())).Bind(2, MAILBOX_SIZE);
    while (rows.Step()) AppendRecord(list, HeadOf(rows));
  }
  // An empty mailbox is answered too, with a list of no records.
  return session.SendUnit(MDM_GP_MAIL, SUB_GP_MAIL_LIST, list.data(), list.size());
}

bool CMailService::OnRead(CPeerSession& session, const std::vector<BYTE>& data) const {
  if (data.size() != 4) return false;
  const std::int64_t mailId = DwordOf(data);
  std::vector<BYTE> mail;
  {
    const auto lock = m_Database.Lock();
    CSqlStatement row(m_Database.Handle(), (std::string(kMailHead) + "WHERE m.mail_id = ?1 AND m.to_user = ?2").c_str());
    // Another user's mail finds no row, just like a deleted one, and gets the same failure text.
    if (row.Bind(1, mailId).Bind(2, std::int64_t(session.User())).Step()) {
      tagMailListItem head = HeadOf(row);
      // The row was fetched before the update below, so the flag is set by hand to show the mail
      // as read in this answer.
      head.cbReadFlag = 1;
      AppendRecord(mail, head);
      struct {
        WCHAR szBody[MAIL_BODY_LENGTH];
      } body{};
      SET_RECORD_TEXT(body, szBody, row.Text16(7));
      AppendRecord(mail, body);
      CSqlStatement(m_Database.Handle(), "UPDATE mail SET read = 1 WHERE mail_id = ?1").Bind(1, mailId).Run();
    }
  }
  if (mail.empty()) return SendFailure(session, u"这封邮件已经不存在了！");
  return session.SendUnit(MDM_GP_MAIL, SUB_GP_MAIL_READ, mail.data(), mail.size());
}

bool CMailService::OnSend(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagMailSendRequest request{};
  if (!ReadExact(data, request)) return false;
  const std::u16string receiver = RECORD_TEXT(request, szReceiver);
  const std::u16string subject = RECORD_TEXT(request, szSubject);
  if (receiver.empty() || subject.empty()) return SendFailure(session, u"收件人不存在，邮件没有发出！");
  const char16_t* failure = nullptr;
  {
    // One lock covers the count and the insert, so no other sender using it can fill the last
    // place in between. If several accounts share the nickname, the lowest user id receives the
    // mail.
    const auto lock = m_Database.Lock();
    CSqlStatement box(m_Database.Handle(),
                      "SELECT a.user_id, (SELECT COUNT(*) FROM mail m WHERE m.to_user = a.user_id) FROM accounts a"
                      " WHERE a.nickname = ?1 ORDER BY a.user_id LIMIT 1");
    const bool found = box.Bind(1, receiver).Step();
    // Takes the sender's nickname from the accounts table at the time of sending, so a later
    // change of name leaves sent mails as they were.
    CSqlStatement insert(m_Database.Handle(),
                         "INSERT INTO mail (to_user, from_user, from_name, title, body, sent)"
                         " SELECT ?2, user_id, nickname, ?3, ?4, ?5 FROM accounts WHERE user_id = ?1");
    // Asked first, because a failed query also yields no row and would otherwise be reported as an
    // unknown receiver.
    if (box.Failed()) failure = u"服务器保存邮件失败，请稍后再试！";
    else if (!found) failure = u"收件人不存在，邮件没有发出！";
    else if (box.Integer(1) >= MAILBOX_SIZE) failure = u"收件人的邮箱已满，邮件没有发出！";
    else if (!insert.Bind(1, std::int64_t(request.dwUserID)).Bind(2, box.Integer(0)).Bind(3, subject)
                  .Bind(4, RECORD_TEXT(request, szBody)).Bind(5, std::int64_t(std::time(nullptr))).Run())
      failure = u"服务器保存邮件失败，请稍后再试！";
    else if (m_Database.Changes() != 1) failure = u"收件人不存在，邮件没有发出！";
  }
  if (failure != nullptr) return SendFailure(session, failure);
  return session.SendUnit(MDM_GP_MAIL, SUB_GP_MAIL_SEND);
}

bool CMailService::OnDelete(CPeerSession& session, const std::vector<BYTE>& data) const {
  if (data.size() != 4) return false;
  {
    const auto lock = m_Database.Lock();
    // The to_user condition limits the deletion to the link's own mailbox. The id is echoed
    // whether or not a row matched, so a repeated request gets the same answer.
    CSqlStatement(m_Database.Handle(), "DELETE FROM mail WHERE mail_id = ?1 AND to_user = ?2")
        .Bind(1, std::int64_t(DwordOf(data)))
        .Bind(2, std::int64_t(session.User()))
        .Run();
  }
  return session.SendUnit(MDM_GP_MAIL, SUB_GP_MAIL_DELETE, data.data(), data.size());
}

bool CMailService::OnDeleteAll(CPeerSession& session, const std::vector<BYTE>& data) const {
  if (data.size() != 4) return false;
  {
    const auto lock = m_Database.Lock();
    CSqlStatement(m_Database.Handle(), "DELETE FROM mail WHERE to_user = ?1").Bind(1, std::int64_t(DwordOf(data))).Run();
  }
  return session.SendUnit(MDM_GP_MAIL, SUB_GP_MAIL_DELETE_ALL);
}
