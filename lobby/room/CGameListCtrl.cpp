/*
 * Draws and sorts a list whose rows point at heap records that the control owns. PreSubclassWindow
 * builds the columns and notes the kind of each; the kind then picks a cell's text, drawing and
 * sort rule. InsertGameItem and UpdateGameItem copy the caller's status and user pointers into the
 * record, and the painting code reads the record through the row's item data. DrawItem paints a
 * row and asks GetItemColor, GetCellTextColor and DrawCustomItem for the parts. A changed mode or
 * state starts a short timer, and OnTimer then sorts the rows again.
 */
#include "lobby/room/CGameListCtrl.h"

#include <algorithm>
#include <cstring>

#include "platform/mfc/CBitmap.h"
#include "platform/mfc/CBrush.h"
#include "platform/rosterly/IPlazaRosterly.h"
#include "platform/rosterly/IClientUserItem.h"
#include "lobby/base/FixedText.h"

namespace {

constexpr UINT IDB_GAME_LIST_IMAGE = 230;
constexpr int IMAGE_CX = 20;
constexpr int IMAGE_CY = 18;
constexpr int ROW_HEIGHT = 22;
constexpr COLORREF CELL_FRAME_COLOR = RGB(213, 212, 193);
constexpr COLORREF HOT_FRAME_COLOR = RGB(255, 200, 122);
constexpr COLORREF SELECTED_BACK_COLOR = RGB(246, 225, 177);
constexpr COLORREF RED = RGB(214, 0, 0);
constexpr COLORREF ORANGE = RGB(213, 94, 7);
constexpr COLORREF PURPLE = RGB(144, 29, 197);
constexpr COLORREF BLUE = RGB(6, 125, 175);
constexpr COLORREF GREEN = RGB(4, 167, 0);
constexpr COLORREF GREY = RGB(102, 102, 102);
// A side's text leaves room for a flag in these modes.
constexpr int FLAG_SPACE = 29;

constexpr BYTE MODE_LIVE = 0;
constexpr BYTE MODE_PUZZLE = 1;
constexpr BYTE MODE_GUESS = 2;
constexpr BYTE MODE_MATCH = 3;
constexpr BYTE MODE_LECTURE = 4;
constexpr BYTE MODE_RATED = 5;
constexpr BYTE MODE_PRACTICE = 6;

struct tagColumnInfo {
  LPCWSTR heading;
  int width;
  BYTE kind;
  bool centred;
};

// The order matters beyond the layout: GetCellTextColor tests column positions 4 to 7 and OnTimer
// sorts with GameColumnTable as the column, so each entry has to stay at the index equal to its
// kind. The kinds go into a 32-entry array, which bounds the number of columns.
constexpr tagColumnInfo kColumns[] = {
    {u"", 20, GameColumnLock, false},         {u"", 20, GameColumnMark, false},
    {u"棋室", 35, GameColumnTable, true},     {u"人数", 35, GameColumnPeople, true},
    {u"类型", 50, GameColumnMode, true},      {u"棋手", 200, GameColumnFirstSide, false},
    {u"棋手", 200, GameColumnSecondSide, false}, {u"状态", 35, GameColumnState, true},
    {u"信息", 200, GameColumnInfo, false},
};

constexpr LPCWSTR kModeNames[] = {u"直播", u"习题", u"竞猜", u"比赛", u"讲解", u"段位", u"练习", u"联棋"};
constexpr LPCWSTR kStateNames[] = {u"等待", u"进行", u"复盘", u"结束", u"空闲"};

CImageList& SharedImageList() {
  static CImageList images;
  // The list is filled once, when it is created, and shared from then on. Add cuts the strip into
  // pieces 20 pixels wide, so an image's index is its place from the left, and magenta pixels
  // become transparent. If the bitmap does not load, the handle exists all the same, so the list
  // stays empty and is not filled by a later call.
  if (images.GetSafeHandle() == nullptr && images.Create(IMAGE_CX, IMAGE_CY, ILC_COLOR32 | ILC_MASK, 0, 0)) {
    CBitmap strip;
    if (strip.LoadBitmap(IDB_GAME_LIST_IMAGE))
      images.Add(&strip, RGB(255, 0, 255));
  }
  return images;
}

CString PlayerNameOf(const tagTableStatus& status, WORD chair) {
  return FixedText(status.szPlayerName[chair], TABLE_NAME_LENGTH);
}

LONG RatingOf(IClientUserItem* user) {
  return user != nullptr ? user->GetRatingScore() : 0;
}

BYTE GradeOf(IClientUserItem* user) {
  return user != nullptr ? user->GetScoreByte() : 0;
}

int Greater(long long a, long long b) { return a > b ? 1 : -1; }

// Mode, then game state: larger values sort later whatever the direction.
int CompareGroup(const tagTableStatus& a, const tagTableStatus& b) {
  // The mode decides first and the state only breaks ties: mode 0 in state 3 comes before mode 3
  // in state 0.
  if (a.cbTableMode != b.cbTableMode)
    return a.cbTableMode > b.cbTableMode ? 1 : -1;
  if (a.cbGameState != b.cbGameState)
    return a.cbGameState > b.cbGameState ? 1 : -1;
  return 0;
}

COLORREF StrengthColor(LONG rating, int grade, COLORREF rowColor) {
  // The tests run from the top down and the first limit reached wins: grade 14 with rating 3000
  // passes over red and orange and gives purple, while a rating of 5001 is red at whatever grade.
  // Grade 0 keeps the row's colour.
  if (rating > 5000 || grade >= 19)
    return RED;
  if (grade >= 16)
    return ORANGE;
  if (grade >= 13)
    return PURPLE;
  if (grade >= 10)
    return BLUE;
  if (grade >= 7)
    return GREEN;
  if (grade >= 1)
    return GREY;
  return rowColor;
}

bool ShowsFlags(BYTE mode) { return mode == MODE_LIVE || mode == MODE_GUESS; }
bool IsLectureMode(BYTE mode) { return mode == MODE_LECTURE || mode == MODE_PUZZLE; }

void DrawImage(CDC* dc, int image, int x, int y) {
  SharedImageList().Draw(dc, image, CPoint(x, y), ILD_TRANSPARENT);
}

} // namespace

CGameListCtrl::CGameListCtrl() {
  GetHeaderCtrl()->SetLockCount(5);
  GetHeaderCtrl()->SetItemHeight(130);
}

CGameListCtrl::~CGameListCtrl() {
  for (int i = 0; i < m_GameItemArray.m_nElementCount; ++i)
    delete m_GameItemArray.GetAt(i);
  m_GameItemArray.RemoveAll();
}

void CGameListCtrl::PreSubclassWindow() {
  CSkinListCtrl::PreSubclassWindow();
  SetImageList(&SharedImageList(), LVSIL_SMALL);
  m_wColumnCount = 0;
  for (const tagColumnInfo& column : kColumns) {
    InsertColumn(m_wColumnCount, column.heading, LVCFMT_CENTER, column.width);
    m_cbColumnKind[m_wColumnCount] = column.kind;
    if (column.centred)
      SetTextAlignment(m_wColumnCount, 1);
    ++m_wColumnCount;
  }
  SetRowHeight(ROW_HEIGHT);
}

tagGameListItem* CGameListCtrl::FindRow(WORD table) const {
  for (int i = 0; i < m_GameItemArray.m_nElementCount; ++i)
    if (m_GameItemArray.GetAt(i)->wTableID == table)
      return m_GameItemArray.GetAt(i);
  return nullptr;
}

const tagGameListItem* CGameListCtrl::SearchGameItem(WORD table) const { return FindRow(table); }

void CGameListCtrl::BuildNameTexts(tagGameListItem& item) const {
  IGameLevelParser* parser = m_pIGameListFrameSink != nullptr ? m_pIGameListFrameSink->GetGameLevelParser() : nullptr;
  for (WORD chair = 0; chair < TABLE_CHAIR_COUNT; ++chair) {
    IClientUserItem* user = item.pIClientUserItem[chair];
    // An empty chair is skipped and keeps the text it had; UpdateGameItem relies on this to go on
    // showing players who have left.
    if (user == nullptr || m_pIGameListFrameSink == nullptr)
      continue;
    const LPCWSTR level = parser != nullptr ? parser->GetLevelDescribe(user) : nullptr;
    const LPCWSTR nick = user->GetNickName();
    CString text;
    // Even chairs belong to the left side and put the name before the level, odd chairs the level
    // before the name, so the levels of both sides face the middle.
    if (chair % 2 == 0)
      text.Format(u"%s %s", nick != nullptr ? nick : u"", level != nullptr ? level : u"");
    else
      text.Format(u"%s %s", level != nullptr ? level : u"", nick != nullptr ? nick : u"");
    CopyFixedText(item.szNameText[chair], GAME_LIST_NAME_LENGTH, text);
  }
}

void CGameListCtrl::InsertGameItem(const tagGameListItem* source) {
  if (source == nullptr)
    return;
  // The braces zero the name texts, so chairs without a user start out empty. The source may go
  // after the call and its own name texts are not taken over, but the users it points to are not
  // copied and must live as long as the record refers to them.
  auto* item = new tagGameListItem{};
  item->wTableID = source->wTableID;
  std::memcpy(&item->TableStatus, &source->TableStatus, sizeof item->TableStatus);
  std::copy(std::begin(source->pIClientUserItem), std::end(source->pIClientUserItem), item->pIClientUserItem);
  BuildNameTexts(*item);
  try {
    m_GameItemArray.Add(item);
  } catch (...) {
    delete item;
    throw;
  }
  // The row gets the same pointer that the array holds, which is why updates change the record in
  // place instead of replacing it.
  InsertDataItem(item);
}

void CGameListCtrl::UpdateGameItem(const tagGameListItem* source) {
  tagGameListItem* item = source != nullptr ? FindRow(source->wTableID) : nullptr;
  if (item == nullptr)
    return;
  const BYTE mode = item->TableStatus.cbTableMode;
  const BYTE state = item->TableStatus.cbGameState;
  // One seated user is enough to have the names built anew. When a playing table loses its last
  // user, the memset is skipped, BuildNameTexts finds nobody, and the old names stay until the
  // table is free or somebody sits down.
  const bool anyUser = std::any_of(std::begin(source->pIClientUserItem), std::end(source->pIClientUserItem),
                                   [](IClientUserItem* user) { return user != nullptr; });
  // Without anybody seated, a table in use keeps showing who played there.
  if (source->TableStatus.cbGameState == TABLE_STATE_FREE || anyUser)
    std::memset(item->szNameText, 0, sizeof item->szNameText);
  std::memcpy(&item->TableStatus, &source->TableStatus, sizeof item->TableStatus);
  std::copy(std::begin(source->pIClientUserItem), std::end(source->pIClientUserItem), item->pIClientUserItem);
  BuildNameTexts(*item);
  UpdateDataItem(item);
  // SetTimer with an id already in use restarts that timer, so changes that follow each other
  // within 100 ms end in one sort. Without a window there is no timer and no sort.
  if ((mode != item->TableStatus.cbTableMode || state != item->TableStatus.cbGameState) && m_hWnd != nullptr)
    SetTimer(IDI_SORT_TIMER, TIME_SORT_DELAY, nullptr);
}

void CGameListCtrl::DeleteAllDataItems() {
  for (int i = 0; i < m_GameItemArray.m_nElementCount; ++i) {
    delete m_GameItemArray.GetAt(i);
    m_GameItemArray.ElementAt(i) = nullptr;
  }
  m_GameItemArray.RemoveAll();
  if (m_hWnd != nullptr)
    DeleteAllItems();
}

void CGameListCtrl::OnTimer(UINT_PTR id) {
  if (id != IDI_SORT_TIMER) {
    CSkinListCtrl::OnTimer(id);
    return;
  }
  // Windows timers repeat, so this one is stopped first and fires once per request.
  KillTimer(IDI_SORT_TIMER);
  m_bAscendSort = true;
  // The parameter may live on the stack because SortItems returns only after the sort is finished.
  // The rows go back to ascending table numbers within each mode and state, whatever column was
  // sorted before.
  tagSortParameter parameter{TRUE, GameColumnTable, this};
  SortItems(&CSkinListCtrl::SortFunction, reinterpret_cast<DWORD_PTR>(&parameter));
}

int CGameListCtrl::SortItemData(LPARAM lParam1, LPARAM lParam2, WORD wColumnIndex, bool bAscendSort) {
  const auto* a = reinterpret_cast<const tagGameListItem*>(lParam1);
  const auto* b = reinterpret_cast<const tagGameListItem*>(lParam2);
  if (a == nullptr || b == nullptr)
    return 0;
  // The group is decided before the column and returned as it is, so a descending sort turns rows
  // around only among tables of equal mode and state.
  if (const int group = CompareGroup(a->TableStatus, b->TableStatus); group != 0)
    return group;
  const BYTE kind = wColumnIndex < m_wColumnCount ? m_cbColumnKind[wColumnIndex] : BYTE(0xFF);
  int order = 0;
  switch (kind) {
  case GameColumnLock: order = Greater(a->TableStatus.cbLockState, b->TableStatus.cbLockState); break;
  case GameColumnMark: order = Greater(a->TableStatus.cbTableMark, b->TableStatus.cbTableMark); break;
  case GameColumnPeople: order = Greater(a->TableStatus.wPeopleCount, b->TableStatus.wPeopleCount); break;
  case GameColumnState: order = Greater(a->TableStatus.cbGameState, b->TableStatus.cbGameState); break;
  case GameColumnFirstSide:
  case GameColumnSecondSide: {
    const WORD chair = kind == GameColumnFirstSide ? 0 : 1;
    IClientUserItem* userA = a->pIClientUserItem[chair];
    IClientUserItem* userB = b->pIClientUserItem[chair];
    if (userA == nullptr || userB == nullptr)
      return 1;
    order = Greater(RatingOf(userA), RatingOf(userB));
    break;
  }
  case GameColumnTable: return Greater(a->wTableID, b->wTableID);
  case GameColumnMode: return Greater(a->TableStatus.cbTableMode, b->TableStatus.cbTableMode);
  default: return CSkinListCtrl::SortItemData(lParam1, lParam2, wColumnIndex, bAscendSort);
  }
  return bAscendSort ? order : -order;
}

CString CGameListCtrl::LevelNameOf(BYTE grade) const {
  IGameLevelParser* parser = m_pIGameListFrameSink != nullptr ? m_pIGameListFrameSink->GetGameLevelParser() : nullptr;
  const LPCWSTR name = parser != nullptr ? parser->GetLevelName(grade) : nullptr;
  return name != nullptr ? CString(name) : CString();
}

CString CGameListCtrl::SideText(const tagGameListItem& item, WORD chair) const {
  const CString nameText = FixedText(item.szNameText[chair], GAME_LIST_NAME_LENGTH);
  const CString player = PlayerNameOf(item.TableStatus, chair);
  const bool firstSide = chair % 2 == 0;
  CString text;
  // Two sources compete: the name text built from the seated user and the player name in the table
  // status. Chairs 0 and 1 prefer the name text; chairs 2 and 3 use it only when the status has no
  // name. Otherwise the status name is joined with the level name of its grade, name first on even
  // chairs.
  if (player.IsEmpty() || (chair < 2 && !nameText.IsEmpty()))
    return nameText;
  const CString level = LevelNameOf(item.TableStatus.cbPlayerGrade[chair]);
  text.Format(u"%s %s", (firstSide ? player : level).GetString(), (firstSide ? level : player).GetString());
  return text;
}

void CGameListCtrl::ConstructString(void* pItemData, WORD wColumnIndex, LPWSTR pszString, WORD wMaxCount) {
  const auto* item = static_cast<const tagGameListItem*>(pItemData);
  if (item == nullptr || pszString == nullptr || wColumnIndex >= m_wColumnCount)
    return;
  const tagTableStatus& status = item->TableStatus;
  CString text;
  // A free table gives an empty text in each column, so its row looks blank although the record
  // stays in the list.
  if (status.cbGameState == TABLE_STATE_FREE) {
    CopyFixedText(pszString, wMaxCount, text);
    return;
  }
  const bool fourChairs = status.cbTableMode == TABLE_MODE_FOUR_CHAIRS;
  switch (m_cbColumnKind[wColumnIndex]) {
  case GameColumnLock:
  case GameColumnMark: break;
  // Table ids count from 0 and the display from 1: id 0 shows as 1.
  case GameColumnTable: text.Format(u"%d", item->wTableID + 1); break;
  case GameColumnPeople: text.Format(u"%d", status.wPeopleCount); break;
  case GameColumnMode:
    if (status.cbTableMode < std::size(kModeNames))
      text = kModeNames[status.cbTableMode];
    break;
  case GameColumnFirstSide:
    // Chairs 0 and 2 form the left side, chairs 1 and 3 the right. With four chairs both names of
    // a side share one cell, three spaces apart; the spaces at the inner edge lie where
    // DrawCustomItem draws the image between the sides.
    text = SideText(*item, 0);
    if (fourChairs)
      text += u"   " + SideText(*item, 2);
    text += u"   ";
    break;
  case GameColumnSecondSide:
    text = u"   " + SideText(*item, 1);
    if (fourChairs)
      text += u"   " + SideText(*item, 3);
    break;
  case GameColumnState:
    if (status.cbGameState < std::size(kStateNames))
      text = kStateNames[status.cbGameState];
    break;
  case GameColumnInfo: text = FixedText(status.szTableInfo, TABLE_INFO_LENGTH); break;
  default: CSkinListCtrl::ConstructString(pItemData, wColumnIndex, pszString, wMaxCount); return;
  }
  CopyFixedText(pszString, wMaxCount, text);
}

void CGameListCtrl::GetItemColor(LPDRAWITEMSTRUCT lpDrawItemStruct, COLORREF& crColorText, COLORREF& crColorBack) {
  const auto* item = reinterpret_cast<const tagGameListItem*>(lpDrawItemStruct->itemData);
  if (item == nullptr)
    return;
  const tagTableStatus& status = item->TableStatus;
  // A free row returns before the selection test, so it keeps the list's background even when
  // selected, and its text colour stays as the caller set it.
  if (status.cbGameState == TABLE_STATE_FREE) {
    crColorBack = GAME_LIST_BACK_COLOR;
    return;
  }
  crColorText = status.cbGameState == TABLE_STATE_PLAYING ? RGB(0, 0, 0) : GREY;
  switch (status.cbTableMode) {
  case MODE_RATED:
  case MODE_PRACTICE:
  case TABLE_MODE_FOUR_CHAIRS: crColorBack = GAME_LIST_BACK_COLOR; break;
  case MODE_LIVE:
  case MODE_PUZZLE:
  case MODE_GUESS:
  case MODE_MATCH: crColorBack = RGB(224, 232, 239); break;
  case MODE_LECTURE: crColorBack = RGB(207, 217, 227); break;
  default: break;
  }
  if (lpDrawItemStruct->itemState & ODS_SELECTED)
    crColorBack = SELECTED_BACK_COLOR;
}

COLORREF CGameListCtrl::GetCellTextColor(const tagGameListItem& item, int column, COLORREF rowColor) {
  const tagTableStatus& status = item.TableStatus;
  if (column == 4) {
    switch (status.cbTableMode) {
    case MODE_LIVE:
    case MODE_PUZZLE:
    case MODE_GUESS: return ORANGE;
    case MODE_MATCH: return RED;
    case MODE_LECTURE: return PURPLE;
    case MODE_RATED:
    case MODE_PRACTICE:
    case TABLE_MODE_FOUR_CHAIRS: return RGB(0, 0, 0);
    default: return rowColor;
    }
  }
  if (column == 5 || column == 6) {
    // Column 5 reads chairs 0 and 2, column 6 chairs 1 and 3. A lone user is judged by his own
    // values; two are averaged with integer division, so grades 17 and 14 give 15, which is purple
    // as long as the average rating is not above 5000.
    IClientUserItem* first = item.pIClientUserItem[column - 5];
    IClientUserItem* second = item.pIClientUserItem[column - 3];
    if (first == nullptr)
      std::swap(first, second);
    if (first == nullptr)
      return rowColor;
    if (second == nullptr)
      return StrengthColor(RatingOf(first), GradeOf(first), rowColor);
    return StrengthColor((RatingOf(first) + RatingOf(second)) / 2, (GradeOf(first) + GradeOf(second)) / 2, rowColor);
  }
  if (column == 7) {
    switch (status.cbGameState) {
    case TABLE_STATE_WAITING:
    case TABLE_STATE_FREE: return GREEN;
    case TABLE_STATE_PLAYING: return RED;
    case TABLE_STATE_REVIEW: return ORANGE;
    case TABLE_STATE_ENDED: return GREY;
    default: return rowColor;
    }
  }
  return rowColor;
}

void CGameListCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  const auto* item = reinterpret_cast<const tagGameListItem*>(lpDrawItemStruct->itemData);
  CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
  COLORREF text = kDefaultTextColor;
  COLORREF back = kDefaultBackColor;
  GetItemColor(lpDrawItemStruct, text, back);
  dc->SetBkColor(back);
  dc->SetTextColor(text);
  CRect clip;
  dc->GetClipBox(&clip);
  const int row = int(lpDrawItemStruct->itemID);
  const CRect rowRect(lpDrawItemStruct->rcItem);
  // The row's colours are set before SaveDC, so RestoreDC takes back the cells' text colours and
  // the transparent mode but leaves the row's colours in place.
  const int saved = dc->SaveDC();
  dc->SetBkMode(TRANSPARENT);
  CHeaderCtrl* header = GetHeaderCtrl();
  const int columns = header->m_hWnd != nullptr ? header->GetItemCount() : 0;
  CBrush frame(CELL_FRAME_COLOR);
  for (int column = 0; column < columns; ++column) {
    CRect cell;
    if (!GetSubItemRect(row, column, LVIR_BOUNDS, cell))
      continue;
    cell.top = rowRect.top;
    cell.bottom = rowRect.bottom;
    // Columns are taken to run from left to right, so the first one beyond the clip box ends the
    // loop, while one before it is merely skipped.
    if (cell.left >= clip.right)
      break;
    if (cell.right <= clip.left)
      continue;
    dc->FillSolidRect(&cell, back);
    dc->FrameRect(&cell, &frame);
    dc->SetTextColor(item != nullptr ? GetCellTextColor(*item, column, text) : text);
    DrawCustomItem(dc, lpDrawItemStruct, cell, column);
  }
  // The hover frame comes after the cells, whose fills would otherwise cover it.
  if (row == m_nHoverItem) {
    CBrush hot(HOT_FRAME_COLOR);
    dc->FrameRect(&rowRect, &hot);
  }
  dc->RestoreDC(saved);
}

void CGameListCtrl::DrawCustomItem(CDC* pDC, LPDRAWITEMSTRUCT lpDrawItemStruct, CRect& rcSubItem, int nColumnIndex) {
  const auto* item = reinterpret_cast<const tagGameListItem*>(lpDrawItemStruct->itemData);
  if (item == nullptr || nColumnIndex < 0 || nColumnIndex >= m_wColumnCount ||
      item->TableStatus.cbGameState == TABLE_STATE_FREE)
    return;
  const tagTableStatus& status = item->TableStatus;
  const UINT textFormat = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
  const CString cellText = GetItemText(int(lpDrawItemStruct->itemID), nColumnIndex);
  CRect area = rcSubItem;
  switch (m_cbColumnKind[nColumnIndex]) {
  // The lock state is itself the image index, and the marks follow from image 4 on: mark 2 draws
  // image 6.
  case GameColumnLock: DrawImage(pDC, status.cbLockState, rcSubItem.left, rcSubItem.top + 1); break;
  case GameColumnMark:
    if (!IsLectureMode(status.cbTableMode))
      DrawImage(pDC, status.cbTableMark + 4, rcSubItem.left, rcSubItem.top + 1);
    break;
  case GameColumnFirstSide:
    DrawImage(pDC, IsLectureMode(status.cbTableMode) ? GAME_IMAGE_LECTURE_LEFT : GAME_IMAGE_VERSUS_LEFT,
              rcSubItem.right - IMAGE_CX, rcSubItem.top);
    if (ShowsFlags(status.cbTableMode))
      area.right -= FLAG_SPACE;
    pDC->DrawText(cellText, &area, DT_RIGHT | textFormat);
    break;
  case GameColumnSecondSide:
    DrawImage(pDC, IsLectureMode(status.cbTableMode) ? GAME_IMAGE_LECTURE_RIGHT : GAME_IMAGE_VERSUS_RIGHT,
              rcSubItem.left, rcSubItem.top);
    if (ShowsFlags(status.cbTableMode))
      area.left += FLAG_SPACE;
    pDC->DrawText(cellText, &area, DT_LEFT | textFormat);
    break;
  case GameColumnInfo: {
    // icons counts the images drawn so far and sets the offset 20 * icons + 4: the text starts at
    // 4 with none, at 24 with one and at 44 with both. The activity number is added to 10, so 1
    // draws image 11, and 0 means no image.
    int icons = 0;
    const bool rated = status.cbTableMode == MODE_MATCH || status.cbTableMode == MODE_RATED ||
                       status.cbTableMode == MODE_PRACTICE || status.cbTableMode == TABLE_MODE_FOUR_CHAIRS;
    if (rated && status.cbGameState == TABLE_STATE_PLAYING) {
      if (status.cbActivityIcon != 0) {
        DrawImage(pDC, GAME_IMAGE_ACTIVITY + status.cbActivityIcon, rcSubItem.left + 4, rcSubItem.top + 1);
        icons = 1;
      }
      if (status.dwTableFlags & 0x01) {
        DrawImage(pDC, GAME_IMAGE_SHIELD, rcSubItem.left + 20 * icons + 4, rcSubItem.top);
        ++icons;
      }
    }
    area.left += 20 * icons + 4;
    pDC->DrawText(cellText, &area, DT_LEFT | textFormat);
    break;
  }
  default: CSkinListCtrl::DrawCustomItem(pDC, lpDrawItemStruct, rcSubItem, nColumnIndex); break;
  }
}

BOOL CGameListCtrl::OnEraseBkgnd(CDC* dc) {
  if (GetHeaderCtrl()->m_hWnd == nullptr)
    return CSkinListCtrl::OnEraseBkgnd(dc);
  CRect client;
  GetClientRect(&client);
  // The fill also covers the area below the last row, and TRUE tells Windows that the background
  // is done.
  dc->FillSolidRect(&client, GetBkColor());
  return TRUE;
}

void CGameListCtrl::OnMouseLeave() {
  CSkinListCtrl::OnMouseLeave();
  if (m_pIGameListFrameSink != nullptr)
    m_pIGameListFrameSink->OnGameItemLeave();
}
