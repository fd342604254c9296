#pragma once
// A temporary settings folder and work directory for one test, set in the
// environment and removed afterwards.

#include <string>

class LobbyFolders {
public:
  explicit LobbyFolders(const std::string& workName = "Work");
  ~LobbyFolders();
  LobbyFolders(const LobbyFolders&) = delete;
  LobbyFolders& operator=(const LobbyFolders&) = delete;

  const std::string& Root() const { return m_root; }
  const std::string& Work() const { return m_work; }

private:
  std::string m_root;
  std::string m_work;
};
