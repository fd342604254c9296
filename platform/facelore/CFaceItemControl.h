#pragma once
// The face item control: system faces from the face sheet (a grid of
// 48 x 48 cells; face i at column i mod columns, its normal cell at row
// 2 * (i / columns), its offline cell one row below), custom faces of
// 48 x 48 pixels, and the frame around a face.

#include <memory>

#include "platform/facelore/IFaceItemControl.h"
#include "platform/gdiplus/Image.h"

class CFaceItemControl final : public IFaceItemControl {
public:
  static constexpr int FACE_CX = 48;
  static constexpr int FACE_CY = 48;

  CFaceItemControl();
  ~CFaceItemControl();
  CFaceItemControl(const CFaceItemControl&) = delete;
  CFaceItemControl& operator=(const CFaceItemControl&) = delete;

  void Release() override;
  void* QueryInterface(REFGUID guid, DWORD version) override;

  WORD GetFaceCount() override;
  SIZE GetFaceItemSize() override;
  bool DrawFaceOffLine(CDC* dc, int x, int y, WORD faceID) override;
  bool DrawFaceItemFrame(CDC* dc, int x, int y, BYTE frameState) override;
  bool DrawFaceOffLine(CDC* dc, int x, int y, const DWORD* customFace) override;
  bool DrawFaceNormal(CDC* dc, int x, int y, int cx, int cy, WORD faceID) override;
  bool DrawFaceNormal(CDC* dc, int x, int y, const DWORD* customFace) override;
  bool DrawFaceNormal(CDC* dc, int x, int y, WORD faceID) override;

private:
  bool DrawSheetFace(CDC* dc, int x, int y, int cx, int cy, WORD faceID, bool offline);

  std::unique_ptr<Gdiplus::Image> m_FaceSheet;
};
