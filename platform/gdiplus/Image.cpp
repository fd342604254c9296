/*
 * Loads pictures from files, streams or memory and answers questions about their size, frames and
 * GIF properties. The ways of loading meet in Load, which decodes into m_picture or leaves it
 * empty and records why. Later calls work on that picture and on the frame chosen by
 * SelectActiveFrame. Errors are kept as a status that GetLastStatus hands out and clears. Graphics
 * draws from a premultiplied copy of the active frame, made when first needed.
 */
#include "platform/gdiplus/Image.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/com/IStream.h"
#include "platform/gdiplus/Picture.h"
#include "platform/gdiplus/PictureDecoder.h"
#include "platform/win32/AtomicFile.h"
#include "platform/win32/Utf.h"

namespace Gdiplus {
namespace {

Surface PremultipliedCopy(const Surface& pixels) {
  Surface copy(pixels.Width(), pixels.Height());
  const DWORD* from = pixels.Data();
  DWORD* to = copy.Data();
  for (std::size_t i = 0, n = std::size_t(pixels.Width()) * std::size_t(pixels.Height()); i < n; ++i)
    to[i] = PremultipliedPixel(from[i]);
  return copy;
}

} // namespace

Image::Image(const WCHAR* filename, BOOL) { LoadFile(filename); }

Image::~Image() = default;

Image* Image::FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement) {
  // The result is never null; the caller owns it and learns of a failed load through
  // GetLastStatus.
  return new Image(filename, useEmbeddedColorManagement);
}

Image* Image::FromMemory(const void* data, std::size_t size) {
  auto* image = new Image();
  image->Load(data, size);
  return image;
}

Image* Image::FromStream(IStream* stream, BOOL) {
  auto* image = new Image();
  std::vector<BYTE> bytes;
  STATSTG stat{};
  ULONGLONG position = 0;
  // STATFLAG_NONAME keeps the stream from allocating a name that would have to be freed. The seek
  // by 0 moves nothing and just reports the position.
  if (!stream || FAILED(stream->Stat(&stat, STATFLAG_NONAME)) || FAILED(stream->Seek(0, STREAM_SEEK_CUR, &position))) {
    image->Remember(InvalidParameter);
    return image;
  }
  // Loading starts at the stream's current position: 100 bytes with the position at 30 leave 70. A
  // position at or past the end leaves none, and Load then fails.
  bytes.resize(std::size_t(stat.cbSize > position ? stat.cbSize - position : 0));
  ULONG read = 0;
  if (FAILED(stream->Read(bytes.data(), ULONG(bytes.size()), &read))) {
    image->Remember(InvalidParameter);
    return image;
  }
  // Passes the count really read, which may be smaller than the buffer.
  image->Load(bytes.data(), read);
  return image;
}

void Image::Load(const void* data, std::size_t size) {
  // The old picture and frame choice go before any check, so a failed load never leaves the
  // earlier picture showing.
  m_picture.reset();
  m_active = 0;
  if (!GdiplusIsRunning()) {
    Remember(GdiplusNotInitialized);
    return;
  }
  if (!data || size == 0) {
    Remember(InvalidParameter);
    return;
  }
  // Decoded into a separate picture and adopted on success, so m_picture never holds a
  // half-decoded one.
  auto picture = std::make_unique<Picture>();
  if (!PictureDecoder::Decode(data, size, picture.get())) {
    Remember(UnknownImageFormat);
    return;
  }
  m_picture = std::move(picture);
  Remember(Ok);
}

void Image::LoadFile(const WCHAR* filename) {
  if (!filename) {
    Remember(InvalidParameter);
    return;
  }
  std::string bytes;
  if (!ReadWholeFile(Utf8FromUtf16(filename), bytes)) {
    Remember(FileNotFound);
    return;
  }
  Load(bytes.data(), bytes.size());
  // Load calls empty data a bad parameter, but here the name was good and the file was empty, so
  // it is reported as an unknown format.
  if (m_lastStatus == InvalidParameter)
    Remember(UnknownImageFormat);
}

Status Image::GetLastStatus() {
  Status last = m_lastStatus;
  // Reading the status resets it, so a second call returns Ok unless something failed in between.
  m_lastStatus = Ok;
  return last;
}

UINT Image::GetWidth() {
  if (!m_picture) {
    Remember(InvalidParameter);
    return 0;
  }
  return UINT(m_picture->width);
}

UINT Image::GetHeight() {
  if (!m_picture) {
    Remember(InvalidParameter);
    return 0;
  }
  return UINT(m_picture->height);
}

UINT Image::GetFrameDimensionsCount() { return m_picture ? 1 : 0; }

Status Image::GetFrameDimensionsList(GUID* dimensions, UINT count) {
  if (!m_picture || !dimensions || count < 1)
    return Remember(InvalidParameter);
  // A picture has exactly one dimension, so one entry is written whatever the count.
  dimensions[0] = m_picture->format == PictureFormat::Gif ? FrameDimensionTime : FrameDimensionPage;
  return Remember(Ok);
}

UINT Image::GetFrameCount(const GUID* dimension) {
  if (!m_picture || !dimension || (*dimension != FrameDimensionTime && *dimension != FrameDimensionPage)) {
    Remember(InvalidParameter);
    return 0;
  }
  bool timed = m_picture->format == PictureFormat::Gif;
  // Asking a GIF for pages, or another format for time, is an error and gives 0 instead of a
  // count.
  if ((*dimension == FrameDimensionTime) != timed) {
    Remember(InvalidParameter);
    return 0;
  }
  return UINT(m_picture->frames.size());
}

Status Image::SelectActiveFrame(const GUID* dimension, UINT index) {
  // GetFrameCount returns 0 without a picture or with the wrong dimension, so it must come first
  // for the size to be read from m_picture.
  if (GetFrameCount(dimension) == 0 || index >= m_picture->frames.size())
    return Remember(InvalidParameter);
  m_active = index;
  return Remember(Ok);
}

UINT Image::GetPropertyItemSize(PROPID id) {
  if (!m_picture || m_picture->format != PictureFormat::Gif) {
    Remember(PropertyNotFound);
    return 0;
  }
  // Header and data together: 10 frames need sizeof(PropertyItem) + 40 bytes, as a LONG has 4.
  if (id == PropertyTagFrameDelay)
    return UINT(sizeof(PropertyItem) + m_picture->frames.size() * sizeof(LONG));
  if (id == PropertyTagLoopCount)
    return UINT(sizeof(PropertyItem) + sizeof(SHORT));
  Remember(PropertyNotFound);
  return 0;
}

Status Image::GetPropertyItem(PROPID id, UINT size, PropertyItem* buffer) {
  // Callers ask GetPropertyItemSize first and pass a buffer at least that large; the same sum is
  // checked again here before anything is written.
  UINT needed = GetPropertyItemSize(id);
  if (needed == 0)
    return Remember(PropertyNotFound);
  if (!buffer || size < needed)
    return Remember(InvalidParameter);
  // The data begins right behind the header, inside the caller's buffer, so there is nothing
  // separate to free.
  auto* value = reinterpret_cast<BYTE*>(buffer) + sizeof(PropertyItem);
  buffer->id = id;
  buffer->value = value;
  if (id == PropertyTagFrameDelay) {
    buffer->type = PropertyTagTypeLong;
    buffer->length = ULONG(m_picture->frames.size() * sizeof(LONG));
    for (std::size_t i = 0; i < m_picture->frames.size(); ++i) {
      LONG delay = LONG(m_picture->frames[i].delay);
      std::memcpy(value + i * sizeof(LONG), &delay, sizeof(LONG));
    }
  } else {
    buffer->type = PropertyTagTypeShort;
    buffer->length = sizeof(SHORT);
    SHORT loops = SHORT(m_picture->loopCount);
    std::memcpy(value, &loops, sizeof(SHORT));
  }
  return Remember(Ok);
}

const Surface* Image::ActivePixels() const {
  // Gives null without recording a status, which lets callers choose their own error. The pointer
  // belongs to the picture and ends with the next load.
  return m_picture && m_active < m_picture->frames.size() ? &m_picture->frames[m_active].pixels : nullptr;
}

const Surface* Image::ActivePremultipliedPixels() const {
  if (!m_picture || m_active >= m_picture->frames.size())
    return nullptr;
  PictureFrame& frame = m_picture->frames[m_active];
  // The copy is rebuilt after SetPixel has marked it stale and otherwise reused, so repeated
  // drawing does not convert the pixels again. A const method can store it because the frame is
  // reached through a pointer.
  if (!frame.premultipliedCurrent) {
    frame.premultiplied = PremultipliedCopy(frame.pixels);
    frame.premultipliedCurrent = true;
  }
  return &frame.premultiplied;
}

} // namespace Gdiplus
