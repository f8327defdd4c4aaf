// A database the program upgrades from an older template keeps writing its
// remittances byte for byte: its banks carry none of the settings added later
// (convênio, código de transmissão, modalidade, operação, layout), so each
// bank takes the mapping it had before.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/DM.h"
#include "boleto/screens/Tables.h"
#include "boleto/screens/BoletoRemessaEngine.h"
#include "support/OlderDatabase.h"
#include "support/PreviewTaker.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

using namespace qk;

namespace {

namespace fs = std::filesystem;

struct Upgraded {
    explicit Upgraded(const std::string& olderRows = "") : older(olderRows) {}
    test::OlderDatabase older;
    test::ScriptedDialogs dialogs;
    test::PreviewTaker previews;
    app::TDM dm{older.Exe(), {}};

    void Exec(const std::string& sql) {
        db::Query q(dm.CONEXAO, dm.Trans, "QRYTESTE");
        q.SQL.Add(sql);
        q.ExecSQL();
        dm.CommitRetaining();
    }
    std::string Scalar(const std::string& sql) {
        db::Query q(dm.CONEXAO, dm.Trans, "QRYTESTE");
        q.SQL.Add(sql);
        q.Open();
        return q.Fields(0).AsString();
    }
    std::unique_ptr<db::Query> Open(const std::string& sql, const db::TableDecl& table) {
        auto q = std::make_unique<db::Query>(dm.CONEXAO, dm.Trans, "Q");
        q->AddFields(table);
        q->SQL.Add(sql);
        q->Open();
        return q;
    }
    // A title of the customer of the older rows (4, in São Paulo).
    void Title(int id, int remessa, const std::string& carteira, const std::string& vencimento, const char* valor) {
        Exec("INSERT INTO BOLETO_TITULO (ID, DATA_CADASTRO, ATIVO, ID_REMESSA, ID_PESSOA, SACADO_NOME, "
             "SACADO_DOCUMENTO, SACADO_UF, SACADO_CIDADE, SACADO_CEP, SACADO_ENDERECO, SACADO_ENDER_NUMERO, "
             "SACADO_ENDER_BAIRRO, PERC_MULTA, PERC_JUROS_MES, PERC_DESCONTO_VENCIMENTO, PROTESTAR, "
             "QTDE_DIAS_PROTESTO, QTDE_DIAS_MULTA, DATA_DOCUMENTO, DATA_VENCIMENTO, DATA_PROCESSAMENTO, "
             "NUMERO_DOCUMENTO, NOSSO_NUMERO, SEU_NUMERO, ESPECIE_DOCUMENTO, CARTEIRA, CODIGO_ACEITE, "
             "CODIGO_GERACAO, CODIGO_MORA, VALOR_DOCUMENTO, VALOR_ABATIMENTO, VALOR_MORAJUROS, VALOR_DESCONTO, "
             "VALOR_MULTA, MENSAGEM) VALUES (" +
             std::to_string(id) + ", '2026-12-10 09:00', 'S', " + std::to_string(remessa) +
             ", 4, 'CLIENTE PAULISTA S.A.', '45723174000110', 'SP', 'SAO PAULO', '01310100', 'AV. PAULISTA', "
             "'1000', 'BELA VISTA', 2, 0, 0, 'N', 0, 1, '2026-12-01', '" + vencimento + "', '2026-12-10', 'NF-" +
             std::to_string(id) + "', '" + std::to_string(100 + id) + "', '" + std::to_string(id) + "', 'DM', '" +
             carteira + "', 'N', '2', '1', " + valor + ", 0, 0, 0, 0, '')");
    }
};

// Bradesco as the older program kept it (the fixture's row 2), and Itaú registered
// with only the columns of that time: each remittance is the file the program wrote
// before those settings existed.
TEST(UpgradedDatabase, BanksWithoutTheNewSettingsWriteTheirRemittancesAsBefore) {
    Upgraded u;
    ASSERT_TRUE(u.dm.CONEXAO.Connected());
    u.Exec("UPDATE BANCO SET ATIVO = 'S', AGENCIA_NUMERO = '1234', AGENCIA_DIGITO = '5', CONTA_NUMERO = '0012345', "
           "CONTA_DIGITO = '6', CEDENTE_CODIGO = '1234567', CODIGO_CARTEIRA = '09', ULTIMO_NUMERO_REMESSA = 6 "
           "WHERE ID = 2");
    u.Exec("INSERT INTO BANCO (ID, DATA_CADASTRO, ATIVO, CODIGO_BACEN, NOME, ULTIMO_NUMERO_REMESSA, CEDENTE_CODIGO, "
           "AGENCIA_NUMERO, AGENCIA_DIGITO, CONTA_NUMERO, CONTA_DIGITO, PERC_MULTA, PERC_JUROS_MES, "
           "PERC_DESCONTO_VENCIMENTO, PROTESTAR, QTDE_DIAS_PROTESTO, QTDE_DIAS_MULTA, CODIGO_ESPECIE, "
           "CODIGO_CARTEIRA, CODIGO_ACEITE, CODIGO_GERACAO) VALUES (3, '2024-05-02 10:00', 'S', '341', 'ITAU', 0, "
           "'12345', '0123', '4', '12345', '6', 0, 0, 0, 'N', 0, 0, 'DM', '109', 'N', '2')");
    ASSERT_EQ(u.Scalar("SELECT COUNT(*) FROM BANCO WHERE COALESCE(CONVENIO, '') || COALESCE(CODIGO_TRANSMISSAO, '') "
                       "|| COALESCE(MODALIDADE, '') || COALESCE(OPERACAO, '') || COALESCE(LAYOUT_REMESSA, '') = ''"),
              "3");
    boleto::BoletoRemessaEngine engine(u.dm);
    struct Case {
        int banco;
        const char* carteira;
        const char* expected;
    } cases[] = {{2, "09", "237-remessa400.rem"}, {3, "109", "341-remessa400.rem"}};
    int titulo = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const int remessa = engine.GetOpenRemessa(c.banco).Id;
        u.Title(++titulo, remessa, c.carteira, "2027-01-10", "1234.50");
        u.Title(++titulo, remessa, c.carteira, "2027-02-10", "2469.00");
        auto row = u.Open("SELECT * FROM BOLETO_REMESSA WHERE ID = " + std::to_string(remessa),
                          boleto::tables::BOLETO_REMESSA);
        auto titles = u.Open("SELECT * FROM BOLETO_TITULO WHERE ID_REMESSA = " + std::to_string(remessa) + " ORDER BY ID",
                             boleto::tables::BOLETO_TITULO);
        engine.QkBoleto1.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
        const boleto::WrittenRemittance w = engine.WriteRemittance(*row, DateTime::FromDate(2026, 12, 10));
        EXPECT_EQ(test::ReadFile(w.File), test::ReadFile(test::SourceDir() / "tests/fixtures/boleto/upgrade" / c.expected));
    }
}

// Itaú saved by an older program with an espécie its layout does not code, which its titles copied: the
// remittance is refused naming the title and the espécie, where it once wrote 99, another espécie than the
// boleto prints, and no file is left in the bank's folder.
TEST(UpgradedDatabase, AnEspecieTheBankDoesNotCodeIsRefusedNamingTheTitleAndNoFileIsWritten) {
    Upgraded u;
    ASSERT_TRUE(u.dm.CONEXAO.Connected());
    u.Exec("INSERT INTO BANCO (ID, DATA_CADASTRO, ATIVO, CODIGO_BACEN, NOME, ULTIMO_NUMERO_REMESSA, CEDENTE_CODIGO, "
           "AGENCIA_NUMERO, AGENCIA_DIGITO, CONTA_NUMERO, CONTA_DIGITO, PERC_MULTA, PERC_JUROS_MES, "
           "PERC_DESCONTO_VENCIMENTO, PROTESTAR, QTDE_DIAS_PROTESTO, QTDE_DIAS_MULTA, CODIGO_ESPECIE, "
           "CODIGO_CARTEIRA, CODIGO_ACEITE, CODIGO_GERACAO) VALUES (3, '2024-05-02 10:00', 'S', '341', 'ITAU', 0, "
           "'12345', '0123', '4', '12345', '6', 0, 0, 0, 'N', 0, 0, 'XYZ', '109', 'N', '2')");
    boleto::BoletoRemessaEngine engine(u.dm);
    const int remessa = engine.GetOpenRemessa(3).Id;
    u.Title(1, remessa, "109", "2027-01-10", "1234.50");
    u.Exec("UPDATE BOLETO_TITULO SET ESPECIE_DOCUMENTO = (SELECT CODIGO_ESPECIE FROM BANCO WHERE ID = 3)");
    auto row = u.Open("SELECT * FROM BOLETO_REMESSA WHERE ID = " + std::to_string(remessa),
                      boleto::tables::BOLETO_REMESSA);
    auto titles = u.Open("SELECT * FROM BOLETO_TITULO WHERE ID_REMESSA = " + std::to_string(remessa),
                         boleto::tables::BOLETO_TITULO);
    try {
        engine.WriteRemittance(*row, DateTime::FromDate(2026, 12, 10));
        ADD_FAILURE() << "written";
    } catch (const std::runtime_error& e) {
        const std::string words = e.what();
        EXPECT_NE(words.find("NF-1"), std::string::npos) << words;
        EXPECT_NE(words.find("\"XYZ\" do Itaú"), std::string::npos) << words;
    }
    const fs::path folder = fs::path(u.dm.BasePath) / "REMESSA_341";
    if (fs::exists(folder)) {
        for (const auto& f : fs::directory_iterator(folder)) ADD_FAILURE() << f.path();
    }
}

// The remittances of a program that kept their last file's name, station and
// bytes in their own row: of Bradesco's, the first generated at a station with
// its bytes, the second before the bytes were kept, and a third naming the
// first one's file again.
constexpr const char* kOlderRemittances =
    "CREATE GENERATOR GEN_BOLETO_REMESSA;\n"
    "CREATE TABLE BOLETO_REMESSA (ID INTEGER NOT NULL, DATA_CADASTRO VARCHAR(20) NOT NULL, ULTIMA_EDICAO VARCHAR(20), "
    "ATIVO CHAR(1) NOT NULL, ID_BANCO INTEGER NOT NULL, CODIGO_BACEN CHAR(3) NOT NULL, NUMERO_REMESSA VARCHAR(100), "
    "SITUACAO VARCHAR(100), DATA_GERADO VARCHAR(20), CEDENTE_CODIGO VARCHAR(20), CEDENTE_NOME VARCHAR(100), "
    "CEDENTE_DOCUMENTO VARCHAR(20), CEDENTE_UF CHAR(2), CEDENTE_CIDADE VARCHAR(100), CEDENTE_CEP VARCHAR(8), "
    "CEDENTE_ENDERECO VARCHAR(100), CEDENTE_ENDER_NUMERO VARCHAR(100), CEDENTE_ENDER_BAIRRO VARCHAR(100), "
    "CEDENTE_ENDER_COMPLEMENTO VARCHAR(100), CEDENTE_AGENCIA_NUMERO VARCHAR(20), CEDENTE_AGENCIA_DIGITO VARCHAR(5), "
    "CEDENTE_CONTA_NUMERO VARCHAR(20), CEDENTE_CONTA_DIGITO VARCHAR(20), ARQUIVO_REMESSA VARCHAR(255), "
    "ESTACAO_REMESSA VARCHAR(100), CAMINHO_REMESSA VARCHAR(1000), CONTEUDO_REMESSA BLOB SUB_TYPE 0, "
    "CONSTRAINT PK_BOLETO_REMESSA PRIMARY KEY (ID), "
    "CONSTRAINT FK_BOLETO_REMESSA_1 FOREIGN KEY (ID_BANCO) REFERENCES BANCO (ID));\n"
    "INSERT INTO BOLETO_REMESSA (ID, DATA_CADASTRO, ATIVO, ID_BANCO, CODIGO_BACEN, NUMERO_REMESSA, SITUACAO, "
    "CEDENTE_CODIGO, ARQUIVO_REMESSA, ESTACAO_REMESSA, CAMINHO_REMESSA, CONTEUDO_REMESSA) VALUES (1, "
    "'2026-12-10 08:00', 'S', 2, '237', '4', 'F', '1234567', '12345D10.CRM', 'CAIXA1', "
    "'C:\\QK52\\REMESSA_237\\12345D10.CRM', 'registros');\n"
    "INSERT INTO BOLETO_REMESSA (ID, DATA_CADASTRO, ATIVO, ID_BANCO, CODIGO_BACEN, NUMERO_REMESSA, SITUACAO, "
    "CEDENTE_CODIGO, ARQUIVO_REMESSA) VALUES (2, '2026-12-10 08:30', 'S', 2, '237', '5', 'F', '1234567', "
    "'12345D10.RM1');\n"
    "INSERT INTO BOLETO_REMESSA (ID, DATA_CADASTRO, ATIVO, ID_BANCO, CODIGO_BACEN, NUMERO_REMESSA, SITUACAO, "
    "CEDENTE_CODIGO, ARQUIVO_REMESSA) VALUES (3, '2026-12-10 09:00', 'S', 2, '237', '6', 'F', '1234567', "
    "'12345d10.crm');\n"
    "SET GENERATOR GEN_BOLETO_REMESSA TO 3;\n";

// The file each remittance of the older program names becomes its first row
// among the remittances' files, with its station, path and bytes, and its name
// stays taken: the next file of that day, at a station whose folder holds
// none of them, takes the next name.
TEST(UpgradedDatabase, TheFilesTheOlderRemittancesNamedStayTakenWithTheirBytes) {
    Upgraded u(kOlderRemittances);
    ASSERT_TRUE(u.dm.CONEXAO.Connected());
    EXPECT_EQ(u.Scalar("SELECT LIST(ID_REMESSA || ' ' || ARQUIVO || ' ' || CHAVE_ARQUIVO || ' ' || SITUACAO || ' ' || "
                       "COALESCE(ESTACAO, '-') || ' ' || COALESCE(CAMINHO, '-'), ', ') FROM (SELECT * FROM "
                       "BOLETO_REMESSA_ARQUIVO ORDER BY ID)"),
              "1 12345D10.CRM 237/12345D10.CRM G CAIXA1 C:\\QK52\\REMESSA_237\\12345D10.CRM, "
              "2 12345D10.RM1 237/12345D10.RM1 G - -");
    auto kept = u.Open("SELECT * FROM BOLETO_REMESSA_ARQUIVO WHERE ID_REMESSA = 1", boleto::tables::BOLETO_REMESSA_ARQUIVO);
    EXPECT_EQ(kept->FieldByName("CONTEUDO").AsString(), "registros");
    u.Exec("UPDATE BANCO SET ATIVO = 'S', AGENCIA_NUMERO = '1234', AGENCIA_DIGITO = '5', CONTA_NUMERO = '0012345', "
           "CONTA_DIGITO = '6', CEDENTE_CODIGO = '1234567', CODIGO_CARTEIRA = '09', ULTIMO_NUMERO_REMESSA = 6 "
           "WHERE ID = 2");
    boleto::BoletoRemessaEngine engine(u.dm);
    const int remessa = engine.GetOpenRemessa(2).Id;
    u.Title(1, remessa, "09", "2027-01-10", "1234.50");
    auto row = u.Open("SELECT * FROM BOLETO_REMESSA WHERE ID = " + std::to_string(remessa), boleto::tables::BOLETO_REMESSA);
    EXPECT_EQ(engine.WriteRemittance(*row, DateTime::FromDate(2026, 12, 10)).Name, "12345D10.RM2");
}

}  // namespace
