/*
 * Keeps equally sized images in one wide 32-bit strip and alpha-blends single images out of it.
 * The ImageList_ functions turn a handle into an object through a process-wide table and report
 * failure for an unknown handle. Adding a bitmap reads its pixels, marks the transparent ones,
 * grows the strip if needed and copies the images in behind the existing ones. Indexes are
 * positions in the strip, so removing an image shifts the later ones down by one.
 */
#include "platform/win32/ImageList.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/win32/DibSection32.h"

namespace {

std::unordered_map<std::uintptr_t, std::unique_ptr<ImageList>>& Lists() {
  static std::unordered_map<std::uintptr_t, std::unique_ptr<ImageList>> lists;
  return lists;
}

// The negative height asks for a top-down section, so row 0 comes first in memory, as the index
// arithmetic here expects.
HBITMAP MakeSection(int width, int height, DWORD** bits) {
  void* raw = nullptr;
  HBITMAP section = CreateDibSection32(width, -height, &raw);
  *bits = static_cast<DWORD*>(raw);
  return section;
}

// COLORREF keeps red in the lowest byte while the pixels keep it in the highest of the three, so
// RGB(255, 0, 0), which is 0x0000FF, becomes 0xFF0000.
constexpr DWORD RgbOf(COLORREF color) {
  return (DWORD(GetRValue(color)) << 16) | (DWORD(GetGValue(color)) << 8) | GetBValue(color);
}

// Cuts a strip into images with transparency from a key colour or a mask.
int AddCut(HIMAGELIST handle, HBITMAP image, const std::vector<DWORD>* mask, COLORREF key, bool useKey) {
  ImageList* list = ImageList::Find(handle);
  std::vector<DWORD> pixels;
  int width = 0;
  int height = 0;
  if (!list || !ImageList::ReadBitmap(image, pixels, width, height)) return -1;
  const DWORD keyRgb = RgbOf(key);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const DWORD rgb = pixels[i] & 0xFFFFFF;
    bool transparent = false;
    // A given mask takes precedence over the key colour: any non-black mask pixel means
    // transparent, and pixels past the end of the mask stay opaque.
    if (mask) transparent = i < mask->size() && ((*mask)[i] & 0xFFFFFF) != 0;
    else if (useKey) transparent = rgb == keyRgb;
    // Only alpha 0 or 0xFF is produced, so opaque colours are already premultiplied; AddStrip
    // zeroes the colour of the transparent ones in a masked list.
    pixels[i] = transparent ? rgb : (0xFF000000 | rgb);
  }
  return list->AddStrip(pixels, width, height);
}

}  // namespace

ImageList::ImageList(int cx, int cy, UINT flags, int grow)
    : m_cx(cx), m_cy(cy), m_flags(flags), m_grow(std::max(grow, 4)) {}

ImageList::~ImageList() {
  if (m_strip) ::DeleteObject(m_strip);
}

// Takes ownership of the list. Ids start at 1, so a null handle never names a list.
HIMAGELIST ImageList::Publish(ImageList* list) {
  static std::uintptr_t next = 0;
  const std::uintptr_t id = ++next;
  Lists()[id] = std::unique_ptr<ImageList>(list);
  return reinterpret_cast<HIMAGELIST>(id);
}

// The pointer is borrowed and holds until Destroy; the table stores pointers, so adding other
// lists does not move the object.
ImageList* ImageList::Find(HIMAGELIST handle) {
  auto it = Lists().find(reinterpret_cast<std::uintptr_t>(handle));
  return it == Lists().end() ? nullptr : it->second.get();
}

bool ImageList::Destroy(HIMAGELIST handle) { return Lists().erase(reinterpret_cast<std::uintptr_t>(handle)) > 0; }

// Blits the bitmap into a temporary 32-bit section, so a source of another depth is converted on
// the way. The outputs count only when it returns true.
bool ImageList::ReadBitmap(HBITMAP bitmap, std::vector<DWORD>& pixels, int& width, int& height) {
  BITMAP info{};
  if (!bitmap || ::GetObject(bitmap, sizeof(info), &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0)
    return false;
  width = info.bmWidth;
  height = std::abs(info.bmHeight);
  DWORD* bits = nullptr;
  HBITMAP section = MakeSection(width, height, &bits);
  if (!section) return false;
  HDC source = ::CreateCompatibleDC(nullptr);
  HDC target = ::CreateCompatibleDC(nullptr);
  HGDIOBJ oldSource = ::SelectObject(source, bitmap);
  HGDIOBJ oldTarget = ::SelectObject(target, section);
  // A bitmap that cannot be selected is not copied, and the function then returns false after the
  // usual cleanup.
  const bool copied = oldSource && ::BitBlt(target, 0, 0, width, height, source, 0, 0, SRCCOPY);
  if (copied) pixels.assign(bits, bits + std::size_t(width) * height);
  // Both objects are selected out again before the contexts and the section are deleted.
  if (oldSource) ::SelectObject(source, oldSource);
  ::SelectObject(target, oldTarget);
  ::DeleteDC(source);
  ::DeleteDC(target);
  ::DeleteObject(section);
  return copied;
}

// A row spans the whole capacity, not just the images in use. With capacity 8 and width 16, image
// 2 at x 3, y 1 is at 1 * 128 + 32 + 3 = 163.
DWORD* ImageList::Pixel(int index, int x, int y) const {
  return m_bits + std::size_t(y) * std::size_t(m_capacity) * m_cx + std::size_t(index) * m_cx + x;
}

// Grows by at least m_grow images so that adding one at a time does not reallocate each time: from
// capacity 4 with a grow of 4, a request for 5 gives 8. If the section cannot be made the old
// strip stays, and the caller must check m_capacity.
void ImageList::Reserve(int count) {
  if (count <= m_capacity) return;
  const int capacity = std::max(count, m_capacity + m_grow);
  DWORD* bits = nullptr;
  HBITMAP strip = MakeSection(capacity * m_cx, m_cy, &bits);
  if (!strip) return;
  std::memset(bits, 0, std::size_t(capacity) * m_cx * m_cy * sizeof(DWORD));
  // The row length changes with the capacity, so the images are copied row by row and not as one
  // block. On the first allocation there is nothing to copy.
  for (int y = 0; y < m_cy && m_bits; ++y)
    std::memcpy(bits + std::size_t(y) * capacity * m_cx, Pixel(0, 0, y), std::size_t(m_count) * m_cx * sizeof(DWORD));
  if (m_strip) ::DeleteObject(m_strip);
  m_strip = strip;
  m_bits = bits;
  m_capacity = capacity;
}

int ImageList::AddStrip(const std::vector<DWORD>& pixels, int width, int height) {
  if (m_cx <= 0 || m_cy <= 0 || width < m_cx) return -1;
  // Columns left over after the last whole image are dropped: a strip 50 wide with images of 16
  // gives 3 images and ignores 2 columns.
  const int added = width / m_cx;
  Reserve(m_count + added);
  if (m_capacity < m_count + added) return -1;
  const bool masked = (m_flags & ILC_MASK) != 0;
  for (int image = 0; image < added; ++image) {
    for (int y = 0; y < m_cy; ++y) {
      for (int x = 0; x < m_cx; ++x) {
        DWORD pixel = 0;
        // Rows below a strip that is too short stay 0, which ends up as nothing in a masked list
        // and as black in one without a mask. Rows beyond m_cy are not read.
        if (y < height) pixel = pixels[std::size_t(y) * width + std::size_t(image) * m_cx + x];
        // Without a mask every pixel is opaque, as the flags ask; masked
        // pixels (alpha 0) are stored premultiplied, as nothing.
        if (!masked) pixel |= 0xFF000000;
        else if ((pixel >> 24) == 0) pixel = 0;
        *Pixel(m_count + image, x, y) = pixel;
      }
    }
  }
  // The count rises only after the pixels are written; the result is the index of the first new
  // image.
  const int first = m_count;
  m_count += added;
  return first;
}

bool ImageList::Remove(int index) {
  // Index -1 empties the list but keeps the strip and its capacity for later additions.
  if (index == -1) {
    m_count = 0;
    return true;
  }
  if (index < 0 || index >= m_count) return false;
  // Closes the gap in each row; removing image 1 of 4 moves 2 images left. The ranges can overlap,
  // hence memmove. Old pixels stay behind the new end until AddStrip overwrites them.
  for (int y = 0; y < m_cy; ++y)
    std::memmove(Pixel(index, 0, y), Pixel(index + 1, 0, y), std::size_t(m_count - index - 1) * m_cx * sizeof(DWORD));
  --m_count;
  return true;
}

bool ImageList::Draw(int index, HDC dc, int x, int y) const {
  if (index < 0 || index >= m_count || !m_strip) return false;
  HDC source = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(source, m_strip);
  // AC_SRC_ALPHA expects premultiplied colour, which is why transparent pixels have to be stored
  // as plain 0.
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  const bool drawn = ::AlphaBlend(dc, x, y, m_cx, m_cy, source, index * m_cx, 0, m_cx, m_cy, blend);
  ::SelectObject(source, old);
  ::DeleteDC(source);
  return drawn;
}

// No strip is allocated yet; the first added image does that.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int grow) {
  if (cx <= 0 || cy <= 0) return nullptr;
  return ImageList::Publish(new ImageList(cx, cy, flags, grow));
}

BOOL ImageList_Destroy(HIMAGELIST list) { return ImageList::Destroy(list) ? TRUE : FALSE; }

int ImageList_GetImageCount(HIMAGELIST list) {
  ImageList* found = ImageList::Find(list);
  return found ? found->Count() : 0;
}

// Either output pointer may be null when the caller needs only one of the sizes.
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  ImageList* found = ImageList::Find(list);
  if (!found) return FALSE;
  if (cx) *cx = found->Width();
  if (cy) *cy = found->Height();
  return TRUE;
}

// The key colour takes effect only in a list created with ILC_MASK, as AddStrip makes every pixel
// opaque otherwise.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask) { return AddCut(list, image, nullptr, mask, true); }

BOOL ImageList_Remove(HIMAGELIST list, int index) {
  ImageList* found = ImageList::Find(list);
  return found && found->Remove(index) ? TRUE : FALSE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT) {
  ImageList* found = ImageList::Find(list);
  return found && found->Draw(index, dc, x, y) ? TRUE : FALSE;
}
