#pragma once
// The expression picker: a small pop-up grid of the catalogue's pictures
// that stands above a point of the screen. A click on a picture hands the
// expression to the receiver and hides the picker; a click elsewhere in
// it, Escape or losing activation hides it.

#include <memory>
#include <vector>

#include "platform/atl/CImage.h"
#include "platform/cordwain/CExpressionManager.h"
#include "platform/mfc/CWnd.h"

class CExpressionControl : public CWnd {
public:
  static constexpr int CELL_SIZE = 28;
  static constexpr int COLUMNS = 8;

  ~CExpressionControl() override;

  // Shows the picker with its lower left corner at the screen point.
  bool ShowExpression(CWnd* parent, int x, int y, IExpressionSink* sink);
  // The index under a client point, -1 for none.
  int HitExpression(CPoint point) const;

protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnActivate(UINT state, CWnd* other, BOOL minimized) override;

private:
  void LoadPictures();

  IExpressionSink* m_pSink = nullptr;
  std::vector<std::unique_ptr<CImage>> m_Pictures;
};
