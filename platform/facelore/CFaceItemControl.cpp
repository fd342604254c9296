/*
 * Draws system faces out of one sheet image loaded at construction, and passes custom faces to
 * CustomFacePicture. The system face overloads all end in DrawSheetFace, which picks the cell and
 * scales it to the wanted size. If the sheet is missing, the face count is 0 and system faces
 * answer false, while custom faces and frames do not depend on it.
 */
#include "platform/facelore/CFaceItemControl.h"

#include "platform/facelore/CustomFacePicture.h"
#include "platform/facelore/FaceloreResource.h"
#include "platform/gdiplus/PngImageDraw.h"
#include "platform/mfc/CDC.h"

namespace {

// Frame colours by state: normal, hovered, pressed.
constexpr COLORREF kFrameColors[] = {RGB(176, 176, 176), RGB(255, 160, 40), RGB(200, 100, 0)};
constexpr int kFrameWidth = 2;

}  // namespace

CFaceItemControl::CFaceItemControl()
    : m_FaceSheet(PngImageDraw::LoadResource(FaceloreResource::Module(), FaceloreResource::USER_FACE_IMAGE)) {}

CFaceItemControl::~CFaceItemControl() = default;

// The object must come from new, and no pointer to it may be used afterwards.
void CFaceItemControl::Release() { delete this; }

void* CFaceItemControl::QueryInterface(REFGUID guid, DWORD version) {
  if (!InterfaceVersionCheck(version))
    return nullptr;
  // Both ids yield the same IFaceItemControl pointer; the cast fixes which type the void* stands
  // for.
  if (guid == IID_IFaceItemControl || guid == IID_IUnknownEx)
    return static_cast<IFaceItemControl*>(this);
  return nullptr;
}

WORD CFaceItemControl::GetFaceCount() {
  Gdiplus::Image* sheet = m_FaceSheet.get();
  if (PngImageDraw::IsNull(sheet))
    return 0;
  const int columns = PngImageDraw::Width(sheet) / FACE_CX;
  // Each face takes two cells, one above the other: a 480 x 960 sheet has 10 columns and 960 * 10
  // / 96 = 100 faces.
  return WORD(PngImageDraw::Height(sheet) * columns / (FACE_CY * 2));
}

SIZE CFaceItemControl::GetFaceItemSize() { return SIZE{FACE_CX, FACE_CY}; }

bool CFaceItemControl::DrawSheetFace(CDC* dc, int x, int y, int cx, int cy, WORD faceID, bool offline) {
  Gdiplus::Image* sheet = m_FaceSheet.get();
  if (dc == nullptr || PngImageDraw::IsNull(sheet))
    return false;
  const int columns = PngImageDraw::Width(sheet) / FACE_CX;
  // A sheet narrower than one cell has no columns, and the divisions below would be by zero.
  if (columns == 0)
    return false;
  // An id beyond the sheet shows face 0 instead of failing.
  if (faceID >= GetFaceCount())
    faceID = 0;
  // With 10 columns, face 23 is at column 3 and face row 2: x = 144, y = 2 * 48 * 2 = 192, or 240
  // for the offline cell.
  const int xSrc = (faceID % columns) * FACE_CX;
  const int ySrc = (faceID / columns) * FACE_CY * 2 + (offline ? FACE_CY : 0);
  return PngImageDraw::Draw(sheet, dc, x, y, cx, cy, xSrc, ySrc, FACE_CX, FACE_CY);
}

bool CFaceItemControl::DrawFaceOffLine(CDC* dc, int x, int y, WORD faceID) {
  return DrawSheetFace(dc, x, y, FACE_CX, FACE_CY, faceID, true);
}

bool CFaceItemControl::DrawFaceItemFrame(CDC* dc, int x, int y, BYTE frameState) {
  // The state indexes kFrameColors, so larger values are refused.
  if (dc == nullptr || frameState > FACE_FRAME_DOWN)
    return false;
  const COLORREF color = kFrameColors[frameState];
  // The frame lies outside the face: for a face at (10, 10) it starts at (8, 8) and measures 52 x
  // 52, leaving the face's own pixels untouched.
  const int left = x - kFrameWidth;
  const int top = y - kFrameWidth;
  const int cx = FACE_CX + 2 * kFrameWidth;
  const int cy = FACE_CY + 2 * kFrameWidth;
  dc->FillSolidRect(left, top, cx, kFrameWidth, color);
  dc->FillSolidRect(left, top + cy - kFrameWidth, cx, kFrameWidth, color);
  dc->FillSolidRect(left, top, kFrameWidth, cy, color);
  dc->FillSolidRect(left + cx - kFrameWidth, top, kFrameWidth, cy, color);
  return true;
}

bool CFaceItemControl::DrawFaceOffLine(CDC* dc, int x, int y, const DWORD* customFace) {
  return CustomFacePicture::Draw(dc, x, y, FACE_CX, FACE_CY, customFace, true);
}

bool CFaceItemControl::DrawFaceNormal(CDC* dc, int x, int y, int cx, int cy, WORD faceID) {
  return DrawSheetFace(dc, x, y, cx, cy, faceID, false);
}

bool CFaceItemControl::DrawFaceNormal(CDC* dc, int x, int y, const DWORD* customFace) {
  return CustomFacePicture::Draw(dc, x, y, FACE_CX, FACE_CY, customFace, false);
}

bool CFaceItemControl::DrawFaceNormal(CDC* dc, int x, int y, WORD faceID) {
  return DrawSheetFace(dc, x, y, FACE_CX, FACE_CY, faceID, false);
}
