#pragma once
// A splitter bar in the skin's colours. Type 1 is an upright bar dragged
// left and right, type 0 a lying bar dragged up and down. A drag stays
// inside the range and, when it moved the bar, reports to the sink.

#include "platform/frameloom/ISplitterEvent.h"
#include "platform/mfc/CWnd.h"

class CSkinSplitter : public CWnd {
public:
  enum SplitterType { kHorizontal = 0, kVertical = 1 };

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void SetSplitterEvent(ISplitterEvent* sink) { m_sink = sink; }
  void SetSplitterType(int type);
  int GetSplitterType() const;
  // Lowest and highest place of the bar's left (or top) edge.
  void SetSplitterRange(int lowest, int highest);
  // The bar's saturation and lightness, re-tinted to the skin hue.
  void SetSplitterColor(double saturation, double lightness);
  COLORREF GetSplitterColor() const;

protected:
  void OnPaint() override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // A button on the bar reports to the bar's parent.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  ISplitterEvent* m_sink = nullptr;
  double m_saturation = 0.30;
  double m_lightness = 0.80;
};
