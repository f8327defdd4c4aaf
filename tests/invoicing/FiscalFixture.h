/*
 * Prepares the program's fiscal side for tests in two layers. The first creates the data module
 * over a fresh database and gives access to its settings files, its configuration and the status
 * form the user would see. The second starts a local authority, writes the company's certificate
 * and service settings, and points the service addresses, schemas and CA file at it, so that a
 * test only scripts answers and calls the module. A separate helper inserts an issued note for
 * tests that act on one.
 */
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
#include "invoicing/StatusTaker.h"
#include "platform/ini/IniFile.h"
#include "registry/FormStatus1.h"
#include "registry/MasterDataFixture.h"
#include "support/StandInAuthority.h"
#include "dfe/nfecomponent/QkNFe.h"

namespace qk::test {

namespace fs = std::filesystem;

// For tests that need the module and its settings but no exchange. Everything is built in SetUp
// rather than in a constructor, so a derived SetUp must call this one first.
struct FiscalSettings : test::MasterDataFixture {
    void SetUp() override {
        MasterDataFixture::SetUp();
        dfe = std::make_unique<invoicing::TDM_DFE>();
        status = std::make_unique<StatusTaker>(*dfe);
        // ScopedPort puts status in StatusPort for as long as it lives, so status must exist
        // before it and outlive it.
        statusPort = std::make_unique<ScopedPort<invoicing::StatusDisplay>>(invoicing::StatusPort, status.get());
    }
    void TearDown() override {
        // The reverse of SetUp: the port lets go of status, status of dfe, and the module goes
        // before the base fixture takes down what lies beneath it.
        statusPort.reset();
        status.reset();
        dfe.reset();
        MasterDataFixture::TearDown();
    }

    // One settings file as its form writes it: file and section of one name.
    template <class Write>
    void Settings(const std::string& name, Write write) {
        // write gets the name as its second argument, to use as the section. Calling Settings
        // again with the same name opens the same file, so a test can add to what SetUp wrote.
        IniFile ini(dir.path() / (name + ".ini"));
        write(ini, name);
    }
    TConfiguracoesNFe& Conf() { return dfe->QkNFe1.Configuracoes(); }
    std::string Label() { return dfe->FormStatus1().lblStatus->text().toStdString(); }
    std::string Memo() { return dfe->FormStatus1().MemoResposta->toPlainText().toStdString(); }
    // The colour is looked up in the label's style sheet, so any style that contains "green"
    // counts.
    bool Green() { return dfe->FormStatus1().lblStatus->styleSheet().contains("green"); }

    std::unique_ptr<invoicing::TDM_DFE> dfe;
    // the engines' steps, in order
    std::unique_ptr<StatusTaker> status;
    std::unique_ptr<ScopedPort<invoicing::StatusDisplay>> statusPort;
};

// The authority is not released in TearDown but with the fixture object, so it outlives the data
// module that talks to it.
struct FiscalService : FiscalSettings {
    void SetUp() override {
        FiscalSettings::SetUp();
        fs::create_directories(dir.path() / "autoridade");
        authority = std::make_unique<test::StandInAuthority>(dir.path() / "autoridade");
        // The digits in the name are the document of the fixture's company. A test that changes
        // the document has to write such a file for the new one, with the password scrambled in
        // the same way.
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
        // The addresses replace those of real services: status and events for SP, and events and
        // distribution under AN. This local string hides the fixture member of the same name until
        // the function ends.
        const std::string status = "NfeStatusServico_4.00=" + authority->Url("NfeStatusServico4");
        const std::string events = "RecepcaoEvento_4.00=" + authority->Url("NFeRecepcaoEvento4");
        Conf().WebServices().setParams({"[NFe_SP_H]", status, events, "[NFCe_SP_H]", status, "[NFe_AN_H]", events,
                                        "NFeDistribuicaoDFe_1.01=" + authority->Url("NFeDistribuicaoDFe")});
        // Called after setParams, so that the addresses just given are there to be loaded.
        dfe->QkNFe1.LoadServicesIni(false);
        // the status service applies no folder settings
        Conf().Arquivos().setPathSchemas(test::SchemaDir("nfe").string());
        // The authority's certificates come from its own CA, which the connection has to be told
        // about.
        dfe->QkNFe1.SSL().ArquivoCA = authority->CaFile().string();
    }
    std::unique_ptr<test::StandInAuthority> authority;
};

// An issued NF-e of series 1 as the invoice engine leaves it: key, protocol
// ("" for none) and situation.
inline void InsertIssuedNote(MasterDataFixture& f, int id, const std::string& key, const std::string& protocol,
                             const std::string& situation = "N") {
    // key must have all 44 digits: the first two give the state, the eight from position 35 the
    // code, and the one at 43 the check digit. NUMERO is id + 122, so id 1 gives note 123. An
    // empty protocol becomes NULL, not ''. The values are joined into the SQL as they are, so they
    // must contain no quotes, and each id can be used once.
    f.Exec("INSERT INTO NOTA (ID, DATA_CADASTRO, ATIVO, SITUACAO, EMITENTE_DOCUMENTO, EMITENTE_IE, CODIGO_UF, "
           "CODIGO_NOTA, CFOP1, NATUREZA_OPERACAO, MODELO, SERIE, NUMERO, DATA_EMISSAO, HORA_EMISSAO, ES, "
           "CODIGO_DESTINO, CODIGO_IMPRESSAO, CODIGO_EMISSAO, DIGITO_VERIFICA, CODIGO_AMBIENTE, CODIGO_FINALIDADE, "
           "CODIGO_CONSFINAL, CODIGO_PRESENCA, CODIGO_FRETE, TOTAL_ICMS_VALOR_BASE, TOTAL_ICMS_VALOR, "
           "TOTAL_ICMS_VALOR_DESON, TOTAL_ICMSST_VALOR_BASE, TOTAL_ICMSST_VALOR, TOTAL_VALOR_ITENS, "
           "TOTAL_VALOR_FRETE, TOTAL_VALOR_OUTRO, TOTAL_VALOR_SEGURO, TOTAL_VALOR_DESCONTO, TOTAL_PIS_VALOR, "
           "TOTAL_COFINS_VALOR, TOTAL_IPI_VALOR, TOTAL_FCP_VALOR, TOTAL_FCPST_VALOR, TOTAL_FCPSTRET_VALOR, "
           "TOTAL_TRIBUTOS_VALOR, VALOR_TOTAL_NOTA, VALOR_ENTRADA, EMITENTE_UF, EMITENTE_ID_CIDADE, EMITENTE_CRT, "
           "NFE_CHAVE, NFE_PROTOCOLO) VALUES (" + std::to_string(id) + ", '2024-12-10 10:00', 'S', '" + situation +
           "', '11222333000181', '0960000019', '" + key.substr(0, 2) + "', '" + key.substr(35, 8) + "', '5102', "
           "'VENDA', 55, 1, " + std::to_string(id + 122) + ", '2024-12-10', '10:00', 'S', '1', '1', '1', '" +
           key.substr(43) + "', '2', '1', '1', '1', '9', 0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, "
           "'RS', 4314902, '1', '" + key + "', " + (protocol.empty() ? "NULL" : "'" + protocol + "'") + ")");
}

}  // namespace qk::test
