// One window with a sorted report list, an expanded tree and a rich edit
// with coloured and linked runs, written as a PNG for a person to look at.

#include <filesystem>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CImageList.h"
#include "platform/mfc/CListCtrl.h"
#include "platform/mfc/CRichEditCtrl.h"
#include "platform/mfc/CTreeCtrl.h"
#include "platform/win32/SurfacePng.h"
#include "platform/win32/ControlTheme.h"
#include "tests/controls/ControlTestWindow.h"

namespace {

// Fills a report list, a tree and a rich edit in one parent window, saves the window as a PNG and
// checks the sort and the selection colour. The player table feeds the list, and each row keeps
// its table index as item data, which the sort callback uses to find the rating. MakeIcons draws
// the image list shared by the list and the tree. All content goes in before the redraw and pump
// that precede the capture.
struct Player {
  const char16_t* name;
  int rating;
  const char16_t* room;
};
const Player kPlayers[] = {
    {u"Wanderer", 2310, u"Renju hall 1"}, {u"Stonecutter", 1980, u"Renju hall 2"},
    {u"Lotus", 2475, u"Practice"},        {u"北风", 2150, u"棋室 3"},
    {u"Quietwater", 1765, u"Renju hall 1"}, {u"Ember", 2020, u"Match room"},
};

// The arguments are item data, here indexes into kPlayers, not row numbers. A positive result puts
// a after b: for Wanderer and Lotus it is 2475 - 2310 = 165, so Lotus comes first.
int ByRatingDescending(LPARAM a, LPARAM b, LPARAM) { return kPlayers[b].rating - kPlayers[a].rating; }

// Three 16×16 icons: a disc of each colour on the key colour.
void MakeIcons(CImageList& icons) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap strip;
  strip.CreateBitmap(48, 16, 1, 32, nullptr);
  CBitmap* old = dc.SelectObject(&strip);
  // A bitmap created without bits has undefined content, so the whole strip gets the key colour
  // first.
  dc.FillSolidRect(0, 0, 48, 16, RGB(255, 0, 255));
  const COLORREF colors[] = {RGB(40, 40, 40), RGB(235, 235, 235), RGB(200, 60, 40)};
  for (int i = 0; i < 3; ++i) {
    CBrush brush(colors[i]);
    CPen pen(PS_SOLID, 1, RGB(90, 90, 90));
    CBrush* oldBrush = dc.SelectObject(&brush);
    CPen* oldPen = dc.SelectObject(&pen);
    // Each disc stays two pixels inside its cell: 2 to 14, 18 to 30 and 34 to 46.
    dc.Ellipse(i * 16 + 2, 2, i * 16 + 14, 14);
    // The old objects go back before the brush and pen are destroyed at the end of the pass, since
    // GDI objects must not be deleted while selected.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
  }
  // A bitmap can be selected into only one DC at a time, so the strip is released before the image
  // list reads it.
  dc.SelectObject(old);
  icons.Create(16, 16, ILC_COLOR32 | ILC_MASK, 3, 0);
  // The 48 pixel strip is cut into three 16 pixel images, with the key colour masked out.
  icons.Add(&strip, RGB(255, 0, 255));
}

class ScreenshotTest : public ControlTest {};

TEST_F(ScreenshotTest, ListTreeAndRichEditInOneWindow) {
  parent.MoveWindow(100, 100, 760, 420);
  // Declared before the list and the tree, which use it, so it is destroyed after them.
  CImageList icons;
  MakeIcons(icons);

  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, CRect(200, 10, 750, 190),
                          &parent, 1));
  list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  list.SetImageList(&icons, LVSIL_SMALL);
  list.InsertColumn(0, u"Player", LVCFMT_LEFT, 170);
  list.InsertColumn(1, u"Rating", LVCFMT_CENTER, 90);
  list.InsertColumn(2, u"Room", LVCFMT_LEFT, 200);
  for (int i = 0; i < int(std::size(kPlayers)); ++i) {
    const int at = list.InsertItem(i, kPlayers[i].name, i % 2);
    const std::string rating = std::to_string(kPlayers[i].rating);
    // Digits are plain ASCII, so widening them one by one gives valid UTF-16.
    list.SetItemText(at, 1, std::u16string(rating.begin(), rating.end()).c_str());
    list.SetItemText(at, 2, kPlayers[i].room);
    list.SetItemData(at, DWORD_PTR(i));
  }
  list.SortItems(ByRatingDescending, 0);
  // Set after the sort, so row 1 is the second best player, Wanderer.
  list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);

  CTreeCtrl tree;
  ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS, CRect(10, 10, 190, 410),
                          &parent, 2));
  tree.SetImageList(&icons, TVSIL_NORMAL);
  tree.SetItemHeight(22);
  HTREEITEM renju = tree.InsertItem(u"Renju", 0, 0);
  tree.SetItemState(renju, TVIS_BOLD, TVIS_BOLD);
  HTREEITEM hall = tree.InsertItem(u"Hall [ 120 ]", 2, 2, renju);
  tree.InsertItem(u"Hall 1 [ 64 ]", 1, 1, hall);
  tree.InsertItem(u"Hall 2 [ 56 ]", 1, 1, hall);
  tree.InsertItem(u"Practice [ 9 ]", 2, 2, renju);
  tree.InsertItem(u"Gomoku", 0, 0);
  tree.Expand(renju, TVE_EXPAND);
  tree.Expand(hall, TVE_EXPAND);
  tree.SelectItem(hall);

  CRichEditCtrl chat;
  ASSERT_TRUE(chat.Create(WS_VISIBLE | ES_MULTILINE | ES_READONLY, CRect(200, 200, 750, 410), &parent, 3));
  auto append = [&](const char16_t* text, COLORREF color, DWORD effects = 0) {
    chat.SetSel(-1, -1);
    CHARFORMAT2 format{};
    format.cbSize = sizeof(format);
    // Link and bold are always in the mask, so a piece without effects switches off what the piece
    // before it had on.
    format.dwMask = CFM_COLOR | CFM_LINK | CFM_BOLD;
    format.dwEffects = effects;
    format.crTextColor = color;
    // With nothing selected, the format applies to the text inserted next, so it must be set
    // before ReplaceSel.
    chat.SetSelectionCharFormat(format);
    chat.ReplaceSel(text);
  };
  append(u"[System] ", RGB(214, 0, 0), CFE_BOLD);
  append(u"Welcome to the Renju hall. Be kind to your opponents.\r", RGB(60, 60, 60));
  append(u"Wanderer", RGB(6, 125, 175), CFE_LINK);
  append(u" says: ", RGB(0, 0, 0));
  append(u"good game, rematch?\r", RGB(4, 167, 0));
  append(u"Lotus", RGB(144, 29, 197), CFE_LINK);
  append(u" says: ", RGB(0, 0, 0));
  append(u"rules are at http://renju.example/rules\r", RGB(213, 94, 7));
  append(u"北风: 好棋！", RGB(0, 0, 0));
  parent.RedrawWindow();
  Pump();

  const std::filesystem::path file = std::filesystem::path(VIEWS_OUTPUT_DIR) / "controls_views.png";
  // A picture left by an earlier run must not satisfy the size check.
  std::filesystem::remove(file);
  ASSERT_TRUE(WriteWindowPng(parent.m_hWnd, file.string()));
  EXPECT_GT(std::filesystem::file_size(file), 1000u);

  // The selected row is lit across the whole row, the sort put the best first.
  EXPECT_EQ(list.GetItemData(0), 2u);
  CRect row;
  list.GetItemRect(1, &row, LVIR_BOUNDS);
  HDC dc = ::GetDC(list.m_hWnd);
  // x = 300 lies in the Room column, which starts at 170 + 90 = 260, so the highlight must reach
  // beyond the first column. Three pixels above the row is the unselected row 0.
  EXPECT_EQ(::GetPixel(dc, 300, row.top + 2), ControlTheme::kHighlightInactive);
  EXPECT_NE(::GetPixel(dc, 300, row.top - 3), ControlTheme::kHighlightInactive);
  ::ReleaseDC(list.m_hWnd, dc);
}

}  // namespace
