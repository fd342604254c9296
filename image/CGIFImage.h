#pragma once
// The frames of a GIF (87a or 89a): the file's blocks are walked, and each
// image is written out as a one-frame GIF of its own (the file's header,
// screen descriptor and global table, the image's control extension and
// data, a trailer) that OLE decodes into a picture. Each frame keeps its
// delay, disposal method and position; composing frames and timing them
// is the caller's business.

#include "containers/CDArray.h"
#include "platform/com/IPicture.h"

class CDC;

struct tagGIFFrameInfo {
  DWORD nDelayTime;     // hundredths of a second; 0xFFFF without a control extension
  DWORD nDisposalMethod;  // 0 without a control extension
  WORD nLeft;
  WORD nTop;
  WORD nWidth;
  WORD nHeight;
  IPicture* pPicture;  // owned
};

// The parse cursor over the file's bytes.
struct tagImageDataInfo {
  long nDataSize;
  const BYTE* pData;
  long nCurPos;
  long nGlobalTableSize;  // bytes
};

enum enGIFBlockTypes {
  BLOCK_UNKNOWN = 0,
  BLOCK_APPEXT = 1,
  BLOCK_COMMEXT = 2,
  BLOCK_CONTROLEXT = 3,
  BLOCK_PLAINTEXT = 4,
  BLOCK_IMAGE = 5,
  BLOCK_TRAILER = 6,
};

class CGIFImage {
public:
  CGIFImage() = default;
  virtual ~CGIFImage();
  CGIFImage(const CGIFImage&) = delete;
  CGIFImage& operator=(const CGIFImage&) = delete;

  bool LoadFromFile(LPCWSTR path);
  // A resource of the current resource module.
  bool LoadFromResource(LPCWSTR name, LPCWSTR type);
  // False for a bad header or blocks that run off the data; a frame that
  // does not decode ends the load with the frames made so far.
  bool LoadFromMemroy(const BYTE* data, long size);

  bool IsNull() const { return m_FrameArray.m_nElementCount == 0; }
  void DestroyImage();

  WORD GetWidth() const { return m_wWidth; }
  WORD GetHeight() const { return m_wHeight; }
  COLORREF GetBackgroundColor() const { return m_crBackground; }
  int GetCurrentIndex() const { return m_nCurrentFrame; }
  int GetFrameCount() const { return m_FrameArray.m_nElementCount; }
  // Null without frames; throws "Arguments Exception" for a current index
  // outside the frames.
  tagGIFFrameInfo* GetCurrentFrame();

  // Frame index at (x + left, y + top); throws "Arguments Exception" for an
  // index outside the frames.
  void DrawImageFrame(CDC* dc, int x, int y, int index);
  // The current frame, then the next one becomes current (after the last,
  // the first).
  void DrawImageFrame(CDC* dc, int x, int y);

protected:
  static enGIFBlockTypes GetCurrentBlockType(const tagImageDataInfo& info);
  // Bytes from the block's first byte to the byte after it; -1 for no block.
  static long GetCurrentBlockSize(const tagImageDataInfo& info);
  // The sub-blocks from position to the byte after their terminator.
  static long GetSubBlockSize(const tagImageDataInfo& info, long position);
  // False when the block has no size or ends beyond the data.
  static bool SwitchNextBlock(tagImageDataInfo& info);

private:
  enum enControlExtValues { CE_DISPOSAL = 0, CE_USER_INPUT = 1, CE_TRANSPARENT = 2 };
  enum enIDPackedValues { ID_LOCAL_TABLE = 0, ID_INTERLACE = 1, ID_SORT = 2, ID_LOCAL_TABLE_SIZE = 3 };
  enum enLSDPackedValues { LSD_GLOBAL_TABLE = 0, LSD_COLOR_RESOLUTION = 1, LSD_SORT = 2, LSD_GLOBAL_TABLE_SIZE = 3 };
  static int GetPackedValue(enControlExtValues value, BYTE packed);
  static int GetPackedValue(enIDPackedValues value, BYTE packed);
  static int GetPackedValue(enLSDPackedValues value, BYTE packed);

  // The one-frame GIF of the bytes [start, start + length) after the head;
  // false when it cannot be made or decoded.
  bool AddFrame(const tagImageDataInfo& info, long start, long length, const tagGIFFrameInfo& frame);
  // Hands the bytes of a block of global memory to LoadFromMemroy.
  bool LoadFromGlobal(HANDLE memory);

  WORD m_wWidth = 0;
  WORD m_wHeight = 0;
  COLORREF m_crBackground = RGB(255, 255, 255);
  int m_nCurrentFrame = 0;
  CDArray<tagGIFFrameInfo> m_FrameArray;
};
