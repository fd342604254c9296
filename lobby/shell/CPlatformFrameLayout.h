#pragma once
// Where the main window's panes stand and how its frame is painted: the
// border pictures of the window, the list pane and the view area, the list
// pane's title with the online total; the splitter's place (at first 28 % of
// the width, at most 285 pixels, up to half the width); whether the game
// list is hidden or locked against hiding.

#include "platform/frameloom/CEncircleBMP.h"
#include "platform/atl/CImage.h"

class CDC;

class CPlatformFrameLayout {
public:
  struct Panes {
    CRect splitter;
    CRect list;
    CRect view;
    // The range the splitter may be dragged in.
    int splitterLower = 0;
    int splitterUpper = 0;
  };

  void LoadPictures();
  // The panes for a client area under an own-user panel of that height;
  // places the splitter within its range and keeps the rectangles for Paint.
  Panes Arrange(int cx, int cy, int panelHeight);
  // The server tree's place inside the list pane's border.
  CRect ListInside(const CRect& list) const { return m_ListEncircle.GetInsideRect(list); }
  // Paints the frame's colour, the list pane's border and title, the view
  // area's border and the logo, and the window's border.
  void Paint(CDC* dc, const CRect& client, DWORD onlineTotal) const;

  bool IsListHidden() const { return m_bHideGameList != 0; }
  bool IsListLocked() const { return m_bLockGameList != 0; }
  // A list shown again stands at the lower end of its range.
  void ToggleListHidden();
  void ToggleListLocked() { m_bLockGameList = m_bLockGameList ? 0 : 1; }
  // The splitter dragged to x: the list is shown there.
  void OnSplitterDragged(int x);

private:
  void DrawListTitle(CDC* dc, const CRect& list, DWORD onlineTotal) const;

  BYTE m_bRectify = 0;
  BYTE m_bHideGameList = 0;
  BYTE m_bLockGameList = 0;
  int m_nSplitterX = 0;
  CEncircleBMP m_FrameEncircle;
  CEncircleBMP m_ListEncircle;
  CEncircleBMP m_PlazaEncircle;
  CImage m_ListTitle[3];
  CImage m_PlatformLogo;
  // The list pane's and the view area's rectangles at the last layout.
  CRect m_rcList;
  CRect m_rcView;
};
