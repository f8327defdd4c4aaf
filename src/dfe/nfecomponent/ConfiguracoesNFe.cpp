/*
 * Stores the NF-e options in the component's INI section and sets up the configuration tree that
 * holds them. Plain options pass through one key table that serves both reading and writing, so
 * the two directions cannot drift apart. The security code is handled apart from the table, as a
 * secret under the scramble key of the root configuration. Base options are processed first in
 * copying, reading and writing.
 */
#include "dfe/nfecomponent/ConfiguracoesNFe.h"

#include <array>

#include "dfe/runtime/IniKeys.h"
#include "dfe/runtime/QkDFe.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

namespace {

using GeralNFe = TGeralConfNFe;
constexpr std::array kGeralNFeKeys{
    // The setter pads the id; an id the file repeats is left as it is, so an unset one stays unset.
    IniKeys::Key<GeralNFe>{"IdCSC",
                           [](IniFile& ini, const std::string& section, const char* key, const GeralNFe& o) {
                               ini.WriteString(section, key, o.IdCSC());
                           },
                           [](const IniReader& ini, const std::string& section, const char* key, GeralNFe& o) {
                               const std::string id = ini.ReadString(section, key, o.IdCSC());
                               if (id != o.IdCSC()) o.setIdCSC(id);
                           }},
    IniKeys::Property<&GeralNFe::ModeloDF, &GeralNFe::setModeloDF>("ModeloDF"),
    IniKeys::Member<&GeralNFe::VersaoDF>("VersaoDF"),
    IniKeys::Member<&GeralNFe::AtualizarXMLCancelado>("AtualizarXMLCancelado"),
    IniKeys::Member<&GeralNFe::VersaoQRCode>("VersaoQRCode"),
    IniKeys::Member<&GeralNFe::CamposFatObrigatorios>("CamposFatObrigatorios"),
    IniKeys::Member<&GeralNFe::ForcarGerarTagRejeicao938>("TagNT2018005"),
};

}  // namespace

void TGeralConfNFe::setModeloDF(TpcnModeloDF value) { modeloDF_ = value; }

// "12" becomes "000012". A failed parse sets the number back to zero, so the result does not
// depend on what the parser left behind.
void TGeralConfNFe::setIdCSC(std::string_view value) {
    int64_t number = 0;
    if (!TryParseInt(value, number)) number = 0;
    idCSC_ = PadLeft(IntToStr(number), 6, '0');
}

void TGeralConfNFe::setCSC(std::string_view value) { csc_ = Trim(value); }

void TGeralConfNFe::Assign(const TGeralConf& source) {
    TGeralConf::Assign(source);
    // A source that is a plain TGeralConf has no NF-e part, so the cast yields null and just the
    // base options are copied.
    if (const auto* nfe = dynamic_cast<const TGeralConfNFe*>(&source)) {
        setModeloDF(nfe->ModeloDF());
        VersaoDF = nfe->VersaoDF;
        AtualizarXMLCancelado = nfe->AtualizarXMLCancelado;
        // Copied directly because setIdCSC would turn an unset, empty id into "000000".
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
    // An empty section name turns off the NF-e keys; the base class has already had its turn.
    if (section.empty()) return;
    IniKeys::Write(ini, section, *this, kGeralNFeKeys);
    TConfiguracoes::WriteSecret(ini, section, "CSC", csc_, root_.IniScrambleKey);
}

void TGeralConfNFe::ReadIni(const IniReader& ini) {
    TGeralConf::ReadIni(ini);
    const std::string& section = root_.IniSection;
    if (section.empty()) return;
    IniKeys::Read(ini, section, *this, kGeralNFeKeys);
    // Must use the same key name and scramble key as WriteIni, or a stored code cannot be
    // recovered.
    setCSC(TConfiguracoes::ReadSecret(ini, section, "CSC", csc_, root_.IniScrambleKey));
}

TConfiguracoesNFe::TConfiguracoesNFe(TQkDFe* owner) : TConfiguracoes(owner) {
    // Geral() and Arquivos() cast statically to the NF-e types, so these two objects must be of
    // exactly those classes or ones derived from them.
    geral_ = std::make_unique<TGeralConfNFe>(*this);
    arquivos_ = std::make_unique<TArquivosConfNFe>(this);
    arquivos_->SchemasFolder = "Schemas/NFe";
    // Runs after arquivos_ is replaced, so that the connection concerns the new object.
    ConnectArquivos();
    IniSection = "NFe";
    WebServices().ResourceName = "QkNFeServicos";
}

}  // namespace qk
