#pragma once
// The skin colour: the hue every skinned picture and colour is turned to,
// and offsets added to their saturation and brightness (0 leaves them).

#include "platform/win32/WinTypes.h"

struct tagSkinRenderInfo {
  WORD wHue = 0;              // 0 to 360
  double dSaturation = 0.0;   // -1 to 1
  double dBrightness = 0.0;   // -1 to 1
};

inline bool operator==(const tagSkinRenderInfo& a, const tagSkinRenderInfo& b) {
  return a.wHue == b.wHue && a.dSaturation == b.dSaturation && a.dBrightness == b.dBrightness;
}
