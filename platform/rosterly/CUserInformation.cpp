/*
 * Keeps a companion mark and a remark per user id in two maps and stores both in one file.
 * LoadInformation replaces the maps and remembers the path; after that each setter changes its map
 * and rewrites the whole file. Until a path is known, changes stay in memory.
 */
#include "platform/rosterly/CUserInformation.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/rosterly/UserRecords.h"

namespace {

// File layout, little-endian: for each companion a record
// {BYTE kind 1, DWORD user id, BYTE companion}; for each remark
// {BYTE kind 2, DWORD user id, WORD length, length UTF-16 units}.
constexpr BYTE kCompanionRecord = 1;
constexpr BYTE kNoteRecord = 2;

template <typename T>
bool ReadValue(std::istream& in, T& value) {
  // False when fewer bytes than the value needs are left, so a record cut short counts as the end.
  return static_cast<bool>(in.read(reinterpret_cast<char*>(&value), sizeof value));
}

template <typename T>
void WriteValue(std::ostream& out, const T& value) {
  out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

CUserInformation& CUserInformation::GetInstance() {
  static CUserInformation information;
  return information;
}

void CUserInformation::LoadInformation(const std::string& path) {
  // Cleared before the file is opened, so a missing file gives empty maps, while the path is still
  // kept for later saves.
  Clear();
  m_Path = path;
  std::ifstream in(path, std::ios::binary);
  BYTE kind = 0;
  DWORD userID = 0;
  while (ReadValue(in, kind) && ReadValue(in, userID)) {
    if (kind == kCompanionRecord) {
      BYTE companion = COMPANION_NONE;
      if (!ReadValue(in, companion))
        break;
      if (companion != COMPANION_NONE)
        m_Companions[userID] = companion;
    } else if (kind == kNoteRecord) {
      WORD length = 0;
      if (!ReadValue(in, length))
        break;
      // The length counts UTF-16 units, not bytes: 3 units read 6 bytes.
      std::u16string note(length, u'\0');
      if (!in.read(reinterpret_cast<char*>(note.data()), static_cast<std::streamsize>(length * sizeof(char16_t))))
        break;
      if (!note.empty())
        m_Notes[userID] = note.c_str();
    } else {
      // The length of an unknown kind is not known, so the next record cannot be found. What was
      // read so far is kept.
      break;
    }
  }
}

void CUserInformation::SaveInformation() const {
  if (m_Path.empty())
    return;
  const std::filesystem::path target(m_Path);
  std::error_code error;
  // The result is not tested here: if the folder is still missing, the stream fails to open and
  // the flush test below returns.
  std::filesystem::create_directories(target.parent_path(), error);
  // Written beside the file and renamed over it, so a failed write keeps
  // the last good records.
  std::filesystem::path written = target;
  written += ".new";
  {
    // The enclosing block closes this stream before the rename, since Windows may refuse to rename
    // an open file.
    std::ofstream out(written, std::ios::binary | std::ios::trunc);
    for (const auto& [userID, companion] : m_Companions) {
      WriteValue(out, kCompanionRecord);
      WriteValue(out, userID);
      WriteValue(out, companion);
    }
    for (const auto& [userID, note] : m_Notes) {
      // The length field is a WORD, so a longer remark is cut to 65535 units. The same number
      // bounds the write below, which keeps the next record where the reader expects it.
      const WORD length = static_cast<WORD>(std::min(note.GetLength(), 0xFFFF));
      WriteValue(out, kNoteRecord);
      WriteValue(out, userID);
      WriteValue(out, length);
      out.write(reinterpret_cast<const char*>(note.GetString()), static_cast<std::streamsize>(length * sizeof(char16_t)));
    }
    // A stream stays failed after an error, so this one test also covers the open and the writes
    // above.
    if (!out.flush())
      return;
  }
  std::filesystem::rename(written, target, error);
}

BYTE CUserInformation::GetCompanion(DWORD userID) const {
  auto found = m_Companions.find(userID);
  return found == m_Companions.end() ? COMPANION_NONE : found->second;
}

void CUserInformation::SetCompanion(DWORD userID, BYTE companion) {
  // No entry means COMPANION_NONE, so that value is erased instead of stored.
  if (companion == COMPANION_NONE)
    m_Companions.erase(userID);
  else
    m_Companions[userID] = companion;
  SaveInformation();
}

LPCTSTR CUserInformation::GetUserNote(DWORD userID) const {
  auto found = m_Notes.find(userID);
  // The text belongs to the map, so fetch it again after a change to the remarks instead of
  // keeping the pointer.
  return found == m_Notes.end() ? u"" : found->second.GetString();
}

void CUserInformation::SetUserNote(DWORD userID, LPCTSTR note) {
  if (note == nullptr || note[0] == 0)
    m_Notes.erase(userID);
  else
    m_Notes[userID] = note;
  SaveInformation();
}
