// Web pages in the program's panes, read from the screen: a page of known
// colour fills its pane's rectangle and shows nowhere else, follows the pane
// when it moves and is resized, and leaves nothing behind when the pane is
// hidden; a missing web process leaves the address to click.

#include "tests/journeys/GameSteps.h"
#include "tests/journeys/Journey.h"
#include "tests/journeys/LobbySteps.h"
#include "tests/journeys/TableJourney.h"
#include "tests/journeys/TestWebSite.h"

// Xlib last: its macros clash with the test framework's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr std::uint32_t NOTICE = 0x3C9A5F;
constexpr std::uint32_t PLAZA = 0x2B4FC7;
constexpr std::uint32_t NEWS = 0xD9731E;
constexpr std::uint32_t HEADING = 0xFFFFFF;

constexpr long LOGON_PANE = 300;
// The web pane's time limit for a page (CWebPane::LOAD_LIMIT_MS).
constexpr int CWEB_LOAD_LIMIT_MS = 20000;
constexpr long PLAZA_VIEW = 149;
constexpr long ROOM_PANE = 103;
constexpr long GAME_LIST_BUTTON = 110;

// Where one colour is on the screen, counted inside and outside a rectangle.
struct ColourCount {
  long inside = 0;
  long outside = 0;
  long headingInside = 0;  // white pixels in the rectangle's upper part
};

ColourCount CountColour(XvfbDisplay& display, std::uint32_t colour, const ProbeRect& rect) {
  Display* x = display.Connection();
  const int screen = DefaultScreen(x);
  const int width = DisplayWidth(x, screen);
  const int height = DisplayHeight(x, screen);
  ColourCount count;
  XImage* image = XGetImage(x, DefaultRootWindow(x), 0, 0, width, height, AllPlanes, ZPixmap);
  if (image == nullptr) return count;
  for (int y = 0; y < height; ++y) {
    for (int col = 0; col < width; ++col) {
      const auto pixel = static_cast<std::uint32_t>(XGetPixel(image, col, y)) & 0xFFFFFF;
      const bool in = col >= rect.left && col < rect.right && y >= rect.top && y < rect.bottom;
      if (pixel == colour) ++(in ? count.inside : count.outside);
      if (in && pixel == HEADING && y < rect.top + 60) ++count.headingInside;
    }
  }
  XDestroyImage(image);
  return count;
}

long Area(const ProbeRect& rect) { return long(rect.right - rect.left) * (rect.bottom - rect.top); }

// The page fills most of the pane (inside its one-pixel frame, less its
// heading) and no pixel of its colour is anywhere else.
bool PageFills(HallmoorProcess& player, std::uint32_t colour, const ProbeRect& rect) {
  ColourCount count;
  const bool held = HallmoorProcess::WaitUntil([&] {
    count = CountColour(player.Display(), colour, rect);
    return count.inside > Area(rect) * 8 / 10 && count.outside == 0 && count.headingInside > 50;
  });
  if (!held) {
    return StepFailed("page colour " + std::to_string(colour) + ": inside " + std::to_string(count.inside) + " of " +
                      std::to_string(Area(rect)) + ", outside " + std::to_string(count.outside) + ", heading " +
                      std::to_string(count.headingInside));
  }
  return true;
}

bool PageGone(HallmoorProcess& player, std::uint32_t colour) {
  ColourCount count;
  const bool held = HallmoorProcess::WaitUntil([&] {
    count = CountColour(player.Display(), colour, ProbeRect{});
    return count.outside == 0;
  });
  return held || StepFailed("page colour " + std::to_string(colour) + " still on " + std::to_string(count.outside) +
                            " pixels");
}

std::optional<ProbeWindow> Pane(HallmoorProcess& player, long id) {
  WindowQuery query;
  query.id = id;
  return player.WaitForWindow(query);
}

// The service with one account, and one player whose panes show the site.
class SiteJourney : public JourneyTest {
protected:
  HallmoorProcess* StartPlayer(const TestWebSite& site, const std::string& webProcess = "") {
    if (!site.Started() || !Service().AddAccount("walker01", "Walker", "secret123") || !Service().Start())
      return nullptr;
    HallmoorProcess& player = AddPlayer("walker");
    player.SetSiteRoot(site.Root());
    if (!webProcess.empty()) player.SetWebProcess(player.Folder() + webProcess);
    return player.Start() ? &player : nullptr;
  }
};

class WebPaneJourney : public SiteJourney {
protected:
  TestWebSite m_site{{{"/notice", NOTICE}, {"/plaza", PLAZA}, {"/news", NEWS}}};
};

TEST_F(WebPaneJourney, PagesFillTheirPanesFollowThemAndGoWithThem) {
  HallmoorProcess* started = StartPlayer(m_site);
  ASSERT_NE(started, nullptr);
  HallmoorProcess& player = *started;

  // The logon window's notice pane.
  const std::optional<ProbeWindow> notice = Pane(player, LOGON_PANE);
  ASSERT_TRUE(notice.has_value());
  ASSERT_TRUE(PageFills(player, NOTICE, notice->rect));

  // Logged on: the notice goes with its window, "首页" shows the plaza.
  ASSERT_TRUE(LogOn(player, "walker01", "secret123", false, true));
  ASSERT_TRUE(PageGone(player, NOTICE));
  std::optional<ProbeWindow> plaza = Pane(player, PLAZA_VIEW);
  ASSERT_TRUE(plaza.has_value());
  ASSERT_TRUE(PageFills(player, PLAZA, plaza->rect));

  // A room's tab hides the plaza: its news pane shows its page alone.
  ASSERT_TRUE(EnterRoom(player, ORDINARY_ROOM));
  const std::optional<ProbeWindow> news = Pane(player, ROOM_PANE);
  ASSERT_TRUE(news.has_value());
  ASSERT_TRUE(PageGone(player, PLAZA));
  ASSERT_TRUE(PageFills(player, NEWS, news->rect));

  // Back on "首页": the room's page goes, the plaza's comes back.
  ASSERT_TRUE(ShowViewTab(player, "首页"));
  ASSERT_TRUE(PageGone(player, NEWS));
  plaza = player.Refresh(*plaza);
  ASSERT_TRUE(plaza.has_value());
  ASSERT_TRUE(PageFills(player, PLAZA, plaza->rect));

  // Hiding the game list moves the plaza view's left edge and widens it;
  // the page follows.
  ASSERT_TRUE(player.ClickWhenReady(WindowQuery{.id = GAME_LIST_BUTTON}));
  ASSERT_TRUE(HallmoorProcess::WaitUntil([&] {
    const std::optional<ProbeWindow> now = player.Refresh(*plaza);
    return now && now->rect.left < plaza->rect.left && Area(now->rect) > Area(plaza->rect);
  }));
  plaza = player.Refresh(*plaza);
  ASSERT_TRUE(PageFills(player, PLAZA, plaza->rect));
}

// The notice page never answers: the pane is white with the loading picture
// in its centre, then the error page comes.
class SilentSiteJourney : public SiteJourney {
protected:
  TestWebSite m_site{{{"/notice", TestWebSite::SILENT}}};
};

TEST_F(SilentSiteJourney, APageThatDoesNotAnswerIsWaitedForThenTheErrorPageComes) {
  HallmoorProcess* started = StartPlayer(m_site);
  ASSERT_NE(started, nullptr);
  HallmoorProcess& player = *started;
  const std::optional<ProbeWindow> notice = Pane(player, LOGON_PANE);
  ASSERT_TRUE(notice.has_value());
  const ProbeRect& r = notice->rect;
  // White all round, the loading picture's dots (blue) in the middle.
  ASSERT_TRUE(HallmoorProcess::WaitUntil([&] {
    XvfbDisplay& d = player.Display();
    bool dots = false;
    for (int dy = -20; dy <= 20 && !dots; ++dy) {
      for (int dx = -20; dx <= 20 && !dots; ++dx) {
        const std::uint32_t p = d.PixelAt(r.CentreX() + dx, r.CentreY() + dy);
        dots = (p & 0xFF) == 0xFF && (p >> 16) < 0xC0;
      }
    }
    return dots && d.PixelAt(r.left + 5, r.top + 5) == 0xFFFFFF && d.PixelAt(r.right - 5, r.bottom - 5) == 0xFFFFFF;
  }));
  // The error page: white, with dark text near its top, and the dots gone.
  ASSERT_TRUE(HallmoorProcess::WaitUntil(
      [&] {
        XvfbDisplay& d = player.Display();
        int text = 0;
        for (int y = r.top; y < r.top + 80; ++y) {
          for (int x = r.left; x < r.right; x += 2) text += d.PixelAt(x, y) == 0x333333;
        }
        return text > 20 && d.PixelAt(r.CentreX(), r.CentreY()) == 0xFFFFFF;
      },
      CWEB_LOAD_LIMIT_MS + HallmoorProcess::WAIT_MS));
}

// A page asks the program's external object for three names: the two that
// begin as "xxyyzz" does answer "Wibble", the other nothing; the page turns
// green when all three answers are so.
constexpr std::uint32_t ANSWERED = 0x11AA22;
class ExternalObjectJourney : public SiteJourney {
protected:
  TestWebSite m_site{{{"/notice", NOTICE}},
                     {{"/notice", "Promise.all([window.external.xxyyzz, window.external.xxyQ, window.external.abc])"
                                  ".then(function (a) { if (a[0] === 'Wibble' && a[1] === 'Wibble' && a[2] === undefined)"
                                  " document.body.style.background = '#11aa22'; });"}}};
};

TEST_F(ExternalObjectJourney, PagesReachTheProgramsExternalObject) {
  HallmoorProcess* started = StartPlayer(m_site);
  ASSERT_NE(started, nullptr);
  const std::optional<ProbeWindow> notice = Pane(*started, LOGON_PANE);
  ASSERT_TRUE(notice.has_value());
  EXPECT_TRUE(PageFills(*started, ANSWERED, notice->rect));
}

TEST_F(WebPaneJourney, WithoutTheWebProcessThePaneSaysSoAndTheRestGoesOn) {
  HallmoorProcess* started = StartPlayer(m_site, "/no-such-web-process");
  ASSERT_NE(started, nullptr);
  HallmoorProcess& player = *started;
  const std::optional<ProbeWindow> notice = Pane(player, LOGON_PANE);
  ASSERT_TRUE(notice.has_value());
  EXPECT_TRUE(HallmoorProcess::WaitUntil([&] {
    std::string shown;
    for (const ProbeRow& row : player.Content(*notice)) {
      for (const std::string& field : row) shown += field + "\n";
    }
    return shown.find("网页程序没有运行") != std::string::npos && shown.find(m_site.Root() + "/notice") != std::string::npos;
  }));
  ASSERT_TRUE(LogOn(player, "walker01", "secret123", false, true));
  EXPECT_EQ(CountColour(player.Display(), NOTICE, ProbeRect{}).outside, 0);
  EXPECT_TRUE(EnterRoom(player, ORDINARY_ROOM));
  EXPECT_EQ(m_site.Requests(), 0);
}

}  // namespace
