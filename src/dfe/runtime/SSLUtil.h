#pragma once
// OpenSSL pieces that the crypto backends share: owning handles, the
// providers, digests and signatures over streams, and the certificate data
// read from an X509.

#include <istream>
#include <memory>
#include <string>
#include <string_view>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include "dfe/runtime/DFeSSL.h"

namespace qk::SSLUtil {

struct X509Free { void operator()(X509* p) const { X509_free(p); } };
struct PkeyFree { void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); } };
using X509Ptr = std::unique_ptr<X509, X509Free>;
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;

// The "default" and "legacy" providers, loaded once: without "legacy" the
// older PFX files (RC2-40) read as if the password were wrong. False when
// "default" cannot be loaded.
bool EnsureProviders();
std::string OpenSSLVersion();

// The digest's name as OpenSSL knows it ("sha1", "rmd160"...).
std::string_view DigestName(TSSLDgst digest);

// The digest of the stream from position 0, or its PKCS #1 v1.5 signature by
// `key` when one is given. Raises "Erro ao carregar Digest: " + name.
std::string DigestStream(std::istream& stream, TSSLDgst digest, EVP_PKEY* key = nullptr);
// `signature` is a valid signature of the stream by the holder of `key`.
bool VerifyStream(std::istream& stream, TSSLDgst digest, std::string_view signature, EVP_PKEY* key);

// The DER bytes of a certificate, and back (null for bytes that are not one).
std::string CertificateDer(X509* certificate);
X509Ptr CertificateFromDer(std::string_view der);

// Fills the data that every backend shows from the certificate itself (all
// but KeyKind). A holder document the subject lacks comes from the ICP-Brasil
// other names of the subject alternative name: 2.16.76.1.3.3 (CNPJ), else
// 2.16.76.1.3.1 (CPF, characters 9 to 19).
void FillCertificateData(TDadosCertificado& data, X509* certificate);

}  // namespace qk::SSLUtil
