#pragma once
// The main window's own controls: the caption buttons 100-103, the list
// button 110 on the splitter 302 and the lock button 111, the navigation
// column 500-507, with their tooltips; where they stand and which pictures
// they show. Their commands are the frame's (CPlatformFrameCommands.cpp).

#include <array>

#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinSplitter.h"
#include "platform/mfc/CToolTipCtrl.h"

class ISplitterEvent;

// The caption's buttons.
constexpr UINT IDC_BT_MIN = 100;
constexpr UINT IDC_BT_MAX = 101;
constexpr UINT IDC_SKIN_BUTTON = 102;
constexpr UINT IDC_BT_CLOSE = 103;
// Shows or hides the game list (on the splitter); locks it against hiding.
constexpr UINT IDC_BT_CONTROL = 110;
constexpr UINT IDC_BT_LOCK_LIST = 111;
// The navigation column: web site, society, rank lists, records, matches,
// lectures, store, online gifts.
constexpr UINT IDC_NAVIGATION_FIRST = 500;
constexpr int NAVIGATION_COUNT = 8;

class CPlatformFrameControls {
public:
  // Makes every control on the frame; the splitter reports its drags to sink.
  void Create(CWnd& frame, ISplitterEvent* sink);
  // Places them for a client width, the splitter's rectangle and the list
  // pane's top; the lock button shows only with the list.
  void Place(int cx, const CRect& splitter, int listTop, bool listHidden);
  // The maximize button's picture: restore while maximized.
  void ShowMaximized(bool maximized);
  void ShowListHidden(bool hidden);
  void ShowListLocked(bool locked);
  // The skin button's screen rectangle, which the skin-colour popup hangs from.
  CRect SkinButtonRect() const;
  CSkinSplitter& Splitter() { return m_SplitterControl; }
  CToolTipCtrl& ToolTip() { return m_ToolTipCtrl; }

private:
  CSkinButton m_btMin;
  CSkinButton m_btMax;
  CSkinButton m_btSkin;
  CSkinButton m_btClose;
  CSkinButton m_btControl;
  CSkinButton m_btLockList;
  std::array<CSkinButton, NAVIGATION_COUNT> m_btNavigation;
  CSkinSplitter m_SplitterControl;
  CToolTipCtrl m_ToolTipCtrl;
};
