/*
 * Turns the bytes of a .bmp file into a 32-bit picture with alpha in the top byte. Decode runs in
 * file order: it checks the headers, then settles the colour masks or the palette, then checks
 * that the whole pixel block lies in the data, and only then reads rows. The later reads rely on
 * those earlier checks, because Reader's U16 and U32 do no checking of their own. The caller's
 * outputs are written at the very end, so a refused file leaves them untouched.
 */
#include "platform/win32/BmpFile.h"

#include <bit>
#include <cstring>
#include <vector>

namespace {

constexpr long long kMaxPixels = 1LL << 26;

struct Reader {
  const unsigned char* data;
  std::size_t size;
  // Subtracting from size, instead of adding offset and count, keeps a huge count from wrapping
  // round and passing.
  bool Has(std::size_t offset, std::size_t count) const { return offset <= size && count <= size - offset; }
  unsigned U16(std::size_t at) const { return unsigned(data[at]) | (unsigned(data[at + 1]) << 8); }
  DWORD U32(std::size_t at) const { return DWORD(U16(at)) | (DWORD(U16(at + 2)) << 16); }
};

// Scales the bits of value under mask to 0..255.
BYTE Channel(DWORD value, DWORD mask) {
  if (mask == 0)
    return 0;
  int shift = std::countr_zero(mask);
  int bits = std::popcount(mask);
  DWORD part = (value & mask) >> shift;
  // From 24 bits on, part * 255 could overflow 32 bits, so the top eight bits are taken instead.
  if (bits >= 24)
    return BYTE(part >> (bits - 8));
  DWORD top = (DWORD(1) << bits) - 1;
  // Adding half of top rounds to nearest: a 5-bit value of 16 gives (16 * 255 + 15) / 31 = 132.
  return BYTE((part * 255 + top / 2) / top);
}

} // namespace

bool BmpFile::Decode(const void* bytes, std::size_t size, Surface* out, bool* hasAlpha) {
  Reader in{static_cast<const unsigned char*>(bytes), size};
  if (!bytes || !out || !in.Has(0, 18) || in.data[0] != 'B' || in.data[1] != 'M')
    return false;
  DWORD pixelsAt = in.U32(10);
  DWORD headerSize = in.U32(14);
  if (headerSize != 12 && headerSize < 40)
    return false;
  if (!in.Has(14, headerSize))
    return false;
  long long width = 0;
  long long height = 0;
  unsigned planes = 0;
  unsigned bpp = 0;
  DWORD compression = 0;
  DWORD colorsUsed = 0;
  std::size_t paletteEntry = 4;
  if (headerSize == 12) {
    width = in.U16(18);
    height = std::int16_t(in.U16(20));
    planes = in.U16(22);
    bpp = in.U16(24);
    paletteEntry = 3;
  } else {
    width = std::int32_t(in.U32(18));
    height = std::int32_t(in.U32(22));
    planes = in.U16(26);
    bpp = in.U16(28);
    compression = in.U32(30);
    colorsUsed = in.U32(46);
  }
  bool topDown = height < 0;
  if (topDown)
    height = -height;
  // Both sides fit in 32 bits, so the product cannot overflow a long long, and the limit bounds
  // the memory a small file can ask for.
  if (planes != 1 || width <= 0 || height <= 0 || width * height > kMaxPixels)
    return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    return false;
  constexpr DWORD kRgb = 0;
  constexpr DWORD kBitFields = 3;
  if (compression != kRgb && !(compression == kBitFields && (bpp == 16 || bpp == 32)))
    return false;

  DWORD masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
  if (bpp == 16)
    masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  std::size_t afterHeader = 14 + headerSize;
  if (compression == kBitFields) {
    // Headers of 52 bytes or more hold the masks themselves, at offset 54; after a shorter one
    // they follow as 12 extra bytes, which afterHeader then skips.
    std::size_t masksAt = headerSize >= 52 ? 54 : afterHeader;
    if (!in.Has(masksAt, 12))
      return false;
    for (int i = 0; i < 3; ++i)
      masks[i] = in.U32(masksAt + std::size_t(i) * 4);
    if (headerSize >= 56)
      masks[3] = in.U32(66);
    if (headerSize < 52)
      afterHeader += 12;
  }

  std::vector<DWORD> palette;
  if (bpp <= 8) {
    // A count of zero means the full palette for the depth, such as 16 entries at 4 bits.
    std::size_t entries = colorsUsed ? colorsUsed : (std::size_t(1) << bpp);
    if (entries > 256 || !in.Has(afterHeader, entries * paletteEntry))
      return false;
    for (std::size_t i = 0; i < entries; ++i) {
      const unsigned char* p = in.data + afterHeader + i * paletteEntry;
      palette.push_back(0xFF000000 | (DWORD(p[2]) << 16) | (DWORD(p[1]) << 8) | p[0]);
    }
  }

  // Rows are padded to whole 4-byte units: 5 pixels at 24 bits are 120 bits, which gives a stride
  // of 16 bytes.
  std::size_t stride = std::size_t(((width * bpp + 31) / 32) * 4);
  if (!in.Has(pixelsAt, stride * std::size_t(height)))
    return false;

  Surface picture{static_cast<int>(width), static_cast<int>(height)};
  bool anyAlpha = false;
  for (int y = 0; y < int(height); ++y) {
    int fileRow = topDown ? y : int(height) - 1 - y;
    const unsigned char* row = in.data + pixelsAt + stride * std::size_t(fileRow);
    DWORD* target = picture.Row(y);
    for (int x = 0; x < int(width); ++x) {
      DWORD pixel = 0xFF000000;
      if (bpp <= 8) {
        unsigned bitAt = unsigned(x) * bpp;
        // The leftmost pixel sits in the highest bits: at 4 bits, x = 3 starts at bit 12, so it is
        // byte 1 with shift 0, the low half.
        unsigned index = (row[bitAt / 8] >> (8 - bpp - bitAt % 8)) & ((1u << bpp) - 1);
        pixel = index < palette.size() ? palette[index] : 0xFF000000;
      } else if (bpp == 24) {
        const unsigned char* p = row + std::size_t(x) * 3;
        pixel = 0xFF000000 | (DWORD(p[2]) << 16) | (DWORD(p[1]) << 8) | p[0];
      } else {
        DWORD value = bpp == 16 ? DWORD(row[x * 2] | (row[x * 2 + 1] << 8))
                                : DWORD(row[x * 4]) | (DWORD(row[x * 4 + 1]) << 8) | (DWORD(row[x * 4 + 2]) << 16) |
                                      (DWORD(row[x * 4 + 3]) << 24);
        BYTE alpha = 0;
        if (bpp == 32 && compression == kRgb)
          alpha = BYTE(value >> 24);
        else if (masks[3])
          alpha = Channel(value, masks[3]);
        anyAlpha = anyAlpha || alpha != 0;
        pixel = (DWORD(alpha) << 24) | (DWORD(Channel(value, masks[0])) << 16) |
                (DWORD(Channel(value, masks[1])) << 8) | Channel(value, masks[2]);
      }
      target[x] = pixel;
    }
  }
  // Many files leave the alpha bits at zero without meaning transparency, so a picture with no
  // alpha at all is made opaque.
  if ((bpp == 16 || bpp == 32) && !anyAlpha)
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x)
        picture.At(x, y) |= 0xFF000000;
  *out = std::move(picture);
  if (hasAlpha)
    *hasAlpha = anyAlpha;
  return true;
}
