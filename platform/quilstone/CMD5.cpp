/*
 * Computes MD5 digests, in one call or piece by piece. Update gathers input in a 64-byte buffer
 * and hands each full one to Block, which folds it into the four state words; Final pads through
 * Update and reads the state out. Since Final changes the state, an object serves for one message.
 * PasswordDigest goes through UTF-8, so the digest does not depend on the host's byte order.
 */
#include "platform/quilstone/CMD5.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Sines of 1..64 scaled to 32 bits, and the rotation of each step.
const std::array<DWORD, 64>& SineTable() {
  static const std::array<DWORD, 64> table = [] {
    std::array<DWORD, 64> t{};
    for (int i = 0; i < 64; ++i) t[i] = static_cast<DWORD>(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));
    return t;
  }();
  return table;
}

constexpr BYTE ROTATION[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// bits must lie in 1..31, as a shift by 32 is undefined; ROTATION holds 4 to 23.
constexpr DWORD RotateLeft(DWORD value, int bits) { return (value << bits) | (value >> (32 - bits)); }

std::string Utf8Of(const std::u16string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    DWORD c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as
      // four bytes. A lone surrogate falls to the three-byte form.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    if (c < 0x80) {
      out.push_back(char(c));
    } else if (c < 0x800) {
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(char(0xE0 | (c >> 12)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else {
      out.push_back(char(0xF0 | (c >> 18)));
      out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace

CMD5::CMD5() : m_State{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476} {}

void CMD5::Block(const BYTE* block) {
  DWORD words[16];
  for (int i = 0; i < 16; ++i)
    words[i] = DWORD(block[4 * i]) | (DWORD(block[4 * i + 1]) << 8) | (DWORD(block[4 * i + 2]) << 16) |
               (DWORD(block[4 * i + 3]) << 24);
  DWORD a = m_State[0], b = m_State[1], c = m_State[2], d = m_State[3];
  const auto& sines = SineTable();
  for (int i = 0; i < 64; ++i) {
    const int round = i / 16;
    DWORD mix = 0;
    int word = 0;
    // Each round reads all 16 words in its own order: round 1 starts at i = 16 with word 81 % 16 =
    // 1, then 6, then 11.
    switch (round) {
      case 0: mix = (b & c) | (~b & d); word = i; break;
      case 1: mix = (d & b) | (~d & c); word = (5 * i + 1) % 16; break;
      case 2: mix = b ^ c ^ d; word = (3 * i + 5) % 16; break;
      default: mix = c ^ (b | ~d); word = (7 * i) % 16; break;
    }
    // Sums wrap at 32 bits, as the algorithm requires.
    mix += a + sines[i] + words[word];
    a = d;
    d = c;
    c = b;
    b += RotateLeft(mix, ROTATION[round][i % 4]);
  }
  m_State[0] += a;
  m_State[1] += b;
  m_State[2] += c;
  m_State[3] += d;
}

void CMD5::Update(const void* data, std::size_t size) {
  const BYTE* in = static_cast<const BYTE*>(data);
  m_nTotal += size;
  while (size > 0) {
    // Takes no more than the buffer still lacks: with 60 bytes pending and 10 given, 4 fill the
    // block and 6 start the next.
    const std::size_t take = std::min(size, m_Pending.size() - m_nPending);
    std::memcpy(m_Pending.data() + m_nPending, in, take);
    m_nPending += take;
    in += take;
    size -= take;
    if (m_nPending == m_Pending.size()) {
      Block(m_Pending.data());
      m_nPending = 0;
    }
  }
}

std::array<BYTE, 16> CMD5::Final() {
  // Must be taken before the padding, because Update counts the padding bytes too.
  const ULONGLONG bits = m_nTotal * 8;
  const BYTE one = 0x80;
  // Then zeros up to 56 leave 8 bytes for the length. With 60 bytes pending, the zeros first
  // complete that block and run on into another.
  Update(&one, 1);
  const BYTE zero = 0;
  while (m_nPending != 56) Update(&zero, 1);
  BYTE length[8];
  for (int i = 0; i < 8; ++i) length[i] = BYTE(bits >> (8 * i));
  Update(length, sizeof length);
  std::array<BYTE, 16> digest{};
  // Each state word gives its lowest byte first.
  for (int i = 0; i < 16; ++i) digest[i] = BYTE(m_State[i / 4] >> (8 * (i % 4)));
  return digest;
}

std::string CMD5::HexDigest(const void* data, std::size_t size) {
  CMD5 md5;
  md5.Update(data, size);
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string hex;
  for (BYTE b : md5.Final()) {
    hex.push_back(DIGITS[b >> 4]);
    hex.push_back(DIGITS[b & 0xF]);
  }
  return hex;
}

std::u16string CMD5::PasswordDigest(const std::u16string& password) {
  const std::string bytes = Utf8Of(password);
  const std::string hex = HexDigest(bytes.data(), bytes.size());
  return std::u16string(hex.begin(), hex.end());
}
