#pragma once
// The peer's accounts, kept in a text file of lines
// "account<TAB>password digest<TAB>user id<TAB>nickname" (UTF-8). Only the
// digest is stored; the file is rewritten through a temporary and a rename.

#include <map>
#include <string>

#include "platform/win32/WinTypes.h"

struct tagPeerAccount {
  std::u16string account;
  std::u16string digest;
  DWORD userId = 0;
  std::u16string nickname;
};

class CAccountBook {
public:
  bool Load(const std::string& path);
  bool Save(const std::string& path) const;
  // Adds or replaces an account; the password is turned into its digest.
  const tagPeerAccount& SetAccount(const std::u16string& account, const std::u16string& password,
                                   const std::u16string& nickname);
  // The account whose digest matches (hex compared without case); else null.
  const tagPeerAccount* Check(const std::u16string& account, const std::u16string& digest) const;
  const tagPeerAccount* FindByUserId(DWORD userId) const;

  static std::u16string FromUtf8(const std::string& text);
  static std::string ToUtf8(const std::u16string& text);

private:
  std::map<std::u16string, tagPeerAccount> m_Accounts;
};
