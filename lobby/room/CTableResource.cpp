/*
 * Loads the look of a game kind's tables from a folder: positions, colours and switches from an
 * ini file, and pictures that are partly drawn onto a background. LoadTableResource runs the whole
 * process. It checks its arguments, drops the old layout, reads the ini, loads the pictures the
 * switches ask for, and then derives frame sizes and seat rectangles. The order matters, since the
 * pictures depend on the switches and the rectangles on the picture sizes.
 */
#include "lobby/room/CTableResource.h"

#include "platform/frameloom/CSkinRenderManager.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CDC.h"
#include "platform/quilstone/CCommonService.h"
#include "platform/win32/WinProfile.h"
#include "platform/win32/WinResourceId.h"

namespace {

constexpr DWORD kValueLength = 64;

// NOTE: the layout's pictures are read through the Linux file system, so
// the folder is joined with "/"; the profile reader takes either form.
constexpr TCHAR kSeparator = u'/';

// Returns the number of characters read, so a missing key and an empty value both give 0. Longer
// values are cut to 63 characters and a terminator.
DWORD ReadValue(LPCWSTR file, LPCWSTR section, LPCWSTR key, WCHAR (&value)[kValueLength]) {
  return GetPrivateProfileString(section, key, u"", value, kValueLength, file);
}

// Only the value 1 switches on; a 2 in the file counts as off.
bool ReadSwitch(LPCWSTR file, LPCWSTR key, bool defaultOn) {
  return GetPrivateProfileInt(u"Attribute", key, defaultOn ? 1 : 0, file) == 1;
}

// A count of 0 would leave no frame to cut the picture into: it reads as 1.
WORD ReadCount(LPCWSTR file, LPCWSTR key, WORD defaultCount) {
  // Values above 65535 also become 1. The results are used as divisors in LoadTableResource, so
  // they must not be 0.
  const UINT count = GetPrivateProfileInt(u"Attribute", key, defaultCount, file);
  return count == 0 || count > 0xFFFF ? WORD(1) : static_cast<WORD>(count);
}

// Builds keys such as Rect_Name1 from Rect_Name and 1.
CString Numbered(LPCWSTR key, int index) {
  CString text;
  text.Format(u"%s%d", key, index);
  return text;
}

} // namespace

CTableResource::CTableResource() {
  // These four pictures are built in and do not depend on the kind; DestroyResource leaves them
  // loaded for the next layout.
  const HINSTANCE module = AfxGetResourceHandle();
  m_ImageReady.LoadImageW(module, u"TABLE_READY");
  m_ImageLocker.LoadImageW(module, u"TABLE_LOCKER");
  m_ImageNumberNB.LoadImageW(module, u"TABLE_NUMBER_NB");
  m_ImageNumberBK.LoadImageW(module, u"TABLE_NUMBER_BK");
}

CTableResource::~CTableResource() { DestroyResource(); }

// Cuts a module name at its first dot, so that Game.exe gives Game. On failure the folder is an
// empty string, provided there is a buffer at all.
bool CTableResource::GetKindFolder(LPCWSTR moduleName, WCHAR* folder, std::size_t count) {
  if (folder == nullptr || count == 0)
    return false;
  folder[0] = 0;
  if (moduleName == nullptr)
    return false;
  std::size_t length = 0;
  while (moduleName[length] != 0 && moduleName[length] != u'.')
    ++length;
  // The length must stay below count to leave room for the terminator.
  if (length == 0 || length >= count)
    return false;
  for (std::size_t i = 0; i < length; ++i) {
    const WCHAR c = moduleName[i];
    // Separators, drive colons and control characters are refused, so the result is a single
    // folder name.
    if (c == u'/' || c == u'\\' || c == u':' || c < 0x20)
      return false;
  }
  // The name stops at the first ".", so ".." cannot remain in it.
  for (std::size_t i = 0; i < length; ++i)
    folder[i] = moduleName[i];
  folder[length] = 0;
  return true;
}

void CTableResource::ResetLayout() {
  m_SizeChair = CSize(0, 0);
  m_SizeTable = CSize(0, 0);
  m_SizeEnter = CSize(0, 0);
  m_wTableItemCount = m_wChairItemCount = m_wUserGenreCount = m_wTableGenreCount = m_wChairGenreCount = 0;
  m_ptMode = m_ptLock = m_ptEnter = m_ptTableID = m_ptUserCount = CPoint(0, 0);
  for (WORD i = 0; i < TABLE_CHAIR_COUNT; ++i) {
    m_ptReady[i] = CPoint(0, 0);
    m_rcName[i].SetRectEmpty();
    m_rcChair[i].SetRectEmpty();
    m_dwDrawStyle[i] = 0;
  }
  m_crName = m_crMember = m_crMaster = 0;
}

void CTableResource::DestroyResource() {
  ResetLayout();
  m_ImageGround.Destroy();
  m_ImageTable.Destroy();
  m_ImageChair.Destroy();
  m_ImageEnter.DestroyImage();
  m_ImageCustomUser.DestroyImage();
}

// Collects runs of digits and treats everything else as a separator: "(12, 34)" gives 12 and 34,
// and "-5" gives 5. Numbers not found are 0, and the result tells how many were found.
int CTableResource::ReadLayoutNumber(LPCWSTR text, int* numbers, int count) {
  int found = 0;
  for (int i = 0; i < count; ++i)
    numbers[i] = 0;
  if (text == nullptr)
    return 0;
  for (LPCWSTR p = text; *p != 0 && found < count;) {
    if (*p < u'0' || *p > u'9') {
      ++p;
      continue;
    }
    long long value = 0;
    // Once the value reaches the int limit, further digits are passed over without being added, so
    // the 64-bit value cannot overflow. 99999999999 stops at 9999999999 and is then capped to
    // 2147483647.
    for (; *p >= u'0' && *p <= u'9'; ++p)
      value = value < 0x7FFFFFFF ? value * 10 + (*p - u'0') : value;
    numbers[found++] = value > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(value);
  }
  return found;
}

// A missing key sets the point to (0, 0) and returns false.
bool CTableResource::ReadLayoutPoint(LPCWSTR file, LPCWSTR key, POINT& point) {
  WCHAR value[kValueLength];
  int numbers[2];
  const bool present = ReadValue(file, u"Position", key, value) != 0;
  ReadLayoutNumber(present ? value : nullptr, numbers, 2);
  point.x = numbers[0];
  point.y = numbers[1];
  return present;
}

// The four numbers are taken as left, top, right and bottom, not as width and height.
bool CTableResource::ReadLayoutRect(LPCWSTR file, LPCWSTR key, RECT& rect) {
  WCHAR value[kValueLength];
  int numbers[4];
  const bool present = ReadValue(file, u"Position", key, value) != 0;
  ReadLayoutNumber(present ? value : nullptr, numbers, 4);
  rect = RECT{numbers[0], numbers[1], numbers[2], numbers[3]};
  return present;
}

bool CTableResource::ReadLayoutColor(LPCWSTR file, LPCWSTR key, COLORREF& color) {
  WCHAR value[kValueLength];
  int numbers[3];
  const bool present = ReadValue(file, u"Color", key, value) != 0;
  ReadLayoutNumber(present ? value : nullptr, numbers, 3);
  // Keeps the low byte of each part, so 300 becomes 44.
  color = RGB(BYTE(numbers[0] & 0xFF), BYTE(numbers[1] & 0xFF), BYTE(numbers[2] & 0xFF));
  return present;
}

CString CTableResource::FolderFile(LPCWSTR name) const { return CString(m_szFolderPath) + kSeparator + name; }

// The folder must already be a bare name: Game passes, while Game.exe is refused because cutting
// it changes it. The checks up to the path length leave the loaded layout as it was; after that
// the old one is gone.
bool CTableResource::LoadTableResource(LPCWSTR folder, WORD chairCount) {
  WCHAR checked[TABLE_FOLDER_PATH];
  if (folder == nullptr || !GetKindFolder(folder, checked, TABLE_FOLDER_PATH))
    return false;
  if (CString(checked) != CString(folder))
    return false;
  if (chairCount > TABLE_CHAIR_COUNT)
    return false;
  TCHAR work[TABLE_FOLDER_PATH];
  if (!CCommonService::GetWorkDirectory(work, TABLE_FOLDER_PATH))
    return false;
  const CString path = CString(work) + kSeparator + folder;
  if (path.GetLength() >= static_cast<int>(TABLE_FOLDER_PATH))
    return false;
  DestroyResource();
  // Running up to and including the length copies the terminator as well.
  for (int i = 0; i <= path.GetLength(); ++i)
    m_szFolderPath[i] = path.GetString()[i];
  // Four chairs select the 2V2 layout; any other count uses the 1V1 file.
  const CString file = FolderFile(chairCount == 4 ? u"Config2V2.ini" : u"Config1V1.ini");
  const LPCWSTR ini = file.GetString();

  ReadLayoutColor(ini, u"Color_Name", m_crName);
  ReadLayoutColor(ini, u"Color_Member", m_crMember);
  ReadLayoutColor(ini, u"Color_Master", m_crMaster);
  ReadLayoutPoint(ini, u"Point_Mode", m_ptMode);
  ReadLayoutPoint(ini, u"Point_Lock", m_ptLock);
  ReadLayoutPoint(ini, u"Point_Enter", m_ptEnter);
  ReadLayoutPoint(ini, u"Point_TableID", m_ptTableID);
  ReadLayoutPoint(ini, u"Point_UserCount", m_ptUserCount);

  // The switches must be read before LoadTableImages, which uses them to decide which pictures to
  // load.
  m_bShowUser = ReadSwitch(ini, u"ShowUser", true);
  m_bShowChair = ReadSwitch(ini, u"ShowChair", true);
  m_bShowTable = ReadSwitch(ini, u"ShowTable", true);
  m_bShowFocus = ReadSwitch(ini, u"ShowFocus", true);
  m_bShowEnter = ReadSwitch(ini, u"ShowEnter", false);
  m_bCustomUser = ReadSwitch(ini, u"CustomUser", false);
  m_bShowTableID = ReadSwitch(ini, u"ShowTableID", true);
  m_bRenderImage = ReadSwitch(ini, u"RenderImage", true);
  m_wTableItemCount = ReadCount(ini, u"TableItemCount", 2);
  m_wChairItemCount = ReadCount(ini, u"ChairItemCount", chairCount);
  m_wUserGenreCount = ReadCount(ini, u"UserGenreCount", 1);
  m_wTableGenreCount = ReadCount(ini, u"TableGenreCount", 1);
  m_wChairGenreCount = ReadCount(ini, u"ChairGenreCount", 1);

  // On failure the sizes and seat rectangles keep the zeros set by DestroyResource.
  if (!LoadTableImages(CSkinRenderManager::GetInstance()))
    return false;

  // The enter picture has four frames side by side and the chair picture two, with one row per
  // genre. A chair picture of 96 x 96 with two genres gives chairs of 48 x 48.
  if (!m_ImageEnter.IsNull())
    m_SizeEnter = CSize(m_ImageEnter.GetWidth() / 4, m_ImageEnter.GetHeight());
  if (!m_ImageChair.IsNull())
    m_SizeChair = CSize(m_ImageChair.GetWidth() / 2, m_ImageChair.GetHeight() / m_wChairGenreCount);
  if (!m_ImageTable.IsNull())
    m_SizeTable = CSize(m_ImageTable.GetWidth() / m_wTableItemCount, m_ImageTable.GetHeight() / m_wTableGenreCount);
  // Comes after the chair picture on purpose: a custom user picture overrides the chair size.
  if (!m_ImageCustomUser.IsNull())
    m_SizeChair = CSize(m_ImageCustomUser.GetWidth() / 2, m_ImageCustomUser.GetHeight() / m_wUserGenreCount);

  if (m_bShowTable && m_bShowUser) {
    // Keys count from 1 and the arrays from 0, so Rect_Name1 fills m_rcName[0].
    for (WORD i = 0; i < chairCount; ++i) {
      ReadLayoutRect(ini, Numbered(u"Rect_Name", i + 1).GetString(), m_rcName[i]);
      ReadLayoutPoint(ini, Numbered(u"Point_Ready", i + 1).GetString(), m_ptReady[i]);
      m_dwDrawStyle[i] = GetPrivateProfileInt(u"Position", Numbered(u"DrawStyle", i + 1).GetString(), 0, ini);
      CPoint chair;
      ReadLayoutPoint(ini, Numbered(u"Point_Chair", i + 1).GetString(), chair);
      // Needs the final chair size: a point of 10, 20 with a 48 x 48 chair gives the rectangle 10,
      // 20, 58, 68.
      m_rcChair[i].SetRect(chair.x, chair.y, chair.x + m_SizeChair.cx, chair.y + m_SizeChair.cy);
    }
  }
  return true;
}

// Flattens a picture with transparency onto the tiled background, so that the target can later be
// drawn as one piece. The background must be loaded first.
bool CTableResource::ComposeOnGround(LPCWSTR name, CBitImage& target) {
  CPngImage picture;
  if (!picture.LoadImageW(FolderFile(name).GetString()))
    return false;
  const int width = picture.GetWidth();
  const int height = picture.GetHeight();
  // An existing target is kept and drawn over; a new one takes the picture's size.
  if (target.IsNull() && !target.Create(width, height, 32))
    return false;
  const HDC dc = target.GetDC();
  if (dc == nullptr)
    throw E_OUTOFMEMORY;
  CDC* targetDC = CDC::FromHandle(dc);
  m_ImageGround.DrawImageTile(targetDC, 0, 0, width, height);
  picture.DrawImage(targetDC, 0, 0);
  target.ReleaseDC();
  return true;
}

// Loads the background first, because the table and chair pictures are composed on it. A picture
// that a switch asks for but that cannot be loaded makes the whole load fail.
bool CTableResource::LoadTableImages(CSkinRenderManager* renderManager) {
  m_ImageGround.Destroy();
  // The folder's own background is optional; the built-in one takes its place.
  if (FAILED(m_ImageGround.Load(FolderFile(u"Ground.bmp").GetString())))
    m_ImageGround.LoadFromResource(AfxGetResourceHandle(), IDB_TABLE_GROUND);
  // The background is rendered before anything is composed on it, so the table and chair pictures
  // carry the same tint.
  if (m_bRenderImage && renderManager != nullptr && !m_ImageGround.IsNull())
    renderManager->RenderImage(m_ImageGround);
  if (m_bShowEnter && m_ImageEnter.IsNull() && !m_ImageEnter.LoadImageW(FolderFile(u"Enter.png").GetString()))
    return false;
  if (m_bCustomUser && m_ImageCustomUser.IsNull() &&
      !m_ImageCustomUser.LoadImageW(FolderFile(u"CustomUser.png").GetString()))
    return false;
  if (m_bShowTable && !ComposeOnGround(u"Table.png", m_ImageTable))
    return false;
  if (m_bShowTable && m_bShowChair && !ComposeOnGround(u"Chair.png", m_ImageChair))
    return false;
  return true;
}
