#pragma once
// The plaza and frame versions that the room logon carries.

#include "platform/win32/WinTypes.h"

class CGlobalUnits {
public:
  CGlobalUnits();
  virtual ~CGlobalUnits();

  virtual DWORD GetPlazaVersion() { return m_dwPlazaVersion; }
  virtual DWORD GetFrameVersion() { return m_dwFrameVersion; }

  // The first instance built; null when none lives.
  static CGlobalUnits* GetInstance() { return m_pGlobalUnits; }

private:
  DWORD m_dwPlazaVersion = 0x01002500;
  DWORD m_dwFrameVersion = 0x01002500;

  static CGlobalUnits* m_pGlobalUnits;
};
