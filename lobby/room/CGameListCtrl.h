#pragma once
// The room's table list: one row per table of the grid with its number,
// people count, kind, both sides' players, the game state and an info
// text. Rows are grouped by kind and state and re-sorted shortly after a
// table changes its kind or state.

#include "containers/CDArray.h"
#include "lobby/room/IGameListFrameSink.h"
#include "lobby/room/ITableView.h"
#include "platform/frameloom/CSkinListCtrl.h"
#include "platform/mfc/CImageList.h"

constexpr UINT IDC_GAME_LIST = 1281;
constexpr UINT_PTR IDI_SORT_TIMER = 122;
constexpr UINT TIME_SORT_DELAY = 100;
constexpr int GAME_LIST_NAME_LENGTH = 32;
constexpr COLORREF GAME_LIST_BACK_COLOR = RGB(223, 222, 203);

// What a column shows.
enum GameListColumnKind : BYTE {
  GameColumnLock = 0,
  GameColumnMark = 1,
  GameColumnTable = 2,
  GameColumnPeople = 3,
  GameColumnMode = 4,
  GameColumnFirstSide = 5,
  GameColumnSecondSide = 6,
  GameColumnState = 7,
  GameColumnInfo = 8,
};

// Images of the shared list.
constexpr int GAME_IMAGE_SHIELD = 9;
constexpr int GAME_IMAGE_ACTIVITY = 10;
constexpr int GAME_IMAGE_VERSUS_LEFT = 13;
constexpr int GAME_IMAGE_VERSUS_RIGHT = 14;
constexpr int GAME_IMAGE_LECTURE_LEFT = 15;
constexpr int GAME_IMAGE_LECTURE_RIGHT = 16;

struct tagGameListItem {
  WORD wTableID;
  IClientUserItem* pIClientUserItem[TABLE_CHAIR_COUNT];
  WCHAR szNameText[TABLE_CHAIR_COUNT][GAME_LIST_NAME_LENGTH];
  tagTableStatus TableStatus;
};

class CGameListCtrl : public CSkinListCtrl {
public:
  CGameListCtrl();
  ~CGameListCtrl() override;

  void SetGameListFrameSink(IGameListFrameSink* sink) { m_pIGameListFrameSink = sink; }

  void InsertGameItem(const tagGameListItem* source);
  void UpdateGameItem(const tagGameListItem* source);
  // Frees every row.
  void DeleteAllDataItems();
  // The row of a table, null when none.
  const tagGameListItem* SearchGameItem(WORD table) const;
  WORD GetColumnCount() const { return m_wColumnCount; }

  // Cell text colour of a column, given the row's text colour.
  static COLORREF GetCellTextColor(const tagGameListItem& item, int column, COLORREF rowColor);

  void PreSubclassWindow() override;
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  int SortItemData(LPARAM lParam1, LPARAM lParam2, WORD wColumnIndex, bool bAscendSort) override;
  void ConstructString(void* pItemData, WORD wColumnIndex, LPWSTR pszString, WORD wMaxCount) override;
  void GetItemColor(LPDRAWITEMSTRUCT lpDrawItemStruct, COLORREF& crColorText, COLORREF& crColorBack) override;
  void DrawCustomItem(CDC* pDC, LPDRAWITEMSTRUCT lpDrawItemStruct, CRect& rcSubItem, int nColumnIndex) override;

protected:
  void OnTimer(UINT_PTR id) override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnMouseLeave() override;

private:
  tagGameListItem* FindRow(WORD table) const;
  void BuildNameTexts(tagGameListItem& item) const;
  CString LevelNameOf(BYTE grade) const;
  // What a side column shows of one chair.
  CString SideText(const tagGameListItem& item, WORD chair) const;

  WORD m_wColumnCount = 0;
  BYTE m_cbColumnKind[32] = {};
  CDArray<tagGameListItem*> m_GameItemArray;
  IGameListFrameSink* m_pIGameListFrameSink = nullptr;
};
