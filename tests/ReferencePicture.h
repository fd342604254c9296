#pragma once
// Compares a window's picture with a reference image kept in the tree
// (tests/reference/<name>.png). On a difference the test fails and the
// actual picture and a difference picture (changed pixels red over a pale
// copy of the reference) are written to reference-diff/ in the working
// directory. With KESTRIMO_UPDATE_REFERENCES=1 set, the actual picture
// replaces the reference instead: tests/reference/update.sh does that on
// purpose and shows what changed.

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/WinHandles.h"

::testing::AssertionResult MatchesReference(HWND window, const std::string& name);
