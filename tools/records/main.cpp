// Prints the moves and texts of a ".lib" or ".cm" record, and converts a
// ".cm" record to a ".lib" one, with the library's own record code.

#include <cstdio>
#include <string>

#include "platform/mfc/CString.h"
#include "rules/LibraryRecord.h"
#include "rules/ManualFile.h"

namespace {

enum class Format { Unknown, Library, Manual };

// Goes by the name alone, without opening the file. The text after the last dot counts and case is
// ignored: "a.lib.CM" is Manual, and a name with no dot is Unknown.
Format FormatOf(const CString& path) {
  const int dot = path.ReverseFind(u'.');
  if (dot < 0) return Format::Unknown;
  const CString extension = path.Mid(dot + 1);
  if (extension.CompareNoCase(u"lib") == 0) return Format::Library;
  if (extension.CompareNoCase(u"cm") == 0) return Format::Manual;
  return Format::Unknown;
}

// A kind that is neither a stone nor a pass is shown as its own character, so 65 gives "mark A".
std::string KindName(BYTE kind) {
  switch (kind) {
    case STONE_BLACK:
      return "black";
    case STONE_WHITE:
      return "white";
    case PASS_BLACK:
      return "black pass";
    case PASS_WHITE:
      return "white pass";
    default:
      return std::string("mark ") + static_cast<char>(kind);
  }
}

// The index counts from 0 and is printed from 1.
void PrintMove(int index, const tagStoneInfo& move) {
  std::printf("%4d  %-10s  x %2u  y %2u\n", index + 1, KindName(move.kind).c_str(), unsigned(move.x),
              unsigned(move.y));
}

void PrintText(const char* label, const CString& text) {
  if (!text.IsEmpty()) std::printf("      %s: %s\n", label, text.ToUtf8().c_str());
}

// Returns the exit code 1, so a caller can report and leave in one statement. Usage returns 2,
// which lets scripts tell a failed record from a wrong command line.
int Fail(LPCTSTR message) {
  std::fprintf(stderr, "%s\n", CString(message).ToUtf8().c_str());
  return 1;
}

int ShowLibrary(const CString& path) {
  CDArray<tagStoneInfo> moves;
  MoveNodeArray nodes;
  // On success nodes runs parallel to moves: entry i holds the texts of move i, and the loop below
  // relies on that.
  const LibraryRecord::LoadResult result = LibraryRecord::Load(path, moves, &nodes);
  // This result gets its own wording here; other failures take their text from the record code.
  if (result == LibraryRecord::UNREADABLE) return Fail(u"not a readable .lib record");
  if (result != LibraryRecord::LOADED) return Fail(LibraryRecord::GetMessageText(result));
  std::printf("%d moves\n", moves.m_nElementCount);
  for (int i = 0; i < moves.m_nElementCount; ++i) {
    PrintMove(i, moves.GetAt(i));
    const MoveNode& node = nodes.GetAt(i);
    PrintText("comment", node.getOneLineComment());
    PrintText("board text", node.getBoardText());
  }
  return 0;
}

// Returns 0 when loaded. Otherwise the message is already printed, and the caller should just pass
// the code on.
int LoadManual(const CString& path, CDArray<tagStoneInfo>& moves, CString& title, CString& info) {
  const ManualFile::LoadResult result = ManualFile::Load(path, moves, &title, &info);
  return result == ManualFile::LOADED ? 0 : Fail(ManualFile::GetMessageText(result));
}

int ShowManual(const CString& path) {
  CDArray<tagStoneInfo> moves;
  CString title;
  CString info;
  if (const int failed = LoadManual(path, moves, title, info)) return failed;
  std::printf("%d moves\n", moves.m_nElementCount);
  for (int i = 0; i < moves.m_nElementCount; ++i) PrintMove(i, moves.GetAt(i));
  std::printf("title: %s\ninformation: %s\n", title.ToUtf8().c_str(), info.ToUtf8().c_str());
  return 0;
}

int Convert(const CString& from, const CString& to) {
  // Both names are checked before the source is loaded or the target saved, so swapped arguments
  // touch neither file.
  if (FormatOf(from) != Format::Manual || FormatOf(to) != Format::Library) {
    return Fail(u"convert reads a .cm record and writes a .lib record");
  }
  CDArray<tagStoneInfo> moves;
  CString title;
  CString info;
  if (const int failed = LoadManual(from, moves, title, info)) return failed;
  // Only the moves are passed on; the title and information were filled because LoadManual asks
  // for them.
  switch (LibraryRecord::Save(to, moves)) {
    case LibraryRecord::SAVED:
      return 0;
    case LibraryRecord::NOT_CREATED:
      return Fail(u"the .lib record cannot be created");
    default:
      return Fail(u"the .lib record was not saved");
  }
}

int Usage() {
  std::fprintf(stderr,
               "usage: kestrimo-records show RECORD.lib|RECORD.cm\n"
               "       kestrimo-records convert RECORD.cm RECORD.lib\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Guards the read of argv[1] below.
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  // argc counts the program name too, so show takes exactly one path. A known command with the
  // wrong number of arguments falls through to the usage text.
  if (command == "show" && argc == 3) {
    // Arguments are read as UTF-8, matching the UTF-8 that the print functions write.
    const CString path = CString::FromUtf8(argv[2]);
    switch (FormatOf(path)) {
      case Format::Library:
        return ShowLibrary(path);
      case Format::Manual:
        return ShowManual(path);
      default:
        return Fail(u"the record must end in .lib or .cm");
    }
  }
  if (command == "convert" && argc == 4) return Convert(CString::FromUtf8(argv[2]), CString::FromUtf8(argv[3]));
  return Usage();
}
