/*
 * Makes and checks password hashes with PBKDF2 over SHA-256. Hash writes the cost and the salt
 * beside the digest; Verify has Parse read them back and repeats the same derivation. Text without
 * the scheme prefix is compared as a plain value instead.
 */
#include "app/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

#include "platform/text/Binary.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::app::PasswordHash {

namespace {

constexpr const char* kScheme = "pbkdf2-sha256";
constexpr int kSaltBytes = 12;
// In the stored text 13 characters of scheme, 6 for 600000, 24 for the salt, 48 for the hash and 3
// separators make 94.
constexpr int kHashBytes = 24;
// Bounds on a stored cost, so that a damaged row cannot stall the login.
constexpr int kMaxIterations = 10000000;

std::string Derive(const std::string& password, const std::string& salt, int iterations, size_t length) {
    std::string out(length, '\0');
    if (PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                          int(salt.size()), iterations, EVP_sha256(), int(length),
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw std::runtime_error("Não foi possível calcular o resumo da senha.");
    return out;
}

struct Parsed {
    int iterations = 0;
    std::string salt, hash;
};

bool Parse(const std::string& stored, Parsed& p) {
    auto parts = qk::Split(stored, '$');
    if (parts.size() != 4 || parts[0] != kScheme) return false;
    int64_t it = 0;
    if (!qk::IsDigits(parts[1]) || !qk::TryParseInt(parts[1], it) || it < 1 || it > kMaxIterations) return false;
    if (!qk::TryHexToBytes(parts[2], p.salt) || !qk::TryHexToBytes(parts[3], p.hash)) return false;
    // Verify compares as many bytes as the stored hash has, so an empty hash would match every
    // password.
    if (p.salt.empty() || p.hash.empty()) return false;
    p.iterations = int(it);
    return true;
}

}  // namespace

std::string Hash(const std::string& password, int iterations) {
    // The same bounds as in Parse, so Hash cannot write a row that Verify would refuse for its
    // cost.
    if (iterations < 1 || iterations > kMaxIterations) throw std::invalid_argument("custo de senha inválido");
    std::string salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        throw std::runtime_error("Não foi possível gerar o sal da senha.");
    return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + qk::BytesToHex(salt, true) + "$" +
           qk::BytesToHex(Derive(password, salt, iterations, kHashBytes), true);
}

bool IsHash(const std::string& stored) { return qk::StartsWith(stored, std::string(kScheme) + "$"); }

bool Verify(const std::string& password, const std::string& stored) {
    if (!IsHash(stored)) return !stored.empty() && password == stored;
    Parsed p;
    if (!Parse(stored, p)) return false;
    // Cost and length come from the stored text, so rows written with another cost still verify
    // and both sides of the comparison have the same size.
    const std::string typed = Derive(password, p.salt, p.iterations, p.hash.size());
    // The time taken does not depend on where the first differing byte is.
    return CRYPTO_memcmp(typed.data(), p.hash.data(), typed.size()) == 0;
}

}  // namespace qk::app::PasswordHash
