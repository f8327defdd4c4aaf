#pragma once
// Every setting of a fiscal document component, as one tree owned by it:
// general options, web services, certificate, files and the technical
// responsible. Setters that concern the certificate, the proxy, the time-outs
// and the backends pass the value on at once to the component's security
// facade. The tree copies from another tree and persists to an INI file.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dfe/runtime/ArquivosConf.h"
#include "dfe/runtime/DFeSSL.h"
#include "dfe/runtime/TimeZoneConf.h"
#include "dfe/runtime/pcnConversao.h"

namespace qk {

class IniFile;
class IniReader;
class TQkDFe;
class TConfiguracoes;

class TGeralConf {
public:
    explicit TGeralConf(TConfiguracoes& root) : root_(root) {}
    virtual ~TGeralConf() = default;
    TGeralConf(const TGeralConf&) = delete;
    TGeralConf& operator=(const TGeralConf&) = delete;

    // A preset of the three backends; libCustom leaves them as they are.
    TSSLLib SSLLib() const { return sslLib_; }
    void setSSLLib(TSSLLib value);
    // Each backend goes to the facade first, then SSLLib follows the triple.
    TSSLCryptLib SSLCryptLib() const { return sslCryptLib_; }
    void setSSLCryptLib(TSSLCryptLib value);
    TSSLHttpLib SSLHttpLib() const { return sslHttpLib_; }
    void setSSLHttpLib(TSSLHttpLib value);
    TSSLXmlSignLib SSLXmlSignLib() const { return sslXmlSignLib_; }
    void setSSLXmlSignLib(TSSLXmlSignLib value);

    TpcnTipoEmissao FormaEmissao = teNormal;
    int FormaEmissaoCodigo() const { return static_cast<int>(FormaEmissao) + 1; }
    bool Salvar = true;  // save the request messages
    bool ExibirErroSchema = true;
    // The writer's alert template; the default one when the stored text is
    // empty or holds none of its place-holders.
    std::string FormatoAlerta() const;
    void setFormatoAlerta(std::string_view value) { formatoAlerta_ = std::string(value); }
    bool RetirarAcentos = true;
    bool RetirarEspacos = true;
    bool IdentarXML = false;
    bool ValidarDigest = true;

    virtual void Assign(const TGeralConf& source);
    virtual void WriteIni(IniFile& ini) const;
    virtual void ReadIni(const IniReader& ini);

protected:
    TConfiguracoes& root_;

private:
    void DeriveSSLLib();

    TSSLLib sslLib_ = libNone;
    TSSLCryptLib sslCryptLib_ = cryNone;
    TSSLHttpLib sslHttpLib_ = httpNone;
    TSSLXmlSignLib sslXmlSignLib_ = xsNone;
    bool presetting_ = false;
    std::string formatoAlerta_;
};

class TWebServicesConf {
public:
    explicit TWebServicesConf(TConfiguracoes& root) : root_(root) {}
    virtual ~TWebServicesConf() = default;
    TWebServicesConf(const TWebServicesConf&) = delete;
    TWebServicesConf& operator=(const TWebServicesConf&) = delete;

    // The services resource, and the stem of the default services file.
    std::string ResourceName = "QkServicos";

    bool Visualizar = false;
    // One of the 27 state abbreviations (exact, upper case); anything else is
    // ignored and both values stay.
    const std::string& UF() const { return uf_; }
    void setUF(std::string_view value);
    int UFCodigo() const { return ufCodigo_; }
    TpcnTipoAmbiente Ambiente = taHomologacao;
    int AmbienteCodigo() const { return Ambiente == taProducao ? 1 : 2; }
    const std::string& ProxyHost() const { return proxyHost_; }
    void setProxyHost(std::string_view value);
    const std::string& ProxyPort() const { return proxyPort_; }
    void setProxyPort(std::string_view value);
    const std::string& ProxyUser() const { return proxyUser_; }
    void setProxyUser(std::string_view value);
    const std::string& ProxyPass() const { return proxyPass_; }
    void setProxyPass(std::string_view value);
    std::uint32_t AguardarConsultaRet = 0;  // ms before the first receipt poll
    int Tentativas() const { return tentativas_; }
    void setTentativas(int value);  // 0 or less: 5
    std::uint32_t IntervaloTentativas() const { return intervaloTentativas_; }
    void setIntervaloTentativas(std::uint32_t value);  // 1000 or less: 1000
    bool AjustaAguardaConsultaRet = false;
    bool Salvar = false;  // save the SOAP requests and answers
    // When not empty, these lines are the services table.
    const std::vector<std::string>& Params() const { return params_; }
    void setParams(std::vector<std::string> lines) { params_ = std::move(lines); }
    int TimeOut() const { return timeOut_; }  // ms
    void setTimeOut(int value);
    bool TimeOutPorThread() const { return timeOutPorThread_; }
    void setTimeOutPorThread(bool value);
    std::string QuebradeLinha = "|";
    TTimeZoneConf TimeZoneConf;
    TSSLType SSLType() const { return sslType_; }
    void setSSLType(TSSLType value);

    // The services table from the file named by Arquivos.IniServicos, empty
    // when there is none.
    virtual std::string ReadServicesFile();
    // The built-in table named ResourceName.
    virtual std::string ReadServicesResource();
    virtual void Assign(const TWebServicesConf& source);
    virtual void WriteIni(IniFile& ini) const;
    virtual void ReadIni(const IniReader& ini);
    // Params := the file's table, else the built-in one.
    virtual void LoadParams();

protected:
    TConfiguracoes& root_;

private:
    std::string uf_ = "SP";
    int ufCodigo_ = 35;
    std::string proxyHost_;
    std::string proxyPort_;
    std::string proxyUser_;
    std::string proxyPass_;
    int tentativas_ = 5;
    std::uint32_t intervaloTentativas_ = 1000;
    std::vector<std::string> params_;
    int timeOut_ = 5000;
    bool timeOutPorThread_ = false;
    TSSLType sslType_ = LT_all;
};

class TCertificadosConf {
public:
    explicit TCertificadosConf(TConfiguracoes& root) : root_(root) {}
    virtual ~TCertificadosConf() = default;
    TCertificadosConf(const TCertificadosConf&) = delete;
    TCertificadosConf& operator=(const TCertificadosConf&) = delete;

    const std::string& URLPFX() const { return urlPFX_; }
    void setURLPFX(std::string_view value);
    const std::string& ArquivoPFX() const { return arquivoPFX_; }
    void setArquivoPFX(std::string_view value);
    // Raw PFX bytes.
    const std::string& DadosPFX() const { return dadosPFX_; }
    void setDadosPFX(std::string_view value);
    // Blanks removed, upper case.
    const std::string& NumeroSerie() const { return numeroSerie_; }
    void setNumeroSerie(std::string_view value);
    // Held scrambled under a key taken from the clock at each change; the
    // getter gives the plain text.
    std::string Senha() const;
    void setSenha(std::string_view value);
    bool VerificarValidade = true;

    virtual void Assign(const TCertificadosConf& source);
    virtual void WriteIni(IniFile& ini) const;
    virtual void ReadIni(const IniReader& ini);

protected:
    TConfiguracoes& root_;

private:
    std::string urlPFX_;
    std::string arquivoPFX_;
    std::string dadosPFX_;
    std::string numeroSerie_;
    std::string senhaScrambled_;
    std::string senhaKey_;
};

class TRespTecConf {
public:
    explicit TRespTecConf(TConfiguracoes& root) : root_(root) {}
    virtual ~TRespTecConf() = default;
    TRespTecConf(const TRespTecConf&) = delete;
    TRespTecConf& operator=(const TRespTecConf&) = delete;

    int IdCSRT = 0;
    std::string CSRT;  // secret

    virtual void Assign(const TRespTecConf& source);
    virtual void WriteIni(IniFile& ini) const;
    virtual void ReadIni(const IniReader& ini);

protected:
    TConfiguracoes& root_;
};

class TConfiguracoes {
public:
    // `owner` is the component the facade forwarding goes to, or none.
    explicit TConfiguracoes(TQkDFe* owner = nullptr);
    virtual ~TConfiguracoes();
    TConfiguracoes(const TConfiguracoes&) = delete;
    TConfiguracoes& operator=(const TConfiguracoes&) = delete;

    TQkDFe* Owner() const { return owner_; }
    // The owner's facade, or null without an owner.
    TDFeSSL* SSL() const;

    TGeralConf& Geral() const { return *geral_; }
    TWebServicesConf& WebServices() const { return *webServices_; }
    TCertificadosConf& Certificados() const { return *certificados_; }
    TArquivosConf& Arquivos() const { return *arquivos_; }
    TRespTecConf& RespTec() const { return *respTec_; }

    // Section of the document-specific keys; empty skips them.
    std::string IniSection;
    // Key of the scrambled secrets in the INI file.
    std::string IniScrambleKey;

    virtual void Assign(const TConfiguracoes& source);
    virtual void SaveToIni(IniFile& ini) const;
    virtual void LoadFromIni(const IniReader& ini);

    // Secret values in the INI: scrambled with `key` (the tree's own fallback
    // key when empty), then Base64.
    static void WriteSecret(IniFile& ini, const std::string& section, const std::string& name,
                            std::string_view value, std::string_view key);
    static std::string ReadSecret(const IniReader& ini, const std::string& section, const std::string& name,
                                  const std::string& def, std::string_view key);

protected:
    // Variants of a document family replace these in their constructors, and
    // then connect the new file settings to the owner.
    std::unique_ptr<TGeralConf> geral_;
    std::unique_ptr<TArquivosConf> arquivos_;
    void ConnectArquivos();

private:
    TQkDFe* owner_;
    std::unique_ptr<TWebServicesConf> webServices_;
    std::unique_ptr<TCertificadosConf> certificados_;
    std::unique_ptr<TRespTecConf> respTec_;
};

}  // namespace qk
