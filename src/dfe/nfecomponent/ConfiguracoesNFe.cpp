#include "dfe/nfecomponent/ConfiguracoesNFe.h"

#include "dfe/runtime/QkDFe.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

void TGeralConfNFe::setModeloDF(TpcnModeloDF value) { modeloDF_ = value; }

void TGeralConfNFe::setIdCSC(std::string_view value) {
    int64_t number = 0;
    if (!TryParseInt(value, number)) number = 0;
    idCSC_ = PadLeft(IntToStr(number), 6, '0');
}

void TGeralConfNFe::setCSC(std::string_view value) { csc_ = Trim(value); }

void TGeralConfNFe::Assign(const TGeralConf& source) {
    TGeralConf::Assign(source);
    if (const auto* nfe = dynamic_cast<const TGeralConfNFe*>(&source)) {
        setModeloDF(nfe->ModeloDF());
        VersaoDF = nfe->VersaoDF;
        AtualizarXMLCancelado = nfe->AtualizarXMLCancelado;
        idCSC_ = nfe->idCSC_;
        setCSC(nfe->CSC());
        VersaoQRCode = nfe->VersaoQRCode;
        CamposFatObrigatorios = nfe->CamposFatObrigatorios;
        ForcarGerarTagRejeicao938 = nfe->ForcarGerarTagRejeicao938;
    }
}

void TGeralConfNFe::WriteIni(IniFile& ini) const {
    TGeralConf::WriteIni(ini);
    const std::string& section = root_.IniSection;
    if (section.empty()) return;
    ini.WriteString(section, "IdCSC", idCSC_);
    TConfiguracoes::WriteSecret(ini, section, "CSC", csc_, root_.IniScrambleKey);
    ini.WriteInteger(section, "ModeloDF", modeloDF_);
    ini.WriteInteger(section, "VersaoDF", VersaoDF);
    ini.WriteBool(section, "AtualizarXMLCancelado", AtualizarXMLCancelado);
    ini.WriteInteger(section, "VersaoQRCode", VersaoQRCode);
    ini.WriteBool(section, "CamposFatObrigatorios", CamposFatObrigatorios);
    ini.WriteInteger(section, "TagNT2018005", ForcarGerarTagRejeicao938);
}

void TGeralConfNFe::ReadIni(const IniReader& ini) {
    TGeralConf::ReadIni(ini);
    const std::string& section = root_.IniSection;
    if (section.empty()) return;
    const std::string idCSC = ini.ReadString(section, "IdCSC", idCSC_);
    if (idCSC != idCSC_) setIdCSC(idCSC);
    setCSC(TConfiguracoes::ReadSecret(ini, section, "CSC", csc_, root_.IniScrambleKey));
    setModeloDF(static_cast<TpcnModeloDF>(ini.ReadInteger(section, "ModeloDF", modeloDF_)));
    VersaoDF = static_cast<TpcnVersaoDF>(ini.ReadInteger(section, "VersaoDF", VersaoDF));
    AtualizarXMLCancelado = ini.ReadBool(section, "AtualizarXMLCancelado", AtualizarXMLCancelado);
    VersaoQRCode = static_cast<TpcnVersaoQrCode>(ini.ReadInteger(section, "VersaoQRCode", VersaoQRCode));
    CamposFatObrigatorios = ini.ReadBool(section, "CamposFatObrigatorios", CamposFatObrigatorios);
    ForcarGerarTagRejeicao938 =
        static_cast<TForcarGeracaoTag>(ini.ReadInteger(section, "TagNT2018005", ForcarGerarTagRejeicao938));
}

TConfiguracoesNFe::TConfiguracoesNFe(TQkDFe* owner) : TConfiguracoes(owner) {
    geral_ = std::make_unique<TGeralConfNFe>(*this);
    arquivos_ = std::make_unique<TArquivosConfNFe>(this);
    arquivos_->SchemasFolder = "Schemas/NFe";
    ConnectArquivos();
    IniSection = "NFe";
    WebServices().ResourceName = "QkNFeServicos";
}

}  // namespace qk
