#pragma once
// Control ids of the room window and the commands of its buttons and menus
// (the lists' ids are with their controls).

#include "platform/win32/WinTypes.h"

// Windows of the room.
constexpr UINT IDC_CHAT_CONTROL = 100;
constexpr UINT IDC_USER_LIST_BUTTON = 1037;
constexpr UINT IDC_QUIT_SERVER = 1045;
constexpr UINT IDC_CHAT_INPUT = 1055;
constexpr UINT IDC_SEND_CHAT = 1056;
constexpr UINT IDC_CHAT_EXPRESSION = 1060;
constexpr UINT IDC_CHAT_COLOR = 1062;
constexpr UINT IDC_CHAT_FILTER = 1064;
constexpr UINT IDC_CHAT_TRUMPET = 1066;
constexpr UINT IDC_VOR_SPLITTER = 1071;
constexpr UINT IDC_HOR_SPLITTER = 1073;
constexpr UINT IDC_CHAT_PHRASE = 1082;
constexpr UINT IDC_TABLE_LIST_VIEW = 1231;
// The chat area's match and lecture pages.
constexpr UINT IDC_MATCH_PAGE = 1242;
constexpr UINT IDC_LECTURE_PAGE = 1243;
constexpr UINT IDC_TABLE_GRID_VIEW = 1232;
constexpr UINT IDC_ROOM_MENU = 1233;
constexpr UINT IDC_RATED_GAME = 1234;
constexpr UINT IDC_QUICK_SEAT = 1235;
constexpr UINT IDC_QUICK_SEAT_FOUR = 1236;
constexpr UINT IDC_HALL_CHANNEL = 1240;
constexpr UINT IDC_SOCIETY_CHANNEL = 1241;
constexpr UINT IDC_STATUS_BUSY = 1244;
constexpr UINT IDC_STATUS_NO_INVITE = 1245;
constexpr UINT IDC_STATUS_NO_WHISPER = 1246;
constexpr UINT IDC_STATUS_TITLE = 1247;
constexpr UINT IDC_SERVER_TIME = 1248;
constexpr UINT IDC_PLATFORM_PUBLICIZE = 103;
constexpr UINT IDC_ROLL_MESSAGE = 1249;
constexpr UINT IDC_HALL_MESSAGE = 1300;
constexpr UINT IDC_SOCIETY_MESSAGE = 1301;

// Chat menus: phrase n is 1324 + n, colour i is 21024 + i.
constexpr UINT IDM_CHAT_PHRASE_FIRST = 1324;
constexpr UINT IDM_CHAT_PHRASE_LAST = 1340;
constexpr UINT IDM_CHAT_COLOR_FIRST = 21024;
constexpr UINT IDM_CHAT_COLOR_LAST = 21040;
constexpr UINT IDM_CHAT_COLOR_OTHER = 32840;
constexpr UINT IDM_FILTER_DETEST = 32791;
constexpr UINT IDM_FILTER_NONE = 32792;
constexpr UINT IDM_FILTER_FRIEND = 32793;

// Room menu and user menu commands.
constexpr UINT IDM_SELECT_TITLE = 32775;
constexpr UINT IDM_USER_MANUALS = 32776;
constexpr UINT IDM_GIVE_SILVER = 32777;
constexpr UINT IDM_COPY_NICKNAME = 32779;
constexpr UINT IDM_SHOW_POSITION = 32780;
constexpr UINT IDM_WHISPER = 32781;
constexpr UINT IDM_USER_INFO = 32782;
constexpr UINT IDM_PUBLISH_MANAGE = 32796;
constexpr UINT IDM_SYSTEM_MESSAGE_MANAGE = 32797;
constexpr UINT IDM_ABOUT_SITE = 32798;
constexpr UINT IDM_SHOW_SOCIETY = 32799;
constexpr UINT IDM_SOCIETY_INVITE = 32800;
constexpr UINT IDM_SET_FRIEND = 32801;
constexpr UINT IDM_SET_DETEST = 32802;
constexpr UINT IDM_CANCEL_TABLE_GAME = 32807;
constexpr UINT IDM_CANCEL_ALL_GAMES = 32808;
constexpr UINT IDM_LEFTOVER_BETS = 32809;
constexpr UINT IDM_CANCEL_CHAT_TARGET = 32819;
constexpr UINT IDM_CHAT_TO_USER = 32820;
constexpr UINT IDM_INVITE_GAME = 32822;
constexpr UINT IDM_INVITE_TEACHING = 32823;
constexpr UINT IDM_LOOKON_USER = 32832;
constexpr UINT IDM_SIT_BY_USER = 32834;
constexpr UINT IDM_ROOM_MANAGE = 32859;
constexpr UINT IDM_PLAYER_MANAGE = 32860;
constexpr UINT IDM_ADD_QUICK_MATCH = 32862;
constexpr UINT IDM_RESTART_CHALLENGE = 32863;
constexpr UINT IDM_RESTART_EXCHANGE = 32864;
constexpr UINT IDM_KICK_USER = 32874;

// Frame message to the main window: the record browser on a user
// (wParam a WCHAR[11] nickname).
constexpr UINT WM_SHOW_USER_MANUALS = 0xA96;

// Messages to the room: wParam the user item; the companion mark is switched.
constexpr UINT WM_ROOM_SET_FRIEND = 0x590;
constexpr UINT WM_ROOM_SET_DETEST = 0x591;

// The administrator's menu commands that run the match and lecture forms.
constexpr UINT IDM_CREATE_MATCH = 32861;
constexpr UINT IDM_CREATE_LECTURE = 32865;
