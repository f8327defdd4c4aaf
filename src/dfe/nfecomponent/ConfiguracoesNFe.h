#pragma once
// The configuration tree of the NF-e/NFC-e component: the general options
// grow the model, layout and NFC-e security code, the file options the NF-e
// folders; the document keys live in the INI section "NFe".

#include <string>
#include <string_view>

#include "dfe/nfe/pcnConversaoNFe.h"
#include "dfe/runtime/Configuracoes.h"

namespace qk {

class TQkDFe;

class TGeralConfNFe : public TGeralConf {
public:
    using TGeralConf::TGeralConf;

    TpcnModeloDF ModeloDF() const { return modeloDF_; }
    void setModeloDF(TpcnModeloDF value);
    int ModeloDFCodigo() const { return modeloDF_ == moNFCe ? 65 : 55; }
    TpcnVersaoDF VersaoDF = ve400;
    bool AtualizarXMLCancelado = false;
    // Six digits, zero-filled; a text that is no number is 000000.
    const std::string& IdCSC() const { return idCSC_; }
    void setIdCSC(std::string_view value);
    // The NFC-e security code (secret), kept trimmed.
    const std::string& CSC() const { return csc_; }
    void setCSC(std::string_view value);
    TpcnVersaoQrCode VersaoQRCode = veqr200;
    bool CamposFatObrigatorios = true;
    TForcarGeracaoTag ForcarGerarTagRejeicao938 = fgtNunca;

    void Assign(const TGeralConf& source) override;
    void WriteIni(IniFile& ini) const override;
    void ReadIni(const IniReader& ini) override;

private:
    TpcnModeloDF modeloDF_ = moNFe;
    std::string idCSC_;
    std::string csc_;
};

class TConfiguracoesNFe : public TConfiguracoes {
public:
    explicit TConfiguracoesNFe(TQkDFe* owner = nullptr);

    TGeralConfNFe& Geral() const { return static_cast<TGeralConfNFe&>(TConfiguracoes::Geral()); }
    TArquivosConfNFe& Arquivos() const { return static_cast<TArquivosConfNFe&>(TConfiguracoes::Arquivos()); }
};

}  // namespace qk
