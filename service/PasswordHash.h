#pragma once
// The stored form of a password: a salted, deliberately slow hash (Argon2id
// through libsodium) of the password digest that the protocol carries. The
// digest itself is never stored.

#include <cstddef>
#include <string>

namespace PasswordHash {

// The digest in lower case, for hashing; empty when it is not 32 hex digits.
std::string NormalDigest(const std::u16string& digest);
// Hashes made or checked at once, each with its memory.
constexpr std::ptrdiff_t HASHES_AT_ONCE = 4;

// An encoded hash with its salt and costs, or empty on failure.
std::string Make(const std::u16string& digest);
// Whether the digest is the stored hash's. An empty one (no account, or an
// account no password opens) is refused after the same work as a real
// check, so both refusals take the same time.
bool Verify(const std::string& stored, const std::u16string& digest);

}  // namespace PasswordHash
