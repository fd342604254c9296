/*
 * Walks the blocks of a GIF in memory and turns each image block into an OLE picture that can be
 * drawn on a DC. The file and resource loaders copy their bytes into global memory, which
 * LoadFromGlobal passes to LoadFromMemroy. There one cursor, tagImageDataInfo, moves from block to
 * block: the type gives the size and the size gives the next position. AddFrame wraps an image's
 * bytes as a separate GIF for OLE to decode. The pictures belong to m_FrameArray until
 * DestroyImage releases them, which also happens before a new load fills the array.
 */
#include "image/CGIFImage.h"

#include <cstring>

#include "platform/com/ObjBase.h"
#include "platform/com/Ole2.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFile.h"
#include "platform/olepicture/OleLoadPicture.h"

namespace {

// The header "GIF87a"/"GIF89a" and the logical screen descriptor.
constexpr long kHeadSize = 13;
constexpr BYTE kTrailer = 0x3B;

// Gives 0 outside the data, so the fields of a cut-off block can be read before its size is
// checked.
BYTE ByteAt(const tagImageDataInfo& info, long position) {
  return position >= 0 && position < info.nDataSize ? info.pData[position] : 0;
}

// Words are stored low byte first: the bytes 2C 01 give 0x012C, which is 300.
WORD WordAt(const tagImageDataInfo& info, long position) {
  return WORD(ByteAt(info, position) | (ByteAt(info, position + 1) << 8));
}

// A colour table of 2^(n+1) entries of three bytes.
long TableSize(int n) { return 3L << (n + 1); }

} // namespace

CGIFImage::~CGIFImage() { DestroyImage(); }

// Example: packed 0x09 gives disposal 2, user input 0 and transparent 1.
int CGIFImage::GetPackedValue(enControlExtValues value, BYTE packed) {
  switch (value) {
    case CE_DISPOSAL: return (packed >> 2) & 7;
    case CE_USER_INPUT: return (packed >> 1) & 1;
    case CE_TRANSPARENT: return packed & 1;
  }
  return 0;
}

// Example: packed 0x81 means a local table with size field 1, so TableSize gives 3 << 2 = 12
// bytes.
int CGIFImage::GetPackedValue(enIDPackedValues value, BYTE packed) {
  switch (value) {
    case ID_LOCAL_TABLE: return (packed >> 7) & 1;
    case ID_INTERLACE: return (packed >> 6) & 1;
    case ID_SORT: return (packed >> 5) & 1;
    case ID_LOCAL_TABLE_SIZE: return packed & 7;
  }
  return 0;
}

// Example: packed 0xF7 gives a global table, colour resolution 8, no sort and size field 7, a
// table of 768 bytes.
int CGIFImage::GetPackedValue(enLSDPackedValues value, BYTE packed) {
  switch (value) {
    case LSD_GLOBAL_TABLE: return (packed >> 7) & 1;
    case LSD_COLOR_RESOLUTION: return ((packed >> 4) & 7) + 1;
    case LSD_SORT: return (packed >> 3) & 1;
    case LSD_GLOBAL_TABLE_SIZE: return packed & 7;
  }
  return 0;
}

// The byte 0x21 opens an extension and the byte after it tells which kind. A cursor outside the
// data counts as unknown, which ends the walk.
enGIFBlockTypes CGIFImage::GetCurrentBlockType(const tagImageDataInfo& info) {
  const long at = info.nCurPos;
  if (at < 0 || at >= info.nDataSize) return BLOCK_UNKNOWN;
  switch (info.pData[at]) {
    case 0x21:
      switch (ByteAt(info, at + 1)) {
        case 0xFF: return BLOCK_APPEXT;
        case 0xFE: return BLOCK_COMMEXT;
        case 0xF9: return BLOCK_CONTROLEXT;
        case 0x01: return BLOCK_PLAINTEXT;
        default: return BLOCK_UNKNOWN;
      }
    case 0x2C: return BLOCK_IMAGE;
    case kTrailer: return BLOCK_TRAILER;
    default: return BLOCK_UNKNOWN;
  }
}

// Each sub-block is a length byte and that many bytes; length 0 ends the run. The bytes 03 a b c
// 00 give 4 + 1 = 5. A length reaching past the data is still added, so the caller must compare
// the sum with the data size.
long CGIFImage::GetSubBlockSize(const tagImageDataInfo& info, long position) {
  long size = 0;
  while (position < info.nDataSize) {
    const BYTE length = info.pData[position];
    size += length + 1;
    if (length == 0) break;
    position += length + 1;
  }
  return size;
}

// The constants cover the fixed part before the sub-blocks. For an image that is 10 bytes of
// descriptor and one code size byte, with the local table between them, hence 11 + local.
long CGIFImage::GetCurrentBlockSize(const tagImageDataInfo& info) {
  const long at = info.nCurPos;
  switch (GetCurrentBlockType(info)) {
    case BLOCK_APPEXT: return 14 + GetSubBlockSize(info, at + 14);
    case BLOCK_COMMEXT: return 2 + GetSubBlockSize(info, at + 2);
    case BLOCK_CONTROLEXT: return 8;
    case BLOCK_PLAINTEXT: return 15 + GetSubBlockSize(info, at + 15);
    case BLOCK_IMAGE: {
      const BYTE packed = ByteAt(info, at + 9);
      const long local = GetPackedValue(ID_LOCAL_TABLE, packed) ? TableSize(GetPackedValue(ID_LOCAL_TABLE_SIZE, packed)) : 0;
      return 11 + local + GetSubBlockSize(info, at + 11 + local);
    }
    case BLOCK_TRAILER: return 1;
    case BLOCK_UNKNOWN: break;
  }
  return -1;
}

// The cursor stays where it was on failure; on success it moves by at least one byte, so the walk
// always ends.
bool CGIFImage::SwitchNextBlock(tagImageDataInfo& info) {
  const long size = GetCurrentBlockSize(info);
  if (size <= 0 || info.nCurPos + size > info.nDataSize) return false;
  info.nCurPos += size;
  return true;
}

// The pictures must be released before RemoveAll drops the only pointers to them.
void CGIFImage::DestroyImage() {
  for (int i = 0; i < m_FrameArray.m_nElementCount; ++i)
    if (IPicture* picture = m_FrameArray.m_pData[i].pPicture) picture->Release();
  m_FrameArray.RemoveAll();
  m_wWidth = 0;
  m_wHeight = 0;
  m_nCurrentFrame = 0;
  m_crBackground = RGB(255, 255, 255);
}

bool CGIFImage::LoadFromGlobal(HANDLE memory) {
  return LoadFromMemroy(static_cast<const BYTE*>(GlobalLock(memory)), long(GlobalSize(memory)));
}

bool CGIFImage::LoadFromFile(LPCWSTR path) {
  if (!path) return false;
  DestroyImage();
  CFile file;
  if (!file.Open(path, CFile::modeRead)) return false;
  const ULONGLONG length = file.GetLength();
  // Sizes and positions are held in a long, so a longer file is refused.
  if (length > ULONGLONG(0x7FFFFFFF)) return false;
  HANDLE memory = GlobalAlloc(GMEM_MOVEABLE, SIZE_T(length));
  if (!memory) return false;
  const bool read = file.Read(GlobalLock(memory), UINT(length)) == UINT(length);
  file.Close();
  // A short read is not parsed. AddFrame copies what a frame needs, so the block can be freed
  // right after the load.
  const bool loaded = read && LoadFromGlobal(memory);
  GlobalFree(memory);
  return loaded;
}

bool CGIFImage::LoadFromResource(LPCWSTR name, LPCWSTR type) {
  if (!name || !type) return false;
  DestroyImage();
  HINSTANCE module = AfxGetResourceHandle();
  HRSRC found = FindResourceW(module, name, type);
  if (!found) return false;
  const void* bytes = LockResource(::LoadResource(module, found));
  const DWORD size = SizeofResource(module, found);
  if (!bytes) return false;
  HANDLE memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!memory) return false;
  std::memcpy(GlobalLock(memory), bytes, size);
  const bool loaded = LoadFromGlobal(memory);
  GlobalFree(memory);
  return loaded;
}

// The new GIF is head, image bytes and trailer: with a 768-byte global table and length 100 it
// takes 781 + 100 + 1 = 882 bytes. start must not lie before the end of the head, which also
// ensures that the head is within the data.
bool CGIFImage::AddFrame(const tagImageDataInfo& info, long start, long length, const tagGIFFrameInfo& frame) {
  const long head = kHeadSize + info.nGlobalTableSize;
  if (start + length > info.nDataSize) return false;
  const SIZE_T size = SIZE_T(head + length + 1);
  HANDLE memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!memory) return false;
  auto* bytes = static_cast<BYTE*>(GlobalLock(memory));
  std::memcpy(bytes, info.pData, SIZE_T(head));
  std::memcpy(bytes + head, info.pData + start, SIZE_T(length));
  bytes[size - 1] = kTrailer;
  IStream* stream = nullptr;
  // TRUE makes the stream free the memory on its last Release, so GlobalFree is called only when
  // no stream was made.
  if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
    GlobalFree(memory);
    return false;
  }
  IPicture* picture = nullptr;
  const HRESULT decoded = OleLoadPicture(stream, LONG(size), FALSE, IID_IPicture, reinterpret_cast<void**>(&picture));
  stream->Release();
  if (FAILED(decoded)) return false;
  tagGIFFrameInfo made = frame;
  made.pPicture = picture;
  m_FrameArray.Add(made);
  return true;
}

// Null or tiny input returns before DestroyImage and keeps the earlier frames; a bad header leaves
// the object empty. True does not promise a frame, so callers need IsNull, and false from the
// block walk can leave the frames already made.
bool CGIFImage::LoadFromMemroy(const BYTE* data, long size) {
  if (!data || size <= 5) return false;
  DestroyImage();
  // NOTE: the screen descriptor is read whole, so shorter data is refused.
  if (size < kHeadSize || std::memcmp(data, "GIF", 3) != 0 ||
      (std::memcmp(data + 3, "87a", 3) != 0 && std::memcmp(data + 3, "89a", 3) != 0))
    return false;

  tagImageDataInfo info{size, data, 0, 0};
  const BYTE packed = data[10];
  if (GetPackedValue(LSD_GLOBAL_TABLE, packed)) {
    info.nGlobalTableSize = TableSize(GetPackedValue(LSD_GLOBAL_TABLE_SIZE, packed));
    // data[11] is the background's index in the table: index 2 gives 13 + 6 = 19. An entry beyond
    // the data leaves the white set by DestroyImage.
    const long entry = kHeadSize + 3L * data[11];
    if (entry + 2 < size) m_crBackground = RGB(data[entry], data[entry + 1], data[entry + 2]);
  }
  m_wWidth = WordAt(info, 6);
  m_wHeight = WordAt(info, 8);

  info.nCurPos = kHeadSize + info.nGlobalTableSize;
  for (;;) {
    enGIFBlockTypes type = GetCurrentBlockType(info);
    if (type == BLOCK_UNKNOWN || type == BLOCK_TRAILER) break;
    const long start = info.nCurPos;
    long length = GetCurrentBlockSize(info);
    tagGIFFrameInfo frame{0xFFFF, 0, 0, 0, 0, 0, nullptr};
    if (type == BLOCK_CONTROLEXT) {
      frame.nDelayTime = WordAt(info, start + 4);
      frame.nDisposalMethod = DWORD(GetPackedValue(CE_DISPOSAL, ByteAt(info, start + 3)));
      // The blocks up to the image this extension controls.
      do {
        // The type was checked before, so the size here is positive and the loop advances. length
        // grows with each block: a control extension of 8 bytes and an image of 100 give 108,
        // counted from start.
        info.nCurPos += GetCurrentBlockSize(info);
        if (info.nCurPos >= size) return false;
        type = GetCurrentBlockType(info);
        if (type == BLOCK_UNKNOWN || type == BLOCK_TRAILER) return false;
        length += GetCurrentBlockSize(info);
      } while (type != BLOCK_IMAGE && type != BLOCK_PLAINTEXT);
    }
    // A plain text block makes no frame, even after a control extension; the walk just steps over
    // it.
    if (type == BLOCK_IMAGE) {
      const long at = info.nCurPos;
      frame.nLeft = WordAt(info, at + 1);
      frame.nTop = WordAt(info, at + 3);
      frame.nWidth = WordAt(info, at + 5);
      frame.nHeight = WordAt(info, at + 7);
      if (!AddFrame(info, start, length, frame)) break;
    }
    if (!SwitchNextBlock(info)) break;
  }
  return true;
}

// The frame stays in the array and its picture stays owned there, so the pointer must not be used
// after DestroyImage or another load.
tagGIFFrameInfo* CGIFImage::GetCurrentFrame() {
  if (IsNull()) return nullptr;
  return &m_FrameArray.GetAt(m_nCurrentFrame);
}

// OLE pictures measure in HIMETRIC from the bottom edge up. The source therefore starts at height
// minus the frame's top and has a negative height, or the frame would come out upside down.
void CGIFImage::DrawImageFrame(CDC* dc, int x, int y, int index) {
  const tagGIFFrameInfo& frame = m_FrameArray.GetAt(index);
  if (!dc) return;
  OLE_YSIZE_HIMETRIC height = 0;
  frame.pPicture->get_Height(&height);
  // The frame's own area of the picture, which covers the whole screen.
  frame.pPicture->Render(dc->GetSafeHdc(), x + frame.nLeft, y + frame.nTop, frame.nWidth, frame.nHeight,
                         HimetricFromPixels(frame.nLeft), height - HimetricFromPixels(frame.nTop),
                         HimetricFromPixels(frame.nWidth), -HimetricFromPixels(frame.nHeight), nullptr);
}

// Without frames the first call throws, so the remainder by a zero count is not reached. A null dc
// draws nothing but still moves to the next frame.
void CGIFImage::DrawImageFrame(CDC* dc, int x, int y) {
  DrawImageFrame(dc, x, y, m_nCurrentFrame);
  m_nCurrentFrame = (m_nCurrentFrame + 1) % m_FrameArray.m_nElementCount;
}
