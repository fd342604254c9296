/*
 * Lets the user type a picture path, loads that picture as a 48 x 48 face and previews it. The
 * button's command leads to LoadEditImage, which has ScalePicture crop and shrink the file into
 * m_EditPixels, then repaints and tells the event receiver. DrawEditImage draws from those pixels,
 * for the preview as well as for outside callers. Two flags steer the painting: m_bHasImage says
 * the pixels are usable, m_bLoadFailed turns the hint into an error.
 */
#include "platform/facelore/CFaceItemCustomWnd.h"

#include <algorithm>
#include <memory>

#include "platform/frameloom/CSkinDialog.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/gdiplus/PngImageDraw.h"
#include "platform/mfc/CPaintDC.h"
#include "platform/win32/DibSection32.h"
#include "platform/win32/WinGdi.h"

namespace {

constexpr int kMargin = 10;
constexpr int kLineHeight = 22;
constexpr int kButtonWidth = 80;

// The middle square of the picture, scaled to 48 x 48, as 32-bit pixels.
bool ScalePicture(Gdiplus::Image* picture, DWORD* pixels) {
  const int width = PngImageDraw::Width(picture);
  const int height = PngImageDraw::Height(picture);
  if (width <= 0 || height <= 0)
    return false;
  // Crops to the centre: a 200 x 100 picture gives side 100, taken from x = 50, y = 0.
  const int side = std::min(width, height);
  void* bits = nullptr;
  // The negative height asks for rows from the top down, so the pixels can be copied out in one
  // run with the top left one first.
  HBITMAP bitmap = CreateDibSection32(CUSTOM_PICTURE_SIZE, -CUSTOM_PICTURE_SIZE, &bits);
  if (bitmap == nullptr || bits == nullptr)
    return false;
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, bitmap);
  CDC* dc = CDC::FromHandle(memory);
  // Transparent parts of the picture show white.
  dc->FillSolidRect(0, 0, CUSTOM_PICTURE_SIZE, CUSTOM_PICTURE_SIZE, RGB(255, 255, 255));
  const bool drawn = PngImageDraw::Draw(picture, dc, 0, 0, CUSTOM_PICTURE_SIZE, CUSTOM_PICTURE_SIZE,
                                        (width - side) / 2, (height - side) / 2, side, side);
  // Pixels are written only after a successful draw, so a failed load leaves the caller's earlier
  // picture whole.
  if (drawn)
    std::copy_n(static_cast<const DWORD*>(bits), CUSTOM_PICTURE_PIXELS, pixels);
  // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
  return drawn;
}

}  // namespace

CFaceItemCustomWnd::CFaceItemCustomWnd() = default;

CFaceItemCustomWnd::~CFaceItemCustomWnd() = default;

BOOL CFaceItemCustomWnd::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // WS_CLIPCHILDREN keeps OnPaint, which fills the whole client area, from painting over the edit
  // and the button.
  if (!CWnd::Create(nullptr, nullptr, style | WS_CHILD | WS_CLIPCHILDREN, rect, parent, id))
    return FALSE;
  m_edImagePath.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this,
                       IDC_IMAGE_PATH);
  m_btLoadImage = std::make_unique<CSkinButton>();
  m_btLoadImage->Create(u"载入图片", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 0, 0), this, IDC_LOAD_IMAGE);
  if (CSkinResourceManager* skin = CSkinResourceManager::GetInstance())
    m_edImagePath.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(skin->GetDefaultFont()), FALSE);
  CRect client;
  GetClientRect(&client);
  // The children start with empty rectangles, and a size message sent during the window's creation
  // came before they existed; this call gives them their first places.
  OnSize(0, client.Width(), client.Height());
  return TRUE;
}

void CFaceItemCustomWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // Size messages can arrive while Create is still running, before the children are there.
  if (m_edImagePath.m_hWnd == nullptr || m_btLoadImage == nullptr)
    return;
  // The three margins are left, middle and right: at a client width of 400 the edit gets 290 (10
  // to 300) and the button 310 to 390. A very narrow window gives the edit width 0, not a negative
  // one.
  const int editWidth = std::max(0, cx - 3 * kMargin - kButtonWidth);
  m_edImagePath.MoveWindow(kMargin, kMargin, editWidth, kLineHeight);
  m_btLoadImage->MoveWindow(kMargin * 2 + editWidth, kMargin, kButtonWidth, kLineHeight);
}

CRect CFaceItemCustomWnd::PreviewRect() const {
  // 20 + 22 + 20 = 62; the last 20 make room for the hint, which OnPaint puts at 44 to 60.
  const int top = kMargin * 2 + kLineHeight + 20;
  return CRect(kMargin, top, kMargin + PREVIEW_SIZE, top + PREVIEW_SIZE);
}

bool CFaceItemCustomWnd::LoadEditImage(LPCTSTR path) {
  const bool named = path != nullptr && path[0] != 0;
  const std::unique_ptr<Gdiplus::Image> picture(named ? PngImageDraw::LoadFile(path) : nullptr);
  const bool loaded = picture != nullptr && ScalePicture(picture.get(), m_EditPixels.data());
  // A failure only sets this flag: a picture loaded earlier stays in place and remains drawable.
  m_bLoadFailed = !loaded;
  if (loaded)
    m_bHasImage = true;
  if (m_hWnd != nullptr)
    Invalidate(FALSE);
  // Told last, and only on success, so the receiver can already call DrawEditImage for the new
  // picture.
  if (loaded && m_pIImageEditorEvent != nullptr)
    m_pIImageEditorEvent->OnEventImageChanged();
  return loaded;
}

bool CFaceItemCustomWnd::DrawEditImage(CDC* dc, int x, int y, int cx, int cy) {
  if (!m_bHasImage)
    return false;
  return CustomFacePicture::Draw(dc, x, y, cx, cy, m_EditPixels.data(), false);
}

// Drops the picture and any error hint, without telling the event receiver.
void CFaceItemCustomWnd::DestoryImage() {
  m_bHasImage = false;
  m_bLoadFailed = false;
  m_EditPixels.fill(0);
  if (m_hWnd != nullptr)
    Invalidate(FALSE);
}

BOOL CFaceItemCustomWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_LOAD_IMAGE && HIWORD(wParam) == BN_CLICKED) {
    CString path;
    m_edImagePath.GetWindowText(path);
    // The result needs no check here, as a failure shows through the red hint.
    LoadEditImage(path.GetString());
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

void CFaceItemCustomWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, CSkinDialog::GetBackColor());
  dc.SetBkMode(TRANSPARENT);
  if (CSkinResourceManager* skin = CSkinResourceManager::GetInstance())
    ::SelectObject(dc.GetSafeHdc(), skin->GetDefaultFont());
  const CRect preview = PreviewRect();
  CRect hint(kMargin, preview.top - 18, client.Width() - kMargin, preview.top - 2);
  dc.SetTextColor(m_bLoadFailed ? RGB(196, 40, 40) : CSkinDialog::GetTextColor());
  dc.DrawText(m_bLoadFailed ? u"无法载入这个图片文件，请换一个图片。" : u"输入图片文件的路径，再点击“载入图片”：",
              &hint, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  // The border runs one pixel outside the preview, so drawing the picture does not cover it.
  dc.Draw3dRect(preview.left - 1, preview.top - 1, PREVIEW_SIZE + 2, PREVIEW_SIZE + 2, RGB(128, 128, 128),
                RGB(220, 220, 220));
  // Without a picture the preview is plain white, the colour ScalePicture also puts behind
  // transparent parts.
  if (!DrawEditImage(&dc, preview.left, preview.top, PREVIEW_SIZE, PREVIEW_SIZE))
    dc.FillSolidRect(&preview, RGB(255, 255, 255));
}

// OnPaint covers the whole client area, so erasing first would only add flicker.
BOOL CFaceItemCustomWnd::OnEraseBkgnd(CDC*) { return TRUE; }
