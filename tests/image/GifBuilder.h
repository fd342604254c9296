#pragma once
// Test helper: writes GIF files block by block (header, screen descriptor,
// colour tables, extensions, images), so tests control every byte. Image
// data is LZW-coded with a clear code often enough that the code width
// never grows.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32/WinTypes.h"

class GifBuilder {
public:
  // A global table of the given colours (padded to a power of two), or none.
  explicit GifBuilder(int width, int height, std::vector<COLORREF> globalTable = {}, BYTE background = 0,
                      const char* version = "GIF89a") {
    Append(version);
    Word(width);
    Word(height);
    const int bits = TableBits(globalTable.size());
    m_bits = globalTable.empty() ? 8 : bits;
    m_bytes.push_back(globalTable.empty() ? 0x00 : BYTE(0x80 | 0x70 | (bits - 1)));
    m_bytes.push_back(background);
    m_bytes.push_back(0);
    Table(globalTable, bits);
  }

  // A graphic control extension; transparent < 0 for none.
  GifBuilder& Control(WORD delay, int disposal, int transparent = -1) {
    m_bytes.insert(m_bytes.end(), {0x21, 0xF9, 0x04});
    m_bytes.push_back(BYTE(((disposal & 7) << 2) | (transparent >= 0 ? 1 : 0)));
    Word(delay);
    m_bytes.push_back(BYTE(transparent >= 0 ? transparent : 0));
    m_bytes.push_back(0);
    return *this;
  }
  GifBuilder& Comment(const std::string& text) {
    m_bytes.insert(m_bytes.end(), {0x21, 0xFE});
    SubBlocks(std::vector<BYTE>(text.begin(), text.end()));
    return *this;
  }
  // The looping extension of animated GIFs.
  GifBuilder& Loop(WORD count) {
    m_bytes.insert(m_bytes.end(), {0x21, 0xFF, 0x0B});
    Append("NETSCAPE2.0");
    m_bytes.insert(m_bytes.end(), {0x03, 0x01, BYTE(count), BYTE(count >> 8), 0x00});
    return *this;
  }
  GifBuilder& PlainText(const std::string& text) {
    m_bytes.insert(m_bytes.end(), {0x21, 0x01, 0x0C});
    m_bytes.insert(m_bytes.end(), 12, 0);
    SubBlocks(std::vector<BYTE>(text.begin(), text.end()));
    return *this;
  }
  // An image of palette indices, rows from the top, with a local table
  // when colours are given.
  GifBuilder& Image(int left, int top, int width, int height, const std::vector<BYTE>& indices,
                    std::vector<COLORREF> localTable = {}) {
    m_bytes.push_back(0x2C);
    Word(left);
    Word(top);
    Word(width);
    Word(height);
    int bits = m_bits;
    if (!localTable.empty()) {
      bits = TableBits(localTable.size());
      m_bytes.push_back(BYTE(0x80 | (bits - 1)));
      Table(localTable, bits);
    } else {
      m_bytes.push_back(0);
    }
    Lzw(indices, bits < 2 ? 2 : bits);
    return *this;
  }
  // One image of one colour index.
  GifBuilder& Fill(int left, int top, int width, int height, BYTE index) {
    return Image(left, top, width, height, std::vector<BYTE>(std::size_t(width) * std::size_t(height), index));
  }
  GifBuilder& Raw(std::initializer_list<BYTE> bytes) {
    m_bytes.insert(m_bytes.end(), bytes);
    return *this;
  }

  // The file so far, with a trailer.
  std::vector<BYTE> Bytes() const {
    std::vector<BYTE> file = m_bytes;
    file.push_back(0x3B);
    return file;
  }
  // The file so far, without a trailer.
  const std::vector<BYTE>& Unfinished() const { return m_bytes; }
  bool Write(const std::string& path) const {
    const std::vector<BYTE> file = Bytes();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    return bool(out);
  }

private:
  static int TableBits(std::size_t colours) {
    int bits = 1;
    while ((std::size_t(1) << bits) < colours) ++bits;
    return bits;
  }
  void Append(const char* text) {
    for (; *text; ++text) m_bytes.push_back(BYTE(*text));
  }
  void Word(int value) {
    m_bytes.push_back(BYTE(value));
    m_bytes.push_back(BYTE(value >> 8));
  }
  void Table(std::vector<COLORREF> colours, int bits) {
    if (colours.empty()) return;
    colours.resize(std::size_t(1) << bits, 0);
    for (COLORREF c : colours) m_bytes.insert(m_bytes.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
  }
  void SubBlocks(const std::vector<BYTE>& data) {
    for (std::size_t at = 0; at < data.size(); at += 255) {
      const std::size_t n = std::min<std::size_t>(255, data.size() - at);
      m_bytes.push_back(BYTE(n));
      m_bytes.insert(m_bytes.end(), data.begin() + std::ptrdiff_t(at), data.begin() + std::ptrdiff_t(at + n));
    }
    m_bytes.push_back(0);
  }
  void Lzw(const std::vector<BYTE>& indices, int codeSize) {
    m_bytes.push_back(BYTE(codeSize));
    const int clear = 1 << codeSize;
    const int width = codeSize + 1;
    // Literals between clear codes, few enough that the decoder's table
    // never reaches the next code width.
    const std::size_t run = std::size_t(clear - 3 > 0 ? clear - 3 : 1);
    std::vector<BYTE> packed;
    std::uint32_t buffer = 0;
    int filled = 0;
    auto emit = [&](int code) {
      buffer |= std::uint32_t(code) << filled;
      filled += width;
      while (filled >= 8) {
        packed.push_back(BYTE(buffer));
        buffer >>= 8;
        filled -= 8;
      }
    };
    for (std::size_t i = 0; i < indices.size(); ++i) {
      if (i % run == 0) emit(clear);
      emit(indices[i]);
    }
    emit(clear + 1);
    if (filled > 0) packed.push_back(BYTE(buffer));
    SubBlocks(packed);
  }

  std::vector<BYTE> m_bytes;
  int m_bits = 8;
};
