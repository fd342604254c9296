// Animated pictures in a CRichEditCtrlEx on the virtual clock: frames shown
// by pixels at the picture's place, frame ticks from delays, the width cap,
// only pictures in view advancing, removal, the picture queue and its lock,
// and the class object's registration.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "image/PictorelLibrary.h"
#include "image/vazadazu/COleImage.h"
#include "image/vazadazu/CRichEditCtrlEx.h"
#include "image/vazadazu/Vazadazu.h"
#include "platform/atl/CComPtr.h"
#include "platform/com/IClassFactory.h"
#include "platform/com/ObjBase.h"
#include "platform/mfc/TemporaryWrappers.h"
#include "platform/win32/Clock.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/Utf.h"
#include "tests/image/GifBuilder.h"

namespace {

// Puts small generated GIFs into a rich edit control, moves a virtual clock forward, and compares
// pixels and tick counters with what the frame delays call for. Inserted pictures enter a static
// queue shared by all controls, and creating them needs the class registered with COM, so both are
// state that outlives a single control. SetUp registers before anything is inserted. TearDown
// destroys the windows first, which releases the pictures, and then expects the queue to be empty.
// Painting happens when messages are pumped, so a pixel is read after a pump.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// Differs from every palette colour, so a pixel in it means that no picture was drawn there.
constexpr COLORREF kPaper = RGB(250, 240, 200);
// The last argument of Fill is an index into this list: 1 draws red and 2 draws blue.
const std::vector<COLORREF> kPalette = {kWhite, kRed, kBlue, RGB(0, 255, 0)};

// The queue's lock is free for another thread.
bool QueueLockIsFree() {
  // Asks from a second thread because a critical section lets its owner enter again, so a lock
  // still held by the test thread would look free from here. The zero timeout makes it a single
  // try, and the join comes before the result is read.
  bool free = false;
  std::thread other([&] {
    free = CRichEditCtrlEx::ms_CriticalSection.Lock(0);
    if (free) CRichEditCtrlEx::ms_CriticalSection.Unlock();
  });
  other.join();
  return free;
}

class AnimatedPictureTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_NE(PictorelLibrary::GdiplusToken(), 0u);
    // Timers follow this clock, so pictures advance through Tick and not through the time a test
    // takes.
    SetVirtualClock(true);
    // The process id keeps test programs running at the same time out of each other's files.
    m_folder = std::filesystem::temp_directory_path() / ("vazadazu_" + std::to_string(getpid()));
    std::filesystem::create_directories(m_folder);
    ASSERT_EQ(RegisterAtlModule(), S_OK);
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"pictures", WS_POPUP | WS_VISIBLE, CRect(50, 50, 650, 450), nullptr, 0));
    ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_MULTILINE, CRect(10, 10, 510, 310), &parent, 100));
    edit.SetBkgndColor(kPaper);
    Pump();
  }
  // The order matters: destroying the control releases its pictures, and the queue check then
  // shows that none is left for the next test. The folder goes last.
  void TearDown() override {
    edit.DestroyWindow();
    parent.DestroyWindow();
    Pump();
    EXPECT_EQ(RevokeAtlModule(), S_OK);
    EXPECT_EQ(CRichEditCtrlEx::ms_OleImageQueue.m_nElementCount, 0);
    DeleteTemporaryWrappers();
    std::filesystem::remove_all(m_folder);
  }
  static void Pump() { PumpPendingMessages(); }
  // One timer period of virtual time, handled.
  static void Tick(int ticks = 1) {
    // Each period is pumped on its own. Timer messages that are due together merge into one, so
    // advancing several periods before a single pump would count fewer ticks.
    for (int i = 0; i < ticks; ++i) {
      AdvanceVirtualClock(COleImage::kTickMs);
      Pump();
    }
  }
  std::u16string Write(const char* name, const GifBuilder& gif) {
    const std::string path = (m_folder / name).string();
    EXPECT_TRUE(gif.Write(path));
    return Utf16FromUtf8(path);
  }
  // A 20 x 20 picture, red then blue, each for the delay.
  std::u16string RedBlue(const char* name, WORD delay = 10) {
    return Write(name, GifBuilder(20, 20, kPalette).Control(delay, 1).Fill(0, 0, 20, 20, 1).Control(delay, 1).Fill(0, 0, 20, 20, 2));
  }
  // The colour at the middle of the picture whose character is at cp (the
  // picture stands on its line's baseline, its line no taller than it).
  COLORREF PictureColor(int cp, int size = 20) {
    // A rich edit takes the address of a point in wParam and the character index in lParam, and
    // writes the position into the point.
    POINTL at{};
    edit.SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), cp);
    HDC dc = ::GetDC(edit.m_hWnd);
    // Takes the pixel 10 to the right and 10 down for the default size of 20. It is read from the
    // window as painted, so pending painting must be pumped first.
    const COLORREF color = ::GetPixel(dc, at.x + size / 2, at.y + size / 2);
    ::ReleaseDC(edit.m_hWnd, dc);
    return color;
  }
  // The oldest picture is at 0 and the newest at QueueCount() - 1; the index must lie in that
  // range.
  COleImage* Queued(int index) { return CRichEditCtrlEx::ms_OleImageQueue.m_pData[index]; }
  int QueueCount() { return CRichEditCtrlEx::ms_OleImageQueue.m_nElementCount; }

  std::filesystem::path m_folder;
  CWnd parent;
  CRichEditCtrlEx edit;
};

TEST_F(AnimatedPictureTest, AnInsertedPictureAdvancesWithTimeAndStopsWhenRemoved) {
  ASSERT_TRUE(edit.InsertImage(RedBlue("redblue.gif").c_str()));
  ASSERT_EQ(QueueCount(), 1);
  EXPECT_EQ(edit.GetTextLength(), 1);
  Pump();
  // Delay 10: three ticks a frame.
  EXPECT_EQ(Queued(0)->GetTotalTicks(), 6);
  EXPECT_EQ(PictureColor(0), kRed);
  Tick(2);
  EXPECT_EQ(PictureColor(0), kRed);
  // The third tick completes the red frame's three, so blue shows from here.
  Tick();
  EXPECT_EQ(PictureColor(0), kBlue);
  Tick(2);
  EXPECT_EQ(PictureColor(0), kBlue);
  // The sixth tick reaches the total of 6, and the animation starts again with red.
  Tick();
  EXPECT_EQ(PictureColor(0), kRed);

  // Removing its character releases the picture: it leaves the queue and
  // nothing is drawn there any more.
  edit.SetSel(0, 1);
  edit.ReplaceSel(u"");
  EXPECT_EQ(QueueCount(), 0);
  // Four ticks are more than one frame lasts, so a picture still running would have painted by
  // now.
  Tick(4);
  EXPECT_EQ(PictureColor(0), kPaper);
  EXPECT_TRUE(QueueLockIsFree());
}

TEST_F(AnimatedPictureTest, OnlyPicturesInViewAdvance) {
  ASSERT_TRUE(edit.InsertImage(RedBlue("top.gif").c_str()));
  std::u16string lines;
  // Sixty lines are more than the 300 pixel high control shows, so the two pictures are not in
  // view together.
  for (int i = 0; i < 60; ++i) lines += u"line\r";
  edit.SetSel(-1, -1);
  edit.ReplaceSel(lines.c_str());
  ASSERT_TRUE(edit.InsertImage(RedBlue("bottom.gif").c_str()));
  edit.SetSel(0, 0);
  edit.SendMessage(WM_VSCROLL, SB_TOP);
  Pump();
  ASSERT_EQ(QueueCount(), 2);
  COleImage* top = Queued(0);
  COleImage* bottom = Queued(1);
  // Four ticks stay below the total of 6, so the counter has not wrapped and can be compared
  // directly.
  Tick(4);
  EXPECT_EQ(top->GetCurrentTick(), 4);
  EXPECT_EQ(bottom->GetCurrentTick(), 0);
  // Scrolled to the end, the first picture is out of view.
  edit.SendMessage(WM_VSCROLL, SB_BOTTOM);
  Pump();
  Tick(2);
  // A picture out of view keeps its tick; it is neither reset nor made to catch up.
  EXPECT_EQ(top->GetCurrentTick(), 4);
  EXPECT_EQ(bottom->GetCurrentTick(), 2);
  // A hidden control advances nothing.
  edit.ShowWindow(SW_HIDE);
  Tick(2);
  EXPECT_EQ(bottom->GetCurrentTick(), 2);
}

TEST_F(AnimatedPictureTest, FrameDelaysBecomeTicks) {
  struct Case {
    WORD delay;
    int ticks;
  };
  // GIF delays are hundredths of a second. 100 is 1000 ms and gives 25 ticks, so a tick is 40 ms;
  // 10 is 100 ms, or 2.5 ticks, and becomes 3. Short delays, zero included, still get one tick.
  const Case cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {10, 3}, {100, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    ASSERT_TRUE(edit.InsertImage(RedBlue(("delay" + std::to_string(c.delay) + ".gif").c_str(), c.delay).c_str()));
    // The picture just inserted is the last in the queue, and those of the earlier rounds are
    // still before it.
    COleImage* picture = Queued(QueueCount() - 1);
    EXPECT_EQ(picture->GetFrameCount(), 2);
    // Both frames have the same delay, so the total is twice the frame's ticks: delay 100 gives
    // 50.
    EXPECT_EQ(picture->GetTotalTicks(), 2 * c.ticks);
  }
}

TEST_F(AnimatedPictureTest, ASingleFramePictureDrawsAndNeverRepaints) {
  ASSERT_TRUE(edit.InsertImage(Write("still.gif", GifBuilder(20, 20, kPalette).Fill(0, 0, 20, 20, 2)).c_str()));
  Pump();
  COleImage* picture = Queued(0);
  EXPECT_EQ(picture->GetFrameCount(), 1);
  EXPECT_EQ(picture->GetTotalTicks(), 1);
  EXPECT_EQ(PictureColor(0), kBlue);
  RECT dirty{};
  Tick(5);
  EXPECT_FALSE(::GetUpdateRect(edit.m_hWnd, &dirty, FALSE));
  // With one frame there is nothing to advance to, so the tick stays at 0 even though the picture
  // is in view.
  EXPECT_EQ(picture->GetCurrentTick(), 0);
  EXPECT_EQ(PictureColor(0), kBlue);
}

TEST_F(AnimatedPictureTest, WidePicturesAreCappedAt400Pixels) {
  ASSERT_TRUE(edit.InsertImage(Write("wide.gif", GifBuilder(800, 300, kPalette).Fill(0, 0, 800, 300, 1)).c_str()));
  ATL::CComPtr<IOleObject> object;
  ASSERT_EQ(static_cast<IOleImage*>(Queued(0))->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object)), S_OK);
  SIZEL extent{};
  ASSERT_EQ(object->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
  // Height shrinks by the same factor as width: 400 / 800 is one half, so 300 becomes 150. Extents
  // are in HIMETRIC units and are turned back into pixels here.
  EXPECT_EQ(PixelsFromHimetric(extent.cx), 400);
  EXPECT_EQ(PixelsFromHimetric(extent.cy), 150);
  edit.SetSel(-1, -1);
  // A character behind the picture gives a second position; the distance between both is the width
  // that the picture really takes in the line.
  edit.ReplaceSel(u"x");
  POINTL before{};
  POINTL after{};
  edit.SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&before), 0);
  edit.SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&after), 1);
  EXPECT_EQ(after.x - before.x, 400);
}

TEST_F(AnimatedPictureTest, FindFirstObjectSearchesByPosition) {
  const std::u16string path = RedBlue("find.gif");
  for (const char16_t* text : {u"ab", u"cd", u"ef"}) {
    // Moves to the end, so each round appends two letters and a picture, which counts as one
    // character.
    edit.SetSel(-1, -1);
    edit.ReplaceSel(text);
    ASSERT_TRUE(edit.InsertImage(path.c_str()));
  }
  // Objects at 2, 5 and 8.
  struct Case {
    int cp;
    int index;
  };
  const Case cases[] = {{0, 0}, {2, 0}, {3, 1}, {5, 1}, {6, 2}, {8, 2}, {9, 3}, {100, 3}};
  // The result is the index of the first object at or after cp. For cp 3 that is the object at 5,
  // index 1; behind the last object it is the count, 3.
  for (const Case& c : cases) EXPECT_EQ(edit.FindFirstObject(c.cp, 3), c.index) << c.cp;
}

TEST_F(AnimatedPictureTest, TheQueueKeepsFiftyBeforeEachInsertion) {
  const std::u16string path = RedBlue("many.gif");
  for (int i = 0; i < 51; ++i) ASSERT_TRUE(edit.InsertImage(path.c_str()));
  // Trimming comes before the append. The 51st insertion found 50 pictures, dropped none and left
  // 51.
  ASSERT_EQ(QueueCount(), 51);
  COleImage* first = Queued(0);
  COleImage* second = Queued(1);
  EXPECT_FALSE(first->IsReleased());
  // The 52nd insertion trims the queue to 50, then appends.
  ASSERT_TRUE(edit.InsertImage(path.c_str()));
  EXPECT_EQ(QueueCount(), 51);
  // The text still holds a reference to the dropped picture, so the object can be asked although
  // its frames are unloaded.
  EXPECT_TRUE(first->IsReleased());
  EXPECT_EQ(first->GetFrameCount(), 0);
  EXPECT_EQ(Queued(0), second);
  EXPECT_FALSE(second->IsReleased());
  // The unloaded picture stays in the text, drawing nothing.
  EXPECT_EQ(edit.GetTextLength(), 52);
  Pump();
  EXPECT_EQ(PictureColor(0), kPaper);
  EXPECT_EQ(PictureColor(1), kRed);
  EXPECT_TRUE(QueueLockIsFree());
}

TEST_F(AnimatedPictureTest, FailedInsertionsInsertNothingAndLeaveTheLock) {
  EXPECT_FALSE(edit.InsertImage(Utf16FromUtf8((m_folder / "missing.gif").string()).c_str()));
  EXPECT_TRUE(QueueLockIsFree());
  const std::u16string path = RedBlue("ok.gif");
  // Takes the class away, so that a readable file fails at creating the object, a later step than
  // the missing file above.
  ASSERT_EQ(RevokeAtlModule(), S_OK);
  EXPECT_FALSE(edit.InsertImage(path.c_str()));
  EXPECT_TRUE(QueueLockIsFree());
  EXPECT_EQ(edit.GetTextLength(), 0);
  EXPECT_EQ(QueueCount(), 0);
  // Registering again makes the same file insertable, which ties the failure to the class and not
  // to the picture.
  ASSERT_EQ(RegisterAtlModule(), S_OK);
  EXPECT_TRUE(edit.InsertImage(path.c_str()));
  EXPECT_EQ(QueueCount(), 1);
}

TEST_F(AnimatedPictureTest, RegistrationMakesTheClassObjectAvailable) {
  ATL::CComPtr<IClassFactory> factory;
  ASSERT_EQ(CoGetClassObject(CLSID_OleImage, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(&factory)),
            S_OK);
  ATL::CComPtr<IOleImage> image;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IOleImage, reinterpret_cast<void**>(&image)), S_OK);
  ATL::CComPtr<IOleObject> object;
  ASSERT_EQ(image.QueryInterface(IID_IOleObject, &object), S_OK);
  CLSID clsid{};
  ASSERT_EQ(object->GetUserClassID(&clsid), S_OK);
  EXPECT_TRUE(clsid == CLSID_OleImage);
  // Starts at a value other than the expected one, so the zero below must have been written by the
  // call.
  UINT infos = 9;
  EXPECT_EQ(image->GetTypeInfoCount(&infos), S_OK);
  EXPECT_EQ(infos, 0u);
  ATL::CComPtr<IUnknown> aggregate;
  // A non-null first argument asks for aggregation, which the class refuses.
  EXPECT_EQ(factory->CreateInstance(image, IID_IUnknown, reinterpret_cast<void**>(&aggregate)), CLASS_E_NOAGGREGATION);
  // A second registration while registered adds none: one revoke ends it.
  EXPECT_EQ(RegisterAtlModule(), S_OK);
  EXPECT_EQ(RevokeAtlModule(), S_OK);
  ATL::CComPtr<IClassFactory> gone;
  EXPECT_EQ(CoGetClassObject(CLSID_OleImage, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(&gone)),
            REGDB_E_CLASSNOTREG);
  // Revoking with nothing registered is no error.
  EXPECT_EQ(RevokeAtlModule(), S_OK);
  // Objects made before the revoke live on.
  EXPECT_EQ(object->GetUserClassID(&clsid), S_OK);
  // Leaves the module registered, as SetUp did.
  ASSERT_EQ(RegisterAtlModule(), S_OK);
}

TEST_F(AnimatedPictureTest, TheRepaintTimerRunsUntilTheControlShows) {
  edit.ShowWindow(SW_HIDE);
  edit.SetTimer(CRichEditCtrlEx::kRepaintTimer, 40);
  // The hidden control lets the timer run on. On the first tick after it is shown, the timer ends
  // itself, so KillTimer finds none.
  Tick(3);
  edit.ShowWindow(SW_SHOW);
  Tick();
  // Killed by its last tick.
  EXPECT_FALSE(edit.KillTimer(CRichEditCtrlEx::kRepaintTimer));
  // Still hidden: it keeps running.
  edit.ShowWindow(SW_HIDE);
  edit.SetTimer(CRichEditCtrlEx::kRepaintTimer, 40);
  Tick(3);
  EXPECT_TRUE(edit.KillTimer(CRichEditCtrlEx::kRepaintTimer));
}

TEST_F(AnimatedPictureTest, TheBackgroundIsTheControlsColour) {
  Pump();
  HDC dc = ::GetDC(edit.m_hWnd);
  // The control is empty, so this point inside it shows plain background.
  EXPECT_EQ(::GetPixel(dc, 250, 200), kPaper);
  ::ReleaseDC(edit.m_hWnd, dc);
  edit.SetBkgndColor(kWhite);
  Pump();
  dc = ::GetDC(edit.m_hWnd);
  EXPECT_EQ(::GetPixel(dc, 250, 200), kWhite);
  ::ReleaseDC(edit.m_hWnd, dc);
}

} // namespace
