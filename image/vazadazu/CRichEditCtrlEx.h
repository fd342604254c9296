#pragma once
// A rich edit that holds animated pictures inline: each picture is a
// COleImage object inserted at the caret, and a 40 ms timer advances the
// pictures that are in view. A process-wide queue keeps the live pictures
// in insertion order; beyond 50 the oldest lose their frames.

#include "containers/CDArray.h"
#include "platform/com/IRichEditOle.h"
#include "platform/mfc/CCriticalSection.h"
#include "platform/mfc/CRichEditCtrl.h"

class COleImage;

class CRichEditCtrlEx : public CRichEditCtrl {
public:
  static constexpr UINT_PTR kAnimationTimer = 112;
  // A container that wants one full repaint once the control shows sets it.
  static constexpr UINT_PTR kRepaintTimer = 113;
  static constexpr int kQueueLimit = 50;

  CRichEditCtrlEx() = default;
  ~CRichEditCtrlEx() override;

  // Creating or taking over the window runs PreSubclassWindow.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void SetBkgndColor(COLORREF color);
  // The picture at the caret; false when any step fails (nothing inserted).
  bool InsertImage(LPCWSTR path);
  // The index of the first object at or after cp among count objects, by
  // binary search; -1 when an object cannot be read.
  int FindFirstObject(int cp, int count);
  // Takes the control's embedded-object interface and starts the timer.
  void PreSubclassWindow() override;

  static CDArray<COleImage*> ms_OleImageQueue;
  static CCriticalSection ms_CriticalSection;

protected:
  void OnDestroy() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnTimer(UINT_PTR id) override;
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint) override;
  void OnKillFocus(CWnd* newWnd) override;

private:
  // The character nearest a client point: the last of the line at that
  // height whose left edge is not right of it.
  int CharFromPos(POINT point) const;
  POINTL PosFromChar(int position) const;
  void AnimateVisibleObjects();

  IRichEditOle* m_pRichEditOle = nullptr;
  COLORREF m_crBackground = RGB(255, 255, 255);
  int m_nLastScrollPos = 0;
};
