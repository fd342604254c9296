// The GDI calls of WinGdi.h on DeviceContext and the GDI objects.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "platform/win32/DeviceContext.h"
#include "platform/win32/GdiBitmap.h"
#include "platform/win32/GdiBrush.h"
#include "platform/win32/GdiFont.h"
#include "platform/win32/GdiPen.h"
#include "platform/win32/GdiRegion.h"
#include "platform/win32/StockObjects.h"
#include "platform/win32/WinGdi.h"
#include "platform/win32/WinRoundRegion.h"

namespace {

// A negative length means the text runs to its terminating null, so -1 takes the whole string. A
// null pointer gives an empty view whatever the length says.
std::u16string_view TextOf(LPCWSTR text, int length) {
  if (!text)
    return {};
  if (length < 0)
    return std::u16string_view(text);
  return std::u16string_view(text, std::size_t(length));
}

// The table becomes an owner of the object and the callers cast the handle to their own type. A
// null object passes through Register as a null handle, which is how CreateCompatibleBitmap
// reports a size that GdiBitmap::Make refused.
template <typename T>
HGDIOBJ Publish(std::shared_ptr<T> object) {
  return GdiObject::Register(std::move(object));
}

std::shared_ptr<GdiRegion> RegionOf(HRGN region) { return GdiRegion::Find(region); }

// Pixels from a rectangle of one DC to a rectangle of another through the
// context's member; FALSE when either DC is unknown.
template <class Last>
BOOL Transfer(bool (DeviceContext::*member)(const RECT&, DeviceContext&, const RECT&, Last), HDC dest, const RECT& to,
              HDC src, const RECT& from, std::type_identity_t<Last> last) {
  // Last is deduced from the member pointer alone, because type_identity_t keeps the final
  // argument out of deduction. That argument then converts to the type the member takes instead of
  // causing a deduction conflict.
  DeviceContext* target = DeviceContext::Find(dest);
  DeviceContext* source = DeviceContext::Find(src);
  return target && source && (target->*member)(to, *source, from, last) ? TRUE : FALSE;
}

} // namespace

// The DC passed in is not consulted, so the result does not depend on it.
HDC CreateCompatibleDC(HDC) { return DeviceContext::CreateMemory(); }

BOOL DeleteDC(HDC dc) { return DeviceContext::Delete(dc) ? TRUE : FALSE; }

int SaveDC(HDC dc) {
  DeviceContext* context = DeviceContext::Find(dc);
  return context ? context->Save() : 0;
}

BOOL RestoreDC(HDC dc, int saved) {
  DeviceContext* context = DeviceContext::Find(dc);
  return context && context->Restore(saved) ? TRUE : FALSE;
}

DWORD GetObjectType(HGDIOBJ object) {
  // Device contexts have a lookup of their own, so a handle is tried there first and then in the
  // object table; 0 means neither knows it.
  if (DeviceContext* dc = DeviceContext::Find(reinterpret_cast<HDC>(object)))
    return dc->IsMemory() ? OBJ_MEMDC : OBJ_DC;
  std::shared_ptr<GdiObject> found = GdiObject::Find(object);
  return found ? found->Type() : 0;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DeviceContext* context = DeviceContext::Find(dc);
  return context ? context->Select(object) : nullptr;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
  DeviceContext* context = DeviceContext::Find(dc);
  return context ? context->Current(type) : nullptr;
}

// A stock object also gives TRUE although it stays registered, so callers may delete whatever they
// were handed without asking where it came from.
BOOL DeleteObject(HGDIOBJ object) { return GdiObject::Unregister(object) ? TRUE : FALSE; }

HGDIOBJ GetStockObject(int index) {
  std::shared_ptr<GdiObject> object = StockObjects::Get(index);
  return object ? object->Handle() : nullptr;
}

// Describes an object by copying its structure into out. With a null out nothing is copied and the
// result is the size needed, so a caller can ask first and allocate afterwards.
int GetObjectW(HGDIOBJ object, int size, LPVOID out) {
  std::shared_ptr<GdiObject> found = GdiObject::Find(object);
  if (!found)
    return 0;
  auto copyOut = [&](const auto& value) {
    int needed = int(sizeof(value));
    if (!out)
      return needed;
    int copied = std::min(size, needed);
    // The copy is cut to the caller's size, so a buffer of 8 bytes receives the first 8 bytes of
    // the structure. The max keeps a negative size from becoming a huge unsigned count.
    std::memcpy(out, &value, std::size_t(std::max(copied, 0)));
    return copied;
  };
  switch (found->Type()) {
  case OBJ_BITMAP: {
    auto bitmap = std::static_pointer_cast<GdiBitmap>(found);
    // The larger structure is chosen only when the caller has room for it. A DIB section asked
    // with a size of 0 and a null out therefore answers with the size of BITMAP.
    if (bitmap->IsDib() && size >= int(sizeof(DIBSECTION)))
      return copyOut(bitmap->DescribeDib());
    return copyOut(bitmap->Describe());
  }
  case OBJ_FONT: return copyOut(std::static_pointer_cast<GdiFont>(found)->Describe());
  case OBJ_PEN: {
    auto pen = std::static_pointer_cast<GdiPen>(found);
    // LOGPEN carries the width in the x of a POINT, and y stays 0. The width is at least 1, since
    // GdiPen raises smaller values when it is built.
    return copyOut(LOGPEN{UINT(pen->Style()), POINT{pen->Width(), 0}, pen->Color()});
  }
  case OBJ_BRUSH: {
    auto brush = std::static_pointer_cast<GdiBrush>(found);
    return copyOut(LOGBRUSH{brush->IsNull() ? BS_NULL : BS_SOLID, brush->Color(), 0});
  }
  default: return 0;
  }
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  DeviceContext* context = DeviceContext::Find(dc);
  if (!context)
    return nullptr;
  // A memory DC that still holds its first bitmap makes monochrome ones.
  bool mono = false;
  if (context->IsMemory()) {
    auto current = GdiObject::FindAs<GdiBitmap>(context->Current(OBJ_BITMAP), OBJ_BITMAP);
    // FindAs gives null if the current object is no longer in the table, and the new bitmap is
    // then a colour one.
    mono = current && current->Monochrome();
  }
  return reinterpret_cast<HBITMAP>(Publish(GdiBitmap::Make(width, height, mono, false)));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  // Two layouts are accepted, both with a single plane: 1 bit per pixel, or 32. Anything else
  // fails before memory is allocated.
  if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32))
    return nullptr;
  auto bitmap = GdiBitmap::Make(width, height, bitsPerPixel == 1, false);
  if (!bitmap)
    return nullptr;
  if (bits) {
    PixelView view = bitmap->View();
    const BYTE* source = static_cast<const BYTE*>(bits);
    // Rows of monochrome bits are padded to 16 bits, as the call's callers expect.
    int monoPitch = ((width + 15) / 16) * 2;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        if (bitsPerPixel == 32) {
          // Rows of 32-bit pixels follow each other without padding, so with a width of 10 pixel
          // (3, 2) starts at byte (2 * 10 + 3) * 4 = 92. memcpy is used because the caller's bits
          // need not be aligned for a DWORD.
          std::memcpy(&view.At(x, y), source + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4, 4);
        } else {
          // The leftmost pixel is the highest bit of its byte. With a width of 17 a row takes ((17
          // + 15) / 16) * 2 = 4 bytes, and x = 10 reads byte 1 of the row, shifted right by 7 - 2
          // = 5.
          BYTE byte = source[std::size_t(y) * std::size_t(monoPitch) + std::size_t(x / 8)];
          view.At(x, y) = ((byte >> (7 - x % 8)) & 1) ? kMonoWhite : kMonoBlack;
        }
      }
  }
  return reinterpret_cast<HBITMAP>(Publish(bitmap));
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, HANDLE, DWORD) {
  // The caller's pointer is cleared before the first check, so each failing return leaves it null
  // rather than stale.
  if (bits)
    *bits = nullptr;
  if (!info || info->bmiHeader.biBitCount != 32 ||
      (info->bmiHeader.biCompression != BI_RGB && info->bmiHeader.biCompression != BI_BITFIELDS))
    return nullptr;
  LONG height = info->bmiHeader.biHeight;
  // The sign of the height gives the row order: 100 makes 100 rows stored bottom-up, -100 makes
  // 100 rows stored top-down. Make receives the magnitude and refuses a height of 0.
  auto bitmap = GdiBitmap::Make(info->bmiHeader.biWidth, height < 0 ? -height : height, false, height > 0, true);
  if (!bitmap)
    return nullptr;
  // The memory belongs to the bitmap, so this pointer is good only while the object lives, which
  // can be longer than its handle if a DC still has it selected.
  if (bits)
    *bits = bitmap->Bits();
  return reinterpret_cast<HBITMAP>(Publish(bitmap));
}

HPEN CreatePen(int style, int width, COLORREF color) {
  // The test relies on the pen styles being consecutive numbers. PS_NULL lies inside the range, so
  // pens that draw nothing are made here too.
  if (style < PS_SOLID || style > PS_INSIDEFRAME)
    return nullptr;
  return reinterpret_cast<HPEN>(Publish(std::make_shared<GdiPen>(style, width, color)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  return reinterpret_cast<HBRUSH>(Publish(std::make_shared<GdiBrush>(color)));
}

HFONT CreateFontIndirectW(const LOGFONTW* font) {
  if (!font)
    return nullptr;
  return reinterpret_cast<HFONT>(Publish(std::make_shared<GdiFont>(*font)));
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCWSTR face) {
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWidth = width;
  font.lfEscapement = escapement;
  font.lfOrientation = orientation;
  font.lfWeight = weight;
  // The flags arrive as DWORDs and are compared with 0 before narrowing; a plain cast would turn
  // 0x100 into 0.
  font.lfItalic = BYTE(italic != 0);
  font.lfUnderline = BYTE(underline != 0);
  font.lfStrikeOut = BYTE(strikeOut != 0);
  font.lfCharSet = BYTE(charSet);
  font.lfOutPrecision = BYTE(outPrecision);
  font.lfClipPrecision = BYTE(clipPrecision);
  font.lfQuality = BYTE(quality);
  font.lfPitchAndFamily = BYTE(pitchAndFamily);
  // At most LF_FACESIZE - 1 characters are copied, and the zero-initialised structure supplies the
  // terminator. A longer name is cut, and a null face leaves the name empty.
  for (int i = 0; face && face[i] && i < LF_FACESIZE - 1; ++i)
    font.lfFaceName[i] = face[i];
  return CreateFontIndirectW(&font);
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  // Edges may come in either order: left 50 and right 10 become the span from 10 to 50.
  RECT rect{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  return reinterpret_cast<HRGN>(Publish(std::make_shared<GdiRegion>(Region(rect))));
}

// Builds the shape from one rectangle per pixel row, each drawn in from both sides by as much as
// the corner curve needs at that height. Rows between the corners keep the full width.
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
  const RECT box{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  // The ellipse is limited to the box before it is halved, so the corners of one side can meet but
  // not overlap. In a box 30 wide, an ellipse width of 50 gives a radius of 15.
  const double rx = std::min(std::abs(ellipseWidth), int(box.right - box.left)) / 2.0;
  const double ry = std::min(std::abs(ellipseHeight), int(box.bottom - box.top)) / 2.0;
  std::vector<RECT> rows;
  for (int y = box.top; y < box.bottom; ++y) {
    // How far the row's middle lies inside the nearer corner's ellipse band.
    const double fromEdge = std::min(y + 0.5 - box.top, box.bottom - (y + 0.5));
    int inset = 0;
    if (ry > 0 && fromEdge < ry) {
      const double t = (ry - fromEdge) / ry;
      // The ellipse equation solved for x at the row's middle. With a 20 by 20 ellipse the top row
      // has fromEdge 0.5 and t 0.95, so the inset is 10 - 10 * 0.312, rounded to 7; the sixth row
      // has t 0.45 and an inset of 1.
      inset = int(std::lround(rx - rx * std::sqrt(1.0 - t * t)));
    }
    rows.push_back(RECT{box.left + inset, y, box.right - inset, y + 1});
  }
  // Each rectangle has a y of its own, so the list is disjoint as it stands.
  return reinterpret_cast<HRGN>(Publish(std::make_shared<GdiRegion>(Region::FromDisjoint(std::move(rows)))));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
  auto target = RegionOf(dest);
  auto first = RegionOf(a);
  // RGN_COPY needs no second region, so b is not looked up and may be null; the first one fills
  // its place to satisfy the check below.
  auto second = mode == RGN_COPY ? first : RegionOf(b);
  if (!target || !first || !second || mode < RGN_AND || mode > RGN_COPY)
    return RGN_ERROR;
  // Combine delivers its result before the assignment, so dest may be the same region as a or b.
  // The destination must already exist, because its contents are replaced and no handle is
  // created.
  target->Area() = Region::Combine(first->Area(), second->Area(), mode);
  return target->Area().Complexity();
}

BOOL PtInRegion(HRGN region, int x, int y) {
  auto found = RegionOf(region);
  return found && found->Area().Contains(x, y) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b) {
  auto first = RegionOf(a);
  auto second = RegionOf(b);
  if (!first || !second)
    return RGN_ERROR;
  return first->Area().SameArea(second->Area()) ? TRUE : FALSE;
}

int GetRgnBox(HRGN region, LPRECT box) {
  auto found = RegionOf(region);
  // On an error the caller's box is left as it was.
  if (!found || !box)
    return RGN_ERROR;
  *box = found->Area().Bounds();
  return found->Area().Complexity();
}

int OffsetRgn(HRGN region, int dx, int dy) {
  auto found = RegionOf(region);
  if (!found)
    return RGN_ERROR;
  found->Area().Offset(dx, dy);
  return found->Area().Complexity();
}

// Collects the pixels that differ from the key colour as horizontal runs, one rectangle per run. A
// bitmap filled with the key gives an empty region, not a null handle; null means that the bitmap
// is unknown.
HRGN CreateColorKeyRgn(HBITMAP bitmap, const RECT* part, COLORREF key) {
  auto found = GdiObject::FindAs<GdiBitmap>(reinterpret_cast<HGDIOBJ>(bitmap), OBJ_BITMAP);
  if (!found)
    return nullptr;
  PixelView view = found->View();
  RECT area{0, 0, view.width, view.height};
  // The part is clipped to the bitmap, which keeps the row reads below in bounds. A part that lies
  // wholly outside ends up with no rows or no columns and gives an empty region.
  if (part)
    area = RECT{std::max(0, int(part->left)), std::max(0, int(part->top)), std::min(view.width, int(part->right)),
                std::min(view.height, int(part->bottom))};
  // The key is brought into pixel layout once, and the top byte is masked off here and in each
  // comparison, so alpha does not affect the match.
  DWORD keyRgb = PixelFromColor(key) & 0xFFFFFF;
  std::vector<RECT> runs;
  for (int y = area.top; y < area.bottom; ++y) {
    const DWORD* row = view.Row(y);
    for (int x = area.left; x < area.right;) {
      if ((row[x] & 0xFFFFFF) == keyRgb) {
        ++x;
        continue;
      }
      int start = x;
      // The run ends at the first key pixel or at the area's edge, and x is then its exclusive
      // right side. In a row of key, A, A, key, A the runs are 1 to 3 and 4 to 5.
      while (x < area.right && (row[x] & 0xFFFFFF) != keyRgb)
        ++x;
      runs.push_back(RECT{start, y, x, y + 1});
    }
  }
  return reinterpret_cast<HRGN>(Publish(std::make_shared<GdiRegion>(Region::FromDisjoint(std::move(runs)))));
}

int SelectClipRgn(HDC dc, HRGN region) {
  DeviceContext* context = DeviceContext::Find(dc);
  if (!context)
    return RGN_ERROR;
  // A null handle is a request of its own and is passed on as no region, whereas a handle that is
  // not null but unknown is an error and leaves the clip alone.
  if (!region)
    return context->SelectClip(nullptr);
  auto found = RegionOf(region);
  if (!found)
    return RGN_ERROR;
  // The context gets a pointer into the region object, which the local reference keeps alive for
  // the length of the call.
  return context->SelectClip(&found->Area());
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  DeviceContext* context = DeviceContext::Find(dc);
  return context ? context->IntersectClip(RECT{left, top, right, bottom}) : RGN_ERROR;
}

int GetClipBox(HDC dc, LPRECT box) {
  DeviceContext* context = DeviceContext::Find(dc);
  return context ? context->ClipBox(box) : RGN_ERROR;
}

namespace {

// The member pointer selects which origin is changed, so the viewport and window calls share this
// code. The old origin is handed out before it is overwritten.
BOOL SetOrigin(HDC dc, POINT DeviceContext::State::*member, int x, int y, bool relative, LPPOINT previous) {
  DeviceContext* context = DeviceContext::Find(dc);
  if (!context)
    return FALSE;
  POINT& origin = context->Attributes().*member;
  if (previous)
    *previous = origin;
  origin = relative ? POINT{origin.x + x, origin.y + y} : POINT{x, y};
  return TRUE;
}

// Sets one attribute and returns the old value, or fallback without a DC.
template <typename T>
T Exchange(HDC dc, T DeviceContext::State::*member, T value, T fallback) {
  DeviceContext* context = DeviceContext::Find(dc);
  if (!context)
    return fallback;
  // The old value has to be read before the write, since it is what the callers pass back later to
  // restore the attribute.
  T old = context->Attributes().*member;
  context->Attributes().*member = value;
  return old;
}

// The reading counterpart of Exchange: an unknown DC gives the fallback, which each caller picks
// to stand for failure.
template <typename T>
T Read(HDC dc, T DeviceContext::State::*member, T fallback) {
  DeviceContext* context = DeviceContext::Find(dc);
  return context ? context->Attributes().*member : fallback;
}

} // namespace

BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return SetOrigin(dc, &DeviceContext::State::viewportOrg, x, y, false, previous);
}
BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return SetOrigin(dc, &DeviceContext::State::windowOrg, x, y, false, previous);
}

int SetBkMode(HDC dc, int mode) {
  // An unknown mode is refused before the DC is touched. Neither valid mode is 0, so 0 can stand
  // for failure.
  if (mode != TRANSPARENT && mode != OPAQUE)
    return 0;
  return Exchange(dc, &DeviceContext::State::bkMode, mode, 0);
}
COLORREF SetBkColor(HDC dc, COLORREF color) {
  return Exchange(dc, &DeviceContext::State::bkColor, color, CLR_INVALID);
}
COLORREF GetBkColor(HDC dc) { return Read(dc, &DeviceContext::State::bkColor, CLR_INVALID); }
COLORREF SetTextColor(HDC dc, COLORREF color) {
  return Exchange(dc, &DeviceContext::State::textColor, color, CLR_INVALID);
}
COLORREF GetTextColor(HDC dc) { return Read(dc, &DeviceContext::State::textColor, CLR_INVALID); }
// GDI_ERROR is cast because T is deduced from the member, the value and the fallback alike, and
// all three must agree on UINT.
UINT SetTextAlign(HDC dc, UINT align) { return Exchange(dc, &DeviceContext::State::textAlign, align, UINT(GDI_ERROR)); }
UINT GetTextAlign(HDC dc) { return Read(dc, &DeviceContext::State::textAlign, UINT(GDI_ERROR)); }
int SetStretchBltMode(HDC dc, int mode) { return Exchange(dc, &DeviceContext::State::stretchMode, mode, 0); }

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  DeviceContext* context = DeviceContext::Find(dc);
  return context ? context->SetPixel(x, y, color) : CLR_INVALID;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  DeviceContext* context = DeviceContext::Find(dc);
  return context ? context->GetPixel(x, y) : CLR_INVALID;
}

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
  DeviceContext* context = DeviceContext::Find(dc);
  if (!context)
    return FALSE;
  // The position must be read before MoveTo replaces it.
  if (previous)
    *previous = context->Attributes().current;
  context->MoveTo(x, y);
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  DeviceContext* context = DeviceContext::Find(dc);
  if (!context)
    return FALSE;
  context->LineTo(x, y);
  return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
  DeviceContext* context = DeviceContext::Find(dc);
  if (!context || !points || count < 2)
    return FALSE;
  // The lines are drawn with MoveTo and LineTo, which work through the DC's current position. It
  // is saved here and put back at the end, so a caller's own later LineTo continues from where it
  // was.
  POINT saved = context->Attributes().current;
  context->MoveTo(points[0].x, points[0].y);
  for (int i = 1; i < count; ++i)
    context->LineTo(points[i].x, points[i].y);
  context->Attributes().current = saved;
  return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  DeviceContext* context = DeviceContext::Find(dc);
  if (!context)
    return FALSE;
  context->Rectangle(RECT{left, top, right, bottom});
  return TRUE;
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
  DeviceContext* context = DeviceContext::Find(dc);
  if (!context)
    return FALSE;
  context->RoundRect(RECT{left, top, right, bottom}, ellipseWidth, ellipseHeight);
  return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  DeviceContext* context = DeviceContext::Find(dc);
  if (!context)
    return FALSE;
  context->Ellipse(RECT{left, top, right, bottom});
  return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DeviceContext* context = DeviceContext::Find(dc);
  // FindAs rejects a handle of another object type as well as an unknown one. The reference it
  // returns keeps the brush alive while it paints, even if its handle is deleted meanwhile.
  auto found = GdiObject::FindAs<GdiBrush>(reinterpret_cast<HGDIOBJ>(brush), OBJ_BRUSH);
  if (!context || !found || !rect)
    return 0;
  context->FillRect(*rect, *found);
  return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DeviceContext* context = DeviceContext::Find(dc);
  auto found = GdiObject::FindAs<GdiBrush>(reinterpret_cast<HGDIOBJ>(brush), OBJ_BRUSH);
  if (!context || !found || !rect)
    return 0;
  // The context draws the frame with the brush, not with the selected pen.
  context->FrameRect(*rect, *found);
  return 1;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  DeviceContext* context = DeviceContext::Find(dc);
  return context && context->PatBlt(x, y, width, height, rop) ? TRUE : FALSE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
  // Raster operations that use no source, such as PATCOPY, are called with a null source DC.
  // Transfer would fail on that, so such calls become a PatBlt on the destination.
  if (DeviceContext::Find(src) == nullptr) {
    DeviceContext* target = DeviceContext::Find(dest);
    return target && target->PatBlt(x, y, width, height, rop) ? TRUE : FALSE;
  }
  // A plain copy is a stretch whose two rectangles have the same size.
  return Transfer(&DeviceContext::StretchBlt, dest, RECT{x, y, x + width, y + height}, src,
                  RECT{xSrc, ySrc, xSrc + width, ySrc + height}, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop) {
  // Positions and sizes become edges, with right and bottom exclusive: x 10 and width 5 give 10 to
  // 15. The source rectangle has its own size, which is where the scaling comes from.
  return Transfer(&DeviceContext::StretchBlt, dest, RECT{x, y, x + width, y + height}, src,
                  RECT{xSrc, ySrc, xSrc + srcWidth, ySrc + srcHeight}, rop);
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, UINT key) {
  // The key takes the place of the raster operation as the last argument.
  return Transfer(&DeviceContext::TransparentBlt, dest, RECT{x, y, x + width, y + height}, src,
                  RECT{xSrc, ySrc, xSrc + srcWidth, ySrc + srcHeight}, key);
}

BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, BLENDFUNCTION blend) {
  // Source-over is the one blend operation accepted; others fail before either DC is looked up.
  if (blend.BlendOp != AC_SRC_OVER)
    return FALSE;
  return Transfer(&DeviceContext::AlphaBlend, dest, RECT{x, y, x + width, y + height}, src,
                  RECT{xSrc, ySrc, xSrc + srcWidth, ySrc + srcHeight}, blend);
}

int DrawTextW(HDC dc, LPCWSTR text, int length, LPRECT rect, UINT format) {
  DeviceContext* context = DeviceContext::Find(dc);
  if (!context || !rect)
    return 0;
  return context->DrawText(TextOf(text, length), rect, format);
}

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int length) {
  DeviceContext* context = DeviceContext::Find(dc);
  if (!context)
    return FALSE;
  context->TextOut(x, y, TextOf(text, length));
  return TRUE;
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT length, const INT*) {
  DeviceContext* context = DeviceContext::Find(dc);
  if (!context)
    return FALSE;
  // The length is unsigned here, so TextOf and its negative lengths do not apply. A null text
  // becomes an empty view and still reaches TextOut, together with the options and the rectangle.
  context->TextOut(x, y, text ? std::u16string_view(text, length) : std::u16string_view(), options, rect);
  return TRUE;
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int length, SIZE* size) {
  DeviceContext* context = DeviceContext::Find(dc);
  // A failed call leaves the caller's size untouched, so the return value has to be checked before
  // it is used.
  if (!context || !size)
    return FALSE;
  *size = context->TextExtent(TextOf(text, length));
  return TRUE;
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics) {
  DeviceContext* context = DeviceContext::Find(dc);
  if (!context || !metrics)
    return FALSE;
  *metrics = context->Metrics();
  return TRUE;
}
