#pragma once
// The security facade of the fiscal runtime: the company certificate, XML
// signature, schema validation, hashing and the HTTPS exchange, each done by a
// replaceable backend chosen by the settings.

#include <array>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <openssl/types.h>

#include "dfe/runtime/DadosCertificado.h"
#include "dfe/runtime/QkDFeException.h"
#include "platform/text/DateTime.h"

namespace qk {

// The settings files store these by ordinal: never reorder.
enum TSSLLib : std::uint8_t { libNone, libOpenSSL, libCapicom, libCapicomDelphiSoap, libWinCrypt, libCustom };
enum TSSLCryptLib : std::uint8_t { cryNone, cryOpenSSL, cryCapicom, cryWinCrypt };
enum TSSLHttpLib : std::uint8_t { httpNone, httpWinINet, httpWinHttp, httpOpenSSL, httpIndy };
enum TSSLXmlSignLib : std::uint8_t { xsNone, xsXmlSec, xsMsXml, xsMsXmlCapicom, xsLibXml2 };
enum TSSLType : std::uint8_t { LT_all, LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1, LT_TLSv1_2, LT_TLSv1_3, LT_SSHv2 };
enum TSSLDgst : std::uint8_t { dgstMD2, dgstMD4, dgstMD5, dgstRMD160, dgstSHA, dgstSHA1, dgstSHA256, dgstSHA512 };
enum TSSLStoreLocation : std::uint8_t { slMemory, slLocalMachine, slCurrentUser, slActiveDirectory, slSmartCard };
// hofHex: upper-case, two digits a byte; hofBase64: padded, no line breaks.
enum THashOutputForm : std::uint8_t { hofHex, hofBase64, hofBinary };

// The identifiers as the messages name them ("não suporta LT_TLSv1_3").
std::string_view EnumName(TSSLLib value);
std::string_view EnumName(TSSLCryptLib value);
std::string_view EnumName(TSSLHttpLib value);
std::string_view EnumName(TSSLXmlSignLib value);
std::string_view EnumName(TSSLType value);
std::string_view EnumName(TSSLDgst value);

// Called before signing; a handler that changes ConteudoXML makes that text
// the signed result.
using TDFeSSLAntesDeAssinar =
    std::function<void(std::string& ConteudoXML, const std::string& docElement, const std::string& infElement,
                       const std::string& SignatureNode, const std::string& SelectionNamespaces,
                       const std::string& IdSignature)>;

class TDFeSSL;

// The certificate and crypto backend. The base holds what every backend
// shares (the certificate data, the store list, the loading order); its
// operations fail with "\"<operation>\" não suportado em: <class>".
class TDFeSSLCryptClass {
public:
    explicit TDFeSSLCryptClass(TDFeSSL& owner);
    virtual ~TDFeSSLCryptClass();
    TDFeSSLCryptClass(const TDFeSSLCryptClass&) = delete;
    TDFeSSLCryptClass& operator=(const TDFeSSLCryptClass&) = delete;

    virtual std::string ClassName() const { return "TDFeSSLCryptClass"; }

    // PFX bytes of the loaded certificate for a TLS client that takes them.
    virtual std::string GetPfxData();
    virtual void LoadFromPfxFile();
    virtual void LoadFromPfxUrl();
    virtual void CarregarCertificadoDeDadosPFX();
    virtual void CarregarCertificadoDeNumeroSerie();
    virtual void AfterLoadCertificate();
    virtual void ClearCertificateInfo();
    virtual std::string GetLibraryVersion();
    // The digest of the whole stream (from position 0); with sign, the PKCS #1
    // v1.5 signature of that digest by the certificate's private key.
    virtual std::string CalcHash(std::istream& stream, TSSLDgst digest, bool sign);
    // Without signed: the stream's digest equals `hash` byte for byte. With
    // signed: `hash` is a valid signature of the stream under the certificate.
    virtual bool ValidarHash(std::istream& stream, TSSLDgst digest, std::string_view hash, bool assinado);
    virtual void UnloadCertificate();
    virtual std::string SelecionarCertificado();
    virtual void LerCertificadosStore();
    virtual bool CarregarCertificadoPublico(std::string_view base64Der);
    // Puts the loaded certificate and its private key into a TLS context, the
    // key staying where it lives (a token key signs on the token).
    virtual void ConfigureTlsClient(SSL_CTX* context);

    // The dispatcher: URLPFX, then DadosPFX, then ArquivoPFX, then NumeroSerie.
    void LoadCertificate();
    void LoadCertificateIfNeeded();
    void EnsureCertificateData();
    DateTime GetCertificateExpiry();
    std::string GetCertificateCnpj();
    bool CertificadoLido() const { return loaded_; }

    TDadosCertificado& DadosCertificado() { return dados_; }
    TListaCertificados& ListaCertificados() { return lista_; }
    TDFeSSL& Owner() const { return owner_; }

protected:
    [[noreturn]] void RaiseUnsupported(std::string_view operation) const;

    TDFeSSL& owner_;
    TDadosCertificado dados_;
    TListaCertificados lista_;
    bool loaded_ = false;
};

// The HTTP backend. The shared exchange (request building, status check,
// failure text) and the concrete transports come with the HTTP layer; the base
// does nothing but clear its answer.
class TDFeSSLHttpClass {
public:
    explicit TDFeSSLHttpClass(TDFeSSL& owner);
    virtual ~TDFeSSLHttpClass();
    TDFeSSLHttpClass(const TDFeSSLHttpClass&) = delete;
    TDFeSSLHttpClass& operator=(const TDFeSSLHttpClass&) = delete;

    virtual std::string ClassName() const { return "TDFeSSLHttpClass"; }

    virtual void ConfigureConnection();
    virtual std::string GetLastErrorDesc();
    virtual void Execute();
    // May be called from another thread while Execute runs.
    virtual void Abort();

    void Clear();
    // The exchange that every backend shares; defined by the HTTP layer.
    std::string Send(const std::string& body, const std::string& url, const std::string& soapAction,
                     const std::string& mimeType, const std::string& authorization);

    std::string DataReq;                  // request body
    std::string DataResp;                 // response body
    std::vector<std::string> HeaderReq;   // "Name: value"
    std::vector<std::string> HeaderResp;
    std::string URL;
    std::string Method;
    std::string MimeType;
    std::string SoapAction;
    std::int32_t HTTPResultCode = 0;
    std::int32_t InternalErrorCode = 0;

    TDFeSSL& Owner() const { return owner_; }

protected:
    TDFeSSL& owner_;
};

// The XML-signature backend.
class TDFeSSLXmlSignClass {
public:
    explicit TDFeSSLXmlSignClass(TDFeSSL& owner);
    virtual ~TDFeSSLXmlSignClass();
    TDFeSSLXmlSignClass(const TDFeSSLXmlSignClass&) = delete;
    TDFeSSLXmlSignClass& operator=(const TDFeSSLXmlSignClass&) = delete;

    virtual std::string ClassName() const { return "TDFeSSLXmlSignClass"; }

    virtual std::string Assinar(const std::string& ConteudoXML, const std::string& docElement,
                                const std::string& infElement, const std::string& SignatureNode,
                                const std::string& SelectionNamespaces, const std::string& IdSignature,
                                const std::string& IdAttribute);
    virtual bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro);
    virtual bool ValidarAssinatura(const std::string& ConteudoXML, std::string& MsgErro,
                                   const std::string& infElement, const std::string& SignatureNode,
                                   const std::string& SelectionNamespaces, const std::string& IdSignature,
                                   const std::string& IdAttribute);

    TDFeSSL& Owner() const { return owner_; }

protected:
    TDFeSSL& owner_;
};

using HttpBackendFactory = std::unique_ptr<TDFeSSLHttpClass> (*)(TDFeSSL& owner);

class TDFeSSL {
public:
    TDFeSSL();
    virtual ~TDFeSSL();
    TDFeSSL(const TDFeSSL&) = delete;
    TDFeSSL& operator=(const TDFeSSL&) = delete;

    // --- backend choice ----------------------------------------------------
    // A change replaces the backend of its role; a value with no backend
    // (cryCapicom, httpIndy, xsXmlSec, xsMsXmlCapicom) raises and keeps both.
    TSSLCryptLib SSLCryptLib() const { return sslCryptLib_; }
    void setSSLCryptLib(TSSLCryptLib value);
    TSSLHttpLib SSLHttpLib() const { return sslHttpLib_; }
    void setSSLHttpLib(TSSLHttpLib value);
    TSSLXmlSignLib SSLXmlSignLib() const { return sslXmlSignLib_; }
    void setSSLXmlSignLib(TSSLXmlSignLib value);

    // The HTTP layer registers its transports here (httpWinINet and
    // httpWinHttp share one). Until one is registered, the value selects the
    // base backend, whose exchanges fail with HTTP status 0.
    static void RegisterHttpBackend(TSSLHttpLib lib, HttpBackendFactory factory);
    // A new backend of the class the current SSLHttpLib selects (the send
    // thread's own instance).
    std::unique_ptr<TDFeSSLHttpClass> NewHttpBackend();

    TSSLType SSLType = LT_all;  // TLS version asked of the HTTP backend
    TSSLDgst SSLDgst = dgstSHA1;  // digest of the XML signature
    TSSLStoreLocation StoreLocation = slCurrentUser;
    // "My" (or empty): every token of the PKCS#11 module; any other text: only
    // the token of that label.
    std::string StoreName = "My";
    // The PKCS#11 module that holds the store's tokens and smart cards.
    std::string PKCS11Module = DefaultPKCS11Module();
    static std::string DefaultPKCS11Module();

    // --- certificate sources (each non-empty one empties its rivals and
    // unloads the certificate) ---------------------------------------------
    const std::string& ArquivoPFX() const { return arquivoPFX_; }
    void setArquivoPFX(std::string_view value);
    const std::string& DadosPFX() const { return dadosPFX_; }
    void setDadosPFX(std::string_view value);
    const std::string& URLPFX() const { return urlPFX_; }
    void setURLPFX(std::string_view value);
    const std::string& NumeroSerie() const { return numeroSerie_; }
    void setNumeroSerie(std::string_view value);  // blanks removed, upper-cased
    // PFX password or token PIN; held masked, never in the clear.
    std::string Senha() const;
    void setSenha(std::string_view value);

    std::string ProxyHost;
    std::string ProxyPort;
    std::string ProxyUser;
    std::string ProxyPass;
    // PEM file of authorities trusted besides the system's, for the tax
    // authorities' chains that the system's bundle lacks.
    std::string ArquivoCA;
    std::int32_t TimeOut = 5000;  // milliseconds; also the send thread's deadline
    bool TimeOutPorThread = false;
    std::string NameSpaceURI;
    bool UseCertificateHTTP = true;
    TDFeSSLAntesDeAssinar AntesDeAssinar;

    // --- certificate -------------------------------------------------------
    void LoadCertificate();
    void LoadCertificateIfNeeded();
    void UnloadCertificate();
    bool IsCertificateLoaded() const;
    TDadosCertificado& GetCertificateData();
    DateTime GetCertificateExpiry();
    std::string GetCertificateCnpj();
    // Refuses a document CNPJ of another company than the certificate's.
    void CheckCertificateCnpj(std::string_view cnpj);
    void ReadStoreCertificates();
    TListaCertificados& GetListaCertificados();
    std::string SelecionarCertificado();
    virtual bool CarregarCertificadoPublico(std::string_view base64Der);
    // The hand-over to TLS: loads the certificate when needed and puts it with
    // its key into the context of the HTTPS client.
    void ConfigureTlsClient(SSL_CTX* context);

    // --- signature, schema, hash -------------------------------------------
    std::string Assinar(const std::string& ConteudoXML, const std::string& docElement,
                        const std::string& infElement, const std::string& SignatureNode = {},
                        const std::string& SelectionNamespaces = {}, const std::string& IdSignature = {},
                        const std::string& IdAttribute = {});
    bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro);
    // A null stream raises "Stream inválido", an empty one "Stream vazio".
    std::string CalcHash(std::istream* stream, TSSLDgst digest, THashOutputForm output = hofBase64,
                         bool sign = false);
    std::string CalcHashOfText(std::string_view text, TSSLDgst digest, THashOutputForm output = hofBase64,
                               bool sign = false);
    bool ValidarHash(std::istream* stream, TSSLDgst digest, std::string_view hash, bool assinado = false);
    bool ValidarHashOfText(std::string_view text, TSSLDgst digest, std::string_view hash, bool assinado = false);

    // --- transport (the HTTP layer defines Send) -----------------------------
    std::string Send(std::string& body, const std::string& url, const std::string& soapAction,
                     const std::string& mimeType, const std::string& authorization = {});
    // A plain GET through the HTTP backend, with no status check.
    std::string HttpGet(const std::string& url);
    std::int32_t HTTPResultCode() const { return httpBackend_->HTTPResultCode; }
    std::int32_t InternalErrorCode() const { return httpBackend_->InternalErrorCode; }
    std::mutex& SendLock() { return sendLock_; }

    TDFeSSLCryptClass& CryptBackend() const { return *cryptBackend_; }
    TDFeSSLHttpClass& HttpBackend() const { return *httpBackend_; }
    TDFeSSLXmlSignClass& XmlSignBackend() const { return *xmlSignBackend_; }

private:
    void UnloadIfLoaded();

    TSSLCryptLib sslCryptLib_ = cryNone;
    TSSLHttpLib sslHttpLib_ = httpNone;
    TSSLXmlSignLib sslXmlSignLib_ = xsNone;
    std::string arquivoPFX_;
    std::string dadosPFX_;
    std::string urlPFX_;
    std::string numeroSerie_;
    std::string senhaMasked_;
    std::string senhaMask_;
    std::mutex sendLock_;
    std::unique_ptr<TDFeSSLCryptClass> cryptBackend_;
    std::unique_ptr<TDFeSSLHttpClass> httpBackend_;
    std::unique_ptr<TDFeSSLXmlSignClass> xmlSignBackend_;
};

}  // namespace qk
