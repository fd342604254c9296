/*
 * Makes a fresh folder tree and points two environment variables at it. The work directory is
 * named but not created.
 */
#include "LobbyFolders.h"

#include <cstdlib>
#include <filesystem>

LobbyFolders::LobbyFolders(const std::string& workName) {
  std::string pattern = (std::filesystem::temp_directory_path() / "lobby-XXXXXX").string();
  m_root = mkdtemp(pattern.data());
  m_work = m_root + "/" + workName;
  std::filesystem::create_directories(m_root + "/config");
  setenv("KESTRIMO_CONFIG_DIR", (m_root + "/config").c_str(), 1);
  setenv("KESTRIMO_WORK_DIR", m_work.c_str(), 1);
}

LobbyFolders::~LobbyFolders() {
  std::error_code ignored;
  // Steps out of the tree first, since the current directory may lie inside it.
  std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
  std::filesystem::remove_all(m_root, ignored);
  unsetenv("KESTRIMO_WORK_DIR");
}
