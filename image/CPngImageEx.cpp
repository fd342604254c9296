/*
 * Each operation asks CDrawlith for the engine and takes one of two paths. With the engine, the
 * picture is known by m_pOwner and m_szImageKey, m_pImage stays null and the draw methods ignore
 * dc. Without it, m_pImage holds a GDI+ image that PngImageDraw measures and draws. A load must
 * come first on either path, since it sets the state that the other methods pass on.
 */
#include "image/CPngImageEx.h"

#include "image/CDrawlith.h"
#include "platform/gdiplus/PngImageDraw.h"

CPngImageEx::~CPngImageEx() { DestroyImage(); }

bool CPngImageEx::LoadImageW(CWnd* owner, LPCWSTR path) {
  if (ID2DInterface* engine = CDrawlith::GetDrawlith()) {
    // The owner is kept because every later engine call needs it with the key, and because IsNull
    // and DestroyImage take it as the mark of a loaded picture.
    m_pOwner = owner;
    engine->LoadImageFile(owner, path, m_szImageKey);
    return true;
  }
  if (m_pImage)
    return false;
  m_pImage = PngImageDraw::LoadFile(path);
  return m_pImage != nullptr;
}

bool CPngImageEx::LoadImageW(CWnd* owner, HINSTANCE module, LPCWSTR name) {
  if (ID2DInterface* engine = CDrawlith::GetDrawlith()) {
    m_pOwner = owner;
    engine->LoadImageResource(owner, module, name, u"PNG", m_szImageKey);
    return true;
  }
  if (m_pImage)
    return false;
  m_pImage = PngImageDraw::LoadResource(module, name);
  return m_pImage != nullptr;
}

// With the engine this tells only that a load was handed over, not that the engine could decode
// the picture.
bool CPngImageEx::IsNull() {
  if (CDrawlith::GetDrawlith())
    return m_pOwner == nullptr;
  return PngImageDraw::IsNull(m_pImage);
}

int CPngImageEx::GetWidth() {
  if (ID2DInterface* engine = CDrawlith::GetDrawlith())
    return engine->GetImageWidth(m_pOwner, m_szImageKey);
  return PngImageDraw::Width(m_pImage);
}

int CPngImageEx::GetHeight() {
  if (ID2DInterface* engine = CDrawlith::GetDrawlith())
    return engine->GetImageHeight(m_pOwner, m_szImageKey);
  return PngImageDraw::Height(m_pImage);
}

bool CPngImageEx::DestroyImage() {
  ID2DInterface* engine = CDrawlith::GetDrawlith();
  // Clearing the owner makes IsNull true again and keeps the key from being destroyed twice. With
  // no owner the other branch runs, where deleting a null m_pImage does nothing.
  if (engine && m_pOwner) {
    engine->DestroyImage(m_pOwner, m_szImageKey);
    m_pOwner = nullptr;
  } else {
    delete m_pImage;
    m_pImage = nullptr;
  }
  return true;
}

// True on the engine path means the call was passed on, as the engine's draw returns nothing. 255
// is the highest alpha.
bool CPngImageEx::DrawImage(CDC* dc, int x, int y) {
  if (ID2DInterface* engine = CDrawlith::GetDrawlith()) {
    engine->DrawImage(m_pOwner, m_szImageKey, x, y, 255);
    return true;
  }
  if (!m_pImage)
    return false;
  int width = GetWidth();
  int height = GetHeight();
  return PngImageDraw::Draw(m_pImage, dc, x, y, width, height, 0, 0, width, height);
}

bool CPngImageEx::DrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc) {
  if (ID2DInterface* engine = CDrawlith::GetDrawlith()) {
    engine->DrawImagePart(m_pOwner, m_szImageKey, x, y, cx, cy, xSrc, ySrc, 255);
    return true;
  }
  // The same cx and cy are given for the source, so this path does not scale, unlike the overload
  // with cxSrc and cySrc.
  return PngImageDraw::Draw(m_pImage, dc, x, y, cx, cy, xSrc, ySrc, cx, cy);
}

bool CPngImageEx::DrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc) {
  if (ID2DInterface* engine = CDrawlith::GetDrawlith()) {
    engine->DrawImageStretched(m_pOwner, m_szImageKey, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc, 255);
    return true;
  }
  return PngImageDraw::Draw(m_pImage, dc, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc);
}

// Goes through the overload below with the full size, so the choice between engine and GDI+ is
// made there.
bool CPngImageEx::AlphaDrawImage(CDC* dc, int x, int y, BYTE alpha) {
  int height = GetHeight();
  int width = GetWidth();
  return AlphaDrawImage(dc, x, y, width, height, 0, 0, alpha);
}

bool CPngImageEx::AlphaDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, BYTE alpha) {
  if (ID2DInterface* engine = CDrawlith::GetDrawlith()) {
    engine->DrawImagePart(m_pOwner, m_szImageKey, x, y, cx, cy, xSrc, ySrc, alpha);
    return true;
  }
  return PngImageDraw::DrawAlpha(m_pImage, dc, x, y, cx, cy, xSrc, ySrc, cx, cy, alpha);
}

bool CPngImageEx::AlphaDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc,
                                 BYTE alpha) {
  if (ID2DInterface* engine = CDrawlith::GetDrawlith()) {
    engine->DrawImageStretched(m_pOwner, m_szImageKey, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc, alpha);
    return true;
  }
  return PngImageDraw::DrawAlpha(m_pImage, dc, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc, alpha);
}
