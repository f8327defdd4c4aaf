/*
 * Joins three replaceable backends, for cryptography, HTTP and XML signatures, behind the TDFeSSL
 * facade, and supplies base classes whose operations throw or do nothing until overridden. The
 * facade owns the backends and holds the settings, which the backends read through a reference to
 * it. LoadCertificate picks one certificate source, and a changed source or password drops a
 * loaded certificate. Loading from a URL crosses both sides: the crypto backend asks the facade
 * for the download, the HTTP backend fetches it, and the bytes return through setDadosPFX.
 */
#include "dfe/runtime/DFeSSL.h"

#include <array>
#include <filesystem>
#include <sstream>

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include "dfe/runtime/DFeOpenSSL.h"
#include "dfe/runtime/DFeSSLXmlSignLibXml2.h"
#include "dfe/runtime/DFeSSLXmlSignMsXml.h"
#include "dfe/runtime/DFeWinCrypt.h"
#include "dfe/runtime/LibXml2.h"
#include "platform/file/ReplacingFile.h"
#include "platform/text/Binary.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/text/Validators.h"

namespace qk {

namespace {

// Indexes by the enum's numeric value, so each table below must keep the order of its enum. A
// value past the end gives "?"; a negative one does too, as the cast makes it very large.
template <class E, std::size_t N>
std::string_view NameIn(const std::array<std::string_view, N>& names, E value) {
    return static_cast<std::size_t>(value) < N ? names[value] : std::string_view("?");
}

constexpr std::array<std::string_view, 6> kSSLLibNames{"libNone",    "libOpenSSL",  "libCapicom",
                                                       "libCapicomDelphiSoap", "libWinCrypt", "libCustom"};
constexpr std::array<std::string_view, 4> kCryptNames{"cryNone", "cryOpenSSL", "cryCapicom", "cryWinCrypt"};
constexpr std::array<std::string_view, 5> kHttpNames{"httpNone", "httpWinINet", "httpWinHttp", "httpOpenSSL",
                                                     "httpIndy"};
constexpr std::array<std::string_view, 5> kXmlSignNames{"xsNone", "xsXmlSec", "xsMsXml", "xsMsXmlCapicom",
                                                        "xsLibXml2"};
constexpr std::array<std::string_view, 8> kTypeNames{"LT_all",     "LT_SSLv2",   "LT_SSLv3",   "LT_TLSv1",
                                                     "LT_TLSv1_1", "LT_TLSv1_2", "LT_TLSv1_3", "LT_SSHv2"};
constexpr std::array<std::string_view, 8> kDgstNames{"dgstMD2", "dgstMD4",  "dgstMD5",    "dgstRMD160",
                                                     "dgstSHA", "dgstSHA1", "dgstSHA256", "dgstSHA512"};

// Guards the factory table, since registration and lookup may come from different threads.
std::mutex gHttpFactoriesLock;
std::array<HttpBackendFactory, 5> gHttpFactories{};

// httpWinINet borrows the factory of httpWinHttp when it has none of its own. The result may still
// be null, which NewHttpBackend answers with the base class.
HttpBackendFactory HttpFactory(TSSLHttpLib lib) {
    std::lock_guard lock(gHttpFactoriesLock);
    HttpBackendFactory factory = gHttpFactories.at(lib);
    if (factory == nullptr && lib == httpWinINet) factory = gHttpFactories[httpWinHttp];
    return factory;
}

[[noreturn]] void RaiseNoBackend(std::string_view name) {
    throw EQkDFeException("\"" + std::string(name) + "\" não suportado em: TDFeSSL");
}

// Clearing the state first matters: a stream read to its end earlier could refuse to seek. It is
// left at the start, so the hash that follows covers all of it. A failed tellg gives -1, which the
// callers' "<= 0" test rejects as empty.
std::streamoff StreamSize(std::istream& stream) {
    stream.clear();
    stream.seekg(0, std::ios::end);
    const std::streamoff size = stream.tellg();
    stream.seekg(0);
    return size;
}

}  // namespace

std::string_view EnumName(TSSLLib value) { return NameIn(kSSLLibNames, value); }
std::string_view EnumName(TSSLCryptLib value) { return NameIn(kCryptNames, value); }
std::string_view EnumName(TSSLHttpLib value) { return NameIn(kHttpNames, value); }
std::string_view EnumName(TSSLXmlSignLib value) { return NameIn(kXmlSignNames, value); }
std::string_view EnumName(TSSLType value) { return NameIn(kTypeNames, value); }
std::string_view EnumName(TSSLDgst value) { return NameIn(kDgstNames, value); }

// --- crypto backend base ------------------------------------------------------

TDFeSSLCryptClass::TDFeSSLCryptClass(TDFeSSL& owner) : owner_(owner) {}
TDFeSSLCryptClass::~TDFeSSLCryptClass() = default;

// ClassName is virtual, so the message names the backend in use and not this base.
void TDFeSSLCryptClass::RaiseUnsupported(std::string_view operation) const {
    throw EQkDFeException("\"" + std::string(operation) + "\" não suportado em: " + ClassName());
}

std::string TDFeSSLCryptClass::GetPfxData() { return owner_.DadosPFX(); }

void TDFeSSLCryptClass::LoadFromPfxFile() {
    // Copied before setDadosPFX, which empties the facade's file path when it receives new bytes.
    const std::string path = owner_.ArquivoPFX();
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        throw EQkDFeException("Arquivo: " + path + " não encontrado");
    std::string bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const FileError&) {
        // The file can disappear or be unreadable after the check above, so a failed read gets the
        // same message.
        throw EQkDFeException("Arquivo: " + path + " não encontrado");
    }
    owner_.setDadosPFX(bytes);
    CarregarCertificadoDeDadosPFX();
}

// Uses the file at ArquivoPFX as a cache of the download. A cached certificate ends the work if it
// expires later than today plus 15 days: on the 1st, one expiring on the 17th is kept and one
// expiring on the 16th is fetched again. The new bytes must load, and match the cached holder,
// before they reach the cache file.
void TDFeSSLCryptClass::LoadFromPfxUrl() {
    // Both settings are copied up front because setDadosPFX, called further down, clears them in
    // the facade.
    const std::string url = owner_.URLPFX();
    const std::string cache = owner_.ArquivoPFX();
    std::error_code ec;
    bool cached = false;
    std::string cachedDocument;
    if (!cache.empty() && std::filesystem::is_regular_file(cache, ec)) {
        LoadFromPfxFile();
        // Runs before the holder and expiry are read, in case an override completes them.
        // LoadCertificate calls it again at the end, so an override must tolerate two calls.
        AfterLoadCertificate();
        cached = true;
        cachedDocument = dados_.HolderDocument;
        // Kept while more than 15 whole days of validity remain.
        if (!dados_.ExpiryDate.IsEmpty() && dados_.ExpiryDate.Date() > DateTime::Today().AddDays(15)) return;
    }

    std::string body;
    {
        // Puts the setting back even when the download throws.
        struct Restore {
            TDFeSSL& ssl;
            bool value;
            ~Restore() { ssl.UseCertificateHTTP = value; }
        } restore{owner_, owner_.UseCertificateHTTP};
        // The download has to run without our certificate: asking for it during the handshake
        // would start LoadCertificate again from inside this load.
        owner_.UseCertificateHTTP = false;
        body = owner_.HttpGet(url);
    }
    const int status = owner_.HTTPResultCode();
    // Accepts 200, 201 and 202; a redirect such as 302 or an empty 204 is refused. With the base
    // HTTP backend, which sends nothing, the status stays 0 and ends here too.
    if (status < 200 || status > 202)
        throw EQkDFeException("Http erro " + IntToStr(status) + ", baixando Certificado de " + url);
    if (body.empty()) throw EQkDFeException("Certificado obtido de " + url + " é inválido");

    owner_.setDadosPFX(body);
    // Removes what the cached certificate left behind, so its details cannot mix with those of the
    // new one.
    UnloadCertificate();
    try {
        CarregarCertificadoDeDadosPFX();
    } catch (const std::exception&) {
        throw EQkDFeException("Certificado obtido de " + url + " é inválido");
    }
    // Compared before the file is written, so a certificate of another holder does not overwrite
    // the cache. On a first download there is nothing to compare with.
    if (cached && cachedDocument != dados_.HolderDocument)
        throw EQkDFeException("CNPJ do Certificado obtido de " + url + " é diferente do CNPJ atual");
    if (!cache.empty()) {
        // it holds the private key
        ReplacingFile file(cache, kOwnerOnly);
        file.Write(body);
        file.Commit();
    }
}

void TDFeSSLCryptClass::CarregarCertificadoDeDadosPFX() {
    throw EQkDFeException("\"CarregarCertificadoDeDadosPFX\" não implementado em: " + ClassName());
}

void TDFeSSLCryptClass::CarregarCertificadoDeNumeroSerie() { RaiseUnsupported("CarregarCertificadoDeNumeroSerie"); }
// A hook for derived backends; it runs after the certificate is read and before loaded_ is set.
void TDFeSSLCryptClass::AfterLoadCertificate() {}

void TDFeSSLCryptClass::ClearCertificateInfo() {
    dados_.Clear();
    lista_.Clear();
}

std::string TDFeSSLCryptClass::GetLibraryVersion() { return {}; }

std::string TDFeSSLCryptClass::CalcHash(std::istream&, TSSLDgst, bool) { RaiseUnsupported("CalcHash"); }

bool TDFeSSLCryptClass::ValidarHash(std::istream&, TSSLDgst, std::string_view, bool) {
    RaiseUnsupported("ValidarHash");
}

// An override that frees its own keys should call this as well, as TDFeOpenSSL does, or the old
// details and the loaded mark would remain.
void TDFeSSLCryptClass::UnloadCertificate() {
    ClearCertificateInfo();
    loaded_ = false;
}

std::string TDFeSSLCryptClass::SelecionarCertificado() { RaiseUnsupported("SelecionarCertificado"); }
void TDFeSSLCryptClass::LerCertificadosStore() { RaiseUnsupported("LerCertificadosStore"); }
bool TDFeSSLCryptClass::CarregarCertificadoPublico(std::string_view) {
    RaiseUnsupported("CarregarCertificadoPublico");
}
void TDFeSSLCryptClass::ConfigureTlsClient(SSL_CTX*) { RaiseUnsupported("ConfigureTlsClient"); }

// Tries the sources in a fixed order: URL, bytes, file, serial number. The URL has to come before
// the file because both may be set together, the file then being the cache of the download.
void TDFeSSLCryptClass::LoadCertificate() {
    UnloadCertificate();
    ClearCertificateInfo();
    try {
        if (!owner_.URLPFX().empty())
            LoadFromPfxUrl();
        else if (!owner_.DadosPFX().empty())
            CarregarCertificadoDeDadosPFX();
        else if (!owner_.ArquivoPFX().empty())
            LoadFromPfxFile();
        else if (!owner_.NumeroSerie().empty())
            CarregarCertificadoDeNumeroSerie();
        else
            throw EQkDFeException("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !");
        AfterLoadCertificate();
    } catch (...) {
        // A load that failed halfway must not leave keys or details behind. The original exception
        // goes on to the caller.
        UnloadCertificate();
        throw;
    }
    // Set last, so that a failed attempt is tried again by the next LoadCertificateIfNeeded.
    loaded_ = true;
}

void TDFeSSLCryptClass::LoadCertificateIfNeeded() {
    if (!loaded_) LoadCertificate();
}

// Details already present are used whichever call filled them, so a public certificate read
// earlier is not replaced by the company's. An empty serial number is what triggers the load.
void TDFeSSLCryptClass::EnsureCertificateData() {
    if (dados_.SerialNumber.empty()) LoadCertificateIfNeeded();
}

DateTime TDFeSSLCryptClass::GetCertificateExpiry() {
    EnsureCertificateData();
    return dados_.ExpiryDate;
}

std::string TDFeSSLCryptClass::GetCertificateCnpj() {
    EnsureCertificateData();
    return dados_.HolderDocument;
}

// --- HTTP backend base --------------------------------------------------------

TDFeSSLHttpClass::TDFeSSLHttpClass(TDFeSSL& owner) : owner_(owner) { Clear(); }
TDFeSSLHttpClass::~TDFeSSLHttpClass() = default;

// Clears the answer of the previous exchange and keeps the request, whereas Clear drops both.
void TDFeSSLHttpClass::ConfigureConnection() {
    DataResp.clear();
    HTTPResultCode = 0;
    InternalErrorCode = 0;
}

std::string TDFeSSLHttpClass::GetLastErrorDesc() { return {}; }
void TDFeSSLHttpClass::Execute() { ConfigureConnection(); }
void TDFeSSLHttpClass::Abort() {}

void TDFeSSLHttpClass::Clear() {
    DataReq.clear();
    DataResp.clear();
    HeaderReq.clear();
    HeaderResp.clear();
    HTTPResultCode = 0;
    InternalErrorCode = 0;
    URL.clear();
    Method.clear();
    MimeType.clear();
    SoapAction.clear();
}

// --- XML-signature backend base -------------------------------------------------

TDFeSSLXmlSignClass::TDFeSSLXmlSignClass(TDFeSSL& owner) : owner_(owner) {}
TDFeSSLXmlSignClass::~TDFeSSLXmlSignClass() = default;

std::string TDFeSSLXmlSignClass::Assinar(const std::string&, const std::string&, const std::string&,
                                         const std::string&, const std::string&, const std::string&,
                                         const std::string&) {
    throw EQkDFeException(ClassName() + ".Assinar, não implementado");
}

bool TDFeSSLXmlSignClass::Validar(const std::string&, const std::string&, std::string&) {
    throw EQkDFeException("\"Validar\" não suportado em: " + ClassName());
}

bool TDFeSSLXmlSignClass::ValidarAssinatura(const std::string&, std::string&, const std::string&,
                                            const std::string&, const std::string&, const std::string&,
                                            const std::string&) {
    throw EQkDFeException("\"ValidarAssinatura\" não suportado em: " + ClassName());
}

// --- the facade -----------------------------------------------------------------

TDFeSSL::TDFeSSL()
    : cryptBackend_(std::make_unique<TDFeSSLCryptClass>(*this)),
      httpBackend_(std::make_unique<TDFeSSLHttpClass>(*this)),
      xmlSignBackend_(std::make_unique<TDFeSSLXmlSignClass>(*this)) {}

// Unloading happens while the facade's members still exist, since the backend holds a reference to
// it.
TDFeSSL::~TDFeSSL() {
    cryptBackend_->UnloadCertificate();
    OPENSSL_cleanse(senhaMasked_.data(), senhaMasked_.size());
}

std::string TDFeSSL::DefaultPKCS11Module() {
    // p11-kit's proxy reaches every module the system registered (smart-card
    // readers, token drivers); without it, the smart-card driver itself.
    static constexpr std::array<std::string_view, 4> kCandidates{
        "/usr/lib/x86_64-linux-gnu/p11-kit-proxy.so", "/usr/lib/p11-kit-proxy.so",
        "/usr/lib/x86_64-linux-gnu/opensc-pkcs11.so", "/usr/lib/opensc-pkcs11.so"};
    std::error_code ec;
    for (std::string_view candidate : kCandidates)
        if (std::filesystem::exists(candidate, ec)) return std::string(candidate);
    return "opensc-pkcs11.so";
}

// The new backend is built before the old one is touched, so an unsupported value throws and
// leaves everything as it was. The certificate sources live in the facade, and the new backend
// loads from them when first needed.
void TDFeSSL::setSSLCryptLib(TSSLCryptLib value) {
    if (value == sslCryptLib_) return;
    std::unique_ptr<TDFeSSLCryptClass> backend;
    switch (value) {
        case cryOpenSSL: backend = std::make_unique<TDFeOpenSSL>(*this); break;
        case cryWinCrypt: backend = std::make_unique<TDFeWinCrypt>(*this); break;
        case cryNone: backend = std::make_unique<TDFeSSLCryptClass>(*this); break;
        default: RaiseNoBackend(EnumName(value));
    }
    cryptBackend_->UnloadCertificate();
    cryptBackend_ = std::move(backend);
    sslCryptLib_ = value;
}

void TDFeSSL::RegisterHttpBackend(TSSLHttpLib lib, HttpBackendFactory factory) {
    std::lock_guard lock(gHttpFactoriesLock);
    gHttpFactories.at(lib) = factory;
}

// Without a registered factory the base class stands in: its Execute sends nothing and leaves the
// status at 0.
std::unique_ptr<TDFeSSLHttpClass> TDFeSSL::NewHttpBackend() {
    if (HttpBackendFactory factory = HttpFactory(sslHttpLib_)) return factory(*this);
    return std::make_unique<TDFeSSLHttpClass>(*this);
}

void TDFeSSL::setSSLHttpLib(TSSLHttpLib value) {
    if (value == sslHttpLib_) return;
    if (value == httpIndy || value > httpIndy) RaiseNoBackend(EnumName(value));
    const TSSLHttpLib previous = sslHttpLib_;
    // Set before the build because NewHttpBackend reads it; the handler below restores the old
    // value if the factory throws.
    sslHttpLib_ = value;
    try {
        httpBackend_ = NewHttpBackend();
    } catch (...) {
        sslHttpLib_ = previous;
        throw;
    }
}

// Builds first and swaps afterwards, so the present backend stays in place when the value is
// unsupported.
void TDFeSSL::setSSLXmlSignLib(TSSLXmlSignLib value) {
    if (value == sslXmlSignLib_) return;
    std::unique_ptr<TDFeSSLXmlSignClass> backend;
    switch (value) {
        case xsLibXml2: backend = std::make_unique<TDFeSSLXmlSignLibXml2>(*this); break;
        case xsMsXml: backend = std::make_unique<TDFeSSLXmlSignMsXml>(*this); break;
        case xsNone: backend = std::make_unique<TDFeSSLXmlSignClass>(*this); break;
        default: RaiseNoBackend(EnumName(value));
    }
    xmlSignBackend_ = std::move(backend);
    sslXmlSignLib_ = value;
}

void TDFeSSL::UnloadIfLoaded() {
    if (cryptBackend_->CertificadoLido()) cryptBackend_->UnloadCertificate();
}

// A new path replaces the serial number and the bytes but leaves the URL, for which this file
// serves as cache. An empty path clears nothing but itself.
void TDFeSSL::setArquivoPFX(std::string_view value) {
    if (value == arquivoPFX_) return;
    arquivoPFX_ = std::string(value);
    if (!value.empty()) {
        numeroSerie_.clear();
        dadosPFX_.clear();
    }
    UnloadIfLoaded();
}

// Bytes exclude every other source, so after a load from a file or URL they become the facade's
// only source. Equal bytes return early without an unload, which is why LoadFromPfxUrl unloads
// explicitly.
void TDFeSSL::setDadosPFX(std::string_view value) {
    if (value == dadosPFX_) return;
    dadosPFX_ = std::string(value);
    if (!value.empty()) {
        arquivoPFX_.clear();
        urlPFX_.clear();
        numeroSerie_.clear();
    }
    UnloadIfLoaded();
}

// Leaves the file path in place, as LoadFromPfxUrl caches the download there.
void TDFeSSL::setURLPFX(std::string_view value) {
    if (value == urlPFX_) return;
    urlPFX_ = std::string(value);
    if (!value.empty()) {
        numeroSerie_.clear();
        dadosPFX_.clear();
    }
    UnloadIfLoaded();
}

void TDFeSSL::setNumeroSerie(std::string_view value) {
    // Normalized before the comparison, so "1a 2b" and "1A2B" are the same number and do not cause
    // an unload.
    const std::string normal = Trim(UpperCase(Replace(value, " ", "")));
    if (normal == numeroSerie_) return;
    numeroSerie_ = normal;
    if (!normal.empty()) {
        arquivoPFX_.clear();
        dadosPFX_.clear();
        urlPFX_.clear();
    }
    UnloadIfLoaded();
}

// The same function masks and unmasks. The caller receives the plain password and should wipe its
// copy, as ReadPfx does.
std::string TDFeSSL::Senha() const { return ScrambleText(senhaMasked_, senhaMask_); }

void TDFeSSL::setSenha(std::string_view value) {
    // An empty mask means that no password has been set yet, so even an empty first value is
    // stored.
    if (!senhaMask_.empty() && Senha() == value) return;
    // A fresh random mask at every change: the password never sits in memory
    // as typed.
    std::string mask(16, '\0');
    // Random bytes are drawn before any member changes, so a failure leaves the previous password
    // usable.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(mask.data()), static_cast<int>(mask.size())) != 1)
        throw EQkDFeException("Falha ao gerar chave aleatória");
    OPENSSL_cleanse(senhaMasked_.data(), senhaMasked_.size());
    senhaMask_ = std::move(mask);
    senhaMasked_ = ScrambleText(value, senhaMask_);
    UnloadIfLoaded();
}

void TDFeSSL::LoadCertificate() { cryptBackend_->LoadCertificate(); }
void TDFeSSL::LoadCertificateIfNeeded() { cryptBackend_->LoadCertificateIfNeeded(); }
void TDFeSSL::UnloadCertificate() { cryptBackend_->UnloadCertificate(); }
bool TDFeSSL::IsCertificateLoaded() const { return cryptBackend_->CertificadoLido(); }
TDadosCertificado& TDFeSSL::GetCertificateData() { return cryptBackend_->DadosCertificado(); }
DateTime TDFeSSL::GetCertificateExpiry() { return cryptBackend_->GetCertificateExpiry(); }
std::string TDFeSSL::GetCertificateCnpj() { return cryptBackend_->GetCertificateCnpj(); }
void TDFeSSL::ReadStoreCertificates() { cryptBackend_->LerCertificadosStore(); }
TListaCertificados& TDFeSSL::GetListaCertificados() { return cryptBackend_->ListaCertificados(); }
std::string TDFeSSL::SelecionarCertificado() { return cryptBackend_->SelecionarCertificado(); }

// Compares the first eight digits, the part shared by a company's branches: 12345678 with branch
// 0001 matches 12345678 with branch 0002. If either side does not have 14 digits, as with an
// 11-digit CPF, the check passes without comparing.
void TDFeSSL::CheckCertificateCnpj(std::string_view cnpj) {
    const std::string document = OnlyDigits(cnpj);
    if (document.size() != 14) return;
    const std::string holder = OnlyDigits(GetCertificateCnpj());
    if (holder.size() != 14) return;
    const std::string problem = ValidateCNPJ(document);
    if (!problem.empty()) throw EQkDFeException("Erro CNPJ Documento: " + problem);
    if (document.compare(0, 8, holder, 0, 8) != 0)
        throw EQkDFeException("O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
}

bool TDFeSSL::CarregarCertificadoPublico(std::string_view base64Der) {
    // Unloaded even for empty input, so a false result leaves no earlier certificate in use.
    cryptBackend_->UnloadCertificate();
    if (base64Der.empty()) return false;
    return cryptBackend_->CarregarCertificadoPublico(base64Der);
}

void TDFeSSL::ConfigureTlsClient(SSL_CTX* context) {
    // The load must come first, as the backend reads its certificate and key when it fills the
    // context.
    cryptBackend_->LoadCertificateIfNeeded();
    cryptBackend_->ConfigureTlsClient(context);
}

std::string TDFeSSL::Assinar(const std::string& ConteudoXML, const std::string& docElement,
                             const std::string& infElement, const std::string& SignatureNode,
                             const std::string& SelectionNamespaces, const std::string& IdSignature,
                             const std::string& IdAttribute) {
    // Remembered because signing may drop or rewrite the XML declaration; only one that names
    // UTF-8 is restored.
    const std::string kept = xml::DeclaresUtf8(ConteudoXML) ? std::string(xml::Declaration(ConteudoXML)) : "";
    if (AntesDeAssinar) {
        std::string copy = ConteudoXML;
        AntesDeAssinar(copy, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature);
        // A handler that changes its copy has done the signing itself: its text is returned as it
        // is, and the backend and the declaration step are skipped. An unchanged copy means the
        // normal path.
        if (copy != ConteudoXML) return copy;
    }
    std::string signedXml = xmlSignBackend_->Assinar(ConteudoXML, docElement, infElement, SignatureNode,
                                                     SelectionNamespaces, IdSignature, IdAttribute);
    if (!kept.empty()) {
        // Three cases: a missing declaration is put back in front, a different one is cut off by
        // its length and replaced, and an equal one stays.
        const std::string_view current = xml::Declaration(signedXml);
        if (current.empty())
            signedXml = kept + signedXml;
        else if (current != kept)
            signedXml = kept + signedXml.substr(current.size());
    }
    return signedXml;
}

bool TDFeSSL::Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro) {
    if (ArqSchema.empty()) throw EQkDFeException("Arquivo de Schema não especificado");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(ArqSchema, ec))
        throw EQkDFeException("Arquivo \r\n" + ArqSchema + "\r\n" + "Não encontrado");
    // Emptied after the two checks, so MsgErro keeps its old content when they throw.
    MsgErro.clear();
    return xmlSignBackend_->Validar(ConteudoXML, ArqSchema, MsgErro);
}

std::string TDFeSSL::CalcHash(std::istream* stream, TSSLDgst digest, THashOutputForm output, bool sign) {
    if (stream == nullptr) throw EQkDFeException("Stream inválido");
    // Besides rejecting an empty stream, this rewinds it, so the caller's read position does not
    // matter.
    if (StreamSize(*stream) <= 0) throw EQkDFeException("Stream vazio");
    const std::string bytes = cryptBackend_->CalcHash(*stream, digest, sign);
    // The backend returns raw bytes, a signature when sign is set and a digest otherwise. A
    // 20-byte SHA-1 digest becomes 40 hexadecimal characters.
    switch (output) {
        case hofHex: return BytesToHex(bytes);
        case hofBase64: return Trim(EncodeBase64(bytes));
        default: return bytes;
    }
}

std::string TDFeSSL::CalcHashOfText(std::string_view text, TSSLDgst digest, THashOutputForm output, bool sign) {
    std::istringstream stream{std::string(text)};
    return CalcHash(&stream, digest, output, sign);
}

bool TDFeSSL::ValidarHash(std::istream* stream, TSSLDgst digest, std::string_view hash, bool assinado) {
    if (stream == nullptr) throw EQkDFeException("Stream inválido");
    // Rewinds the stream as in CalcHash; skipping it would let a partly read stream be checked
    // from its middle.
    if (StreamSize(*stream) <= 0) throw EQkDFeException("Stream vazio");
    if (hash.empty()) throw EQkDFeException("Hash vazio");
    return cryptBackend_->ValidarHash(*stream, digest, hash, assinado);
}

bool TDFeSSL::ValidarHashOfText(std::string_view text, TSSLDgst digest, std::string_view hash, bool assinado) {
    std::istringstream stream{std::string(text)};
    return ValidarHash(&stream, digest, hash, assinado);
}

// Clear removes the request and headers of an earlier call, so none of them go out with this one.
// The status is not judged here: the caller has to read HTTPResultCode afterwards, as
// LoadFromPfxUrl does.
std::string TDFeSSL::HttpGet(const std::string& url) {
    httpBackend_->Clear();
    httpBackend_->Method = "GET";
    httpBackend_->URL = url;
    httpBackend_->Execute();
    return httpBackend_->DataResp;
}

}  // namespace qk
