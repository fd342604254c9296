// The recording engine module.

#include "tests/image/RecordingEngine.h"

#include <initializer_list>

#include "image/ID2DInterface.h"
#include "platform/win32/Utf.h"

namespace {

// NOTE: never destroyed: the binding releases the engine while the
// process exits, after this module's own statics are gone.
std::vector<EngineCall>& Calls() {
  // The list is made on the first use and the same one is handed out ever after, so a pointer to
  // it stays good until the process ends.
  static auto* calls = new std::vector<EngineCall>();
  return *calls;
}

// A null string is recorded as the visible text "(null)", which lets a test tell it from an empty
// one. Record sends its key through here too, so calls without an image key carry "(null)" as
// their key.
std::string Text(const WCHAR* text) { return text ? Utf8FromUtf16(text) : std::string("(null)"); }

// Entries are appended in the order the calls come in, and each one's values keep the order given
// here, so tests can compare by position.
void Record(const char* name, CWnd* owner, const WCHAR* key, std::string text, std::initializer_list<long long> values) {
  Calls().push_back(EngineCall{name, owner, Text(key), std::move(text), values});
}

// The caller's buffer must have room for kImageKeyLength characters, the closing zero included.
void FillKey(WCHAR* key, const std::string& value) {
  std::u16string wide = Utf16FromUtf8(value);
  // One place is kept for the zero: a longer value is cut to its first kImageKeyLength - 1 UTF-16
  // units.
  wide.resize(std::min<std::size_t>(wide.size(), kImageKeyLength - 1));
  std::copy(wide.begin(), wide.end(), key);
  key[wide.size()] = 0;
}

class RecordingEngine final : public ID2DInterface {
public:
  void LoadBitmapResource(CWnd* owner, HINSTANCE, UINT id, WCHAR* key) override {
    // The key is written before the call is recorded, since Record reads it back from the caller's
    // buffer. Id 12 gives "bitmap:12", and loading it again gives the same key.
    FillKey(key, "bitmap:" + std::to_string(id));
    Record("LoadBitmapResource", owner, key, "", {id});
  }
  void LoadImageResource(CWnd* owner, HINSTANCE, LPCWSTR name, LPCWSTR type, WCHAR* key) override {
    // The key holds the name alone; the type shows only in the recorded text, as "name/type".
    FillKey(key, "resource:" + Text(name));
    Record("LoadImageResource", owner, key, Text(name) + "/" + Text(type), {});
  }
  void LoadImageFile(CWnd* owner, LPCWSTR path, WCHAR* key) override {
    FillKey(key, "file:" + Text(path));
    Record("LoadImageFile", owner, key, Text(path), {});
  }
  void BeginDraw(CWnd* owner) override { Record("BeginDraw", owner, nullptr, "", {}); }
  void EndDraw(CWnd* owner) override { Record("EndDraw", owner, nullptr, "", {}); }
  void Release() override { Record("Release", nullptr, nullptr, "", {}); }
  void DestroyImage(CWnd* owner, const WCHAR* key) override { Record("DestroyImage", owner, key, "", {}); }
  // The size is the same for whatever key is asked about, loaded or not, as nothing here keeps
  // track of images.
  int GetImageWidth(CWnd* owner, const WCHAR* key) override {
    Record("GetImageWidth", owner, key, "", {});
    return kEngineImageWidth;
  }
  int GetImageHeight(CWnd* owner, const WCHAR* key) override {
    Record("GetImageHeight", owner, key, "", {});
    return kEngineImageHeight;
  }
  void DrawImageKeyed(CWnd* owner, const WCHAR* key, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc,
                      int cySrc, COLORREF colorKey, BYTE alpha) override {
    Record("DrawImageKeyed", owner, key, "", {x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc, colorKey, alpha});
  }
  void DrawImageStretched(CWnd* owner, const WCHAR* key, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc,
                          int cySrc, BYTE alpha) override {
    Record("DrawImageStretched", owner, key, "", {x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc, alpha});
  }
  void DrawImagePart(CWnd* owner, const WCHAR* key, int x, int y, int cx, int cy, int xSrc, int ySrc,
                     BYTE alpha) override {
    Record("DrawImagePart", owner, key, "", {x, y, cx, cy, xSrc, ySrc, alpha});
  }
  void DrawImage(CWnd* owner, const WCHAR* key, int x, int y, BYTE alpha) override {
    Record("DrawImage", owner, key, "", {x, y, alpha});
  }
  int CreateFont(LPCWSTR face, int height, int weight) override {
    // Fonts are numbered upwards from kEngineFirstFont: 7, then 8. The number is recorded last, so
    // a test can match it with the first value of later text calls. DeleteFont doesn't give
    // numbers back for reuse.
    int font = m_nextFont++;
    Record("CreateFont", nullptr, nullptr, Text(face), {height, weight, font});
    return font;
  }
  void Unused14() override { Record("Unused14", nullptr, nullptr, "", {}); }
  void Unused15() override { Record("Unused15", nullptr, nullptr, "", {}); }
  void DrawTextAt(CWnd* owner, int font, LPCWSTR text, int x, int y, COLORREF color, UINT format) override {
    Record("DrawTextAt", owner, nullptr, Text(text), {font, x, y, color, format});
  }
  // The rectangle is read at once and left unchanged; it must not be null.
  void DrawTextInRect(CWnd* owner, int font, LPCWSTR text, RECT* rect, COLORREF color, UINT format) override {
    Record("DrawTextInRect", owner, nullptr, Text(text),
           {font, rect->left, rect->top, rect->right, rect->bottom, color, format});
  }
  void DeleteFont(int font) override { Record("DeleteFont", nullptr, nullptr, "", {font}); }
  void DrawCustomImage(CWnd* owner, int x, int y, int cx, int cy, DWORD* pixels, int width, int height,
                       BYTE alpha) override {
    // Of the pixel data only the first pixel goes into the record.
    Record("DrawCustomImage", owner, nullptr, "", {x, y, cx, cy, pixels ? pixels[0] : -1, width, height, alpha});
  }

private:
  int m_nextFont = kEngineFirstFont;
};

} // namespace

extern "C" ID2DInterface* CreateDrawlith() {
  // Every caller shares this one engine. Release merely records itself, so the pointer stays
  // usable afterwards and the font numbers go on counting.
  static auto* engine = new RecordingEngine();
  return engine;
}

// This is the live list, not a copy: later calls show up in it, and clearing it empties the
// record.
extern "C" std::vector<EngineCall>* RecordedEngineCalls() { return &Calls(); }
