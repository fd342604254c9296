#pragma once
// The outside updater: the program "Patchwell" in the work directory,
// started with the argument "RunByClient" and left to run on its own.
// Only that fixed path is ever started; nothing a server sends names it.

// True when the updater was started; false when the work directory is
// unknown or the file is missing or cannot be run.
bool StartPatchwell();
