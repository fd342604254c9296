/*
 * Wraps the rich edit messages as typed methods on a CWnd. Formatting, replacing and copying act
 * on the current selection, so SetSel comes first when a certain range is meant. Text and formats
 * are kept by the control and fetched anew with each call.
 */
#pragma once
// The rich edit control in the MFC manner.

#include "platform/mfc/CWnd.h"
#include "platform/win32/CommCtrl.h"
#include "platform/win32/RichEdit.h"

class CRichEditCtrl : public CWnd {
public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // The range 0 to -1 selects the whole text.
  void SetSel(long start, long end) { SendMessage(EM_SETSEL, WPARAM(start), LPARAM(end)); }
  void SetSel(CHARRANGE& range) { SendMessage(EM_EXSETSEL, 0, LPARAM(&range)); }
  void GetSel(long& start, long& end) const;
  void GetSel(CHARRANGE& range) const { SendMessage(EM_EXGETSEL, 0, LPARAM(&range)); }
  // With an empty selection the text is inserted at the caret. canUndo decides whether the user
  // can undo the change.
  void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE);
  CString GetSelText() const;
  long GetTextLength() const { return long(SendMessage(WM_GETTEXTLENGTH)); }
  long GetTextRange(int first, int last, CString& text) const;

  // The caller fills cbSize and dwMask; only attributes named in dwMask change.
  // GetSelectionCharFormat, by contrast, sets cbSize itself.
  BOOL SetSelectionCharFormat(CHARFORMAT2& format) {
    return BOOL(SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, LPARAM(&format)));
  }
  DWORD GetSelectionCharFormat(CHARFORMAT2& format) const;

  // A limit of 0 chooses the control's default maximum.
  void LimitText(long limit = 0) { SendMessage(EM_EXLIMITTEXT, 0, LPARAM(limit)); }
  BOOL SetReadOnly(BOOL readOnly = TRUE) { return BOOL(SendMessage(EM_SETREADONLY, WPARAM(readOnly))); }
  // Replaces the whole mask and returns the former one. To add an event, combine it with
  // GetEventMask; to silence events for a while, set 0 and put the returned mask back afterwards.
  DWORD SetEventMask(DWORD mask) { return DWORD(SendMessage(EM_SETEVENTMASK, 0, LPARAM(mask))); }
  DWORD GetEventMask() const { return DWORD(SendMessage(EM_GETEVENTMASK)); }
  // A nonzero system picks the system window colour and color is ignored. Returns the former
  // colour.
  COLORREF SetBackgroundColor(BOOL system, COLORREF color) {
    return COLORREF(SendMessage(EM_SETBKGNDCOLOR, WPARAM(system), LPARAM(color)));
  }
  // The message answers 0 on success, so the result is turned round.
  BOOL SetAutoURLDetect(BOOL enable = TRUE) { return !SendMessage(EM_AUTOURLDETECT, WPARAM(enable)); }
  // 0 wraps to the window; 1 turns wrapping off.
  BOOL SetTargetDevice(HDC dc, long lineWidth) {
    return BOOL(SendMessage(EM_SETTARGETDEVICE, WPARAM(dc), LPARAM(lineWidth)));
  }

  int GetLineCount() const { return int(SendMessage(EM_GETLINECOUNT)); }
  int GetFirstVisibleLine() const { return int(SendMessage(EM_GETFIRSTVISIBLELINE)); }
  // Gives the position of the line's first character; -1 means the line with the caret.
  int LineIndex(int line = -1) const { return int(SendMessage(EM_LINEINDEX, WPARAM(line))); }
  long LineFromChar(long index) const { return long(SendMessage(EM_EXLINEFROMCHAR, 0, LPARAM(index))); }
  // The message takes characters in WPARAM and lines in LPARAM, the reverse of the order here.
  // Both are relative, and negative lines scroll up.
  void LineScroll(int lines, int chars = 0) { SendMessage(EM_LINESCROLL, WPARAM(chars), LPARAM(lines)); }
  // Scrolls the last line into view.
  void ScrollToEnd() { SendMessage(WM_VSCROLL, SB_BOTTOM); }

  // The control calls back through stream to fetch data until it ends or fails, all before this
  // returns, so the callback's data need only live for the call.
  long StreamIn(int format, EDITSTREAM& stream) { return long(SendMessage(EM_STREAMIN, WPARAM(format), LPARAM(&stream))); }
  long StreamOut(int format, EDITSTREAM& stream) {
    return long(SendMessage(EM_STREAMOUT, WPARAM(format), LPARAM(&stream)));
  }
  // An inline object at the selection; returns its id, 0 on failure.
  int InsertObject(const REOBJECTSPAN& object) { return int(SendMessage(EM_INSERTOBJECTSPAN, 0, LPARAM(&object))); }
  void Copy() { SendMessage(WM_COPY); }
  void Cut() { SendMessage(WM_CUT); }
  void Clear() { SendMessage(WM_CLEAR); }
};
