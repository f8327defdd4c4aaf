/*
 * Wraps the OpenSSL calls the runtime needs: digests, signatures and their verification over
 * streams, and reading a certificate's data. The stream functions fetch their digest by name,
 * which first loads the providers, and then feed the stream in blocks from its start. Certificate
 * reading gathers names, identifiers and dates into a TDadosCertificado. OpenSSL's error queue is
 * emptied after the failures handled here, so that an old entry is not reported as the cause of a
 * later one.
 */
#include "dfe/runtime/SSLUtil.h"

#include <ctime>
#include <mutex>

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/objects.h>
#include <openssl/provider.h>
#include <openssl/x509v3.h>

#include "platform/text/Binary.h"
#include "platform/text/Strings.h"

namespace qk::SSLUtil {

namespace {

// These deleters give each OpenSSL object its own free function through unique_ptr, so it is
// released on every way out, including the exceptions thrown below.
struct MdCtxFree { void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); } };
struct MdFree { void operator()(EVP_MD* p) const { EVP_MD_free(p); } };
struct BioFree { void operator()(BIO* p) const { BIO_free_all(p); } };
struct NamesFree { void operator()(GENERAL_NAMES* p) const { GENERAL_NAMES_free(p); } };
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;
using MdPtr = std::unique_ptr<EVP_MD, MdFree>;
using BioPtr = std::unique_ptr<BIO, BioFree>;

constexpr std::size_t kBlock = 32768;

// Providers must be loaded before the fetch, since older digests such as MD4 come from the
// "legacy" one. An unavailable digest raises an exception, so callers never receive a null
// pointer.
MdPtr FetchDigest(TSSLDgst digest) {
    const std::string name(DigestName(digest));
    EnsureProviders();
    MdPtr md(EVP_MD_fetch(nullptr, name.c_str(), nullptr));
    if (!md) {
        ERR_clear_error();
        throw EQkDFeException("Erro ao carregar Digest: " + name);
    }
    return md;
}

// Feeds the stream from its start to `update`, in blocks.
template <class Update>
void ReadBlocks(std::istream& stream, Update update) {
    // A stream already read to its end may carry a fail flag, with which seekg would do nothing,
    // so the flags are cleared first.
    stream.clear();
    stream.seekg(0);
    std::string block(kBlock, '\0');
    while (stream) {
        stream.read(block.data(), static_cast<std::streamsize>(block.size()));
        // The last read is usually short and sets the fail flag, yet its bytes count: 70000 bytes
        // arrive as 32768, 32768 and 4464. A length that is an exact multiple of the block ends at
        // the zero check.
        const auto got = static_cast<std::size_t>(stream.gcount());
        if (got == 0) break;
        update(block.data(), got);
    }
    // Reaching the end left flags set; clearing them lets the caller go on using the stream.
    stream.clear();
}

// Writes a name as short attribute names and values, such as "C=BR, O=Example", in UTF-8 and in
// the order the certificate holds them. The bytes belong to the memory BIO, so they are copied
// before it is freed.
std::string NameText(const X509_NAME* name) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    constexpr unsigned long kFlags =
        XN_FLAG_SEP_CPLUS_SPC | XN_FLAG_FN_SN | ASN1_STRFLGS_UTF8_CONVERT | ASN1_STRFLGS_ESC_CTRL;
    X509_NAME_print_ex(bio.get(), name, 0, kFlags);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

DateTime LocalTime(const ASN1_TIME* time) {
    std::tm utc{};
    // ASN1_TIME_to_tm takes a null pointer as the current time, hence the separate test. A missing
    // or unreadable time gives an empty DateTime.
    if (time == nullptr || ASN1_TIME_to_tm(time, &utc) != 1) return {};
    // The broken-down time is in UTC, so timegm is used; mktime would read it as local time and
    // shift the result by the zone's offset.
    const std::time_t seconds = timegm(&utc);
    std::tm local{};
    localtime_r(&seconds, &local);
    return DateTime::FromDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                  local.tm_min, local.tm_sec);
}

// The value of the subject alternative name's other name `oid`, trimmed.
std::string OtherName(X509* certificate, std::string_view oid) {
    // X509_get_ext_d2i hands over a newly decoded list, which the caller owns.
    std::unique_ptr<GENERAL_NAMES, NamesFree> names(static_cast<GENERAL_NAMES*>(
        X509_get_ext_d2i(certificate, NID_subject_alt_name, nullptr, nullptr)));
    if (!names) return {};
    for (int i = 0; i < sk_GENERAL_NAME_num(names.get()); ++i) {
        const GENERAL_NAME* entry = sk_GENERAL_NAME_value(names.get(), i);
        if (entry->type != GEN_OTHERNAME) continue;
        char text[80];
        // The final 1 asks for the dotted number even when OpenSSL knows a name for the
        // identifier, since oid is compared in that form.
        OBJ_obj2txt(text, sizeof text, entry->d.otherName->type_id, 1);
        if (oid != text) continue;
        const ASN1_TYPE* value = entry->d.otherName->value;
        // Only these string types can be read through asn1_string. For another type the search
        // goes on with the next entry.
        switch (value->type) {
            case V_ASN1_OCTET_STRING:
            case V_ASN1_PRINTABLESTRING:
            case V_ASN1_UTF8STRING:
            case V_ASN1_IA5STRING:
            case V_ASN1_T61STRING: {
                const ASN1_STRING* s = value->value.asn1_string;
                return Trim(std::string_view(reinterpret_cast<const char*>(ASN1_STRING_get0_data(s)),
                                             static_cast<std::size_t>(ASN1_STRING_length(s))));
            }
            default:
                break;
        }
    }
    return {};
}

}  // namespace

// Safe to call repeatedly and from several threads: the loading runs once, and later calls return
// its result. The result speaks for "default" only.
bool EnsureProviders() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        // Loading "legacy" explicitly would unload the implicit default, so
        // both are asked for; a build without "legacy" still reads AES files.
        ok = OSSL_PROVIDER_load(nullptr, "default") != nullptr;
        OSSL_PROVIDER_load(nullptr, "legacy");
        ERR_clear_error();
    });
    return ok;
}

std::string OpenSSLVersion() { return OpenSSL_version(OPENSSL_VERSION); }

// The enum's value is the index, so the names must stand in the order of TSSLDgst. A value past
// the table raises std::out_of_range.
std::string_view DigestName(TSSLDgst digest) {
    static constexpr std::array<std::string_view, 8> kNames{"md2",  "md4",  "md5",    "rmd160",
                                                            "sha",  "sha1", "sha256", "sha512"};
    return kNames.at(digest);
}

// Without a key the result is the plain digest, with one it is the signature over the stream. Both
// are raw bytes, 32 for an unsigned sha256, and not hex or Base64 text.
std::string DigestStream(std::istream& stream, TSSLDgst digest, EVP_PKEY* key) {
    MdPtr md = FetchDigest(digest);
    MdCtxPtr ctx(EVP_MD_CTX_new());
    const auto fail = [&](const char* step) {
        // The error code must be taken before the queue is cleared, or the message would lose its
        // reason.
        unsigned long code = ERR_get_error();
        ERR_clear_error();
        char text[256] = "";
        if (code != 0) ERR_error_string_n(code, text, sizeof text);
        throw EQkDFeException(std::string(step) + (code != 0 ? std::string(": ") + text : std::string()));
    };
    if (key == nullptr) {
        if (EVP_DigestInit_ex(ctx.get(), md.get(), nullptr) != 1) fail("EVP_DigestInit");
        ReadBlocks(stream, [&](const char* data, std::size_t n) { EVP_DigestUpdate(ctx.get(), data, n); });
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        if (EVP_DigestFinal_ex(ctx.get(), out, &size) != 1) fail("EVP_DigestFinal");
        return std::string(reinterpret_cast<char*>(out), size);
    }
    if (EVP_DigestSignInit(ctx.get(), nullptr, md.get(), nullptr, key) != 1) fail("EVP_SignInit");
    ReadBlocks(stream, [&](const char* data, std::size_t n) { EVP_DigestSignUpdate(ctx.get(), data, n); });
    std::size_t size = 0;
    // With a null buffer this call only reports the largest size a signature may have. The second
    // call writes it and sets the real length, which for ECDSA can be smaller, hence the final
    // resize.
    if (EVP_DigestSignFinal(ctx.get(), nullptr, &size) != 1) fail("EVP_SignFinal");
    std::string signature(size, '\0');
    if (EVP_DigestSignFinal(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size) != 1)
        fail("EVP_SignFinal");
    signature.resize(size);
    return signature;
}

// A wrong signature and a key that cannot be used both give false. An unavailable digest still
// raises, from FetchDigest.
bool VerifyStream(std::istream& stream, TSSLDgst digest, std::string_view signature, EVP_PKEY* key) {
    MdPtr md = FetchDigest(digest);
    MdCtxPtr ctx(EVP_MD_CTX_new());
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, md.get(), nullptr, key) != 1) {
        ERR_clear_error();
        return false;
    }
    ReadBlocks(stream, [&](const char* data, std::size_t n) { EVP_DigestVerifyUpdate(ctx.get(), data, n); });
    const int result = EVP_DigestVerifyFinal(
        ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size());
    ERR_clear_error();
    // The final call returns 1 for a match, 0 for a mismatch and possibly a negative value for an
    // error, so testing for non-zero would accept errors.
    return result == 1;
}

std::string CertificateDer(X509* certificate) {
    unsigned char* der = nullptr;
    // Given a null pointer, i2d_X509 allocates the buffer itself, and it must go back through
    // OPENSSL_free once copied.
    const int size = i2d_X509(certificate, &der);
    if (size <= 0) return {};
    std::string out(reinterpret_cast<char*>(der), static_cast<std::size_t>(size));
    OPENSSL_free(der);
    return out;
}

X509Ptr CertificateFromDer(std::string_view der) {
    // d2i_X509 moves the pointer it is given, so it gets a local one. Bytes that are no
    // certificate give a null result.
    const auto* p = reinterpret_cast<const unsigned char*>(der.data());
    X509Ptr certificate(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
    ERR_clear_error();
    return certificate;
}

// Clears the data first, so a value the certificate lacks stays empty instead of keeping that of
// an earlier certificate.
void FillCertificateData(TDadosCertificado& data, X509* certificate) {
    data.Clear();
    const ASN1_INTEGER* serial = X509_get0_serialNumber(certificate);
    // The serial is written byte by byte, two digits each: 4096 is held as the bytes 10 and 00 and
    // gives "1000".
    data.SerialNumber = BytesToHex(std::string_view(reinterpret_cast<const char*>(ASN1_STRING_get0_data(serial)),
                                                    static_cast<std::size_t>(ASN1_STRING_length(serial))));
    unsigned char sha1[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (X509_digest(certificate, EVP_sha1(), sha1, &size) == 1)
        data.Thumbprint = BytesToHex(std::string_view(reinterpret_cast<char*>(sha1), size));
    data.setSubjectName(NameText(X509_get_subject_name(certificate)));
    // Asked only after the subject name is set, because setting it may already have supplied the
    // document. The alternative name is the fallback, first with the company's identifier and then
    // with the person's.
    if (data.HolderDocument.empty()) {
        const std::string cnpj = OtherName(certificate, "2.16.76.1.3.3");
        if (!cnpj.empty())
            data.HolderDocument = Utf8Copy(cnpj, 1, 14);
        else
            data.HolderDocument = Utf8Copy(OtherName(certificate, "2.16.76.1.3.1"), 9, 11);
    }
    data.ExpiryDate = LocalTime(X509_get0_notAfter(certificate));
    data.setIssuerName(NameText(X509_get_issuer_name(certificate)));
    data.CertificateData = EncodeBase64(CertificateDer(certificate));
}

}  // namespace qk::SSLUtil
