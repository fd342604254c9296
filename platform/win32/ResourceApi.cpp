// The resource calls of WinResource.h on ResourceModule.

#include <algorithm>
#include <map>
#include <string>

#include "platform/win32/AtomicFile.h"
#include "platform/win32/BmpFile.h"
#include "platform/win32/GdiBitmap.h"
#include "platform/win32/PictureCursor.h"
#include "platform/win32/ResourceModule.h"
#include "platform/win32/SurfacePng.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinResource.h"

namespace {

// An HRSRC is the address of a ResourceItem in a module's table, so turning it back is a plain
// cast and there is nothing to free.
const ResourceItem* ItemOf(HRSRC resource) { return reinterpret_cast<const ResourceItem*>(resource); }

// Copies the decoded picture row by row into a new bitmap and registers it for a handle. Data that
// does not decode gives null.
HBITMAP BitmapFromBmp(const void* data, std::size_t size, bool dibSection) {
  Surface picture;
  bool hasAlpha = false;
  if (!BmpFile::Decode(data, size, &picture, &hasAlpha))
    return nullptr;
  auto bitmap = GdiBitmap::Make(picture.Width(), picture.Height(), false, dibSection, dibSection);
  if (!bitmap)
    return nullptr;
  PixelView view = bitmap->View();
  for (int y = 0; y < picture.Height(); ++y)
    std::copy(picture.Row(y), picture.Row(y) + picture.Width(), view.Row(y));
  return reinterpret_cast<HBITMAP>(GdiObject::Register(bitmap));
}

// An icon from PNG bytes: the pixels premultiplied by their alpha.
HICON IconFromPng(const void* data, std::size_t size) {
  // 1 << 20 is 1,048,576 pixels, as many as a 1024 by 1024 picture has.
  constexpr long long kMaxIconPixels = 1LL << 20;
  Surface picture;
  if (!ReadSurfacePng(data, size, kMaxIconPixels, &picture, nullptr))
    return nullptr;
  auto bitmap = GdiBitmap::Make(picture.Width(), picture.Height(), false, false);
  if (!bitmap)
    return nullptr;
  PixelView view = bitmap->View();
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const DWORD pixel = picture.At(x, y);
      const DWORD alpha = pixel >> 24;
      // Adding 127 before dividing by 255 rounds to the nearest value: a channel of 200 at alpha
      // 128 gives (25600 + 127) / 255 = 100. AlphaBlend needs this premultiplied form when
      // DrawIconEx draws the icon.
      auto scaled = [&](int shift) { return (((pixel >> shift) & 0xFF) * alpha + 127) / 255 << shift; };
      view.Row(y)[x] = (alpha << 24) | scaled(16) | scaled(8) | scaled(0);
    }
  }
  return reinterpret_cast<HICON>(GdiObject::Register(bitmap));
}

// Icons and picture cursors are registered as ordinary bitmaps, so their handles are looked up as
// such. The shared pointer keeps the bitmap alive while the caller works on it.
std::shared_ptr<GdiBitmap> IconBitmap(HICON icon) {
  return GdiObject::FindAs<GdiBitmap>(reinterpret_cast<HGDIOBJ>(icon), OBJ_BITMAP);
}

} // namespace

HMODULE GetModuleHandleW(LPCWSTR name) {
  return name ? ResourceModule::Find(std::u16string_view(name)) : ResourceModule::Program();
}

// A library's lookup that misses goes on to the program's module, as the
// resource chain of the framework does: a library that switched the
// resource module to its own must not hide the program's resources.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
  const ResourceItem* item = ResourceModule::Lookup(module, name, type);
  const HMODULE program = ResourceModule::Program();
  // If no program module is registered, program is null and this second lookup searches every
  // module.
  if (item == nullptr && module != program) item = ResourceModule::Lookup(program, name, type);
  return reinterpret_cast<HRSRC>(const_cast<ResourceItem*>(item));
}

// The HGLOBAL is the address of the resource's own bytes, not a copy, which is why LockResource
// can return it unchanged. Callers must neither write to it nor free it. The module is not needed,
// as the item knows its data.
HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  return resource ? const_cast<unsigned char*>(ItemOf(resource)->data) : nullptr;
}

LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE, HRSRC resource) { return resource ? DWORD(ItemOf(resource)->size) : 0; }

// Here size counts UTF-16 units with the NUL: "Hello" with size 4 stores "Hel" and a NUL and
// returns 3. A missing string returns 0 and leaves the buffer untouched.
int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int size) {
  if (!buffer || size < 0)
    return 0;
  std::optional<std::u16string_view> text = ResourceModule::String(module, id);
  if (!text && module != ResourceModule::Program())
    text = ResourceModule::String(ResourceModule::Program(), id);
  if (!text)
    return 0;
  // With size 0 the buffer is taken as room for a pointer, which is set to the stored text itself.
  // It stays good only while the module is registered, and the returned length tells where the
  // text ends.
  if (size == 0) {
    *reinterpret_cast<LPCWSTR*>(buffer) = text->data();
    return int(text->size());
  }
  int length = std::min(int(text->size()), size - 1);
  std::copy_n(text->data(), length, buffer);
  buffer[length] = 0;
  return length;
}

HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name) {
  HRSRC resource = FindResourceW(module, name, RT_BITMAP);
  if (!resource)
    return nullptr;
  return BitmapFromBmp(ItemOf(resource)->data, ItemOf(resource)->size, false);
}

// The wanted width and height are ignored, so the picture keeps its own size. Icons are read as
// PNG and bitmaps as BMP, from a file as well as from a resource.
HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int, int, UINT flags) {
  if ((type != IMAGE_BITMAP && type != IMAGE_ICON) || !name)
    return nullptr;
  const bool icon = type == IMAGE_ICON;
  bool dib = flags & LR_CREATEDIBSECTION;
  if (flags & LR_LOADFROMFILE) {
    // A file name must be a real string; an integer resource id is no address and could not be
    // read as text.
    if (IS_INTRESOURCE(name))
      return nullptr;
    std::string bytes;
    if (!ReadWholeFile(Utf8FromUtf16(name), bytes))
      return nullptr;
    if (icon)
      return IconFromPng(bytes.data(), bytes.size());
    return BitmapFromBmp(bytes.data(), bytes.size(), dib);
  }
  HRSRC resource = FindResourceW(module, name, icon ? RT_ICON : RT_BITMAP);
  if (!resource)
    return nullptr;
  if (icon)
    return IconFromPng(ItemOf(resource)->data, ItemOf(resource)->size);
  return BitmapFromBmp(ItemOf(resource)->data, ItemOf(resource)->size, dib);
}

HICON LoadIconW(HINSTANCE module, LPCWSTR name) {
  return static_cast<HICON>(LoadImageW(module, name, IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
}

// Loads each cursor once per module and name and hands the same handle to later callers, so they
// must not destroy it. A failed load is not remembered and is tried again next time.
HCURSOR LoadPictureCursor(HINSTANCE module, LPCWSTR name) {
  if (name == nullptr)
    return nullptr;
  static std::map<std::pair<HINSTANCE, std::u16string>, HCURSOR> loaded;
  // An integer name is not a readable address, so its 16-bit value is stored as one character
  // after "#".
  const std::u16string key = IS_INTRESOURCE(name) ? u"#" + std::u16string(1, char16_t(reinterpret_cast<ULONG_PTR>(name)))
                                                  : std::u16string(name);
  if (auto found = loaded.find({module, key}); found != loaded.end())
    return found->second;
  HRSRC resource = FindResourceW(module, name, RT_CURSOR);
  if (!resource)
    return nullptr;
  const auto cursor = reinterpret_cast<HCURSOR>(IconFromPng(ItemOf(resource)->data, ItemOf(resource)->size));
  if (cursor != nullptr)
    loaded[{module, key}] = cursor;
  return cursor;
}

// Undoes the premultiplying of IconFromPng for callers that want straight alpha. The outputs are
// written only when the handle names a bitmap.
bool PictureCursorPixels(HCURSOR cursor, std::vector<DWORD>& pixels, int& width, int& height) {
  std::shared_ptr<GdiBitmap> bitmap = IconBitmap(reinterpret_cast<HICON>(cursor));
  if (!bitmap)
    return false;
  width = bitmap->Width();
  height = bitmap->Height();
  pixels.resize(std::size_t(width) * std::size_t(height));
  PixelView view = bitmap->View();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const DWORD pixel = view.Row(y)[x];
      const DWORD alpha = pixel >> 24;
      // Alpha 0 would divide by zero and has no colour to recover. Division rounds down, so 100 at
      // alpha 128 gives 25500 / 128 = 199 where the PNG had 200. The limit of 255 matters for a
      // channel larger than its alpha, which would spill into the next channel.
      auto straight = [&](int shift) { return alpha == 0 ? 0u : std::min<DWORD>(255, ((pixel >> shift) & 0xFF) * 255 / alpha) << shift; };
      pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = (alpha << 24) | straight(16) | straight(8) | straight(0);
    }
  }
  return true;
}

BOOL DestroyIcon(HICON icon) {
  // The lookup comes first so that a handle to another kind of GDI object is not unregistered
  // here.
  return IconBitmap(icon) && GdiObject::Unregister(reinterpret_cast<HGDIOBJ>(icon)) ? TRUE : FALSE;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT) {
  std::shared_ptr<GdiBitmap> bitmap = IconBitmap(icon);
  if (!bitmap)
    return FALSE;
  // If either measure is zero or negative, both are replaced by the icon's own size; DrawIcon
  // relies on this by passing 0, 0.
  if (width <= 0 || height <= 0) {
    width = bitmap->Width();
    height = bitmap->Height();
  }
  HDC memory = CreateCompatibleDC(dc);
  if (!memory)
    return FALSE;
  HGDIOBJ old = SelectObject(memory, reinterpret_cast<HGDIOBJ>(icon));
  const BOOL drawn = AlphaBlend(dc, x, y, width, height, memory, 0, 0, bitmap->Width(), bitmap->Height(),
                                BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
  // Puts the old bitmap back before the DC goes, so the icon is not left selected in a deleted DC.
  SelectObject(memory, old);
  DeleteDC(memory);
  return drawn;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }
