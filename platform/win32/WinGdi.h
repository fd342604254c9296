/*
 * Declares a drawing interface built around a device context, which holds the selected pen, brush,
 * font and bitmap together with colours, modes, clipping and coordinate origins. Objects are
 * created first, selected into a context, used by the shape, text and blit calls, then selected
 * out again and deleted. Drawing off screen goes through a memory context with a bitmap selected,
 * whose pixels a blit then copies to another context. The structures describe objects in both
 * directions: some are input for creating fonts and bitmaps, others are filled in by queries.
 */
#pragma once
// Drawing calls in the GDI manner: device contexts, bitmaps, pens, brushes,
// fonts and regions behind opaque handles. Every call checks its handles;
// a stale or wrong handle gives the failure result, never a crash.

#include "platform/win32/WinHandles.h"

// Raster operations (ternary codes).
constexpr DWORD SRCCOPY = 0x00CC0020;
// The third byte from the right is a truth table over pattern 0xF0, source 0xCC and destination
// 0xAA. Here 0xCC | 0xAA gives 0xEE, source OR destination; SRCAND has 0xCC & 0xAA = 0x88, and
// SRCINVERT has 0xCC ^ 0xAA = 0x66.
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
// The codes named PAT take the brush as an operand, so their result depends on the brush selected
// in the destination context.
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Text drawing formats.
constexpr UINT DT_TOP = 0x0000;
// Zero like DT_TOP, so it can't be tested with a bit mask; left and top are what remains when the
// centre, right and bottom bits are clear.
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_TABSTOP = 0x0080;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_EXTERNALLEADING = 0x0200;
// Measures instead of drawing: the rectangle is adjusted to the size of the text, which is why
// DrawTextW takes it writable.
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT DT_INTERNAL = 0x1000;
constexpr UINT DT_EDITCONTROL = 0x2000;
constexpr UINT DT_PATH_ELLIPSIS = 0x4000;
constexpr UINT DT_END_ELLIPSIS = 0x8000;
constexpr UINT DT_MODIFYSTRING = 0x10000;
constexpr UINT DT_WORD_ELLIPSIS = 0x40000;

// Text alignment for TextOut.
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
// Contains the bit of TA_RIGHT (6 & 2 is 2), so mask with TA_CENTER and compare the whole value.
// TA_BASELINE, 24, contains TA_BOTTOM, 8, in the same way.
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;

// Region combination modes and results.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;
constexpr int RGN_ERROR = 0;
// An empty region is a successful result and nonzero; RGN_ERROR is the zero one.
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

// Object types.
constexpr DWORD OBJ_PEN = 1;
constexpr DWORD OBJ_BRUSH = 2;
constexpr DWORD OBJ_DC = 3;
constexpr DWORD OBJ_FONT = 6;
constexpr DWORD OBJ_BITMAP = 7;
constexpr DWORD OBJ_REGION = 8;
// A memory context has its own type, so a check for OBJ_DC alone misses it.
constexpr DWORD OBJ_MEMDC = 10;

// Font parameters.
constexpr int LF_FACESIZE = 32;
constexpr int FW_DONTCARE = 0;
constexpr int FW_THIN = 100;
constexpr int FW_LIGHT = 300;
constexpr int FW_NORMAL = 400;
constexpr int FW_MEDIUM = 500;
constexpr int FW_SEMIBOLD = 600;
constexpr int FW_BOLD = 700;
constexpr int FW_HEAVY = 900;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE GB2312_CHARSET = 134;
constexpr BYTE CHINESEBIG5_CHARSET = 136;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE OUT_STROKE_PRECIS = 3;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_STROKE_PRECIS = 2;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr BYTE CLEARTYPE_QUALITY = 5;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
// The family sits in the high four bits and the pitch in the low ones, so both fit in
// lfPitchAndFamily: FIXED_PITCH | FF_MODERN is 0x31.
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;

// Alpha blending.
constexpr BYTE AC_SRC_OVER = 0x00;
constexpr BYTE AC_SRC_ALPHA = 0x01;

// Stretch modes.
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;

// Bitmap formats.
constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0;

// A COLORREF colour has the form 0x00BBGGRR with a zero top byte, so this value can't collide with
// a real colour such as white, 0x00FFFFFF.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
constexpr int GDI_ERROR = -1;

// Describes a font to be created. The fields come in the same order as the parameters of
// CreateFontW.
struct LOGFONTW {
  // In GDI a negative height asks for the character height and a positive one for the cell height,
  // which includes internal leading.
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  // The terminating NUL takes one place, which leaves 31 characters for the name.
  WCHAR lfFaceName[LF_FACESIZE];
};
using LOGFONT = LOGFONTW;
using LPLOGFONT = LOGFONTW*;

// Measurements of the selected font. tmHeight is tmAscent plus tmDescent; tmExternalLeading lies
// outside it and is added between lines by the caller.
struct TEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};
using TEXTMETRIC = TEXTMETRICW;

struct LOGPEN {
  UINT lopnStyle;
  // A POINT although a width is one number: GDI keeps it in x and leaves y unused.
  POINT lopnWidth;
  COLORREF lopnColor;
};

struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  ULONG_PTR lbHatch;
};
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;

// Passed by value to AlphaBlend. SourceConstantAlpha scales the whole source, 255 leaving it
// unchanged; with AC_SRC_ALPHA in AlphaFormat the pixels' own alpha counts too, and GDI expects
// their colours already multiplied by it.
struct BLENDFUNCTION {
  BYTE BlendOp;
  BYTE BlendFlags;
  BYTE SourceConstantAlpha;
  BYTE AlphaFormat;
};

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  // Bytes from one row to the next. Step through rows with this and not with a width computed from
  // the pixels, since rows may be padded.
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
// Keeps the header at the size used in bitmap files and in biSize; a change to LONG or DWORD that
// widened a field would stop the build here.
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// Blue comes first in memory, whereas COLORREF has red in its lowest byte. Red and blue must be
// swapped when converting between the two.
struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // A placeholder for a table whose real length depends on the format, so sizeof(BITMAPINFO)
  // counts a single entry.
  RGBQUAD bmiColors[1];
};

struct DIBSECTION {
  // Comes first, so a DIBSECTION starts with the same bytes as the plain BITMAP that GetObjectW
  // can give.
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
};

#pragma pack(push, 2)
// Packed to two bytes because bfSize follows a WORD directly in the file. With natural alignment
// two bytes of padding would go before it and the size would be 16, not 14.
struct BITMAPFILEHEADER {
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

// Device contexts.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
int SaveDC(HDC dc);
// Takes the number SaveDC returned; in GDI a negative number counts back from the latest state, so
// -1 undoes the last save.
BOOL RestoreDC(HDC dc, int saved);
DWORD GetObjectType(HGDIOBJ object);

// Objects.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int index);
// A bitmap gives a BITMAP, or a DIBSECTION when size allows and it is a DIB
// section (biHeight positive for bottom-up rows).
int GetObjectW(HGDIOBJ object, int size, LPVOID out);
// A forwarding function, not a macro, so the short name obeys scope and leaves members called
// GetObject alone. The other short names below work the same way.
inline int GetObject(HGDIOBJ object, int size, LPVOID out) { return GetObjectW(object, size, out); }

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// 32-bit sections only; a positive biHeight is bottom-up, a negative one top-down.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);

HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HFONT CreateFontIndirectW(const LOGFONTW* font);
inline HFONT CreateFontIndirect(const LOGFONTW* font) { return CreateFontIndirectW(font); }
// The style and charset arguments are DWORDs here but BYTE fields in LOGFONTW, so their values
// must fit in eight bits.
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCWSTR face);

// Regions.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
// The result goes into dest, which must be an existing region. RGN_DIFF gives a without b, so the
// order of the two matters; RGN_COPY uses a alone.
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
// Right and bottom edges are outside a region: one made from (0, 0, 10, 10) contains (9, 9) but
// not (10, 10).
BOOL PtInRegion(HRGN region, int x, int y);
BOOL EqualRgn(HRGN a, HRGN b);
int GetRgnBox(HRGN region, LPRECT box);
int OffsetRgn(HRGN region, int dx, int dy);
// Region of the pixels of a bitmap part whose colour differs from key
// (alpha ignored); one rectangle per run, runs of equal rows merged.
HRGN CreateColorKeyRgn(HBITMAP bitmap, const RECT* part, COLORREF key);

// Clipping, in logical coordinates of the DC.
int SelectClipRgn(HDC dc, HRGN region);
// Can shrink the clip area but not grow it; bracket it with SaveDC and RestoreDC to get the wider
// area back.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int GetClipBox(HDC dc, LPRECT box);

// Coordinates.
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
// Works against the viewport origin: device = logical - window origin + viewport origin. With
// window x 3 and viewport x 10, logical x 5 lands on device x 12.
BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous);

// Attributes.
int SetBkMode(HDC dc, int mode);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
int SetStretchBltMode(HDC dc, int mode);

// Shapes, with the selected pen and brush.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
// Starts at the current position, set by MoveToEx or the previous LineTo, and moves it to the end
// point; GDI leaves the end pixel itself undrawn.
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
// The last two arguments are full ellipse diameters, so 10 and 10 round the corners with a radius
// of 5.
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
// Has no source context, so it suits codes that ignore the source, such as PATCOPY, DSTINVERT or
// BLACKNESS.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

// Blits.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop);
// Source pixels of the key colour are skipped and leave the destination as it was.
BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, UINT key);
BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, BLENDFUNCTION blend);

// Text. A length of -1 means up to the terminating NUL.
int DrawTextW(HDC dc, LPCWSTR text, int length, LPRECT rect, UINT format);
inline int DrawText(HDC dc, LPCWSTR text, int length, LPRECT rect, UINT format) {
  return DrawTextW(dc, text, length, rect, format);
}
// What (x, y) means depends on SetTextAlign: the left end, the centre or the right end of the
// text, and its top, bottom or baseline.
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int length);
inline BOOL TextOut(HDC dc, int x, int y, LPCWSTR text, int length) { return TextOutW(dc, x, y, text, length); }
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;
// ETO_OPAQUE fills rect with the background colour first; ETO_CLIPPED keeps
// the text inside rect. Per-character advances (dx) are not supported.
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT length, const INT* dx);
// Measures the text as one line with the selected font, so select the font first; line breaks need
// DrawTextW with DT_CALCRECT.
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int length, SIZE* size);
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);
inline BOOL GetTextMetrics(HDC dc, TEXTMETRICW* metrics) { return GetTextMetricsW(dc, metrics); }
