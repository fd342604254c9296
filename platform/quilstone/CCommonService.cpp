/*
 * Gives the program its machine id, a work directory filled with the installed data, and the
 * versions of game modules. Folders are looked up with environment variables first, then settings
 * or defaults, and no result is cached between calls. PrepareWorkDirectory resolves the same
 * folder that GetWorkDirectory reports, then compares and copies the installed files into it.
 * GetMachineIDEx hashes an id read from disk, or a random one that is stored when no file holds
 * one.
 */
#include "platform/quilstone/CCommonService.h"

#include <sodium.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/win32/AtomicFile.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinModule.h"
#include "platform/win32/WinProfile.h"

namespace {

namespace fs = std::filesystem;

// Keeps the machine's own id out of what is sent.
constexpr std::string_view MACHINE_ID_LABEL = "Kestrimo machine id\n";

// The name keeps the letter case of the file on disk, because GetModuleVersion builds the file
// name from it; comparisons lower both sides.
struct KnownModule {
  std::u16string_view name;
  DWORD version;
};
constexpr KnownModule KNOWN_MODULES[] = {{u"Stonewick", 0x01002500}};

// An unset variable and an empty one look the same to callers, which fall back on either.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  // Blank text must leave here, since first would not be a valid position. For " ab\n" first is 1
  // and the last kept position 2, so 2 characters are taken.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The id the hash is made of.
std::string MachineIdSource() {
  std::string file = Environment("KESTRIMO_MACHINE_ID_FILE");
  if (file.empty()) file = "/etc/machine-id";
  std::string id;
  // A file that is readable but blank counts as no id, and the search goes on.
  if (ReadWholeFile(file, id) && !Trimmed(id).empty()) return Trimmed(id);
  const std::string own = GetSettingsFolder() + "/machine-id";
  if (ReadWholeFile(own, id) && !Trimmed(id).empty()) return Trimmed(id);
  std::array<unsigned char, 16> random{};
  // Needs sodium_init first, which GetMachineIDEx calls before it comes here. The 16 bytes become
  // 32 digits.
  randombytes_buf(random.data(), random.size());
  static constexpr char DIGITS[] = "0123456789abcdef";
  id.clear();
  for (const unsigned char b : random) {
    id += DIGITS[b >> 4];
    id += DIGITS[b & 0xF];
  }
  // Another process may have made the file meanwhile: its id wins.
  if (!CreateFileAtomically(own, id + "\n") && ReadWholeFile(own, id) && !Trimmed(id).empty()) return Trimmed(id);
  return id;
}

// The environment wins over the profile setting, and that over the default. A relative
// XDG_DATA_HOME is ignored. Trailing slashes go, so "/data//" becomes "/data", but "/" alone
// stays.
std::string WorkDirectory() {
  std::string folder = Environment("KESTRIMO_WORK_DIR");
  if (folder.empty()) folder = Utf8FromUtf16(GetProfileText(u"Quilstone", u"WorkDirectory", u""));
  if (folder.empty()) {
    const std::string xdg = Environment("XDG_DATA_HOME");
    folder = (!xdg.empty() && xdg[0] == '/') ? xdg + "/kestrimo" : GetHomeFolder() + "/.local/share/kestrimo";
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// A file that cannot be read counts as different, so the caller tries to copy it again.
bool SameContent(const fs::path& a, const fs::path& b) {
  std::string first, second;
  return ReadWholeFile(a.string(), first) && ReadWholeFile(b.string(), second) && first == second;
}

// Copies every installed file that the work directory lacks or holds with
// other content; files that are not installed data are left alone. The
// first entry that could not be copied, relative to the folders, is kept.
bool CopyInstalledData(const fs::path& from, const fs::path& to, std::string& uncopied) {
  std::error_code error;
  bool ok = true;
  for (fs::recursive_directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
    const fs::path target = to / fs::relative(it->path(), from);
    if (it->is_directory()) {
      fs::create_directories(target, error);
    } else if (it->is_regular_file() && !(fs::is_regular_file(target) && SameContent(it->path(), target))) {
      // Copied under a temporary name first, so a broken copy never looks
      // like a data file.
      const fs::path temporary = target.string() + ".copying";
      // The copy stands before "&& ok" so that it still runs after an earlier entry failed; one
      // bad file does not stop the rest.
      ok = fs::copy_file(it->path(), temporary, fs::copy_options::overwrite_existing, error) && ok;
      // Both names lie in the same folder, so the rename replaces the old file in one step.
      if (!error) fs::rename(temporary, target, error);
      if (error) {
        // This call overwrites error with its own result, so the failure has to be recorded in ok
        // separately.
        fs::remove(temporary, error);
        ok = false;
      }
    }
    if (error) ok = false;
    if (!ok && uncopied.empty()) uncopied = fs::relative(it->path(), from).string();
    // The loop condition tests error, so a failed entry must not leave it set. What remains at the
    // end is a failure to open or walk the source folder, for which uncopied may stay empty.
    error.clear();
  }
  return ok && !error;
}

std::u16string Lower(std::u16string text) {
  for (char16_t& c : text) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 0x20);
  }
  return text;
}

// The name without its extension, in lower case: file names on the
// system the game list comes from ignore case.
std::u16string ModuleStem(std::u16string_view name) {
  // Each extension is tried once, in this order: "Stonewick.DLL" gives "stonewick". A name that is
  // nothing but an extension is kept.
  std::u16string stem = Lower(std::u16string(name));
  for (const std::u16string_view extension : {u".dll", u".exe", u".so"}) {
    if (stem.size() > extension.size() && stem.ends_with(extension)) stem.resize(stem.size() - extension.size());
  }
  return stem;
}

}  // namespace

bool CCommonService::GetMachineIDEx(WCHAR machineID[33]) {
  if (machineID == nullptr) return false;
  machineID[0] = 0;
  // sodium_init gives 1 when the library is already set up, so only a negative result is a
  // failure.
  if (sodium_init() < 0) return false;
  // The label and the 16-byte hash length are part of the id: changing either gives every machine
  // a new one.
  const std::string source = std::string(MACHINE_ID_LABEL) + MachineIdSource();
  std::array<unsigned char, 16> hash{};
  crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(source.data()), source.size(),
                     nullptr, 0);
  static constexpr char16_t DIGITS[] = u"0123456789ABCDEF";
  for (std::size_t i = 0; i < hash.size(); ++i) {
    machineID[2 * i] = DIGITS[hash[i] >> 4];
    machineID[2 * i + 1] = DIGITS[hash[i] & 0xF];
  }
  machineID[32] = 0;
  return true;
}

bool CCommonService::GetWorkDirectory(TCHAR* directory, WORD count) {
  if (directory == nullptr || count == 0) return false;
  directory[0] = 0;
  const std::u16string folder = Utf16FromUtf8(WorkDirectory());
  // Counts UTF-16 units with the NUL: 259 units just fit a count of 260. The test must precede the
  // copy, which neither checks the room nor adds a NUL.
  if (folder.size() + 1 > count) return false;
  folder.copy(directory, folder.size());
  directory[folder.size()] = 0;
  return true;
}

std::string CCommonService::GetInstalledDataDirectory() {
  const std::string own = Environment("KESTRIMO_DATA_DIR");
  if (!own.empty()) return own;
  const std::string installed = GetProgramFolder() + "/../share/kestrimo";
  std::error_code error;
  // Resolves the ".." so that the path no longer runs through the program folder.
  if (fs::is_directory(installed, error)) return fs::weakly_canonical(installed, error).string();
  return KESTRIMO_BUILT_DATA_DIR;
}

WorkDirectoryState CCommonService::PrepareWorkDirectory(std::string& uncopied) {
  const std::string work = WorkDirectory();
  std::error_code error;
  fs::create_directories(work, error);
  // Making files in a folder takes both write and search permission; a folder that already existed
  // may lack either.
  if (error || !fs::is_directory(work, error) || ::access(work.c_str(), W_OK | X_OK) != 0)
    return WorkDirectoryState::NotWritable;
  const fs::path data = GetInstalledDataDirectory();
  if (!fs::is_directory(data, error)) return WorkDirectoryState::NoInstalledData;
  // Pass uncopied in empty: the copy fills it only while it is empty, and nothing here clears it.
  return CopyInstalledData(data, work, uncopied) ? WorkDirectoryState::Ready : WorkDirectoryState::DataNotCopied;
}

DWORD CCommonService::GetModuleVersion(LPCTSTR moduleName) {
  if (moduleName == nullptr) return 0;
  const std::u16string stem = ModuleStem(moduleName);
  for (const KnownModule& module : KNOWN_MODULES) {
    if (stem != Lower(std::u16string(module.name))) continue;
    const std::string file = Utf8FromUtf16(module.name);
    std::error_code error;
    for (const std::string& candidate : {file + ".so", "lib" + file + ".so"}) {
      // The version comes from the table and the file proves only that the module is installed.
      // "STONEWICK.EXE" leads to Stonewick.so, then libStonewick.so, in the program folder.
      if (fs::is_regular_file(GetProgramFolder() + "/" + candidate, error)) return module.version;
    }
  }
  return 0;
}
