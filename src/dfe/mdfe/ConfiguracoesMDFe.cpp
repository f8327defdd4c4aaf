#include "dfe/mdfe/ConfiguracoesMDFe.h"

#include <array>

#include "dfe/runtime/IniKeys.h"
#include "dfe/runtime/QkDFe.h"
#include "platform/ini/IniFile.h"

namespace qk::mdfe {

namespace {

using FlagKey = IniKeys::Flag<TArquivosConfMDFe>;
constexpr std::array<FlagKey, 3> kFlags{{
    {"SalvarApenasMDFeProcessados", &TArquivosConfMDFe::SalvarApenasMDFeProcessados},
    {"EmissaoPathMDFe", &TArquivosConfMDFe::EmissaoPathMDFe},
    {"NormatizarMunicipios", &TArquivosConfMDFe::NormatizarMunicipios},
}};
using TextKey = IniKeys::Text<TArquivosConfMDFe>;
constexpr std::array<TextKey, 3> kTexts{{
    {"PathMDFe", &TArquivosConfMDFe::PathMDFe},
    {"PathEvento", &TArquivosConfMDFe::PathEvento},
    {"PathArquivoMunicipios", &TArquivosConfMDFe::PathArquivoMunicipios},
}};

}  // namespace

void TGeralConfMDFe::Assign(const TGeralConf& source) {
    TGeralConf::Assign(source);
    if (const auto* mdfe = dynamic_cast<const TGeralConfMDFe*>(&source)) VersaoDF = mdfe->VersaoDF;
}

void TGeralConfMDFe::WriteIni(IniFile& ini) const {
    TGeralConf::WriteIni(ini);
    if (root_.IniSection.empty()) return;
    ini.WriteInteger(root_.IniSection, "VersaoDF", VersaoDF);
}

void TGeralConfMDFe::ReadIni(const IniReader& ini) {
    TGeralConf::ReadIni(ini);
    if (root_.IniSection.empty()) return;
    const int value = ini.ReadInteger(root_.IniSection, "VersaoDF", VersaoDF);
    if (value == ve100 || value == ve300) VersaoDF = static_cast<TVersaoMDFe>(value);
}

std::string TArquivosConfMDFe::GetManifestFolder(const DateTime& date, std::string_view cnpj, std::string_view ie) {
    return GetPath(PathMDFe, "MDFe", "MDFe", date, ie, cnpj);
}

std::string TArquivosConfMDFe::GetEventFolder(std::string_view eventName, std::string_view cnpj, std::string_view ie,
                                              const DateTime& date) {
    return WithEventFolder(GetPath(PathEvento, "Evento", "", date, ie, cnpj), eventName);
}

void TArquivosConfMDFe::Assign(const TArquivosConf& source) {
    TArquivosConf::Assign(source);
    if (const auto* mdfe = dynamic_cast<const TArquivosConfMDFe*>(&source)) {
        IniKeys::Copy(*this, *mdfe, kFlags);
        IniKeys::Copy(*this, *mdfe, kTexts);
    }
}

void TArquivosConfMDFe::WriteIni(IniFile& ini, const std::string& section) {
    TArquivosConf::WriteIni(ini, section);
    if (section.empty()) return;
    IniKeys::Write(ini, section, *this, kFlags);
    IniKeys::Write(ini, section, *this, kTexts);
}

void TArquivosConfMDFe::ReadIni(const IniReader& ini, const std::string& section) {
    TArquivosConf::ReadIni(ini, section);
    if (section.empty()) return;
    IniKeys::Read(ini, section, *this, kFlags);
    IniKeys::Read(ini, section, *this, kTexts);
}

TConfiguracoesMDFe::TConfiguracoesMDFe(TQkDFe* owner) : TConfiguracoes(owner) {
    geral_ = std::make_unique<TGeralConfMDFe>(*this);
    arquivos_ = std::make_unique<TArquivosConfMDFe>(this);
    arquivos_->SchemasFolder = "Schemas/MDFe";
    ConnectArquivos();
    IniSection = "MDFe";
    WebServices().ResourceName = "QkMDFeServicos";
}

}  // namespace qk::mdfe
