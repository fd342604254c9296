/*
 * SetUp makes a unique folder and points the environment at it; TearDown undoes both. The
 * environment belongs to the whole process, so two such tests must not run at once in one process.
 */
#pragma once
// A fixture that gives each test its own settings folder
// (KESTRIMO_CONFIG_DIR) and data home (XDG_DATA_HOME) under /tmp.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

class TempSettings : public ::testing::Test {
protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/kestrimo-services-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_root = pattern;
    m_settings = m_root + "/settings";
    // The settings folder is named here but not created, so a test starts without one.
    UseSettings(m_settings);
    setenv("XDG_DATA_HOME", (m_root + "/share").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("KESTRIMO_CONFIG_DIR");
    unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(m_root);
  }

  static void UseSettings(const std::string& folder) { setenv("KESTRIMO_CONFIG_DIR", folder.c_str(), 1); }
  static void WriteFile(const std::string& path, const std::string& data) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << data;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Counts direct entries, subfolders included, and throws if the folder does not exist.
  static std::size_t FilesIn(const std::string& folder) {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
  }

  std::string m_root;
  std::string m_settings;
};
