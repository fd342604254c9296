#pragma once
// One tab of the view tab bar.

#include "platform/win32/WinTypes.h"

class CWnd;

constexpr BYTE VIEW_ITEM_PLAZA = 0;
constexpr BYTE VIEW_ITEM_ROOM = 1;
constexpr BYTE VIEW_ITEM_GAME_FRAME = 2;

struct tagViewItemInfo {
  CWnd* pItemKey;
  WCHAR szItemTitle[32];
  BYTE cbItemType;
  void* pItemData;
};
