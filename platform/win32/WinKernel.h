#pragma once
// Kernel objects the lobby's start-up uses: named mutexes, files opened with
// share modes, and a few path calls. "\" in paths counts as "/".
//
// A named mutex is an advisory lock on the file "<settings folder>/locks/
// <name>.mutex", so it is seen by every process of the user; a wait can only
// try (timeout 0). A file opened with a share mode that lacks FILE_SHARE_READ
// takes an exclusive lock on the file; another such open, in this process
// or another, fails with ERROR_SHARING_VIOLATION. Locks go with the handle.

#include "platform/win32/WinHandles.h"

inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(-1);
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
// A symbolic link (not followed).
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;

constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;

DWORD GetLastError();
void SetLastError(DWORD error);

// Null on failure. The mutex is never owned at creation here.
HANDLE CreateMutexW(void* attributes, BOOL initialOwner, LPCTSTR name);
BOOL ReleaseMutex(HANDLE mutex);
// Only a timeout of 0 (try at once) is supported for mutexes.
DWORD WaitForSingleObject(HANDLE object, DWORD timeoutMs);

// CREATE_ALWAYS or OPEN_EXISTING; INVALID_HANDLE_VALUE on failure.
HANDLE CreateFileW(LPCTSTR path, DWORD access, DWORD shareMode, void* security, DWORD disposition, DWORD attributes,
                   HANDLE templateFile);
BOOL CloseHandle(HANDLE object);

DWORD GetFileAttributesW(LPCTSTR path);
// The folder is the user's own (mode 0700), as the settings folders are.
BOOL CreateDirectoryW(LPCTSTR path, void* security);
// Only an empty directory is removed.
BOOL RemoveDirectoryW(LPCTSTR path);
BOOL DeleteFileW(LPCTSTR path);
BOOL SetCurrentDirectoryW(LPCTSTR path);
