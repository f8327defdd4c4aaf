#pragma once
#include <string>

// Operator passwords are kept as a salted one-way hash, in the text form
// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>" (94 characters with the
// default cost, within OPERADOR.SENHA). The password is taken exactly as
// typed, both when it is set and when it is checked.
namespace qk::app::PasswordHash {

inline constexpr int kDefaultIterations = 600000;

// A fresh random salt on every call.
std::string Hash(const std::string& password, int iterations = kDefaultIterations);
// True when the stored text has the hash form (anything else is an older
// plain value).
bool IsHash(const std::string& stored);
// The typed password against a stored hash; an older plain value is compared
// as it stands. A malformed hash never matches.
bool Verify(const std::string& password, const std::string& stored);

}  // namespace qk::app::PasswordHash
