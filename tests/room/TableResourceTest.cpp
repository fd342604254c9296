// Table layouts read from the kind's folder: numbers, colours, switches,
// sizes from the pictures, and the values that fall back.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RoomTableFixture.h"
#include "lobby/room/CTableResource.h"
#include "platform/win32/Utf.h"

namespace {

class TableResourceTest : public ::testing::Test {
protected:
  // A copy of the generated folder whose two-chair layout is replaced.
  void WriteProbeLayout(const std::string& ini) {
    // Copying the kind anew also restores a picture that an earlier pass of a loop removed, so
    // cases do not affect one another. Config1V1.ini is the layout read for two chairs, which is
    // why the probes are loaded with 2.
    probe = folders.CopyKind("Probe");
    TableFolders::WriteFile(probe + "/Config1V1.ini", ini);
  }
  TableFolders folders;
  std::string probe;
};

// A run of digits is one number and other characters just end it, so a minus sign is dropped and
// "-5,7" reads as 5 and 7. Reading stops once the array is full, as with the third number of
// "a1b2c3". Entries that got no number are set to 0, which the starting value of -1 makes visible.
TEST(TableLayoutNumbers, AnythingButDigitsSeparates) {
  struct Case {
    const char16_t* text;
    int count;
    int first, second;
  } cases[] = {
      {u"12,30", 2, 12, 30}, {u"12 30", 2, 12, 30}, {u"(12;30)", 2, 12, 30}, {u"-5,7", 2, 5, 7},
      {u"", 0, 0, 0},        {u"7", 1, 7, 0},       {u"a1b2c3", 2, 1, 2},
  };
  for (const Case& c : cases) {
    int numbers[2] = {-1, -1};
    EXPECT_EQ(CTableResource::ReadLayoutNumber(c.text, numbers, 2), c.count) << Utf8FromUtf16(c.text);
    EXPECT_EQ(numbers[0], c.first) << Utf8FromUtf16(c.text);
    EXPECT_EQ(numbers[1], c.second) << Utf8FromUtf16(c.text);
  }
}

// The folder name is what stands before the first dot, so "Stone.wick.dll" gives "Stone". Names
// with a slash, a backslash or a colon are refused, as they could lead out of the work directory,
// and so are names with nothing before the dot.
TEST(TableKindFolder, ModuleNamesThatStayInsideTheWorkDirectory) {
  struct Case {
    const char16_t* module;
    bool ok;
    const char16_t* folder;
  } cases[] = {
      {u"Stonewick.exe", true, u"Stonewick"}, {u"Stonewick", true, u"Stonewick"},
      {u"Stone.wick.dll", true, u"Stone"},    {u"../Stonewick.exe", false, u""},
      {u"..", false, u""},                    {u"a/b.exe", false, u""},
      {u"a\\b.exe", false, u""},              {u"C:game.exe", false, u""},
      {u".exe", false, u""},                  {u"", false, u""},
      {nullptr, false, u""},
  };
  for (const Case& c : cases) {
    // The buffer starts out non-empty to show that a refusal also empties it, so a caller does not
    // go on with an old name.
    WCHAR folder[64] = {u'x'};
    EXPECT_EQ(CTableResource::GetKindFolder(c.module, folder, 64), c.ok)
        << (c.module ? Utf8FromUtf16(c.module) : std::string("null"));
    EXPECT_EQ(std::u16string(folder), std::u16string(c.folder));
  }
  // "Stonewick" needs ten characters with its terminator. A buffer that is too short is refused;
  // the name is not cut, since a shortened name could be another folder.
  WCHAR tiny[4];
  EXPECT_FALSE(CTableResource::GetKindFolder(u"Stonewick.exe", tiny, 4));
}

TEST_F(TableResourceTest, GeneratedLayoutsLoadWithTheirPlaces) {
  CTableResource two, four;
  ASSERT_TRUE(two.LoadTableResource(u"Stonewick", 2));
  ASSERT_TRUE(four.LoadTableResource(u"Stonewick", 4));
  EXPECT_EQ(two.m_SizeTable, CSize(180, 140));
  EXPECT_EQ(two.m_SizeChair, CSize(56, 56));
  // A chair's rectangle is its point from the layout plus the chair size taken from the picture:
  // (4, 42) plus 56 each way ends at (60, 98).
  EXPECT_EQ(two.m_rcChair[0], CRect(4, 42, 60, 98));
  EXPECT_EQ(two.m_rcChair[1], CRect(120, 42, 176, 98));
  EXPECT_TRUE(two.m_rcChair[2].IsRectEmpty());
  EXPECT_EQ(two.m_crName, RGB(255, 255, 255));
  EXPECT_EQ(two.m_wChairItemCount, 2);
  EXPECT_FALSE(two.m_bShowEnter);
  EXPECT_TRUE(four.m_bShowEnter);
  EXPECT_EQ(four.m_SizeEnter, CSize(40, 20));
  EXPECT_EQ(four.m_ptEnter, CPoint(70, 118));
  EXPECT_EQ(four.m_rcChair[3], CRect(124, 84, 180, 140));
  EXPECT_EQ(four.m_dwDrawStyle[1], 18u);
  // A missing [Color] key leaves black.
  EXPECT_EQ(four.m_crMember, 0u);
  EXPECT_FALSE(two.m_ImageReady.IsNull());
  EXPECT_EQ(two.m_ImageNumberNB.GetWidth(), 90);
  EXPECT_EQ(two.m_ImageLocker.GetHeight(), 25);
}

// Numbers that are missing count as 0, so "255,0" is plain red and an empty value is black. Values
// over 255 are not clamped but lose their higher bits: 300 - 256 = 44.
TEST_F(TableResourceTest, ColoursTakeTheLowBytesOfThreeNumbers) {
  WriteProbeLayout("[Color]\nColor_Name=255,0\nColor_Member=\nColor_Master=300,0,0\n");
  CTableResource layout;
  ASSERT_TRUE(layout.LoadTableResource(u"Probe", 2));
  EXPECT_EQ(layout.m_crName, RGB(255, 0, 0));
  EXPECT_EQ(layout.m_crMember, RGB(0, 0, 0));
  EXPECT_EQ(layout.m_crMaster, RGB(44, 0, 0));
}

// ShowEnter is off and ShowTableID is on when the file is silent. Testing both shows that a value
// other than 1 means off and does not fall back to the default.
TEST_F(TableResourceTest, SwitchesAreOnOnlyForOne) {
  struct Case {
    const char* value;
    bool on;
  } cases[] = {{"1", true}, {"2", false}, {"0", false}, {"yes", false}};
  for (const Case& c : cases) {
    WriteProbeLayout(std::string("[Attribute]\nShowEnter=") + c.value + "\nShowTableID=" + c.value + "\n");
    CTableResource layout;
    ASSERT_TRUE(layout.LoadTableResource(u"Probe", 2)) << c.value;
    EXPECT_EQ(layout.m_bShowEnter, c.on) << c.value;
    EXPECT_EQ(layout.m_bShowTableID, c.on) << c.value;
  }
}

// Each of the two switches alone is enough to skip the chair, name and ready keys, which then stay
// zero. The last layout has the same chair key with both switches at their defaults and does read
// it: "-5,7" becomes the point (5, 7), and 56 by 56 is added.
TEST_F(TableResourceTest, WithoutUsersOrTablesNoChairKeyIsRead) {
  const char* layouts[] = {
      "[Attribute]\nShowUser=0\n[Position]\nPoint_Chair1=-5,7\nRect_Name1=1,2,3,4\nPoint_Ready1=9,9\n",
      "[Attribute]\nShowTable=0\n[Position]\nPoint_Chair1=-5,7\nRect_Name1=1,2,3,4\nPoint_Ready1=9,9\n",
  };
  for (const char* ini : layouts) {
    WriteProbeLayout(ini);
    CTableResource layout;
    ASSERT_TRUE(layout.LoadTableResource(u"Probe", 2)) << ini;
    EXPECT_TRUE(layout.m_rcChair[0].IsRectNull()) << ini;
    EXPECT_TRUE(layout.m_rcName[0].IsRectNull()) << ini;
    EXPECT_EQ(layout.m_ptReady[0], CPoint(0, 0)) << ini;
  }
  WriteProbeLayout("[Position]\nPoint_Chair1=-5,7\n");
  CTableResource layout;
  ASSERT_TRUE(layout.LoadTableResource(u"Probe", 2));
  EXPECT_EQ(layout.m_rcChair[0], CRect(5, 7, 61, 63));
}

// The layout file is optional, unlike the pictures. Sizes still come from the pictures, but no
// places are known, so the chairs sit at (0, 0).
TEST_F(TableResourceTest, AMissingLayoutFileTakesEveryDefault) {
  probe = folders.CopyKind("Probe");
  std::filesystem::remove(probe + "/Config1V1.ini");
  CTableResource layout;
  ASSERT_TRUE(layout.LoadTableResource(u"Probe", 2));
  EXPECT_TRUE(layout.m_bShowUser && layout.m_bShowChair && layout.m_bShowTable && layout.m_bShowFocus);
  EXPECT_TRUE(layout.m_bShowTableID && layout.m_bRenderImage);
  EXPECT_FALSE(layout.m_bShowEnter || layout.m_bCustomUser);
  EXPECT_EQ(layout.m_wTableItemCount, 2);
  EXPECT_EQ(layout.m_wChairItemCount, 2);
  EXPECT_EQ(layout.m_SizeTable, CSize(180, 140));
  EXPECT_EQ(layout.m_rcChair[1], CRect(0, 0, 56, 56));
}

// The counts divide the picture's size, so 0 has to be replaced. The table picture is 360 wide:
// with the default count of 2 an item is 180 wide, with 1 it is the full 360.
TEST_F(TableResourceTest, ZeroCountsReadAsOne) {
  WriteProbeLayout("[Attribute]\nTableItemCount=0\nTableGenreCount=0\nChairGenreCount=0\n");
  CTableResource layout;
  ASSERT_TRUE(layout.LoadTableResource(u"Probe", 2));
  EXPECT_EQ(layout.m_wTableItemCount, 1);
  EXPECT_EQ(layout.m_SizeTable, CSize(360, 140));
  EXPECT_EQ(layout.m_SizeChair, CSize(56, 56));
}

// Whether a picture is required depends on the switches and their defaults. Chair.png is needed
// unless ShowChair=0, while Enter.png is needed only after ShowEnter=1. The ground is not required
// in either case, because it has a replacement.
TEST_F(TableResourceTest, PicturesTheSwitchesAskForAreRequired) {
  struct Case {
    const char* removed;
    const char* ini;
    bool ok;
  } cases[] = {
      {"Table.png", "", false},
      {"Chair.png", "", false},
      {"Chair.png", "[Attribute]\nShowChair=0\n", true},
      {"Enter.png", "[Attribute]\nShowEnter=1\n", false},
      {"Enter.png", "", true},
      {"Ground.bmp", "", true},
      {"CustomUser.png", "[Attribute]\nCustomUser=1\n", false},
  };
  for (const Case& c : cases) {
    WriteProbeLayout(c.ini);
    std::filesystem::remove(probe + "/" + c.removed);
    CTableResource layout;
    EXPECT_EQ(layout.LoadTableResource(u"Probe", 2), c.ok) << c.removed << " " << c.ini;
  }
}

// The width tells the two bitmaps apart: 50 for the program's own, 60 for the generated one.
TEST_F(TableResourceTest, AMissingGroundFallsBackToTheProgramBitmap) {
  probe = folders.CopyKind("Probe");
  std::filesystem::remove(probe + "/Ground.bmp");
  CTableResource layout;
  ASSERT_TRUE(layout.LoadTableResource(u"Probe", 2));
  EXPECT_EQ(layout.m_ImageGround.GetWidth(), 50);
  EXPECT_EQ(layout.m_ImageGround.GetHeight(), 50);
  // So does a folder in its place.
  std::filesystem::create_directory(probe + "/Ground.bmp");
  CTableResource overFolder;
  ASSERT_TRUE(overFolder.LoadTableResource(u"Probe", 2));
  EXPECT_EQ(overFolder.m_ImageGround.GetWidth(), 50);
  CTableResource generated;
  ASSERT_TRUE(generated.LoadTableResource(u"Stonewick", 2));
  EXPECT_EQ(generated.m_ImageGround.GetWidth(), 60);
}

// The picture is a copy of the chair's, 56 high. Its genres are stacked vertically, so two of them
// leave 56 / 2 = 28 for one.
TEST_F(TableResourceTest, CustomUserPictureGivesTheChairSize) {
  probe = folders.CopyKind("Probe");
  std::filesystem::copy_file(probe + "/Chair.png", probe + "/CustomUser.png");
  TableFolders::WriteFile(probe + "/Config1V1.ini", "[Attribute]\nCustomUser=1\nUserGenreCount=2\n");
  CTableResource layout;
  ASSERT_TRUE(layout.LoadTableResource(u"Probe", 2));
  EXPECT_EQ(layout.m_SizeChair, CSize(56, 28));
}

// The loader checks the name itself and does not rely on GetKindFolder having been called. It
// expects the bare folder name, so a module name with its extension is refused too.
TEST_F(TableResourceTest, FoldersThatLeaveTheWorkDirectoryAreRefused) {
  CTableResource layout;
  for (const char16_t* folder : {u"../Stonewick", u"Stone/wick", u"..", u"", u"Stonewick.exe"})
    EXPECT_FALSE(layout.LoadTableResource(folder, 2)) << Utf8FromUtf16(folder);
  EXPECT_FALSE(layout.LoadTableResource(nullptr, 2));
}

// The ground is already merged into m_ImageTable after loading, so drawing a table needs no
// separate pass for it. The ground repeats every 60 pixels across, so x = 90 in the table is
// compared with x = 30 in the ground.
TEST_F(TableResourceTest, CompositionPutsTheTableOnTheGround) {
  CTableResource layout;
  ASSERT_TRUE(layout.LoadTableResource(u"Stonewick", 2));
  // The table picture's corner is transparent: the ground shows there.
  const COLORREF corner = layout.m_ImageTable.GetPixel(0, 0);
  const COLORREF ground = layout.m_ImageGround.GetPixel(0, 0);
  EXPECT_EQ(corner, ground);
  // Its middle is the board, not the ground.
  EXPECT_NE(layout.m_ImageTable.GetPixel(90, 70), layout.m_ImageGround.GetPixel(30, 10));
}

} // namespace
