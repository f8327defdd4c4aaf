#pragma once
// The certificate store backend: the certificates of the tokens and smart
// cards that the configured PKCS#11 module reaches, picked by serial number;
// the PIN comes from Senha and the key signs on the token, never leaving it.
// PFX data is read as the OpenSSL backend reads it.

#include <memory>

#include "dfe/runtime/DFeOpenSSL.h"

struct PKCS11_slot_st;

namespace qk {

class Pkcs11Store;

class TDFeWinCrypt : public TDFeOpenSSL {
public:
    explicit TDFeWinCrypt(TDFeSSL& owner);
    ~TDFeWinCrypt() override;

    std::string ClassName() const override { return "TDFeWinCrypt"; }

    std::string GetPfxData() override;
    void CarregarCertificadoDeDadosPFX() override;
    void CarregarCertificadoDeNumeroSerie() override;
    void AfterLoadCertificate() override;
    std::string GetLibraryVersion() override;
    std::string CalcHash(std::istream& stream, TSSLDgst digest, bool sign) override;
    bool ValidarHash(std::istream& stream, TSSLDgst digest, std::string_view hash, bool assinado) override;
    void UnloadCertificate() override;
    void LerCertificadosStore() override;

    // Serial numbers of the token certificates whose PIN this process gave.
    static bool PinGiven(const std::string& serial);

private:
    void OpenStore();
    void CheckDigest(TSSLDgst digest) const;
    void GivePin(const std::string& pin);

    std::shared_ptr<Pkcs11Store> store_;
    // The token and serial of the loaded token certificate; empty for PFX.
    PKCS11_slot_st* slot_ = nullptr;
    std::string tokenSerial_;
};

}  // namespace qk
