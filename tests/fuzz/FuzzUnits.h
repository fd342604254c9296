#pragma once
// Units cut from a fuzz input, for the targets that feed record handlers:
// each unit takes a selector byte (main command 1, 2 or another one, and
// which of the known sub-commands, or an unknown one), two size bytes and
// then that many data bytes (fewer at the input's end). Also the process
// set-up those targets share.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "platform/win32/MessageLoop.h"
#include "platform/win32/WinTypes.h"

struct FuzzUnit {
  WORD main = 0;
  WORD sub = 0;
  const BYTE* data = nullptr;
  WORD size = 0;
};

class FuzzUnits {
public:
  FuzzUnits(const std::uint8_t* data, std::size_t size) : m_pData(data), m_nSize(size) {}

  // Main 1 takes a sub-command of firstSubs, main 2 one of secondSubs; the
  // highest selectors give any main and sub-command.
  template <std::size_t N, std::size_t M>
  bool Next(FuzzUnit& unit, const WORD (&firstSubs)[N], const WORD (&secondSubs)[M]) {
    if (m_nAt + 3 > m_nSize) return false;
    const BYTE selector = m_pData[m_nAt];
    const WORD size = WORD(m_pData[m_nAt + 1] | (m_pData[m_nAt + 2] << 8));
    m_nAt += 3;
    if (selector < 100) {
      unit.main = 1;
      unit.sub = firstSubs[selector % N];
    } else if (selector < 200) {
      unit.main = 2;
      unit.sub = secondSubs[selector % M];
    } else {
      unit.main = WORD(selector - 200);
      unit.sub = size;
    }
    const std::size_t left = m_nSize - m_nAt;
    unit.size = WORD(size < left ? size : left);
    unit.data = unit.size == 0 ? nullptr : m_pData + m_nAt;
    m_nAt += unit.size;
    return true;
  }

private:
  const std::uint8_t* m_pData;
  std::size_t m_nSize;
  std::size_t m_nAt = 0;
};

// No display, and no browser or other program can be started.
inline void PrepareFuzzProcess() {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("PATH", "/nonexistent", 1);
}

// Runs what the handlers posted; a quit they asked for is taken back.
inline void DrainFuzzMessages() {
  PumpPendingMessages();
  MSG quit{};
  while (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}
