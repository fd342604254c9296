// Web panes, on the display of the environment (run it on Xvfb or a
// desktop; it needs an X display):
// - the time from starting the program to its logon window on the screen,
//   with its web process and with none (it must not grow);
// - the resident memory of the program and of its web process (with the
//   engine's own processes) once the logon window's notice page is up;
// - the time from a pane's navigation to the first paint of the page.
// Pages come from a web site of the benchmark's own on loopback.

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "bench/ResidentMemory.h"
#include "bench/lobby/ProgramFolders.h"
#include "platform/mfc/CWnd.h"
#include "platform/webview/CWebPane.h"
#include "platform/win32/MessageLoop.h"
#include "tests/journeys/TestWebSite.h"

// Xlib last: its macros clash with the window system's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>


namespace {

constexpr std::uint32_t kFirstColour = 0x2B4FC7;
constexpr std::uint32_t kSecondColour = 0xD9731E;


// Whether a shown top-level window's name holds the text.
bool WindowShown(Display* x, const char* part) {
  ::Window root = 0, parent = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) return false;
  bool found = false;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(x, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    XTextProperty name{};
    if (XGetWMName(x, children[i], &name) && name.value != nullptr) {
      found = std::string(reinterpret_cast<char*>(name.value)).find(part) != std::string::npos;
      XFree(name.value);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

// The colour at a point of the screen.
std::uint32_t PixelAt(Display* x, int left, int top) {
  XImage* image = XGetImage(x, DefaultRootWindow(x), left, top, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  const auto pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

// The resident memory of a process and every process below it, in MB.
double TreeResidentMb(pid_t top) {
  double total = ResidentMb(top);
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return total;
  while (dirent* entry = readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid <= 0 || pid == top) continue;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    pid_t parent = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2 && parent == top)
      total += TreeResidentMb(pid);
  }
  closedir(proc);
  return total;
}

pid_t ChildNamed(pid_t parent, const std::string& name) {
  DIR* proc = opendir("/proc");
  pid_t found = 0;
  while (proc != nullptr && found == 0) {
    dirent* entry = readdir(proc);
    if (entry == nullptr) break;
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid <= 0) continue;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    pid_t up = 0;
    char state = 0;
    if (line.substr(open + 1, close - open - 1) == name &&
        std::sscanf(line.c_str() + close + 1, " %c %d", &state, &up) == 2 && up == parent)
      found = pid;
  }
  if (proc != nullptr) closedir(proc);
  return found;
}

pid_t StartProgram() {
  const pid_t child = fork();
  if (child == 0) {
    execl(HALLMOOR_PROGRAM, HALLMOOR_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

void StopProgram(pid_t child) {
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
}

// Arg 1: with the web process; 0: with none (a program that is not there).
void BM_LogonWindowTime(benchmark::State& state) {
  Display* x = XOpenDisplay(nullptr);
  if (x == nullptr) {
    state.SkipWithError("no X display");
    return;
  }
  TestWebSite site({{"/notice", kFirstColour}});
  setenv("KESTRIMO_SITE_ROOT", site.Root().c_str(), 1);
  if (state.range(0) == 0)
    setenv("KESTRIMO_WEB_PROCESS", "/nonexistent/hallmoor-web", 1);
  else
    unsetenv("KESTRIMO_WEB_PROCESS");
  for (auto _ : state) {
    ProgramFolders folders;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = StartProgram();
    const auto end = start + std::chrono::seconds(60);
    while (!WindowShown(x, "用户登录") && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    StopProgram(child);
  }
  unsetenv("KESTRIMO_WEB_PROCESS");
  XCloseDisplay(x);
}
BENCHMARK(BM_LogonWindowTime)->Arg(1)->Arg(0)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ResidentWithTheNoticePage(benchmark::State& state) {
  Display* x = XOpenDisplay(nullptr);
  if (x == nullptr) {
    state.SkipWithError("no X display");
    return;
  }
  TestWebSite site({{"/notice", kFirstColour}});
  setenv("KESTRIMO_SITE_ROOT", site.Root().c_str(), 1);
  for (auto _ : state) {
    ProgramFolders folders;
    const pid_t child = StartProgram();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    pid_t web = 0;
    // The page is up once some pixel of the screen shows its colour.
    bool painted = false;
    while (!painted && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (web == 0) web = ChildNamed(child, "hallmoor-web");
      const int width = DisplayWidth(x, DefaultScreen(x)), height = DisplayHeight(x, DefaultScreen(x));
      for (int row = 0; row < height && !painted; row += 40)
        for (int col = 0; col < width && !painted; col += 40) painted = PixelAt(x, col, row) == kFirstColour;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    state.counters["program_MB"] = ResidentMb(child);
    state.counters["web_process_MB"] = web != 0 ? TreeResidentMb(web) : -1;
    StopProgram(child);
  }
  XCloseDisplay(x);
}
BENCHMARK(BM_ResidentWithTheNoticePage)->Iterations(1)->Unit(benchmark::kMillisecond);

// In this process: a shown window with a pane of 400x300 that goes to one
// page and the other in turn; the time until the pane's centre shows the
// page's colour on the screen.
void BM_NavigationToFirstPaint(benchmark::State& state) {
  Display* x = XOpenDisplay(nullptr);
  if (x == nullptr) {
    state.SkipWithError("no X display");
    return;
  }
  ProgramFolders folders;
  TestWebSite site({{"/plaza", kFirstColour}, {"/news", kSecondColour}});
  CWnd window;
  window.CreateEx(0, nullptr, u"页面", WS_POPUP | WS_VISIBLE, CRect(100, 100, 520, 420), nullptr, 0);
  CWebPane pane;
  pane.CreatePane(&window, 100, WS_CHILD | WS_VISIBLE);
  pane.MoveWindow(10, 10, 400, 300);
  bool second = false;
  for (auto _ : state) {
    second = !second;
    const std::uint32_t colour = second ? kSecondColour : kFirstColour;
    const std::string address = site.Root() + (second ? "/news" : "/plaza");
    const auto start = std::chrono::steady_clock::now();
    pane.Navigate(CString(address.c_str()));
    const auto end = start + std::chrono::seconds(60);
    while (PixelAt(x, 310, 260) != colour && std::chrono::steady_clock::now() < end) {
      PumpPendingMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  pane.DestroyWindow();
  window.DestroyWindow();
  WebProcessLink::Instance().Stop();
  XCloseDisplay(x);
}
BENCHMARK(BM_NavigationToFirstPaint)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
