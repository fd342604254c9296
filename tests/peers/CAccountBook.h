#pragma once
// The peer's accounts, kept in a text file of lines
// "account<TAB>password digest<TAB>user id<TAB>nickname" (UTF-8), optionally
// followed by "<TAB>face<TAB>gender<TAB>country<TAB>province<TAB>e-mail".
// Only the digest is stored; the file is rewritten through a temporary and
// a rename. The book may be read and added to from several sessions at
// once; an entry, once in the book, is never removed while sessions run,
// so the pointers handed out stay good, and its digest is read and changed
// only under the book's lock.

#include <map>
#include <mutex>
#include <string>

#include "platform/win32/WinTypes.h"

struct tagPeerAccount {
  std::u16string account;
  std::u16string digest;
  DWORD userId = 0;
  std::u16string nickname;
  WORD faceId = 0;
  BYTE gender = 1;
  BYTE country = 0;
  BYTE province = 0;
  std::u16string email;
};

class CAccountBook {
public:
  // Also makes path the file that registrations are saved to.
  bool Load(const std::string& path);
  bool Save(const std::string& path) const;
  // Adds or replaces an account; the password is turned into its digest.
  const tagPeerAccount& SetAccount(const std::u16string& account, const std::u16string& password,
                                   const std::u16string& nickname);
  // The account whose digest matches (hex compared without case); else null.
  const tagPeerAccount* Check(const std::u16string& account, const std::u16string& digest) const;
  const tagPeerAccount* FindByUserId(DWORD userId) const;
  // A new account from a registration (its digest given), with the next
  // free user id, saved at once to the loaded file. Null with the reason
  // when the account name is taken.
  const tagPeerAccount* Register(tagPeerAccount entry, std::u16string& failure);
  // A new password digest for an account, saved to the loaded file.
  bool SetDigest(const std::u16string& account, const std::u16string& digest);
  // The account's e-mail, or empty.
  std::u16string GetEmail(const std::u16string& account) const;

  static std::u16string FromUtf8(const std::string& text);
  static std::string ToUtf8(const std::u16string& text);

private:
  DWORD NextUserId() const;
  bool SaveLocked(const std::string& path) const;

  mutable std::mutex m_Lock;
  std::map<std::u16string, tagPeerAccount> m_Accounts;
  std::string m_strPath;
};
