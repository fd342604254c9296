#pragma once
// The game options dialog: the caller fills the public fields, runs it
// modally and on IDOK reads them back. Board and stone styles are chosen
// with picture buttons made at run time.

#include "platform/frameloom/CSkinButton.h"
#include "platform/frameloom/CSkinDialog.h"

// The profile section of the options and its keys (integers, default 0).
inline constexpr TCHAR GAME_OPTION_SECTION[] = u"GameOption";
inline constexpr TCHAR GAME_OPTION_DOUBLE_MOUSE[] = u"DoubleMouse";
inline constexpr TCHAR GAME_OPTION_SHOW_COORDINATE[] = u"ShowCoordinate";
inline constexpr TCHAR GAME_OPTION_SHOW_CHESS_ID[] = u"ShowChessID";
inline constexpr TCHAR GAME_OPTION_SHOW_FOCUS[] = u"ShowFocus";
inline constexpr TCHAR GAME_OPTION_DISABLE_BYOYOMI[] = u"DisableByoyomi";
inline constexpr TCHAR GAME_OPTION_BOARD_STYLE[] = u"BoardStyle";
inline constexpr TCHAR GAME_OPTION_STONE_STYLE[] = u"StoneStyle";

constexpr UINT IDD_GAME_OPTION = 168;

class CGameOption : public CSkinDialog {
public:
  enum : UINT {
    IDC_ALLOW_SOUND = 205, IDC_DOUBLE_MOUSE = 211, IDC_DISABLE_BYOYOMI = 212, IDC_SHOW_CHESS_ID = 214,
    IDC_SHOW_COORDINATE = 215, IDC_SHOW_FOCUS = 216, IDC_BOARD_STYLE1 = 221, IDC_STONE_STYLE1 = 231,
  };
  static constexpr int kBoardStyles = 4;
  static constexpr int kStoneStyles = 5;

  CGameOption();
  ~CGameOption() override;

  BOOL OnInitDialog() override;

  // The style buttons, 1-based.
  CSkinButton& BoardStyleButton(int style) { return m_btStyles[style - 1]; }
  CSkinButton& StoneStyleButton(int style) { return m_btStyles[kBoardStyles + style - 1]; }

  bool m_bAllowSound = true;
  bool m_bDoubleMouse = false;
  bool m_bShowCoordinate = false;
  bool m_bShowChessID = false;
  bool m_bShowFocus = false;
  bool m_bDisableByoyomi = false;
  int m_nBoardStyle = 1;
  int m_nStoneStyle = 1;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  void RectifyControl(int cx, int cy);
  // Shows `style` pressed among its buttons and the others released.
  void PressStyle(bool board, int style);

  CSkinButton m_btOk;
  CSkinButton m_btCancel;
  CSkinButton m_btStyles[kBoardStyles + kStoneStyles];
};
