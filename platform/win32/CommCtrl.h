/*
 * Declares the contract between the view controls and the code that uses them. A program registers
 * the classes with InitViewControls, creates a window by class name and drives it with messages,
 * many of which carry a pointer to one of the structures here. The control answers its parent
 * through SendToParent, and SendNotify first fills the common header. In the item and column
 * structures a mask tells which fields take part, and each control's notification codes occupy a
 * range of their own.
 */
#pragma once
// The common controls of the view kind: list view (report mode), header,
// tree view, tooltips, image lists and splitter bars. Messages, styles,
// structures and notifications keep their Windows names and values; the
// splitter bar and LVM_SETROWHEIGHT are this layer's own.

#include "platform/win32/WinControls.h"
#include "platform/win32/WinUser.h"

// Owner-draw kinds and states of these controls (the rest: WinControls.h).
constexpr UINT ODT_HEADER = 100;
constexpr UINT ODT_LISTVIEW = 102;
constexpr UINT ODS_HOTLIGHT = 0x0040;

// Registers the classes below (once); CreateWindowEx needs them.
BOOL InitViewControls();

// The names are UTF-16 literals. The first four are the Windows names, so code that spells out the
// string instead of using the constant creates the same class.
inline const LPCTSTR WC_LISTVIEW = u"SysListView32";
inline const LPCTSTR WC_HEADER = u"SysHeader32";
inline const LPCTSTR WC_TREEVIEW = u"SysTreeView32";
inline const LPCTSTR TOOLTIPS_CLASS = u"tooltips_class32";
inline const LPCTSTR WC_SPLITTER = u"KestrimoSplitter";

// Sends a notification (WM_NOTIFY, WM_DRAWITEM, WM_MEASUREITEM) to the
// control's parent; a class-library parent offers it to the control's
// object first.
LRESULT SendToParent(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
// Fills hwndFrom, idFrom and code, then SendToParent(WM_NOTIFY).
LRESULT SendNotify(HWND control, NMHDR* header, UINT code);

// Common notifications.
constexpr UINT NM_FIRST = 0;
// The codes count down from 0 in unsigned arithmetic, so this is 0xFFFFFFFF. They are UINT to
// compare cleanly with the code in NMHDR; a signed variable would invite mixed comparisons.
constexpr UINT NM_OUTOFMEMORY = NM_FIRST - 1;
constexpr UINT NM_CLICK = NM_FIRST - 2;
constexpr UINT NM_DBLCLK = NM_FIRST - 3;
constexpr UINT NM_RETURN = NM_FIRST - 4;
constexpr UINT NM_RCLICK = NM_FIRST - 5;
constexpr UINT NM_RDBLCLK = NM_FIRST - 6;
constexpr UINT NM_SETFOCUS = NM_FIRST - 7;
constexpr UINT NM_KILLFOCUS = NM_FIRST - 8;
constexpr UINT NM_CUSTOMDRAW = NM_FIRST - 12;
constexpr UINT NM_HOVER = NM_FIRST - 13;

// Both values have a non-zero top byte, which a colour built by RGB does not, so neither can be
// mistaken for a real colour.
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

// ---- Image lists -----------------------------------------------------------

struct ImageListHandle__;
using HIMAGELIST = ImageListHandle__*;

// A flag that is combined with one of the colour values below.
constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
// The colour values equal the bits per pixel: 0x18 is 24. They are not separate flags, since 24
// contains the bits of 16 and 8, so compare the whole value.
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;

// Zero means no option, so it cannot be tested with a bit mask.
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr UINT ILD_BLEND25 = 0x0002;
constexpr UINT ILD_BLEND50 = 0x0004;
// The same bits as the blend styles: a selected image and a 50 percent blend cannot be told apart
// by style.
constexpr UINT ILD_SELECTED = ILD_BLEND50;
constexpr UINT ILD_FOCUS = ILD_BLEND25;

// Images are kept with an alpha channel: masked pixels are transparent.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// As ImageList_Add, with the pixels of colour mask transparent.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask);
BOOL ImageList_Remove(HIMAGELIST list, int index);  // -1 removes all
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);

// ---- Header ----------------------------------------------------------------

constexpr UINT HDM_FIRST = 0x1200;
constexpr UINT HDM_GETITEMCOUNT = HDM_FIRST + 0;
constexpr UINT HDM_DELETEITEM = HDM_FIRST + 2;
constexpr UINT HDM_HITTEST = HDM_FIRST + 6;
constexpr UINT HDM_GETITEMRECT = HDM_FIRST + 7;
constexpr UINT HDM_INSERTITEMW = HDM_FIRST + 10;
constexpr UINT HDM_GETITEMW = HDM_FIRST + 11;
constexpr UINT HDM_SETITEMW = HDM_FIRST + 12;
// The header has just the wide forms, and the plain names are aliases for them. The same pattern
// is used for the list view, tree view and tooltips.
constexpr UINT HDM_INSERTITEM = HDM_INSERTITEMW;
constexpr UINT HDM_GETITEM = HDM_GETITEMW;
constexpr UINT HDM_SETITEM = HDM_SETITEMW;

constexpr DWORD HDS_HORZ = 0x0000;
constexpr DWORD HDS_BUTTONS = 0x0002;
constexpr DWORD HDS_HIDDEN = 0x0008;

// Width and height share this bit because HDITEMW has a single size field, cxy.
constexpr UINT HDI_WIDTH = 0x0001;
constexpr UINT HDI_HEIGHT = HDI_WIDTH;
constexpr UINT HDI_TEXT = 0x0002;
constexpr UINT HDI_FORMAT = 0x0004;
constexpr UINT HDI_LPARAM = 0x0008;
constexpr UINT HDI_IMAGE = 0x0020;
constexpr UINT HDI_ORDER = 0x0080;

// The alignment is a two-bit value in which left is 0. Mask with HDF_JUSTIFYMASK before comparing:
// 0x4001 is a string item, and 0x4001 & 3 = 1 means right-aligned.
constexpr int HDF_LEFT = 0x0000;
constexpr int HDF_RIGHT = 0x0001;
constexpr int HDF_CENTER = 0x0002;
constexpr int HDF_JUSTIFYMASK = 0x0003;
constexpr int HDF_IMAGE = 0x0800;
constexpr int HDF_STRING = 0x4000;
constexpr int HDF_OWNERDRAW = 0x8000;

// mask holds HDI_ bits for the fields in use; a field without its bit is not part of the request.
// To read text, the caller supplies the buffer in pszText and its length in cchTextMax.
struct HDITEMW {
  UINT mask;
  int cxy;
  LPWSTR pszText;
  HBITMAP hbm;
  int cchTextMax;
  int fmt;
  LPARAM lParam;
  int iImage;
  // The display position, which may differ from the item's index once columns are rearranged.
  int iOrder;
};
using HDITEM = HDITEMW;
using LPHDITEM = HDITEMW*;

constexpr UINT HHT_NOWHERE = 0x0001;
constexpr UINT HHT_ONHEADER = 0x0002;
constexpr UINT HHT_ONDIVIDER = 0x0004;
constexpr UINT HHT_TORIGHT = 0x0400;

// pt goes in, in the header's client coordinates; flags and iItem come back.
struct HDHITTESTINFO {
  POINT pt;
  UINT flags;
  int iItem;
};

// Unsigned wrap gives 0xFFFFFED4. The header codes run from -320 to -328, clear of the list view's
// (-100 to -155) and the tree's (-412 to -458), so a parent can tell them apart by code.
constexpr UINT HDN_FIRST = 0u - 300u;
constexpr UINT HDN_ITEMCHANGINGW = HDN_FIRST - 20;
constexpr UINT HDN_ITEMCHANGEDW = HDN_FIRST - 21;
constexpr UINT HDN_ITEMCLICKW = HDN_FIRST - 22;
constexpr UINT HDN_ITEMDBLCLICKW = HDN_FIRST - 23;
constexpr UINT HDN_DIVIDERDBLCLICKW = HDN_FIRST - 25;
constexpr UINT HDN_BEGINTRACKW = HDN_FIRST - 26;
constexpr UINT HDN_ENDTRACKW = HDN_FIRST - 27;
constexpr UINT HDN_TRACKW = HDN_FIRST - 28;
constexpr UINT HDN_ITEMCHANGING = HDN_ITEMCHANGINGW;
constexpr UINT HDN_ITEMCHANGED = HDN_ITEMCHANGEDW;
constexpr UINT HDN_ITEMCLICK = HDN_ITEMCLICKW;
constexpr UINT HDN_BEGINTRACK = HDN_BEGINTRACKW;
constexpr UINT HDN_ENDTRACK = HDN_ENDTRACKW;
constexpr UINT HDN_TRACK = HDN_TRACKW;

// Header notifications; returning TRUE to HDN_BEGINTRACK or
// HDN_ITEMCHANGING refuses the change.
struct NMHEADERW {
  // hdr must stay first: WM_NOTIFY passes a pointer to NMHDR, and the receiver casts it to this
  // type once the code is known.
  NMHDR hdr;
  int iItem;
  int iButton;
  HDITEMW* pitem;
};
using NMHEADER = NMHEADERW;
using LPNMHEADER = NMHEADERW*;

// ---- List view -------------------------------------------------------------

constexpr UINT LVM_FIRST = 0x1000;
constexpr UINT LVM_GETBKCOLOR = LVM_FIRST + 0;
constexpr UINT LVM_SETBKCOLOR = LVM_FIRST + 1;
constexpr UINT LVM_GETIMAGELIST = LVM_FIRST + 2;
constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;
constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
// The search starts after the item in wParam, so -1 begins at the top and feeding each result back
// in walks through the matches.
constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;
constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 14;
constexpr UINT LVM_HITTEST = LVM_FIRST + 18;
constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;
constexpr UINT LVM_SCROLL = LVM_FIRST + 20;
constexpr UINT LVM_REDRAWITEMS = LVM_FIRST + 21;
constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;
constexpr UINT LVM_GETHEADER = LVM_FIRST + 31;
constexpr UINT LVM_GETTEXTCOLOR = LVM_FIRST + 35;
constexpr UINT LVM_SETTEXTCOLOR = LVM_FIRST + 36;
constexpr UINT LVM_GETTEXTBKCOLOR = LVM_FIRST + 37;
constexpr UINT LVM_SETTEXTBKCOLOR = LVM_FIRST + 38;
constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 39;
constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 40;
constexpr UINT LVM_UPDATE = LVM_FIRST + 42;
constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;
constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;
// Rows are compared by their item data, not by their index, so the lParam of each row must be
// enough for the comparator to find its values.
constexpr UINT LVM_SORTITEMS = LVM_FIRST + 48;
constexpr UINT LVM_GETSELECTEDCOUNT = LVM_FIRST + 50;
constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;
constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
constexpr UINT LVM_GETSUBITEMRECT = LVM_FIRST + 56;
constexpr UINT LVM_SUBITEMHITTEST = LVM_FIRST + 57;
constexpr UINT LVM_SETHOTITEM = LVM_FIRST + 60;
constexpr UINT LVM_GETHOTITEM = LVM_FIRST + 61;
constexpr UINT LVM_GETSELECTIONMARK = LVM_FIRST + 66;
constexpr UINT LVM_SETSELECTIONMARK = LVM_FIRST + 67;
constexpr UINT LVM_GETITEMW = LVM_FIRST + 75;
constexpr UINT LVM_SETITEMW = LVM_FIRST + 76;
constexpr UINT LVM_INSERTITEMW = LVM_FIRST + 77;
constexpr UINT LVM_FINDITEMW = LVM_FIRST + 83;
constexpr UINT LVM_GETCOLUMNW = LVM_FIRST + 95;
constexpr UINT LVM_SETCOLUMNW = LVM_FIRST + 96;
constexpr UINT LVM_INSERTCOLUMNW = LVM_FIRST + 97;
constexpr UINT LVM_GETITEMTEXTW = LVM_FIRST + 115;
constexpr UINT LVM_SETITEMTEXTW = LVM_FIRST + 116;
// Stand-in extension: wParam is the row height in pixels (0 asks the parent
// again with WM_MEASUREITEM). Returns the previous height.
constexpr UINT LVM_SETROWHEIGHT = LVM_FIRST + 0xF0;
// At 0x10F1 this is the highest list view message here, still below TV_FIRST at 0x1100.
constexpr UINT LVM_GETROWHEIGHT = LVM_FIRST + 0xF1;
constexpr UINT LVM_GETITEM = LVM_GETITEMW;
constexpr UINT LVM_SETITEM = LVM_SETITEMW;
constexpr UINT LVM_INSERTITEM = LVM_INSERTITEMW;
constexpr UINT LVM_FINDITEM = LVM_FINDITEMW;
constexpr UINT LVM_GETCOLUMN = LVM_GETCOLUMNW;
constexpr UINT LVM_SETCOLUMN = LVM_SETCOLUMNW;
constexpr UINT LVM_INSERTCOLUMN = LVM_INSERTCOLUMNW;
constexpr UINT LVM_GETITEMTEXT = LVM_GETITEMTEXTW;
constexpr UINT LVM_SETITEMTEXT = LVM_SETITEMTEXTW;

// The four views are values of a two-bit field. LVS_LIST is 3 and contains the bit of LVS_REPORT,
// so mask with LVS_TYPEMASK and compare for equality.
constexpr DWORD LVS_ICON = 0x0000;
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SMALLICON = 0x0002;
constexpr DWORD LVS_LIST = 0x0003;
constexpr DWORD LVS_TYPEMASK = 0x0003;
// From here on the styles are independent flags. They stay within the low 16 bits of the window
// style, since the high 16 belong to the WS_ styles.
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_OWNERDRAWFIXED = 0x0400;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
constexpr DWORD LVS_NOSORTHEADER = 0x8000;

// These are set with LVM_SETEXTENDEDLISTVIEWSTYLE, not with CreateWindowEx. In the window's own
// extended style the same numbers mean something else: 0x20 is WS_EX_TRANSPARENT and 0x8 is
// WS_EX_TOPMOST.
constexpr DWORD LVS_EX_GRIDLINES = 0x00000001;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x00000020;
constexpr DWORD LVS_EX_TRACKSELECT = 0x00000008;

// Selects which of the control's image lists LVM_SETIMAGELIST and LVM_GETIMAGELIST refer to.
constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;
constexpr int LVSIL_STATE = 2;

constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;
constexpr UINT LVIF_INDENT = 0x0010;

constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIS_CUT = 0x0004;
constexpr UINT LVIS_DROPHILITED = 0x0008;

// One row or one cell, depending on iSubItem. mask holds LVIF_ bits for the fields in use.
struct LVITEMW {
  UINT mask;
  int iItem;
  // 0 is the row's first column; 1 and up are the further cells.
  int iSubItem;
  UINT state;
  // The bits of state that count. With state LVIS_SELECTED and a stateMask of LVIS_SELECTED |
  // LVIS_FOCUSED, the row becomes selected and loses the focus mark; other bits stay as they were.
  UINT stateMask;
  LPWSTR pszText;
  // Counted in characters, not bytes, and including the terminator: a buffer of 64 WCHARs is 64,
  // not 128.
  int cchTextMax;
  int iImage;
  // The caller's own value, the one handed to the LVM_SORTITEMS comparator.
  LPARAM lParam;
  int iIndent;
};
using LVITEM = LVITEMW;
using LPLVITEM = LVITEMW*;

constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;
constexpr UINT LVCF_SUBITEM = 0x0008;
constexpr UINT LVCF_IMAGE = 0x0010;
constexpr UINT LVCF_ORDER = 0x0020;

// The alignment values and their mask equal the HDF_ ones, so the low two bits of a column format
// mean the same in a header item.
constexpr int LVCFMT_LEFT = 0x0000;
constexpr int LVCFMT_RIGHT = 0x0001;
constexpr int LVCFMT_CENTER = 0x0002;
constexpr int LVCFMT_JUSTIFYMASK = 0x0003;

// mask holds LVCF_ bits; cx is the width in pixels, and pszText with cchTextMax follows the buffer
// rule of LVITEMW.
struct LVCOLUMNW {
  UINT mask;
  int fmt;
  int cx;
  LPWSTR pszText;
  int cchTextMax;
  int iSubItem;
  int iImage;
  int iOrder;
};
using LVCOLUMN = LVCOLUMNW;
using LPLVCOLUMN = LVCOLUMNW*;

// Zero sets no condition, so every item matches. The two state filters below have the same values
// as LVIS_FOCUSED and LVIS_SELECTED.
constexpr UINT LVNI_ALL = 0x0000;
constexpr UINT LVNI_FOCUSED = 0x0001;
constexpr UINT LVNI_SELECTED = 0x0002;
constexpr UINT LVNI_ABOVE = 0x0100;
constexpr UINT LVNI_BELOW = 0x0200;

// The flags decide which member of LVFINDINFOW is the key: lParam for LVFI_PARAM, psz for the
// string searches.
constexpr UINT LVFI_PARAM = 0x0001;
constexpr UINT LVFI_STRING = 0x0002;
constexpr UINT LVFI_PARTIAL = 0x0008;

struct LVFINDINFOW {
  UINT flags;
  LPCWSTR psz;
  LPARAM lParam;
  POINT pt;
  UINT vkDirection;
};
using LVFINDINFO = LVFINDINFOW;

constexpr UINT LVHT_NOWHERE = 0x0001;
constexpr UINT LVHT_ONITEMICON = 0x0002;
constexpr UINT LVHT_ONITEMLABEL = 0x0004;
constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;
// Shares the value 0x0008 with LVHT_ONITEMSTATEICON, and LVHT_ONITEM is 0x000E. A point above the
// rows therefore also matches the "on item" mask, so look at iItem as well as flags.
constexpr UINT LVHT_ABOVE = 0x0008;
constexpr UINT LVHT_BELOW = 0x0010;

// The caller fills pt in client coordinates; the remaining members are results.
struct LVHITTESTINFO {
  POINT pt;
  UINT flags;
  int iItem;
  int iSubItem;
  int iGroup;
};
using LPLVHITTESTINFO = LVHITTESTINFO*;

// The code travels in the left member of the RECT passed to LVM_GETITEMRECT, so set it before each
// call: the answer overwrites it.
constexpr int LVIR_BOUNDS = 0;
constexpr int LVIR_ICON = 1;
constexpr int LVIR_LABEL = 2;
constexpr int LVIR_SELECTBOUNDS = 3;

// Passed in place of a width. Being negative, these cannot collide with a real one.
constexpr int LVSCW_AUTOSIZE = -1;
constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;

// Comparator of LVM_SORTITEMS: the item data of two rows and the caller's
// parameter. It need not be a strict ordering; the sort keeps every row.
using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);

// Unsigned wrap gives 0xFFFFFF9C; LVN_ITEMCHANGING is this very value.
constexpr UINT LVN_FIRST = 0u - 100u;
constexpr UINT LVN_ITEMCHANGING = LVN_FIRST - 0;
constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
constexpr UINT LVN_INSERTITEM = LVN_FIRST - 2;
constexpr UINT LVN_DELETEITEM = LVN_FIRST - 3;
constexpr UINT LVN_DELETEALLITEMS = LVN_FIRST - 4;
constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;
constexpr UINT LVN_KEYDOWN = LVN_FIRST - 55;
constexpr UINT LVN_HOTTRACK = LVN_FIRST - 21;

struct NMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  // To see a row become selected, test for LVIS_SELECTED in uNewState and its absence in
  // uOldState. Looking at the new state alone would also react to changes of other bits on a
  // selected row.
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
};
using LPNMLISTVIEW = NMLISTVIEW*;
using NM_LISTVIEW = NMLISTVIEW;

// NM_CLICK, NM_DBLCLK, NM_RCLICK of a list view.
struct NMITEMACTIVATE {
  // The members up to lParam match NMLISTVIEW in type and order, so a handler written for that
  // structure reads the same values; uKeyFlags is the one addition.
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
  UINT uKeyFlags;
};
using LPNMITEMACTIVATE = NMITEMACTIVATE*;

struct NMLVKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
};

// ---- Tree view -------------------------------------------------------------

struct TreeItemHandle__;
using HTREEITEM = TreeItemHandle__*;
// A pointer made from an integer needs reinterpret_cast, which constant expressions do not allow.
// That is why the TVI_ values are inline const and not constexpr.
inline HTREEITEM TreeItemConstant(LONG_PTR value) { return reinterpret_cast<HTREEITEM>(value); }
// Negative values land at the very top of the address space, 0xFFFF0000 in 32 bits, where no real
// item lives. This one stands for the invisible parent of the top-level items; the three below it
// are insert positions.
inline const HTREEITEM TVI_ROOT = TreeItemConstant(-0x10000);
inline const HTREEITEM TVI_FIRST = TreeItemConstant(-0x0FFFF);
inline const HTREEITEM TVI_LAST = TreeItemConstant(-0x0FFFE);
inline const HTREEITEM TVI_SORT = TreeItemConstant(-0x0FFFD);

constexpr UINT TV_FIRST = 0x1100;
constexpr UINT TVM_DELETEITEM = TV_FIRST + 1;
constexpr UINT TVM_EXPAND = TV_FIRST + 2;
constexpr UINT TVM_GETITEMRECT = TV_FIRST + 4;
constexpr UINT TVM_GETCOUNT = TV_FIRST + 5;
constexpr UINT TVM_GETINDENT = TV_FIRST + 6;
constexpr UINT TVM_SETINDENT = TV_FIRST + 7;
constexpr UINT TVM_GETIMAGELIST = TV_FIRST + 8;
constexpr UINT TVM_SETIMAGELIST = TV_FIRST + 9;
// The relation to follow is a TVGN_ code in wParam and the starting item is in lParam.
// TVM_SELECTITEM takes codes from the same set.
constexpr UINT TVM_GETNEXTITEM = TV_FIRST + 10;
constexpr UINT TVM_SELECTITEM = TV_FIRST + 11;
constexpr UINT TVM_GETVISIBLECOUNT = TV_FIRST + 16;
constexpr UINT TVM_HITTEST = TV_FIRST + 17;
constexpr UINT TVM_ENSUREVISIBLE = TV_FIRST + 20;
constexpr UINT TVM_SETITEMHEIGHT = TV_FIRST + 27;
constexpr UINT TVM_GETITEMHEIGHT = TV_FIRST + 28;
constexpr UINT TVM_SETBKCOLOR = TV_FIRST + 29;
constexpr UINT TVM_SETTEXTCOLOR = TV_FIRST + 30;
constexpr UINT TVM_GETBKCOLOR = TV_FIRST + 31;
constexpr UINT TVM_GETTEXTCOLOR = TV_FIRST + 32;
constexpr UINT TVM_GETITEMSTATE = TV_FIRST + 39;
constexpr UINT TVM_INSERTITEMW = TV_FIRST + 50;
constexpr UINT TVM_GETITEMW = TV_FIRST + 62;
constexpr UINT TVM_SETITEMW = TV_FIRST + 63;
constexpr UINT TVM_INSERTITEM = TVM_INSERTITEMW;
constexpr UINT TVM_GETITEM = TVM_GETITEMW;
constexpr UINT TVM_SETITEM = TVM_SETITEMW;

constexpr DWORD TVS_HASBUTTONS = 0x0001;
constexpr DWORD TVS_HASLINES = 0x0002;
constexpr DWORD TVS_LINESATROOT = 0x0004;
constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;
constexpr DWORD TVS_TRACKSELECT = 0x0200;
constexpr DWORD TVS_SINGLEEXPAND = 0x0400;
constexpr DWORD TVS_FULLROWSELECT = 0x1000;

constexpr int TVSIL_NORMAL = 0;
constexpr int TVSIL_STATE = 2;

constexpr UINT TVGN_ROOT = 0x0000;
constexpr UINT TVGN_NEXT = 0x0001;
constexpr UINT TVGN_PREVIOUS = 0x0002;
constexpr UINT TVGN_PARENT = 0x0003;
constexpr UINT TVGN_CHILD = 0x0004;
constexpr UINT TVGN_FIRSTVISIBLE = 0x0005;
constexpr UINT TVGN_NEXTVISIBLE = 0x0006;
constexpr UINT TVGN_PREVIOUSVISIBLE = 0x0007;
constexpr UINT TVGN_DROPHILITE = 0x0008;
// The caret is the selected item, so asking for it is how to read the selection.
constexpr UINT TVGN_CARET = 0x0009;
constexpr UINT TVGN_LASTVISIBLE = 0x000A;

constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
// Equals TVE_COLLAPSE | TVE_EXPAND, so compare the action by value; a test for the expand bit
// would also match a toggle.
constexpr UINT TVE_TOGGLE = 0x0003;

constexpr UINT TVIF_TEXT = 0x0001;
constexpr UINT TVIF_IMAGE = 0x0002;
constexpr UINT TVIF_PARAM = 0x0004;
constexpr UINT TVIF_STATE = 0x0008;
constexpr UINT TVIF_HANDLE = 0x0010;
constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
constexpr UINT TVIF_CHILDREN = 0x0040;

// Selected, cut and drop-highlighted have the same values as the LVIS_ bits. There is no focused
// bit, as the selected item and the focused one are the same in a tree.
constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_CUT = 0x0004;
constexpr UINT TVIS_DROPHILITED = 0x0008;
constexpr UINT TVIS_BOLD = 0x0010;
constexpr UINT TVIS_EXPANDED = 0x0020;
constexpr UINT TVIS_EXPANDEDONCE = 0x0040;

// Works like LVITEMW with its mask, state and stateMask, but names the item by handle instead of
// by index.
struct TVITEMW {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  UINT stateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  // Lets an item show a button before its children exist; TVN_ITEMEXPANDING is then the moment to
  // insert them.
  int cChildren;
  LPARAM lParam;
};
using TVITEM = TVITEMW;
using LPTVITEM = TVITEMW*;

// hParent is an existing item or TVI_ROOT. hInsertAfter is a sibling under that parent, or one of
// TVI_FIRST, TVI_LAST and TVI_SORT.
struct TVINSERTSTRUCTW {
  HTREEITEM hParent;
  HTREEITEM hInsertAfter;
  TVITEMW item;
};
using TVINSERTSTRUCT = TVINSERTSTRUCTW;
using LPTVINSERTSTRUCT = TVINSERTSTRUCTW*;

constexpr UINT TVHT_NOWHERE = 0x0001;
constexpr UINT TVHT_ONITEMICON = 0x0002;
constexpr UINT TVHT_ONITEMLABEL = 0x0004;
constexpr UINT TVHT_ONITEMINDENT = 0x0008;
constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;
// Unlike the list view's, these two lie outside the "on item" mask, which is 0x0046 here, so flags
// alone tell a hit from a miss.
constexpr UINT TVHT_ABOVE = 0x0100;
constexpr UINT TVHT_BELOW = 0x0200;

struct TVHITTESTINFO {
  POINT pt;
  UINT flags;
  HTREEITEM hItem;
};
using LPTVHITTESTINFO = TVHITTESTINFO*;

// Unsigned wrap gives 0xFFFFFE70.
constexpr UINT TVN_FIRST = 0u - 400u;
constexpr UINT TVN_SELCHANGINGW = TVN_FIRST - 50;
constexpr UINT TVN_SELCHANGEDW = TVN_FIRST - 51;
constexpr UINT TVN_ITEMEXPANDINGW = TVN_FIRST - 54;
constexpr UINT TVN_ITEMEXPANDEDW = TVN_FIRST - 55;
constexpr UINT TVN_DELETEITEMW = TVN_FIRST - 58;
constexpr UINT TVN_KEYDOWN = TVN_FIRST - 12;
constexpr UINT TVN_SELCHANGING = TVN_SELCHANGINGW;
constexpr UINT TVN_SELCHANGED = TVN_SELCHANGEDW;
constexpr UINT TVN_ITEMEXPANDING = TVN_ITEMEXPANDINGW;
constexpr UINT TVN_ITEMEXPANDED = TVN_ITEMEXPANDEDW;
constexpr UINT TVN_DELETEITEM = TVN_DELETEITEMW;

// The cause of a selection change, found in the action member of NMTREEVIEWW.
constexpr UINT TVC_UNKNOWN = 0x0000;
constexpr UINT TVC_BYMOUSE = 0x0001;
constexpr UINT TVC_BYKEYBOARD = 0x0002;

// Returning TRUE to TVN_SELCHANGING or TVN_ITEMEXPANDING refuses it.
struct NMTREEVIEWW {
  // hdr comes first for the same cast as in NMHEADERW. For a selection change itemOld is the item
  // being left and itemNew the one being entered.
  NMHDR hdr;
  UINT action;
  TVITEMW itemOld;
  TVITEMW itemNew;
  POINT ptDrag;
};
using NMTREEVIEW = NMTREEVIEWW;
using LPNMTREEVIEW = NMTREEVIEWW*;

// ---- Tooltips --------------------------------------------------------------

constexpr UINT TTM_ACTIVATE = WM_USER + 1;
constexpr UINT TTM_SETDELAYTIME = WM_USER + 3;
// Needed for a tool without TTF_SUBCLASS: its owner must pass the mouse messages on, or the
// tooltip never learns where the pointer is.
constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;
constexpr UINT TTM_POP = WM_USER + 28;
constexpr UINT TTM_ADDTOOLW = WM_USER + 50;
constexpr UINT TTM_DELTOOLW = WM_USER + 51;
// Send this when the area of a tool moves or changes size; the control works with its stored
// rectangle.
constexpr UINT TTM_NEWTOOLRECTW = WM_USER + 52;
constexpr UINT TTM_GETTEXTW = WM_USER + 56;
constexpr UINT TTM_UPDATETIPTEXTW = WM_USER + 57;
constexpr UINT TTM_ADDTOOL = TTM_ADDTOOLW;
constexpr UINT TTM_DELTOOL = TTM_DELTOOLW;
constexpr UINT TTM_NEWTOOLRECT = TTM_NEWTOOLRECTW;
constexpr UINT TTM_GETTEXT = TTM_GETTEXTW;
constexpr UINT TTM_UPDATETIPTEXT = TTM_UPDATETIPTEXTW;

constexpr DWORD TTS_ALWAYSTIP = 0x01;
constexpr DWORD TTS_NOPREFIX = 0x02;

// uId is a window handle (the tool is that window's client area).
constexpr UINT TTF_IDISHWND = 0x0001;
constexpr UINT TTF_CENTERTIP = 0x0002;
constexpr UINT TTF_SUBCLASS = 0x0010;

// Says which delay TTM_SETDELAYTIME changes; the time itself is in milliseconds.
constexpr DWORD TTDT_AUTOMATIC = 0;
constexpr DWORD TTDT_RESHOW = 1;
constexpr DWORD TTDT_AUTOPOP = 2;
constexpr DWORD TTDT_INITIAL = 3;

// hwnd and uId together identify a tool, so a later delete, text update or rectangle change must
// pass the same pair that was used to add it. The caller sets cbSize to the size of the structure.
struct TOOLINFOW {
  UINT cbSize;
  UINT uFlags;
  HWND hwnd;
  UINT_PTR uId;
  // In client coordinates of hwnd; it has no part when TTF_IDISHWND makes a whole window the tool.
  RECT rect;
  HINSTANCE hinst;
  LPWSTR lpszText;
  LPARAM lParam;
};
using TOOLINFO = TOOLINFOW;
using LPTOOLINFO = TOOLINFOW*;

// ---- Splitter bar ----------------------------------------------------------

// SPS_VERTICAL: an upright bar that moves left and right; otherwise a
// level bar that moves up and down.
constexpr DWORD SPS_HORIZONTAL = 0x0000;
// The horizontal style is 0, so the direction is found by testing this bit.
constexpr DWORD SPS_VERTICAL = 0x0001;

// wParam lowest, lParam highest position of the bar's left (or top) edge in
// the parent's client coordinates.
constexpr UINT SPM_SETRANGE = WM_USER + 1;
// Messages based on WM_USER are private to a class: WM_USER + 1 is SPM_SETRANGE to a splitter but
// TTM_ACTIVATE to a tooltip. Make sure of the target window's class before sending one.
constexpr UINT SPM_GETPOSITION = WM_USER + 2;

constexpr UINT SPN_FIRST = 0u - 2000u;
// Sent as 0xFFFFF82F, far from the ranges of the other controls.
constexpr UINT SPN_TRACKING = SPN_FIRST - 1;  // while dragging
constexpr UINT SPN_MOVED = SPN_FIRST - 2;     // after the bar was moved

struct NMSPLITTER {
  NMHDR hdr;
  int position;  // new left (or top) edge in the parent's client coordinates
  // Counted from the start of the drag, not from the last notification. A bar dragged from 200 by
  // way of 210 to 230 reports 10 and then 30, so apply it to sizes saved at the start and do not
  // add the values up.
  int delta;     // distance moved since the drag began
};
