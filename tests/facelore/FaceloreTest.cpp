/*
 * Drives the face and logo drawing components, the store of custom faces on disk and the picker
 * windows through their public calls, and judges the drawing by reading pixels back from in-memory
 * canvases. Small helpers turn a canvas into a comparable vector and make repeatable 48 by 48
 * pictures from a seed, so a picture can be followed from its source array to a canvas or a file.
 * Tests of the store build a FaceloreFolders before the manager, because the environment it sets
 * decides where the files land. Tests of the modal picker queue their button answers before the
 * call that runs the dialog.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "lobby/shell/CFaceItemControlHelper.h"
#include "lobby/shell/CFaceSelectControlHelper.h"
#include "lobby/shell/CLogoItemControlHelper.h"
#include "platform/facelore/CCustomFaceManager.h"
#include "platform/facelore/CDlgFaceSelect.h"
#include "platform/facelore/CFaceItemSelectWnd.h"
#include "platform/facelore/CFaceItemView.h"
#include "platform/win32/ModalScript.h"
#include "tests/platform/Canvas.h"
#include "tests/facelore/FaceloreFolders.h"

namespace {

// Side of a face or logo in pixels. The tests check that the components report the same size, and
// a custom picture is an array of 48 * 48 = 2304 pixels in this size.
constexpr int kFace = 48;

CDC* DcOf(const Canvas& canvas) { return CDC::FromHandle(canvas.dc()); }

// Returns a copy, so the result outlives the canvas. Pixels are taken as one contiguous run, so
// width and height must be those of the whole canvas; a smaller width would not cut out a
// rectangle.
std::vector<DWORD> Bits(const Canvas& canvas, int width, int height) {
  return std::vector<DWORD>(canvas.bits(), canvas.bits() + width * height);
}

// Distinct pixels, with a fourth byte that is not an opacity.
std::array<DWORD, kFace * kFace> Pattern(DWORD seed) {
  std::array<DWORD, kFace * kFace> pixels{};
  // 40503 is odd, so its multiples stay distinct modulo 2^24 for the 2304 indices, and another
  // seed shifts the whole run. The mask leaves the top byte zero, which is why later comparisons
  // mask the canvas pixel with 0xFFFFFF too.
  for (int i = 0; i < kFace * kFace; ++i)
    pixels[i] = (seed * 2654435761u + DWORD(i) * 40503u) & 0x00FFFFFF;
  return pixels;
}

// Ignores the top byte. Only equality of the three channels matters, so the order of red and blue
// in the pixel has no influence.
bool IsGrey(DWORD pixel) {
  const DWORD b = pixel & 0xFF, g = (pixel >> 8) & 0xFF, r = (pixel >> 16) & 0xFF;
  return r == g && g == b;
}

class FaceItemControlTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure here makes the test framework skip the test body, so the tests can use the
    // helper without checking it again.
    ASSERT_TRUE(m_Helper.CreateComponent()) << Utf8FromUtf16(m_Helper.GetErrorDescribe());
  }
  // Each call starts from a fresh white canvas, so two results differ only by what was drawn and
  // can be compared whole. The check inside is an EXPECT because ASSERT cannot be used in a
  // function that returns a value.
  std::vector<DWORD> DrawSystem(WORD face, bool offline) {
    Canvas canvas(kFace, kFace, RGB(255, 255, 255));
    EXPECT_TRUE(offline ? m_Helper->DrawFaceOffLine(DcOf(canvas), 0, 0, face)
                        : m_Helper->DrawFaceNormal(DcOf(canvas), 0, 0, face));
    return Bits(canvas, kFace, kFace);
  }
  CFaceItemControlHelper m_Helper;
};

TEST(FaceloreModule, AnswersItsInterfacesAndRefusesOthers) {
  CFaceItemControlHelper faces;
  ASSERT_TRUE(faces.CreateComponent());
  EXPECT_NE(faces->QueryInterface(IID_IUnknownEx, VER_IUnknownEx), nullptr);
  // The version is the one accepted above, so the refusal can only come from the foreign interface
  // id.
  EXPECT_EQ(faces->QueryInterface(IID_IFaceSelectControl, VER_IUnknownEx), nullptr);
  CFaceSelectControlHelper picker;
  ASSERT_TRUE(picker.CreateComponent());
  EXPECT_EQ(picker->QueryInterface(IID_IFaceItemControl, VER_IUnknownEx), nullptr);

  // Each creation function answers only its own interface and version.
  EXPECT_EQ(CreateFaceItemControl(&IID_IFaceSelectControl, VER_IUnknownEx), nullptr);
  EXPECT_EQ(CreateFaceSelectControl(&IID_IFaceItemControl, VER_IUnknownEx), nullptr);
  EXPECT_EQ(CreateFaceItemControl(&IID_IFaceItemControl, 0x02010100), nullptr);
  // A null id is answered with null, so the pointer has to be tested before the id is read.
  EXPECT_EQ(CreateFaceItemControl(nullptr, VER_IUnknownEx), nullptr);
  EXPECT_EQ(CreateLogoItemControl(&IID_IFaceItemControl, VER_IUnknownEx), nullptr);
  EXPECT_EQ(CreateLogoItemControl(&IID_ILogoItemControl, 0x02010100), nullptr);
  EXPECT_EQ(CreateLogoItemControl(nullptr, VER_IUnknownEx), nullptr);
}

TEST(LogoItemControl, DrawsFramedSystemAndCustomLogos) {
  CLogoItemControlHelper logos;
  ASSERT_TRUE(logos.CreateComponent()) << Utf8FromUtf16(logos.GetErrorDescribe());
  EXPECT_EQ(logos->QueryInterface(IID_IFaceItemControl, VER_IUnknownEx), nullptr);
  const SIZE size = logos->GetLogoItemSize();
  EXPECT_EQ(size.cx, kFace);
  EXPECT_EQ(size.cy, kFace);

  Canvas frame(60, 60, RGB(255, 255, 255));
  ASSERT_TRUE(logos->DrawLogoItemFrame(DcOf(frame), 6, 6));
  // With the logo's place at (6, 6), the frame must paint (5, 5) just outside it and leave (6, 6)
  // free for the logo itself.
  EXPECT_NE(frame.Color(5, 5), RGB(255, 255, 255));
  EXPECT_EQ(frame.Color(6, 6), RGB(255, 255, 255));

  const auto drawSystem = [&](WORD logo) {
    Canvas canvas(kFace, kFace, RGB(255, 255, 255));
    EXPECT_TRUE(logos->DrawSystemLogo(DcOf(canvas), 0, 0, logo));
    return Bits(canvas, kFace, kFace);
  };
  // White in the canvas's own pixel format, so that it can be compared directly with what Bits
  // returns.
  const std::vector<DWORD> blank(kFace * kFace, PixelFromColor(RGB(255, 255, 255)));
  EXPECT_NE(drawSystem(0), blank);
  EXPECT_NE(drawSystem(1), drawSystem(0));

  const auto pixels = Pattern(3);
  // The canvas is just high enough: at (1, 2) the logo covers x 1 to 48 and y 2 to 49. The first
  // and last source pixels are therefore looked for at (1, 2) and (48, 49), which shows both the
  // offset and the row order.
  Canvas custom(50, 50, RGB(255, 255, 255));
  ASSERT_TRUE(logos->DrawCustomLogo(DcOf(custom), 1, 2, pixels.data()));
  EXPECT_EQ(custom.Pixel(1, 2) & 0xFFFFFF, pixels[0]);
  EXPECT_EQ(custom.Pixel(1 + kFace - 1, 2 + kFace - 1) & 0xFFFFFF, pixels[kFace * kFace - 1]);
  EXPECT_FALSE(logos->DrawCustomLogo(DcOf(custom), 0, 0, nullptr));
}

TEST_F(FaceItemControlTest, SheetHoldsDistinctFacesAndGreyVariants) {
  const WORD count = m_Helper->GetFaceCount();
  // Fatal on failure, because the draws below rely on the faces 3 and 6 being there.
  ASSERT_GE(count, CFaceItemSelectWnd::BASIC_FACE_COUNT);
  const SIZE size = m_Helper->GetFaceItemSize();
  EXPECT_EQ(size.cx, kFace);
  EXPECT_EQ(size.cy, kFace);

  const std::vector<DWORD> first = DrawSystem(0, false);
  const std::vector<DWORD> blank(kFace * kFace, PixelFromColor(RGB(255, 255, 255)));
  EXPECT_NE(first, blank);
  EXPECT_NE(DrawSystem(6, false), first);
  EXPECT_NE(DrawSystem(WORD(count - 1), false), blank);
  // Past the last face the first one is drawn.
  EXPECT_EQ(DrawSystem(count, false), first);
  // The count is itself a WORD, so 0xFFFF lies past the last face whatever the sheet holds.
  EXPECT_EQ(DrawSystem(0xFFFF, false), first);

  const std::vector<DWORD> offline = DrawSystem(3, true);
  // The inequality shows that face 3 has colour to lose; without it, a face that is grey already
  // would pass the loop below. The white background is grey as well, so the whole canvas can be
  // tested.
  EXPECT_NE(offline, DrawSystem(3, false));
  for (DWORD pixel : offline)
    ASSERT_TRUE(IsGrey(pixel)) << std::hex << pixel;
}

TEST_F(FaceItemControlTest, StretchedSystemFaceFillsItsSize) {
  Canvas canvas(100, 100, RGB(255, 255, 255));
  // The square covers 2 to 97 in both directions. Drawn unscaled it would end at 49 and leave the
  // two probes at x 50 white, so they show that the face was really stretched.
  ASSERT_TRUE(m_Helper->DrawFaceNormal(DcOf(canvas), 2, 2, 96, 96, 1));
  // The face is a disc: its centre is painted, the corners of the canvas
  // outside the drawn square are not.
  EXPECT_NE(canvas.Color(50, 50), RGB(255, 255, 255));
  EXPECT_NE(canvas.Color(50, 5), RGB(255, 255, 255));
  EXPECT_EQ(canvas.Color(99, 99), RGB(255, 255, 255));
}

TEST_F(FaceItemControlTest, CustomFacesAreCopiedOrGreyedPixelForPixel) {
  const auto pixels = Pattern(7);
  Canvas normal(60, 60, RGB(255, 255, 255));
  ASSERT_TRUE(m_Helper->DrawFaceNormal(DcOf(normal), 5, 6, pixels.data()));
  Canvas offline(60, 60, RGB(255, 255, 255));
  ASSERT_TRUE(m_Helper->DrawFaceOffLine(DcOf(offline), 5, 6, pixels.data()));
  for (int y = 0; y < kFace; ++y) {
    for (int x = 0; x < kFace; ++x) {
      // Source rows run from the top down, 48 pixels each: the pixel for x 2, y 1 is number 50 and
      // must appear at (7, 7) on the canvas.
      const DWORD source = pixels[y * kFace + x];
      ASSERT_EQ(normal.Pixel(x + 5, y + 6) & 0xFFFFFF, source) << x << "," << y;
      // The expected grey comes from the class's own conversion, so this checks that drawing
      // applies it to each pixel, not the formula itself.
      ASSERT_EQ(offline.Pixel(x + 5, y + 6) & 0xFFFFFF, CustomFacePicture::GreyPixel(source) & 0xFFFFFF);
    }
  }
  // The face covers x 5 to 52; its neighbours at 4 and 53 must be untouched.
  EXPECT_EQ(normal.Color(4, 6), RGB(255, 255, 255));
  EXPECT_EQ(normal.Color(5 + kFace, 6), RGB(255, 255, 255));
  EXPECT_FALSE(m_Helper->DrawFaceNormal(DcOf(normal), 0, 0, static_cast<const DWORD*>(nullptr)));
}

TEST_F(FaceItemControlTest, FrameSurroundsTheFaceByState) {
  std::vector<COLORREF> corners;
  // Each state gets its own canvas, so a frame colour can't be left over from the state before.
  for (BYTE state : {FACE_FRAME_NORMAL, FACE_FRAME_HOVER, FACE_FRAME_DOWN}) {
    Canvas canvas(60, 60, RGB(255, 255, 255));
    ASSERT_TRUE(m_Helper->DrawFaceItemFrame(DcOf(canvas), 6, 6, state));
    corners.push_back(canvas.Color(5, 5));
    // 6 + 48 = 54 is the first pixel past the face on the lower right, so the frame has the same
    // colour at both opposite corners. The pixel at 53 still belongs to the face.
    EXPECT_EQ(canvas.Color(6 + kFace, 6 + kFace), corners.back());
    // The face's own square stays free for the face.
    EXPECT_EQ(canvas.Color(6, 6), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Color(6 + kFace - 1, 6 + kFace - 1), RGB(255, 255, 255));
  }
  EXPECT_NE(corners[0], RGB(255, 255, 255));
  EXPECT_NE(corners[0], corners[1]);
  EXPECT_NE(corners[1], corners[2]);
  Canvas canvas(60, 60, RGB(255, 255, 255));
  EXPECT_FALSE(m_Helper->DrawFaceItemFrame(DcOf(canvas), 6, 6, 3));
  // A refused state must be turned down before any drawing: all 3600 pixels are still white.
  EXPECT_EQ(canvas.Count(RGB(255, 255, 255)), 60 * 60);
}

// A window that records the downloads asked of it.
class DownloadWindow : public CWnd {
public:
  DownloadWindow() { CreateEx(0, nullptr, u"download", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0); }
  // Ends the window together with the object, which lets a test leave the manager holding the
  // handle of a window that no longer exists.
  ~DownloadWindow() override { DestroyWindow(); }
  std::vector<DWORD> m_Users;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_DOWNLOAD_CUSTOM_FACE) {
      // wParam carries a pointer to the user id, which is read and copied while the message is
      // handled. The test compares m_Users without pumping messages, so the request must be sent,
      // not posted.
      m_Users.push_back(*reinterpret_cast<const DWORD*>(wParam));
      EXPECT_NE(lParam, 0);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST(CustomFaceManager, KeepsFacesInMemoryAndOnDisk) {
  FaceloreFolders folders;
  const auto pixels = Pattern(3);
  {
    // This scope ends the first manager. After it no instance is registered, and a face found by
    // the later manager can't come from this one's memory.
    CCustomFaceManager manager;
    EXPECT_EQ(CCustomFaceManager::GetInstance(), &manager);
    tagCustomFaceInfo face{};
    // Nothing has been saved yet, so the load must fail; the same call succeeds after the save.
    EXPECT_FALSE(manager.LoadUserCustomFace(42, 9, face));
    ASSERT_TRUE(manager.SaveUserCustomFace(42, 9, pixels.data()));
    ASSERT_TRUE(manager.LoadUserCustomFace(42, 9, face));
    EXPECT_EQ(face.dwDataSize, sizeof(tagCustomFaceInfo));
    EXPECT_EQ(std::memcmp(face.dwCustomFace, pixels.data(), sizeof face.dwCustomFace), 0);
    // Another custom face id of the same user is not this face.
    tagCustomFaceInfo other{};
    // The user has a stored face, but under id 9. A miss must also leave the size in the caller's
    // record at zero.
    EXPECT_FALSE(manager.LoadUserCustomFace(42, 10, other));
    EXPECT_EQ(other.dwDataSize, 0u);
    // The custom face id 0 is refused for loading and saving alike, and so is a null picture.
    EXPECT_FALSE(manager.LoadUserCustomFace(42, 0, other));
    EXPECT_FALSE(manager.SaveUserCustomFace(43, 0, pixels.data()));
    EXPECT_FALSE(manager.SaveUserCustomFace(43, 5, nullptr));
  }
  EXPECT_EQ(CCustomFaceManager::GetInstance(), nullptr);

  const std::string path = CCustomFaceManager::StoreFilePath(42);
  // The path depends on the user id alone; the custom face id has to be matched from the contents.
  EXPECT_EQ(path, folders.Work() + "/CustomFace/42.DAT");
  EXPECT_EQ(std::filesystem::file_size(path), CCustomFaceManager::STORE_FILE_SIZE);
  // A later run reads the face back from its file.
  CCustomFaceManager later;
  tagCustomFaceInfo face{};
  ASSERT_TRUE(later.LoadUserCustomFace(42, 9, face));
  EXPECT_EQ(std::memcmp(face.dwCustomFace, pixels.data(), sizeof face.dwCustomFace), 0);
}

TEST(CustomFaceManager, DamagedStoreFilesAreNotFaces) {
  FaceloreFolders folders;
  const auto pixels = Pattern(5);
  {
    // Scoped so that the writer and the face it holds are gone before the file is damaged.
    CCustomFaceManager writer;
    ASSERT_TRUE(writer.SaveUserCustomFace(7, 2, pixels.data()));
  }
  const std::string path = CCustomFaceManager::StoreFilePath(7);
  std::string data;
  {
    std::ifstream in(path, std::ios::binary);
    data.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_EQ(data.size(), CCustomFaceManager::STORE_FILE_SIZE);
  struct Damage {
    const char* name;
    std::string bytes;
  };
  std::string wrongSize = data;
  // Changes one byte inside the record and keeps the length, so this case can't be caught by the
  // file size check alone.
  wrongSize[4] = 0x10;
  const Damage damages[] = {{"cut short", data.substr(0, data.size() - 1)},
                            {"too long", data + "x"},
                            {"wrong record size", wrongSize},
                            {"empty", ""}};
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    // The temporary stream closes at the end of this statement, so the damaged bytes are in the
    // file before the reader opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damage.bytes;
    // A new manager for each case has no earlier face in memory and must go to the file.
    CCustomFaceManager reader;
    tagCustomFaceInfo face{};
    EXPECT_FALSE(reader.LoadUserCustomFace(7, 2, face));
    EXPECT_EQ(face.dwDataSize, 0u);
  }
}

TEST(CustomFaceManager, AsksTheDownloadWindowForMissingFaces) {
  FaceloreFolders folders;
  CCustomFaceManager manager;
  // No download window has been set yet, so there is nobody to ask.
  EXPECT_FALSE(manager.DownloadUserCustomFace(11, 4));
  {
    DownloadWindow window;
    manager.SetDownloadWindow(window.m_hWnd);
    EXPECT_TRUE(manager.DownloadUserCustomFace(11, 4));
    // A repeated request is passed on again, not merged with the first: the window records 11
    // twice. Face id 0 is refused and adds nothing to the record.
    EXPECT_TRUE(manager.DownloadUserCustomFace(11, 4));
    EXPECT_FALSE(manager.DownloadUserCustomFace(12, 0));
    EXPECT_EQ(window.m_Users, (std::vector<DWORD>{11, 11}));
  }
  // The window has gone.
  EXPECT_FALSE(manager.DownloadUserCustomFace(11, 4));
  manager.SetDownloadWindow(nullptr);
  EXPECT_FALSE(manager.DownloadUserCustomFace(11, 4));
}

class RecordingSelectEvent : public IFaceItemSelectEvent {
public:
  void OnEventFaceSelect(WORD faceID) override { m_Picked.push_back(faceID); }
  std::vector<WORD> m_Picked;
};

class HostWindow : public CWnd {
public:
  HostWindow() { CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0); }
  ~HostWindow() override { DestroyWindow(); }
};

// Packs client coordinates as mouse messages carry them, x in the low word and y in the high word.
LPARAM PointAt(CPoint point) { return MAKELPARAM(point.x, point.y); }
CPoint Offset(CPoint point, int dx, int dy) { return CPoint(point.x + dx, point.y + dy); }

TEST(FaceItemSelectWnd, OffersBasicOrFullSetAndReportsClicks) {
  HostWindow host;
  CFaceItemSelectWnd picker;
  // A width of 360 gives exactly six columns of 60, on which the face positions below depend.
  ASSERT_TRUE(picker.Create(WS_VISIBLE, CRect(0, 0, 360, 240), &host, 100));
  RecordingSelectEvent event;
  picker.SetFaceItemSelectEvent(&event);

  EXPECT_EQ(picker.GetItemCount(), CFaceItemSelectWnd::BASIC_FACE_COUNT);
  CFaceItemControl faces;
  picker.SetAllowItemFull(true);
  EXPECT_EQ(picker.GetItemCount(), faces.GetFaceCount());
  picker.SetAllowItemFull(false);

  // Six columns of 60: face 7 is in the second row, second column.
  const CPoint seventh = picker.GetFacePosition(7);
  // 7 / 6 gives row 1 and 7 % 6 gives column 1. The margin of 6 centres a 48 pixel face in its
  // cell of 60.
  EXPECT_EQ(seventh, CPoint(60 + 6, 60 + 6));
  EXPECT_EQ(picker.HitTestFace(Offset(seventh, 10, 10)), 7);
  // Between faces and past the last basic face nothing is hit.
  EXPECT_EQ(picker.HitTestFace(CPoint(2, 2)), CFaceItemSelectWnd::INVALID_FACE);
  // A position is still worked out for face 12, but a hit test there finds nothing while the basic
  // set is shown.
  EXPECT_EQ(picker.HitTestFace(Offset(picker.GetFacePosition(12), 10, 10)), CFaceItemSelectWnd::INVALID_FACE);

  picker.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, PointAt(Offset(seventh, 20, 20)));
  // A click in the gap reports no event and leaves face 7 selected. SendMessage returns after the
  // handling, so the record can be read at once.
  picker.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, PointAt(CPoint(2, 2)));
  EXPECT_EQ(event.m_Picked, (std::vector<WORD>{7}));
  EXPECT_EQ(picker.GetSelectFace(), 7);

  // A member face, selected in the full set, is dropped with it.
  picker.SetAllowItemFull(true);
  picker.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, PointAt(Offset(picker.GetFacePosition(13), 1, 1)));
  EXPECT_EQ(event.m_Picked, (std::vector<WORD>{7, 13}));
  picker.SetAllowItemFull(false);
  EXPECT_EQ(picker.GetSelectFace(), CFaceItemSelectWnd::INVALID_FACE);
}

TEST(FaceItemView, ShowsTheSystemOrTheCustomFace) {
  HostWindow host;
  CFaceItemView view;
  ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 56), &host, 1001));
  const auto pixels = Pattern(9);
  view.SetCustomFace(5, pixels.data());
  EXPECT_TRUE(view.IsCustomFace());
  Canvas custom(60, 56);
  view.DrawFaceView(DcOf(custom));
  // Centred: (60 - 48) / 2, (56 - 48) / 2.
  EXPECT_EQ(custom.Pixel(6, 4) & 0xFFFFFF, pixels[0]);
  EXPECT_EQ(custom.Pixel(6 + 47, 4 + 47) & 0xFFFFFF, pixels[kFace * kFace - 1]);

  view.SetSystemFace(2);
  EXPECT_FALSE(view.IsCustomFace());
  EXPECT_EQ(view.GetFaceID(), 2);
  Canvas system(60, 56);
  view.DrawFaceView(DcOf(system));
  // Filled with the dialog's back colour, since that is what the view shows around the disc of the
  // face.
  Canvas expected(48, 48, CSkinDialog::GetBackColor());
  CFaceItemControl faces;
  faces.DrawFaceNormal(DcOf(expected), 0, 0, WORD(2));
  for (int y = 0; y < kFace; ++y)
    for (int x = 0; x < kFace; ++x)
      ASSERT_EQ(system.Color(6 + x, 4 + y), expected.Color(x, y)) << x << "," << y;

  // No picture: the first system face.
  view.SetCustomFace(5, nullptr);
  // A null picture drops both the custom face and the system face 2 chosen before; the view is
  // back at face 0.
  EXPECT_FALSE(view.IsCustomFace());
  EXPECT_EQ(view.GetFaceID(), 0);
}

TEST(FacePicker, ConfirmsOnlyAPickedFace) {
  CDlgFaceSelect chosen;
  chosen.SetSelectFace(8);
  PushModalAnswer(IDOK);
  EXPECT_EQ(chosen.DoModal(), IDOK);
  EXPECT_EQ(chosen.GetSelectFace(), 8);

  CDlgFaceSelect cancelled;
  // A face is selected beforehand, so the result below shows that cancelling wins over a
  // selection.
  cancelled.SetSelectFace(8);
  PushModalAnswer(IDCANCEL);
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);

  CFaceSelectControlHelper picker;
  ASSERT_TRUE(picker.CreateComponent());
  // A marker value: it must still be 99 after the cancelled run, as the output is written on
  // success alone.
  WORD face = 99;
  // Nothing picked: "确 定" leaves the window open; it is then cancelled.
  PushModalAnswer(IDOK);
  PushModalAnswer(IDCANCEL);
  EXPECT_FALSE(picker->GetSelectFaceID(&face));
  EXPECT_EQ(face, 99);
  // No answer is queued for this call, so the null pointer has to be refused without running the
  // dialog.
  EXPECT_FALSE(picker->GetSelectFaceID(nullptr));
  // Both answers were used up, which proves that the first one did not close the window.
  EXPECT_EQ(PendingModalAnswers(), 0u);
}

}  // namespace
