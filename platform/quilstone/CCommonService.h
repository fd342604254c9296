#pragma once
// Services of the machine and the installation: the machine id, the work
// directory and its data, and the versions of the game modules.
//
// The work directory is $KESTRIMO_WORK_DIR when set, else the setting
// "WorkDirectory" of the program profile's section "Quilstone"; by default
// $XDG_DATA_HOME/kestrimo, else ~/.local/share/kestrimo. The installed data are the files under
// $KESTRIMO_DATA_DIR when set, else <program folder>/../share/kestrimo when
// it exists, else the data folder of the source tree that was built.

#include <string>

#include "platform/win32/WinHandles.h"
#include "platform/win32/WinTypes.h"

enum class WorkDirectoryState {
  Ready,
  // The folder cannot be made, or files cannot be made in it.
  NotWritable,
  NoInstalledData,
  // An installed file could not be copied in (a full disk, a folder where
  // the file belongs).
  DataNotCopied,
};

class CCommonService {
public:
  // 32 uppercase hexadecimal characters and a NUL: a hash of the machine's
  // id (/etc/machine-id, or the file $KESTRIMO_MACHINE_ID_FILE names), or of
  // a random id kept as "machine-id" in the settings folder when there is
  // none. The same on every call.
  static bool GetMachineIDEx(WCHAR machineID[33]);

  // The work directory, without a trailing "/"; false (and an empty buffer)
  // when it does not fit count characters with its NUL.
  static bool GetWorkDirectory(TCHAR* directory, WORD count);
  static std::string GetInstalledDataDirectory();
  // Makes the work directory (with its parents) and copies into it every
  // installed data file that it lacks or holds with other content, so a
  // damaged copy is mended by the next start; files that are not installed
  // data (what the program writes) are never touched. For DataNotCopied,
  // uncopied names the first entry that failed (relative to the folders).
  static WorkDirectoryState PrepareWorkDirectory(std::string& uncopied);

  // The version of a game module that this client hosts, named by its file
  // name ("Stonewick.dll", "Stonewick.exe" or "Stonewick"); 0 for a module
  // that is unknown or not installed next to the program. Nothing named
  // here is loaded.
  static DWORD GetModuleVersion(LPCTSTR moduleName);
  // Registers a global hot key for hwnd (WM_HOTKEY with id) from the hot-key
  // control's form: low byte the virtual key, high byte the modifiers (1
  // Shift, 2 Ctrl, 4 Alt). False when the key is taken or cannot be had.
  static bool RegisterHotKey(HWND hwnd, UINT id, WORD hotKey);
};
