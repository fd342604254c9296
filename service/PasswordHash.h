#pragma once
// The stored form of a password: a salted, deliberately slow hash (Argon2id
// through libsodium) of the password digest that the protocol carries. The
// digest itself is never stored.

#include <string>

namespace PasswordHash {

// The digest in lower case, for hashing; empty when it is not 32 hex digits.
std::string NormalDigest(const std::u16string& digest);
// An encoded hash with its salt and costs, or empty on failure.
std::string Make(const std::u16string& digest);
bool Verify(const std::string& stored, const std::u16string& digest);

}  // namespace PasswordHash
