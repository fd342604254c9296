#pragma once
// A web site of the test's own on loopback (port 0): a page for each path
// it is given, each a plain coloured page with a heading in white; a path
// given the colour SILENT is never answered (its connection stays open);
// any other path is 404. It serves until destroyed.

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

class TestWebSite {
public:
  static constexpr std::uint32_t SILENT = 0xFFFFFFFF;

  // path -> body colour, 0xRRGGBB.
  explicit TestWebSite(std::map<std::string, std::uint32_t> pages);
  TestWebSite(const TestWebSite&) = delete;
  TestWebSite& operator=(const TestWebSite&) = delete;
  ~TestWebSite();

  bool Started() const { return m_listener >= 0; }
  // "http://127.0.0.1:PORT".
  std::string Root() const;
  int Requests() const { return m_requests; }

private:
  void Serve();
  void Answer(int client);

  std::map<std::string, std::uint32_t> m_pages;
  int m_listener = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_requests{0};
  std::thread m_thread;
  std::vector<int> m_silent;  // connections left unanswered
};
