/*
 * Imports IBPT tax tables through a TDM, from a CSV on disk or from a zip archive, and checks what
 * lands in NCM_IBPT and what the data module keeps in memory. Each test gets its own program
 * folder and fresh database, seeded with one outdated row, 99999999, so a replaced table and an
 * untouched one can be told apart. The CSV text is put together from a header and generated rows
 * whose dates are counted from today. Failures are checked by their exception text, and then by
 * the old row still being there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/DM.h"
#include "platform/text/Format.h"
#include "platform/zip/Zip.h"
#include "support/LocalHttpServer.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDatabase.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using qk::app::TDM;
using qk::test::ScriptedDialogs;
using qk::test::TempDir;

namespace {

// Dates are relative to today because the import refuses a table whose validity has ended; a fixed
// date would make the tests fail once it passed.
std::string Day(int offset) { return qk::FormatDateTime("dd/mm/yyyy", qk::DateTime::Today().AddDays(offset)); }
// The same day as the integer the table and TDM use, yyyymmdd: 7 March 2025 gives 20250000 + 300 +
// 7 = 20250307.
int32_t IntDay(int offset) {
    auto d = qk::DateTime::Today().AddDays(offset);
    return d.Year() * 10000 + d.Month() * 100 + d.Day();
}

// Thirteen columns, the number a data line must have too; a line with six is refused further down.
const char* const kHeader = "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;"
                            "vigenciainicio;vigenciafim;chave;versao;fonte\r\n";

// Nothing is quoted here: a caller whose description holds a semicolon or quotes has to pass it
// already quoted, or the columns shift.
std::string Row(const std::string& code, const std::string& description, const std::string& nac,
                const std::string& end, const std::string& key = "A1B2C3", const std::string& version = "25.1.B") {
    // The fixed rates mix a decimal comma (6,10) with a decimal point (17.00), so each row also
    // shows that both are read.
    return code + ";;0;" + description + ";" + nac + ";6,10;17.00;0;" + Day(-10) + ";" + end + ";" + key + ";" +
           version + ";\"IBPT/empresometro.com.br\"\r\n";
}

// A program folder with a fresh database whose company user is in RS.
struct IbptFixture : ::testing::Test {
    // Members are destroyed in reverse order, so the data module goes first, while the dialogs and
    // the folder it works in still exist.
    TempDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<TDM> dm;

    // The template and the settings file must be in the folder before the TDM is built, because
    // its constructor creates the database and connects.
    void SetUp() override {
        fs::copy_file(qk::test::ProgramDir() / "BD_VAZIO.ZIP", dir / "BD_VAZIO.ZIP");
        // A placeholder address. The download tests write another one after the TDM exists, which
        // works because the address is read when a download starts.
        WriteInstallation("https://127.0.0.1:1");
        dm = std::make_unique<TDM>((dir / "qk52").string(), std::vector<std::string>{});
        ASSERT_TRUE(dm->CONEXAO.Connected());
        for (const std::string& sql : qk::test::ClearShippedRows()) Exec(sql);  // each test lists only its own rows
        // The city comes before the person and the person before the user, as each row refers to
        // the one before. The RS of this company is what the download later sends as its state.
        for (const char* sql : {
                 "INSERT INTO CIDADE (ID, ATIVO, NOME, UF) VALUES (4314902, 'S', 'PORTO ALEGRE', 'RS')",
                 "INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME, UF_CIDADE, "
                 "ID_CIDADE) VALUES (1, '2024-01-01 10:00', 'S', 'J', 'N', '11222333000181', 'LOJA', 'RS', 4314902)",
                 "INSERT INTO USUARIO (ID_PESSOA, DATA_CADASTRO, ATIVO, REGIME_TRIBUTARIO) "
                 "VALUES (1, '2024-01-01 10:00', 'S', 1)",
                 "INSERT INTO NCM_IBPT (CODIGO, DESCRICAO, VIGENCIA_FIM, CHAVE, VERSAO) "
                 "VALUES ('99999999', 'ANTIGA', 20200101, 'OLD', '19.0')",
                 "INSERT INTO CEST (ID, CODIGO_CEST, DESCRICAO) VALUES (1, '0300100', 'Agua mineral')",
             })
            Exec(sql);
        // The constructor opened this query while USUARIO was still empty, so it must be reopened
        // to see the company just inserted.
        dm->QRYUSUARIO.Close();
        dm->QRYUSUARIO.Open();
        // Drops the notice that the database was created, which belongs to the set-up and not to
        // the test.
        dialogs.shown.clear();
    }

    // Replaces the whole file, so the database password has to be written again along with the
    // address.
    void WriteInstallation(const std::string& ibptAddress) {
        qk::test::WriteFile(dir / "Instalacao.ini",
                            "[INSTALACAO]\r\nSENHA_BD_PADRAO=masterkey\r\nENDERECO_TABELA_IBPT=" + ibptAddress + "\r\n");
    }

    // Commits each statement, so a rollback during a later import cannot take the seeded rows with
    // it.
    void Exec(const std::string& sql) {
        dm->QRYALTERABD2.SQL.Clear();
        dm->QRYALTERABD2.SQL.Add(sql);
        dm->QRYALTERABD2.ExecSQL();
        dm->CommitRetaining();
    }

    // CODIGO -> the other columns as text, in the table's order.
    std::map<std::string, std::vector<std::string>> Table() {
        std::map<std::string, std::vector<std::string>> t;
        qk::db::Query q(dm->CONEXAO, dm->Trans, "Q");
        q.SQL.Add("SELECT * FROM NCM_IBPT");
        q.Open();
        for (; !q.Eof(); q.Next()) {
            // Starts at 1 to skip CODIGO, the map's key, so index 2 is the table's fourth column
            // (the description), 3 the national rate and 11 the source.
            std::vector<std::string> cols;
            for (int i = 1; i < q.FieldCount(); ++i) cols.push_back(q.Fields(i).AsString());
            t[q.FieldByName("CODIGO").AsString()] = cols;
        }
        return t;
    }

    std::string WriteTable(const std::string& content, const std::string& name = "tabela.csv") {
        qk::test::WriteFile(dir / name, content);
        return (dir / name).string();
    }

    // The text returned when nothing is raised matches no expected message, so an import that
    // wrongly succeeds fails the comparison.
    std::string ImportFailure(const std::string& path) {
        try {
            dm->ImportIbptCsv(path);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "(nenhuma falha)";
    }
};

TEST_F(IbptFixture, ImportReadsQuotedFieldsWithBlanksAndRefreshesTheValidity) {
    // The first row has a semicolon inside quotes, the second doubled quotes and a validity ending
    // today, which still counts as valid, and the third blanks without quotes. The empty line at
    // the end must not count as a short row.
    std::string file = std::string(kHeader) +
                       Row("01012100", "\"Cavalos reprodutores; de raça pura\"", "4.20", Day(30)) +
                       Row("22021000", "\"Água mineral \"\"com gás\"\"\"", "4,20", Day(0)) +
                       Row("84713012", "Máquinas portáteis de peso inferior", "15,5", Day(30)) + "\r\n";
    dm->ImportIbptCsv(WriteTable(file));

    auto t = Table();
    ASSERT_EQ(t.size(), 3u) << "the old table is replaced whole";
    // Descriptions are stored without accents: "raça" becomes "raca".
    EXPECT_EQ(t["01012100"][2], "Cavalos reprodutores; de raca pura");
    EXPECT_EQ(t["22021000"][2], "Agua mineral \"com gas\"");
    EXPECT_EQ(t["84713012"][2], "Maquinas portateis de peso inferior") << "blanks outside quotes stay in the field";
    // "4.20" and "4,20" are stored as the same number, which reads back as "4,2" without the
    // trailing zero.
    EXPECT_EQ(t["01012100"][3], "4,2");
    EXPECT_EQ(t["22021000"][3], "4,2");
    EXPECT_EQ(t["84713012"][3], "15,5");
    EXPECT_EQ(t["84713012"][11], "IBPT/empresometro.com.br");
    // The row ending today does not pull the validity down: the value kept is the one of the other
    // two rows.
    EXPECT_EQ(dm->IbptValidUntil, IntDay(30));
    EXPECT_EQ(dm->IbptKey, "A1B2C3");
    EXPECT_EQ(dm->IbptVersion, "25.1.B");

    // Lines are parted by a bare "\r". Rates always show two decimals here, so the stored 4.2
    // appears as 4,20, and the integer dates are turned back into dd/mm/yyyy.
    EXPECT_EQ(dm->DescribeNcmIbpt("01012100"),
              "Tabela NCM/IBPT - Lei 12.741/12:\r\r"
              "NCM : 01012100\r"
              "Descrição : Cavalos reprodutores; de raca pura\r"
              "Alíq.Nacional : 4,20\r"
              "Alíq.Import. : 6,10\r"
              "Alíq.Estadual : 17,00\r"
              "Alíq.Municipal : 0,00\r"
              "Início da Vigência: " + Day(-10) + "\r"
              "Fim da Vigência: " + Day(30) + "\r"
              "Chave: A1B2C3\r"
              "Versão : 25.1.B\r"
              "Fonte: IBPT/empresometro.com.br\r");
    // The seeded code went with the old table; an unknown code gives a text and does not raise.
    EXPECT_EQ(dm->DescribeNcmIbpt("99999999"), "NCM 99999999 Não foi Encontrado na Tabela IBPT");
}

TEST_F(IbptFixture, AFileThatFailsLeavesTheOldTableWhole) {
    struct Case {
        const char* what;
        std::string content;
        // Compared as a prefix only, so the case of the overlong key can leave the rest of the
        // text, after the line number, open.
        std::string message;
    } cases[] = {
        {"header only", kHeader, "A Tabela Selecionada não contém nenhum registro!"},
        {"empty file", "", "A Tabela Selecionada não contém nenhum registro!"},
        {"expired third line", std::string(kHeader) + Row("01012100", "A", "1", Day(5)) + Row("01012200", "B", "1", Day(-1)),
         "ERRO na linha 3:\r\rA Tabela Selecionada Está Desatualizada!\rData do FIM da Vigência encontrada: " + Day(-1) +
             "\rLinha Nº3"},
        {"empty rate", std::string(kHeader) + Row("01012100", "A", "", Day(5)),
         "ERRO na linha 2:\r\r'' não é um valor de ponto flutuante válido"},
        {"short line", std::string(kHeader) + "01012100;;0;A;1;2\r\n",
         "ERRO na linha 2:\r\rLinha com 6 campos; são esperados 13."},
        // Values no table can hold: the line is refused with its number.
        {"end of validity that is no day", std::string(kHeader) + Row("01012100", "A", "1", "31/02/2099"),
         "ERRO na linha 2:\r\rVIGENCIA_FIM: data inválida (31/02/2099)."},
        {"start of validity that is no day",
         std::string(kHeader) + Row("01012100", "A", "1", Day(5)) +
             "01012200;;0;B;1;2;3;4;32/01/2024;" + Day(5) + ";K;1;F\r\n",
         "ERRO na linha 3:\r\rVIGENCIA_INI: data inválida (32/01/2024)."},
        {"rate beyond any number", std::string(kHeader) + Row("01012100", "A", "1e308", Day(5)),
         "ERRO na linha 2:\r\rALIQNAC: alíquota inválida (1e308); deve estar entre 0 e 100."},
        {"negative rate", std::string(kHeader) + Row("01012100", "A", "-0,5", Day(5)),
         "ERRO na linha 2:\r\rALIQNAC: alíquota inválida (-0,5); deve estar entre 0 e 100."},
        {"rate over 100", std::string(kHeader) + Row("01012100", "A", "100,01", Day(5)),
         "ERRO na linha 2:\r\rALIQNAC: alíquota inválida (100,01); deve estar entre 0 e 100."},
        {"key longer than its column", std::string(kHeader) + Row("01012100", "A", "1", Day(5), "CHAVE-LONGA-DEMAIS"),
         "ERRO na linha 2:\r\r"},
    };
    // The old row was inserted after the TDM had started, so its validity and key are set by hand
    // to show that a failed import leaves them alone too.
    dm->IbptValidUntil = 20200101;
    dm->IbptKey = "OLD";
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string msg = ImportFailure(WriteTable(c.content));
        EXPECT_EQ(msg.substr(0, c.message.size()), c.message) << msg;
        auto t = Table();
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t.count("99999999"), 1u);
        EXPECT_EQ(dm->IbptValidUntil, 20200101);
        EXPECT_EQ(dm->IbptKey, "OLD");
    }
}

TEST_F(IbptFixture, CestDescriptions) {
    // An empty code is no lookup that failed: it gives an empty text, not the message for an
    // unknown code.
    EXPECT_EQ(dm->DescribeCest(""), "");
    EXPECT_EQ(dm->DescribeCest("0300100"), "0300100 Agua mineral");
    EXPECT_EQ(dm->DescribeCest("0300200"), "Código CEST 0300200 Não foi Encontrado na Tabela");
}

TEST_F(IbptFixture, DownloadFetchesTheStateArchiveOverHttpsAndImportsIt) {
    auto identity = qk::test::MakeSelfSignedIdentity(dir.path());
    fs::create_directory(dir / "origem");
    qk::test::WriteFile(dir / "origem" / "TabelaIBPTaxRS25.1.B.csv",
                        std::string(kHeader) + Row("01012100", "\"Cavalos vivos\"", "4.20", Day(30)));
    qk::ZipFiles(dir / "servido.zip", {dir / "origem" / "TabelaIBPTaxRS25.1.B.csv"});
    // The reply handler captures this by reference, so it is declared before the server and
    // outlives it.
    const std::string archive = qk::test::ReadFile(dir / "servido.zip");
    qk::test::LocalHttpServer server(
        [&](const qk::test::RecordedRequest&) {
            return qk::test::CannedReply(200, archive, {{"Content-Type", "application/zip"}});
        },
        identity);
    // The address ends with a slash here, yet the requested target must still start with a single
    // one.
    WriteInstallation(server.BaseUrl() + "/");
    qk::HttpOptions http;
    // The server's certificate is self-signed, so the client accepts it only when it is given in
    // the options.
    http.trustedCertificates = identity.certificate;

    // Returns only when the table is imported: the checks below follow without any waiting.
    dm->StartIbptDownload(http);

    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].target, "/faturamento/IBPT/novo_utf8.php?uf=RS");
    EXPECT_FALSE(fs::exists(dir / "IBPTRS_temp.zip"));
    EXPECT_FALSE(fs::exists(dir / "TabelaIBPTaxRS25.1.B.csv")) << "the table is read apart, not left beside the program";
    auto t = Table();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t["01012100"][2], "Cavalos vivos");
    EXPECT_EQ(dm->IbptValidUntil, IntDay(30));
}

// An archive from someone else's service: its first entry is read as the
// table and nothing else of it is written anywhere.
TEST_F(IbptFixture, OnlyTheFirstEntryOfTheArchiveIsReadAndNothingLandsBesideTheProgram) {
    const std::string table = std::string(kHeader) + Row("01012100", "\"Cavalos vivos\"", "4.20", Day(30));
    // A plain name, one that climbs out of the folder and one with a backslash and no .csv: the
    // entry is chosen by its place in the archive, whatever it is called.
    const std::string first[] = {"TabelaIBPTaxRS25.1.B.csv", "../../TabelaIBPTaxRS25.1.B.csv", "tabelas\\qk52"};
    fs::create_directory(dir / "fora");
    for (const std::string& name : first) {
        SCOPED_TRACE(name);
        std::map<std::string, std::string> before;
        // Contents are kept along with names, so an overwritten file shows as well as a new one.
        // The database is left out because the import does change it.
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().extension() != ".FDB" && e.is_regular_file())
                before[e.path().filename().string()] = qk::test::ReadFile(e.path());
        {
            qk::ZipArchive zip(dir / "fora" / "IBPTRS_temp.zip", qk::ZipArchive::Mode::Create);
            zip.AddBytes(name, table);
            // These names would hit files of the program folder if the other entries were unpacked
            // there; "../fora.txt" would land one folder above the place of unpacking.
            for (const char* program : {"qk52", "Instalacao.ini", "CONEXAO.ini", "ChaveAtualizacao.pem", "../fora.txt"})
                zip.AddBytes(program, "de outro");
            zip.Close();
        }
        // Runs the part that follows a download, without a server; it takes the folder and the
        // file name apart.
        dm->IbptDownloadCompleted((dir / "fora").string(), "IBPTRS_temp.zip");
        EXPECT_EQ(Table().size(), 1u);
        // On the first pass the old table also had one row, so it is this validity that shows the
        // new one was read.
        EXPECT_EQ(dm->IbptValidUntil, IntDay(30));
        std::map<std::string, std::string> after;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().extension() != ".FDB" && e.is_regular_file())
                after[e.path().filename().string()] = qk::test::ReadFile(e.path());
        EXPECT_EQ(after, before);
        EXPECT_TRUE(fs::is_empty(dir / "fora")) << "the archive is deleted, nothing unpacked beside it";
        EXPECT_FALSE(fs::exists(dir.path().parent_path() / "fora.txt"));
    }
}

TEST_F(IbptFixture, DownloadRefusesAPlainAddressAndReportsAnEmptyArchive) {
    WriteInstallation("http://127.0.0.1:9");
    try {
        dm->StartIbptDownload();
        // FAIL returns from the test without throwing, so the handler below sees only what the
        // download raised.
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "O endereço da Tabela IBPT precisa usar HTTPS: http://127.0.0.1:9");
    }
    try {
        // No archive was put in the program folder, so this is the message for a file that is
        // missing.
        dm->IbptDownloadCompleted(dm->BasePath, "IBPTRS_temp.zip");
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Arquivo Não encontrado!\r");
    }
    EXPECT_EQ(Table().size(), 1u);
}

}  // namespace
