#pragma once
// A window showing one face, centred in its client area with its frame: a
// system face of the face sheet or a custom face. Dialogs subclass a
// static control with it.

#include <array>

#include "platform/facelore/CFaceItemControl.h"
#include "platform/facelore/CustomFacePicture.h"
#include "platform/mfc/CWnd.h"

class CFaceItemView : public CWnd {
public:
  CFaceItemView();
  ~CFaceItemView() override;

  void SetSystemFace(WORD faceID);
  // 48 x 48 pixels, rows from the top; a null picture shows system face 0.
  void SetCustomFace(DWORD customID, const DWORD* pixels);

  bool IsCustomFace() const { return m_dwCustomID != 0; }
  WORD GetFaceID() const { return m_wFaceID; }
  DWORD GetCustomID() const { return m_dwCustomID; }

  // Paints the view's client area into dc.
  void DrawFaceView(CDC* dc);

protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;

private:
  void Refresh();

  WORD m_wFaceID = 0;
  DWORD m_dwCustomID = 0;
  std::array<DWORD, CUSTOM_PICTURE_PIXELS> m_CustomFace{};
  CFaceItemControl m_FaceItemControl;
};
