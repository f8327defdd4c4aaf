#pragma once
// The file settings of a fiscal component and the rule that builds the folder
// of every saved document: a base folder, then sub-folders by CNPJ, state
// registration, model, date and a literal, in a configurable order.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/DateTime.h"

namespace qk {

class IniFile;
class IniReader;
class TConfiguracoes;

// The folder of the running program, with a trailing "/".
std::string ApplicationFolder();
// The folder with a trailing "/" (an empty text stays empty).
std::string WithPathDelimiter(std::string folder);

enum TTagOrdenacaoPath : unsigned char { opNenhum, opCNPJ, opModelo, opData, opLiteral, opIE };

struct TDownloadConf {
    std::string PathDownload;  // empty: PathSalvar on first use
    bool SepararPorNome = false;
};

class TArquivosConf {
public:
    // The root gives the services resource name of the default IniServicos.
    explicit TArquivosConf(TConfiguracoes* root = nullptr) : root_(root) {}
    virtual ~TArquivosConf() = default;
    TArquivosConf(const TArquivosConf&) = delete;
    TArquivosConf& operator=(const TArquivosConf&) = delete;

    // Trimmed, with a trailing "/"; empty means the program folder + "Docs".
    std::string PathSalvar();
    void setPathSalvar(std::string_view path) { pathSalvar_ = std::string(path); }
    // The same rule with SchemasFolder, where the build installs the
    // component's official schema package.
    std::string PathSchemas();
    void setPathSchemas(std::string_view path) { pathSchemas_ = std::string(path); }
    // Empty means the program folder + the services resource name + ".ini".
    std::string IniServicos();
    void setIniServicos(std::string_view path) { iniServicos_ = std::string(path); }

    std::string SchemasFolder = "Schemas";
    bool Salvar = true;

    bool SepararPorMes() const { return separarPorMes_; }
    void setSepararPorMes(bool value);  // off also turns the day off
    bool SepararPorDia() const { return separarPorDia_; }
    void setSepararPorDia(bool value);  // on also turns the month on

    bool AdicionarLiteral = false;
    bool SepararPorCNPJ = false;
    bool SepararPorIE = false;
    bool SepararPorModelo = false;
    bool SepararPorAno = false;
    // Filled from the flags on first use and kept: later flag changes do not
    // reorder a list already built.
    std::vector<TTagOrdenacaoPath> OrdenacaoPath;
    TDownloadConf DownloadDFe;

    // What the owning component tells, when there is one: the CNPJ of its
    // certificate and its model name ("NFe", "NFCe").
    std::function<std::string()> CertificateCNPJ;
    std::function<std::string()> ComponentModelName;

    // A date that is empty means now. The folder is created when missing.
    virtual std::string GetPath(std::string_view base, std::string_view literal, std::string_view modelText,
                                const DateTime& date, std::string_view ie, std::string_view cnpj);
    std::string GetPathDownload(std::string_view name, std::string_view cnpj, std::string_view ie,
                                const DateTime& date);
    // `eventName` is the event type's short name (the event-name table).
    std::string GetPathDownloadEvento(std::string_view eventName, std::string_view name, std::string_view cnpj,
                                      std::string_view ie, const DateTime& date);

    // Copies every setting through the setters; the folder order is rebuilt.
    virtual void Assign(const TArquivosConf& source);
    // Keys of `section`; nothing without a section.
    virtual void WriteIni(IniFile& ini, const std::string& section);
    virtual void ReadIni(const IniReader& ini, const std::string& section);

protected:
    bool HasComponent() const { return static_cast<bool>(ComponentModelName); }
    // Appends the event's sub-folder under AdicionarLiteral and creates it.
    std::string WithEventFolder(std::string folder, std::string_view eventName);

private:
    std::string DownloadBase(std::string_view name);

    TConfiguracoes* root_;
    std::string pathSalvar_;
    std::string pathSchemas_;
    std::string iniServicos_;
    bool separarPorMes_ = false;
    bool separarPorDia_ = false;
};

class TArquivosConfNFe : public TArquivosConf {
public:
    using TArquivosConf::TArquivosConf;

    bool EmissaoPathNFe = false;
    bool SalvarEvento = false;
    bool SalvarApenasNFeProcessadas = false;
    bool NormatizarMunicipios = false;
    std::string PathNFe;
    std::string PathInu;
    std::string PathEvento;
    std::string PathArquivoMunicipios;

    // modelCode 0 is the component's model; 55 "NFe"; 65 "NFCe"; others none.
    std::string GetPathNFe(const DateTime& date, std::string_view cnpj, std::string_view ie, int modelCode);
    std::string GetPathEvento(std::string_view eventName, std::string_view cnpj, std::string_view ie,
                              const DateTime& date);
    std::string GetPathInu(std::string_view cnpj, std::string_view ie);

    void Assign(const TArquivosConf& source) override;
    void WriteIni(IniFile& ini, const std::string& section) override;
    void ReadIni(const IniReader& ini, const std::string& section) override;
};

}  // namespace qk
