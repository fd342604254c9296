#pragma once
// The main window's tray icon (id 303, tip "Kestrimo"): its picture, the
// program's or a whisper blink's, kept also while the boss key hides the
// icon; a left click shows the oldest waiting whisper window, a right click
// opens the tray menu.

#include "platform/cordwain/CSystemTrayIcon.h"
#include "platform/win32/WinTypes.h"

// The tray icon's callback; lParam: the mouse message.
constexpr UINT WM_TRAY_NOTIFY = 0x464;
constexpr UINT IDC_SYSTEM_TRAY_ICON = 303;
// The tray's pictures: the program, and the two of the whisper blink.
constexpr UINT IDI_TRAY_PLATFORM = 128;
constexpr UINT IDI_TRAY_WHISPER = 367;
constexpr UINT IDI_TRAY_WHISPER_BLINK = 416;
// The tray menu.
constexpr UINT IDM_RESTORE = 32804;
constexpr UINT IDM_TRAY_WEB_SITE = 32805;
constexpr UINT IDM_TRAY_EXIT = 32806;

class CPlatformWhisperQueue;
class CWnd;

class CPlatformTray {
public:
  // A click on the icon shows the oldest waiting whisper window.
  CPlatformTray(CWnd& frame, CPlatformWhisperQueue& whispers) : m_Frame(frame), m_Whispers(whispers) {}

  // Registers the icon for the frame's window and shows the program's picture.
  void Create();
  // Shows the icon with that picture; a hidden icon stays hidden unless
  // showHidden.
  void ChangeIcon(UINT iconId, bool showHidden);
  void Hide() { m_Icon.HideTrayIcon(); }
  UINT IconID() const { return m_uIconID; }
  bool IsShown() const { return m_Icon.IsTrayIconShown(); }
  // WM_TRAY_NOTIFY: lParam is the mouse message.
  LRESULT OnNotify(LPARAM mouseMessage);

private:
  void ShowMenu();

  CWnd& m_Frame;
  CPlatformWhisperQueue& m_Whispers;
  CSystemTrayIcon m_Icon;
  UINT m_uIconID = IDI_TRAY_PLATFORM;
};
