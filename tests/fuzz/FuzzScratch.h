#pragma once
// Files of one fuzz run: the input and a copy written back, in a folder of
// their own that is removed when the program ends.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/mfc/CString.h"

class FuzzScratch {
public:
  explicit FuzzScratch(const std::string& extension) {
    std::random_device random;
    m_folder = std::filesystem::temp_directory_path() / ("record_fuzz_" + std::to_string(random()));
    std::filesystem::create_directories(m_folder);
    m_input = m_folder / ("input." + extension);
    m_output = m_folder / ("output." + extension);
  }
  ~FuzzScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }

  CString Input(const std::uint8_t* data, std::size_t size) const {
    std::ofstream out(m_input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return CString::FromUtf8(m_input.string());
  }
  CString Output() const { return CString::FromUtf8(m_output.string()); }
  std::vector<std::uint8_t> OutputBytes() const {
    std::ifstream in(m_output, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

private:
  std::filesystem::path m_folder;
  std::filesystem::path m_input;
  std::filesystem::path m_output;
};

// A broken property of the code under test: stop so that the fuzzer keeps the input.
inline void Require(bool holds) {
  if (!holds) std::abort();
}
