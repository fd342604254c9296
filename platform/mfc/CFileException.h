#pragma once
// Why a CFile could not be opened. CFile::Open fills one instead of throwing.

#include "platform/win32/WinTypes.h"

class CFileException {
public:
  enum Cause {
    none = 0,
    genericException,
    fileNotFound,
    badPath,
    accessDenied,
    diskFull,
  };

  int m_cause = none;
  // The errno value behind the cause, 0 when there is none.
  LONG m_lOsError = 0;
};
