/*
 * Compares pictures by way of files: the window is written as a PNG, then that file and the
 * reference are read back through the same reader and compared pixel by pixel. In update mode the
 * copy ends the call before any comparison. A match removes the actual picture, while a difference
 * leaves it beside the difference picture.
 */
#include "tests/ReferencePicture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/win32/Surface.h"
#include "platform/win32/SurfacePng.h"

namespace {

namespace fs = std::filesystem;

constexpr long long kMaxPixels = 4096LL * 4096LL;

// A missing file yields no bytes and so gives false, just as a picture that cannot be decoded
// does.
bool ReadPng(const fs::path& path, Surface* out) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return !bytes.empty() && ReadSurfacePng(bytes.data(), bytes.size(), kMaxPixels, out, nullptr);
}

// Changed pixels red, the rest a pale copy of the reference.
Surface Difference(const Surface& reference, const Surface& actual, long long* changed) {
  // Takes the larger of each measure, so an area only one picture has counts as changed: 100x50
  // against 100x60 gives at least 1000 changed pixels.
  const int width = std::max(reference.Width(), actual.Width());
  const int height = std::max(reference.Height(), actual.Height());
  // Starts out all red; the loop paints only the equal pixels, and a changed one just needs
  // counting.
  Surface diff(width, height, 0xFFFF0000);
  *changed = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool both = reference.Contains(x, y) && actual.Contains(x, y);
      // The mask drops the top byte, so pixels that differ only in alpha are equal.
      if (both && (reference.At(x, y) & 0xFFFFFF) == (actual.At(x, y) & 0xFFFFFF)) {
        const DWORD p = reference.At(x, y);
        // Maps each colour channel from 0..255 to 191..254, light enough for the red to stand out:
        // 0 gives 191, 255 gives 63 + 191 = 254.
        const auto pale = [&](int shift) { return DWORD(((p >> shift) & 0xFF) / 4 + 191) << shift; };
        diff.At(x, y) = 0xFF000000 | pale(16) | pale(8) | pale(0);
      } else {
        ++*changed;
      }
    }
  return diff;
}

} // namespace

::testing::AssertionResult MatchesReference(HWND window, const std::string& name) {
  const fs::path reference = fs::path(KESTRIMO_SOURCE_DIR) / "tests/reference" / (name + ".png");
  const fs::path out = fs::current_path() / "reference-diff";
  std::error_code ignored;
  // With an error code the call does not throw. A folder that could not be made shows up below,
  // when the picture cannot be written.
  fs::create_directories(out, ignored);
  const fs::path actualFile = out / (name + ".png");
  if (!WriteWindowPng(window, actualFile.string()))
    return ::testing::AssertionFailure() << "the window's picture could not be written to " << actualFile;
  const char* update = std::getenv("KESTRIMO_UPDATE_REFERENCES");
  // Any value other than "1" leaves the comparison on.
  if (update != nullptr && std::string(update) == "1") {
    fs::copy_file(actualFile, reference, fs::copy_options::overwrite_existing, ignored);
    if (ignored) return ::testing::AssertionFailure() << "cannot write " << reference << ": " << ignored.message();
    return ::testing::AssertionSuccess() << "reference " << reference << " written";
  }
  Surface expected, actual;
  if (!ReadPng(reference, &expected))
    return ::testing::AssertionFailure() << "no reference " << reference
                                         << " (make it with tests/reference/update.sh); the picture is "
                                         << actualFile;
  ReadPng(actualFile, &actual);
  long long changed = 0;
  const Surface diff = Difference(expected, actual, &changed);
  if (changed == 0) {
    fs::remove(actualFile, ignored);
    return ::testing::AssertionSuccess();
  }
  const fs::path diffFile = out / (name + ".diff.png");
  WriteSurfacePng(diff, diffFile.string());
  return ::testing::AssertionFailure() << name << ": " << changed << " pixels differ from " << reference << " ("
                                       << expected.Width() << "x" << expected.Height() << " against "
                                       << actual.Width() << "x" << actual.Height() << "); see " << actualFile
                                       << " and " << diffFile;
}
