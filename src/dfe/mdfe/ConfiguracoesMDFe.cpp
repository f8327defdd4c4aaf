/*
 * Extends the shared configuration classes with the manifest's own settings: each override runs
 * its base version first, then handles the fields added here. Two tables pair INI keys with
 * members and drive both saving and loading. TConfiguracoesMDFe creates the two groups and sets
 * the section name, which TGeralConfMDFe reads through root_ and TArquivosConfMDFe receives as an
 * argument. With an empty section name the added fields are neither written nor read.
 */
#include "dfe/mdfe/ConfiguracoesMDFe.h"

#include <array>

#include "dfe/runtime/IniKeys.h"
#include "dfe/runtime/QkDFe.h"
#include "platform/ini/IniFile.h"

namespace qk::mdfe {

namespace {

using ArqMDFe = TArquivosConfMDFe;
// Assign copies through this table too, so a member listed here is copied, saved and loaded
// together.
constexpr std::array kArquivosMDFeKeys{
    IniKeys::Member<&ArqMDFe::SalvarApenasMDFeProcessados>("SalvarApenasMDFeProcessados"),
    IniKeys::Member<&ArqMDFe::EmissaoPathMDFe>("EmissaoPathMDFe"),
    IniKeys::Member<&ArqMDFe::NormatizarMunicipios>("NormatizarMunicipios"),
    IniKeys::Member<&ArqMDFe::PathMDFe>("PathMDFe"),
    IniKeys::Member<&ArqMDFe::PathEvento>("PathEvento"),
    IniKeys::Member<&ArqMDFe::PathArquivoMunicipios>("PathArquivoMunicipios"),
};

// A version the component does not write is ignored.
constexpr std::array kGeralMDFeKeys{
    IniKeys::Key<TGeralConfMDFe>{"VersaoDF",
                                 [](IniFile& ini, const std::string& section, const char* key, const TGeralConfMDFe& o) {
                                     ini.WriteInteger(section, key, o.VersaoDF);
                                 },
                                 [](const IniReader& ini, const std::string& section, const char* key,
                                    TGeralConfMDFe& o) {
                                     // The current value serves as the default, and the number is
                                     // checked before the cast so that the file can only set
                                     // VersaoDF to ve100 or ve300.
                                     const int value = ini.ReadInteger(section, key, o.VersaoDF);
                                     if (value == ve100 || value == ve300) o.VersaoDF = static_cast<TVersaoMDFe>(value);
                                 }},
};

}  // namespace

void TGeralConfMDFe::Assign(const TGeralConf& source) {
    TGeralConf::Assign(source);
    // The pointer cast gives null for a plain TGeralConf, and VersaoDF then keeps its value. It is
    // copied by hand because Assign does not use kGeralMDFeKeys.
    if (const auto* mdfe = dynamic_cast<const TGeralConfMDFe*>(&source)) VersaoDF = mdfe->VersaoDF;
}

void TGeralConfMDFe::WriteIni(IniFile& ini) const {
    TGeralConf::WriteIni(ini);
    if (root_.IniSection.empty()) return;
    IniKeys::Write(ini, root_.IniSection, *this, kGeralMDFeKeys);
}

void TGeralConfMDFe::ReadIni(const IniReader& ini) {
    TGeralConf::ReadIni(ini);
    if (root_.IniSection.empty()) return;
    IniKeys::Read(ini, root_.IniSection, *this, kGeralMDFeKeys);
}

std::string TArquivosConfMDFe::GetManifestFolder(const DateTime& date, std::string_view cnpj, std::string_view ie) {
    // GetPath is handed ie before cnpj, the reverse of this method's parameters; both are string
    // views, so the compiler would not notice a swap.
    return GetPath(PathMDFe, "MDFe", "MDFe", date, ie, cnpj);
}

std::string TArquivosConfMDFe::GetEventFolder(std::string_view eventName, std::string_view cnpj, std::string_view ie,
                                              const DateTime& date) {
    return WithEventFolder(GetPath(PathEvento, "Evento", "", date, ie, cnpj), eventName);
}

void TArquivosConfMDFe::Assign(const TArquivosConf& source) {
    TArquivosConf::Assign(source);
    if (const auto* mdfe = dynamic_cast<const TArquivosConfMDFe*>(&source)) {
        IniKeys::Copy(*this, *mdfe, kArquivosMDFeKeys);
    }
}

void TArquivosConfMDFe::WriteIni(IniFile& ini, const std::string& section) {
    TArquivosConf::WriteIni(ini, section);
    if (section.empty()) return;
    IniKeys::Write(ini, section, *this, kArquivosMDFeKeys);
}

void TArquivosConfMDFe::ReadIni(const IniReader& ini, const std::string& section) {
    TArquivosConf::ReadIni(ini, section);
    if (section.empty()) return;
    IniKeys::Read(ini, section, *this, kArquivosMDFeKeys);
}

TConfiguracoesMDFe::TConfiguracoesMDFe(TQkDFe* owner) : TConfiguracoes(owner) {
    // Both members must hold these derived types, because Geral() and Arquivos() downcast with an
    // unchecked static_cast.
    geral_ = std::make_unique<TGeralConfMDFe>(*this);
    arquivos_ = std::make_unique<TArquivosConfMDFe>(this);
    arquivos_->SchemasFolder = "Schemas/MDFe";
    ConnectArquivos();
    IniSection = "MDFe";
    WebServices().ResourceName = "QkMDFeServicos";
}

}  // namespace qk::mdfe
