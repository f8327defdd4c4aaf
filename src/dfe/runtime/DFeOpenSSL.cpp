/*
 * Keeps the company certificate, its key and its chain as OpenSSL objects and uses them for
 * digests, signatures and the client side of TLS. ReadPfx fills the three from the facade's PFX
 * bytes and password, and ReleaseKeys empties them together. Signing, signature checks and TLS
 * setup load the certificate on demand, while CarregarCertificadoPublico leaves a certificate
 * without a key.
 */
#include "dfe/runtime/DFeOpenSSL.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/ssl.h>

#include "platform/text/Binary.h"

namespace qk {

namespace {

constexpr const char* kLibraryFailure = "Erro ao carregar bibliotecas do OpenSSL";

struct Pkcs12Free { void operator()(PKCS12* p) const { PKCS12_free(p); } };

}  // namespace

TDFeOpenSSL::TDFeOpenSSL(TDFeSSL& owner) : TDFeSSLCryptClass(owner) {}

TDFeOpenSSL::~TDFeOpenSSL() { ReleaseKeys(); }

void TDFeOpenSSL::ReleaseKeys() {
    key_.reset();
    certificate_.reset();
    if (chain_ != nullptr) sk_X509_pop_free(chain_, X509_free);
    chain_ = nullptr;
}

TDFeOpenSSL::PfxResult TDFeOpenSSL::ReadPfx() {
    if (!SSLUtil::EnsureProviders()) throw EQkDFeException(kLibraryFailure);
    ReleaseKeys();
    const std::string& bytes = owner_.DadosPFX();
    // d2i_PKCS12 advances the pointer it is given, so it works on this separate one.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::unique_ptr<PKCS12, Pkcs12Free> pkcs12(d2i_PKCS12(nullptr, &p, static_cast<long>(bytes.size())));
    if (!pkcs12) {
        ERR_clear_error();
        return PfxResult::NotPfx;
    }
    std::string password = owner_.Senha();
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    STACK_OF(X509)* chain = nullptr;
    const int ok = PKCS12_parse(pkcs12.get(), password.c_str(), &key, &certificate, &chain);
    // Senha returned an unmasked copy, which is wiped as soon as the parser is done with it.
    OPENSSL_cleanse(password.data(), password.size());
    ERR_clear_error();
    key_.reset(key);
    certificate_.reset(certificate);
    chain_ = chain;
    // A PFX without a private key still counts as Ok; CalcHash tests for the key itself before
    // signing.
    if (ok != 1 || !certificate_) {
        ReleaseKeys();
        return PfxResult::WrongPassword;
    }
    return PfxResult::Ok;
}

void TDFeOpenSSL::CarregarCertificadoDeDadosPFX() {
    if (ReadPfx() != PfxResult::Ok)
        throw EQkDFeException("Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada");
    SSLUtil::FillCertificateData(dados_, certificate_.get());
    dados_.KeyKind = 1;
}

std::string TDFeOpenSSL::GetLibraryVersion() {
    return SSLUtil::EnsureProviders() ? SSLUtil::OpenSSLVersion() : kLibraryFailure;
}

std::string TDFeOpenSSL::CalcHash(std::istream& stream, TSSLDgst digest, bool sign) {
    if (sign && !key_) LoadCertificate();
    if (sign && !key_)
        throw EQkDFeException("Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada");
    return SSLUtil::DigestStream(stream, digest, sign ? key_.get() : nullptr);
}

bool TDFeOpenSSL::ValidarHash(std::istream& stream, TSSLDgst digest, std::string_view hash, bool assinado) {
    // The unsigned case compares raw digest bytes, so a hexadecimal or Base64 hash would not
    // match.
    if (!assinado) return SSLUtil::DigestStream(stream, digest) == hash;
    if (!certificate_) LoadCertificate();
    return SSLUtil::VerifyStream(stream, digest, hash, X509_get0_pubkey(certificate_.get()));
}

void TDFeOpenSSL::UnloadCertificate() {
    ReleaseKeys();
    TDFeSSLCryptClass::UnloadCertificate();
}

bool TDFeOpenSSL::CarregarCertificadoPublico(std::string_view base64Der) {
    // Drops the company certificate and key first, so the public certificate is never paired with
    // a key from another one.
    UnloadCertificate();
    std::string der;
    try {
        der = DecodeBase64(base64Der);
    } catch (const std::invalid_argument&) {
        return false;
    }
    certificate_ = SSLUtil::CertificateFromDer(der);
    if (!certificate_) return false;
    SSLUtil::FillCertificateData(dados_, certificate_.get());
    return true;
}

void TDFeOpenSSL::ConfigureTlsClient(SSL_CTX* context) {
    // After a public certificate the key is absent, so this reloads the configured company
    // certificate.
    if (!certificate_ || !key_) LoadCertificate();
    bool ok = SSL_CTX_use_certificate(context, certificate_.get()) == 1 &&
              SSL_CTX_use_PrivateKey(context, key_.get()) == 1;
    // The add1 call takes its own reference, so chain_ stays owned here and ReleaseKeys may free
    // it. The first failure ends the loop.
    for (int i = 0; ok && chain_ != nullptr && i < sk_X509_num(chain_); ++i)
        ok = SSL_CTX_add1_chain_cert(context, sk_X509_value(chain_, i)) == 1;
    ok = ok && SSL_CTX_check_private_key(context) == 1;
    ERR_clear_error();
    if (!ok) throw EQkDFeException("Falha ao apresentar o Certificado Digital na conexão segura");
}

}  // namespace qk
