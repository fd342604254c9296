// The host objects of the web panes: the external object the pages reach
// and the browser host's answers of the program's control sites.

#include <gtest/gtest.h>

#include <memory>

#include "lobby/shell/CCustomControlSite.h"
#include "lobby/shell/CCustomOccManager.h"
#include "lobby/shell/CImpIDispatch.h"
#include "platform/mfc/COleControlContainer.h"
#include "platform/mfc/CString.h"

namespace {

TEST(ExternalDispatch, OnlyTheDispatchIdGivesTheObject) {
  CImpIDispatch external;
  void* object = nullptr;
  // The count starts at 0, so the one reference handed out here makes it 1. A count of 2 would
  // mean the query took a reference too many.
  EXPECT_EQ(external.QueryInterface(IID_IDispatch, &object), S_OK);
  EXPECT_EQ(object, static_cast<IDispatch*>(&external));
  EXPECT_EQ(external.GetReferenceCount(), 1);
  // Even the base id IUnknown is refused. The pointer is set to the object before each query, so
  // finding null afterwards shows that a refusal clears it and does not just leave it alone.
  for (const IID& other : {IID_IUnknown, IID_IDocHostUIHandler}) {
    object = &external;
    EXPECT_EQ(external.QueryInterface(other, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
  }
  EXPECT_EQ(external.GetReferenceCount(), 1);
  // The count goes below zero without the object going away.
  EXPECT_EQ(external.Release(), 0u);
  // The count is signed, but Release returns it as ULONG, so -1 arrives as the largest value. The
  // AddRef that follows brings it back to 0.
  EXPECT_EQ(external.Release(), ULONG(-1));
  EXPECT_EQ(external.AddRef(), 0u);
  UINT count = 7;
  EXPECT_EQ(external.GetTypeInfoCount(&count), E_NOTIMPL);
  EXPECT_EQ(external.GetTypeInfo(0, LOCALE_USER_DEFAULT, nullptr), E_NOTIMPL);
}

// Only the first three characters decide: "xxyabc" matches, while "xx" is too short. The
// full-width spelling matches as well but capitals do not, so the comparison ignores character
// width and respects case.
TEST(ExternalDispatch, NamesSharingTheFirstThreeCharactersAreTheOneProperty) {
  struct Case {
    const char16_t* name;
    DISPID id;
  };
  const Case cases[] = {
      {u"xxyyzz", 12345}, {u"xxyabc", 12345}, {u"xxy", 12345}, {u"ｘｘｙ", 12345},
      {u"xx", -1},        {u"xyy", -1},       {u"XXYYZZ", -1}, {u"", -1},
  };
  CImpIDispatch external;
  for (const Case& c : cases) {
    std::u16string text = c.name;
    // The interface takes writable strings, hence the copy of each literal into a string of its
    // own.
    LPWSTR names[] = {text.data()};
    // Zero is neither of the expected ids, so a call that left the id unwritten would fail the
    // check below.
    DISPID id = 0;
    EXPECT_EQ(external.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id),
              c.id == 12345 ? S_OK : DISP_E_UNKNOWNNAME)
        << CString(c.name).ToUtf8();
    EXPECT_EQ(id, c.id) << CString(c.name).ToUtf8();
  }
  // One unknown name among known ones fails the call but still gives each id.
  std::u16string known = u"xxyq", unknown = u"abc";
  LPWSTR names[] = {known.data(), unknown.data()};
  DISPID ids[2] = {};
  EXPECT_EQ(external.GetIDsOfNames(IID_NULL, names, 2, LOCALE_USER_DEFAULT, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], 12345);
  EXPECT_EQ(ids[1], -1);
  // With no names there is nothing unknown and no array is touched, so null pointers are accepted.
  EXPECT_EQ(external.GetIDsOfNames(IID_NULL, nullptr, 0, LOCALE_USER_DEFAULT, nullptr), S_OK);
}

TEST(ExternalDispatch, ReadingThePropertyGivesWibble) {
  CImpIDispatch external;
  VARIANT result;
  VariantInit(&result);
  DISPPARAMS none{};
  EXPECT_EQ(external.Invoke(12345, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result, nullptr,
                            nullptr),
            S_OK);
  ASSERT_EQ(result.vt, VT_BSTR);
  // The text is built from the BSTR's own length, so a wrong length prefix would show up here as
  // well as a wrong character.
  EXPECT_EQ(std::u16string(result.bstrVal, SysStringLen(result.bstrVal)), u"Wibble");
  // Frees the string and sets the type back to VT_EMPTY. The checks below depend on this, since
  // they expect the later calls to leave the result empty.
  VariantClear(&result);
  // Any other call succeeds and gives nothing.
  EXPECT_EQ(external.Invoke(12345, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, &result, nullptr, nullptr),
            S_OK);
  EXPECT_EQ(result.vt, VT_EMPTY);
  EXPECT_EQ(external.Invoke(7, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr),
            S_OK);
  EXPECT_EQ(result.vt, VT_EMPTY);
}

// The site is declared after the manager and the container, so it is destroyed before both.
TEST(ControlSite, TheManagerMakesSitesThatHostTheBrowser) {
  CCustomOccManager manager;
  COleControlContainer container(nullptr);
  std::unique_ptr<COleControlSite> site(manager.CreateSite(&container));
  auto* custom = dynamic_cast<CCustomControlSite*>(site.get());
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(custom->GetContainer(), &container);

  void* object = nullptr;
  // The query adds a reference, which the Release below gives back. The pointer is kept in host
  // because the next query writes to object again.
  ASSERT_EQ(site->ExternalQueryInterface(IID_IDocHostUIHandler, &object), S_OK);
  auto* host = static_cast<IDocHostUIHandler*>(object);
  EXPECT_EQ(host, custom->GetDocHostUIHandler());
  EXPECT_EQ(host->QueryInterface(IID_IDispatch, &object), E_NOINTERFACE);
  // One reference remains after the test has returned its own, so the handler outlives the calls
  // below.
  EXPECT_EQ(host->Release(), 1u);

  DOCHOSTUIINFO info{};
  // Both fields start with values the host must replace. 0xFF already contains the expected flag,
  // so the equality below also proves that the other bits were cleared.
  info.dwFlags = 0xFF;
  info.dwDoubleClick = 3;
  EXPECT_EQ(host->GetHostInfo(&info), S_OK);
  EXPECT_EQ(info.dwFlags, DOCHOSTUIFLAG_NO3DBORDER);
  EXPECT_EQ(info.dwDoubleClick, DOCHOSTUIDBLCLK_DEFAULT);
  POINT at{10, 10};
  // S_OK tells the browser that the host has dealt with the menu, so it shows none of its own.
  EXPECT_EQ(host->ShowContextMenu(0, &at, nullptr, nullptr), S_OK);
  EXPECT_EQ(host->ShowUI(0, nullptr, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(host->HideUI(), S_OK);
  EXPECT_EQ(host->UpdateUI(), S_OK);
  EXPECT_EQ(host->EnableModeless(TRUE), E_NOTIMPL);
  EXPECT_EQ(host->OnDocWindowActivate(TRUE), E_NOTIMPL);
  EXPECT_EQ(host->OnFrameWindowActivate(TRUE), E_NOTIMPL);
  EXPECT_EQ(host->ResizeBorder(nullptr, nullptr, TRUE), E_NOTIMPL);
  MSG key{};
  // S_FALSE means the key was not handled here and leaves it to the browser.
  EXPECT_EQ(host->TranslateAccelerator(&key, nullptr, 0), S_FALSE);
  EXPECT_EQ(host->GetOptionKeyPath(nullptr, 0), E_NOTIMPL);
  EXPECT_EQ(host->GetDropTarget(nullptr, nullptr), E_NOTIMPL);
  EXPECT_EQ(host->TranslateUrl(0, nullptr, nullptr), E_NOTIMPL);
  EXPECT_EQ(host->FilterDataObject(nullptr, nullptr), E_NOTIMPL);
}

}  // namespace
