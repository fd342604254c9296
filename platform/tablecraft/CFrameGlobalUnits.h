#pragma once
// Components that the program registers for every game frame (the level
// parser and the like), looked up by kind, interface id and version.

#include <string>

#include "platform/win32/WinTypes.h"

class IGameLevelParser;

// The room's level parser, as the frame's global module of kind 4.
constexpr WORD GLOBAL_MODULE_LEVEL_PARSER = 4;
inline constexpr char IID_IGameLevelParser[] = "{12823198-27B6-46C5-9C2C-9C370858BFFA}";
constexpr DWORD VERSION_GAME_LEVEL_PARSER = 0x01010100;

class CFrameGlobalUnits {
public:
  static void RegisterGlobalModule(WORD kind, const char* interfaceID, DWORD version, void* module);
  static void RevokeGlobalModule(WORD kind);
  // Null when nothing of that kind is registered, or for another interface
  // id or an older version.
  static void* QueryGlobalModule(WORD kind, const char* interfaceID, DWORD version);
};
