#pragma once
// The object behind an HIMAGELIST: images of one size kept as premultiplied
// 32-bit pixels (transparent where masked), side by side in one DIB section
// that drawing blends from. Handles are table ids, never reused.

#include <vector>

#include "platform/win32/CommCtrl.h"

class ImageList {
public:
  ImageList(int cx, int cy, UINT flags, int grow);
  ~ImageList();
  ImageList(const ImageList&) = delete;
  ImageList& operator=(const ImageList&) = delete;

  static HIMAGELIST Publish(ImageList* list);
  static ImageList* Find(HIMAGELIST handle);
  static bool Destroy(HIMAGELIST handle);

  int Width() const { return m_cx; }
  int Height() const { return m_cy; }
  int Count() const { return m_count; }
  // Pixels (0xAARRGGBB) of a whole strip: alpha 0 where the colour key or
  // the mask made them transparent, else 0xFF.
  int AddStrip(const std::vector<DWORD>& pixels, int width, int height);
  bool Remove(int index);
  bool Draw(int index, HDC dc, int x, int y) const;

  // The pixels of a bitmap, top-down 0x00RRGGBB; false when unreadable.
  static bool ReadBitmap(HBITMAP bitmap, std::vector<DWORD>& pixels, int& width, int& height);

private:
  void Reserve(int count);
  DWORD* Pixel(int index, int x, int y) const;

  int m_cx;
  int m_cy;
  UINT m_flags;
  int m_grow;
  int m_count = 0;
  int m_capacity = 0;
  HBITMAP m_strip = nullptr;  // m_capacity images side by side, top-down
  DWORD* m_bits = nullptr;
};
