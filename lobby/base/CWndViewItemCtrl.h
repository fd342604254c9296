#pragma once
// The tab bar above the view area: one tab per view (the plaza, the room,
// each game window), a close box on the active tab.

#include "containers/CDArray.h"
#include "image/CBitImage.h"
#include "lobby/base/IViewItemEvent.h"
#include "lobby/base/tagViewItemInfo.h"
#include "platform/mfc/CWnd.h"

class CDC;

constexpr UINT CMD_CLOSE_ROOM = 32794;
constexpr UINT CMD_CLOSE_GAME_FRAME = 32795;
constexpr WORD INVALID_VIEW_ITEM = 0xFFFF;
constexpr UINT IDB_VIEW_ITEM = 192;

class CWndViewItemCtrl : public CWnd {
public:
  CWndViewItemCtrl();
  ~CWndViewItemCtrl() override;

  BOOL Create(CWnd* parent, UINT id);
  void SetViewItemEvent(IViewItemEvent* sink) { m_pIViewItemEvent = sink; }

  void InsertViewItem(CWnd* key, LPCTSTR title, BYTE type, void* data);
  WORD GetViewItemIndex(CWnd* key) const;
  void DeleteViewItem(CWnd* key);
  void ActiveViewItem(CWnd* key);
  void SetViewItemRect(int x, int y, int cx, int cy);
  // Draws the seam that joins the active tab to its view.
  void DrawActiveLine(CWnd* view, CDC* dc);

  WORD GetViewItemCount() const { return static_cast<WORD>(m_ViewItemArray.m_nElementCount); }
  WORD GetActiveItem() const { return m_wActiveItem; }
  int GetItemWidth() const { return m_nItemWidth; }
  int GetItemHeight() const { return m_nItemHeight; }
  const tagViewItemInfo* GetViewItem(WORD index) const;

  static CWndViewItemCtrl* GetInstance() { return m_pWndViewItemCtrl; }

protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnMouseLeave() override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  // Answers the control probe: each tab's place, title and state, and the
  // close box of the active one.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  WORD ItemAtPoint(CPoint point) const;
  // Where tab index draws its title: centred on the tab, clear of the
  // close box at its right end.
  CRect TitleRect(int index) const;
  void RectifyControl();
  COLORREF SkinColor() const;

  BYTE m_cbHover = 0;
  WORD m_wItemDown = INVALID_VIEW_ITEM;
  WORD m_wItemHover = INVALID_VIEW_ITEM;
  WORD m_wActiveItem = INVALID_VIEW_ITEM;
  double m_dBaseHue = 0;
  double m_dBaseSaturation = 0;
  double m_dBaseBrightness = 0;
  int m_nItemWidth = 110;
  int m_nItemHeight = 26;
  int m_nCloseWidth = 13;
  int m_nCloseHeight = 13;
  CRect m_rcViewItem;
  IViewItemEvent* m_pIViewItemEvent = nullptr;
  CBitImage m_ImageItem;
  CDArray<tagViewItemInfo*> m_ViewItemArray;

  static CWndViewItemCtrl* m_pWndViewItemCtrl;
};
