#pragma once
// The crypto backend over OpenSSL: the company certificate read from PKCS #12
// data (a PFX file, PFX bytes or a downloaded PFX), digests and RSA
// signatures with its key, and public certificates read from Base64 DER.

#include <openssl/x509.h>

#include "dfe/runtime/DFeSSL.h"
#include "dfe/runtime/SSLUtil.h"

namespace qk {

class TDFeOpenSSL : public TDFeSSLCryptClass {
public:
    explicit TDFeOpenSSL(TDFeSSL& owner);
    ~TDFeOpenSSL() override;

    std::string ClassName() const override { return "TDFeOpenSSL"; }

    void CarregarCertificadoDeDadosPFX() override;
    std::string GetLibraryVersion() override;
    std::string CalcHash(std::istream& stream, TSSLDgst digest, bool sign) override;
    bool ValidarHash(std::istream& stream, TSSLDgst digest, std::string_view hash, bool assinado) override;
    void UnloadCertificate() override;
    bool CarregarCertificadoPublico(std::string_view base64Der) override;
    void ConfigureTlsClient(SSL_CTX* context) override;

protected:
    enum class PfxResult { Ok, NotPfx, WrongPassword };
    // Reads the facade's DadosPFX with its Senha into the key, the certificate
    // and its chain.
    PfxResult ReadPfx();
    void ReleaseKeys();

    SSLUtil::PkeyPtr key_;
    SSLUtil::X509Ptr certificate_;
    STACK_OF(X509)* chain_ = nullptr;
};

}  // namespace qk
