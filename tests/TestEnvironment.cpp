// Linked into every test program: the environment tests run in, and the
// leaks inside system libraries that the leak checker is told to ignore.

#include <cstdlib>

namespace {

// Headless: no display and no sound device, whatever the shell has.
struct HeadlessEnvironment {
  HeadlessEnvironment() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("KESTRIMO_SOURCE_DIR", KESTRIMO_SOURCE_DIR, 0);
    // A modal window no test answers ends the program, naming the window,
    // well inside the test's time limit instead of hanging until it.
    setenv("KESTRIMO_UNANSWERED_MODAL_MS", "120000", 0);
  }
};

const HeadlessEnvironment g_environment;

}  // namespace

// fontconfig loses a block while parsing its configuration files.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
