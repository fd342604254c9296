#pragma once
// The rich edit control ("RichEdit20W"): character formats, selection
// ranges, link notifications and text streaming, with their Windows names
// and values. The plain edit messages it also answers (EM_SETSEL,
// EM_REPLACESEL, EM_LINESCROLL ...) are in WinControls.h.

#include <functional>

#include "platform/win32/WinControls.h"
#include "platform/win32/WinGdi.h"

inline const LPCTSTR RICHEDIT_CLASS = u"RichEdit20W";

// The client position of a character's top left: wParam points to a
// POINTL, lParam is the character index.
constexpr UINT EM_POSFROMCHAR = 0x00D6;
struct POINTL {
  LONG x;
  LONG y;
};

constexpr UINT EM_EXGETSEL = WM_USER + 52;
constexpr UINT EM_EXLIMITTEXT = WM_USER + 53;
constexpr UINT EM_EXLINEFROMCHAR = WM_USER + 54;
constexpr UINT EM_EXSETSEL = WM_USER + 55;
constexpr UINT EM_GETCHARFORMAT = WM_USER + 58;
constexpr UINT EM_GETEVENTMASK = WM_USER + 59;
constexpr UINT EM_GETSELTEXT = WM_USER + 62;
constexpr UINT EM_SETBKGNDCOLOR = WM_USER + 67;
constexpr UINT EM_SETCHARFORMAT = WM_USER + 68;
constexpr UINT EM_SETEVENTMASK = WM_USER + 69;
constexpr UINT EM_SETTARGETDEVICE = WM_USER + 72;
constexpr UINT EM_STREAMIN = WM_USER + 73;
constexpr UINT EM_STREAMOUT = WM_USER + 74;
constexpr UINT EM_GETTEXTRANGE = WM_USER + 75;
constexpr UINT EM_AUTOURLDETECT = WM_USER + 91;
constexpr UINT EM_GETTEXTLENGTHEX = WM_USER + 95;
// Stand-in extension for inline objects: lParam points to a REOBJECTSPAN.
constexpr UINT EM_INSERTOBJECTSPAN = WM_USER + 0x1F0;

// EM_SETCHARFORMAT targets.
constexpr WPARAM SCF_DEFAULT = 0x0000;
constexpr WPARAM SCF_SELECTION = 0x0001;
constexpr WPARAM SCF_WORD = 0x0002;
constexpr WPARAM SCF_ALL = 0x0004;

constexpr DWORD CFM_BOLD = 0x00000001;
constexpr DWORD CFM_ITALIC = 0x00000002;
constexpr DWORD CFM_UNDERLINE = 0x00000004;
constexpr DWORD CFM_STRIKEOUT = 0x00000008;
constexpr DWORD CFM_PROTECTED = 0x00000010;
constexpr DWORD CFM_LINK = 0x00000020;
constexpr DWORD CFM_SIZE = 0x80000000;
constexpr DWORD CFM_COLOR = 0x40000000;
constexpr DWORD CFM_FACE = 0x20000000;
constexpr DWORD CFM_OFFSET = 0x10000000;
constexpr DWORD CFM_CHARSET = 0x08000000;
constexpr DWORD CFM_BACKCOLOR = 0x04000000;
constexpr DWORD CFM_WEIGHT = 0x00400000;

constexpr DWORD CFE_BOLD = 0x00000001;
constexpr DWORD CFE_ITALIC = 0x00000002;
constexpr DWORD CFE_UNDERLINE = 0x00000004;
constexpr DWORD CFE_STRIKEOUT = 0x00000008;
constexpr DWORD CFE_PROTECTED = 0x00000010;
constexpr DWORD CFE_LINK = 0x00000020;
constexpr DWORD CFE_AUTOCOLOR = 0x40000000;
constexpr DWORD CFE_AUTOBACKCOLOR = CFM_BACKCOLOR;

constexpr LONG yHeightCharPtsMost = 1638;

// yHeight is in twips (1/20 point; 20 × 9 = a 12-pixel font at 96 dpi).
struct CHARFORMAT2W {
  UINT cbSize;
  DWORD dwMask;
  DWORD dwEffects;
  LONG yHeight;
  LONG yOffset;
  COLORREF crTextColor;
  BYTE bCharSet;
  BYTE bPitchAndFamily;
  WCHAR szFaceName[LF_FACESIZE];
  WORD wWeight;
  SHORT sSpacing;
  COLORREF crBackColor;
  DWORD lcid;
  DWORD dwReserved;
  SHORT sStyle;
  WORD wKerning;
  BYTE bUnderlineType;
  BYTE bAnimation;
  BYTE bRevAuthor;
  BYTE bUnderlineColor;
};
using CHARFORMAT2 = CHARFORMAT2W;
// A CHARFORMAT is the leading part of a CHARFORMAT2; cbSize tells which.
struct CHARFORMATW {
  UINT cbSize;
  DWORD dwMask;
  DWORD dwEffects;
  LONG yHeight;
  LONG yOffset;
  COLORREF crTextColor;
  BYTE bCharSet;
  BYTE bPitchAndFamily;
  WCHAR szFaceName[LF_FACESIZE];
};
using CHARFORMAT = CHARFORMATW;

// cpMax -1 means the end of the text; cpMin == cpMax is a caret.
struct CHARRANGE {
  LONG cpMin;
  LONG cpMax;
};

struct TEXTRANGEW {
  CHARRANGE chrg;
  LPWSTR lpstrText;  // room for the range and a NUL
};
using TEXTRANGE = TEXTRANGEW;

constexpr DWORD GTL_DEFAULT = 0;
constexpr DWORD GTL_PRECISE = 2;
constexpr DWORD GTL_NUMCHARS = 8;
struct GETTEXTLENGTHEX {
  DWORD flags;
  UINT codepage;
};

// Event mask bits (EM_SETEVENTMASK).
constexpr DWORD ENM_NONE = 0x00000000;
constexpr DWORD ENM_CHANGE = 0x00000001;
constexpr DWORD ENM_SCROLL = 0x00000004;
constexpr DWORD ENM_SELCHANGE = 0x00080000;
constexpr DWORD ENM_LINK = 0x04000000;

constexpr UINT EN_MSGFILTER = 0x0700;
constexpr UINT EN_SELCHANGE = 0x0702;
constexpr UINT EN_LINK = 0x070B;

// EN_LINK: msg is the mouse message over the link (WM_LBUTTONDOWN,
// WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_MOUSEMOVE, WM_SETCURSOR ...), chrg the
// link's whole range. The parent decides what to open.
struct ENLINK {
  NMHDR nmhdr;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  CHARRANGE chrg;
};

constexpr WORD SEL_EMPTY = 0x0000;
constexpr WORD SEL_TEXT = 0x0001;
struct SELCHANGE {
  NMHDR nmhdr;
  CHARRANGE chrg;
  WORD seltyp;
};

// Streaming: SF_TEXT with SF_UNICODE reads UTF-16 units, SF_TEXT alone
// UTF-8; SFF_SELECTION replaces the selection instead of all text.
constexpr WPARAM SF_TEXT = 0x0001;
constexpr WPARAM SF_RTF = 0x0002;
constexpr WPARAM SF_UNICODE = 0x0010;
constexpr WPARAM SFF_SELECTION = 0x8000;
using EDITSTREAMCALLBACK = DWORD (*)(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done);
struct EDITSTREAM {
  DWORD_PTR dwCookie;
  DWORD dwError;
  EDITSTREAMCALLBACK pfnCallback;
};

// An inline object: one character (U+FFFC) of the text that shows as a box
// of the given size drawn by a callback, aligned to the line's baseline.
// The animated-picture control of a later layer sits on this seam.
constexpr WCHAR WCH_EMBEDDING = 0xFFFC;
struct REOBJECTSPAN {
  SIZE size;
  std::function<void(HDC dc, const RECT& box)> draw;
};
