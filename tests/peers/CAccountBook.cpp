/*
 * Keeps the accounts in a map keyed by account name and mirrors them in a tab-separated file. Load
 * fills the map and remembers the path; after that Register and SetDigest write the whole book
 * back before they report success, and undo their change if the write fails. SetAccount changes
 * memory alone, so its caller has to call Save. Public methods that touch the map take m_Lock,
 * which cannot be taken twice by one thread, so the private helpers expect it to be held already.
 */
#include "tests/peers/CAccountBook.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/quilstone/CMD5.h"

// Decodes sequences of one to three bytes and gives an empty string at the first malformed,
// truncated or longer one, never half a text. For the bytes C3 A9, extra is 1, code starts as 3
// and becomes (3 << 6) | 0x29 = 0xE9.
std::u16string CAccountBook::FromUtf8(const std::string& text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : -1;
    if (extra < 0 || i + std::size_t(extra) >= text.size()) return {};
    DWORD code = extra == 0 ? c : extra == 1 ? (c & 0x1F) : (c & 0x0F);
    for (int k = 1; k <= extra; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return {};
      code = (code << 6) | (next & 0x3F);
    }
    out.push_back(char16_t(code));
    i += std::size_t(extra) + 1;
  }
  return out;
}

// Each 16-bit unit is encoded by itself, so a surrogate pair becomes two three-byte sequences,
// which FromUtf8 turns back into the same two units.
std::string CAccountBook::ToUtf8(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    if (c < 0x80) {
      out.push_back(char(c));
    } else if (c < 0x800) {
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else {
      out.push_back(char(0xE0 | (c >> 12)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

namespace {

// A small decimal field; false when it is not one.
bool ReadNumber(const std::string& text, std::size_t digits, DWORD& value) {
  if (text.empty() || text.size() > digits || text.find_first_not_of("0123456789") != std::string::npos) return false;
  // The callers ask for at most 9 digits, and 999999999 fits in a DWORD, so stoul cannot throw
  // here.
  value = DWORD(std::stoul(text));
  return true;
}

}  // namespace

bool CAccountBook::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  std::lock_guard<std::mutex> guard(m_Lock);
  // Reached only once the file is open: a failed Load leaves the old accounts and the old path in
  // place.
  m_Accounts.clear();
  m_strPath = path;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string account, digest, id, nickname;
    if (!std::getline(fields, account, '\t') || !std::getline(fields, digest, '\t') ||
        !std::getline(fields, id, '\t') || !std::getline(fields, nickname, '\t'))
      continue;
    DWORD userId = 0;
    if (digest.size() != 32 || !ReadNumber(id, 9, userId)) continue;
    tagPeerAccount entry{FromUtf8(account), FromUtf8(digest), userId, FromUtf8(nickname)};
    std::string face, gender, country, province, email;
    DWORD values[4] = {};
    // The numbers are taken together or not at all: if one of them fails to parse, the entry keeps
    // its defaults for all four.
    if (std::getline(fields, face, '\t') && std::getline(fields, gender, '\t') && std::getline(fields, country, '\t') &&
        std::getline(fields, province, '\t') && std::getline(fields, email) && ReadNumber(face, 5, values[0]) &&
        ReadNumber(gender, 1, values[1]) && ReadNumber(country, 3, values[2]) && ReadNumber(province, 3, values[3])) {
      entry.faceId = WORD(values[0]);
      entry.gender = BYTE(values[1]);
      entry.country = BYTE(values[2]);
      entry.province = BYTE(values[3]);
      entry.email = FromUtf8(email);
    }
    // An empty name also stands for one that was not valid UTF-8. When a name occurs twice, the
    // later line wins.
    if (!entry.account.empty()) m_Accounts[entry.account] = entry;
  }
  return true;
}

bool CAccountBook::Save(const std::string& path) const {
  std::lock_guard<std::mutex> guard(m_Lock);
  return SaveLocked(path);
}

bool CAccountBook::SaveLocked(const std::string& path) const {
  // The old file stays whole until the new one is complete; the inner block closes the stream
  // before the rename.
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    if (!out) return false;
    // The BYTE fields are cast to int because a stream would print them as characters, not digits.
    for (const auto& [key, entry] : m_Accounts)
      out << ToUtf8(entry.account) << '\t' << ToUtf8(entry.digest) << '\t' << entry.userId << '\t'
          << ToUtf8(entry.nickname) << '\t' << entry.faceId << '\t' << int(entry.gender) << '\t'
          << int(entry.country) << '\t' << int(entry.province) << '\t' << ToUtf8(entry.email) << '\n';
    if (!out.flush()) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

// The caller must hold m_Lock. Gaps are not filled: ids 1000 and 1004 give 1005, while a book with
// only id 7 gives 1000.
DWORD CAccountBook::NextUserId() const {
  DWORD next = 1000;
  for (const auto& [key, entry] : m_Accounts)
    if (entry.userId >= next) next = entry.userId + 1;
  return next;
}

const tagPeerAccount& CAccountBook::SetAccount(const std::u16string& account, const std::u16string& password,
                                               const std::u16string& nickname) {
  std::lock_guard<std::mutex> guard(m_Lock);
  auto found = m_Accounts.find(account);
  // The id has to be fetched before operator[] below, which creates a missing entry with user id
  // 0. An existing account keeps its id, but its face, region and e-mail go back to the defaults.
  const DWORD id = found != m_Accounts.end() ? found->second.userId : NextUserId();
  tagPeerAccount& entry = m_Accounts[account];
  entry = tagPeerAccount{account, CMD5::PasswordDigest(password), id, nickname};
  return entry;
}

const tagPeerAccount* CAccountBook::Register(tagPeerAccount entry, std::u16string& failure) {
  std::lock_guard<std::mutex> guard(m_Lock);
  if (m_Accounts.count(entry.account) != 0) {
    failure = u"此帐号已被注册，请换另一个帐号名字再试！";
    return nullptr;
  }
  for (char16_t& c : entry.digest)
    if (c >= u'A' && c <= u'F') c = char16_t(c + 32);
  entry.userId = NextUserId();
  const auto placed = m_Accounts.emplace(entry.account, entry).first;
  if (!m_strPath.empty() && !SaveLocked(m_strPath)) {
    // Taking the entry out again keeps memory and file in step, so the same name can be tried once
    // more.
    m_Accounts.erase(placed);
    failure = u"服务器保存帐号失败，请稍后再试！";
    return nullptr;
  }
  return &placed->second;
}

bool CAccountBook::SetDigest(const std::u16string& account, const std::u16string& digest) {
  std::lock_guard<std::mutex> guard(m_Lock);
  const auto found = m_Accounts.find(account);
  if (found == m_Accounts.end() || digest.size() != 32) return false;
  // Kept so that a failed save can put the old digest back.
  const std::u16string old = found->second.digest;
  found->second.digest = digest;
  for (char16_t& c : found->second.digest)
    if (c >= u'A' && c <= u'F') c = char16_t(c + 32);
  if (!m_strPath.empty() && !SaveLocked(m_strPath)) {
    found->second.digest = old;
    return false;
  }
  return true;
}

std::u16string CAccountBook::GetEmail(const std::u16string& account) const {
  std::lock_guard<std::mutex> guard(m_Lock);
  const auto found = m_Accounts.find(account);
  return found != m_Accounts.end() ? found->second.email : std::u16string();
}

const tagPeerAccount* CAccountBook::Check(const std::u16string& account, const std::u16string& digest) const {
  std::lock_guard<std::mutex> guard(m_Lock);
  const auto found = m_Accounts.find(account);
  if (found == m_Accounts.end() || digest.size() != 32) return nullptr;
  for (std::size_t i = 0; i < 32; ++i) {
    char16_t a = digest[i], b = found->second.digest[i];
    // Only the given digest is folded to lower case; Register and SetDigest fold theirs before
    // storing.
    if (a >= u'A' && a <= u'F') a = char16_t(a + 32);
    if (a != b) return nullptr;
  }
  return &found->second;
}

const tagPeerAccount* CAccountBook::FindByUserId(DWORD userId) const {
  std::lock_guard<std::mutex> guard(m_Lock);
  // The map is ordered by name, so an id needs a walk through the entries.
  for (const auto& [key, entry] : m_Accounts)
    if (entry.userId == userId) return &entry;
  return nullptr;
}
