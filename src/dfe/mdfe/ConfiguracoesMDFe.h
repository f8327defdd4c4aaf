#pragma once
// The configuration tree of the manifest component: the layout version and
// the manifest and event folders; every key lives in the INI section "MDFe".

#include <string>
#include <string_view>

#include "dfe/mdfe/pmdfeConversaoMDFe.h"
#include "dfe/runtime/ArquivosConf.h"
#include "dfe/runtime/Configuracoes.h"

namespace qk {
class TQkDFe;
}

namespace qk::mdfe {

class TGeralConfMDFe : public TGeralConf {
public:
    using TGeralConf::TGeralConf;

    TVersaoMDFe VersaoDF = ve300;  // stored as its ordinal

    void Assign(const TGeralConf& source) override;
    void WriteIni(IniFile& ini) const override;
    void ReadIni(const IniReader& ini) override;
};

class TArquivosConfMDFe : public TArquivosConf {
public:
    using TArquivosConf::TArquivosConf;

    bool EmissaoPathMDFe = false;
    bool SalvarApenasMDFeProcessados = false;
    bool NormatizarMunicipios = false;
    std::string PathMDFe;
    std::string PathEvento;
    std::string PathArquivoMunicipios;

    // An empty date is today.
    std::string GetManifestFolder(const DateTime& date, std::string_view cnpj, std::string_view ie);
    // `eventName` is the event type's short name, a folder level under
    // AdicionarLiteral; the folder is created.
    std::string GetEventFolder(std::string_view eventName, std::string_view cnpj, std::string_view ie,
                               const DateTime& date);

    void Assign(const TArquivosConf& source) override;
    void WriteIni(IniFile& ini, const std::string& section) override;
    void ReadIni(const IniReader& ini, const std::string& section) override;
};

class TConfiguracoesMDFe : public TConfiguracoes {
public:
    explicit TConfiguracoesMDFe(TQkDFe* owner = nullptr);

    TGeralConfMDFe& Geral() const { return static_cast<TGeralConfMDFe&>(TConfiguracoes::Geral()); }
    TArquivosConfMDFe& Arquivos() const { return static_cast<TArquivosConfMDFe&>(TConfiguracoes::Arquivos()); }
};

}  // namespace qk::mdfe
