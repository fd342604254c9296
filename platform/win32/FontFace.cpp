/*
 * Resolves a LOGFONT step by step: its name becomes a family, fontconfig picks a file, the file is
 * mapped into memory and FreeType opens it. Get does this once for a set of parameters, computes
 * the metrics and caches the result for the life of the process. Glyph renders a character on
 * first use and keeps its coverage. One mutex guards the caches, the mappings and the FreeType
 * objects. The helpers take no lock themselves and count on Get or Glyph holding it.
 */
#include "platform/win32/FontFace.h"

#include "platform/win32/Utf.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <fontconfig/fontconfig.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

// Not recursive: code running under Get or Glyph must not call either of them again, or it would
// deadlock.
std::mutex& FontMutex() {
  static std::mutex mutex;
  return mutex;
}

// Set up on first use and never released, so faces destroyed at process exit still have their
// library. It is null if FreeType fails to start, and OpenFace then yields no face.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    if (FT_Init_FreeType(&made) != 0)
      made = nullptr;
    FcInit();
    return made;
  }();
  return library;
}

// A name that fills the whole array has no terminator, so the scan also stops at LF_FACESIZE.
std::string FaceNameUtf8(const WCHAR* name) {
  std::size_t length = 0;
  while (length < std::size_t(LF_FACESIZE) && name[length])
    ++length;
  return Utf8FromUtf16(std::u16string_view(name, length));
}

// Windows face names to fontconfig families; anything else is asked for
// by its own name, and Chinese names go to a CJK face.
std::string FamilyFor(const std::string& face, bool* cjk) {
  static const std::map<std::string, std::string> known = {
      {"Arial", "sans-serif"},           {"Tahoma", "sans-serif"},
      {"Verdana", "sans-serif"},         {"MS Sans Serif", "sans-serif"},
      {"MS Shell Dlg", "sans-serif"},    {"MS Shell Dlg 2", "sans-serif"},
      {"System", "sans-serif"},          {"Segoe UI", "sans-serif"},
      {"Courier New", "monospace"},      {"Courier", "monospace"},
      {"Fixedsys", "monospace"},         {"Terminal", "monospace"},
      {"Times New Roman", "serif"},      {"SimSun", "WenQuanYi Micro Hei"},
      {"NSimSun", "WenQuanYi Micro Hei"}, {"SimHei", "WenQuanYi Micro Hei"},
      {"Microsoft YaHei", "WenQuanYi Micro Hei"}, {"KaiTi", "WenQuanYi Micro Hei"},
  };
  // *cjk is only ever raised here, never cleared, so a caller that set it from the character set
  // keeps it.
  if (face.empty())
    return "sans-serif";
  auto it = known.find(face);
  if (it != known.end()) {
    *cjk = *cjk || it->second == "WenQuanYi Micro Hei";
    return it->second;
  }
  // In UTF-8 a byte of 0x80 or more occurs only in characters outside ASCII.
  bool nonAscii = std::any_of(face.begin(), face.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if (nonAscii) {
    *cjk = true;
    return "WenQuanYi Micro Hei";
  }
  return face;
}

// index selects a face within a file that holds several, such as a font collection.
struct FaceFile {
  std::string path;
  int index = 0;
};

// Asks fontconfig for the nearest font, so success does not mean that the family itself is
// installed. out is written only when a file was found.
bool MatchFace(const std::string& family, bool cjk, bool bold, bool italic, FaceFile* out) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // The second family ranks behind the first, and the language steers the match towards fonts that
  // cover Chinese.
  if (cjk) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("WenQuanYi Micro Hei"));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
  }
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Both substitutions have to come before the match: the first applies the configured aliases,
  // such as "monospace", and the second fills in the properties still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match)
    return false;
  FcChar8* file = nullptr;
  bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
  if (found) {
    // The file string belongs to match, so it is copied before match is destroyed. Without an
    // index in the pattern, out->index keeps its value.
    out->path = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(match, FC_INDEX, 0, &out->index);
  }
  FcPatternDestroy(match);
  return found;
}

// A font file's bytes, mapped once for all the faces made from it: each
// face of its own mapping would hold its own resident copy of the pages
// that it reads. Mappings last as long as the process, like the faces.
struct MappedFont {
  const FT_Byte* bytes = nullptr;
  FT_Long size = 0;
};

// Returns empty bytes if the file cannot be opened or mapped. A failure is not remembered, so the
// next request tries again.
MappedFont MapFontFile(const std::string& path) {
  static std::map<std::string, MappedFont> mapped;
  const auto found = mapped.find(path);
  if (found != mapped.end())
    return found->second;
  MappedFont font;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return font;
  struct stat info{};
  // An empty file cannot be mapped, and only a regular one has a size to rely on.
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    void* at = mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (at != MAP_FAILED)
      font = {static_cast<const FT_Byte*>(at), FT_Long(info.st_size)};
  }
  // The mapping stays valid after its descriptor is closed.
  close(fd);
  if (font.bytes)
    mapped.emplace(path, font);
  return font;
}

// FreeType reads from the given memory without copying it, so the mapping has to outlive the face.
// The caller owns the face, and Impl's destructor releases it.
FT_Face OpenFace(const FaceFile& file) {
  FT_Library library = Library();
  FT_Face face = nullptr;
  if (!library || file.path.empty())
    return nullptr;
  const MappedFont font = MapFontFile(file.path);
  if (!font.bytes || FT_New_Memory_Face(library, font.bytes, font.size, file.index, &face) != 0)
    return nullptr;
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  return face;
}

// Pixel em size for a LOGFONT height: negative is the character height,
// positive the cell height (ascent plus descent).
FT_UInt EmPixels(FT_Face face, LONG height) {
  // -16 asks for an em of 16 pixels directly, and 0 takes the default of 12.
  if (height < 0)
    return static_cast<FT_UInt>(-height);
  if (height == 0)
    return 12;
  // The descender is negative, so the difference is the full cell in font units. With 2048 units
  // per em, ascender 1900 and descender -500, a cell of 16 gives 16 * 2048 / 2400 = 13.65, rounded
  // to 14.
  if (face && FT_IS_SCALABLE(face) && face->ascender - face->descender > 0)
    return static_cast<FT_UInt>(std::max<long>(
        1, std::lround(double(height) * face->units_per_EM / double(face->ascender - face->descender))));
  return static_cast<FT_UInt>(height);
}

} // namespace

// Owns the FreeType faces and the rendered glyphs. fallback is null when it would be the same face
// as primary, and both are null when no font could be opened.
struct FontFace::Impl {
  FT_Face primary = nullptr;
  FT_Face fallback = nullptr;
  FT_UInt em = 12;
  bool bold = false;   // asked for; synthesised on faces that are not
  bool italic = false;
  int cellDescent = -1;  // a Song cell: ink below this many rows is cut
  // References into an unordered_map survive later insertions and nothing is erased, so what Glyph
  // returned stays valid as long as the FontFace.
  std::unordered_map<char32_t, GlyphImage> glyphs;

  ~Impl() {
    if (primary)
      FT_Done_Face(primary);
    if (fallback)
      FT_Done_Face(fallback);
  }

  // Renders one character, with the lock held and the pixel size already set by Get. Control
  // characters below 0x20 give an empty glyph that does not move the pen.
  GlyphImage Render(char32_t ch) {
    GlyphImage glyph;
    if (ch < 0x20)
      return glyph;
    FT_Face face = primary;
    FT_UInt index = face ? FT_Get_Char_Index(face, ch) : 0;
    // Index 0 is the font's missing-glyph shape. It is drawn from the primary face only when the
    // fallback lacks the character too.
    if (index == 0 && fallback) {
      FT_UInt other = FT_Get_Char_Index(fallback, ch);
      if (other != 0) {
        face = fallback;
        index = other;
      }
    }
    if (!face) {
      // With no font at all, text still advances by half an em for each character.
      glyph.advance = int(em) / 2;
      return glyph;
    }
    // The file's own style decides: fontconfig may report a regular face as
    // bold when it means the face to be emboldened.
    bool embolden = bold && !(face->style_flags & FT_STYLE_FLAG_BOLD);
    bool slant = italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
    // Embedded bitmaps are refused because emboldening and slanting work only on outlines.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0)
      return glyph;
    FT_GlyphSlot slot = face->glyph;
    FT_Pos extra = 0;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      if (embolden) {
        // Outline units are 1/64 pixel. The stroke grows by em / 24 but by at least one pixel: an
        // em of 48 gives 128, two pixels.
        extra = std::max<FT_Pos>(64, FT_Pos(em) * 64 / 24);
        FT_Outline_Embolden(&slot->outline, extra);
      }
      if (slant) {
        // A 16.16 matrix: 0x3333 is about 0.2, so a point ten pixels above the baseline moves two
        // pixels right.
        FT_Matrix shear{0x10000, 0x3333, 0, 0x10000};
        FT_Outline_Transform(&slot->outline, &shear);
      }
    }
    // Rounded to whole pixels: 500 / 64 is 7.8, and (500 + 32) >> 6 gives 8. The added boldness
    // widens the advance so that neighbours do not touch. Set before rendering, it survives a
    // failure there.
    glyph.advance = int((slot->advance.x + extra + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
      return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = int(bitmap.width);
    glyph.height = int(bitmap.rows);
    // The stand-in's Latin descenders reach a row further than the Song
    // cell: they end at the cell's bottom.
    if (cellDescent >= 0) glyph.height = std::max(0, std::min(glyph.height, glyph.top + cellDescent));
    // Sized after the cut above. With top 10, cellDescent 2 and 14 rows, only 12 rows are kept.
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
    for (int y = 0; y < glyph.height; ++y) {
      // Rows lie pitch bytes apart, which can be more than the width.
      const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
      for (int x = 0; x < glyph.width; ++x) {
        // A monochrome bitmap packs eight pixels to a byte, the leftmost in the highest bit: x =
        // 10 is bit 5 of byte 1. It is widened to 0 or 255 to match the grey format.
        BYTE value = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255 : row[x];
        glyph.coverage[static_cast<std::size_t>(y) * glyph.width + x] = value;
      }
    }
    return glyph;
  }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
// Defined here because unique_ptr can delete Impl only where its type is complete.
FontFace::~FontFace() = default;

bool FontFace::IsSongFace(const LOGFONTW& font) {
  std::size_t length = 0;
  while (length < std::size_t(LF_FACESIZE) && font.lfFaceName[length])
    ++length;
  const std::u16string_view face(font.lfFaceName, length);
  return face == u"宋体" || face == u"新宋体" || face == u"SimSun" || face == u"NSimSun";
}

std::shared_ptr<FontFace> FontFace::Get(const LOGFONTW& font) {
  std::lock_guard lock(FontMutex());
  // Also starts fontconfig, so it has to run before MatchFace.
  Library();
  std::string name = FaceNameUtf8(font.lfFaceName);
  bool bold = font.lfWeight >= FW_SEMIBOLD;
  bool italic = font.lfItalic != 0;
  // Whatever is read from font further down must be part of the key, or differing fonts would
  // share one face. The line breaks keep neighbouring numbers from running together.
  std::string key = name + '\n' + std::to_string(font.lfHeight) + '\n' + std::to_string(font.lfWeight) + '\n' +
                    std::to_string(int(italic)) + std::to_string(int(font.lfUnderline != 0)) +
                    std::to_string(int(font.lfStrikeOut != 0)) + '\n' + std::to_string(int(font.lfCharSet));
  static std::unordered_map<std::string, std::shared_ptr<FontFace>> cache;
  auto cached = cache.find(key);
  if (cached != cache.end())
    return cached->second;

  bool cjk = font.lfCharSet == GB2312_CHARSET || font.lfCharSet == CHINESEBIG5_CHARSET;
  std::string family = FamilyFor(name, &cjk);
  auto impl = std::make_unique<Impl>();
  FaceFile primaryFile;
  if (MatchFace(family, cjk, bold, italic, &primaryFile)) {
    impl->primary = OpenFace(primaryFile);
  }
  FaceFile fallbackFile;
  // The fallback is a regular CJK face whatever style was asked for, and Render adds bold or slant
  // itself. The same file and index as the primary would add no characters, so it is skipped.
  if (MatchFace("sans-serif", true, false, false, &fallbackFile) &&
      (fallbackFile.path != primaryFile.path || fallbackFile.index != primaryFile.index))
    impl->fallback = OpenFace(fallbackFile);
  // Render and EmPixels look to primary first, so a lone fallback is moved there before the em is
  // computed.
  if (!impl->primary) {
    impl->primary = impl->fallback;
    impl->fallback = nullptr;
  }
  impl->em = EmPixels(impl->primary, font.lfHeight);
  impl->bold = bold;
  impl->italic = italic;

  // The constructor is private, which rules out make_shared.
  std::shared_ptr<FontFace> made(new FontFace(std::move(impl)));
  Impl& parts = *made->m_impl;
  int ascent = 0;
  int descent = 0;
  int maxWidth = 0;
  for (FT_Face face : {parts.primary, parts.fallback}) {
    if (!face)
      continue;
    // Both faces get their size here, before the first Render. Metrics are in 1/64 pixel and
    // rounded up, and the larger face decides, so a line has room for glyphs of either.
    FT_Set_Pixel_Sizes(face, 0, parts.em);
    ascent = std::max(ascent, int((face->size->metrics.ascender + 63) >> 6));
    descent = std::max(descent, int((-face->size->metrics.descender + 63) >> 6));
    maxWidth = std::max(maxWidth, int((face->size->metrics.max_advance + 63) >> 6));
  }
  if (IsSongFace(font)) {
    // A CJK glyph of the stand-in reaches from five sixths of the em above
    // the baseline to one sixth below it.
    descent = std::max(1, int(parts.em) / 6);
    // An em of 16 gives a descent of 2 and an ascent of 14, so the line is exactly one em high.
    ascent = int(parts.em) - descent;
    parts.cellDescent = descent;
    made->m_fixedCell = true;
  } else if (ascent + descent == 0) {
    // Without usable metrics the em is split 7 to 1: an em of 12 gives 10 above the baseline and 2
    // below.
    ascent = int(parts.em) * 7 / 8;
    descent = int(parts.em) - ascent;
  }
  made->m_ascent = ascent;
  made->m_descent = descent;
  // The part of the line beyond the em: a height of 19 at an em of 16 leaves 3. For a Song cell it
  // is 0.
  made->m_internalLeading = std::max(0, ascent + descent - int(parts.em));
  made->m_maxWidth = std::max(maxWidth, 1);
  made->m_underline = font.lfUnderline != 0;
  made->m_strikeOut = font.lfStrikeOut != 0;
  made->m_italic = italic;
  made->m_weight = font.lfWeight == FW_DONTCARE ? FW_NORMAL : font.lfWeight;
  // Calls Render directly because Glyph would lock the mutex that is already held. It needs the
  // sizes and cellDescent set above.
  made->m_averageWidth = std::max(1, parts.Render(U'x').advance);
  cache.emplace(key, made);
  return made;
}

// The reference is used after the lock is released, which works because stored glyphs are neither
// moved nor changed.
const GlyphImage& FontFace::Glyph(char32_t ch) {
  std::lock_guard lock(FontMutex());
  auto it = m_impl->glyphs.find(ch);
  if (it == m_impl->glyphs.end())
    it = m_impl->glyphs.emplace(ch, m_impl->Render(ch)).first;
  return it->second;
}
