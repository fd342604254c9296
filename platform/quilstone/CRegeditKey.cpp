/*
 * Reads, writes, lists and deletes registry values below one program key under HKEY_CURRENT_USER.
 * The key's path is process-wide state behind a mutex and has to be set before an object can open
 * anything. OpenRegKey then holds the handle that the other methods work on; without one they
 * return false or the caller's default and do not call the registry.
 */
#include "platform/quilstone/CRegeditKey.h"

#include <mutex>
#include <vector>

namespace {

struct MainKey {
  std::mutex mutex;
  std::u16string name;
};

// The static is built on first use, so a caller that runs during static initialisation elsewhere
// still finds a constructed mutex and name.
MainKey& TheMainKey() {
  static MainKey key;
  return key;
}

}  // namespace

CRegeditKey::~CRegeditKey() { CloseRegKey(); }

void CRegeditKey::SetMainKeyName(LPCTSTR company, LPCTSTR program) {
  MainKey& key = TheMainKey();
  const std::lock_guard<std::mutex> lock(key.mutex);
  // Even two null arguments leave a non-empty name, so the empty test in OpenRegKey tells just
  // whether this has run.
  key.name = std::u16string(u"Software\\") + (company ? company : u"") + u"\\" + (program ? program : u"");
}

std::u16string CRegeditKey::GetMainKeyName() {
  MainKey& key = TheMainKey();
  const std::lock_guard<std::mutex> lock(key.mutex);
  return key.name;
}

bool CRegeditKey::OpenRegKey(LPCTSTR subKey, bool create) {
  // The old key goes first, so a failed open leaves the object with no key instead of the former
  // one.
  CloseRegKey();
  std::u16string path = GetMainKeyName();
  if (path.empty()) return false;
  if (subKey && *subKey) path += std::u16string(u"\\") + subKey;
  const LSTATUS status =
      create ? RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &m_hRegKey, nullptr)
             : RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &m_hRegKey);
  // Null is the mark for "no open key" that the other methods and CloseRegKey test.
  if (status != ERROR_SUCCESS) m_hRegKey = nullptr;
  return m_hRegKey != nullptr;
}

void CRegeditKey::CloseRegKey() {
  if (m_hRegKey) RegCloseKey(m_hRegKey);
  m_hRegKey = nullptr;
}

bool CRegeditKey::WriteValue(LPCTSTR name, LPCTSTR text) {
  const std::u16string_view value(text ? text : u"");
  // The size is in bytes and counts the NUL, as REG_SZ expects: u"abc" is stored as (3 + 1) * 2 =
  // 8 bytes.
  return m_hRegKey && RegSetValueEx(m_hRegKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.data()),
                                    static_cast<DWORD>((value.size() + 1) * sizeof(TCHAR))) == ERROR_SUCCESS;
}

bool CRegeditKey::WriteValue(LPCTSTR name, DWORD value) {
  return m_hRegKey && RegSetValueEx(m_hRegKey, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                    sizeof value) == ERROR_SUCCESS;
}

bool CRegeditKey::WriteBinary(LPCTSTR name, const void* data, DWORD size) {
  return m_hRegKey &&
         RegSetValueEx(m_hRegKey, name, 0, REG_BINARY, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
}

bool CRegeditKey::GetString(LPCTSTR name, LPTSTR buffer, DWORD count) const {
  if (buffer == nullptr || count == 0) return false;
  buffer[0] = 0;
  DWORD type = REG_NONE;
  DWORD size = 0;
  // With no buffer this query yields the type and the byte size, so a value of another type is
  // refused before its data is read.
  if (!m_hRegKey || RegQueryValueEx(m_hRegKey, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      type != REG_SZ) {
    return false;
  }
  // One character more than the stored size, so a text stored without its NUL still ends: 8 bytes
  // give 8 / 2 + 1 = 5 characters.
  std::vector<TCHAR> text(size / sizeof(TCHAR) + 1, 0);
  size = static_cast<DWORD>(text.size() * sizeof(TCHAR));
  if (RegQueryValueEx(m_hRegKey, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) !=
      ERROR_SUCCESS) {
    return false;
  }
  const std::u16string_view value(text.data());
  const std::size_t copied = value.copy(buffer, count - 1);
  buffer[copied] = 0;
  return true;
}

DWORD CRegeditKey::GetValue(LPCTSTR name, DWORD defaultValue) const {
  DWORD type = REG_NONE;
  DWORD value = 0;
  DWORD size = sizeof value;
  if (!m_hRegKey ||
      RegQueryValueEx(m_hRegKey, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD) {
    return defaultValue;
  }
  return value;
}

bool CRegeditKey::GetBinary(LPCTSTR name, void* data, DWORD size) const {
  DWORD type = REG_NONE;
  DWORD stored = 0;
  // The stored size must match exactly, so a shorter or longer value is refused before data is
  // written to.
  if (!m_hRegKey || RegQueryValueEx(m_hRegKey, name, nullptr, &type, nullptr, &stored) != ERROR_SUCCESS ||
      type != REG_BINARY || stored != size) {
    return false;
  }
  return RegQueryValueEx(m_hRegKey, name, nullptr, &type, static_cast<BYTE*>(data), &stored) == ERROR_SUCCESS;
}

bool CRegeditKey::EnumItemString(DWORD index, LPTSTR name, DWORD count) const {
  if (!m_hRegKey || name == nullptr || count == 0) return false;
  name[0] = 0;
  // Registry key names have at most 255 characters, so with the NUL they fit here, and cutting is
  // left to the copy below.
  std::vector<TCHAR> full(256, 0);
  DWORD length = static_cast<DWORD>(full.size());
  if (RegEnumKeyEx(m_hRegKey, index, full.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const std::size_t copied = std::u16string_view(full.data(), length).copy(name, count - 1);
  name[copied] = 0;
  return true;
}

bool CRegeditKey::DeleteValue(LPCTSTR name) { return m_hRegKey && RegDeleteValue(m_hRegKey, name) == ERROR_SUCCESS; }

bool CRegeditKey::RecurseDeleteKey(LPCTSTR subKey) {
  // An empty sub-key is refused, because RegDeleteTree without a sub-key name would clear the open
  // key itself.
  return m_hRegKey && subKey && *subKey && RegDeleteTree(m_hRegKey, subKey) == ERROR_SUCCESS;
}
