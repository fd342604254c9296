/*
 * Gives record tests a folder of their own and whole-file byte access. The folder lives as long as
 * its ScratchFolder object, whose paths feed both the byte helpers and code that takes a CString.
 */
#pragma once
// Scratch folders and raw file bytes for the record tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/mfc/CString.h"

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under the system's temporary folder, removed afterwards.
class ScratchFolder {
public:
  ScratchFolder() {
    std::random_device random;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "records_";
    // Outside a running test there is no test info, and the name is then just the prefix and the
    // random number.
    if (test != nullptr) name += std::string(test->test_suite_name()) + "_" + test->name() + "_";
    name += std::to_string(random());
    // Parameterised tests have slashes in their names, which would otherwise make nested folders.
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    m_path = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(m_path);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
  }
  // A copy would remove the folder while the other object still uses it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::filesystem::path Path(const std::string& name) const { return m_path / name; }
  CString File(const std::string& name) const { return CString::FromUtf8(Path(name).string()); }
  // Names of everything in the folder.
  std::vector<std::string> Entries() const {
    // The order of a directory walk is unspecified, so callers must not rely on it.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_path)) names.push_back(entry.path().filename());
    return names;
  }

private:
  std::filesystem::path m_path;
};

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadBytes(const std::filesystem::path& path) {
  // A file that cannot be opened reads as no bytes.
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}
