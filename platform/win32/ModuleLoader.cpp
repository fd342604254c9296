// LoadLibraryW, GetProcAddress and FreeLibrary on dlopen.

#include <dlfcn.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <map>
#include <mutex>
#include <string>

#include "platform/win32/Utf.h"
#include "platform/win32/WinModule.h"

namespace {

// Handles counted here are the only ones GetProcAddress and FreeLibrary accept, so a stale or
// foreign HMODULE fails instead of reaching dlsym or dlclose.
struct Loaded {
  std::mutex mutex;
  std::map<void*, int> uses; // dlopen handle -> LoadLibraryW calls not yet freed
};

Loaded& TheLoaded() {
  static Loaded loaded;
  return loaded;
}

// Turns a Windows module name into a shared object path: "Foo.DLL" loses its suffix in any letter
// case, becomes "Foo.so" and then "<program folder>/Foo.so". A name with '/' keeps its own path.
// The folder is added because dlopen searches the system's library directories for a name without
// a slash.
std::string FileOf(const std::string& name) {
  std::string file = name;
  constexpr std::string_view kDll = ".dll";
  if (file.size() > kDll.size()) {
    std::string tail = file.substr(file.size() - kDll.size());
    for (char& c : tail)
      c = char(std::tolower(static_cast<unsigned char>(c)));
    if (tail == kDll)
      file.resize(file.size() - kDll.size());
  }
  if (file.size() < 3 || file.compare(file.size() - 3, 3, ".so") != 0)
    file += ".so";
  if (file.find('/') == std::string::npos)
    file = GetProgramFolder() + "/" + file;
  return file;
}

} // namespace

HMODULE LoadLibraryW(LPCWSTR name) {
  if (!name || !*name)
    return nullptr;
  void* handle = dlopen(FileOf(Utf8FromUtf16(name)).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle)
    return nullptr;
  Loaded& loaded = TheLoaded();
  std::lock_guard lock(loaded.mutex);
  // dlopen returns the same handle when a library is opened again, so two loads give one entry
  // with count 2 that needs two FreeLibrary calls.
  ++loaded.uses[handle];
  return reinterpret_cast<HMODULE>(handle);
}

std::string GetProgramFolder() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (length <= 0)
    return ".";
  // readlink writes no terminator, so the string is built from the returned length.
  std::string full(path, std::size_t(length));
  std::size_t slash = full.rfind('/');
  return slash == std::string::npos ? "." : full.substr(0, slash);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  if (!module || !name)
    return nullptr;
  void* handle = reinterpret_cast<void*>(module);
  Loaded& loaded = TheLoaded();
  {
    std::lock_guard lock(loaded.mutex);
    if (!loaded.uses.contains(handle))
      return nullptr;
  }
  return reinterpret_cast<FARPROC>(dlsym(handle, name));
}

BOOL FreeLibrary(HMODULE module) {
  void* handle = reinterpret_cast<void*>(module);
  Loaded& loaded = TheLoaded();
  {
    std::lock_guard lock(loaded.mutex);
    auto found = loaded.uses.find(handle);
    if (found == loaded.uses.end())
      return FALSE;
    if (--found->second == 0)
      loaded.uses.erase(found);
  }
  // Runs after the lock is released, since unloading runs the library's destructors, and one that
  // called into this loader would deadlock on the mutex.
  return dlclose(handle) == 0;
}
