#pragma once
// A company in RS with an NF-e series, its operation nature and two
// products, the fiscal data module and one note engine on the series.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Funcoes.h"
#include "invoicing/DM_DFE.h"
#include "invoicing/StatusTaker.h"
#include "platform/ini/IniFile.h"
#include "invoicing/NotaEngine.h"
#include "registry/MasterDataFixture.h"
#include "support/AuthorityLedger.h"
#include "support/StandInAuthority.h"
#include "support/TestCertificates.h"
#include "dfe/nfecomponent/QkNFe.h"
#include <filesystem>

namespace qk::test {

struct NoteFixture : MasterDataFixture {
    void SetUp() override {
        MasterDataFixture::SetUp();
        PrepareCompany(*this);
        dfe = std::make_unique<invoicing::TDM_DFE>();
        status = std::make_unique<StatusTaker>(*dfe);
        statusPort = std::make_unique<ScopedPort<invoicing::StatusDisplay>>(invoicing::StatusPort, status.get());
        engine = std::make_unique<invoicing::NotaEngine>(*dm, *dfe, 1);
    }
    void TearDown() override {
        engine.reset();
        ledger.reset();
        authority.reset();
        statusPort.reset();
        status.reset();
        dfe.reset();
        MasterDataFixture::TearDown();
    }

    // Rows every note of these tests needs, through any data module.
    static void PrepareCompany(MasterDataFixture& f) {
        for (const char* sql : {
                 "UPDATE PESSOA SET IE = '0960000019', CEP = '90010000', ENDERECO = 'RUA DOS ANDRADAS', "
                 "ENDER_NUMERO = '100', ENDER_BAIRRO = 'CENTRO', FANTASIA = 'LOJA', CONTATO_FONE1 = '5133334444' "
                 "WHERE ID = 1",
                 "INSERT INTO SERIE (ID, DATA_CADASTRO, ATIVO, ID_USUARIO, NUMERO_CAIXA, MODELO, SERIE, ULTIMO_NUMERO, "
                 "SUGERE_CFOP, PRAZO_ACEITA, PRAZO_ACEITA_ENTRADA, PRAZO_CONFISSAO_DIVIDA, ACESSO_CADGERAL) "
                 "VALUES (1, '2024-01-01 10:00', 'S', 1, 0, 55, 1, 41, 5102, 'S', 'N', 'N', 'S')",
                 "INSERT INTO NATUREZA_OPERACAO (ID, DATA_CADASTRO, ATIVO, CFOP, SUGERE_CFOP2, DESCRICAO, "
                 "FIN_DEVOLUCAO, FIN_AJUSTE, EXP_ESTOQUE, GERA_DUPLICATA, INC_VENDA_VISTAPRAZO, DE_OLHO_NO_IMPOSTO, "
                 "OBS_NFE) VALUES (1, '2024-01-01 10:00', 'S', 5102, 5405, 'VENDA DE MERCADORIA', 'N', 'N', 'S', "
                 "'S', 'N', 'S', 'PEDIDO ?\?\?\?')",
                 "INSERT INTO NATUREZA_OPERACAO (ID, DATA_CADASTRO, ATIVO, CFOP, DESCRICAO, FIN_DEVOLUCAO, "
                 "FIN_AJUSTE, EXP_ESTOQUE, GERA_DUPLICATA, INC_VENDA_VISTAPRAZO) VALUES (2, '2024-01-01 10:00', "
                 "'S', 1202, 'DEVOLUCAO DE VENDA', 'S', 'S', 'S', 'N', 'N')",
             })
            f.Exec(sql);
        f.AddItem(1, "100", "CANETA AZUL", "", "96081000");
        f.AddItem(2, "200", "CADERNO", "", "48202000");
        f.ReopenCompanyUser();
    }

    // A new note of the series with the given items (value per unit and
    // quantity), totals recalculated; the note stays in insert state.
    struct Line {
        int item;
        double quantity;
        double unitValue;
        std::string cst = "00";
    };
    // A new child row, unsaved, as the editors start one.
    static void Row(db::Query& q) {
        q.Append();
        q.FieldByName("ID").SetAsInteger(0);
        q.FieldByName("ID_NOTA").SetAsInteger(0);
        q.FieldByName("ATIVO").SetAsString("S");
        q.FieldByName("DATA_CADASTRO").SetAsString("2026-12-15 10:00");
    }
    // A payment line of that form, its NF-e code and value.
    static void Payment(invoicing::NotaEngine& e, int form, const char* code, double value, double change = 0) {
        db::Query& p = e.QRYNOTA_PAGAMENTO;
        Row(p);
        p.FieldByName("ID_FORMA_PAGAMENTO").SetAsInteger(form);
        p.FieldByName("AVISTA_APRAZO").SetAsString("V");
        p.FieldByName("CODIGO_TIPO").SetAsString(code);
        p.FieldByName("VALOR_PAGAMENTO").SetAsFloat(value);
        p.FieldByName("VALOR_TROCO").SetAsFloat(change);
        p.Post();
    }
    static void AddLine(invoicing::NotaEngine& e, int number, const Line& l) {
        db::Query& i = e.QRYNOTA_ITEM;
        Row(i);
        for (int k = 0; k < i.FieldCount(); ++k)
            if (db::IsDecimalType(i.Fields(k).DataType)) i.Fields(k).SetAsFloat(0);
        i.FieldByName("ID_ITEM").SetAsInteger(l.item);
        i.FieldByName("ID_UNIDADE").SetAsInteger(1);
        i.FieldByName("NUM_ITEM").SetAsInteger(number);
        i.FieldByName("CODIGO_PRODUTO").SetAsString(l.item == 1 ? "100" : "200");
        i.FieldByName("NOME_PRODUTO").SetAsString(l.item == 1 ? "CANETA AZUL" : "CADERNO");
        i.FieldByName("CFOP").SetAsString("0000");
        i.FieldByName("ORIGEM").SetAsString("0");
        i.FieldByName("NCM").SetAsString(l.item == 1 ? "96081000" : "48202000");
        i.FieldByName("INDICA_TOTAL").SetAsInteger(1);
        i.FieldByName("UNIDADE_COM").SetAsString("UN");
        i.FieldByName("UNIDADE_TRIB").SetAsString("UN");
        i.FieldByName("QUANTIDADE_COM").SetAsFloat(l.quantity);
        i.FieldByName("QUANTIDADE_TRIB").SetAsFloat(l.quantity);
        i.FieldByName("VALOR_COM_UNITARIO").SetAsFloat(l.unitValue);
        i.FieldByName("VALOR_TRIB_UNITARIO").SetAsFloat(l.unitValue);
        const Money total = Money::FromDouble(l.quantity) * Money::FromDouble(l.unitValue);
        i.FieldByName("VALOR_COM_TOTAL").SetAsFloat(total.ToDouble());
        i.FieldByName("ICMS_TRIBUTACAO").SetAsString(l.cst);
        i.FieldByName("ICMSSN_TRIBUTACAO").SetAsString("102");
        i.FieldByName("PIS_TRIBUTACAO").SetAsString("99");
        i.FieldByName("COFINS_TRIBUTACAO").SetAsString("99");
        i.Post();
    }
    static void NewNoteWith(invoicing::NotaEngine& e, const std::vector<Line>& lines) {
        e.NewNote();
        int n = 0;
        for (const Line& l : lines) AddLine(e, ++n, l);
        e.RecalculateTotals();
    }
    void NewNoteWith(const std::vector<Line>& lines) { NewNoteWith(*engine, lines); }

    // The component set for RS homologation at a stand-in authority, signing
    // with its client certificate, each service at the authority's address.
    // Each service pairs the key of the services table with the authority's service name.
    // The certificate, web-service and folder settings are written as the
    // settings forms save them, since every build applies the files.
    void UseAuthority(const std::vector<std::pair<std::string, std::string>>& services = {}) {
        std::filesystem::create_directories(dir.path() / "autoridade");
        authority = std::make_unique<StandInAuthority>(dir.path() / "autoridade");
        WriteFiscalSettings(authority->ClientPfx().string(), authority->ClientPassword());
        dfe->LoadAllSettings();
        TConfiguracoesNFe& conf = dfe->QkNFe1.Configuracoes();
        std::vector<std::string> params;
        // production too, for a test that sends there
        for (const std::string section : {"NFe_RS_P", "NFCe_RS_P", "NFe_RS_H", "NFCe_RS_H"}) {
            params.push_back("[" + section + "]");
            for (const auto& [key, name] : services) params.push_back(key + "=" + authority->Url(name));
            if (section.rfind("NFCe", 0) != 0) continue;
            // printed in a receipt's QR code, never fetched
            params.push_back("URL-QRCode=" + authority->Url("qrcode"));
            params.push_back("URL-ConsultaNFCe=" + authority->Url("consulta"));
        }
        conf.WebServices().setParams(params);
        dfe->QkNFe1.LoadServicesIni(false);
        dfe->QkNFe1.SSL().ArquivoCA = authority->CaFile().string();
    }

    // The authority with the sending, polling and consultation services and
    // its ledger; no wait before polling, three tries a second apart.
    void UseSendingAuthority(std::vector<std::pair<std::string, std::string>> more = {}) {
        more.insert(more.begin(), {{"NfeAutorizacao_4.00", "NFeAutorizacao4"},
                                   {"NfeRetAutorizacao_4.00", "NFeRetAutorizacao4"},
                                   {"NfeConsultaProtocolo_4.00", "NFeConsultaProtocolo4"}});
        UseAuthority(more);
        TConfiguracoesNFe& conf = dfe->QkNFe1.Configuracoes();
        conf.WebServices().AguardarConsultaRet = 0;
        conf.WebServices().setTentativas(3);
        conf.WebServices().setIntervaloTentativas(1000);
        ledger = std::make_unique<AuthorityLedger>(*authority);
    }

    // RS homologation through OpenSSL, 3 s time-out, the official schemas,
    // the company's certificate file.
    void WriteFiscalSettings(const std::string& pfx, const std::string& password) {
        const std::string cd = "ConfigCD_" + dm->QRYUSUARIO.FieldByName("DOCUMENTO").AsString();
        IniFile certificate(dir / (cd + ".ini"));
        certificate.WriteString(cd, "edtArquivoPFX", pfx);
        Funcoes::WriteScrambledIni(certificate, cd, "edtSenha", password);
        certificate.WriteString(cd, "edtIdToken", "000001");
        certificate.WriteString(cd, "edtToken", "CODIGO-DE-SEGURANCA-DE-TESTE");
        IniFile ws(dir / "ConfigWS.ini");
        ws.WriteInteger("ConfigWS", "RadioGroupBIBLIOTECA", 1);
        ws.WriteString("ConfigWS", "cbUF", "RS");
        ws.WriteInteger("ConfigWS", "rgTipoAmb", 1);
        ws.WriteInteger("ConfigWS", "edtTimeoutWebServices", 3);
        IniFile paths(dir / "ConfigPath.ini");
        paths.WriteString("ConfigPath", "edtPathSchemasNFe", SchemaDir("nfe").string());
        paths.WriteString("ConfigPath", "edtPathLogs", dir.str() + "salvar");
    }

    // Receipts print on the ESC/POS printer of the settings into this file.
    std::filesystem::path PrintReceiptsToFile() {
        const std::filesystem::path port = dir.path() / "impressora.prn";
        IniFile(dir / "ConfigDANFCe.ini").WriteInteger("ConfigDANFCe", "rgModeloDANFeNFCE", 1);
        IniFile escpos(dir / "ConfigESCPOS.ini");
        escpos.WriteInteger("ConfigESCPOS", "cbxModelo", 1);
        escpos.WriteString("ConfigESCPOS", "cbxPorta", port.string());
        escpos.WriteBool("ConfigESCPOS", "cbEscPosImprimirLogo", false);
        return port;
    }

    // A saved note of two items (1 and 2, two and one units) to the consumer
    // (AddConsumer), on two instalments, built unless told otherwise.
    int SavedNote(bool build = true) {
        NewNoteWith({{1, 2, 5}, {2, 1, 3}});
        engine->CopyRecipient(2);
        for (auto [day, value] : {std::pair{15, 6.5}, {45, 6.5}}) {
            db::Query& p = engine->QRYNOTA_PARCELA;
            Row(p);
            p.FieldByName("DATA_VENCIMENTO").SetAsDateTime(DateTime::Today().AddDays(day));
            p.FieldByName("VALOR_PARCELA").SetAsFloat(value);
            p.Post();
        }
        engine->SaveNote();
        if (build) engine->BuildNFe();
        return engine->NoteId();
    }

    // Person 2: a consumer of the company's state, with an address.
    void AddConsumer() {
        Exec("INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME, UF_CIDADE, "
             "ID_CIDADE, ID_PAIS, IE_INDICADOR, CEP, ENDERECO, ENDER_NUMERO, ENDER_BAIRRO) VALUES (2, "
             "'2024-01-01 10:00', 'S', 'F', 'N', '52998224725', 'CLIENTE GAUCHO', 'RS', 4314902, 1058, '9', "
             "'90010000', 'RUA DA PRAIA', '5', 'CENTRO')");
    }

    // A processed document as stored (a note unless told otherwise): valid
    // by the official schema, its signature verified by xmlsec1 against the
    // authority's CA.
    void ExpectSchemaValidAndSigned(const std::string& xml, const std::string& schemaFile = "nfe/procNFe_v4.00.xsd",
                                    const std::string& signedElement = "infNFe") {
        const auto file = dir / "processada.xml";
        test::WriteFile(file, xml);
        const auto schema = test::RunCommand("xmllint --noout --schema '" + test::SchemaFile(schemaFile).string() +
                                             "' '" + file.string() + "' 2>&1");
        EXPECT_EQ(schema.status, 0) << schema.output;
        const auto signature = test::RunCommand("xmlsec1 --verify --id-attr:Id " + signedElement + " --trusted-pem '" +
                                                authority->CaFile().string() + "' '" + file.string() + "' 2>&1");
        EXPECT_EQ(signature.status, 0) << signature.output;
    }

    int Number() const { return engine->QRYNOTA.FieldByName("NUMERO").AsInteger(); }
    std::string Key() const { return engine->QRYNOTA.FieldByName("NFE_CHAVE").AsString(); }

    std::unique_ptr<StandInAuthority> authority;
    std::unique_ptr<AuthorityLedger> ledger;
    std::unique_ptr<invoicing::TDM_DFE> dfe;
    // the engines' steps, in order
    std::unique_ptr<StatusTaker> status;
    std::unique_ptr<ScopedPort<invoicing::StatusDisplay>> statusPort;
    std::unique_ptr<invoicing::NotaEngine> engine;
};

}  // namespace qk::test
