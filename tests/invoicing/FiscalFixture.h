#pragma once
// The fiscal data module over a fresh database: its settings files written as
// the settings forms write them, and, for the exchanges, the company
// certificate and SP homologation at the stand-in authority.

#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/Funcoes.h"
#include "invoicing/DM_DFE.h"
#include "platform/ini/IniFile.h"
#include "registry/FormStatus1.h"
#include "registry/MasterDataFixture.h"
#include "support/StandInAuthority.h"

namespace qk::test {

namespace fs = std::filesystem;

struct FiscalSettings : test::MasterDataFixture {
    void SetUp() override {
        MasterDataFixture::SetUp();
        dfe = std::make_unique<invoicing::TDM_DFE>();
    }
    void TearDown() override {
        dfe.reset();
        MasterDataFixture::TearDown();
    }

    // One settings file as its form writes it: file and section of one name.
    template <class Write>
    void Settings(const std::string& name, Write write) {
        IniFile ini(dir.path() / (name + ".ini"));
        write(ini, name);
    }
    TConfiguracoesNFe& Conf() { return dfe->QkNFe1.Configuracoes(); }
    std::string Label() { return dfe->FormStatus1().lblStatus->text().toStdString(); }
    std::string Memo() { return dfe->FormStatus1().MemoResposta->toPlainText().toStdString(); }
    bool Green() { return dfe->FormStatus1().lblStatus->styleSheet().contains("green"); }

    std::unique_ptr<invoicing::TDM_DFE> dfe;
};

struct FiscalService : FiscalSettings {
    void SetUp() override {
        FiscalSettings::SetUp();
        fs::create_directories(dir.path() / "autoridade");
        authority = std::make_unique<test::StandInAuthority>(dir.path() / "autoridade");
        Settings("ConfigCD_11222333000181", [&](IniFile& ini, const std::string& s) {
            ini.WriteString(s, "edtArquivoPFX", authority->ClientPfx().string());
            Funcoes::WriteScrambledIni(ini, s, "edtSenha", authority->ClientPassword());
        });
        Settings("ConfigWS", [](IniFile& ini, const std::string& s) {
            ini.WriteString(s, "cbUF", "SP");
            ini.WriteInteger(s, "RadioGroupBIBLIOTECA", 1);
            ini.WriteInteger(s, "edtTimeoutWebServices", 5);
        });
        Settings("ConfigPath", [&](IniFile& ini, const std::string& s) {
            ini.WriteString(s, "edtPathSchemasNFe", test::SchemaDir("nfe").string());
        });
        const std::string status = "NfeStatusServico_4.00=" + authority->Url("NfeStatusServico4");
        const std::string events = "RecepcaoEvento_4.00=" + authority->Url("NFeRecepcaoEvento4");
        Conf().WebServices().setParams({"[NFe_SP_H]", status, events, "[NFCe_SP_H]", status, "[NFe_AN_H]", events,
                                        "NFeDistribuicaoDFe_1.01=" + authority->Url("NFeDistribuicaoDFe")});
        dfe->QkNFe1.LoadServicesIni(false);
        // the status service applies no folder settings
        Conf().Arquivos().setPathSchemas(test::SchemaDir("nfe").string());
        dfe->QkNFe1.SSL().ArquivoCA = authority->CaFile().string();
    }
    std::unique_ptr<test::StandInAuthority> authority;
};

}  // namespace qk::test
