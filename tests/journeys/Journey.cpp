/*
 * Gives each test a temporary folder, one service and any number of players, and takes them down
 * again. SetUp makes the folder and the service object, whose addresses AddPlayer hands to each
 * player, so SetUp must have succeeded first. TearDown stops the players before the service, and
 * only then decides whether to print logs and keep the folder or to delete it.
 */
#include "tests/journeys/Journey.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

void PrintTail(const std::string& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  // With 100 lines this starts at index 60; with 40 or fewer it starts at 0, so the unsigned
  // subtraction cannot wrap.
  const std::size_t first = lines.size() > 40 ? lines.size() - 40 : 0;
  std::cerr << "---- " << path << " (last lines)\n";
  for (std::size_t i = first; i < lines.size(); ++i) std::cerr << lines[i] << '\n';
}

}  // namespace

void JourneyTest::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrimo-journey-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so `pattern` holds the real path
  // afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  m_folder = pattern;
  m_service = std::make_unique<ServiceProcess>(m_folder + "/service");
}

HallmoorProcess& JourneyTest::AddPlayer(const std::string& name) {
  m_players.push_back(std::make_unique<HallmoorProcess>(m_folder + "/" + name, m_service->LogonServer(),
                                                        m_service->ServerListHost()));
  return *m_players.back();
}

void JourneyTest::TearDown() {
  const bool failed = HasFailure();
  for (auto& player : m_players) {
    if (failed && !player->Display().Name().empty()) {
      const std::string shot = player->Folder() + "/screen.ppm";
      if (player->Display().SaveScreenshot(shot)) std::cerr << "screenshot: " << shot << '\n';
    }
    // The program ends cleanly on SIGTERM, sanitizers' checks included.
    const bool running = player->Running();
    // Whether it ran is asked before Stop, so a player that was never started is not held to exit
    // status 0.
    const int status = player->Stop();
    if (running) {
      EXPECT_EQ(status, 0) << "hallmoor of " << player->Folder() << " (see " << player->LogFile() << ")";
    }
    player->Display().Stop();
  }
  if (m_service) {
    const bool running = m_service->Running();
    const int status = m_service->Stop();
    if (running) {
      EXPECT_EQ(status, 0) << "kestrimo-service (see " << m_service->LogFile() << ")";
    }
  }
  // Asked afresh: a bad exit status found above also counts as a failure and keeps the folder.
  if (HasFailure()) {
    for (auto& player : m_players) PrintTail(player->LogFile());
    if (m_service) PrintTail(m_service->LogFile());
    std::cerr << "journey folder kept: " << m_folder << '\n';
  } else {
    std::filesystem::remove_all(m_folder);
  }
  m_players.clear();
  m_service.reset();
}
