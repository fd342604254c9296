#pragma once
// A temporary settings folder and data home for one test, so that the work
// directory of the maker's services lies in it; removed afterwards.

#include <cstdlib>
#include <filesystem>
#include <string>

class FaceloreFolders {
public:
  FaceloreFolders() {
    std::string pattern = (std::filesystem::temp_directory_path() / "facelore-XXXXXX").string();
    m_root = mkdtemp(pattern.data());
    std::filesystem::create_directories(m_root + "/config");
    setenv("KESTRIMO_CONFIG_DIR", (m_root + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", m_root.c_str(), 1);
  }
  ~FaceloreFolders() {
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
    unsetenv("XDG_DATA_HOME");
  }
  FaceloreFolders(const FaceloreFolders&) = delete;
  FaceloreFolders& operator=(const FaceloreFolders&) = delete;

  // The work directory of CCommonService.
  std::string Work() const { return m_root + "/kestrimo"; }

private:
  std::string m_root;
};
