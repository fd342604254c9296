/*
 * Implements the handle ownership, object selection and solid drawing of a device context wrapper.
 * Handles that belong to others are wrapped by FromHandle and cached in one map per process, which
 * DeleteTempMap empties. The rectangle helpers all end in the FillSolidRect that takes a RECT.
 */
#include "platform/mfc/CDC.h"

#include <map>
#include <memory>
#include <utility>

namespace {

std::map<HDC, std::unique_ptr<CDC>>& TempDCs() {
  static std::map<HDC, std::unique_ptr<CDC>> map;
  return map;
}

// Turns a negative size into a rectangle reaching left or up from the point: x = 10, cx = -1 gives
// left 9, right 10.
RECT Normalized(int x, int y, int cx, int cy) {
  return RECT{cx < 0 ? x + cx : x, cy < 0 ? y + cy : y, cx < 0 ? x : x + cx, cy < 0 ? y : y + cy};
}

} // namespace

CDC::~CDC() {
  if (m_hDC)
    ::DeleteDC(Detach());
}

BOOL CDC::Attach(HDC dc) {
  // A null handle is refused and leaves the current one in place, so a failed create call can be
  // passed straight in.
  if (!dc)
    return FALSE;
  // The previous handle is not deleted, so the object should hold none when this is called.
  m_hDC = dc;
  return TRUE;
}

HDC CDC::Detach() { return std::exchange(m_hDC, nullptr); }

BOOL CDC::DeleteDC() {
  if (!m_hDC)
    return FALSE;
  return ::DeleteDC(Detach());
}

BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }

CDC* CDC::FromHandle(HDC dc) {
  if (!dc)
    return nullptr;
  auto& map = TempDCs();
  // Repeated calls with one HDC return the same wrapper until DeleteTempMap runs.
  auto it = map.find(dc);
  if (it == map.end()) {
    auto made = std::make_unique<CDC>();
    made->m_hDC = dc;
    it = map.emplace(dc, std::move(made)).first;
  }
  return it->second.get();
}

void CDC::DeleteTempMap() {
  // The handles are cleared first, because ~CDC would otherwise delete DCs that these wrappers do
  // not own.
  for (auto& [handle, temporary] : TempDCs())
    temporary->m_hDC = nullptr;
  TempDCs().clear();
}

// Returns the pen selected before, as a temporary wrapper, so that the caller can select it back.
CPen* CDC::SelectObject(CPen* pen) {
  return CPen::FromHandle(reinterpret_cast<HPEN>(::SelectObject(m_hDC, pen ? pen->m_hObject : nullptr)));
}

CBrush* CDC::SelectObject(CBrush* brush) {
  return CBrush::FromHandle(reinterpret_cast<HBRUSH>(::SelectObject(m_hDC, brush ? brush->m_hObject : nullptr)));
}

CFont* CDC::SelectObject(CFont* font) {
  return CFont::FromHandle(reinterpret_cast<HFONT>(::SelectObject(m_hDC, font ? font->m_hObject : nullptr)));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  return CBitmap::FromHandle(reinterpret_cast<HBITMAP>(::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr)));
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, object ? object->m_hObject : nullptr));
}

CGdiObject* CDC::SelectStockObject(int index) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

CPoint CDC::SetViewportOrg(int x, int y) {
  // Starts at zero so that a failed call returns (0, 0) and not garbage.
  POINT previous{0, 0};
  ::SetViewportOrgEx(m_hDC, x, y, &previous);
  return previous;
}

CPoint CDC::SetWindowOrg(int x, int y) {
  POINT previous{0, 0};
  ::SetWindowOrgEx(m_hDC, x, y, &previous);
  return previous;
}

CPoint CDC::MoveTo(int x, int y) {
  POINT previous{0, 0};
  ::MoveToEx(m_hDC, x, y, &previous);
  return previous;
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  if (!rect)
    return;
  ::SetBkColor(m_hDC, color);
  ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  RECT rect = Normalized(x, y, cx, cy);
  FillSolidRect(&rect, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
  if (rect)
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

// With x = y = 0, cx = 10, cy = 5 the top edge covers columns 0 to 8 and the left edge rows 0 to
// 3. The negative sizes put the right edge in column 9 and the bottom edge in row 4, both at full
// length, so the top right and bottom left corners take the bottomRight colour.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
  FillSolidRect(x, y, cx - 1, 1, topLeft);
  FillSolidRect(x, y, 1, cy - 1, topLeft);
  FillSolidRect(x + cx, y, -1, cy, bottomRight);
  FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

CSize CDC::GetTextExtent(LPCWSTR text, int length) const {
  SIZE size{0, 0};
  ::GetTextExtentPoint32W(m_hDC, text, length, &size);
  return size;
}
