#pragma once
// A decoded picture in the GDI+ manner: loads from a file or from memory,
// keeps the status of its last call (read and reset by GetLastStatus), and
// holds the frames of an animated GIF, one of them active.

#include <cstddef>
#include <memory>

#include "platform/gdiplus/GdiplusTypes.h"

struct Picture;
class Surface;
class IStream;

namespace Gdiplus {

class Image {
public:
  explicit Image(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  virtual ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  static Image* FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  // From the bytes of a picture file held in memory (as a stream over
  // global memory holds them). Never null; check GetLastStatus.
  static Image* FromMemory(const void* data, std::size_t size);
  // From a stream's bytes, read from its position to its end. Never null;
  // check GetLastStatus.
  static Image* FromStream(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);

  Status GetLastStatus();
  UINT GetWidth();
  UINT GetHeight();

  UINT GetFrameDimensionsCount();
  Status GetFrameDimensionsList(GUID* dimensions, UINT count);
  UINT GetFrameCount(const GUID* dimension);
  Status SelectActiveFrame(const GUID* dimension, UINT index);
  // PropertyTagFrameDelay: one LONG per frame, hundredths of a second;
  // PropertyTagLoopCount: one SHORT.
  UINT GetPropertyItemSize(PROPID id);
  Status GetPropertyItem(PROPID id, UINT size, PropertyItem* buffer);

  // The active frame's pixels (B, G, R, A, not premultiplied), or null.
  const Surface* ActivePixels() const;
  // The same pixels premultiplied by their alpha, or null.
  const Surface* ActivePremultipliedPixels() const;

protected:
  Image() = default;
  Status Remember(Status status) { return m_lastStatus = status; }
  void Load(const void* data, std::size_t size);
  void LoadFile(const WCHAR* filename);

  std::unique_ptr<Picture> m_picture;
  UINT m_active = 0;
  Status m_lastStatus = Ok;
};

} // namespace Gdiplus
