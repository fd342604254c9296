/*
 * Turns a move list with its title and information text into one byte record and back. Write
 * checks the moves, cuts the texts and builds the whole record in memory before it touches the
 * file that Create opened, so the order is Create, then Write or Abort. Load reads the head,
 * compares the sizes it states with the file's real length, then reads the body in one piece and
 * has ReadBody parse it. Both directions apply MoveListCheck, so a list that Write accepts also
 * passes on loading.
 */
#include "rules/ManualFile.h"

#include <cstddef>
#include <vector>

#include "rules/MoveListCheck.h"

namespace {

constexpr std::size_t kHeadSize = sizeof(tagManualHead);

// Low byte first, whatever the machine's own order: 0x0102 is stored as 02 01, which
// RecordReader::Word joins again.
void PutWord(std::vector<BYTE>& out, WORD value) {
  out.push_back(LOBYTE(value));
  out.push_back(HIBYTE(value));
}

void PutText(std::vector<BYTE>& out, const CString& text) {
  for (const char16_t unit : text.Str()) PutWord(out, static_cast<WORD>(unit));
}

// Reads a record's bytes front to back; every read checks what is left.
class RecordReader {
public:
  // Keeps only a pointer, so the caller's bytes must outlive the reader.
  RecordReader(const BYTE* data, std::size_t size) : m_data(data), m_size(size) {}

  bool Byte(BYTE& value) {
    // m_offset never passes m_size, so this unsigned difference cannot wrap.
    if (m_size - m_offset < 1) return false;
    value = m_data[m_offset++];
    return true;
  }
  bool Word(WORD& value) {
    BYTE low = 0;
    BYTE high = 0;
    // Tested for both bytes at once, so a failed read consumes nothing and the two Byte calls
    // below cannot fail.
    if (m_size - m_offset < 2) return false;
    Byte(low);
    Byte(high);
    value = MAKEWORD(low, high);
    return true;
  }
  bool Text(std::size_t bytes, CString& text) {
    // The size is in bytes, two to a unit, so an odd one is refused. Testing what is left before
    // the allocation also means that Word cannot fail in the loop.
    if (bytes % 2 != 0 || m_size - m_offset < bytes) return false;
    std::u16string units(bytes / 2, u'\0');
    for (char16_t& unit : units) {
      WORD value = 0;
      Word(value);
      unit = static_cast<char16_t>(value);
    }
    text = CString(std::move(units));
    return true;
  }

private:
  const BYTE* m_data;
  std::size_t m_size;
  std::size_t m_offset = 0;
};

bool ReadHead(RecordReader& reader, tagManualHead& head) {
  return reader.Byte(head.cbVersion) && reader.Byte(head.cbReserved) && reader.Word(head.wMoveBytes) &&
         reader.Word(head.wTitleBytes) && reader.Word(head.wInfoBytes);
}

ManualFile::LoadResult ReadBody(RecordReader& reader, const tagManualHead& head, CDArray<tagStoneInfo>& moves,
                                CString* title, CString* info) {
  // Seven move bytes, for instance, would be two entries of three bytes and a stray one.
  if (head.wMoveBytes % sizeof(tagStoneInfo) != 0) return ManualFile::BAD_FORMAT;
  const int count = head.wMoveBytes / static_cast<int>(sizeof(tagStoneInfo));
  if (count > MoveListCheck::MAX_ENTRIES) return ManualFile::BAD_FORMAT;
  for (int i = 0; i < count; ++i) {
    tagStoneInfo move{};
    if (!reader.Byte(move.x) || !reader.Byte(move.y) || !reader.Byte(move.kind)) return ManualFile::BAD_FORMAT;
    moves.Add(move);
  }
  // The entries are already in the caller's list here; Load empties it again when this or a later
  // step fails.
  if (!MoveListCheck::IsRecordable(moves)) return ManualFile::BAD_FORMAT;
  CString titleText;
  CString infoText;
  if (!reader.Text(head.wTitleBytes, titleText) || !reader.Text(head.wInfoBytes, infoText)) {
    return ManualFile::BAD_FORMAT;
  }
  // Set only once both texts have been read, so a failed load leaves the caller's texts as they
  // were.
  if (title != nullptr) *title = titleText;
  if (info != nullptr) *info = infoText;
  return ManualFile::LOADED;
}

}  // namespace

bool ManualFile::Create(const CString& path) {
  CFileException error;
  return m_file.Open(path, CFile::modeCreate | CFile::modeWrite, &error) != FALSE;
}

// A text of 32768 units is cut to 32767. If the last unit kept is a high surrogate (0xD800 to
// 0xDBFF), its other half has been cut off, so it goes too and 32766 remain.
CString ManualFile::CutText(const CString& text) {
  if (text.GetLength() <= MAX_TEXT_LENGTH) return text;
  int length = MAX_TEXT_LENGTH;
  const TCHAR last = text.GetAt(length - 1);
  if (last >= 0xD800 && last <= 0xDBFF) --length;
  return text.Left(length);
}

bool ManualFile::Write(const CDArray<tagStoneInfo>& moves, const CString& title, const CString& info) {
  if (!m_file.IsOpen()) return false;
  if (!MoveListCheck::IsRecordable(moves)) {
    m_file.Abort();
    return false;
  }
  const CString titleText = CutText(title);
  const CString infoText = CutText(info);
  // None of the three casts loses bits: a recordable list has at most 5457 entries, 16371 bytes,
  // and a cut text at most 2 * 32767 = 65534 bytes.
  const WORD moveBytes = static_cast<WORD>(moves.m_nElementCount * sizeof(tagStoneInfo));
  const WORD titleBytes = static_cast<WORD>(2 * titleText.GetLength());
  const WORD infoBytes = static_cast<WORD>(2 * infoText.GetLength());

  std::vector<BYTE> bytes;
  bytes.reserve(kHeadSize + moveBytes + titleBytes + infoBytes);
  bytes.push_back(VERSION);
  bytes.push_back(0);
  PutWord(bytes, moveBytes);
  PutWord(bytes, titleBytes);
  PutWord(bytes, infoBytes);
  for (int i = 0; i < moves.m_nElementCount; ++i) {
    const tagStoneInfo& move = moves.m_pData[i];
    bytes.push_back(move.x);
    bytes.push_back(move.y);
    bytes.push_back(move.kind);
  }
  PutText(bytes, titleText);
  PutText(bytes, infoText);

  // The length is set to the record's size because Load accepts a file only when its length equals
  // the head's sum.
  const bool written = m_file.SeekToBegin() == 0 && m_file.Write(bytes.data(), static_cast<UINT>(bytes.size())) &&
                       m_file.SetLength(bytes.size());
  if (!written) {
    m_file.Abort();
    return false;
  }
  return m_file.Close();
}

ManualFile::LoadResult ManualFile::Load(const CString& path, CDArray<tagStoneInfo>& moves, CString* title,
                                        CString* info) {
  // Emptied first, so that the early returns below leave no old moves behind.
  moves.RemoveAll();
  CFile file;
  CFileException error;
  if (!file.Open(path, CFile::modeRead, &error)) return NOT_OPENED;
  const ULONGLONG length = file.GetLength();
  BYTE headBytes[kHeadSize];
  if (length < kHeadSize || file.Read(headBytes, kHeadSize) != kHeadSize) return BAD_FORMAT;
  RecordReader headReader(headBytes, kHeadSize);
  tagManualHead head{};
  if (!ReadHead(headReader, head)) return BAD_FORMAT;
  // Tested before the length, so that a record of another version is reported as such.
  if (head.cbVersion != VERSION) return BAD_VERSION;
  // Added as size_t, since three WORDs can reach 196605. Two entries, a title of three units and
  // no information give 6 + 6 + 0 = 12, so the file must be 20 bytes long.
  const std::size_t bodySize = std::size_t(head.wMoveBytes) + head.wTitleBytes + head.wInfoBytes;
  if (length != kHeadSize + bodySize) return BAD_LENGTH;

  std::vector<BYTE> body(bodySize);
  // An empty body is not read, as data() of an empty vector may be null.
  const std::size_t got = bodySize == 0 ? 0 : file.Read(body.data(), static_cast<UINT>(bodySize));
  file.Close();
  // The file changed after its length was taken.
  if (got != bodySize) return BAD_LENGTH;
  RecordReader reader(body.data(), got);
  const LoadResult result = ReadBody(reader, head, moves, title, info);
  if (result != LOADED) moves.RemoveAll();
  return result;
}

LPCTSTR ManualFile::GetMessageText(LoadResult result) {
  switch (result) {
    case NOT_OPENED:
      return u"无法打开文件，棋谱打开失败！";
    case BAD_FORMAT:
      return u"棋谱文件格式错误，棋谱打开失败！";
    case BAD_VERSION:
      return u"棋谱文件版本错误，棋谱打开失败！";
    case BAD_LENGTH:
      return u"棋谱文件长度错误，棋谱打开失败！";
    default:
      return nullptr;
  }
}

LPCTSTR ManualFile::GetCreateFailedText() { return u"无法创建文件，棋谱保存失败！"; }
