#pragma once
// A dialog layout read from a text template (resources/<deliverable>/dialog/
// <id>.dlg). The format, one statement per line, '#' starting a comment line:
//
//   dialog <x> <y> <width> <height>         required, first; dialog units
//   font <points> "<face>"                  dialog units come from this font
//   caption "<text>"
//   style <flags>                           e.g. WS_POPUP|WS_CAPTION|DS_CENTER
//   exstyle <flags>
//   control <class> <id> "<text>" <flags> <x> <y> <width> <height> [<exflags>]
//   share <id> <id> ...                     controls that the window shows in
//                                           one place, one set at a time
//
// <flags> are style names or numbers (decimal or 0x...) joined by '|' with
// no spaces; a name after '!' is taken away (controls get WS_CHILD and
// WS_VISIBLE unless "!WS_VISIBLE"). <class> is a window class name such as
// Button, Edit or SysTabControl32, quoted when it has spaces. <id> is a
// number, -1 for controls never looked up. Texts are UTF-8 in double quotes
// with \" \\ \r and \n escapes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/WinHandles.h"

struct DialogControlTemplate {
  std::u16string className;
  int id = 0;
  std::u16string text;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT units{};  // left, top, right, bottom in dialog units
};

class DialogTemplate {
public:
  // Null with a message ("line 3: unknown style 'WS_FOO'") on bad input.
  static std::optional<DialogTemplate> Parse(std::string_view source, std::u16string* error);
  // Template `id` of module (null: any module); the error names the id.
  static std::optional<DialogTemplate> Load(HINSTANCE module, UINT id, std::u16string* error);

  RECT units{};  // position and size in dialog units
  bool hasPosition = false;
  std::u16string fontFace;
  int fontPoints = 0;
  std::u16string caption;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::vector<DialogControlTemplate> controls;
  // Groups of control ids from 'share' statements: they may overlap.
  std::vector<std::vector<int>> sharedPlaces;
};
