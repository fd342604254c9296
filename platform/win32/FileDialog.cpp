// The open and save file dialogs: a dialog window built in code around a
// folder list, run modally. Folders show as "[name]" above the files of the
// chosen type; "[..]" goes one folder up.

#include <fnmatch.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "platform/win32/ControlTheme.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinCommDlg.h"
#include "platform/win32/WinControls.h"
#include "platform/win32/WinDialog.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 460;
constexpr int kHeight = 330;
constexpr int kMargin = 10;
constexpr int kLabelWidth = 80;
constexpr int kButtonWidth = 75;
constexpr int kRowHeight = 23;

// One entry of the type list. The globs are kept as UTF-8 because fnmatch compares them with file
// names in that encoding.
struct Filter {
  std::u16string description;
  std::vector<std::string> globs;
};

// One row of the folder list. The name is the bare file name, without the brackets that the list
// shows around a folder.
struct Entry {
  std::string name;
  bool folder;
};

// What one open dialog needs between messages. ofn is borrowed from the caller, whose call lasts
// until the modal loop ends. dialogProc is the procedure that FileDialogProc replaced and still
// forwards to. entries holds the rows now shown, and each row's item data is an index into it.
struct DialogState {
  WNDPROC dialogProc;
  OPENFILENAMEW* ofn;
  bool save;
  fs::path folder;
  std::vector<Filter> filters;
  std::vector<Entry> entries;
};

// States by dialog window. An unordered_map keeps references to its elements valid when others are
// inserted, so the DialogState& held during a handler survives another dialog opening meanwhile.
std::unordered_map<HWND, DialogState>& Dialogs() {
  static std::unordered_map<HWND, DialogState> dialogs;
  return dialogs;
}

// Splits the list of description and pattern strings, each ended by a zero and the whole by an
// empty description. For "Text\0*.txt;*.log\0\0" it returns one filter, "Text", with the globs
// "*.txt" and "*.log". A null pointer gives an empty list, which Matches treats as no filtering.
std::vector<Filter> ParseFilter(LPCWSTR filter) {
  std::vector<Filter> filters;
  if (filter == nullptr) return filters;
  const char16_t* at = filter;
  while (*at != 0) {
    Filter entry;
    entry.description = at;
    at += entry.description.size() + 1;
    const std::u16string patterns = at;
    // Step over the terminator only when there was a pattern string. An empty one means that at
    // already stands on the closing zero, and a further step would read past the list.
    at += patterns.size() + (*at != 0 || !patterns.empty() ? 1 : 0);
    std::size_t start = 0;
    // Cut at the semicolons. With no further semicolon, end becomes the string's length, so the
    // last piece is taken and start then passes the size and ends the loop. Empty pieces, as in
    // "*.a;;*.b", are dropped.
    while (start <= patterns.size()) {
      const std::size_t end = std::min(patterns.find(u';', start), patterns.size());
      if (end > start) entry.globs.push_back(Utf8FromUtf16(patterns.substr(start, end - start)));
      start = end + 1;
    }
    filters.push_back(std::move(entry));
    // A description without patterns ends the list. Its filter is kept but has no globs, so it
    // matches no file.
    if (patterns.empty()) break;
  }
  return filters;
}

// The buffer has one unit more than the text for the terminator that GetWindowText writes. The
// second resize trims it to the count really copied.
std::u16string WindowText(HWND hwnd) {
  std::u16string text(static_cast<std::size_t>(GetWindowTextLength(hwnd)) + 1, u'\0');
  text.resize(static_cast<std::size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

// With nothing selected the combo box answers a negative value, which counts as the first type.
// Without filters the result is also 0, and the callers check it against the size of filters.
int SelectedFilter(HWND dialog) {
  const LRESULT index = SendDlgItemMessage(dialog, FILE_DIALOG_TYPE_COMBO, CB_GETCURSEL, 0, 0);
  return index < 0 ? 0 : static_cast<int>(index);
}

// An index beyond the filters lets every name through, which is how a dialog without a filter list
// shows all files. Otherwise one matching glob is enough, and case is ignored.
bool Matches(const DialogState& state, int filterIndex, const std::string& name) {
  if (filterIndex >= static_cast<int>(state.filters.size())) return true;
  const std::vector<std::string>& globs = state.filters[static_cast<std::size_t>(filterIndex)].globs;
  return std::any_of(globs.begin(), globs.end(), [&](const std::string& glob) {
    return fnmatch(glob.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
  });
}

// The extension that the chosen type gives a name typed without one.
std::string TypeExtension(const DialogState& state, int filterIndex) {
  if (filterIndex < static_cast<int>(state.filters.size())) {
    for (const std::string& glob : state.filters[static_cast<std::size_t>(filterIndex)].globs) {
      // Only a plain "*.ext" can supply an extension: "*.txt" gives "txt", while "*.*" and
      // "*.htm?" are passed over because a wildcard follows the dot.
      if (glob.size() > 2 && glob.compare(0, 2, "*.") == 0 && glob.find_first_of("*?[", 2) == std::string::npos) {
        return glob.substr(2);
      }
    }
  }
  return state.ofn->lpstrDefExt ? Utf8FromUtf16(state.ofn->lpstrDefExt) : std::string();
}

// Reads the folder again and rebuilds both entries and the list box, which must stay in step.
// Clearing entries invalidates any pointer that SelectedEntry returned earlier.
void FillFolderList(HWND dialog, DialogState& state) {
  std::vector<Entry> folders;
  std::vector<Entry> files;
  std::error_code error;
  const int filter = SelectedFilter(dialog);
  // The error_code overloads keep an unreadable folder from throwing. The loop just stops, and the
  // list shows what was read up to then.
  for (fs::directory_iterator it(state.folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // Names with a leading dot are hidden, for folders as well as files.
    if (name.empty() || name[0] == '.') continue;
    std::error_code kind;
    // The type filter applies to files only, so folders stay reachable whatever type is chosen. An
    // entry whose kind cannot be read counts as a file.
    if (it->is_directory(kind)) {
      folders.push_back(Entry{name, true});
    } else if (Matches(state, filter, name)) {
      files.push_back(Entry{name, false});
    }
  }
  const auto byName = [](const Entry& a, const Entry& b) { return a.name < b.name; };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  state.entries.clear();
  // The root has nothing above it, so it gets no ".." row.
  if (state.folder.has_parent_path() && state.folder != state.folder.root_path()) state.entries.push_back(Entry{"..", true});
  state.entries.insert(state.entries.end(), folders.begin(), folders.end());
  state.entries.insert(state.entries.end(), files.begin(), files.end());

  const HWND list = GetDlgItem(dialog, FILE_DIALOG_FOLDER_LIST);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  for (std::size_t i = 0; i < state.entries.size(); ++i) {
    const Entry& entry = state.entries[i];
    const std::u16string name = Utf16FromUtf8(entry.name);
    const std::u16string shown = entry.folder ? u"[" + name + u"]" : name;
    const LRESULT row = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    // The row carries its index into entries, so SelectedEntry finds the entry without parsing the
    // shown text or relying on row order.
    SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(row), static_cast<LPARAM>(i));
  }
  SetDlgItemText(dialog, FILE_DIALOG_FOLDER_TEXT, Utf16FromUtf8(state.folder.string()).c_str());
}

// Moves the dialog to a folder and refreshes the list. Normalising resolves ".." by text alone:
// "/home/a/.." becomes "/home/", and the step below drops the trailing slash to give "/home". The
// root "/" is left as it is.
void EnterFolder(HWND dialog, DialogState& state, const fs::path& folder) {
  state.folder = folder.lexically_normal();
  if (state.folder.has_filename() == false && state.folder != state.folder.root_path()) {
    state.folder = state.folder.parent_path();
  }
  FillFolderList(dialog, state);
}

// Returns null when no row is selected or its index is out of range. The pointer goes into
// state.entries and is good only until the next FillFolderList.
const Entry* SelectedEntry(HWND dialog, const DialogState& state) {
  const LRESULT row = SendDlgItemMessage(dialog, FILE_DIALOG_FOLDER_LIST, LB_GETCURSEL, 0, 0);
  if (row < 0) return nullptr;
  const auto index = static_cast<std::size_t>(
      SendDlgItemMessage(dialog, FILE_DIALOG_FOLDER_LIST, LB_GETITEMDATA, static_cast<WPARAM>(row), 0));
  return index < state.entries.size() ? &state.entries[index] : nullptr;
}

// Shows a message under the dialog's own caption. The result is true for Yes in a yes/no question
// and for OK otherwise, so closing the question in another way counts as no.
bool Ask(HWND dialog, const std::u16string& text, UINT type) {
  const std::u16string caption = WindowText(dialog);
  return MessageBox(dialog, text.c_str(), caption.c_str(), type) == (type & MB_YESNO ? IDYES : IDOK);
}

// Writes the chosen path back to the caller's structure. If the buffer is missing or too small for
// the path and its terminator, nothing is written, and OnChoose then ends the dialog as cancelled.
bool StoreResult(DialogState& state, const fs::path& path, int filterIndex) {
  OPENFILENAMEW& ofn = *state.ofn;
  const std::u16string chosen = Utf16FromUtf8(path.string());
  if (ofn.lpstrFile == nullptr || chosen.size() + 1 > ofn.nMaxFile) return false;
  std::copy(chosen.begin(), chosen.end(), ofn.lpstrFile);
  ofn.lpstrFile[chosen.size()] = 0;
  // Offsets count UTF-16 units. In "/home/a.txt" the name starts at 6, the dot is at 7 and the
  // extension starts at 8. Without a slash, npos + 1 wraps to 0, the start of the string.
  const std::size_t name = chosen.rfind(u'/') + 1;
  const std::size_t dot = chosen.rfind(u'.');
  ofn.nFileOffset = static_cast<WORD>(std::min<std::size_t>(name, 0xFFFF));
  // A dot that begins the name, as in ".profile", marks no extension, so the offset is 0. Both
  // offsets are capped at what a WORD holds.
  ofn.nFileExtension = static_cast<WORD>(dot != std::u16string::npos && dot > name ? std::min<std::size_t>(dot + 1, 0xFFFF) : 0);
  // The structure counts filters from 1, the combo box from 0.
  ofn.nFilterIndex = static_cast<DWORD>(filterIndex + 1);
  return true;
}

// The OK button or Enter: a folder is entered, a file checked and chosen.
void OnChoose(HWND dialog, DialogState& state) {
  const std::u16string typed = WindowText(GetDlgItem(dialog, FILE_DIALOG_NAME_EDIT));
  // The name box decides. Only when it is empty does the selected row matter, and then only if it
  // is a folder.
  if (typed.empty()) {
    if (const Entry* entry = SelectedEntry(dialog, state); entry && entry->folder) EnterFolder(dialog, state, state.folder / entry->name);
    return;
  }
  const fs::path name(Utf8FromUtf16(typed));
  fs::path path = name.is_absolute() ? name : state.folder / name;
  std::error_code error;
  // The folder test comes before an extension is added, so typing ".." or a folder's name
  // navigates instead of naming a file.
  if (fs::is_directory(path, error)) {
    SetDlgItemText(dialog, FILE_DIALOG_NAME_EDIT, u"");
    EnterFolder(dialog, state, path);
    return;
  }
  const int filter = SelectedFilter(dialog);
  const std::string extension = TypeExtension(state, filter);
  // The extension is added before the existence checks, so they test the name that will be
  // returned. Typing "notes" with "*.txt" chosen gives "notes.txt", but only if the caller set
  // lpstrDefExt. A name that already has an extension keeps it.
  if (!path.has_extension() && !extension.empty() && state.ofn->lpstrDefExt != nullptr) path += "." + extension;
  const std::u16string shown = Utf16FromUtf8(path.filename().string());
  const DWORD flags = state.ofn->Flags;
  // Requiring the file implies requiring its folder, so either flag leads to this check. After a
  // failed check the dialog stays open with the typed name in place.
  if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !fs::is_directory(path.parent_path(), error)) {
    Ask(dialog, shown + u"\n文件夹不存在。\n请检查路径后再试。", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const bool exists = fs::exists(path, error);
  if (!state.save && (flags & OFN_FILEMUSTEXIST) && !exists) {
    Ask(dialog, shown + u"\n找不到文件。\n请检查文件名后再试。", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (state.save && (flags & OFN_OVERWRITEPROMPT) && exists &&
      !Ask(dialog, shown + u" 已经存在。\n要替换它吗？", MB_YESNO | MB_ICONEXCLAMATION)) {
    return;
  }
  EndDialog(dialog, StoreResult(state, path, filter) ? IDOK : IDCANCEL);
}

// Selecting a file copies its name to the name box, while selecting a folder leaves the box alone.
// A double click on a folder enters it.
void OnListNotify(HWND dialog, DialogState& state, UINT code) {
  const Entry* entry = SelectedEntry(dialog, state);
  if (entry == nullptr) return;
  if (code == LBN_SELCHANGE && !entry->folder) {
    SetDlgItemText(dialog, FILE_DIALOG_NAME_EDIT, Utf16FromUtf8(entry->name).c_str());
  } else if (code == LBN_DBLCLK) {
    if (entry->folder) {
      EnterFolder(dialog, state, state.folder / entry->name);
    } else {
      // OnChoose reads the name box, not this entry, so it relies on the selection change having
      // put the file's name there first.
      OnChoose(dialog, state);
    }
  }
}

// Replaces the dialog's own procedure. Messages that arrive before MakeDialog has stored the
// state, or after it is erased, have no entry and go to DefWindowProc.
LRESULT FileDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = Dialogs().find(hwnd);
  if (it == Dialogs().end()) return DefWindowProc(hwnd, message, wParam, lParam);
  DialogState& state = it->second;
  // Copied out because WM_NCDESTROY erases the state, after which the reference is dead while the
  // base procedure still has to be called.
  const WNDPROC base = state.dialogProc;
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const UINT code = HIWORD(wParam);
      if (id == FILE_DIALOG_FOLDER_LIST) {
        OnListNotify(hwnd, state, code);
      } else if (id == FILE_DIALOG_TYPE_COMBO && code == CBN_SELCHANGE) {
        FillFolderList(hwnd, state);
      } else if (id == FILE_DIALOG_UP && code == BN_CLICKED) {
        EnterFolder(hwnd, state, state.folder.parent_path());
      } else if (id == IDOK && code == BN_CLICKED) {
        OnChoose(hwnd, state);
      } else if (id == IDCANCEL && code == BN_CLICKED) {
        EndDialog(hwnd, IDCANCEL);
      }
      return 0;
    }
    case WM_NCDESTROY:
      Dialogs().erase(hwnd);
      return CallWindowProc(base, hwnd, message, wParam, lParam);
    default:
      return CallWindowProc(base, hwnd, message, wParam, lParam);
  }
}

// Picks the first folder. A folder in lpstrFile wins. Otherwise its last part becomes the start
// name, and its parent is used only when no initial folder is given. Then come lpstrInitialDir, if
// it exists, and the current directory.
fs::path StartFolder(const OPENFILENAMEW& ofn, std::u16string& startName) {
  std::error_code error;
  if (ofn.lpstrFile != nullptr && ofn.lpstrFile[0] != 0) {
    const fs::path given(Utf8FromUtf16(ofn.lpstrFile));
    if (fs::is_directory(given, error)) return given;
    startName = Utf16FromUtf8(given.filename().string());
    if (given.has_parent_path() && fs::is_directory(given.parent_path(), error) &&
        (ofn.lpstrInitialDir == nullptr || ofn.lpstrInitialDir[0] == 0)) {
      return given.parent_path();
    }
  }
  if (ofn.lpstrInitialDir != nullptr && fs::is_directory(fs::path(Utf8FromUtf16(ofn.lpstrInitialDir)), error)) {
    return fs::path(Utf8FromUtf16(ofn.lpstrInitialDir));
  }
  return fs::current_path(error);
}

// Builds the window and its controls, and returns null if the window cannot be created. The state
// must exist before the controls are filled, since EnterFolder and the type list read it.
HWND MakeDialog(OPENFILENAMEW* ofn, bool save) {
  InitCommonControls();
  // The owner's top-level window, not what owns that one in turn.
  const HWND top = ofn->hwndOwner ? GetAncestor(ofn->hwndOwner, GA_ROOT) : nullptr;
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (top) GetWindowRect(top, &area);
  // Centred on the owner, or on the screen without one. An owner 1000 wide at 100 gives 100 +
  // (1000 - 460) / 2 = 370. A negative result is raised to 0.
  const int x = std::max(0, static_cast<int>(area.left + (area.right - area.left - kWidth) / 2));
  const int y = std::max(0, static_cast<int>(area.top + (area.bottom - area.top - kHeight) / 2));
  const char16_t* caption = ofn->lpstrTitle ? ofn->lpstrTitle : (save ? u"另存为" : u"打开");
  HWND hwnd = CreateWindowEx(0, WC_DIALOG, caption, WS_POPUP | WS_CAPTION | WS_SYSMENU, x, y, kWidth, kHeight, top,
                             nullptr, nullptr, nullptr);
  if (!hwnd) return nullptr;
  HFONT font = ControlTheme::DefaultFont();
  SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  const auto proc =
      reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FileDialogProc)));
  DialogState& state = Dialogs()[hwnd];
  state = DialogState{proc, ofn, save, {}, ParseFilter(ofn->lpstrFilter), {}};
  const auto make = [&](LPCTSTR cls, LPCTSTR text, DWORD style, int id, int cx, int cy, int w, int h) {
    HWND child = CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, cx, cy, w, h, hwnd,
                                reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
    SendMessage(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
  };
  const int fieldX = kMargin + kLabelWidth;
  // The field starts at 90 and is 460 - 90 - 75 - 20 = 275 wide. It ends at 365, one margin before
  // the buttons at 375.
  const int fieldWidth = kWidth - fieldX - kButtonWidth - 2 * kMargin;
  const int buttonX = kWidth - kMargin - kButtonWidth;
  make(WC_STATIC, u"查找范围：", SS_LEFT, -1, kMargin, kMargin + 4, kLabelWidth, 16);
  // SS_NOPREFIX shows an ampersand in a folder name as itself instead of as an underline.
  make(WC_STATIC, u"", SS_LEFT | SS_NOPREFIX, FILE_DIALOG_FOLDER_TEXT, fieldX, kMargin + 4, fieldWidth, 16);
  make(WC_BUTTON, u"向上", BS_PUSHBUTTON | WS_TABSTOP, FILE_DIALOG_UP, buttonX, kMargin, kButtonWidth, kRowHeight);
  const int listTop = kMargin + kRowHeight + 6;
  // The two bottom rows are measured up from the lower edge: 330 - 2 * 31 - 10 = 258. The list
  // takes what is left between them and the top row.
  const int nameTop = kHeight - 2 * (kRowHeight + 8) - kMargin;
  make(WC_LISTBOX, u"", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, FILE_DIALOG_FOLDER_LIST, kMargin, listTop,
       kWidth - 2 * kMargin, nameTop - listTop - 8);
  make(WC_STATIC, u"文件名：", SS_LEFT, -1, kMargin, nameTop + 4, kLabelWidth, 16);
  HWND edit = make(WC_EDIT, u"", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, FILE_DIALOG_NAME_EDIT, fieldX, nameTop,
                   fieldWidth, kRowHeight);
  make(WC_BUTTON, save ? u"保存" : u"打开", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, buttonX, nameTop, kButtonWidth,
       kRowHeight);
  const int typeTop = nameTop + kRowHeight + 8;
  make(WC_STATIC, u"文件类型：", SS_LEFT, -1, kMargin, typeTop + 4, kLabelWidth, 16);
  HWND types = make(WC_COMBOBOX, u"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, FILE_DIALOG_TYPE_COMBO, fieldX,
                    typeTop, fieldWidth, 150);
  make(WC_BUTTON, u"取消", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, buttonX, typeTop, kButtonWidth, kRowHeight);
  for (const Filter& filter : state.filters) {
    SendMessage(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(filter.description.c_str()));
  }
  // nFilterIndex counts from 1, and 0 falls back to the first type. The selection must be made
  // before EnterFolder below, because filling the list filters by the selected type.
  const DWORD chosen = ofn->nFilterIndex > 0 ? ofn->nFilterIndex - 1 : 0;
  if (chosen < state.filters.size()) SendMessage(types, CB_SETCURSEL, chosen, 0);
  std::u16string startName;
  EnterFolder(hwnd, state, StartFolder(*ofn, startName));
  SetWindowText(edit, startName.c_str());
  SendMessage(hwnd, DM_SETDEFID, IDOK, 0);
  SetFocus(edit);
  return hwnd;
}

// Runs the dialog to its end. The window may already be gone when the loop returns, hence the
// IsWindow test. Destroying it sends WM_NCDESTROY, which drops its state.
BOOL Run(OPENFILENAMEW* ofn, bool save) {
  if (ofn == nullptr) return FALSE;
  HWND dialog = MakeDialog(ofn, save);
  if (!dialog) return FALSE;
  const INT_PTR result = RunModalDialog(dialog);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return result == IDOK ? TRUE : FALSE;
}

}  // namespace

// On TRUE, StoreResult has filled in the path, offsets and filter index. On FALSE the structure is
// left as the caller passed it.
BOOL GetOpenFileNameW(OPENFILENAMEW* ofn) { return Run(ofn, false); }

BOOL GetSaveFileNameW(OPENFILENAMEW* ofn) { return Run(ofn, true); }
