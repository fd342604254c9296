#pragma once
// Dialogs and message boxes in the USER32 manner. Dialogs are built from
// text templates (see DialogTemplate.h) embedded as "dialog" resources.

#include "platform/win32/WinControls.h"

// Command ids of the standard buttons and results of message boxes.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDCLOSE = 8;
constexpr int IDHELP = 9;
constexpr int IDTRYAGAIN = 10;
constexpr int IDCONTINUE = 11;
constexpr int IDTIMEOUT = 32000;

// The class of dialog windows.
inline constexpr TCHAR WC_DIALOG[] = u"#32770";

constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_CONTROL = 0x0400;
constexpr DWORD DS_CENTER = 0x0800;

constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;

// Builds a dialog from template `id` of `module` (null: every module, the
// program's first) as a child or owned window of `parent`: the dialog window,
// its controls in template order, the font sent to every child, and then
// WM_INITDIALOG with `initParam`; shown when the template's style has
// WS_VISIBLE. Null on a missing or malformed template or an unknown control
// class; the reason is then in DialogLastError (and on stderr). The dialog
// window is the first window created, so a create hook subclasses it.
HWND CreateDialogFromResource(HINSTANCE module, UINT id, HWND parent, LPARAM initParam);
const TCHAR* DialogLastError();

// Runs the modal loop of a dialog until EndDialog (or its destruction):
// disables the owner meanwhile, and applies a scripted answer when a test
// queued one (see ModalScript.h). Returns the EndDialog result, or -1 when the
// dialog went away without one.
INT_PTR RunModalDialog(HWND dialog);
BOOL EndDialog(HWND dialog, INT_PTR result);
// Whether EndDialog was called for the dialog, and with what result.
bool IsDialogEnded(HWND dialog, INT_PTR* result);

// The dialog keyboard interface for a message meant for the dialog or one of
// its controls: Tab and Shift+Tab over WS_TABSTOP controls, arrows within a
// group, Enter for the focused or default button, Escape for IDCANCEL.
// True when the message was used.
BOOL IsDialogMessage(HWND dialog, LPMSG msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

UINT GetDlgItemText(HWND dialog, int id, LPTSTR buffer, int maxCount);
BOOL SetDlgItemText(HWND dialog, int id, LPCTSTR text);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);

// Message boxes.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_DEFMASK = 0x0F00;
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;

// A real modal window: the text broken into lines, an icon by MB_ICON*, the
// buttons by MB_TYPEMASK. A null caption shows "错误". Escape gives IDCANCEL
// where there is a Cancel button (IDOK for a lone OK button).
int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type);
// The same box closing itself after timeoutMs of the clock with IDTIMEOUT.
int MessageBoxTimeout(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type, DWORD timeoutMs);

class DialogTemplate;
// The same from a template already read.
HWND CreateDialogFromTemplate(const DialogTemplate& dialogTemplate, HWND parent, LPARAM initParam);
