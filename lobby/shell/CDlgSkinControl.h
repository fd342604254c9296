#pragma once
// The skin-colour popup under the main window's skin button: eight preset
// hues and a hue bar with its marker. Every change is applied at once: the
// global parameters keep it, the skin takes it and platform event 21 tells
// every window. The popup goes away when it is deactivated.

#include "image/CPngImage.h"
#include "platform/frameloom/SkinRenderInfo.h"
#include "platform/mfc/CDialog.h"

class CDlgSkinControl : public CDialog {
public:
  static constexpr UINT IDD_SKIN_CONTROL = 387;
  static constexpr int SKIN_CX = 139;
  static constexpr int SKIN_CY = 160;
  static constexpr int PRESET_COUNT = 8;
  static constexpr WORD INVALID_ITEM = 0xFFFF;
  static constexpr POINT BAR_POS{8, 125};
  static constexpr int MARKER_TOP = 120;
  static constexpr WORD PRESET_HUES[PRESET_COUNT] = {28, 207, 279, 101, 30, 14, 321, 42};

  CDlgSkinControl();
  ~CDlgSkinControl() override;

  BOOL OnInitDialog() override;

  const tagSkinRenderInfo& GetCurrentColor() const { return m_CurrentColor; }
  int GetBarWidth() const { return m_nBarWidth; }
  // The preset under a client point; INVALID_ITEM between or past them.
  WORD HitTestPreset(CPoint point) const;
  // Whether a client point lies on the hue bar (or the two rows below it).
  bool HitTestBar(CPoint point) const;
  // The x of the marker's left edge for the current hue.
  int GetMarkerLeft() const;
  CRect GetPresetRect(int index) const;

protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnActivate(UINT state, CWnd* other, BOOL minimized) override;
  void OnCancel() override;
  void OnOK() override;

private:
  void SetHueFromBar(int x);
  void ApplyColor();

  WORD m_wHoverPreset = INVALID_ITEM;
  WORD m_wHoverBar = INVALID_ITEM;
  WORD m_wDragBar = INVALID_ITEM;
  int m_nItemWidth = 0;
  int m_nItemHeight = 0;
  int m_nBarWidth = 0;
  int m_nBarHeight = 0;
  tagSkinRenderInfo m_Presets[PRESET_COUNT];
  tagSkinRenderInfo m_CurrentColor;
  CPngImage m_ImageColor;
  CPngImage m_ImageButton;
  CPngImage m_ImageItem;
};
