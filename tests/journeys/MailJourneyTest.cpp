// One player writes a mail to another from the mailbox; the other opens
// his mailbox, finds it in the list and reads it; the service keeps it as
// read.

#include "tests/journeys/Journey.h"
#include "tests/journeys/LobbySteps.h"

namespace {

constexpr long IDC_MAIL_WRITE = 1262;
constexpr long IDC_MAIL_SEND = 1265;
constexpr long IDC_MAIL_LIST = 1270;
constexpr long IDC_MAIL_RECEIVER = 1272;
constexpr long IDC_MAIL_SUBJECT = 1273;
constexpr long IDC_MAIL_BODY = 1274;
// Matched as a part of the caption, so the window's full title may be longer.
constexpr const char* MAILBOX_CAPTION = "Kestri消息";

class MailJourney : public JourneyTest {};

// The mailbox, opened with the mail button of the own-user panel.
std::optional<ProbeWindow> OpenMailbox(HallmoorProcess& player) {
  if (!ClickOwnPanelButton(player, OwnPanelButton::Mail)) return std::nullopt;
  // Returns the first window with this caption, whether or not the click has just opened it.
  return WaitForTopWindow(player, MAILBOX_CAPTION);
}

// Waits for the list control but reads its rows only once, so a caller must poll for mail that
// arrives later. Every cell of every row is compared, whereas ListRowShowing skips the first three
// cells and rows that are not an "item".
std::optional<ProbeRow> MailRow(HallmoorProcess& player, const ProbeWindow& mailbox, const std::string& subject) {
  const auto list = WaitForChild(player, mailbox, IDC_MAIL_LIST);
  if (!list) return std::nullopt;
  for (const ProbeRow& row : player.Content(*list)) {
    for (const std::string& cell : row) {
      if (cell == subject) return row;
    }
  }
  return std::nullopt;
}

TEST_F(MailJourney, MailSentByOneIsListedAndReadByTheOther) {
  ASSERT_TRUE(Service().AddAccount("writer01", "Writer", "secret123"));
  ASSERT_TRUE(Service().AddAccount("reader01", "Reader", "secret456"));
  ASSERT_TRUE(Service().Start());
  HallmoorProcess& writer = AddPlayer("writer");
  HallmoorProcess& reader = AddPlayer("reader");
  ASSERT_TRUE(writer.Start());
  ASSERT_TRUE(reader.Start());
  ASSERT_TRUE(LogOn(writer, "writer01", "secret123", false, true));
  ASSERT_TRUE(LogOn(reader, "reader01", "secret456", false, true));

  const auto outbox = OpenMailbox(writer);
  ASSERT_TRUE(outbox);
  ASSERT_TRUE(ClickChild(writer, *outbox, IDC_MAIL_WRITE));
  // The receiver is addressed by nickname, while the database query below finds the same user by
  // the account name "reader01".
  ASSERT_TRUE(TypeIntoChild(writer, *outbox, IDC_MAIL_RECEIVER, "Reader"));
  ASSERT_TRUE(TypeIntoChild(writer, *outbox, IDC_MAIL_SUBJECT, "Saturday game"));
  ASSERT_TRUE(TypeIntoChild(writer, *outbox, IDC_MAIL_BODY, "Shall we play at eight?"));
  ASSERT_TRUE(ClickChild(writer, *outbox, IDC_MAIL_SEND));
  // Success is confirmed before the database is read, so the query below does not run ahead of the
  // sending.
  ASSERT_TRUE(AnswerMessageBox(writer, "发送邮件成功!", "确定"));

  ServiceDatabaseReader database = Service().Database();
  const char* sentMail =
      "SELECT m.from_name, m.body, m.read FROM mail m JOIN accounts a ON a.user_id = m.to_user "
      "WHERE a.account = ? AND m.title = ?";
  auto rows = database.Query(sentMail, {"reader01", "Saturday game"});
  // Stops the test unless there is exactly one row, which makes the reads of rows[0] below valid.
  ASSERT_EQ(rows.size(), 1u) << database.LastError();
  // The columns follow the SELECT: the sender's nickname, the body, and "0" for a mail not yet
  // read.
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Writer", "Shall we play at eight?", "0"}));

  const auto inbox = OpenMailbox(reader);
  ASSERT_TRUE(inbox);
  std::optional<ProbeRow> row;
  // The list may fill after the mailbox opens, so the row is looked up until it is there.
  ASSERT_TRUE(HallmoorProcess::WaitUntil([&] { return (row = MailRow(reader, *inbox, "Saturday game")).has_value(); }));
  const ProbeRect place = ParseProbeRect((*row)[1]);
  ASSERT_FALSE(place.Empty());
  reader.Input().DoubleClick(place.CentreX(), place.CentreY());
  WindowQuery body;
  // The reader's own mailbox handle limits the search, as the body's id is the same one the writer
  // typed into.
  body.parent = inbox->handle;
  body.id = IDC_MAIL_BODY;
  EXPECT_TRUE(WaitForShownText(reader, body, "Shall we play at eight?"));
  // The mark may reach the database after the text is shown, so the same query is repeated until
  // its third column, `read`, turns from "0" to "1". The size is tested first because a result
  // without rows has no rows[0].
  EXPECT_TRUE(HallmoorProcess::WaitUntil([&] {
    rows = Service().Database().Query(sentMail, {"reader01", "Saturday game"});
    return rows.size() == 1 && rows[0][2] == "1";
  }));
}

}  // namespace
