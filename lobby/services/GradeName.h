#pragma once
// Names of the playing grades: 2 "9级" up to 10 "1级", 11 "1段" up to
// 19 "9段", 20 "棋圣"; any other value has no name.

#include "platform/mfc/CString.h"

CString GetGradeName(BYTE cbGrade);
