#pragma once
// Whole-file writes that a crash cannot tear: the data goes to a temporary
// file beside the target (mode 0600), is flushed to the disk, and only then
// takes the target's name. Missing folders are made with mode 0700.

#include <string>
#include <string_view>

// Makes the folder and every missing parent with mode 0700; false when one
// cannot be made or a file stands in the way.
bool MakePrivateFolders(const std::string& folder);
// Replaces the file at path. On failure the old file is left as it was and
// no temporary file stays behind.
bool WriteFileAtomically(const std::string& path, std::string_view data);
// Gives the data the name path only when no file has it yet: false, with
// the existing file untouched, when one does.
bool CreateFileAtomically(const std::string& path, std::string_view data);
// Reads the whole regular file at path; false (and no data) when it is
// missing, is a folder or anything else than a regular file, holds more
// than limit bytes, or a read fails.
bool ReadWholeFile(const std::string& path, std::string& data, std::size_t limit = std::string::npos);
