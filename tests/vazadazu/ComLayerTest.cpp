// The COM layer: memory streams, byte arrays and storages, automation
// strings, class objects, OLE pictures, and the rich edit's embedded objects.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/atl/CComPtr.h"
#include "platform/com/ComObject.h"
#include "platform/com/IClassFactory.h"
#include "platform/com/ObjBase.h"
#include "platform/com/Ole2.h"
#include "platform/com/OleAuto.h"
#include "platform/com/RichEditOle.h"
#include "platform/mfc/CRichEditCtrl.h"
#include "platform/mfc/TemporaryWrappers.h"
#include "platform/olepicture/OleLoadPicture.h"
#include "platform/win32/MessageLoop.h"
#include "tests/image/GifBuilder.h"
#include "tests/platform/Canvas.h"

namespace {

using ATL::CComPtr;

// Tries the pieces of the COM layer one by one, from memory blocks up to objects embedded in a
// rich edit. Streams lie over global memory, and the flag given at creation decides whether the
// stream or the caller frees the block; the picture test loads its GIF through such a stream.
// Class objects and embedded objects are played by two small classes that count calls and
// references, so the tests can see who holds what. Tests that register a class or open a window
// also take it down again, because both would outlast them.
HANDLE BlockOf(const std::vector<BYTE>& bytes) {
  HANDLE memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
  return memory;
}

TEST(ComLayerTest, AStreamReadsSeeksAndFreesItsBlock) {
  CComPtr<IStream> stream;
  ASSERT_EQ(CreateStreamOnHGlobal(BlockOf({1, 2, 3, 4, 5}), TRUE, &stream), S_OK);
  BYTE buffer[8] = {};
  ULONG read = 0;
  EXPECT_EQ(stream->Read(buffer, 2, &read), S_OK);
  EXPECT_EQ(read, 2u);
  EXPECT_EQ(buffer[1], 2);
  // Eight bytes are asked for and three are left: the stream delivers the three, reports them in
  // read and answers S_FALSE instead of an error.
  EXPECT_EQ(stream->Read(buffer, 8, &read), S_FALSE);
  EXPECT_EQ(read, 3u);
  EXPECT_EQ(buffer[0], 3);
  ULONGLONG at = 0;
  // Two back from the end of 5 bytes is position 3.
  EXPECT_EQ(stream->Seek(-2, STREAM_SEEK_END, &at), S_OK);
  EXPECT_EQ(at, 3u);
  // Four back from position 3 would be -1, before the start, and is refused.
  EXPECT_EQ(stream->Seek(-4, STREAM_SEEK_CUR, &at), STG_E_INVALIDFUNCTION);
  STATSTG stat{};
  // STATFLAG_NONAME leaves the name out, so there is no string to free afterwards.
  EXPECT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat.cbSize, 5u);
  // A block the caller keeps outlives the stream.
  HANDLE kept = BlockOf({9});
  {
    CComPtr<IStream> over;
    // FALSE leaves the block with the caller, so it can be read after the stream is gone and is
    // freed by hand.
    ASSERT_EQ(CreateStreamOnHGlobal(kept, FALSE, &over), S_OK);
  }
  EXPECT_EQ(static_cast<BYTE*>(GlobalLock(kept))[0], 9);
  GlobalFree(kept);
}

TEST(ComLayerTest, AStorageIsMadeOnlyToCreateReadWriteExclusive) {
  CComPtr<ILockBytes> bytes;
  // With a null handle the byte array allocates its own block, and TRUE has it freed with the
  // array.
  ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
  CComPtr<IStorage> storage;
  EXPECT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_READWRITE, 0, &storage), STG_E_INVALIDFLAG);
  EXPECT_EQ(storage.p, nullptr);
  // 0x1012 is the create flag 0x1000, exclusive sharing 0x10 and read-write 2. Read-write alone
  // was refused above.
  ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes, 0x1012, 0, &storage), S_OK);
  STATSTG stat{};
  EXPECT_EQ(storage->Stat(&stat, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat.grfMode, 0x1012u);
  CComPtr<IStream> notStream;
  EXPECT_EQ(storage.QueryInterface(IID_IStream, &notStream), E_NOINTERFACE);
}

TEST(ComLayerTest, AutomationStringsKeepTheirLength) {
  BSTR text = SysAllocString(u"path/to.gif");
  ASSERT_NE(text, nullptr);
  // The length counts characters without the terminator: 4 for "path", 1 for the slash and 6 for
  // "to.gif".
  EXPECT_EQ(SysStringLen(text), 11u);
  EXPECT_EQ(std::u16string(text), u"path/to.gif");
  SysFreeString(text);
  // Null goes in and null comes out, and a null string has length 0, so callers need no check of
  // their own.
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
}

// A class object that counts what it makes.
class CountingFactory : public ComObject<IClassFactory> {
public:
  CountingFactory() : ComObject(IID_IClassFactory) {}
  // Hands out the factory itself as the object made and counts the call. QueryInterface adds a
  // reference that the caller has to release.
  HRESULT CreateInstance(IUnknown*, REFIID iid, void** object) override {
    ++made;
    return QueryInterface(iid, object);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
  int made = 0;
};

constexpr CLSID kTestClass = {0x11111111, 0x2222, 0x3333, {4, 4, 4, 4, 4, 4, 4, 4}};

TEST(ComLayerTest, ClassObjectsServeCreationUntilRevoked) {
  CComPtr<IUnknown> none;
  EXPECT_EQ(CoCreateInstance(kTestClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&none)),
            REGDB_E_CLASSNOTREG);
  auto* factory = new CountingFactory();
  DWORD cookie = 0;
  // Registered as a local server but found below by an in-process request, so the lookup does not
  // compare the contexts.
  ASSERT_EQ(CoRegisterClassObject(kTestClass, factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
  EXPECT_NE(cookie, 0u);
  CComPtr<IUnknown> made;
  EXPECT_EQ(CoCreateInstance(kTestClass, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER, IID_IUnknown,
                             reinterpret_cast<void**>(&made)),
            S_OK);
  EXPECT_EQ(factory->made, 1);
  // What was made is the factory itself, so this gives back its extra reference. It also empties
  // the pointer before its address is passed out again.
  made.Release();
  EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
  // A cookie works once; the second revoke reports that the object is not registered.
  EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
  EXPECT_EQ(CoCreateInstance(kTestClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&made)),
            REGDB_E_CLASSNOTREG);
  // Gives up the reference from new, which the test kept so that it could read the counter.
  factory->Release();
}

TEST(ComLayerTest, OlePicturesLoadFromStreamsAndRenderUpright) {
  // 2 x 2: red top row, blue bottom row.
  const std::vector<BYTE> gif =
      GifBuilder(2, 2, {RGB(255, 0, 0), RGB(0, 0, 255)}).Image(0, 0, 2, 2, {0, 0, 1, 1}).Bytes();
  CComPtr<IStream> stream;
  ASSERT_EQ(CreateStreamOnHGlobal(BlockOf(gif), TRUE, &stream), S_OK);
  CComPtr<IPicture> picture;
  ASSERT_EQ(OleLoadPicture(stream, LONG(gif.size()), FALSE, IID_IPicture, reinterpret_cast<void**>(&picture)), S_OK);
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  picture->get_Width(&width);
  picture->get_Height(&height);
  EXPECT_EQ(width, HimetricFromPixels(2));
  EXPECT_EQ(PixelsFromHimetric(height), 2);
  Canvas canvas(4, 4, RGB(90, 90, 90));
  // The picture's vertical axis runs upward, so the source starts at the full height and has a
  // negative extent; that draws it upright. Scaled from 2 x 2 to 4 x 4, each source pixel covers a
  // 2 x 2 block.
  ASSERT_EQ(picture->Render(canvas.dc(), 0, 0, 4, 4, 0, height, width, -height, nullptr), S_OK);
  EXPECT_EQ(canvas.Color(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(canvas.Color(3, 3), RGB(0, 0, 255));
  // The bottom row alone, unscaled, at (1, 1).
  canvas.Fill(RGB(90, 90, 90));
  // Starting one pixel above the bottom and going one pixel down selects the lower, blue row.
  ASSERT_EQ(picture->Render(canvas.dc(), 1, 1, 2, 1, 0, HimetricFromPixels(1), width, -HimetricFromPixels(1), nullptr),
            S_OK);
  EXPECT_EQ(canvas.Color(1, 1), RGB(0, 0, 255));
  EXPECT_EQ(canvas.Color(1, 2), RGB(90, 90, 90));
  // The same source with its height running upward is refused, not drawn upside down.
  EXPECT_EQ(picture->Render(canvas.dc(), 0, 0, 2, 2, 0, 0, width, height, nullptr), E_INVALIDARG);
  // Bytes that are no picture.
  CComPtr<IStream> junk;
  // A signature with no picture behind it is not enough to load.
  ASSERT_EQ(CreateStreamOnHGlobal(BlockOf({'G', 'I', 'F', '8', '9', 'a', 0}), TRUE, &junk), S_OK);
  CComPtr<IPicture> none;
  EXPECT_EQ(OleLoadPicture(junk, 7, FALSE, IID_IPicture, reinterpret_cast<void**>(&none)), CTL_E_INVALIDPICTURE);
  EXPECT_EQ(none.p, nullptr);
}

// An embedded object that draws a colour over its bounds.
class SwatchObject : public IOleObject, public IViewObject {
public:
  explicit SwatchObject(COLORREF color) : m_color(color) {}
  // Both bases derive from IUnknown, so a request for it is always answered with the IOleObject
  // side; COM identity needs one fixed pointer.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IOleObject) *object = static_cast<IOleObject*>(this);
    else if (iid == IID_IViewObject) *object = static_cast<IViewObject*>(this);
    else return *object = nullptr, E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++references; }
  // Counts without deleting, because these objects live on the test's stack.
  ULONG Release() override { return --references; }
  HRESULT SetClientSite(IOleClientSite* site) override {
    hasSite = site != nullptr;
    return S_OK;
  }
  HRESULT GetClientSite(IOleClientSite** site) override { return *site = nullptr, S_OK; }
  HRESULT GetUserClassID(CLSID* clsid) override { return *clsid = kTestClass, S_OK; }
  HRESULT SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
  HRESULT GetExtent(DWORD, SIZEL* size) override {
    *size = SIZEL{HimetricFromPixels(16), HimetricFromPixels(16)};
    return S_OK;
  }
  HRESULT Draw(DWORD, LONG, void*, void*, HDC, HDC dc, LPCRECTL bounds, LPCRECTL, BOOL (*)(ULONG_PTR),
               ULONG_PTR) override {
    // The bounds come as RECTL and FillRect takes a RECT, so the four edges are copied.
    const RECT box{bounds->left, bounds->top, bounds->right, bounds->bottom};
    HBRUSH brush = ::CreateSolidBrush(m_color);
    ::FillRect(dc, &box, brush);
    ::DeleteObject(brush);
    ++draws;
    return S_OK;
  }
  // The initial 1 stands for the test itself, so a return to 1 means that the control has let go
  // completely.
  ULONG references = 1;
  bool hasSite = false;
  int draws = 0;

private:
  COLORREF m_color;
};

TEST(ComLayerTest, TheRichEditHoldsObjectsInTextOrderUntilTheirCharacterGoes) {
  ASSERT_TRUE(InitViewControls());
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, u"ole", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  CRichEditCtrl edit;
  ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 300, 200), &parent, 7));
  CComPtr<IRichEditOle> ole;
  // Attach takes over the reference that Create returned without adding another.
  ole.Attach(RichEditOle::Create(edit.m_hWnd));
  ASSERT_NE(ole.p, nullptr);
  SwatchObject red(RGB(255, 0, 0));
  SwatchObject blue(RGB(0, 0, 255));
  CComPtr<IOleClientSite> site;
  ASSERT_EQ(ole->GetClientSite(&site), S_OK);
  auto insert = [&](SwatchObject& object, LONG cp) {
    REOBJECT description{};
    description.cbSize = sizeof(REOBJECT);
    description.cp = cp;
    description.poleobj = &object;
    description.polesite = site;
    description.dvaspect = DVASPECT_CONTENT;
    return ole->InsertObject(&description);
  };
  edit.ReplaceSel(u"abcd");
  ASSERT_EQ(insert(blue, 3), S_OK);
  // The later object goes in front. "abcd" with blue at 3 gets red at 1, and blue moves to 4, so
  // the order below is that of the text and not of insertion.
  ASSERT_EQ(insert(red, 1), S_OK);
  EXPECT_TRUE(red.hasSite);
  // The text holds the object and its view.
  EXPECT_EQ(red.references, 3u);
  ASSERT_EQ(ole->GetObjectCount(), 2);
  REOBJECT first{};
  first.cbSize = sizeof(REOBJECT);
  ASSERT_EQ(ole->GetObject(0, &first, REO_GETOBJ_POLEOBJ), S_OK);
  EXPECT_EQ(first.cp, 1);
  EXPECT_EQ(first.poleobj, static_cast<IOleObject*>(&red));
  // GetObject returned a counted pointer. Without this release the count after the deletion would
  // be 2 and not 1.
  first.poleobj->Release();
  REOBJECT second{};
  ASSERT_EQ(ole->GetObject(1, &second, REO_GETOBJ_NO_INTERFACES), S_OK);
  EXPECT_EQ(second.cp, 4);
  EXPECT_EQ(second.poleobj, nullptr);
  EXPECT_EQ(PixelsFromHimetric(second.sizel.cx), 16);
  // Two objects have the indexes 0 and 1, so 2 is out of range.
  EXPECT_EQ(ole->GetObject(2, &second, 0), E_INVALIDARG);
  edit.RedrawWindow();
  EXPECT_GT(red.draws, 0);
  EXPECT_GT(blue.draws, 0);
  // Deleting the first object's character releases it; the other moves up.
  edit.SetSel(0, 2);
  // Removes "a" and the red object, two characters, so blue moves from 4 to 2. Red's count falls
  // from 3 to 1 as object and view are both released.
  edit.ReplaceSel(u"");
  EXPECT_EQ(red.references, 1u);
  ASSERT_EQ(ole->GetObjectCount(), 1);
  ASSERT_EQ(ole->GetObject(0, &second, 0), S_OK);
  EXPECT_EQ(second.cp, 2);
  REOBJECT noView{};
  noView.cbSize = sizeof(REOBJECT);
  // A description without an object is refused.
  EXPECT_EQ(ole->InsertObject(&noView), E_INVALIDARG);
  edit.DestroyWindow();
  parent.DestroyWindow();
  PumpPendingMessages();
  // Destroying the window releases the objects still in the text, even while the test holds its
  // IRichEditOle pointer.
  EXPECT_EQ(blue.references, 1u);
  DeleteTemporaryWrappers();
}

} // namespace
