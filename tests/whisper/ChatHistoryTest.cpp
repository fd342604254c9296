// The private-chat histories: the file layout, reading back, damaged files,
// folders made on saving, and the recycling of history and message objects.

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "lobby/room/CChatHistoryManager.h"
#include "platform/rosterly/CClientUserItem.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinProfile.h"
#include "tests/lobby/LobbyFolders.h"

namespace {

// The two ids decide where a history lies: the owner's id names a folder and the peer's id names a
// file in it, here ChatLog/4711/815.cl below the work folder. OwnFolder spells "4711" out as text,
// so a change to this constant has to be made there too.
constexpr DWORD OWN_ID = 4711;
constexpr DWORD PEER_ID = 815;

using Bytes = std::vector<BYTE>;

// Low byte first, as in the file: 2026 is 0x07EA and goes in as EA 07.
void PutWord(Bytes& bytes, WORD value) { bytes.insert(bytes.end(), {BYTE(value), BYTE(value >> 8)}); }
void PutDword(Bytes& bytes, DWORD value) {
  bytes.insert(bytes.end(), {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)});
}
// Builds only the shortest length form: the mark FF FE FF, one byte counting UTF-16 units, then
// the units. "abc" becomes FF FE FF 03 61 00 62 00 63 00. The text must stay below 255 units,
// because a length byte of FF announces the word form instead.
void PutText(Bytes& bytes, const std::u16string& text) {
  bytes.insert(bytes.end(), {0xFF, 0xFE, 0xFF, BYTE(text.size())});
  for (char16_t c : text) PutWord(bytes, c);
}
// One message record with a short UTF-16 sender and text.
void PutMessage(Bytes& bytes, const std::u16string& sender, const std::u16string& text, DWORD color, BYTE mine) {
  // The order of these calls is the record layout itself: sender, text, colour, own-message byte,
  // time. It is written here independently of the code under test, so a change of layout there
  // shows up as a failing test.
  PutText(bytes, sender);
  PutText(bytes, text);
  PutDword(bytes, color);
  bytes.push_back(mine);
  // A fixed time, unlike the one InsertChatMsg stamps on a message, which lets a test compare a
  // saved record byte for byte. The day of the week comes last here, while SYSTEMTIME keeps it
  // third in memory, so the structure cannot simply be copied as a block.
  for (WORD field : {2026, 12, 19, 3, 40, 5, 678, 6}) PutWord(bytes, WORD(field));
}
// Nothing checks the range, so the caller must know that the byte after the given position exists
// too.
WORD WordAt(const Bytes& bytes, std::size_t at) { return WORD(bytes[at] | (bytes[at + 1] << 8)); }
DWORD DwordAt(const Bytes& bytes, std::size_t at) { return DWORD(WordAt(bytes, at)) | (DWORD(WordAt(bytes, at + 2)) << 16); }

// Lets file permissions count for this thread even when it runs as root:
// the capabilities that pass over them are off while the scope lasts.
class PermissionsCount {
public:
  // Version 3 of the capability call fills two data blocks, hence the arrays of two. If reading
  // the present set fails, m_bReduced stays false and the destructor leaves the thread alone.
  PermissionsCount() {
    if (syscall(SYS_capget, &m_Head, m_Saved) != 0) return;
    __user_cap_data_struct reduced[2] = {m_Saved[0], m_Saved[1]};
    // Both capabilities have numbers below 32 and so sit in the first block. Only the effective
    // bits are cleared; the permitted ones stay, without which the destructor could not raise them
    // again.
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    m_bReduced = syscall(SYS_capset, &m_Head, reduced) == 0;
  }
  ~PermissionsCount() {
    if (m_bReduced) syscall(SYS_capset, &m_Head, m_Saved);
  }
  // A copy would restore the capabilities when it went, while the other object's scope was still
  // running.
  PermissionsCount(const PermissionsCount&) = delete;
  PermissionsCount& operator=(const PermissionsCount&) = delete;

private:
  // The 0 is the process id field and means the calling thread.
  __user_cap_header_struct m_Head{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct m_Saved[2]{};
  bool m_bReduced = false;
};

// A path that cannot be examined gives 0, which matches none of the expected modes, so a missing
// file fails the comparison. The mask drops the file type bits and keeps the permission and
// special bits.
mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Gives each test a fresh work folder, an owner with a fixed id and a manager bound to that owner.
// Tests reach histories through the manager, and look at or prepare the files behind its back with
// ReadFile and WriteFile, which follow the same path rule.
class ChatHistoryTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Only the work folder is made. ChatLog is left out on purpose, because the first test checks
    // that saving creates it.
    std::filesystem::create_directories(folders.Work());
    // Points the program's profile at the test's folder. Without it the histories would not land
    // where FileOf looks for them.
    WriteProfileString(u"Quilstone", u"WorkDirectory", Utf16FromUtf8(folders.Work()).c_str());
    tagUserInfo info{};
    info.dwUserID = OWN_ID;
    owner.SetUserInfo(info, nullptr);
    manager = std::make_unique<CChatHistoryManager>();
    manager->SetOwnerUserItem(&owner);
  }
  void TearDown() override {
    // The order matters: a manager that goes puts its open histories into the free pools, so the
    // pools are emptied after it. The other way round, those objects would stay pooled and could
    // turn up in the next test.
    manager.reset();
    CChatHistoryManager::DeleteFreePools();
  }

  std::filesystem::path OwnFolder() const { return std::filesystem::path(folders.Work()) / "ChatLog" / "4711"; }
  std::filesystem::path FileOf(DWORD peer) const { return OwnFolder() / (std::to_string(peer) + ".cl"); }
  Bytes ReadFile(DWORD peer) const {
    std::ifstream in(FileOf(peer), std::ios::binary);
    // Stream buffer iterators take the bytes unformatted, so values that happen to be white space
    // are kept. A missing file gives an empty vector.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void WriteFile(DWORD peer, const Bytes& bytes) const {
    std::filesystem::create_directories(OwnFolder());
    // Truncating matters when a test writes a shorter file over a longer one, since old bytes at
    // the end would otherwise remain.
    std::ofstream out(FileOf(peer), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // A history saved with one message of that text and read back.
  std::u16string RoundTrip(DWORD peer, const std::u16string& text) {
    IChatHistory* history = manager->OpenChatHistory(peer);
    EXPECT_NE(history, nullptr);
    if (history == nullptr) return {};
    history->InsertChatMsg(u"me", text.c_str(), 0, true);
    EXPECT_TRUE(history->SaveHistory());
    // Closing comes before the second open, which would otherwise hand back the history still in
    // memory and prove nothing about the file.
    history->Release();
    history = manager->OpenChatHistory(peer);
    EXPECT_NE(history, nullptr);
    // The mark "<lost>" equals no text used in the tests, so a missing or doubled message fails
    // the caller's comparison instead of passing as an empty text.
    if (history == nullptr || history->GetChatMsgCount() != 1) return u"<lost>";
    return history->GetChatMsgItem(0)->GetChatText();
  }

  LobbyFolders folders;
  CClientUserItem owner;
  // Declared after the owner it points to, so it is also destroyed before it.
  std::unique_ptr<CChatHistoryManager> manager;
};

TEST_F(ChatHistoryTest, ASavedHistoryHoldsTheCountThenEachRecordFieldByField) {
  IChatHistory* history = manager->OpenChatHistory(PEER_ID);
  ASSERT_NE(history, nullptr);
  // A peer without a file gets an empty history, not null. Null is kept for files that are there
  // but cannot be used.
  EXPECT_EQ(history->GetChatMsgCount(), 0);
  ASSERT_TRUE(history->InsertChatMsg(u"abc", u"hi", 0x00112233, true));
  ASSERT_TRUE(history->InsertChatMsg(u"abc", u"", 0x000000FF, false));
  ASSERT_TRUE(history->InsertChatMsg(u"abc", u"x", 0, true));
  // Saving creates the missing ChatLog folders on the way.
  ASSERT_FALSE(std::filesystem::exists(std::filesystem::path(folders.Work()) / "ChatLog"));
  EXPECT_TRUE(manager->SaveChatHistory(PEER_ID));

  const Bytes file = ReadFile(PEER_ID);
  // The count takes 4 bytes and the records 39, 35 and 37, so 115 in all. Each sum is sender with
  // prefix, text with prefix, colour, own-message byte and time; "hi" takes 4 + 2 * 2 = 8.
  ASSERT_EQ(file.size(), 4u + (10 + 8 + 4 + 1 + 16) + (10 + 4 + 4 + 1 + 16) + (10 + 6 + 4 + 1 + 16));
  EXPECT_EQ(DwordAt(file, 0), 3u);
  const Bytes abc = {0xFF, 0xFE, 0xFF, 0x03, 'a', 0, 'b', 0, 'c', 0};
  // Walks through the file and must end exactly at its size. In the first record the sender starts
  // at 4, the text at 14, the colour at 22 and the time at 27, and the next record starts at 43.
  std::size_t at = 4;
  const std::u16string texts[3] = {u"hi", u"", u"x"};
  const DWORD colors[3] = {0x00112233, 0xFF, 0};
  const BYTE mine[3] = {1, 0, 1};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Bytes(file.begin() + long(at), file.begin() + long(at + abc.size())), abc);
    at += abc.size();
    EXPECT_EQ(Bytes(file.begin() + long(at), file.begin() + long(at + 4)),
              (Bytes{0xFF, 0xFE, 0xFF, BYTE(texts[i].size())}));
    at += 4 + 2 * texts[i].size();
    EXPECT_EQ(DwordAt(file, at), colors[i]);
    EXPECT_EQ(file[at + 4], mine[i]);
    at += 5;
    // Year, month, day, hour, minute, second, milliseconds, day of the week.
    const SYSTEMTIME* time = history->GetChatMsgItem(i)->GetChatTime();
    // The time was taken from the clock, so the file is compared with the message still in memory,
    // not with fixed values.
    const WORD fields[8] = {time->wYear,   time->wMonth,  time->wDay,          time->wHour,
                            time->wMinute, time->wSecond, time->wMilliseconds, time->wDayOfWeek};
    for (int f = 0; f < 8; ++f) EXPECT_EQ(WordAt(file, at + 2 * f), fields[f]) << "field " << f;
    // Catches a time that was never filled in, which would match a zeroed record in the file.
    EXPECT_GE(time->wYear, 2024);
    at += 16;
  }
  EXPECT_EQ(at, file.size());
}

TEST_F(ChatHistoryTest, TextLengthsUseTheByteWordOrDwordFormAndReadBack) {
  struct Case {
    std::size_t length;
    Bytes prefix;
  };
  // The lengths sit on both sides of each change of form. 254 still fits the byte; 255 would be
  // FF, the mark of the word form, so it is written as a word. 0xFFFE already takes the dword
  // form, behind a word of FFFF. 70000 is 0x11170, stored as 70 11 01 00.
  const Case cases[] = {
      {0, {0xFF, 0xFE, 0xFF, 0x00}},
      {254, {0xFF, 0xFE, 0xFF, 0xFE}},
      {255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
      {300, {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}},
      {0xFFFD, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
      {0xFFFE, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  // A new peer for each case gives it a file of its own, so no history left open by an earlier
  // round is met again.
  DWORD peer = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    // The filling character needs both bytes of a UTF-16 unit, and the differing last one shows a
    // text that was cut or shifted at its end.
    std::u16string text(c.length, u'字');
    if (c.length > 1) text[c.length - 1] = u'z';
    EXPECT_EQ(RoundTrip(peer, text), text);
    const Bytes file = ReadFile(peer);
    // After the count and the sender "me" (FF FE FF 02 and four bytes).
    ASSERT_GE(file.size(), 12 + c.prefix.size());
    EXPECT_EQ(Bytes(file.begin() + 12, file.begin() + 12 + long(c.prefix.size())), c.prefix);
    ++peer;
  }
}

TEST_F(ChatHistoryTest, EightBitTextsAreReadInTheAnsiCodePage) {
  Bytes file;
  PutDword(file, 1);
  // "你好" in GBK with a one-byte length, and a word-length form.
  file.insert(file.end(), {0x04, 0xC4, 0xE3, 0xBA, 0xC3});
  // FF opens the word form although 2 would fit into a byte: the reader has to follow the mark,
  // not the size. No FF FE FF precedes either text, so both count bytes: four bytes give two
  // characters in the sender.
  file.insert(file.end(), {0xFF, 0x02, 0x00, 'o', 'k'});
  PutDword(file, 7);
  file.push_back(0);
  for (WORD field : {2025, 1, 2, 3, 4, 5, 6, 4}) PutWord(file, field);
  WriteFile(PEER_ID, file);
  IChatHistory* history = manager->OpenChatHistory(PEER_ID);
  ASSERT_NE(history, nullptr);
  ASSERT_EQ(history->GetChatMsgCount(), 1);
  IChatMsgItem* item = history->GetChatMsgItem(0);
  EXPECT_EQ(std::u16string(item->GetSendUser()), u"你好");
  EXPECT_EQ(std::u16string(item->GetChatText()), u"ok");
  EXPECT_EQ(item->GetChatColor(), 7u);
  EXPECT_FALSE(item->IsMyMessage());
  EXPECT_EQ(item->GetChatTime()->wYear, 2025);
  EXPECT_EQ(item->GetChatTime()->wMilliseconds, 6);
  EXPECT_EQ(item->GetChatTime()->wDayOfWeek, 4);
}

TEST_F(ChatHistoryTest, TheSamePeerGivesTheSameHistoryUntilItIsClosed) {
  Bytes file;
  PutDword(file, 2);
  PutMessage(file, u"peer", u"one", 1, 0);
  PutMessage(file, u"me", u"two", 2, 1);
  WriteFile(PEER_ID, file);

  IChatHistory* first = manager->OpenChatHistory(PEER_ID);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetPeerUserID(), PEER_ID);
  ASSERT_EQ(first->GetChatMsgCount(), 2);
  EXPECT_EQ(std::u16string(first->GetChatMsgItem(1)->GetChatText()), u"two");
  EXPECT_TRUE(first->GetChatMsgItem(1)->IsMyMessage());
  // The index must lie between 0 and the count less one; the count itself and a negative index
  // give null.
  EXPECT_EQ(first->GetChatMsgItem(2), nullptr);
  EXPECT_EQ(first->GetChatMsgItem(-1), nullptr);
  // This message exists only in memory, which is how the test tells the open history from a fresh
  // reading: 3 messages against 2.
  first->InsertChatMsg(u"peer", u"unsaved", 3, false);
  EXPECT_EQ(manager->OpenChatHistory(PEER_ID), first);
  EXPECT_EQ(first->GetChatMsgCount(), 3);

  // Released without saving: the next open reads the file again.
  first->Release();
  // After the release the manager knows no open history for this peer, so closing and saving both
  // report false.
  EXPECT_FALSE(manager->CloseChatHistory(PEER_ID));
  EXPECT_FALSE(manager->SaveChatHistory(PEER_ID));
  IChatHistory* again = manager->OpenChatHistory(PEER_ID);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetChatMsgCount(), 2);
}

TEST_F(ChatHistoryTest, MessagesLoadedAtOpeningAreWrittenBackWithTheNewOnes) {
  Bytes file;
  PutDword(file, 1);
  PutMessage(file, u"peer", u"old", 5, 0);
  WriteFile(PEER_ID, file);
  IChatHistory* history = manager->OpenChatHistory(PEER_ID);
  ASSERT_NE(history, nullptr);
  history->InsertChatMsg(u"me", u"new", 6, true);
  ASSERT_TRUE(history->SaveHistory());
  const Bytes saved = ReadFile(PEER_ID);
  EXPECT_EQ(DwordAt(saved, 0), 2u);
  // The old record comes back byte for byte, time included.
  EXPECT_EQ(Bytes(saved.begin() + 4, saved.begin() + long(file.size())), Bytes(file.begin() + 4, file.end()));

  history->Release();
  history = manager->OpenChatHistory(PEER_ID);
  ASSERT_NE(history, nullptr);
  ASSERT_EQ(history->GetChatMsgCount(), 2);
  EXPECT_EQ(std::u16string(history->GetChatMsgItem(0)->GetChatText()), u"old");
  EXPECT_EQ(std::u16string(history->GetChatMsgItem(1)->GetChatText()), u"new");
  EXPECT_EQ(history->GetChatMsgItem(1)->GetChatColor(), 6u);
}

TEST_F(ChatHistoryTest, ADamagedFileOpensNothingAndIsLeftAsItWas) {
  Bytes whole;
  PutDword(whole, 3);
  for (int i = 0; i < 3; ++i) PutMessage(whole, u"peer", u"text", 1, 0);
  Bytes countTooBig = whole;
  // The lowest byte of the count comes first, so this turns 3 into 5 with only three records
  // behind it.
  countTooBig[0] = 5;
  // Twenty bytes off the end take the time (16), the own-message byte and three bytes of the
  // colour, so the third record breaks off after two whole ones.
  Bytes cutInText(whole.begin(), whole.end() - 20);
  Bytes hugeLength;
  PutDword(hugeLength, 1);
  // The dword form claims 0x7FFFFFFF units while a single one follows. The length has to be
  // measured against what the file still holds.
  hugeLength.insert(hugeLength.end(), {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0});
  Bytes hugeAnsiLength;
  PutDword(hugeAnsiLength, 1);
  // The same for 8-bit text: FF, then FFFF, then a dword length of 0xFFFFFFFF, with one byte of
  // text behind it.
  hugeAnsiLength.insert(hugeAnsiLength.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'});
  Bytes hugeCount;
  // One whole record stands behind this count, so the first read succeeds and the failure comes
  // only at the second.
  PutDword(hugeCount, 0xFFFFFFFF);
  PutMessage(hugeCount, u"peer", u"text", 1, 0);
  const std::pair<const char*, Bytes> cases[] = {
      {"count 5 with 3 records", countTooBig}, {"cut in a text", cutInText},     {"empty file", Bytes{}},
      {"count cut short", Bytes{3, 0}},        {"huge text length", hugeLength}, {"huge 8-bit length", hugeAnsiLength},
      {"huge count", hugeCount},
  };
  DWORD peer = 200;
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    WriteFile(peer, bytes);
    // Loading is all or nothing: even three good records in front of the fault do not give a
    // shorter history, which a later save would write over the file.
    EXPECT_EQ(manager->OpenChatHistory(peer), nullptr);
    // Nothing is left open for that peer, and nothing is written over the file.
    EXPECT_FALSE(manager->SaveChatHistory(peer));
    EXPECT_FALSE(manager->CloseChatHistory(peer));
    EXPECT_EQ(ReadFile(peer), bytes);
    // A second try must fail as well, or the first would have left a half-loaded history behind as
    // the open one.
    EXPECT_EQ(manager->OpenChatHistory(peer), nullptr);
    ++peer;
  }
  // The store goes on working for other peers, and a whole file still reads.
  WriteFile(peer, whole);
  IChatHistory* history = manager->OpenChatHistory(peer);
  ASSERT_NE(history, nullptr);
  EXPECT_EQ(history->GetChatMsgCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(std::u16string(history->GetChatMsgItem(i)->GetChatText()), u"text");
}

// A file that is there but cannot be read is no empty history: nothing is
// saved over it, and it reads again once it can.
TEST_F(ChatHistoryTest, AnUnreadableFileOpensNothingAndIsNeverSavedOver) {
  Bytes kept;
  PutDword(kept, 1);
  PutMessage(kept, u"peer", u"old", 1, 0);
  WriteFile(PEER_ID, kept);
  ASSERT_EQ(chmod(FileOf(PEER_ID).c_str(), 0), 0);
  {
    // Root may read a file of mode 0, and the test would then not meet the failure it is about.
    PermissionsCount permissions;
    IChatHistory* history = manager->OpenChatHistory(PEER_ID);
    EXPECT_EQ(history, nullptr);
    // Runs only when the check above has failed. It then saves as a room would, so the comparison
    // below also shows whether the old file was lost.
    if (history != nullptr) {
      history->InsertChatMsg(u"me", u"new", 0, true);
      history->SaveHistory();
    }
    EXPECT_FALSE(manager->SaveChatHistory(PEER_ID));
  }
  ASSERT_EQ(chmod(FileOf(PEER_ID).c_str(), 0600), 0);
  EXPECT_EQ(ReadFile(PEER_ID), kept);
  IChatHistory* history = manager->OpenChatHistory(PEER_ID);
  ASSERT_NE(history, nullptr);
  ASSERT_EQ(history->GetChatMsgCount(), 1);
  EXPECT_EQ(std::u16string(history->GetChatMsgItem(0)->GetChatText()), u"old");
  // A folder where the file should be is no history either.
  std::filesystem::create_directories(FileOf(PEER_ID + 1));
  EXPECT_EQ(manager->OpenChatHistory(PEER_ID + 1), nullptr);
  EXPECT_TRUE(std::filesystem::is_directory(FileOf(PEER_ID + 1)));
}

TEST_F(ChatHistoryTest, HistoriesAreTheUsersOwnFilesInTheUsersOwnFolders) {
  IChatHistory* history = manager->OpenChatHistory(PEER_ID);
  ASSERT_NE(history, nullptr);
  history->InsertChatMsg(u"me", u"a", 0, true);
  ASSERT_TRUE(manager->SaveChatHistory(PEER_ID));
  // The folders are compared with their special bits included, so the mode must be exactly 0700.
  EXPECT_EQ(ModeOf(std::filesystem::path(folders.Work()) / "ChatLog"), 0700u);
  EXPECT_EQ(ModeOf(OwnFolder()), 0700u);
  EXPECT_EQ(ModeOf(FileOf(PEER_ID)), 0600u);
  // A wider mode given meanwhile is not kept by the next save.
  ASSERT_EQ(chmod(FileOf(PEER_ID).c_str(), 0644), 0);
  ASSERT_TRUE(manager->SaveChatHistory(PEER_ID));
  EXPECT_EQ(ModeOf(FileOf(PEER_ID)), 0600u);
}

TEST_F(ChatHistoryTest, WithoutAnOwnerNothingOpensOrSaves) {
  // The owner's id is part of each path, so without an owner there is no place to read from or
  // write to.
  manager->SetOwnerUserItem(nullptr);
  EXPECT_EQ(manager->GetOwnerUserItem(), nullptr);
  EXPECT_EQ(manager->OpenChatHistory(PEER_ID), nullptr);
  EXPECT_FALSE(manager->SaveChatHistory(PEER_ID));
  manager->SetOwnerUserItem(&owner);
  EXPECT_EQ(manager->GetOwnerUserItem(), &owner);
  EXPECT_NE(manager->OpenChatHistory(PEER_ID), nullptr);
}

TEST_F(ChatHistoryTest, AFileThatCannotBeCreatedIsNotReported) {
  // "ChatLog" is a plain file, so no folder can be made below it.
  std::ofstream(std::filesystem::path(folders.Work()) / "ChatLog") << "not a folder";
  IChatHistory* history = manager->OpenChatHistory(PEER_ID);
  // A path that leads through a plain file counts as a missing history, unlike the unreadable file
  // above.
  ASSERT_NE(history, nullptr);
  history->InsertChatMsg(u"me", u"lost", 0, true);
  // True does not mean here that the messages reached the disk: no file can exist below a plain
  // file. The message stays in memory.
  EXPECT_TRUE(manager->SaveChatHistory(PEER_ID));
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(folders.Work()) / "ChatLog"));
  EXPECT_EQ(history->GetChatMsgCount(), 1);
}

TEST_F(ChatHistoryTest, ClosedHistoriesAndTheirMessagesAreReusedEmpty) {
  IChatHistory* history = manager->OpenChatHistory(PEER_ID);
  ASSERT_NE(history, nullptr);
  history->InsertChatMsg(u"peer", u"a", 1, false);
  history->InsertChatMsg(u"peer", u"b", 2, false);
  // Kept across the clearing only for its address. The item then belongs to the free pool until
  // the next insertion takes it out.
  IChatMsgItem* second = history->GetChatMsgItem(1);
  ASSERT_TRUE(history->ClearChatMsgs());
  EXPECT_EQ(history->GetChatMsgCount(), 0);
  // The last item given back is the first one taken, reset.
  history->InsertChatMsg(u"me", u"c", 3, true);
  EXPECT_EQ(history->GetChatMsgItem(0), second);
  EXPECT_EQ(std::u16string(second->GetChatText()), u"c");
  EXPECT_TRUE(second->IsMyMessage());

  ASSERT_TRUE(manager->CloseChatHistory(PEER_ID));
  IChatHistory* other = manager->OpenChatHistory(PEER_ID + 1);
  // Histories are recycled like messages, under a new peer id and with no messages, so a pointer
  // kept after closing may suddenly show another peer's chat.
  EXPECT_EQ(other, history);
  EXPECT_EQ(other->GetPeerUserID(), PEER_ID + 1);
  EXPECT_EQ(other->GetChatMsgCount(), 0);
}

TEST_F(ChatHistoryTest, AManagerThatGoesPoolsItsOpenHistoriesUnsavedAndEmpty) {
  IChatHistory* history = manager->OpenChatHistory(PEER_ID);
  ASSERT_NE(history, nullptr);
  history->InsertChatMsg(u"peer", u"a", 1, false);
  // The new manager is built before the old one goes, and the old one's history still reaches it,
  // because the pools are shared by all managers and not held in one.
  manager = std::make_unique<CChatHistoryManager>();
  manager->SetOwnerUserItem(&owner);
  EXPECT_FALSE(std::filesystem::exists(FileOf(PEER_ID)));
  // The pooled object comes back for the next room without the old messages.
  IChatHistory* next = manager->OpenChatHistory(PEER_ID + 1);
  EXPECT_EQ(next, history);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->GetChatMsgCount(), 0);
  EXPECT_EQ(next->GetPeerUserID(), PEER_ID + 1);
}

TEST_F(ChatHistoryTest, InterfacesAnswerTheirIdsForTheVersion) {
  EXPECT_EQ(manager->QueryInterface(IID_IChatHistoryManager, VER_IUnknownEx),
            static_cast<IChatHistoryManager*>(manager.get()));
  // The right interface id is not enough: with a version other than VER_IUnknownEx the answer is
  // null.
  EXPECT_EQ(manager->QueryInterface(IID_IChatHistoryManager, 0x02010100), nullptr);
  EXPECT_EQ(manager->QueryInterface(IID_IChatHistory, VER_IUnknownEx), nullptr);
  IChatHistory* history = manager->OpenChatHistory(PEER_ID);
  ASSERT_NE(history, nullptr);
  EXPECT_EQ(history->QueryInterface(IID_IChatHistory, VER_IUnknownEx), history);
  EXPECT_EQ(history->QueryInterface(IID_IChatMsgItem, VER_IUnknownEx), nullptr);
}

}  // namespace
