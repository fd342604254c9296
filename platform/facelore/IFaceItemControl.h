#pragma once
// The face item control, created from the "Facelore" module: the system
// faces of the face sheet, custom faces of 48 x 48 pixels and the frame
// drawn around a face. The slot order is fixed: callers reach the
// operations by slot.

#include "platform/win32/IUnknownEx.h"
#include "platform/win32/WinHandles.h"

class CDC;

constexpr GUID IID_IFaceItemControl = {0xFC9067A9, 0x162E, 0x4E13, {0xB0, 0x01, 0xF7, 0x57, 0x9E, 0xA4, 0x60, 0x6B}};

// Frame states of DrawFaceItemFrame.
constexpr BYTE FACE_FRAME_NORMAL = 0;
constexpr BYTE FACE_FRAME_HOVER = 1;
constexpr BYTE FACE_FRAME_DOWN = 2;

class IFaceItemControl : public IUnknownEx {
public:
  // The number of system faces of the sheet.
  virtual WORD GetFaceCount() = 0;  // 2
  // The size of one face in pixels.
  virtual SIZE GetFaceItemSize() = 0;  // 3
  // The grey variant of a system face; an id past the last face draws face 0.
  virtual bool DrawFaceOffLine(CDC* dc, int x, int y, WORD faceID) = 0;  // 4
  // The frame around a face drawn at (x, y).
  virtual bool DrawFaceItemFrame(CDC* dc, int x, int y, BYTE frameState) = 0;  // 5
  // The grey variant of a custom face: 48 x 48 pixels, rows from the top.
  virtual bool DrawFaceOffLine(CDC* dc, int x, int y, const DWORD* customFace) = 0;  // 6
  // A system face stretched to cx x cy.
  virtual bool DrawFaceNormal(CDC* dc, int x, int y, int cx, int cy, WORD faceID) = 0;  // 7
  virtual bool DrawFaceNormal(CDC* dc, int x, int y, const DWORD* customFace) = 0;  // 8
  virtual bool DrawFaceNormal(CDC* dc, int x, int y, WORD faceID) = 0;  // 9

protected:
  ~IFaceItemControl() = default;
};

// The module's creation function, looked up by name.
extern "C" void* CreateFaceItemControl(const GUID* pGuid, DWORD dwVersion);
