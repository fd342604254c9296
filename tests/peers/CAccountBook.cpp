#include "tests/peers/CAccountBook.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/quilstone/CMD5.h"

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

bool CAccountBook::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  m_Accounts.clear();
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string account, digest, id, nickname;
    if (!std::getline(fields, account, '\t') || !std::getline(fields, digest, '\t') ||
        !std::getline(fields, id, '\t') || !std::getline(fields, nickname))
      continue;
    if (digest.size() != 32 || id.empty() || id.size() > 9 || id.find_first_not_of("0123456789") != std::string::npos)
      continue;
    tagPeerAccount entry{FromUtf8(account), FromUtf8(digest), DWORD(std::stoul(id)), FromUtf8(nickname)};
    if (!entry.account.empty()) m_Accounts[entry.account] = entry;
  }
  return true;
}

bool CAccountBook::Save(const std::string& path) const {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    if (!out) return false;
    for (const auto& [key, entry] : m_Accounts)
      out << ToUtf8(entry.account) << '\t' << ToUtf8(entry.digest) << '\t' << entry.userId << '\t'
          << ToUtf8(entry.nickname) << '\n';
    if (!out.flush()) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

const tagPeerAccount& CAccountBook::SetAccount(const std::u16string& account, const std::u16string& password,
                                               const std::u16string& nickname) {
  DWORD next = 1000;
  for (const auto& [key, entry] : m_Accounts)
    if (entry.userId >= next) next = entry.userId + 1;
  auto found = m_Accounts.find(account);
  const DWORD id = found != m_Accounts.end() ? found->second.userId : next;
  tagPeerAccount& entry = m_Accounts[account];
  entry = tagPeerAccount{account, CMD5::PasswordDigest(password), id, nickname};
  return entry;
}

const tagPeerAccount* CAccountBook::Check(const std::u16string& account, const std::u16string& digest) const {
  const auto found = m_Accounts.find(account);
  if (found == m_Accounts.end() || digest.size() != 32) return nullptr;
  for (std::size_t i = 0; i < 32; ++i) {
    char16_t a = digest[i], b = found->second.digest[i];
    if (a >= u'A' && a <= u'F') a = char16_t(a + 32);
    if (a != b) return nullptr;
  }
  return &found->second;
}

const tagPeerAccount* CAccountBook::FindByUserId(DWORD userId) const {
  for (const auto& [key, entry] : m_Accounts)
    if (entry.userId == userId) return &entry;
  return nullptr;
}
