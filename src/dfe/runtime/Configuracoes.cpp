/*
 * Keeps the settings tree, the owner's security facade and the INI form of the settings in step.
 * Setters store a value and, when the tree has an owner, hand backend, proxy, time-out and
 * certificate values to the facade found through TConfiguracoes::SSL(). The key tables drive
 * saving and loading, while secrets take their own path through WriteSecret and ReadSecret. The
 * root fans Assign, SaveToIni and LoadFromIni out to its branches, which depend on the root's
 * IniSection and IniScrambleKey. Both must be set before saving or loading, and must match between
 * the two for the values to come back.
 */
#include "dfe/runtime/Configuracoes.h"

#include <array>
#include <filesystem>

#include "dfe/runtime/Gerador.h"
#include "dfe/runtime/IniKeys.h"
#include "dfe/runtime/QkDFe.h"
#include "dfe/runtime/Resources.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/ini/IniFile.h"
#include "platform/file/ReplacingFile.h"
#include "platform/text/Binary.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

namespace {

// One named choice and the three backends it stands for. Rows need distinct triples, because
// DeriveSSLLib also searches the table backwards, from triple to name.
struct BackendPreset {
    TSSLLib lib;
    TSSLCryptLib crypt;
    TSSLHttpLib http;
    TSSLXmlSignLib sign;
};
// libCustom has no row: it leaves the backends, and any other triple is it.
constexpr std::array<BackendPreset, 5> kBackendPresets{{
    {libNone, cryNone, httpNone, xsNone},
    {libOpenSSL, cryOpenSSL, httpOpenSSL, xsLibXml2},
    {libCapicom, cryCapicom, httpWinINet, xsMsXmlCapicom},
    {libCapicomDelphiSoap, cryCapicom, httpIndy, xsMsXmlCapicom},
    {libWinCrypt, cryWinCrypt, httpWinHttp, xsLibXml2},
}};

// Finding one of these in the stored alert text is enough for FormatoAlerta() to accept it. The
// match is exact, so "%msg%" does not count.
constexpr std::array<std::string_view, 5> kAlertPlaceholders{"%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%", "%DESCRICAO%"};

// Secrets of a tree whose INI key is empty are still never written plain.
constexpr std::string_view kFallbackScrambleKey = "QkDFe:Configuracoes";

// Section shared by the general, web service and certificate branches, so their key names must not
// collide there. "Senha" here is the certificate password; the proxy password has the same key
// name under the Proxy section.
constexpr const char* kDFe = "DFe";
constexpr const char* kProxy = "Proxy";

// The keys of each settings tree, one row each, in the order the file holds them.
constexpr std::array kGeralDFeKeys{
    IniKeys::Property<&TGeralConf::SSLCryptLib, &TGeralConf::setSSLCryptLib>("SSLCryptLib"),
    IniKeys::Property<&TGeralConf::SSLHttpLib, &TGeralConf::setSSLHttpLib>("SSLHttpLib"),
    IniKeys::Property<&TGeralConf::SSLXmlSignLib, &TGeralConf::setSSLXmlSignLib>("SSLXmlSignLib"),
};
// These rows serve Assign as well as the INI file, so a row added here is both copied and
// persisted. The section is shared with kWebServicesKeys, which is why the two Salvar flags have
// different keys, SalvarGer and SalvarWS.
constexpr std::array kGeralKeys{
    IniKeys::Member<&TGeralConf::FormaEmissao>("FormaEmissao"),
    IniKeys::Property<&TGeralConf::FormatoAlerta, &TGeralConf::setFormatoAlerta>("FormatoAlerta"),
    IniKeys::Member<&TGeralConf::Salvar>("SalvarGer"),
    IniKeys::Member<&TGeralConf::ExibirErroSchema>("ExibirErroSchema"),
    IniKeys::Member<&TGeralConf::RetirarAcentos>("RetirarAcentos"),
    IniKeys::Member<&TGeralConf::RetirarEspacos>("RetirarEspacos"),
    IniKeys::Member<&TGeralConf::IdentarXML>("IdentarXML"),
    IniKeys::Member<&TGeralConf::ValidarDigest>("ValidarDigest"),
};

using WS = TWebServicesConf;
// UF goes through setUF, so an unknown abbreviation in the file leaves the current state in place.
constexpr std::array kWebServicesDFeKeys{
    IniKeys::Property<&WS::UF, &WS::setUF>("UF"),
    IniKeys::Nested<&WS::TimeZoneConf, &TTimeZoneConf::ModoDeteccao, &TTimeZoneConf::setModoDeteccao>(
        "TimeZone.Modo"),
    IniKeys::Nested<&WS::TimeZoneConf, &TTimeZoneConf::TimeZoneStr, &TTimeZoneConf::setTimeZoneStr>("TimeZone.Str"),
};
// The proxy password has no row because it must be scrambled; WriteIni and ReadIni handle it after
// these keys.
constexpr std::array kWebServicesProxyKeys{
    IniKeys::Property<&WS::ProxyHost, &WS::setProxyHost>("Servidor"),
    IniKeys::Property<&WS::ProxyPort, &WS::setProxyPort>("Porta"),
    IniKeys::Property<&WS::ProxyUser, &WS::setProxyUser>("Usuario"),
};
// Params has no row: the services table is not persisted here, and LoadParams builds it again.
constexpr std::array kWebServicesKeys{
    IniKeys::Member<&WS::Ambiente>("Ambiente"),
    IniKeys::Member<&WS::Salvar>("SalvarWS"),
    IniKeys::Property<&WS::TimeOut, &WS::setTimeOut>("Timeout"),
    IniKeys::Property<&WS::TimeOutPorThread, &WS::setTimeOutPorThread>("TimeoutPorThread"),
    IniKeys::Member<&WS::Visualizar>("Visualizar"),
    IniKeys::Member<&WS::AjustaAguardaConsultaRet>("AjustaAguardaConsultaRet"),
    IniKeys::Member<&WS::AguardarConsultaRet>("AguardarConsultaRet"),
    IniKeys::Property<&WS::IntervaloTentativas, &WS::setIntervaloTentativas>("IntervaloTentativas"),
    IniKeys::Property<&WS::Tentativas, &WS::setTentativas>("Tentativas"),
    IniKeys::Property<&WS::SSLType, &WS::setSSLType>("SSLType"),
    IniKeys::Member<&WS::QuebradeLinha>("QuebradeLinha"),
};

using Cert = TCertificadosConf;
// The password is left out of the rows and goes through WriteSecret, since a row would store it as
// plain text.
constexpr std::array kCertificadosKeys{
    IniKeys::Property<&Cert::URLPFX, &Cert::setURLPFX>("URLPFX"),
    IniKeys::Property<&Cert::ArquivoPFX, &Cert::setArquivoPFX>("ArquivoPFX"),
    // The certificate itself travels as base64; a file without it clears it.
    IniKeys::Key<Cert>{"DadosPFX",
                       [](IniFile& ini, const std::string& section, const char* key, const Cert& o) {
                           ini.WriteString(section, key, EncodeBase64(o.DadosPFX()));
                       },
                       [](const IniReader& ini, const std::string& section, const char* key, Cert& o) {
                           o.setDadosPFX(DecodeBase64(ini.ReadString(section, key, "")));
                       }},
    IniKeys::Property<&Cert::NumeroSerie, &Cert::setNumeroSerie>("NumeroSerie"),
    IniKeys::Member<&Cert::VerificarValidade>("VerificarValidade"),
};

// CSRT is a secret and is written apart from this table.
constexpr std::array kRespTecKeys{IniKeys::Member<&TRespTecConf::IdCSRT>("IdCSRT")};

}  // namespace

// --- general ------------------------------------------------------------------

void TGeralConf::setSSLLib(TSSLLib value) {
    for (const BackendPreset& preset : kBackendPresets) {
        if (preset.lib != value) continue;
        // Holds DeriveSSLLib off while the triple is only partly changed, when it would match no
        // row or the wrong one.
        presetting_ = true;
        try {
            setSSLCryptLib(preset.crypt);
            setSSLHttpLib(preset.http);
            setSSLXmlSignLib(preset.sign);
        } catch (...) {
            // Some backends may already have changed when one fails. The flag must be cleared
            // first, or DeriveSSLLib would return at once; the name is then derived from the
            // triple actually stored, and the caller still gets the error.
            presetting_ = false;
            DeriveSSLLib();
            throw;
        }
        presetting_ = false;
    }
    // Reached with libCustom too, which matches no row: the backends stay and only the name
    // changes.
    sslLib_ = value;
}

void TGeralConf::setSSLCryptLib(TSSLCryptLib value) {
    // The facade comes before the field, so if it throws, the field and the derived name still
    // describe the previous backend. The other two backend setters keep the same order.
    if (TDFeSSL* ssl = root_.SSL()) ssl->setSSLCryptLib(value);
    sslCryptLib_ = value;
    DeriveSSLLib();
}

void TGeralConf::setSSLHttpLib(TSSLHttpLib value) {
    if (TDFeSSL* ssl = root_.SSL()) ssl->setSSLHttpLib(value);
    sslHttpLib_ = value;
    DeriveSSLLib();
}

void TGeralConf::setSSLXmlSignLib(TSSLXmlSignLib value) {
    if (TDFeSSL* ssl = root_.SSL()) ssl->setSSLXmlSignLib(value);
    sslXmlSignLib_ = value;
    DeriveSSLLib();
}

// Names the current triple. cryOpenSSL, httpOpenSSL and xsLibXml2 give libOpenSSL; changing only
// the second to httpWinHttp matches no row and gives libCustom.
void TGeralConf::DeriveSSLLib() {
    if (presetting_) return;
    sslLib_ = libCustom;
    for (const BackendPreset& preset : kBackendPresets)
        if (preset.crypt == sslCryptLib_ && preset.http == sslHttpLib_ && preset.sign == sslXmlSignLib_)
            sslLib_ = preset.lib;
}

// "Erro: %MSG%" is returned as stored, while "Erro" or an empty text gives way to the generator's
// default. The stored text itself is not altered.
std::string TGeralConf::FormatoAlerta() const {
    for (std::string_view placeholder : kAlertPlaceholders)
        if (formatoAlerta_.find(placeholder) != std::string::npos) return formatoAlerta_;
    return TGeradorOpcoes().FormatoAlerta;
}

void TGeralConf::Assign(const TGeralConf& source) {
    // The preset alone would be enough for a named choice, but a custom source has no row to
    // apply, so the three backends are also copied one by one. The last setter leaves SSLLib
    // derived from the copied triple.
    setSSLLib(source.SSLLib());
    setSSLCryptLib(source.SSLCryptLib());
    setSSLHttpLib(source.SSLHttpLib());
    setSSLXmlSignLib(source.SSLXmlSignLib());
    formatoAlerta_ = source.formatoAlerta_;
    IniKeys::Copy(*this, source, kGeralKeys);
}

// SSLLib itself is not written: reading the three backends back through their setters derives it
// again. The backends are stored even when IniSection is empty; the remaining options are then
// skipped.
void TGeralConf::WriteIni(IniFile& ini) const {
    IniKeys::Write(ini, kDFe, *this, kGeralDFeKeys);
    const std::string& section = root_.IniSection;
    if (section.empty()) return;
    IniKeys::Write(ini, section, *this, kGeralKeys);
}

void TGeralConf::ReadIni(const IniReader& ini) {
    IniKeys::Read(ini, kDFe, *this, kGeralDFeKeys);
    const std::string& section = root_.IniSection;
    if (section.empty()) return;
    IniKeys::Read(ini, section, *this, kGeralKeys);
}

// --- web services ---------------------------------------------------------------

void TWebServicesConf::setUF(std::string_view value) {
    const int code = pcnAuxiliar::UFAbbreviationToCode(value);
    // Code 0 marks an unknown abbreviation. Returning before either assignment keeps uf_ and
    // ufCodigo_ describing the same state.
    if (code == 0) return;
    uf_ = std::string(value);
    ufCodigo_ = code;
}

void TWebServicesConf::setProxyHost(std::string_view value) {
    proxyHost_ = std::string(value);
    // Without an owner the value is only stored; it can still reach a facade later, when this tree
    // is assigned to one that has an owner. The other forwarding setters behave alike.
    if (TDFeSSL* ssl = root_.SSL()) ssl->ProxyHost = proxyHost_;
}

void TWebServicesConf::setProxyPort(std::string_view value) {
    proxyPort_ = std::string(value);
    if (TDFeSSL* ssl = root_.SSL()) ssl->ProxyPort = proxyPort_;
}

void TWebServicesConf::setProxyUser(std::string_view value) {
    proxyUser_ = std::string(value);
    if (TDFeSSL* ssl = root_.SSL()) ssl->ProxyUser = proxyUser_;
}

void TWebServicesConf::setProxyPass(std::string_view value) {
    proxyPass_ = std::string(value);
    if (TDFeSSL* ssl = root_.SSL()) ssl->ProxyPass = proxyPass_;
}

// Zero and negative counts become 5, so -1 gives 5 while 1 stays 1.
void TWebServicesConf::setTentativas(int value) { tentativas_ = value <= 0 ? 5 : value; }

void TWebServicesConf::setIntervaloTentativas(std::uint32_t value) {
    // The wait between attempts has a floor of 1000: 200 becomes 1000, and 1500 is kept.
    intervaloTentativas_ = value <= 1000 ? 1000 : value;
}

void TWebServicesConf::setTimeOut(int value) {
    timeOut_ = value;
    if (TDFeSSL* ssl = root_.SSL()) ssl->TimeOut = value;
}

void TWebServicesConf::setTimeOutPorThread(bool value) {
    timeOutPorThread_ = value;
    if (TDFeSSL* ssl = root_.SSL()) ssl->TimeOutPorThread = value;
}

void TWebServicesConf::setSSLType(TSSLType value) {
    sslType_ = value;
    if (TDFeSSL* ssl = root_.SSL()) ssl->SSLType = value;
}

std::string TWebServicesConf::ReadServicesFile() {
    const std::string path = Trim(root_.Arquivos().IniServicos());
    // A blank name, a missing file or a directory gives empty text, which LoadParams takes as the
    // signal to use the built-in table.
    if (path.empty() || !std::filesystem::is_regular_file(path)) return {};
    return ReadWholeFile(path);
}

std::string TWebServicesConf::ReadServicesResource() { return Resources::Read(ResourceName); }

void TWebServicesConf::LoadParams() {
    std::string text = ReadServicesFile();
    if (text.empty()) text = ReadServicesResource();
    // "\r\n" has to be replaced before a lone "\r", or each Windows line end would become two
    // breaks and add a blank line. "a\r\nb\r\n" ends as the two lines a and b, since blank lines
    // at the end are dropped; those in the middle stay.
    std::vector<std::string> lines = Split(Replace(Replace(text, "\r\n", "\n"), "\r", "\n"), '\n');
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    setParams(std::move(lines));
}

// ResourceName is not copied, so the target keeps its own built-in table name. Values with a
// facade counterpart go through their setters, so the target's owner receives them too.
void TWebServicesConf::Assign(const TWebServicesConf& source) {
    Visualizar = source.Visualizar;
    setUF(source.UF());
    Ambiente = source.Ambiente;
    setProxyHost(source.ProxyHost());
    setProxyPort(source.ProxyPort());
    setProxyUser(source.ProxyUser());
    setProxyPass(source.ProxyPass());
    AguardarConsultaRet = source.AguardarConsultaRet;
    setTentativas(source.Tentativas());
    setIntervaloTentativas(source.IntervaloTentativas());
    AjustaAguardaConsultaRet = source.AjustaAguardaConsultaRet;
    Salvar = source.Salvar;
    setParams(source.Params());
    setTimeOut(source.TimeOut());
    setTimeOutPorThread(source.TimeOutPorThread());
    QuebradeLinha = source.QuebradeLinha;
    TimeZoneConf.Assign(source.TimeZoneConf);
    setSSLType(source.SSLType());
}

void TWebServicesConf::WriteIni(IniFile& ini) const {
    IniKeys::Write(ini, kDFe, *this, kWebServicesDFeKeys);
    IniKeys::Write(ini, kProxy, *this, kWebServicesProxyKeys);
    // Without a scramble key the proxy host serves as key. If that is empty as well, WriteSecret
    // uses the fallback key.
    const std::string& key = root_.IniScrambleKey.empty() ? proxyHost_ : root_.IniScrambleKey;
    TConfiguracoes::WriteSecret(ini, kProxy, "Senha", proxyPass_, key);
    const std::string& section = root_.IniSection;
    if (section.empty()) return;
    IniKeys::Write(ini, section, *this, kWebServicesKeys);
}

void TWebServicesConf::ReadIni(const IniReader& ini) {
    IniKeys::Read(ini, kDFe, *this, kWebServicesDFeKeys);
    IniKeys::Read(ini, kProxy, *this, kWebServicesProxyKeys);
    // The proxy keys must be read before this line: proxyHost_ may be the key, and it has to be
    // the host from this file, not the earlier one.
    const std::string& key = root_.IniScrambleKey.empty() ? proxyHost_ : root_.IniScrambleKey;
    // A file without the password clears it, because the default is empty.
    setProxyPass(TConfiguracoes::ReadSecret(ini, kProxy, "Senha", "", key));
    const std::string& section = root_.IniSection;
    if (section.empty()) return;
    IniKeys::Read(ini, section, *this, kWebServicesKeys);
}

// --- certificate ----------------------------------------------------------------
// Each source reaches the facade only when it changes: settings applied again
// before every document keep the loaded certificate.

void TCertificadosConf::setURLPFX(std::string_view value) {
    if (value == urlPFX_) return;
    urlPFX_ = std::string(value);
    if (TDFeSSL* ssl = root_.SSL()) ssl->setURLPFX(urlPFX_);
}

void TCertificadosConf::setArquivoPFX(std::string_view value) {
    if (value == arquivoPFX_) return;
    arquivoPFX_ = std::string(value);
    if (TDFeSSL* ssl = root_.SSL()) ssl->setArquivoPFX(arquivoPFX_);
}

void TCertificadosConf::setDadosPFX(std::string_view value) {
    if (value == dadosPFX_) return;
    dadosPFX_ = std::string(value);
    if (TDFeSSL* ssl = root_.SSL()) ssl->setDadosPFX(dadosPFX_);
}

void TCertificadosConf::setNumeroSerie(std::string_view value) {
    // Normalising before the comparison means another spelling of the same number, such as "12 ab"
    // for "12AB", does not disturb the facade.
    const std::string normal = Trim(UpperCase(Replace(value, " ", "")));
    if (normal == numeroSerie_) return;
    numeroSerie_ = normal;
    if (TDFeSSL* ssl = root_.SSL()) ssl->setNumeroSerie(numeroSerie_);
}

// Scrambling twice with the same key restores the text, so senhaKey_ and senhaScrambled_ must
// change together.
std::string TCertificadosConf::Senha() const { return ScrambleText(senhaScrambled_, senhaKey_); }

void TCertificadosConf::setSenha(std::string_view value) {
    // The key stays empty until the first call, so that call goes through even for an empty
    // password, which would otherwise equal the initial value.
    if (!senhaKey_.empty() && Senha() == value) return;
    senhaKey_ = FormatDateTime("hhnnsszzz", DateTime::Now());
    senhaScrambled_ = ScrambleText(value, senhaKey_);
    if (TDFeSSL* ssl = root_.SSL()) ssl->setSenha(value);
}

void TCertificadosConf::Assign(const TCertificadosConf& source) {
    setURLPFX(source.URLPFX());
    setArquivoPFX(source.ArquivoPFX());
    setDadosPFX(source.DadosPFX());
    setNumeroSerie(source.NumeroSerie());
    setSenha(source.Senha());
    VerificarValidade = source.VerificarValidade;
}

void TCertificadosConf::WriteIni(IniFile& ini) const {
    IniKeys::Write(ini, kDFe, *this, kCertificadosKeys);
    // Takes the plain password from Senha(), since the clock key exists only in memory and could
    // not be used to read the file later. The value is scrambled again under the file's key.
    TConfiguracoes::WriteSecret(ini, kDFe, "Senha", Senha(), root_.IniScrambleKey);
}

void TCertificadosConf::ReadIni(const IniReader& ini) {
    IniKeys::Read(ini, kDFe, *this, kCertificadosKeys);
    setSenha(TConfiguracoes::ReadSecret(ini, kDFe, "Senha", "", root_.IniScrambleKey));
}

// --- technical responsible ----------------------------------------------------------

void TRespTecConf::Assign(const TRespTecConf& source) {
    IdCSRT = source.IdCSRT;
    CSRT = source.CSRT;
}

void TRespTecConf::WriteIni(IniFile& ini) const {
    const std::string& section = root_.IniSection;
    if (section.empty()) return;
    IniKeys::Write(ini, section, *this, kRespTecKeys);
    TConfiguracoes::WriteSecret(ini, section, "CSRT", CSRT, root_.IniScrambleKey);
}

void TRespTecConf::ReadIni(const IniReader& ini) {
    const std::string& section = root_.IniSection;
    if (section.empty()) return;
    IniKeys::Read(ini, section, *this, kRespTecKeys);
    // The current CSRT is the default here, so a file without the key keeps it, unlike the two
    // passwords, which are cleared.
    CSRT = TConfiguracoes::ReadSecret(ini, section, "CSRT", CSRT, root_.IniScrambleKey);
}

// --- the root ---------------------------------------------------------------------

TConfiguracoes::TConfiguracoes(TQkDFe* owner)
    : geral_(std::make_unique<TGeralConf>(*this)),
      arquivos_(std::make_unique<TArquivosConf>(this)),
      owner_(owner),
      webServices_(std::make_unique<TWebServicesConf>(*this)),
      certificados_(std::make_unique<TCertificadosConf>(*this)),
      respTec_(std::make_unique<TRespTecConf>(*this)) {
    // Runs in the body because it needs both arquivos_ and owner_. The general and file branches
    // are built before owner_ is set, so their constructors must not call SSL().
    ConnectArquivos();
}

TConfiguracoes::~TConfiguracoes() = default;

void TConfiguracoes::ConnectArquivos() {
    if (!owner_) return;
    // The callbacks capture the owner pointer rather than this tree, and ask the owner at each
    // call, so they see its current certificate. The owner must outlive them.
    TQkDFe* owner = owner_;
    // Without any certificate source there is no CNPJ to ask for.
    arquivos_->CertificateCNPJ = [owner] {
        const TDFeSSL& ssl = owner->SSL();
        if (ssl.ArquivoPFX().empty() && ssl.DadosPFX().empty() && ssl.URLPFX().empty() && ssl.NumeroSerie().empty())
            return std::string();
        return owner->SSL().GetCertificateCnpj();
    };
    arquivos_->ComponentModelName = [owner] { return owner->GetModelName(); };
}

// The facade is looked up on each call and not cached; callers must test for null, as a tree may
// stand alone.
TDFeSSL* TConfiguracoes::SSL() const { return owner_ ? &owner_->SSL() : nullptr; }

// The facade receives the backends first, then the connection settings, then the certificate. The
// owner, IniSection and IniScrambleKey are not copied: they belong to the target tree.
void TConfiguracoes::Assign(const TConfiguracoes& source) {
    geral_->Assign(source.Geral());
    webServices_->Assign(source.WebServices());
    certificados_->Assign(source.Certificados());
    arquivos_->Assign(source.Arquivos());
    respTec_->Assign(source.RespTec());
}

void TConfiguracoes::SaveToIni(IniFile& ini) const {
    geral_->WriteIni(ini);
    webServices_->WriteIni(ini);
    certificados_->WriteIni(ini);
    arquivos_->WriteIni(ini, IniSection);
    respTec_->WriteIni(ini);
}

void TConfiguracoes::LoadFromIni(const IniReader& ini) {
    geral_->ReadIni(ini);
    webServices_->ReadIni(ini);
    certificados_->ReadIni(ini);
    arquivos_->ReadIni(ini, IniSection);
    respTec_->ReadIni(ini);
}

// An empty value is written as well, so a later read finds the key and does not fall back to its
// default. Base64 turns the scrambled bytes into text an INI line can hold.
void TConfiguracoes::WriteSecret(IniFile& ini, const std::string& section, const std::string& name,
                                 std::string_view value, std::string_view key) {
    ini.KeepPrivate();
    ini.WriteString(section, name, EncodeBase64(ScrambleText(value, key.empty() ? kFallbackScrambleKey : key)));
}

std::string TConfiguracoes::ReadSecret(const IniReader& ini, const std::string& section, const std::string& name,
                                       const std::string& def, std::string_view key) {
    // A missing key returns def exactly as given, without unscrambling, so callers pass it in
    // plain form.
    if (!ini.ValueExists(section, name)) return def;
    // Undoes WriteSecret in reverse order, Base64 first. The key must be the one used for writing,
    // including the switch to the fallback when it is empty.
    return ScrambleText(DecodeBase64(ini.ReadString(section, name, "")), key.empty() ? kFallbackScrambleKey : key);
}

}  // namespace qk
