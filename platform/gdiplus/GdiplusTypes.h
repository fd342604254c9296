/*
 * Defines the plain values that pictures, bitmaps and drawing pass between them, and declares the
 * start-up calls that loading depends on. Colours travel as one 32-bit ARGB number, picture
 * properties as a header followed by its data, and results as a Status.
 */
#pragma once
// Value types, status codes and the start-up calls of the GDI+ stand-in.

#include "platform/win32/Guid.h"
#include "platform/win32/WinHandles.h"

namespace Gdiplus {

using REAL = float;
using ARGB = DWORD;
using PROPID = ULONG;
using UINT32 = std::uint32_t;
using INT = int;

enum Status {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20,
};

// Graphics::DrawImage takes UnitPixel and UnitWorld and refuses the others with InvalidParameter.
enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3, UnitInch = 4, UnitDocument = 5, UnitMillimeter = 6 };

enum ColorMatrixFlags { ColorMatrixFlagsDefault = 0, ColorMatrixFlagsSkipGrays = 1, ColorMatrixFlagsAltGray = 2 };
enum ColorAdjustType {
  ColorAdjustTypeDefault = 0,
  ColorAdjustTypeBitmap = 1,
  ColorAdjustTypeBrush = 2,
  ColorAdjustTypePen = 3,
  ColorAdjustTypeText = 4,
};

using PixelFormat = INT;
// Bitmap's constructor checks for the two formats with alpha; any other value gives an opaque
// picture.
constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;

// Holds a width and height where a Win32 RECT holds right and bottom edges. DrawImage draws
// nothing, and still returns Ok, when either is zero or negative.
struct Rect {
  INT X = 0;
  INT Y = 0;
  INT Width = 0;
  INT Height = 0;
  Rect() = default;
  Rect(INT x, INT y, INT width, INT height) : X(x), Y(y), Width(width), Height(height) {}
};

class Color {
public:
  Color() = default;
  Color(BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(255, r, g, b)) {}
  Color(BYTE a, BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(a, r, g, b)) {}
  // Explicit, so that a plain number is not silently taken for a colour.
  explicit Color(ARGB argb) : m_argb(argb) {}

  static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
    // Alpha sits in the top byte and blue in the lowest: 255, 18, 52, 86 gives 0xFF123456. The
    // casts widen each byte before it is shifted.
    return (ARGB(a) << 24) | (ARGB(r) << 16) | (ARGB(g) << 8) | ARGB(b);
  }
  ARGB GetValue() const { return m_argb; }
  BYTE GetA() const { return BYTE(m_argb >> 24); }
  BYTE GetR() const { return BYTE(m_argb >> 16); }
  BYTE GetG() const { return BYTE(m_argb >> 8); }
  BYTE GetB() const { return BYTE(m_argb); }

private:
  // A default colour is opaque black, not transparent.
  ARGB m_argb = 0xFF000000;
};

struct ColorMatrix {
  REAL m[5][5];
};

// GetPropertyItem places the data right behind this header in the caller's buffer and points value
// at it. A copy of the bytes elsewhere would still point into the first buffer. The length counts
// the data without the header.
struct PropertyItem {
  PROPID id;
  ULONG length;
  WORD type;
  void* value;
};
// One LONG for each frame, in hundredths of a second as GIF stores it.
constexpr PROPID PropertyTagFrameDelay = 0x5100;
// A single SHORT, where 0 means the animation repeats forever.
constexpr PROPID PropertyTagLoopCount = 0x5101;
constexpr WORD PropertyTagTypeShort = 3;
constexpr WORD PropertyTagTypeLong = 4;

// Frame dimensions: animation frames over time, and pages.
inline const GUID FrameDimensionTime = {0x6aedbd6d, 0x3fb5, 0x418a, {0x83, 0xa6, 0x7f, 0x45, 0x22, 0x9d, 0xc8, 0x72}};
// GIF pictures answer to the time dimension, even with one frame, and the other formats to the
// page dimension.
inline const GUID FrameDimensionPage = {0x7462dc86, 0x6180, 0x4c7e, {0x8e, 0x3f, 0xee, 0x73, 0x33, 0xa7, 0xa4, 0x83}};

// GdiplusStartup accepts version 1 and does not read the other fields.
struct GdiplusStartupInput {
  UINT32 GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};
struct GdiplusStartupOutput {
  void* NotificationHook = nullptr;
  void* NotificationUnhook = nullptr;
};

// Every start-up gives a token; pictures load only while at least one
// start-up has not been shut down.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);
// Image::Load asks this before decoding. Reading or drawing a picture already loaded does not.
bool GdiplusIsRunning();

} // namespace Gdiplus
