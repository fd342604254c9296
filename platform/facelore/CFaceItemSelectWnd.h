#pragma once
// A grid of system faces to pick from. A click on a face selects it and
// tells the select event. Without the full item set only the basic faces
// (the first BASIC_FACE_COUNT of the sheet) are offered.

#include "platform/facelore/CFaceItemControl.h"
#include "platform/facelore/IFaceItemSelectEvent.h"
#include "platform/mfc/CWnd.h"

class CFaceItemSelectWnd : public CWnd {
public:
  static constexpr WORD BASIC_FACE_COUNT = 12;
  static constexpr WORD INVALID_FACE = 0xFFFF;
  // One face with the space around it.
  static constexpr int ITEM_CX = 60;
  static constexpr int ITEM_CY = 60;

  CFaceItemSelectWnd();
  ~CFaceItemSelectWnd() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void SetFaceItemSelectEvent(IFaceItemSelectEvent* event) { m_pIFaceItemSelectEvent = event; }
  void SetAllowItemFull(bool allowFull = true);
  // Faces offered now.
  WORD GetItemCount();
  // INVALID_FACE when none is selected.
  WORD GetSelectFace() const { return m_wSelectFace; }
  void SetSelectFace(WORD faceID);
  // The face under a client point; INVALID_FACE between or past the faces.
  WORD HitTestFace(CPoint point);
  // The top-left corner of a face's picture in client coordinates.
  CPoint GetFacePosition(WORD index);

protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnMouseLeave() override;

private:
  int ColumnCount();
  void SetHoverFace(WORD faceID);

  IFaceItemSelectEvent* m_pIFaceItemSelectEvent = nullptr;
  bool m_bAllowItemFull = false;
  bool m_bTracking = false;
  WORD m_wSelectFace = INVALID_FACE;
  WORD m_wHoverFace = INVALID_FACE;
  CFaceItemControl m_FaceItemControl;
};
