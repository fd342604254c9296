#pragma once
// The ids the game engine shares with its window and dialogs: timers,
// engine messages, game statuses.

#include "platform/win32/WinTypes.h"

// Posted to the program's main window (wParam the frame) to leave the table.
constexpr UINT WM_CLOSE_GAME_FRAME = 0x5F4;

// Engine window timers.
constexpr UINT_PTR IDT_GAME_CLOCK_TICK = 100;
constexpr UINT_PTR IDT_FAIR_PLAY_CHECK = 103;
constexpr UINT_PTR IDT_FAIR_PLAY_GRACE = 104;
// The idle clock of the framework.
constexpr UINT IDI_IDLE_CLOCK = 101;
// The game's icon in the library's resources.
constexpr UINT IDI_GAME_ICON = 128;

// Game status.
constexpr BYTE GS_PLAYING = 1;
constexpr BYTE GS_REVIEW = 2;
constexpr BYTE GS_FREE = 4;

constexpr WORD NO_CHAIR = 0xFFFF;

// Engine messages from the view's buttons, the board and the dialogs.
constexpr UINT IDM_START = 0x464;
constexpr UINT IDM_CANCEL = 0x465;
constexpr UINT IDM_SWAP = 0x466;
constexpr UINT IDM_SUBMIT = 0x467;
constexpr UINT IDM_PASS = 0x468;
constexpr UINT IDM_DRAW = 0x469;
constexpr UINT IDM_RESIGN = 0x46A;
constexpr UINT IDM_UNDO = 0x46B;
constexpr UINT IDM_ADD_TIME = 0x46C;
constexpr UINT IDM_SETTING = 0x46D;
constexpr UINT IDM_ANALYSE = 0x46E;
constexpr UINT IDM_SAVE_MANUAL = 0x46F;
constexpr UINT IDM_BLACK_MODE = 0x478;
constexpr UINT IDM_WHITE_MODE = 0x479;
constexpr UINT IDM_BLACK_WHITE_MODE = 0x47A;
constexpr UINT IDM_FLAG_MODE = 0x47B;
constexpr UINT IDM_CLEAR_ALL = 0x47C;
constexpr UINT IDM_OPEN_MANUAL = 0x47D;
constexpr UINT IDM_VIEW_FIRST = 0x482;
constexpr UINT IDM_VIEW_LAST = 0x483;
constexpr UINT IDM_VIEW_PREVIOUS_FAST = 0x484;
constexpr UINT IDM_VIEW_PREVIOUS = 0x485;
constexpr UINT IDM_VIEW_NEXT = 0x486;
constexpr UINT IDM_VIEW_NEXT_FAST = 0x487;
constexpr UINT IDM_VIEW_GOTO = 0x488;
constexpr UINT IDM_MANAGER_EDIT = 0x48C;
constexpr UINT IDM_MANAGER_OPERATION = 0x48D;
constexpr UINT IDM_UNDO_ANSWER = 0x497;
constexpr UINT IDM_DRAW_ANSWER = 0x498;
constexpr UINT IDM_CANCEL_ANSWER = 0x499;
constexpr UINT WM_LHIT_CHESSBOARD = 0x4C8;
constexpr UINT WM_RHIT_CHESSBOARD = 0x4C9;
constexpr UINT WM_RDOUBLEHIT_CHESSBOARD = 0x4CA;
constexpr UINT WM_GAME_RULE_AGREE = 0x52C;
constexpr UINT WM_GAME_RULE_REFUSE = 0x52D;
constexpr UINT WM_APPLY_RATED_GAME = 0x295;
