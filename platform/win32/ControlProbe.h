#pragma once
// A test-only window on a running program: when KESTRIMO_PROBE_SOCKET names
// a path, the program listens there (a Unix socket, mode 0600) and answers,
// from the UI thread's loop, where every window is and what it shows. Without
// the variable nothing listens. The socket file goes when the program exits.
//
// Requests and answers are UTF-8 lines; fields are separated by tabs, and a
// tab, a line break or a backslash inside a field is written \t, \n, \r or \\.
//   ping              -> pong
//   windows           -> one line per window, top-level windows from the
//                        bottom up, each followed by its children in painting
//                        order, then "end":
//                        window HWND PARENT OWNER CLASS ID L,T,R,B VISIBLE ENABLED TEXT
//                        (handles in hex, 0 for none; the rectangle in screen
//                        coordinates; VISIBLE counts the parents too; a
//                        password edit's text is one '*' per character)
//   focus             -> "focus HWND" (0 for none), then "end": the window
//                        with the keyboard focus
//   content HWND      -> what the window shows beyond its text, one row of
//                        fields per line, then "end" ("error ..." for a window
//                        that is gone):
//                        list views   item L,T,R,B SELECTED CELL...
//                        tree views   item L,T,R,B SELECTED DEPTH TEXT
//                        list boxes   item L,T,R,B SELECTED TEXT
//                        combo boxes  item 0,0,0,0 SELECTED TEXT
//                        tab controls item L,T,R,B SELECTED TEXT
//                        buttons      check STATE
//                        rich edits   text TEXT
//                        popup menus  item L,T,R,B ENABLED TEXT
//                        other windows: the rows they give for WM_PROBE_CONTENT.
//   Item rectangles are in screen coordinates; an item out of view has an
//   empty one.

#include <string>
#include <vector>

#include "platform/win32/WinHandles.h"
#include "platform/win32/WinTypes.h"

// Rows of fields a window shows, the first field naming the row's kind.
using ProbeRows = std::vector<std::vector<std::u16string>>;

// Sent by the probe to windows it has no reader for: lParam is a ProbeRows*
// to append to; a window that answers returns TRUE.
constexpr UINT WM_PROBE_CONTENT = 0xBFF0;

// Starts listening when the environment names a socket; once per process.
void StartControlProbeFromEnvironment();

// Fields for ProbeRows.
std::u16string ProbeNumber(long long value);
std::u16string ProbeRect(const RECT& rect);
