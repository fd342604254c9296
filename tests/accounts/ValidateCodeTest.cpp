/*
 * Checks the four-digit validation code: which answers pass, how much the codes vary, and how the
 * code is drawn. The text checks use a bare CWndValidateCode, while the picture needs a real child
 * window, which CodeHost supplies. A test calls RandValidateCode first, then reads the text with
 * GetValidateCode or the image with GetCodeImage. DarkPixelsIn separates digits from noise by
 * position: it samples even columns and rows, while the noise test samples odd ones.
 */
#include <gtest/gtest.h>

#include <set>

#include "lobby/shell/CWndValidateCode.h"
#include "platform/mfc/CWnd.h"

namespace {

// Parent for the code window under test; Build must succeed before the picture is read.
class CodeHost : public CWnd {
public:
  bool Build(int codeWidth) {
    if (!CreateEx(0, nullptr, u"code host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 60), nullptr, 0)) return false;
    // Top 10 and bottom 32 give the 22 pixels of height that the picture test expects.
    return code.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 10 + codeWidth, 32), this, 1028) != FALSE;
  }
  // The child goes first. Both windows are destroyed while their C++ objects still exist, since
  // the code member is destructed only after this body has run.
  ~CodeHost() override {
    if (code.m_hWnd != nullptr) code.DestroyWindow();
    if (m_hWnd != nullptr) DestroyWindow();
  }
  CWndValidateCode code;
};

bool IsBlack(COLORREF color) { return GetRValue(color) < 80 && GetGValue(color) < 80 && GetBValue(color) < 80; }

// Dark pixels at even places, where no noise is drawn.
int DarkPixelsIn(const CImage& image, int left, int right) {
  // Rows start at 2 and stop before the last, and the frame's greys of 125 are above IsBlack's
  // limit of 80, so the frame adds nothing to the count.
  int count = 0;
  for (int x = left; x < right; ++x)
    for (int y = 2; y < image.GetHeight() - 1; y += 2)
      if (x % 2 == 0 && IsBlack(image.GetPixel(x, y))) ++count;
  return count;
}

}  // namespace

TEST(ValidateCode, OnlyTheExactFourDigitsPass) {
  CWndValidateCode code;
  EXPECT_FALSE(code.CheckValidateCode(u"0000")) << "no code made yet";
  code.RandValidateCode();
  const CString shown = code.GetValidateCode();
  ASSERT_EQ(shown.GetLength(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(shown[i] >= u'0' && shown[i] <= u'9');
  CString oneWrong = shown;
  // Gives another digit, so the text stays well formed and differs in one place: "4093" becomes
  // "4003", and "4013" becomes "4023".
  oneWrong.SetAt(2, shown[2] == u'9' ? u'0' : TCHAR(shown[2] + 1));
  struct Case {
    const char* name;
    CString text;
    bool passes;
  };
  const Case cases[] = {
      {"the code", shown, true},
      {"three of its digits", shown.Left(3), false},
      {"one digit wrong", oneWrong, false},
      {"a fifth character", shown + u"1", false},
      {"empty", u"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(code.CheckValidateCode(c.text), c.passes) << c.name;
  EXPECT_FALSE(code.CheckValidateCode(nullptr));
}

TEST(ValidateCode, NewCodesAreRandomDigits) {
  CWndValidateCode code;
  std::set<std::u16string> seen;
  for (int i = 0; i < 20; ++i) {
    code.RandValidateCode();
    seen.insert(code.GetValidateCode().GetString());
  }
  // Four digits allow 10,000 codes, so 20 draws may repeat now and then; asking for more than 10
  // different ones tolerates that.
  EXPECT_GT(seen.size(), 10u);
}

TEST(ValidateCode, PictureHasFrameNoiseAndOneDigitPerCell) {
  struct Case {
    int width;
    int cell;
  };
  // A cell is a quarter of the width, rounded down: 61 / 4 gives 15 with one column left over.
  for (const Case c : {Case{60, 15}, Case{61, 15}, Case{80, 20}}) {
    CodeHost host;
    ASSERT_TRUE(host.Build(c.width));
    host.code.RandValidateCode();
    const CImage& image = host.code.GetCodeImage();
    ASSERT_FALSE(image.IsNull());
    ASSERT_EQ(image.GetWidth(), c.width);
    ASSERT_EQ(image.GetHeight(), 22);
    const int w = image.GetWidth(), h = image.GetHeight();
    EXPECT_EQ(image.GetPixel(0, 0), RGB(255, 255, 255)) << c.width;
    EXPECT_EQ(image.GetPixel(0, h / 2), RGB(255, 255, 255)) << c.width;
    EXPECT_EQ(image.GetPixel(w - 1, h / 2), RGB(125, 125, 125)) << c.width;
    EXPECT_EQ(image.GetPixel(w / 2, h - 1), RGB(125, 125, 125)) << c.width;
    // Noise at odd places is never white (each part is below 255).
    int white = 0, noise = 0;
    // Starts at 1 and stops short of the far edges to keep the white frame lines out. The noise
    // counter goes up with each sample, which proves that the loops ran.
    for (int x = 1; x < w - 1; x += 2)
      for (int y = 1; y < h - 1; y += 2, ++noise)
        if (image.GetPixel(x, y) == RGB(255, 255, 255)) ++white;
    EXPECT_EQ(white, 0) << c.width;
    EXPECT_GT(noise, 0);
    // Every cell holds a digit; past the last cell nothing is drawn.
    for (int i = 0; i < 4; ++i) EXPECT_GT(DarkPixelsIn(image, i * c.cell, i * c.cell + c.cell), 0) << c.width << " " << i;
    EXPECT_EQ(DarkPixelsIn(image, 4 * c.cell, w - 1), 0) << c.width;
  }
}

TEST(ValidateCode, FailedCheckKeepsTheCode) {
  CodeHost host;
  ASSERT_TRUE(host.Build(60));
  host.code.RandValidateCode();
  // Copied before the failed check, so the comparison below is with the text as it was.
  const CString shown = host.code.GetValidateCode();
  EXPECT_FALSE(host.code.CheckValidateCode(u"12"));
  EXPECT_EQ(host.code.GetValidateCode(), shown);
}
