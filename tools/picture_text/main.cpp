// kestrimo-picture-text: writes a text into a PNG picture, centred in a
// rectangle, in the program's own Song font, so that the picture generators
// under tools/ can give a picture its words.
//   kestrimo-picture-text FILE.png X Y WIDTH HEIGHT RRGGBB PIXELS BOLD TEXT
// FILE.png is changed in place; its alpha is kept, and the text's pixels
// are opaque.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win32/DibSection32.h"
#include "platform/win32/Surface.h"
#include "platform/win32/SurfacePng.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinGdi.h"

namespace {

constexpr long long kMaxPixels = 4096LL * 4096LL;

int Fail(const char* why) {
  std::fprintf(stderr, "kestrimo-picture-text: %s\n", why);
  return 2;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 10) return Fail("usage: FILE.png X Y WIDTH HEIGHT RRGGBB PIXELS BOLD TEXT");
  const std::string path = argv[1];
  const int x = std::atoi(argv[2]), y = std::atoi(argv[3]), width = std::atoi(argv[4]), height = std::atoi(argv[5]);
  const unsigned long rgb = std::strtoul(argv[6], nullptr, 16);
  const int pixels = std::atoi(argv[7]);
  const bool bold = std::strcmp(argv[8], "1") == 0;
  const std::u16string text = Utf16FromUtf8(argv[9]);
  if (width <= 0 || height <= 0 || pixels <= 0) return Fail("the rectangle and the size must be positive");

  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Surface picture;
  bool alpha = false;
  if (bytes.empty() || !ReadSurfacePng(bytes.data(), bytes.size(), kMaxPixels, &picture, &alpha))
    return Fail("not a PNG picture");

  // Draw on an opaque copy, then keep the alpha of every pixel the text left.
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDibSection32(picture.Width(), -picture.Height(), &bits);
  if (bitmap == nullptr || bits == nullptr) return Fail("no memory for the picture");
  auto* canvas = static_cast<DWORD*>(bits);
  const std::size_t count = std::size_t(picture.Width()) * std::size_t(picture.Height());
  for (std::size_t i = 0; i < count; ++i) canvas[i] = picture.Data()[i] | 0xFF000000;
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HFONT font = CreateFontW(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, u"宋体");
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
  RECT box{x, y, x + width, y + height};
  DrawTextW(dc, text.c_str(), int(text.size()), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  for (std::size_t i = 0; i < count; ++i) {
    const DWORD before = picture.Data()[i];
    const DWORD after = canvas[i] & 0xFFFFFF;
    picture.Data()[i] = after == (before & 0xFFFFFF) ? before : (after | 0xFF000000);
  }
  DeleteObject(font);
  DeleteObject(bitmap);
  DeleteDC(dc);
  if (!WriteSurfacePng(picture, path)) return Fail("the picture could not be written");
  return 0;
}
