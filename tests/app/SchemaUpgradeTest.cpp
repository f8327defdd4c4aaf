#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "app/DM.h"
#include "platform/db/Script.h"
#include "platform/zip/Zip.h"
#include "support/OlderDatabase.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace qk::db;
using qk::app::TDM;
using qk::test::ScriptedDialogs;

namespace {

const char* const kUpgradeFailed = "ERRO ao executar atualizações do Banco de Dados!!";

// table -> "COLUMN type length notnull" lines, and the generator names
struct Schema {
    std::map<std::string, std::set<std::string>> columns;
    std::set<std::string> generators;
};

std::vector<std::vector<Value>> Rows(Connection& c, const std::string& sql) {
    Transaction t(c);
    std::vector<std::vector<Value>> out;
    ExecuteStatement(t, ParseParams(sql), {}, nullptr, [&](std::vector<Value>&& r) { out.push_back(std::move(r)); });
    return out;
}

Schema ReadSchema(const fs::path& file) {
    Connection c;
    c.DatabaseName = file.string();
    c.Open();
    Schema s;
    for (auto& r : Rows(c,
                        "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
                        "F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_SCALE, COALESCE(RF.RDB$NULL_FLAG, 0) "
                        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                        "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                        "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0"))
        s.columns[r[0].AsString()].insert(r[1].AsString() + " " + r[2].AsString() + " " + r[3].AsString() + " " +
                                          r[4].AsString() + " " + r[5].AsString());
    for (auto& r : Rows(c, "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"))
        s.generators.insert(r[0].AsString());
    c.Close();
    return s;
}

using qk::test::OlderDatabase;

Schema TemplateSchema(const qk::test::TempDir& scratch) {
    qk::UnzipAll(qk::test::ProgramDir() / "BD_VAZIO.ZIP", scratch.path(), qk::kNoUnpackLimits);
    return ReadSchema(scratch / "BD_VAZIO.FDB");
}

}  // namespace

TEST(SchemaUpgrade, OlderDatabaseReachesTheCurrentSchemaWithItsRowsIntact) {
    OlderDatabase older;
    {
        ScriptedDialogs dialogs;
        TDM dm(older.Exe(), {});
        ASSERT_TRUE(dm.CONEXAO.Connected());
        EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{
                                       "criou novas tabelas para emissão de boleto bancário...",
                                       "Atualizou tabela de condutores...",
                                       "Atualizou tabela de veículos...",
                                       "Atualizou tabela de Manifesto!\r\nData de início da viagem",
                                   }));
        EXPECT_TRUE(dm.QRYUSUARIO.Active());
    }

    qk::test::TempDir scratch;
    Schema current = TemplateSchema(scratch);
    Schema upgraded = ReadSchema(older.file);
    ASSERT_GT(current.columns.size(), 20u);
    for (auto& [table, cols] : current.columns) {
        auto it = upgraded.columns.find(table);
        ASSERT_NE(it, upgraded.columns.end()) << "missing table " << table;
        EXPECT_EQ(it->second, cols) << "table " << table;
    }
    EXPECT_EQ(upgraded.generators, current.generators);

    Connection c;
    c.DatabaseName = older.file.string();
    c.Open();
    auto conductors = Rows(c, "SELECT ID_PESSOA, MANIFESTO_CONDUTOR_INCAUTOM FROM TRANSPORTADOR ORDER BY ID_PESSOA");
    ASSERT_EQ(conductors.size(), 2u);
    for (auto& r : conductors) EXPECT_EQ(r[1].AsString(), "N");

    auto trips = Rows(c, "SELECT ID, DATA_INIVIAGEM FROM MANIFESTO ORDER BY ID");
    const char* expected[] = {"15/03/2024", "29/02/2024", "01/03/2023", "10/04/2023", "20/05/2023"};
    ASSERT_EQ(trips.size(), 5u);
    for (size_t i = 0; i < trips.size(); ++i) EXPECT_EQ(trips[i][1].AsString(), expected[i]) << "manifesto " << i + 1;

    auto indexes = Rows(c, "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN "
                           "('IX_ESTOQUE_ITEM_1', 'IX_ESTOQUE_ITEM_2', 'UNQ_NOTA_NUMERO') ORDER BY 1");
    ASSERT_EQ(indexes.size(), 3u);
    EXPECT_EQ(indexes[0][0].AsString(), "IX_ESTOQUE_ITEM_1");

    struct Fill {
        const char* sql;
        const char* value;
    } fills[] = {
        {"SELECT DISTINCT MOVIMENTA_CAIXA_AVISTA FROM FORMA_PAGAMENTO", "N"},
        {"SELECT DISTINCT NFE_INFORMA_VOLUME FROM UNIDADE_MEDIDA", "N"},
        {"SELECT DISTINCT DECIMAIS_VALORUNITARIO FROM UNIDADE_MEDIDA", "2"},
        {"SELECT DISTINCT NFE_INFORMA_DOCREF FROM NATUREZA_OPERACAO", "N"},
        {"SELECT DISTINCT INDICADOR_PROPRIETARIO FROM ESTOQUE_ITEM", "0"},
        {"SELECT DISTINCT INCLUIR_AUTOMATICO FROM VEICULO", "N"},
        {"SELECT DISTINCT CODIGO_ESPECIE || CODIGO_CARTEIRA || CODIGO_ACEITE || CODIGO_GERACAO FROM BANCO", "A1S2"},
        {"SELECT CHAR_LENGTH(OBS_PEDIDO) FROM PEDIDO WHERE ID = 1", "200"},
    };
    for (auto& f : fills) {
        auto r = Rows(c, f.sql);
        ASSERT_EQ(r.size(), 1u) << f.sql;
        EXPECT_EQ(r[0][0].AsString(), f.value) << f.sql;
    }
    c.Close();

    // a current database is only probed
    ScriptedDialogs dialogs;
    TDM dm(older.Exe(), {});
    EXPECT_TRUE(dialogs.shown.empty());
    dm.CONEXAO.Close();
    Schema again = ReadSchema(older.file);
    EXPECT_EQ(again.columns, upgraded.columns);
}

TEST(SchemaUpgrade, TemplateDatabaseIsAlreadyCurrent) {
    qk::test::TempDir dir;
    fs::copy_file(qk::test::ProgramDir() / "Instalacao.ini", dir / "Instalacao.ini");
    qk::UnzipAll(qk::test::ProgramDir() / "BD_VAZIO.ZIP", dir.path(), qk::kNoUnpackLimits);
    fs::rename(dir / "BD_VAZIO.FDB", dir / "BANCODEDADOS.FDB");
    Schema before = ReadSchema(dir / "BANCODEDADOS.FDB");
    {
        ScriptedDialogs dialogs;
        TDM dm((dir / "qk52").string(), {});
        EXPECT_TRUE(dialogs.shown.empty());
    }
    Schema after = ReadSchema(dir / "BANCODEDADOS.FDB");
    EXPECT_EQ(after.columns, before.columns);
    EXPECT_EQ(after.generators, before.generators);
}

TEST(SchemaUpgrade, AFailingProbeStopsTheUpgradeAndStartUpGoesOn) {
    // a PEDIDO without OBS_PEDIDO fails the very first probe: nothing after it runs
    OlderDatabase older("ALTER TABLE PEDIDO DROP OBS_PEDIDO;\n");
    {
        ScriptedDialogs dialogs;
        TDM dm(older.Exe(), {});
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{kUpgradeFailed});
        EXPECT_TRUE(dm.CONEXAO.Connected());
        EXPECT_TRUE(dm.QRYUSUARIO.Active());
        EXPECT_TRUE(dm.MEMTIPOITEM.Active());
    }
    Schema s = ReadSchema(older.file);
    auto& cols = s.columns["NOTA_ITEM"];
    bool added = false;
    for (auto& c : cols) added = added || c.rfind("ICMS_VALOR_DIFOPER ", 0) == 0;
    EXPECT_FALSE(added);
}

// Notes that already share a number are reported and keep the unique index
// from being made; once they are mended the next start makes it.
TEST(SchemaUpgrade, NotesSharingANumberAreReportedInsteadOfFailing) {
    std::string notes;
    for (int id : {1, 2})
        notes += "INSERT INTO NOTA (ID, DATA_CADASTRO, ATIVO, SITUACAO, EMITENTE_DOCUMENTO, EMITENTE_IE, CODIGO_UF, "
                 "CODIGO_NOTA, CFOP1, NATUREZA_OPERACAO, MODELO, SERIE, NUMERO, DATA_EMISSAO, HORA_EMISSAO, ES, "
                 "CODIGO_DESTINO, CODIGO_IMPRESSAO, CODIGO_EMISSAO, DIGITO_VERIFICA, CODIGO_AMBIENTE, "
                 "CODIGO_FINALIDADE, CODIGO_CONSFINAL, CODIGO_PRESENCA, CODIGO_FRETE, TOTAL_ICMS_VALOR_BASE, "
                 "TOTAL_ICMS_VALOR, TOTAL_ICMS_VALOR_DESON, TOTAL_ICMSST_VALOR_BASE, TOTAL_ICMSST_VALOR, "
                 "TOTAL_VALOR_ITENS, TOTAL_VALOR_FRETE, TOTAL_VALOR_OUTRO, TOTAL_VALOR_SEGURO, TOTAL_VALOR_DESCONTO, "
                 "TOTAL_PIS_VALOR, TOTAL_COFINS_VALOR, TOTAL_IPI_VALOR, TOTAL_FCP_VALOR, TOTAL_FCPST_VALOR, "
                 "TOTAL_FCPSTRET_VALOR, TOTAL_TRIBUTOS_VALOR, VALOR_TOTAL_NOTA, VALOR_ENTRADA, EMITENTE_UF, "
                 "EMITENTE_ID_CIDADE, EMITENTE_CRT) SELECT " + std::to_string(id) +
                 ", '2024-01-01 10:00', 'S', 'N', '11222333000181', '1', '43', '00000001', '5102', 'VENDA', 55, 1, "
                 "7, '2024-01-01', '10:00', 'S', '1', '1', '1', '0', '2', '1', '0', '0', '0', 0, 0, 0, 0, 0, 0, 0, "
                 "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'RS', MIN(ID), '1' FROM CIDADE;\n";
    OlderDatabase older(notes);
    {
        ScriptedDialogs dialogs;
        TDM dm(older.Exe(), {});
        ASSERT_TRUE(dm.CONEXAO.Connected());
        const std::vector<std::string> texts = dialogs.Texts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(),
                  "Existem Notas com a mesma numeração; o índice único de numeração não foi criado.\r\n"
                  "Corrija as notas abaixo:\r\nEmitente 11222333000181 Modelo 55 Série 1 Número 7: 2 notas");
        EXPECT_TRUE(dm.QRYUSUARIO.Active());
        dm.QRYALTERABD2.SQL.Clear();
        dm.QRYALTERABD2.SQL.Add("UPDATE NOTA SET NUMERO = 8 WHERE ID = 2");
        dm.QRYALTERABD2.ExecSQL();
        dm.CommitRetaining();
    }
    ScriptedDialogs dialogs;
    TDM dm(older.Exe(), {});
    EXPECT_TRUE(dialogs.shown.empty());
    dm.QRYALTERABD2.SQL.Clear();
    dm.QRYALTERABD2.SQL.Add("UPDATE NOTA SET NUMERO = 7 WHERE ID = 2");
    EXPECT_ANY_THROW(dm.QRYALTERABD2.ExecSQL());
}

// Bradesco's company code was typed twice, as its code (CNAB 400) and as its
// convênio (CNAB 240): the upgrade keeps one, in the code both layouts now
// write, the one of the layout the bank wrote; other banks keep their convênio.
TEST(SchemaUpgrade, BradescosConvenioBecomesItsOneCompanyCode) {
    // a database that took the bank settings' columns, and not this step
    std::string banks = "ALTER TABLE BANCO ADD CEDENTE_CODIGO VARCHAR(20);\nALTER TABLE BANCO ADD CONVENIO VARCHAR(20);\n"
                        "ALTER TABLE BANCO ADD CODIGO_TRANSMISSAO VARCHAR(20);\nALTER TABLE BANCO ADD MODALIDADE "
                        "VARCHAR(10);\nALTER TABLE BANCO ADD OPERACAO VARCHAR(20);\nALTER TABLE BANCO ADD "
                        "LAYOUT_REMESSA VARCHAR(3);\n";
    const struct {
        int id;
        const char* bacen;
        const char* codigo;
        const char* convenio;
        const char* layout;
    } rows[] = {{101, "237", "NULL", "'4567890'", "'400'"},
                {102, "274", "'12345'", "'7654321'", "'240'"},
                {103, "237", "'1111'", "'2222'", "'400'"},
                {104, "001", "NULL", "'1234567'", "'400'"}};
    for (const auto& r : rows)
        banks += "INSERT INTO BANCO (ID, DATA_CADASTRO, ATIVO, CODIGO_BACEN, NOME, CEDENTE_CODIGO, CONVENIO, "
                 "LAYOUT_REMESSA) VALUES (" + std::to_string(r.id) + ", '2024-01-01 10:00', 'S', '" + r.bacen +
                 "', 'BANCO', " + r.codigo + ", " + r.convenio + ", " + r.layout + ");\n";
    OlderDatabase older(banks);
    for (int start = 0; start < 2; ++start) {  // a second start finds nothing left to move
        ScriptedDialogs dialogs;
        TDM dm(older.Exe(), {});
        ASSERT_TRUE(dm.CONEXAO.Connected());
        for (const std::string& text : dialogs.Texts()) EXPECT_NE(text, kUpgradeFailed);
    }
    Connection c;
    c.DatabaseName = older.file.string();
    c.Open();
    std::vector<std::string> got;
    for (auto& r : Rows(c, "SELECT CODIGO_BACEN || ' ' || COALESCE(CEDENTE_CODIGO, '-') || ' ' || "
                           "COALESCE(CONVENIO, '-') FROM BANCO WHERE ID > 100 ORDER BY ID"))
        got.push_back(r[0].AsString());
    c.Close();
    EXPECT_EQ(got, (std::vector<std::string>{"237 4567890 -", "274 7654321 -", "237 1111 -", "001 - 1234567"}));
}

// Two stations that rebuilt one item's month at once left two balance rows of
// it: the upgrade keeps the first, the one every rebuild since has rewritten,
// and the database refuses a second one from then on.
TEST(SchemaUpgrade, DuplicateBalancesOfAMonthBecomeOneAndASecondIsRefused) {
    auto balance = [](int id, int item, int month, const char* saldo, const char* ativo) {
        return "INSERT INTO ESTOQUE_SALDO (ID, DATA_CADASTRO, ATIVO, ID_ITEM, ANO, MES, SALDO, VALOR_CUSTO_MEDIO) "
               "VALUES (" + std::to_string(id) + ", '2024-03-31 23:00', '" + ativo + "', " + std::to_string(item) +
               ", 2024, " + std::to_string(month) + ", " + saldo + ", 1);\n";
    };
    OlderDatabase older("DROP INDEX UNQ_ESTOQUE_SALDO_MES;\n" + balance(7, 1, 3, "552", "S") +
                        balance(8, 1, 3, "20", "S") + balance(9, 1, 3, "20", "S") + balance(10, 1, 4, "5", "S") +
                        balance(11, 1, 3, "50", "N") + balance(12, 1, 3, "60", "N"));
    {
        ScriptedDialogs dialogs;
        TDM dm(older.Exe(), {});
        ASSERT_TRUE(dm.CONEXAO.Connected());
    }
    Connection c;
    c.DatabaseName = older.file.string();
    c.Open();
    std::vector<std::string> kept;
    for (auto& r : Rows(c, "SELECT ID, MES, ATIVO, CAST(SALDO AS INTEGER) FROM ESTOQUE_SALDO ORDER BY ID"))
        kept.push_back(r[0].AsString() + " " + r[1].AsString() + " " + r[2].AsString() + " " + r[3].AsString());
    EXPECT_EQ(kept, (std::vector<std::string>{"7 3 S 552", "10 4 S 5", "11 3 N 50", "12 3 N 60"}))
        << "inactive rows are no balance and stay";
    Transaction tr(c);
    Query q(c, tr, "Q");
    const std::string again = balance(13, 1, 3, "1", "S");
    q.SQL.Add(again.substr(0, again.size() - 2));
    EXPECT_ANY_THROW(q.ExecSQL());
}
