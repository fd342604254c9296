#pragma once
// The custom face editor: the user names a picture file and loads it; the
// middle square of the picture, scaled to 48 x 48, becomes the custom face,
// shown enlarged. The editor event hears of every new picture.

#include <array>
#include <memory>

#include "platform/facelore/CustomFacePicture.h"
#include "platform/facelore/IImageEditorEvent.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CWnd.h"

class CFaceItemCustomWnd : public CWnd {
public:
  static constexpr UINT IDC_IMAGE_PATH = 200;
  static constexpr UINT IDC_LOAD_IMAGE = 201;
  // The enlarged view of the picture.
  static constexpr int PREVIEW_SIZE = CUSTOM_PICTURE_SIZE * 4;

  CFaceItemCustomWnd();
  ~CFaceItemCustomWnd() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void SetImageEditorEvent(IImageEditorEvent* event) { m_pIImageEditorEvent = event; }
  // False (the picture kept) when the file is not a picture.
  bool LoadEditImage(LPCTSTR path);
  bool IsNull() const { return !m_bHasImage; }
  // The picture stretched to cx x cy; false without one.
  bool DrawEditImage(CDC* dc, int x, int y, int cx, int cy);
  // Drops the picture; the event is not told.
  void DestoryImage();

protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnSize(UINT type, int cx, int cy) override;

private:
  CRect PreviewRect() const;

  IImageEditorEvent* m_pIImageEditorEvent = nullptr;
  bool m_bHasImage = false;
  bool m_bLoadFailed = false;
  std::array<DWORD, CUSTOM_PICTURE_PIXELS> m_EditPixels{};
  CEdit m_edImagePath;
  std::unique_ptr<CSkinButton> m_btLoadImage;
};
