#pragma once
// Journeys: the real kestrimo-service and real hallmoor programs, each
// player on an Xvfb display of its own, driven through X11 input at the
// places their control probe reports, checked by what the windows show and
// what the service's database holds.
//
//   class MyJourney : public JourneyTest {};
//   TEST_F(MyJourney, Something) {
//     ASSERT_TRUE(Service().AddAccount("walker01", "Walker", "secret123"));
//     ASSERT_TRUE(Service().Start());
//     HallmoorProcess& walker = AddPlayer("walker");
//     ASSERT_TRUE(walker.Start());
//     ASSERT_TRUE(LogOn(walker, "walker01", "secret123", false, true));
//     ... walker.ClickWhenReady(query), walker.TypeInto(query, text),
//         walker.WaitForWindow(query), walker.Content(window),
//         walker.Display().PixelAt(x, y), Service().Database().Query(sql) ...
//   }
//
// Pieces: ServiceProcess (the service, its free ports, its database read
// only), HallmoorProcess (one player: display, program, probe, input and the
// waits), ProbeClient (windows and what they show), InputDriver (XTest),
// JourneySteps.h (log on, register, answer a box). Every wait polls a
// condition with a generous time-out; nothing sleeps for a fixed time.
// Everything started is stopped at the end, also when a test fails (and
// with the test process, should it die); a failed test keeps its folder, a
// screenshot of each display (.ppm) and the programs' logs, and names them.
// With KESTRIMO_JOURNEY_WINDOW_MANAGER naming a window manager (openbox),
// every player's display runs it (DesktopWindowManager.h).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/journeys/HallmoorProcess.h"
#include "tests/journeys/JourneySteps.h"
#include "tests/journeys/ServiceProcess.h"

class JourneyTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  ServiceProcess& Service() { return *m_service; }
  // A player of its own folder and display, not started yet.
  HallmoorProcess& AddPlayer(const std::string& name);
  const std::string& Folder() const { return m_folder; }

private:
  std::string m_folder;
  std::unique_ptr<ServiceProcess> m_service;
  std::vector<std::unique_ptr<HallmoorProcess>> m_players;
};
