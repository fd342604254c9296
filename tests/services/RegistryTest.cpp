/*
 * Checks the registry calls that the platform layer provides on top of a text file in the settings
 * folder. Keys and values are set through handles and read back through other handles, through the
 * file's text, or from a file written by hand. The fixture keeps the handles that its helpers open
 * and closes them before the base class tears the folders down. The last tests damage, block or
 * oversize the file to pin down what a failed read or write may change: the old content has to
 * survive.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <vector>

#include "platform/win32/WinProfile.h"
#include "platform/win32/WinRegistry.h"
#include "tests/services/TempSettings.h"

namespace {

class Registry : public TempSettings {
protected:
  void TearDown() override {
    // Also closes handles whose keys a test has deleted; the results are ignored here.
    for (HKEY key : m_open) RegCloseKey(key);
    TempSettings::TearDown();
  }

  // Creates the key, or opens it if it exists, and hands the handle to m_open, so callers don't
  // close it. A failure is recorded but doesn't stop the test, which then goes on with a null
  // handle.
  HKEY Create(HKEY parent, LPCTSTR path, DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(parent, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, disposition),
              ERROR_SUCCESS);
    m_open.push_back(key);
    return key;
  }
  HKEY Open(HKEY parent, LPCTSTR path, REGSAM access = KEY_ALL_ACCESS) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(parent, path, 0, access, &key), ERROR_SUCCESS);
    m_open.push_back(key);
    return key;
  }
  static LSTATUS SetText(HKEY key, LPCTSTR name, std::u16string_view text) {
    // The size is in bytes and includes the terminator: "x" is stored as 4 bytes.
    return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                         static_cast<DWORD>((text.size() + 1) * 2));
  }
  // Any failure gives the marker: a missing value, one that isn't text, or one over the buffer's
  // 256 bytes. An empty string therefore means that empty text is really stored.
  static std::u16string GetText(HKEY key, LPCTSTR name) {
    char16_t buffer[128] = {};
    DWORD size = sizeof buffer;
    DWORD type = 0;
    if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
      return u"<missing>";
    }
    return buffer;
  }
  static std::vector<std::u16string> SubKeys(HKEY key) {
    std::vector<std::u16string> names;
    for (DWORD i = 0;; ++i) {
      char16_t name[64];
      // The count goes in as the buffer's size and comes back as the name's length, so it has to
      // be set again in every round.
      DWORD count = 64;
      if (RegEnumKeyEx(key, i, name, &count, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      names.emplace_back(name, count);
    }
    return names;
  }

  std::vector<HKEY> m_open;
};

std::vector<BYTE> Bytes(std::u16string_view text) {
  // The extra unit is the terminator, so empty text still gives two zero bytes.
  std::vector<BYTE> bytes((text.size() + 1) * 2, 0);
  std::memcpy(bytes.data(), text.data(), text.size() * 2);
  return bytes;
}

std::vector<BYTE> Bytes(DWORD value) {
  std::vector<BYTE> bytes(4);
  std::memcpy(bytes.data(), &value, 4);
  return bytes;
}

TEST_F(Registry, ValuesOfEveryTypeComeBackThroughAnotherHandle) {
  struct Case {
    const char16_t* name;
    DWORD type;
    std::vector<BYTE> data;
  };
  // The values strain the file format: quotes, percent signs, tabs, line breaks and outer blanks
  // in text, zero and the largest number, binary data with a quote and a line break, no data at
  // all, and a name with quotes and an equals sign. The empty name stands for the key's default
  // value.
  const std::vector<Case> cases = {
      {u"Plain", REG_SZ, Bytes(u"/home/user/.local/share/kestrimo")},
      {u"Empty", REG_SZ, Bytes(u"")},
      {u"Awkward", REG_SZ, Bytes(u"  50% \"quoted\"\tline\nbreak 银两 ")},
      {u"", REG_SZ, Bytes(u"default value")},
      {u"Zero", REG_DWORD, Bytes(DWORD{0})},
      {u"Largest", REG_DWORD, Bytes(DWORD{0xFFFFFFFF})},
      {u"Binary", REG_BINARY, {0x00, 0xFF, 0x10, 0x25, 0x22, 0x0A}},
      {u"NoBytes", REG_BINARY, {}},
      {u"key \"odd\" = name", REG_DWORD, Bytes(DWORD{7})},
  };
  HKEY writer = Create(HKEY_CURRENT_USER, u"Software\\Brightwold\\Hallmoor");
  for (const Case& c : cases) {
    ASSERT_EQ(RegSetValueEx(writer, c.name, 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size())),
              ERROR_SUCCESS);
  }
  HKEY reader = Open(HKEY_CURRENT_USER, u"Software\\Brightwold\\Hallmoor", KEY_READ);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    DWORD type = 0;
    DWORD size = 0;
    // Without a buffer the call only reports the type and the size needed.
    ASSERT_EQ(RegQueryValueEx(reader, c.name, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    ASSERT_EQ(size, c.data.size());
    // The buffer is four bytes larger than needed, which shows that the call sets the size to what
    // it wrote and doesn't leave it at the room offered.
    std::vector<BYTE> data(size + 4, 0xCC);
    DWORD room = static_cast<DWORD>(data.size());
    ASSERT_EQ(RegQueryValueEx(reader, c.name, nullptr, &type, data.data(), &room), ERROR_SUCCESS);
    EXPECT_EQ(room, size);
    data.resize(size);
    EXPECT_EQ(data, c.data);
  }
}

TEST_F(Registry, SmallBufferGetsMoreDataAndTheSizeNeeded) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Test");
  ASSERT_EQ(SetText(key, u"Name", u"abcdef"), ERROR_SUCCESS);
  BYTE data[4];
  DWORD size = sizeof data;
  EXPECT_EQ(RegQueryValueEx(key, u"Name", nullptr, nullptr, data, &size), ERROR_MORE_DATA);
  // Six characters and the terminator make 7 units, or 14 bytes, while the buffer has 4.
  EXPECT_EQ(size, 14u);
}

TEST_F(Registry, TextEndsAtItsFirstNulAndNamesIgnoreCase) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Test");
  // The array has 8 units, including the inner terminator and the final one, and all 16 bytes are
  // passed. What comes after the first terminator is dropped.
  const char16_t text[] = u"one\0two";
  ASSERT_EQ(RegSetValueEx(key, u"Value", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text),
            ERROR_SUCCESS);
  EXPECT_EQ(GetText(key, u"VALUE"), u"one");
  // Another spelling finds the same value and replaces its data. The value keeps the name it was
  // first given, so the new spelling isn't in the file.
  ASSERT_EQ(SetText(key, u"vAlUe", u"replaced"), ERROR_SUCCESS);
  EXPECT_EQ(GetText(key, u"Value"), u"replaced");
  HKEY again = Open(HKEY_CURRENT_USER, u"SOFTWARE\\test");
  EXPECT_EQ(GetText(again, u"value"), u"replaced");
  EXPECT_EQ(ReadFile(GetRegistryFilePath()).find("vAlUe"), std::string::npos);
}

TEST_F(Registry, RefusedArguments) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Test");
  const DWORD value = 5;
  // A number must be exactly 4 bytes long.
  EXPECT_EQ(RegSetValueEx(key, u"Short", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 3),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueEx(key, u"Kind", 0, REG_NONE, reinterpret_cast<const BYTE*>(&value), 4),
            ERROR_INVALID_PARAMETER);
  // Null data is refused because the size says 4.
  EXPECT_EQ(RegSetValueEx(key, u"Null", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
  // Access belongs to the handle, not to the key: the first handle could still write here.
  HKEY readOnly = Open(HKEY_CURRENT_USER, u"Software\\Test", KEY_READ);
  EXPECT_EQ(SetText(readOnly, u"Name", u"x"), ERROR_ACCESS_DENIED);
  // The value doesn't exist either, but the access check comes first and decides the result.
  EXPECT_EQ(RegDeleteValue(readOnly, u"Name"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(GetText(key, u"Name"), u"<missing>");
}

TEST_F(Registry, MissingKeysValuesAndHandles) {
  // Starts out as something other than null, to show that a failed open resets the caller's
  // handle.
  HKEY key = reinterpret_cast<HKEY>(std::uintptr_t{1});
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Nowhere", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
  HKEY existing = Create(HKEY_CURRENT_USER, u"Software\\Here");
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueEx(existing, u"None", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteValue(existing, u"None"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKey(existing, u"None"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteTree(existing, u"None"), ERROR_FILE_NOT_FOUND);
  char16_t name[8];
  DWORD count = 8;
  EXPECT_EQ(RegEnumKeyEx(existing, 0, name, &count, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

  const HKEY bogus = reinterpret_cast<HKEY>(std::uintptr_t{999999});
  EXPECT_EQ(RegQueryValueEx(bogus, u"None", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(bogus), ERROR_INVALID_HANDLE);

  // The handle outlives its key. Using it then reports a deleted key, which is a different result
  // from that of a handle which was never given out.
  HKEY doomed = Create(HKEY_CURRENT_USER, u"Software\\Here\\Doomed");
  ASSERT_EQ(RegDeleteKey(existing, u"Doomed"), ERROR_SUCCESS);
  EXPECT_EQ(SetText(doomed, u"Name", u"x"), ERROR_KEY_DELETED);
  EXPECT_EQ(RegQueryValueEx(doomed, u"Name", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
}

TEST_F(Registry, CreateTellsNewFromExistingAndEnumeratesInNameOrder) {
  DWORD disposition = 0;
  HKEY info = Create(HKEY_CURRENT_USER, u"Software\\Brightwold\\Hallmoor\\UserInfo", &disposition);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  // The second call reaches the same key and reports that it was there already.
  Create(HKEY_CURRENT_USER, u"Software\\Brightwold\\Hallmoor\\UserInfo", &disposition);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  // Created out of order on purpose: the enumeration sorts by name and not by age.
  for (LPCTSTR id : {u"2002", u"1001", u"1500"}) Create(info, id);
  // A key two levels down must not show up among the direct children.
  Create(info, u"1001\\Below");
  EXPECT_EQ(SubKeys(info), (std::vector<std::u16string>{u"1001", u"1500", u"2002"}));

  // "1001" needs 5 units with its terminator, one more than the buffer has.
  char16_t name[4];
  DWORD count = 4;
  EXPECT_EQ(RegEnumKeyEx(info, 0, name, &count, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
}

TEST_F(Registry, DeletingValuesKeysAndTrees) {
  HKEY info = Create(HKEY_CURRENT_USER, u"Software\\Brightwold\\Hallmoor\\UserInfo");
  HKEY user = Create(info, u"1001");
  Create(user, u"Deep\\Deeper");
  ASSERT_EQ(SetText(user, u"UserAccount", u"player"), ERROR_SUCCESS);
  ASSERT_EQ(SetText(user, u"FaceID", u"3"), ERROR_SUCCESS);

  EXPECT_EQ(RegDeleteValue(user, u"FaceID"), ERROR_SUCCESS);
  EXPECT_EQ(GetText(user, u"FaceID"), u"<missing>");
  EXPECT_EQ(GetText(user, u"UserAccount"), u"player");

  // The plain delete refuses a key that still has keys below it; that takes RegDeleteTree.
  EXPECT_EQ(RegDeleteKey(info, u"1001"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, nullptr), ERROR_ACCESS_DENIED);
  // A path with several parts removes only its last key, so Deep stays.
  EXPECT_EQ(RegDeleteKey(user, u"Deep\\Deeper"), ERROR_SUCCESS);
  EXPECT_EQ(SubKeys(user), std::vector<std::u16string>{u"Deep"});

  Create(info, u"1002");
  EXPECT_EQ(RegDeleteTree(info, u"1001"), ERROR_SUCCESS);
  EXPECT_EQ(SubKeys(info), std::vector<std::u16string>{u"1002"});
  // The keys further down went with the tree, not only its top.
  HKEY gone = nullptr;
  EXPECT_EQ(RegOpenKeyEx(info, u"1001\\Deep", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);

  ASSERT_EQ(SetText(info, u"LastUserID", u"1002"), ERROR_SUCCESS);
  // A null name empties the key, both its children and its values, but keeps the key itself. The
  // handle therefore still takes the write at the end.
  EXPECT_EQ(RegDeleteTree(info, nullptr), ERROR_SUCCESS);
  EXPECT_TRUE(SubKeys(info).empty());
  EXPECT_EQ(GetText(info, u"LastUserID"), u"<missing>");
  EXPECT_EQ(SetText(info, u"StillThere", u"yes"), ERROR_SUCCESS);
}

TEST_F(Registry, RootsAreSeparateAndTheFileHoldsBoth) {
  HKEY user = Create(HKEY_CURRENT_USER, u"Software\\Same");
  // The same path under the other root is a separate key, and the file tells them apart by writing
  // the root's name in front.
  HKEY machine = Create(HKEY_LOCAL_MACHINE, u"Software\\Same");
  ASSERT_EQ(SetText(user, u"Where", u"user"), ERROR_SUCCESS);
  ASSERT_EQ(SetText(machine, u"Where", u"machine"), ERROR_SUCCESS);
  EXPECT_EQ(GetText(user, u"Where"), u"user");
  EXPECT_EQ(GetText(machine, u"Where"), u"machine");
  EXPECT_EQ(GetRegistryFilePath(), m_settings + "/registry.txt");
  const std::string file = ReadFile(GetRegistryFilePath());
  EXPECT_NE(file.find("key \"HKEY_CURRENT_USER\\Software\\Same\""), std::string::npos);
  EXPECT_NE(file.find("key \"HKEY_LOCAL_MACHINE\\Software\\Same\""), std::string::npos);
  EXPECT_NE(file.find("value \"Where\" sz \"machine\""), std::string::npos);
}

TEST_F(Registry, WrittenFileIsReadByALaterRun) {
  // The file is put in place before the first registry call of the test, as if an earlier run had
  // left it. A percent sign is stored as %25, so the account name reads "player%one".
  WriteFile(GetRegistryFilePath(),
            "key \"HKEY_CURRENT_USER\\Software\\Brightwold\\Hallmoor\\UserInfo\"\n"
            "value \"LastUserID\" dword 1001\n"
            "key \"HKEY_CURRENT_USER\\Software\\Brightwold\\Hallmoor\\UserInfo\\1001\"\n"
            "value \"UserAccount\" sz \"player%25one\"\n");
  HKEY user = Open(HKEY_CURRENT_USER, u"Software\\Brightwold\\Hallmoor\\UserInfo\\1001");
  EXPECT_EQ(GetText(user, u"UserAccount"), u"player%one");
  HKEY info = Open(HKEY_CURRENT_USER, u"Software\\Brightwold\\Hallmoor\\UserInfo");
  DWORD id = 0;
  DWORD size = sizeof id;
  ASSERT_EQ(RegQueryValueEx(info, u"LastUserID", nullptr, nullptr, reinterpret_cast<BYTE*>(&id), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(id, 1001u);
}

TEST_F(Registry, DamagedLinesAreSkippedAndTheRestSurvivesAWrite) {
  // Each bad line breaks one rule: a value before any key, a missing closing quote, a number with
  // a letter in it, 4294967296 as one more than a DWORD holds, a letter that isn't hexadecimal, an
  // odd number of digits, an unknown type, a repeated name, raw bytes, an unknown root, and a last
  // line cut off in the middle.
  WriteFile(GetRegistryFilePath(),
            "value \"Orphan\" sz \"before any key\"\n"
            "key \"HKEY_CURRENT_USER\\Software\\Good\"\n"
            "value \"Text\" sz \"kept\"\n"
            "value \"Unterminated\" sz \"no end\n"
            "value \"BadNumber\" dword 12x\n"
            "value \"TooBig\" dword 4294967296\n"
            "value \"BadHex\" binary \"0g\"\n"
            "value \"OddHex\" binary \"abc\"\n"
            "value \"Unknown\" qword 5\n"
            "value \"Text\" sz \"second copy\"\n"
            "garbage \x01\xff line\n"
            "value \"Number\" dword 42\n"
            "key \"HKEY_NOWHERE\\Software\"\n"
            "value \"UnderBadKey\" sz \"lost\"\n"
            "key \"HKEY_CURRENT_USER\\Software\\Also\"\n"
            "value \"Blob\" binary \"0102\"\n"
            "key \"HKEY_CURRENT_USER\\Software\\Cut short");
  HKEY good = Open(HKEY_CURRENT_USER, u"Software\\Good");
  // Of two values with the same name the first one counts.
  EXPECT_EQ(GetText(good, u"Text"), u"kept");
  DWORD number = 0;
  DWORD size = sizeof number;
  ASSERT_EQ(RegQueryValueEx(good, u"Number", nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size),
            ERROR_SUCCESS);
  // This line follows the garbage, so a bad line is skipped without losing the key that the later
  // values belong to.
  EXPECT_EQ(number, 42u);
  for (LPCTSTR bad : {u"Orphan", u"Unterminated", u"BadNumber", u"TooBig", u"BadHex", u"OddHex", u"Unknown"}) {
    EXPECT_EQ(RegQueryValueEx(good, bad, nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  }
  HKEY nowhere = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Nowhere", 0, KEY_READ, &nowhere), ERROR_FILE_NOT_FOUND);

  // A write after reading a damaged file must not cost the good entries, neither in this key nor
  // in the other one.
  ASSERT_EQ(SetText(good, u"Added", u"new"), ERROR_SUCCESS);
  EXPECT_EQ(GetText(good, u"Text"), u"kept");
  EXPECT_EQ(GetText(good, u"Added"), u"new");
  HKEY also = Open(HKEY_CURRENT_USER, u"Software\\Also");
  BYTE blob[2] = {};
  size = sizeof blob;
  ASSERT_EQ(RegQueryValueEx(also, u"Blob", nullptr, nullptr, blob, &size), ERROR_SUCCESS);
  EXPECT_EQ(blob[0], 1);
  EXPECT_EQ(blob[1], 2);
  HKEY cut = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Cut short", 0, KEY_READ, &cut), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, FailedWriteLeavesTheOldFile) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Test");
  ASSERT_EQ(SetText(key, u"Before", u"old"), ERROR_SUCCESS);
  const std::string before = ReadFile(GetRegistryFilePath());

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default, going over the file size limit kills the process with this signal. Ignored, it
  // lets the write fail with an error that the registry can report.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // The old content still fits with 8 bytes to spare, but 200 more characters don't, so the write
  // breaks off partway.
  small.rlim_cur = before.size() + 8;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const LSTATUS written = SetText(key, u"After", std::u16string(200, u'n'));
  // The limit holds for every file the process writes, so it is lifted before the checks, whatever
  // they find.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(written, ERROR_WRITE_FAULT);
  EXPECT_EQ(ReadFile(GetRegistryFilePath()), before);
  // Only the registry file itself is there; the failed attempt left no partial file behind.
  EXPECT_EQ(FilesIn(m_settings), 1u);
  EXPECT_EQ(GetText(key, u"Before"), u"old");
  // The value is gone from what the handle reads too, so memory and file still agree after the
  // failure.
  EXPECT_EQ(GetText(key, u"After"), u"<missing>");
}

TEST_F(Registry, UnreadableFileIsNotOverwritten) {
  // A directory in the file's place exists but can't be read as a file. Writing must then fail, as
  // the registry can't know what it would replace.
  std::filesystem::create_directories(GetRegistryFilePath());
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Test", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                           nullptr),
            ERROR_WRITE_FAULT);
  // A key that couldn't be stored isn't handed out.
  EXPECT_EQ(key, nullptr);
  // The root handles can be used without opening them, so this reaches the write directly.
  EXPECT_EQ(SetText(HKEY_CURRENT_USER, u"Root", u"x"), ERROR_WRITE_FAULT);
  EXPECT_TRUE(std::filesystem::is_directory(GetRegistryFilePath()));
}

// A huge file is not read, and so not written over.
TEST_F(Registry, AnOversizedFileIsNeitherReadNorOverwritten) {
  // The file starts with a valid key and value, so the failed open below shows that nothing was
  // read and not that nothing was there. The padding alone is as long as the limit, and the two
  // lines before it push the file over.
  const std::string huge = "key \"HKEY_CURRENT_USER\\Software\\Test\"\nvalue \"Name\" sz \"found\"\n" +
                           std::string(MAX_SETTINGS_FILE_BYTES, '#');
  WriteFile(GetRegistryFilePath(), huge);
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Test", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(SetText(HKEY_CURRENT_USER, u"Root", u"x"), ERROR_WRITE_FAULT);
  EXPECT_EQ(ReadFile(GetRegistryFilePath()), huge);
}

}  // namespace
