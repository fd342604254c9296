#pragma once
// The channel object that every game frame of a room is handed.

#include "platform/win32/IUnknownEx.h"

constexpr GUID IID_IProcessManager = {0xF5A2E8A6, 0xDB72, 0x4A54, {0xA0, 0xB9, 0xF1, 0x6F, 0x82, 0xB9, 0xA8, 0x53}};

class IProcessManager : public IUnknownEx {
protected:
  ~IProcessManager() = default;
};
