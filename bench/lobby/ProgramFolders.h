#pragma once
// Folders of one run of the program, made in the temporary folder and set
// in the environment (settings, work folder, home), removed at the end; the
// logon server is one where nothing answers, so the program waits at its
// logon window.

#include <cstdlib>
#include <filesystem>
#include <string>

struct ProgramFolders {
  ProgramFolders() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrimo-bench-XXXXXX").string();
    root = mkdtemp(pattern.data());
    std::filesystem::create_directories(root / "config");
    setenv("KESTRIMO_CONFIG_DIR", (root / "config").c_str(), 1);
    setenv("KESTRIMO_WORK_DIR", (root / "work").c_str(), 1);
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    setenv("KESTRIMO_LOGON_SERVER", "127.0.0.1:9", 1);
  }
  ~ProgramFolders() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  ProgramFolders(const ProgramFolders&) = delete;
  ProgramFolders& operator=(const ProgramFolders&) = delete;

  std::filesystem::path root;
};
