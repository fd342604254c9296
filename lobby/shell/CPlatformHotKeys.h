#pragma once
// The main window's global hot keys: 256 the boss key, which hides the
// lobby with its tray icon after logon and brings both back, and 512, which
// shows the oldest waiting whisper window. Registered when the window is
// made (and again by the settings dialog's OK), given back when it closes.

#include "platform/win32/WinTypes.h"

constexpr int IDHK_BOSS = 256;
constexpr int IDHK_WHISPER = 512;

class CPlatformTray;
class CPlatformWhisperQueue;
class CPlatformWindowPlacement;
class IPlatformFrameContext;

class CPlatformHotKeys {
public:
  CPlatformHotKeys(IPlatformFrameContext& frame, CPlatformWindowPlacement& placement, CPlatformTray& tray,
                   CPlatformWhisperQueue& whispers)
      : m_Frame(frame), m_Placement(placement), m_Tray(tray), m_Whispers(whispers) {}

  // The keys of the settings; one another program holds stays missing.
  void Register();
  void Unregister();
  // WM_HOTKEY.
  LRESULT OnHotKey(int id);

private:
  IPlatformFrameContext& m_Frame;
  CPlatformWindowPlacement& m_Placement;
  CPlatformTray& m_Tray;
  CPlatformWhisperQueue& m_Whispers;
};
