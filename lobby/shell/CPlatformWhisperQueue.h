#pragma once
// The main window's hidden whisper windows that received a message, oldest
// first. While any waits, the frame's timer 10 blinks the tray icon between
// 367 and 416; the last one read puts back 128.

#include <functional>

#include "containers/CDArray.h"
#include "lobby/room/IWhisperHost.h"
#include "platform/mfc/CWnd.h"

class CDlgWhisper;

// The blink timer of the main window.
constexpr UINT_PTR IDI_FLASH_TRAY = 10;

class CPlatformWhisperQueue : public IWhisperHost {
public:
  // Shows the tray icon with the picture (a hidden icon stays hidden).
  using TrayIconSetter = std::function<void(UINT iconId)>;

  CPlatformWhisperQueue(CWnd& frame, TrayIconSetter setTrayIcon) : m_Frame(frame), m_SetTrayIcon(std::move(setTrayIcon)) {}

  bool InsertWhisperItem(CDlgWhisper* window) override;
  bool RemoveWhisperItem(CDlgWhisper* window) override;
  int Count() const { return m_Windows.m_nElementCount; }
  // Restores and raises the oldest waiting window; false when none.
  bool ShowOldest();
  // The blink timer's turn: the other picture.
  void Blink();

private:
  CWnd& m_Frame;
  TrayIconSetter m_SetTrayIcon;
  CDArray<CDlgWhisper*> m_Windows;
  bool m_bBlinkOn = false;
};
