/*
 * Issues X.509 certificates for tests with OpenSSL, under a certificate authority made on first
 * use and kept for the life of the process. MakeCertificate and MakeServerIdentity both fill in a
 * certificate, name the CA as issuer, add extensions, sign with the CA's key and write PEM files.
 * The certificates they issue share a single leaf key, which saves generating an RSA key each
 * time. MakePfx then bundles a written certificate with its key and the CA through the openssl
 * command line.
 */
#include "support/TestCertificates.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <stdexcept>

#include <sys/wait.h>

#include <openssl/asn1.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include "support/TempDir.h"

namespace qk::test {

namespace fs = std::filesystem;

namespace {

using X509Owner = std::unique_ptr<X509, decltype(&X509_free)>;
using KeyOwner = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

void WritePem(const fs::path& path, X509* cert) {
    // unique_ptr does not call fclose on a null pointer, so a failed fopen is reported by the
    // Check below.
    std::unique_ptr<FILE, decltype(&std::fclose)> f(std::fopen(path.c_str(), "wb"), std::fclose);
    Check(f && PEM_write_X509(f.get(), cert) == 1, "write certificate");
}

void WriteKey(const fs::path& path, EVP_PKEY* key) {
    std::unique_ptr<FILE, decltype(&std::fclose)> f(std::fopen(path.c_str(), "wb"), std::fclose);
    // Without a cipher the key is written unencrypted, so it can be read without a password.
    Check(f && PEM_write_PrivateKey(f.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1, "write key");
}

// Ownership moves inwards: the type takes the octets, the name takes the object identifier and the
// type, and the list takes the name. Freeing the list therefore frees them all, and nothing here
// may be freed separately.
void AddOtherName(GENERAL_NAMES* names, const char* oid, const std::string& value) {
    GENERAL_NAME* name = GENERAL_NAME_new();
    ASN1_OCTET_STRING* octets = ASN1_OCTET_STRING_new();
    ASN1_OCTET_STRING_set(octets, reinterpret_cast<const unsigned char*>(value.data()), static_cast<int>(value.size()));
    ASN1_TYPE* type = ASN1_TYPE_new();
    ASN1_TYPE_set(type, V_ASN1_OCTET_STRING, octets);
    Check(GENERAL_NAME_set0_othername(name, OBJ_txt2obj(oid, 1), type) == 1, "other name");
    sk_GENERAL_NAME_push(names, name);
}

X509Owner NewCertificate(long serial, long notBeforeDays, long notAfterDays, EVP_PKEY* key) {
    X509Owner cert(X509_new(), X509_free);
    // The field counts from zero: 2 means version 3, the one that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Offsets are from now, and negative days lie in the past: -1 gives -86400 seconds, a day ago.
    // An expired certificate is made with a negative notAfterDays.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), notBeforeDays * 86400);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), notAfterDays * 86400);
    X509_set_pubkey(cert.get(), key);
    // Still lacks subject, issuer, extensions and signature, which the caller adds.
    return cert;
}

struct Authority {
    KeyOwner caKey{nullptr, EVP_PKEY_free};
    X509Owner ca{nullptr, X509_free};
    KeyOwner leafKey{nullptr, EVP_PKEY_free};
    std::unique_ptr<TempDir> folder;
    fs::path caPem;
};

Authority& TheAuthority() {
    static Authority authority;
    static std::once_flag once;
    // If the setup throws, the flag stays unset and the next call tries again. The static
    // authority is destroyed at normal exit, which also removes the folder holding ca.pem.
    std::call_once(once, [] {
        authority.caKey.reset(EVP_RSA_gen(2048));
        authority.leafKey.reset(EVP_RSA_gen(2048));
        Check(authority.caKey && authority.leafKey, "keys");
        // Valid from 3650 days back to 3650 days ahead, so a leaf that has already expired can
        // still fall within its issuer's validity.
        authority.ca = NewCertificate(1, -3650, 3650, authority.caKey.get());
        X509_NAME* name = X509_get_subject_name(authority.ca.get());
        X509_NAME_add_entry_by_txt(name, "C", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("BR"), -1, -1, 0);
        X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("ICP-Brasil"), -1, -1, 0);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("AC TESTE RFB v5"), -1, -1, 0);
        // Issuer equals subject, which makes this a self-issued root. The name pointer belongs to
        // the certificate, so the entries above were added in place.
        X509_set_issuer_name(authority.ca.get(), name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        // The CA is both issuer and subject here. The "hash" identifier below is computed from the
        // subject's public key, which NewCertificate has already set.
        X509V3_set_ctx(&ctx, authority.ca.get(), authority.ca.get(), nullptr, nullptr, 0);
        for (auto [nid, value] : {std::pair{NID_basic_constraints, "critical,CA:TRUE"},
                                  std::pair{NID_key_usage, "critical,keyCertSign,cRLSign"},
                                  std::pair{NID_subject_key_identifier, "hash"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            Check(ext != nullptr, "CA extension");
            // The certificate stores a copy, so the extension is still ours to free.
            X509_add_ext(authority.ca.get(), ext, -1);
            X509_EXTENSION_free(ext);
        }
        // Must come last, as the signature covers the names, dates and extensions set above.
        // X509_sign returns the signature's length, hence the comparison with zero.
        Check(X509_sign(authority.ca.get(), authority.caKey.get(), EVP_sha256()) > 0, "CA signature");
        authority.folder = std::make_unique<TempDir>();
        authority.caPem = authority.folder->path() / "ca.pem";
        WritePem(authority.caPem, authority.ca.get());
    });
    return authority;
}

}  // namespace

CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    // Standard error is merged into the output, so a failing command's complaint reaches the
    // caller.
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (p == nullptr) return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) result.output.append(buffer, n);
    const int status = ::pclose(p);
    // A command ended by a signal has no exit code and is reported as -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string Shell(const std::string& text) {
    std::string out = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the text, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        // Exceptions not derived from std::exception pass through to the caller.
        return e.what();
    }
    return "(nothing raised)";
}

const fs::path& TestCaPem() { return TheAuthority().caPem; }

TestCertificate MakeCertificate(const fs::path& folder, const std::string& fileName, const CertificateSpec& spec) {
    Authority& authority = TheAuthority();
    X509Owner cert = NewCertificate(spec.serial, spec.notBeforeDays, spec.notAfterDays, authority.leafKey.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    for (auto [field, value] : {std::pair{"C", std::string("BR")}, std::pair{"O", std::string("ICP-Brasil")},
                                std::pair{"OU", std::string("Certificado PJ A1")}, std::pair{"CN", spec.commonName}})
        X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(value.c_str()),
                                   -1, -1, 0);
    // Must match the CA's subject exactly, or a verifier cannot chain the certificate to it.
    X509_set_issuer_name(cert.get(), X509_get_subject_name(authority.ca.get()));
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, authority.ca.get(), cert.get(), nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair{NID_basic_constraints, "critical,CA:FALSE"},
                              std::pair{NID_key_usage, "critical,digitalSignature,nonRepudiation,keyEncipherment"},
                              std::pair{NID_ext_key_usage, "clientAuth,emailProtection"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        Check(ext != nullptr, "extension");
        X509_add_ext(cert.get(), ext, -1);
        X509_EXTENSION_free(ext);
    }
    // The alternative name extension is added only when the spec gives a value for it; otherwise
    // the certificate has none.
    if (!spec.otherNameCnpj.empty() || !spec.otherNamePerson.empty()) {
        GENERAL_NAMES* names = sk_GENERAL_NAME_new_null();
        if (!spec.otherNamePerson.empty()) AddOtherName(names, "2.16.76.1.3.1", spec.otherNamePerson);
        if (!spec.otherNameCnpj.empty()) AddOtherName(names, "2.16.76.1.3.3", spec.otherNameCnpj);
        // The list is encoded into the certificate, so it is freed here together with its names.
        Check(X509_add1_ext_i2d(cert.get(), NID_subject_alt_name, names, 0, X509V3_ADD_DEFAULT) == 1, "SAN");
        GENERAL_NAMES_free(names);
    }
    Check(X509_sign(cert.get(), authority.caKey.get(), EVP_sha256()) > 0, "signature");

    // A fileName of "a" gives a-key.pem, a.pem and a.der. The empty last member receives the DER
    // bytes below.
    TestCertificate made{folder / (fileName + "-key.pem"), folder / (fileName + ".pem"), folder / (fileName + ".der"), {}};
    WritePem(made.certPem, cert.get());
    WriteKey(made.keyPem, authority.leafKey.get());
    unsigned char* der = nullptr;
    // Given a null pointer, i2d_X509 allocates the buffer itself and returns its length; the
    // buffer must be released with OPENSSL_free.
    const int size = i2d_X509(cert.get(), &der);
    made.der.assign(reinterpret_cast<char*>(der), static_cast<std::size_t>(size));
    OPENSSL_free(der);
    WriteFile(made.certDer, made.der);
    return made;
}

// The file names are fixed, so a second identity made in the same folder replaces the first.
TlsIdentity MakeServerIdentity(const fs::path& folder, const std::string& hostName) {
    Authority& authority = TheAuthority();
    X509Owner cert = NewCertificate(0x5E5E, -1, 30, authority.leafKey.get());
    const std::string cn = hostName.empty() ? "127.0.0.1" : hostName;
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert.get()), "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);
    X509_set_issuer_name(cert.get(), X509_get_subject_name(authority.ca.get()));
    const std::string san = hostName.empty() ? "IP:127.0.0.1,DNS:localhost" : "DNS:" + hostName;
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, authority.ca.get(), cert.get(), nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair{NID_basic_constraints, std::string("critical,CA:FALSE")},
                              std::pair{NID_key_usage, std::string("critical,digitalSignature,keyEncipherment")},
                              std::pair{NID_ext_key_usage, std::string("serverAuth")},
                              std::pair{NID_subject_alt_name, san}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
        Check(ext != nullptr, "server extension");
        X509_add_ext(cert.get(), ext, -1);
        X509_EXTENSION_free(ext);
    }
    Check(X509_sign(cert.get(), authority.caKey.get(), EVP_sha256()) > 0, "server signature");
    TlsIdentity identity{folder / "authority-cert.pem", folder / "authority-key.pem"};
    WritePem(identity.certificate, cert.get());
    WriteKey(identity.key, authority.leafKey.get());
    return identity;
}

fs::path MakePfx(const TestCertificate& certificate, const std::string& password, bool legacy) {
    // The suffix keeps both kinds side by side: a.pem gives a-aes.pfx or a-legacy.pfx in the same
    // folder.
    const fs::path pfx = certificate.certPem.parent_path() /
                         (certificate.certPem.stem().string() + (legacy ? "-legacy.pfx" : "-aes.pfx"));
    // The paths and the password pass through Shell because popen hands the line to a shell, where
    // blanks or quotes would split it. The -legacy option selects the older PKCS#12 algorithms.
    const CommandResult made = RunCommand("openssl pkcs12 -export" + std::string(legacy ? " -legacy" : "") +
                                          " -inkey " + Shell(certificate.keyPem) + " -in " +
                                          Shell(certificate.certPem) + " -certfile " + Shell(TestCaPem()) +
                                          " -passout " + Shell("pass:" + password) + " -out " + Shell(pfx));
    // On failure the command's own output becomes the exception's text.
    Check(made.status == 0, made.output.c_str());
    return pfx;
}

}  // namespace qk::test
