// The animated-picture control as a container sees it: every interface it
// offers, each on its main path, all on one object.

#include <gtest/gtest.h>

#include "image/vazadazu/COleImage.h"
#include "image/vazadazu/Vazadazu.h"
#include "platform/atl/CComPtr.h"
#include "platform/com/ComObject.h"
#include "platform/com/IClassFactory.h"
#include "platform/com/IConnectionPoint.h"
#include "platform/com/IDataObject.h"
#include "platform/com/IOleControl.h"
#include "platform/com/IOleInPlaceObject.h"
#include "platform/com/IProvideClassInfo.h"
#include "platform/com/IQuickActivate.h"
#include "platform/com/ISupportErrorInfo.h"
#include "platform/com/IViewObject.h"
#include "platform/com/ObjBase.h"
#include "platform/com/RichEditClientSite.h"

namespace {

// A sink offering one interface.
class TestSink final : public ComObject<IUnknown> {
public:
  // The IID handed in decides how the control's Advise treats the sink: DIID__IOleImageEvents is
  // accepted, while IID_IDispatch is refused with CONNECT_E_CANNOTCONNECT.
  explicit TestSink(const IID& iid) : ComObject(iid) {}
};

// The notifications do nothing, because the tests look only at how many references the control
// holds on this sink.
class TestAdviseSink final : public ComObject<IAdviseSink> {
public:
  TestAdviseSink() : ComObject(IID_IAdviseSink) {}
  void OnDataChange(FORMATETC*, STGMEDIUM*) override {}
  void OnViewChange(DWORD, LONG) override {}
};

// The references held on an object other than the caller's own one.
ULONG OthersHold(IUnknown* object) {
  // Release returns the count left, so an AddRef undone at once reads it without changing it. A
  // sink advised once has a count of 2: it goes to 3, Release returns 2, and taking off the
  // caller's own leaves 1. The caller must hold a reference, or the unsigned result would mean
  // nothing.
  object->AddRef();
  return object->Release() - 1;
}

// Each test gets a fresh control in image, so frozen events, sinks or extents left by one test
// cannot reach the next.
class ControlInterfacesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The module is registered before the control is created, and TearDown undoes the two in the
    // opposite order.
    ASSERT_EQ(RegisterAtlModule(), S_OK);
    ASSERT_EQ(CoCreateInstance(CLSID_OleImage, nullptr, CLSCTX_INPROC_SERVER, IID_IOleImage,
                               reinterpret_cast<void**>(&image)),
              S_OK);
  }
  void TearDown() override {
    // The control has to go before the module is revoked. Two tests have already released image by
    // then, and Release on an empty CComPtr does nothing.
    image.Release();
    EXPECT_EQ(RevokeAtlModule(), S_OK);
  }
  template <class I>
  ATL::CComPtr<I> Get(const IID& iid) {
    ATL::CComPtr<I> found;
    EXPECT_EQ(image.QueryInterface(iid, &found), S_OK);
    return found;
  }
  // Gives the tests state that the COM interfaces do not show, such as the sink list. The cast
  // holds because SetUp creates the object from CLSID_OleImage. No reference is taken, so it must
  // not be used once image is released.
  COleImage& Control() { return *static_cast<COleImage*>(image.p); }

  ATL::CComPtr<IOleImage> image;
};

} // namespace

TEST_F(ControlInterfacesTest, EveryInterfaceAnswersAndLeadsBackToTheSameObject) {
  // Base interfaces are listed beside the ones derived from them, such as IViewObject beside
  // IViewObjectEx, because QueryInterface goes by IID and C++ inheritance alone does not answer
  // for them.
  const IID* const ids[] = {&IID_IOleImage,
                            &IID_IDispatch,
                            &IID_IOleControl,
                            &IID_IOleObject,
                            &IID_IOleInPlaceActiveObject,
                            &IID_IViewObjectEx,
                            &IID_IViewObject2,
                            &IID_IViewObject,
                            &IID_IOleInPlaceObjectWindowless,
                            &IID_IOleInPlaceObject,
                            &IID_IOleWindow,
                            &IID_ISupportErrorInfo,
                            &IID_IConnectionPointContainer,
                            &IID_IQuickActivate,
                            &IID_IDataObject,
                            &IID_IProvideClassInfo2,
                            &IID_IProvideClassInfo};
  // COM promises one fixed pointer per object only for IUnknown. Other interfaces of the same
  // object may lie at different addresses, so each is led back to IUnknown before comparing.
  ATL::CComPtr<IUnknown> identity = Get<IUnknown>(IID_IUnknown);
  for (const IID* id : ids) {
    // An IUnknown pointer can hold whichever interface is asked for, since every COM interface
    // starts with the IUnknown methods.
    ATL::CComPtr<IUnknown> offered;
    ASSERT_EQ(image.QueryInterface(*id, &offered), S_OK);
    ATL::CComPtr<IUnknown> back;
    ASSERT_EQ(offered.QueryInterface(IID_IUnknown, &back), S_OK);
    EXPECT_EQ(back.p, identity.p);
  }
  ATL::CComPtr<IUnknown> none;
  EXPECT_EQ(image.QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
}

TEST_F(ControlInterfacesTest, EventFreezesAreCountedAndAmbientChangesTaken) {
  ATL::CComPtr<IOleControl> control = Get<IOleControl>(IID_IOleControl);
  // The count goes 1, 2, 1 over these three calls, so events are still frozen. The next thaw
  // brings it to 0 and they run again.
  EXPECT_EQ(control->FreezeEvents(TRUE), S_OK);
  EXPECT_EQ(control->FreezeEvents(TRUE), S_OK);
  EXPECT_EQ(control->FreezeEvents(FALSE), S_OK);
  EXPECT_TRUE(Control().AreEventsFrozen());
  EXPECT_EQ(control->FreezeEvents(FALSE), S_OK);
  EXPECT_FALSE(Control().AreEventsFrozen());
  // A thaw too many leaves the events running.
  EXPECT_EQ(control->FreezeEvents(FALSE), S_OK);
  // This shows that the spare thaw stopped at zero: had the count gone to -1, this freeze would
  // only bring it back to 0 and the events would still run.
  EXPECT_EQ(control->FreezeEvents(TRUE), S_OK);
  EXPECT_TRUE(Control().AreEventsFrozen());
  // DISPID_UNKNOWN names no single property, so the control has to accept a change it cannot tell
  // apart.
  EXPECT_EQ(control->OnAmbientPropertyChange(DISPID_UNKNOWN), S_OK);
  EXPECT_EQ(control->OnMnemonic(nullptr), E_NOTIMPL);
}

TEST_F(ControlInterfacesTest, WindowlessInPlaceObjectKeepsItsPlaceAndHasNoWindow) {
  ATL::CComPtr<IOleInPlaceObjectWindowless> inPlace =
      Get<IOleInPlaceObjectWindowless>(IID_IOleInPlaceObjectWindowless);
  // A value other than null shows that GetWindow clears its output even though it fails.
  HWND window = reinterpret_cast<HWND>(1);
  EXPECT_EQ(inPlace->GetWindow(&window), E_FAIL);
  EXPECT_EQ(window, nullptr);
  // The numbers are left, top, right and bottom, not a width and height: the control is 50 wide
  // and 25 high.
  const RECT place{10, 20, 60, 45};
  ASSERT_EQ(inPlace->SetObjectRects(&place, &place), S_OK);
  EXPECT_EQ(Control().m_rcPos, CRect(10, 20, 60, 45));
  EXPECT_EQ(inPlace->SetObjectRects(nullptr, &place), E_POINTER);
  // Starts at 7 so that the 0 checked below must come from the call. S_FALSE tells the container
  // that the control did not handle the message.
  LRESULT result = 7;
  EXPECT_EQ(inPlace->OnWindowMessage(WM_LBUTTONDOWN, 0, 0, &result), S_FALSE);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(inPlace->InPlaceDeactivate(), S_OK);
}

TEST_F(ControlInterfacesTest, TheActiveObjectLeavesKeysToTheContainer) {
  ATL::CComPtr<IOleInPlaceActiveObject> active = Get<IOleInPlaceActiveObject>(IID_IOleInPlaceActiveObject);
  MSG key{};
  key.message = WM_KEYDOWN;
  // S_FALSE means the key was not used up, so the container goes on to handle it itself.
  EXPECT_EQ(active->TranslateAccelerator(&key), S_FALSE);
  HWND window = reinterpret_cast<HWND>(1);
  EXPECT_EQ(active->GetWindow(&window), E_FAIL);
  EXPECT_EQ(window, nullptr);
  EXPECT_EQ(active->OnDocWindowActivate(TRUE), S_OK);
}

TEST_F(ControlInterfacesTest, TheViewIsOpaqueHitInsideItsBoundsAndAsLargeAsTheControl) {
  ATL::CComPtr<IViewObjectEx> view = Get<IViewObjectEx>(IID_IViewObjectEx);
  DWORD status = 0;
  ASSERT_EQ(view->GetViewStatus(&status), S_OK);
  EXPECT_EQ(status, VIEWSTATUS_OPAQUE | VIEWSTATUS_SOLIDBKGND);

  // The left and top edges belong to the bounds, the right and bottom edges do not. In a 40 by 30
  // rectangle (39, 29) is therefore the last point hit, while x = 40 or y = 30 is already outside.
  const RECT bounds{0, 0, 40, 30};
  struct Case {
    POINT point;
    DWORD result;
  };
  const Case cases[] = {{{0, 0}, HITRESULT_HIT}, {{39, 29}, HITRESULT_HIT}, {{40, 10}, HITRESULT_OUTSIDE},
                        {{-1, 10}, HITRESULT_OUTSIDE}, {{10, 30}, HITRESULT_OUTSIDE}};
  for (const Case& c : cases) {
    // 99 is neither of the expected results, so an output left unwritten would fail the check.
    DWORD hit = 99;
    ASSERT_EQ(view->QueryHitPoint(DVASPECT_CONTENT, &bounds, c.point, 0, &hit), S_OK);
    EXPECT_EQ(hit, c.result) << c.point.x << "," << c.point.y;
  }

  ATL::CComPtr<IOleObject> object = Get<IOleObject>(IID_IOleObject);
  // OLE extents are in hundredths of a millimetre, not pixels. What is set through IOleObject must
  // come back unchanged through the view, as both speak of the same size.
  SIZEL extent{1058, 794};
  ASSERT_EQ(object->SetExtent(DVASPECT_CONTENT, &extent), S_OK);
  SIZE viewed{};
  ASSERT_EQ(view->GetExtent(DVASPECT_CONTENT, -1, nullptr, &viewed), S_OK);
  EXPECT_EQ(viewed.cx, 1058);
  EXPECT_EQ(viewed.cy, 794);
  // Only the aspect changes from the call above, so the refusal is due to it: 4 is not
  // DVASPECT_CONTENT, which is 1.
  EXPECT_EQ(view->GetExtent(4, -1, nullptr, &viewed), E_INVALIDARG);
}

TEST_F(ControlInterfacesTest, OnlyTheControlsOwnInterfaceReportsErrorObjects) {
  ATL::CComPtr<ISupportErrorInfo> errors = Get<ISupportErrorInfo>(IID_ISupportErrorInfo);
  // S_OK tells a caller that a failure from this interface may come with an error object worth
  // fetching. S_FALSE means there is only the HRESULT.
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IOleImage), S_OK);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IOleObject), S_FALSE);
}

TEST_F(ControlInterfacesTest, TheEventConnectionPointKeepsSinksUntilTheyAreUnadvised) {
  ATL::CComPtr<IConnectionPointContainer> container = Get<IConnectionPointContainer>(IID_IConnectionPointContainer);
  ATL::CComPtr<IConnectionPoint> other;
  // The control has a point for its event interface, and IDispatch is not taken as another name
  // for it.
  EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, &other), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(other.p, nullptr);

  ATL::CComPtr<IConnectionPoint> point;
  ASSERT_EQ(container->FindConnectionPoint(DIID__IOleImageEvents, &point), S_OK);
  IID events{};
  ASSERT_EQ(point->GetConnectionInterface(&events), S_OK);
  EXPECT_TRUE(events == DIID__IOleImageEvents);
  ATL::CComPtr<IConnectionPointContainer> owner;
  ASSERT_EQ(point->GetConnectionPointContainer(&owner), S_OK);
  EXPECT_EQ(owner.p, container.p);

  // A new sink starts with one reference, owned by the test. It is used again further down and
  // given up only at the end.
  auto* sink = new TestSink(DIID__IOleImageEvents);
  DWORD cookie = 0;
  ASSERT_EQ(point->Advise(sink, &cookie), S_OK);
  EXPECT_NE(cookie, 0u);
  // Advise keeps exactly one reference, and Unadvise below gives back that one. The cookie is then
  // spent, so using it a second time is refused.
  EXPECT_EQ(OthersHold(sink), 1u);
  ASSERT_EQ(Control().GetAdvisedSinks().size(), 1u);
  EXPECT_EQ(point->Unadvise(cookie), S_OK);
  EXPECT_EQ(OthersHold(sink), 0u);
  EXPECT_TRUE(Control().GetAdvisedSinks().empty());
  EXPECT_EQ(point->Unadvise(cookie), CONNECT_E_NOCONNECTION);

  // This sink does not offer the event interface. The refusal must also clear the cookie, which
  // still holds the old value, and leave no reference behind.
  auto* stranger = new TestSink(IID_IDispatch);
  EXPECT_EQ(point->Advise(stranger, &cookie), CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(cookie, 0u);
  EXPECT_EQ(OthersHold(stranger), 0u);
  stranger->Release();
  // A sink still advised is let go with the object.
  ASSERT_EQ(point->Advise(sink, &cookie), S_OK);
  // All pointers into the control are dropped, image last, so that the control itself ends here.
  // Only then can the count show that its end released the sink.
  point.Release();
  owner.Release();
  container.Release();
  image.Release();
  EXPECT_EQ(OthersHold(sink), 0u);
  sink->Release();
}

TEST_F(ControlInterfacesTest, QuickActivationTakesTheSiteAndTheContentExtentIsTheControls) {
  ATL::CComPtr<IQuickActivate> quick = Get<IQuickActivate>(IID_IQuickActivate);
  auto* site = new RichEditClientSite();
  QACONTAINER container{};
  // The quick activation structures carry their own size, which the caller fills in before the
  // call.
  container.cbSize = sizeof container;
  container.pClientSite = site;
  QACONTROL answer{};
  answer.cbSize = sizeof answer;
  // The container passes no event sink, so no connection is made and the 5 must be replaced by 0.
  answer.dwEventCookie = 5;
  ASSERT_EQ(quick->QuickActivate(&container, &answer), S_OK);
  EXPECT_EQ(answer.cbSize, sizeof answer);
  EXPECT_EQ(answer.dwViewStatus, VIEWSTATUS_OPAQUE | VIEWSTATUS_SOLIDBKGND);
  EXPECT_EQ(answer.dwEventCookie, 0u);
  ATL::CComPtr<IOleObject> object = Get<IOleObject>(IID_IOleObject);
  ATL::CComPtr<IOleClientSite> held;
  ASSERT_EQ(object->GetClientSite(&held), S_OK);
  EXPECT_EQ(held.p, site);
  EXPECT_EQ(quick->QuickActivate(nullptr, &answer), E_POINTER);

  // Both interfaces work on one extent: it is set through IQuickActivate, then the width is read
  // through IOleObject and the height through IQuickActivate.
  SIZEL extent{2000, 1000};
  ASSERT_EQ(quick->SetContentExtent(&extent), S_OK);
  SIZEL back{};
  ASSERT_EQ(object->GetExtent(DVASPECT_CONTENT, &back), S_OK);
  EXPECT_EQ(back.cx, 2000);
  ASSERT_EQ(quick->GetContentExtent(&back), S_OK);
  EXPECT_EQ(back.cy, 1000);
  // The control lives on until TearDown, so it is told to drop its site first. The test's own
  // reference goes last.
  held.Release();
  ASSERT_EQ(object->SetClientSite(nullptr), S_OK);
  site->Release();
}

TEST_F(ControlInterfacesTest, TheDataObjectRendersNoFormatButKeepsItsAdviseSinks) {
  ATL::CComPtr<IDataObject> data = Get<IDataObject>(IID_IDataObject);
  FORMATETC format{2, nullptr, DVASPECT_CONTENT, -1, 1};
  STGMEDIUM medium{};
  EXPECT_EQ(data->QueryGetData(&format), DV_E_FORMATETC);
  EXPECT_EQ(data->GetData(&format, &medium), E_NOTIMPL);

  auto* sink = new TestAdviseSink();
  // The same sink advised twice makes two separate connections, each with its own cookie and its
  // own reference. Ending the first leaves the second in place, so the count falls from 2 to 1.
  DWORD first = 0, second = 0;
  ASSERT_EQ(data->DAdvise(&format, 0, sink, &first), S_OK);
  ASSERT_EQ(data->DAdvise(&format, 0, sink, &second), S_OK);
  EXPECT_NE(first, second);
  EXPECT_EQ(OthersHold(sink), 2u);
  EXPECT_EQ(data->DUnadvise(first), S_OK);
  EXPECT_EQ(data->DUnadvise(first), OLE_E_NOCONNECTION);
  // Zero names no connection, so a caller that never advised cannot end somebody else's.
  EXPECT_EQ(data->DUnadvise(0), OLE_E_NOCONNECTION);
  EXPECT_EQ(OthersHold(sink), 1u);
  // The other advice ends with the object.
  data.Release();
  // With data gone this is the last reference to the control, so its end must release the sink
  // that is still advised.
  image.Release();
  EXPECT_EQ(OthersHold(sink), 0u);
  sink->Release();
}

TEST_F(ControlInterfacesTest, TheClassInfoNamesTheDefaultEventInterface) {
  ATL::CComPtr<IProvideClassInfo2> info = Get<IProvideClassInfo2>(IID_IProvideClassInfo2);
  GUID events{};
  ASSERT_EQ(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events), S_OK);
  EXPECT_TRUE(events == DIID__IOleImageEvents);
  // 2 is not GUIDKIND_DEFAULT_SOURCE_DISP_IID, the kind answered above.
  EXPECT_EQ(info->GetGUID(2, &events), E_INVALIDARG);
  // A value other than null shows that the output is cleared although the method is not
  // implemented.
  ITypeInfo* typeInfo = reinterpret_cast<ITypeInfo*>(1);
  EXPECT_EQ(info->GetClassInfo(&typeInfo), E_NOTIMPL);
  EXPECT_EQ(typeInfo, nullptr);
}
