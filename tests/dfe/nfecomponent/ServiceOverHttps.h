#pragma once
// A fresh NF-e component for SP homologation, talking HTTPS with the company
// certificate to the stand-in authority on 127.0.0.1; the services table
// holds only the lines a test gives.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dfe/nfecomponent/QkNFe.h"
#include "support/StandInAuthority.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"

namespace qk::test {

class ServiceOverHttps : public ::testing::Test {
protected:
    ServiceOverHttps() {
        std::filesystem::create_directories(dir.path() / "autoridade");
        authority = std::make_unique<StandInAuthority>(dir.path() / "autoridade");
        TConfiguracoesNFe& conf = nfe.Configuracoes();
        conf.Arquivos().setPathSchemas(SchemaDir("nfe").string());
        conf.Arquivos().setPathSalvar(dir.str() + "salvar");
        conf.Geral().setSSLLib(libOpenSSL);
        conf.Geral().Salvar = false;
        conf.WebServices().Salvar = false;
        conf.WebServices().setUF("SP");
        conf.WebServices().Ambiente = taHomologacao;
        conf.WebServices().setTimeOut(5000);
        conf.Certificados().setArquivoPFX(authority->ClientPfx().string());
        conf.Certificados().setSenha(authority->ClientPassword());
        nfe.SSL().ArquivoCA = authority->CaFile().string();
    }

    // Each section followed by its "key=" + the stand-in's URL of `service`.
    void Endpoints(const std::vector<std::vector<std::string>>& sections, const std::string& service) {
        std::vector<std::string> lines;
        for (const auto& section : sections) {
            lines.push_back(section.at(0));
            for (std::size_t i = 1; i < section.size(); ++i) lines.push_back(section[i] + "=" + authority->Url(service));
        }
        nfe.Configuracoes().WebServices().setParams(lines);
    }

    // The one request the stand-in received, with what it found wrong in it.
    AuthorityRequest OnlyRequest() const {
        const std::vector<AuthorityRequest> requests = authority->Requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? AuthorityRequest{} : requests.back();
    }

    TempDir dir;
    std::unique_ptr<StandInAuthority> authority;
    TQkNFe nfe;
};

}  // namespace qk::test
