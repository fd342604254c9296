/*
 * Shows the game settings: six check boxes and two rows of picture buttons for the board and stone
 * styles. OnInitDialog fills the boxes from the members and marks the styles saved in the profile.
 * A style button stores its choice at the click, while the boxes are read back only on OK. Nothing
 * here writes the profile.
 */
#include "game/CGameOption.h"

#include "game/CChessBoard.h"
#include "game/DialogLayout.h"
#include "platform/win32/WinProfile.h"

namespace {

// Pixel places of the controls.
constexpr tagControlPlace kPlaces[] = {
    {IDOK, 369, 401, 69, 20},   {IDCANCEL, 461, 401, 69, 20}, {214, 60, 62, 96, 15},    {215, 231, 62, 96, 15},
    {212, 407, 62, 96, 15},     {216, 60, 90, 96, 15},        {211, 231, 90, 96, 15},   {205, 407, 90, 96, 15},
    {1057, 30, 44, 501, 74},    {1055, 30, 128, 500, 119},    {1056, 30, 257, 500, 119}};

constexpr UINT IDB_STYLE_BUTTON = 1124;

}  // namespace

CGameOption::CGameOption() : CSkinDialog(IDD_GAME_OPTION) { UseStonewickResources(); }

// The window goes while the button members still exist; they are destroyed only after this body.
CGameOption::~CGameOption() {
  if (GetSafeHwnd()) DestroyWindow();
}

void CGameOption::DoDataExchange(CDataExchange* dx) {
  CSkinDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btOk);
  DDX_Control(dx, IDCANCEL, m_btCancel);
}

BOOL CGameOption::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  SetWindowPos(nullptr, 0, 0, 555, 432, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowText(u"游戏设置");
  PlaceControls(*this, kPlaces);
  const struct {
    UINT id;
    bool on;
  } boxes[] = {{IDC_ALLOW_SOUND, m_bAllowSound},         {IDC_DOUBLE_MOUSE, m_bDoubleMouse},
               {IDC_SHOW_CHESS_ID, m_bShowChessID},      {IDC_SHOW_COORDINATE, m_bShowCoordinate},
               {IDC_SHOW_FOCUS, m_bShowFocus},           {IDC_DISABLE_BYOYOMI, m_bDisableByoyomi}};
  for (const auto& box : boxes) CheckDlgButton(box.id, box.on ? BST_CHECKED : BST_UNCHECKED);

  const HINSTANCE module = UseStonewickResources();
  // One index runs over both rows, board styles first, and the style numbers start at 1 in each.
  // So i = kBoardStyles gives stone style 1, with the picture BT_STONE_STYLE1 and the id
  // IDC_STONE_STYLE1. OnCommand relies on the ids of a row being consecutive.
  for (int i = 0; i < kBoardStyles + kStoneStyles; ++i) {
    const bool board = i < kBoardStyles;
    const int style = board ? i + 1 : i - kBoardStyles + 1;
    CString picture;
    picture.Format(board ? u"BT_BOARD_STYLE%d" : u"BT_STONE_STYLE%d", style);
    const UINT id = (board ? IDC_BOARD_STYLE1 : IDC_STONE_STYLE1) + static_cast<UINT>(style - 1);
    m_btStyles[i].Create(u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 80, 80), this, id);
    m_btStyles[i].SetButtonImage(IDB_STYLE_BUTTON, picture, module);
  }
  CRect client;
  GetClientRect(&client);
  RectifyControl(client.Width(), client.Height());
  // A missing entry reads as 0, which matches no style, so no button in that row is pressed. The
  // saved values only mark buttons; the style members are written at a click.
  const int board = static_cast<int>(GetProfileInt(GAME_OPTION_SECTION, GAME_OPTION_BOARD_STYLE, 0));
  const int stone = static_cast<int>(GetProfileInt(GAME_OPTION_SECTION, GAME_OPTION_STONE_STYLE, 0));
  for (int style = 1; style <= kBoardStyles; ++style) BoardStyleButton(style).SetState(style == board);
  for (int style = 1; style <= kStoneStyles; ++style) StoneStyleButton(style).SetState(style == stone);
  return TRUE;
}

// The client size is not used. The width of the first board button spaces both rows, so the
// buttons must exist by now. With w = 80 the board styles start at x = 45, 175, 305 and the stone
// styles at 40, 140, 240.
void CGameOption::RectifyControl(int, int) {
  CRect first;
  BoardStyleButton(1).GetWindowRect(&first);
  const int w = first.Width();
  const auto place = [](CWnd& wnd, int x, int y) {
    wnd.SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  for (int i = 0; i < kBoardStyles; ++i) place(BoardStyleButton(i + 1), 45 + i * (w + 50), 150);
  for (int i = 0; i < kStoneStyles; ++i) place(StoneStyleButton(i + 1), 40 + i * (w + 20), 280);
}

// Sets the state of every button in the row, so pressing one releases the others.
void CGameOption::PressStyle(bool board, int style) {
  const int count = board ? kBoardStyles : kStoneStyles;
  for (int i = 1; i <= count; ++i) (board ? BoardStyleButton(i) : StoneStyleButton(i)).SetState(i == style);
  (board ? m_nBoardStyle : m_nStoneStyle) = style;
}

BOOL CGameOption::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    if (id >= IDC_BOARD_STYLE1 && id < IDC_BOARD_STYLE1 + kBoardStyles) {
      PressStyle(true, static_cast<int>(id - IDC_BOARD_STYLE1) + 1);
      return TRUE;
    }
    if (id >= IDC_STONE_STYLE1 && id < IDC_STONE_STYLE1 + kStoneStyles) {
      PressStyle(false, static_cast<int>(id - IDC_STONE_STYLE1) + 1);
      return TRUE;
    }
  }
  return CSkinDialog::OnCommand(wParam, lParam);
}

void CGameOption::OnOK() {
  const struct {
    UINT id;
    bool& on;
  } boxes[] = {{IDC_ALLOW_SOUND, m_bAllowSound},         {IDC_DOUBLE_MOUSE, m_bDoubleMouse},
               {IDC_SHOW_CHESS_ID, m_bShowChessID},      {IDC_SHOW_COORDINATE, m_bShowCoordinate},
               {IDC_SHOW_FOCUS, m_bShowFocus},           {IDC_DISABLE_BYOYOMI, m_bDisableByoyomi}};
  // The on fields are references, so this loop writes straight into the members although the table
  // is const. Styles need no step here, as PressStyle has stored them already.
  for (const auto& box : boxes) box.on = IsDlgButtonChecked(box.id) == BST_CHECKED;
  EndDialog(IDOK);
}
