#pragma once
// The open and save file dialogs: a modal window built from the standard
// controls, with a folder view, a name edit, a type filter and the
// questions for a missing file or one to be replaced.

#include "platform/win32/WinHandles.h"

struct OPENFILENAMEW {
  DWORD lStructSize;
  HWND hwndOwner;
  // Pairs of "description\0pattern\0", ended by one more "\0"; a pattern may
  // hold several globs joined by ';'.
  LPCWSTR lpstrFilter;
  // 1-based index of the type chosen at the start; the chosen type on return.
  DWORD nFilterIndex;
  // In: a start name or path (may be empty); out: the chosen path.
  LPWSTR lpstrFile;
  DWORD nMaxFile;
  // The start folder; null or missing: the folder of lpstrFile, else the
  // current directory.
  LPCWSTR lpstrInitialDir;
  // The caption; null gives "Open" or "Save As".
  LPCWSTR lpstrTitle;
  DWORD Flags;
  // Offsets into lpstrFile of the name and of its extension (0: none).
  WORD nFileOffset;
  WORD nFileExtension;
  // A name typed without an extension gets the chosen type's extension,
  // or this one when the type has none of its own; null: nothing is added.
  LPCWSTR lpstrDefExt;
};

constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// Controls of the dialog, for tests that answer it.
constexpr int FILE_DIALOG_FOLDER_TEXT = 0x0440;
constexpr int FILE_DIALOG_UP = 0x0441;
constexpr int FILE_DIALOG_FOLDER_LIST = 0x0460;
constexpr int FILE_DIALOG_TYPE_COMBO = 0x0470;
constexpr int FILE_DIALOG_NAME_EDIT = 0x0480;

// TRUE with the chosen path; FALSE when cancelled or when the path does not
// fit lpstrFile.
BOOL GetOpenFileNameW(OPENFILENAMEW* ofn);
BOOL GetSaveFileNameW(OPENFILENAMEW* ofn);
