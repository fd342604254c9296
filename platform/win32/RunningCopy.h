#pragma once
// One copy of the program at a time: the running copy listens on a socket
// ("running-copy", mode 0600, only this user's processes are heard) in a
// folder that every copy finds, and a later copy asks it through that
// socket to come forward instead of starting a second time.

#include "platform/win32/WinHandles.h"
#include "platform/win32/WinTypes.h"

// Listens in folder until StopListeningForLaterCopies (a socket left by a
// copy that ended is replaced). Each request brings window forward
// (restored, activated, raised, with the keyboard); while window is hidden
// and not minimised, this program's topmost shown top-level window comes
// forward instead. False when the socket cannot be made.
bool ListenForLaterCopies(LPCTSTR folder, HWND window);
void StopListeningForLaterCopies();
// Asks the copy listening in folder to come forward and waits a moment for
// it to do so; true when a copy of this user took the request.
bool AskRunningCopyForward(LPCTSTR folder);
