/*
 * Checks the file class against real files in a scratch folder made anew by each test. Reading
 * works directly on an existing file, while creating writes to a temporary file beside the target,
 * which takes the target's place only when Close succeeds. The tests therefore compare both the
 * target's bytes and the folder's entries: an abort, a destruction without Close or a failed seek
 * must leave the old bytes and no extra file.
 */
#include "platform/mfc/CFile.h"

#include <gtest/gtest.h>

#include "tests/rules/RecordFiles.h"

namespace {

// The cause tells the failures apart: a folder opened as a file is a bad path, while a name below
// an ordinary file counts as not found, just like a missing one.
TEST(CFileTest, ReadModeRefusesMissingFilesAndFolders) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder.Path("folder"));
  WriteBytes(folder.Path("plain"), {1});
  struct Case {
    const char* name;
    int cause;
  };
  const Case cases[] = {
      {"missing.cm", CFileException::fileNotFound},
      {"folder", CFileException::badPath},
      {"plain/below.cm", CFileException::fileNotFound},
  };
  for (const Case& c : cases) {
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(folder.File(c.name), CFile::modeRead, &error)) << c.name;
    EXPECT_EQ(error.m_cause, c.cause) << c.name;
    EXPECT_FALSE(file.IsOpen());
  }
}

TEST(CFileTest, OnlyTheTwoModesOpen) {
  ScratchFolder folder;
  WriteBytes(folder.Path("a.bin"), {1, 2});
  // Neither write nor create is accepted alone; creating needs both flags together, as the later
  // tests pass them.
  for (const UINT flags : {UINT(CFile::modeWrite), UINT(CFile::modeCreate), UINT(CFile::modeCreate | 0x0002)}) {
    CFile file;
    EXPECT_FALSE(file.Open(folder.File("a.bin"), flags)) << flags;
  }
  CFile file;
  ASSERT_TRUE(file.Open(folder.File("a.bin"), CFile::modeRead));
  // An open object refuses a second Open, even for the same file and mode.
  EXPECT_FALSE(file.Open(folder.File("a.bin"), CFile::modeRead)) << "already open";
}

TEST(CFileTest, ReadSeekAndLength) {
  ScratchFolder folder;
  WriteBytes(folder.Path("a.bin"), {10, 11, 12, 13, 14});
  CFile file;
  ASSERT_TRUE(file.Open(folder.File("a.bin"), CFile::modeRead));
  EXPECT_EQ(file.GetLength(), 5u);
  BYTE buffer[8] = {};
  EXPECT_EQ(file.Read(buffer, 2), 2u);
  EXPECT_EQ(buffer[1], 11);
  // One byte before the end of five is offset 4, so the next read asks for 8 bytes and gets just
  // the last one, 14.
  EXPECT_EQ(file.Seek(-1, CFile::end), 4);
  EXPECT_EQ(file.Read(buffer, 8), 1u) << "short read at the end";
  EXPECT_EQ(buffer[0], 14);
  EXPECT_EQ(file.Read(buffer, 8), 0u);
  EXPECT_EQ(file.Seek(1, CFile::begin), 1);
  EXPECT_EQ(file.Seek(2, CFile::current), 3);
  // A target before the start returns -1. In read mode neither this nor the refused write below
  // spoils the later Close, unlike a failed seek while creating.
  EXPECT_EQ(file.Seek(-10, CFile::begin), -1);
  EXPECT_FALSE(file.Write(buffer, 1)) << "read mode";
  EXPECT_EQ(file.GetFilePath(), folder.File("a.bin"));
  EXPECT_TRUE(file.Close());
  EXPECT_FALSE(file.IsOpen());
}

TEST(CFileTest, CreatedFileReplacesTheTargetOnlyOnClose) {
  ScratchFolder folder;
  WriteBytes(folder.Path("game.cm"), {1, 2, 3});
  CFile file;
  ASSERT_TRUE(file.Open(folder.File("game.cm"), CFile::modeCreate | CFile::modeWrite));
  const BYTE data[] = {7, 8, 9, 10};
  ASSERT_TRUE(file.Write(data, sizeof(data)));
  EXPECT_EQ(ReadBytes(folder.Path("game.cm")), (Bytes{1, 2, 3})) << "still the old record";
  EXPECT_EQ(folder.Entries().size(), 2u) << "the temporary file sits beside it";
  EXPECT_EQ(file.GetLength(), 4u);
  // The four bytes are cut to 7, 8; then the first is overwritten with data[2], which is 9,
  // leaving 9, 8 for Close to put in place.
  EXPECT_TRUE(file.SetLength(2));
  EXPECT_EQ(file.SeekToBegin(), 0);
  EXPECT_TRUE(file.Write(data + 2, 1));
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(ReadBytes(folder.Path("game.cm")), (Bytes{9, 8}));
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"game.cm"});
}

TEST(CFileTest, AbortAndDestructionLeaveTheTargetAndNoTemporaryFile) {
  ScratchFolder folder;
  const Bytes old = {1, 2, 3};
  WriteBytes(folder.Path("game.lib"), old);
  const BYTE data[] = {5, 6};
  {
    CFile file;
    ASSERT_TRUE(file.Open(folder.File("game.lib"), CFile::modeCreate | CFile::modeWrite));
    ASSERT_TRUE(file.Write(data, sizeof(data)));
    file.Abort();
    EXPECT_FALSE(file.IsOpen());
    // After an abort nothing is open, so Close reports failure and must not touch the target.
    EXPECT_FALSE(file.Close());
  }
  {
    // This time the object leaves scope without Close or Abort, and the destructor has to discard
    // the temporary file.
    CFile file;
    ASSERT_TRUE(file.Open(folder.File("game.lib"), CFile::modeCreate | CFile::modeWrite));
    ASSERT_TRUE(file.Write(data, sizeof(data)));
  }
  EXPECT_EQ(ReadBytes(folder.Path("game.lib")), old);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"game.lib"});
}

TEST(CFileTest, FailedSeekKeepsTheTarget) {
  ScratchFolder folder;
  const Bytes old = {4, 4};
  WriteBytes(folder.Path("game.cm"), old);
  CFile file;
  ASSERT_TRUE(file.Open(folder.File("game.cm"), CFile::modeCreate | CFile::modeWrite));
  EXPECT_EQ(file.Seek(-5, CFile::begin), -1);
  // The failed seek is remembered until Close, which then discards the new file even though no
  // write was attempted.
  EXPECT_FALSE(file.Close()) << "a write step failed";
  EXPECT_EQ(ReadBytes(folder.Path("game.cm")), old);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"game.cm"});
}

TEST(CFileTest, CreateInAMissingFolderFails) {
  ScratchFolder folder;
  CFile file;
  CFileException error;
  EXPECT_FALSE(file.Open(folder.File("no/such/game.cm"), CFile::modeCreate | CFile::modeWrite, &error));
  EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
  // The same objects are used again after the failure: an empty path replaces the earlier cause
  // with badPath.
  EXPECT_FALSE(file.Open(CString(), CFile::modeRead, &error));
  EXPECT_EQ(error.m_cause, CFileException::badPath);
}

}  // namespace
