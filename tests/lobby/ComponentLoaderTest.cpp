/*
 * Checks how a component helper loads a module, finds its creation function and makes an object
 * through it. Success must give a usable interface and an empty error text; failure must give a
 * null interface and a message naming the step that failed.
 */
#include <gtest/gtest.h>

#include <string>

#include "lobby/base/CTCPSocketHelper.h"

namespace {

// A helper with every field given by the test.
class CTestHelper : public CTempldateHelper<ITCPSocket> {
public:
  // The base takes the version before the function and module names, unlike this constructor.
  CTestHelper(LPCSTR createProc, LPCTSTR module, DWORD version)
      : CTempldateHelper(IID_ITCPSocket, version, createProc, module) {}
  // Tells a module that never loaded from one that loaded but gave no object.
  bool HoldsModule() const { return m_hDllInstance != nullptr; }
};

// Makes a string of the pointer, so that comparisons look at the characters and not at addresses.
std::u16string Text(LPCTSTR text) { return text; }

TEST(ComponentLoader, CreatesTheRoomSocketFromNetharbor) {
  CTCPSocketHelper helper;
  EXPECT_EQ(helper.GetInterface(), nullptr);
  ASSERT_TRUE(helper.CreateComponent()) << Utf8FromUtf16(helper.GetErrorDescribe());
  ASSERT_NE(helper.GetInterface(), nullptr);
  EXPECT_EQ(Text(helper.GetErrorDescribe()), u"");
  EXPECT_EQ(helper->GetSocketStatus(), SOCKET_STATUS_IDLE);
  // A second creation drops the first object and gives a fresh one.
  helper->SetSocketID(7);
  ASSERT_TRUE(helper.CreateComponent());
  // The ID 7 was set on the first object; reading 0 shows that the helper now holds a new one.
  EXPECT_EQ(helper->GetSocketID(), 0);
}

// moduleHeld is true where loading succeeded and a later step failed: the module stays loaded
// although there is no interface.
struct RefusalCase {
  const char* name;
  LPCSTR createProc;
  LPCTSTR module;
  DWORD version;
  LPCTSTR expected;
  bool moduleHeld;
};

// Each case fails one step later than the one before: loading the module, finding the function,
// then creating the object with a version it refuses.
TEST(ComponentLoader, RefusalsLeaveNoInterfaceAndSayWhy) {
  const RefusalCase cases[] = {
      {"missing module", "CreateTCPSocket", u"Nomodule.dll", VER_IUnknownEx, u"“Nomodule.dll”模块加载失败", false},
      {"missing function", "CreateNothing", u"Netharbor.dll", VER_IUnknownEx, u"找不到组件创建函数“CreateNothing”",
       true},
      {"wrong version", "CreateTCPSocket", u"Netharbor.dll", 0x02010100, u"调用函数“CreateTCPSocket”生成对象失败",
       true},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    CTestHelper helper(c.createProc, c.module, c.version);
    EXPECT_FALSE(helper.CreateComponent());
    EXPECT_EQ(helper.GetInterface(), nullptr);
    EXPECT_EQ(Text(helper.GetErrorDescribe()), std::u16string(c.expected));
    EXPECT_EQ(helper.HoldsModule(), c.moduleHeld);
  }
}

// The module name alone is 304 characters, so the message cannot fit. It keeps its first 127
// characters, starting with the opening quote and the name.
TEST(ComponentLoader, ErrorTextIsCutAtItsBuffer) {
  std::u16string longName(300, u'x');
  longName += u".dll";
  CTestHelper helper("CreateTCPSocket", longName.c_str(), VER_IUnknownEx);
  EXPECT_FALSE(helper.CreateComponent());
  const std::u16string text = helper.GetErrorDescribe();
  EXPECT_EQ(text.size(), 127u);
  EXPECT_EQ(text.substr(0, 2), u"“x");
}

// The failure happens in a second helper, so this also shows that error texts are kept per helper:
// one failing leaves the other's text empty.
TEST(ComponentLoader, SuccessAfterFailureClearsTheErrorText) {
  CTCPSocketHelper helper;
  ASSERT_TRUE(helper.CreateComponent());
  CTestHelper failing("CreateNothing", u"Netharbor.dll", VER_IUnknownEx);
  EXPECT_FALSE(failing.CreateComponent());
  EXPECT_NE(Text(failing.GetErrorDescribe()), u"");
  EXPECT_TRUE(helper.CreateComponent());
  EXPECT_EQ(Text(helper.GetErrorDescribe()), u"");
}

} // namespace
