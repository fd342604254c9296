#pragma once
// The game view's column of command buttons with their tooltips: which
// there are, their pictures and first states, where they stand at the
// view's right edge, and the engine message each click sends. A button is
// reached by its command id (IDC_START ...); an id of none is ignored.

#include "platform/frameloom/CSkinButton.h"
#include "platform/mfc/CToolTipCtrl.h"

// Command ids of the view's buttons.
constexpr UINT IDC_START = 100;
constexpr UINT IDC_CANCEL = 101;
constexpr UINT IDC_SWAP = 102;
constexpr UINT IDC_SUBMIT = 103;
constexpr UINT IDC_PASS = 104;
constexpr UINT IDC_DRAW = 105;
constexpr UINT IDC_RESIGN = 106;
constexpr UINT IDC_UNDO = 107;
constexpr UINT IDC_BACK = 108;
constexpr UINT IDC_ADD_TIME = 109;
constexpr UINT IDC_SETTING = 110;
constexpr UINT IDC_ANALYSE = 111;
constexpr UINT IDC_SAVE_MANUAL = 112;
constexpr UINT IDC_VIEW_FIRST = 120;
constexpr UINT IDC_VIEW_LAST = 121;
constexpr UINT IDC_VIEW_PREVIOUS_FAST = 122;
constexpr UINT IDC_VIEW_PREVIOUS = 123;
constexpr UINT IDC_VIEW_NEXT = 124;
constexpr UINT IDC_VIEW_NEXT_FAST = 125;
constexpr UINT IDC_VIEW_GOTO = 126;
constexpr UINT IDC_BLACK_MODE = 130;
constexpr UINT IDC_WHITE_MODE = 131;
constexpr UINT IDC_BLACK_WHITE_MODE = 132;
constexpr UINT IDC_FLAG_MODE = 133;
constexpr UINT IDC_CLEAR_ALL = 134;
constexpr UINT IDC_OPEN_MANUAL = 135;
constexpr UINT IDC_MANAGER_EDIT = 140;
constexpr UINT IDC_MANAGER_OPERATION = 141;
constexpr UINT IDC_GAME_BET = 150;

class CGameViewButtons {
public:
  static constexpr int COUNT = 28;

  // Makes every button on the view, with its picture from the module.
  void Create(CWnd& view, HINSTANCE module);
  // Shows the tooltips of the mouse message.
  void RelayEvent(MSG* msg);
  // Stands the column at the right edge of a client area.
  void Place(int cx, int cy);
  // The size of a big button; zero before the buttons are made.
  CSize BigButtonSize() const;
  // The engine message of a click on the button (0: the view handles it);
  // false when the id is not a button of the column.
  bool EngineMessage(UINT id, UINT& message) const;
  // Of the four edit-mode buttons only that one stays pressed.
  void PressEditMode(UINT id);

  void Enable(UINT id, bool enable);
  void Show(UINT id, bool show);
  void Focus(UINT id);
  bool IsEnabled(UINT id) const;
  bool IsVisible(UINT id) const;
  bool IsPressed(UINT id) const;
  // Null before the buttons are made.
  CSkinButton* Get(UINT id);
  const CSkinButton* Get(UINT id) const;
  CString Tip(UINT id) const;

private:
  struct tagButtonInfo;
  static const tagButtonInfo ms_Buttons[];

  int Index(UINT id) const;

  CSkinButton m_Buttons[COUNT];
  CToolTipCtrl m_ToolTip;
};
