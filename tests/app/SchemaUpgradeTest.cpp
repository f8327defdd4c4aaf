#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/DM.h"
#include "app/SchemaUpgradeSteps.h"
#include "platform/db/Script.h"
#include "platform/text/Strings.h"
#include "platform/zip/Zip.h"
#include "support/OlderDatabase.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDatabase.h"
#include "support/TempDir.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace qk::db;
using qk::app::TDM;
using qk::test::ScriptedDialogs;

namespace {

const char* const kUpgradeFailed = "ERRO ao executar atualizações do Banco de Dados!!";

std::vector<std::vector<Value>> Rows(Connection& c, const std::string& sql) {
    Transaction t(c);
    std::vector<std::vector<Value>> out;
    ExecuteStatement(t, ParseParams(sql), {}, nullptr, [&](std::vector<Value>&& r) { out.push_back(std::move(r)); });
    return out;
}

std::string Text(const Value& v) { return v.IsNull() ? "<null>" : qk::TrimRight(v.AsString()); }

// What the catalog holds, as read from the system tables, a set of lines a
// kind: names the engine makes up for unnamed keys, their indexes and the
// columns' own domains are left out, since they differ from one database to
// the next for the same schema.
using Catalog = std::map<std::string, std::set<std::string>>;

bool MadeUpName(const std::string& name) {
    return name.rfind("RDB$", 0) == 0 || name.rfind("INTEG_", 0) == 0;
}

Catalog ReadCatalog(const fs::path& file) {
    Connection c;
    c.DatabaseName = file.string();
    c.Open();
    Catalog cat;
    auto add = [&](const std::string& kind, const std::string& sql) {
        for (auto& r : Rows(c, sql)) {
            std::string line;
            for (auto& v : r) line += (line.empty() ? "" : " | ") + Text(v);
            cat[kind].insert(line);
        }
    };
    const std::string user = "COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0";
    add("relations",
        "SELECT TRIM(R.RDB$RELATION_NAME), COALESCE(R.RDB$RELATION_TYPE, 0), "
        "CAST(R.RDB$VIEW_SOURCE AS VARCHAR(8000)) FROM RDB$RELATIONS R WHERE " + user);
    add("columns",
        "SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
        "COALESCE(F.RDB$FIELD_SUB_TYPE, 0), F.RDB$FIELD_LENGTH, COALESCE(F.RDB$CHARACTER_LENGTH, 0), "
        "COALESCE(F.RDB$FIELD_SCALE, 0), COALESCE(F.RDB$FIELD_PRECISION, 0), COALESCE(F.RDB$CHARACTER_SET_ID, -1), "
        "COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID, 0), "
        "IIF(COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) = 1, 'NOT NULL', 'NULL'), "
        "CAST(COALESCE(RF.RDB$DEFAULT_SOURCE, F.RDB$DEFAULT_SOURCE) AS VARCHAR(2000)), "
        "CAST(F.RDB$COMPUTED_SOURCE AS VARCHAR(2000)), "
        "IIF(RF.RDB$FIELD_SOURCE STARTING WITH 'RDB$', '', TRIM(RF.RDB$FIELD_SOURCE)) "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME WHERE " + user);
    add("domains",
        "SELECT TRIM(RDB$FIELD_NAME), RDB$FIELD_TYPE, RDB$FIELD_LENGTH, COALESCE(RDB$FIELD_SCALE, 0), "
        "CAST(RDB$VALIDATION_SOURCE AS VARCHAR(2000)) FROM RDB$FIELDS "
        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$FIELD_NAME NOT STARTING WITH 'RDB$'");
    // an index by its table, columns or expression and kind; a named one by its name too
    std::map<std::string, std::string> indexes;
    for (auto& r : Rows(c,
                        "SELECT TRIM(I.RDB$INDEX_NAME), TRIM(I.RDB$RELATION_NAME), COALESCE(I.RDB$UNIQUE_FLAG, 0), "
                        "COALESCE(I.RDB$INDEX_TYPE, 0), COALESCE(I.RDB$INDEX_INACTIVE, 0), "
                        "COALESCE(CAST(I.RDB$EXPRESSION_SOURCE AS VARCHAR(2000)), ''), "
                        "(SELECT LIST(TRIM(S.RDB$FIELD_NAME), ',') FROM (SELECT S2.RDB$FIELD_NAME FROM "
                        "RDB$INDEX_SEGMENTS S2 WHERE S2.RDB$INDEX_NAME = I.RDB$INDEX_NAME ORDER BY "
                        "S2.RDB$FIELD_POSITION) S) "
                        "FROM RDB$INDICES I JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = I.RDB$RELATION_NAME "
                        "WHERE " + user)) {
        const std::string name = Text(r[0]);
        indexes[name] = (MadeUpName(name) ? std::string() : name + " ") + "on " + Text(r[1]) + " (" +
                        Text(r[6]) + Text(r[5]) + ") unique " + Text(r[2]) + " desc " + Text(r[3]) +
                        " inactive " + Text(r[4]);
        cat["indexes"].insert(indexes[name]);
    }
    for (auto& r : Rows(c,
                        "SELECT TRIM(RC.RDB$CONSTRAINT_NAME), TRIM(RC.RDB$CONSTRAINT_TYPE), "
                        "TRIM(RC.RDB$RELATION_NAME), TRIM(RC.RDB$INDEX_NAME), TRIM(RF.RDB$CONST_NAME_UQ), "
                        "TRIM(RF.RDB$UPDATE_RULE), TRIM(RF.RDB$DELETE_RULE), "
                        "(SELECT TRIM(U.RDB$INDEX_NAME) FROM RDB$RELATION_CONSTRAINTS U "
                        "WHERE U.RDB$CONSTRAINT_NAME = RF.RDB$CONST_NAME_UQ) "
                        "FROM RDB$RELATION_CONSTRAINTS RC "
                        "LEFT JOIN RDB$REF_CONSTRAINTS RF ON RF.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME "
                        "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RC.RDB$RELATION_NAME "
                        "WHERE RC.RDB$CONSTRAINT_TYPE <> 'NOT NULL' AND " + user)) {
        const std::string name = Text(r[0]);
        std::string line = (MadeUpName(name) ? std::string() : name + " ") + Text(r[1]) + " on " + Text(r[2]) +
                           " index [" + indexes[Text(r[3])] + "]";
        if (!r[4].IsNull())
            line += " references [" + indexes[Text(r[7])] + "] update " + Text(r[5]) + " delete " + Text(r[6]);
        cat["constraints"].insert(line);
    }
    add("checks",
        "SELECT DISTINCT TRIM(RC.RDB$RELATION_NAME), CAST(T.RDB$TRIGGER_SOURCE AS VARCHAR(8000)) "
        "FROM RDB$RELATION_CONSTRAINTS RC JOIN RDB$CHECK_CONSTRAINTS CC "
        "ON CC.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME "
        "JOIN RDB$TRIGGERS T ON T.RDB$TRIGGER_NAME = CC.RDB$TRIGGER_NAME WHERE RC.RDB$CONSTRAINT_TYPE = 'CHECK'");
    add("generators",
        "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    add("triggers",
        "SELECT TRIM(T.RDB$TRIGGER_NAME), TRIM(T.RDB$RELATION_NAME), T.RDB$TRIGGER_TYPE, "
        "T.RDB$TRIGGER_SEQUENCE, COALESCE(T.RDB$TRIGGER_INACTIVE, 0), "
        "CAST(T.RDB$TRIGGER_SOURCE AS VARCHAR(8000)) FROM RDB$TRIGGERS T "
        "WHERE COALESCE(T.RDB$SYSTEM_FLAG, 0) = 0 AND NOT EXISTS (SELECT 1 FROM RDB$CHECK_CONSTRAINTS CC "
        "WHERE CC.RDB$TRIGGER_NAME = T.RDB$TRIGGER_NAME)");
    add("procedures",
        "SELECT TRIM(RDB$PROCEDURE_NAME), CAST(RDB$PROCEDURE_SOURCE AS VARCHAR(8000)) FROM RDB$PROCEDURES "
        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    add("exceptions",
        "SELECT TRIM(RDB$EXCEPTION_NAME), RDB$MESSAGE FROM RDB$EXCEPTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    c.Close();
    return cat;
}

// The lines only one side holds, kind by kind: empty when both are the same.
std::string Differences(const Catalog& expected, const Catalog& got) {
    std::string out;
    std::set<std::string> kinds;
    for (auto& [k, _] : expected) kinds.insert(k);
    for (auto& [k, _] : got) kinds.insert(k);
    const std::set<std::string> none;
    for (auto& k : kinds) {
        const auto& e = expected.count(k) ? expected.at(k) : none;
        const auto& g = got.count(k) ? got.at(k) : none;
        for (auto& line : e)
            if (!g.count(line)) out += k + " missing: " + line + "\n";
        for (auto& line : g)
            if (!e.count(line)) out += k + " extra: " + line + "\n";
    }
    return out;
}

// Every row of every table, each row its columns by name; the generators
// with their values as one more table.
struct TableRows {
    std::vector<std::string> columns;
    std::vector<std::map<std::string, std::string>> rows;
};
using Tables = std::map<std::string, TableRows>;
const char* const kGenerators = "(generators)";

Tables ReadTables(const fs::path& file) {
    Connection c;
    c.DatabaseName = file.string();
    c.Open();
    Tables tables;
    for (auto& r : Rows(c,
                        "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF "
                        "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                        "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL ORDER BY 1, 2"))
        tables[Text(r[0])].columns.push_back(Text(r[1]));
    for (auto& [table, t] : tables) {
        std::string sql;
        for (auto& col : t.columns) sql += (sql.empty() ? "SELECT " : ", ") + col;
        for (auto& r : Rows(c, sql + " FROM " + table)) {
            auto& row = t.rows.emplace_back();
            for (size_t i = 0; i < t.columns.size(); ++i) row[t.columns[i]] = Text(r[i]);
        }
    }
    auto& gens = tables[kGenerators];
    gens.columns = {"NOME", "VALOR"};
    for (auto& r : Rows(c, "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"))
        gens.rows.push_back({{"NOME", Text(r[0])},
                             {"VALOR", Text(Rows(c, "SELECT GEN_ID(" + Text(r[0]) + ", 0) FROM RDB$DATABASE")[0][0])}});
    c.Close();
    return tables;
}

// The rows as lines of the columns `keep` takes, a table a kind.
Catalog Lines(const Tables& tables, const std::function<bool(const std::string&, const std::string&)>& keep) {
    Catalog out;
    for (auto& [table, t] : tables) {
        auto& set = out[table];
        set.insert("(" + std::to_string(t.rows.size()) + " linhas)");
        for (auto& row : t.rows) {
            std::string line;
            for (auto& [col, value] : row)
                if (keep(table, col)) line += col + "=" + value + " ";
            set.insert(line);
        }
    }
    return out;
}

Catalog ReadRows(const fs::path& file) {
    return Lines(ReadTables(file), [](const std::string&, const std::string&) { return true; });
}

using qk::test::OlderDatabase;

fs::path NewDatabase(const qk::test::TempDir& scratch) {
    qk::UnzipAll(qk::test::ProgramDir() / "BD_VAZIO.ZIP", scratch.path(), qk::kNoUnpackLimits);
    return scratch / "BD_VAZIO.FDB";
}

// The commits a start's upgrade makes, each by its step and last statement;
// with `stopAfter`, the start is stopped right after that many, as a program
// ended there would be.
struct StatementCounter {
    int count = 0;
    int stopAfter = 0;
    std::vector<std::string> ran;
    explicit StatementCounter(int stop = 0) : stopAfter(stop) {}
    // What a start is given to watch its upgrade with.
    qk::app::UpgradeObserver Observer() {
        return [this](int step, const std::string& sql) {
            ran.push_back(std::to_string(step) + ": " + sql);
            if (++count == stopAfter) throw std::runtime_error("parada do teste");
        };
    }
};

// The older database with two stations' balances of one month, so that the
// merge has rows to remove.
std::string DuplicateBalances() {
    std::string sql;
    for (int id : {7, 8, 9})
        sql += "INSERT INTO ESTOQUE_SALDO (ID, DATA_CADASTRO, ATIVO, ID_ITEM, ANO, MES, SALDO, VALOR_CUSTO_MEDIO) "
               "VALUES (" + std::to_string(id) + ", '2024-03-31 23:00', 'S', 1, 2024, 3, " + std::to_string(id * 10) +
               ", 1);\n";
    return sql;
}

}  // namespace

TEST(SchemaUpgrade, OlderDatabaseReachesTheCurrentSchemaWithItsRowsIntact) {
    OlderDatabase older;
    const Tables before = ReadTables(older.file);
    {
        ScriptedDialogs dialogs;
        StatementCounter counter;
        TDM dm(older.Exe(), {}, counter.Observer());
        ASSERT_TRUE(dm.CONEXAO.Connected());
        // the older database holds nothing any step makes: every schema statement runs, once, in its
        // order, and is committed, but for the columns a table of an earlier step was made with and the
        // drop of an index only an earlier version of the upgrade made
        const std::vector<std::string> madeBefore = {
            "10: ALTER TABLE CAIXA ADD ID_NOTA INTEGER", "10: ALTER TABLE CAIXA ADD ID_PEDIDO INTEGER",
            "20: ALTER TABLE BOLETO_REMESSA ADD CEDENTE_CODIGO VARCHAR(20)",
            "21: ALTER TABLE BOLETO_TITULO ADD VALOR_MULTA    DOUBLE PRECISION ",
            "45: DROP INDEX UNQ_ESTOQUE_SALDO_MES"};
        std::vector<std::string> makers, skipped;
        for (const auto& step : qk::app::UpgradeSteps())
            for (const auto& declared : step.statements)
                for (const auto& planned : qk::app::PlanStatement(declared)) {
                    if (planned.onRows) continue;
                    const std::string named = std::to_string(step.number) + ": " + planned.sql;
                    (std::count(madeBefore.begin(), madeBefore.end(), named) ? skipped : makers).push_back(named);
                }
        EXPECT_EQ(skipped, madeBefore);
        EXPECT_EQ(counter.ran, makers);
        EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{
                                       "criou novas tabelas para emissão de boleto bancário...",
                                       "Atualizou tabela de condutores...",
                                       "Atualizou tabela de veículos...",
                                       "Atualizou tabela de Manifesto!\r\nData de início da viagem",
                                   }));
        EXPECT_TRUE(dm.QRYUSUARIO.Active());
    }

    // the whole catalog of a new database, CAIXA's keys among it
    qk::test::TempDir scratch;
    const Catalog current = ReadCatalog(NewDatabase(scratch));
    ASSERT_GT(current.at("columns").size(), 200u);
    ASSERT_TRUE(current.at("constraints").count(
        "FK_CAIXA_PEDIDO FOREIGN KEY on CAIXA index [FK_CAIXA_PEDIDO on CAIXA (ID_PEDIDO) unique 0 desc 0 inactive 0] "
        "references [PK_PEDIDO on PEDIDO (ID) unique 1 desc 0 inactive 0] update RESTRICT delete RESTRICT"));
    ASSERT_TRUE(current.at("constraints").count(
        "FK_CAIXA_NOTA FOREIGN KEY on CAIXA index [FK_CAIXA_NOTA on CAIXA (ID_NOTA) unique 0 desc 0 inactive 0] "
        "references [PK_NOTA on NOTA (ID) unique 1 desc 0 inactive 0] update RESTRICT delete RESTRICT"));
    const Catalog upgraded = ReadCatalog(older.file);
    EXPECT_EQ(Differences(current, upgraded), "");

    // every row the older database held is there, in the columns it had, but
    // for the journey start that turned from an integer into a date; the
    // generators it had keep their values
    const Tables after = ReadTables(older.file);
    Tables kept;
    for (auto& [table, t] : before) {
        ASSERT_TRUE(after.count(table)) << table;
        kept[table] = after.at(table);
        if (table == kGenerators)
            std::erase_if(kept[table].rows, [&](const auto& row) {
                return std::none_of(t.rows.begin(), t.rows.end(),
                                    [&](const auto& r) { return r.at("NOME") == row.at("NOME"); });
            });
    }
    auto olderColumn = [&](const std::string& table, const std::string& column) {
        const auto& cols = before.at(table).columns;
        return std::find(cols.begin(), cols.end(), column) != cols.end() &&
               !(table == "MANIFESTO" && column == "DATA_INIVIAGEM");
    };
    EXPECT_EQ(Differences(Lines(before, olderColumn), Lines(kept, olderColumn)), "");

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

    struct Fill {
        const char* sql;
        const char* value;
    } fills[] = {
        {"SELECT DISTINCT MOVIMENTA_CAIXA_AVISTA FROM FORMA_PAGAMENTO", "N"},
        {"SELECT DISTINCT NFE_INFORMA_VOLUME FROM UNIDADE_MEDIDA", "N"},
        {"SELECT DISTINCT DECIMAIS_QUANTIDADE FROM UNIDADE_MEDIDA", "0"},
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
    StatementCounter counter;
    TDM dm(older.Exe(), {}, counter.Observer());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(counter.ran, std::vector<std::string>{});
}

TEST(SchemaUpgrade, TemplateDatabaseIsAlreadyCurrent) {
    qk::test::TempDir dir;
    fs::copy_file(qk::test::ProgramDir() / "Instalacao.ini", dir / "Instalacao.ini");
    qk::UnzipAll(qk::test::ProgramDir() / "BD_VAZIO.ZIP", dir.path(), qk::kNoUnpackLimits);
    fs::rename(dir / "BD_VAZIO.FDB", dir / "BANCODEDADOS.FDB");
    const Catalog before = ReadCatalog(dir / "BANCODEDADOS.FDB");
    {
        ScriptedDialogs dialogs;
        StatementCounter counter;
        TDM dm((dir / "qk52").string(), {}, counter.Observer());
        EXPECT_TRUE(dialogs.shown.empty());
        EXPECT_EQ(counter.ran, std::vector<std::string>{});
    }
    EXPECT_EQ(Differences(before, ReadCatalog(dir / "BANCODEDADOS.FDB")), "");
}

// The older database with duplicate balances, and what an upgrade that was
// never stopped makes of it: its commits, its catalog and its rows. The
// tests below stop copies of it and compare what the next start leaves.
class StoppedUpgrade : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        older_ = new OlderDatabase(DuplicateBalances());
        qk::test::TempDir reference;
        Copy(reference);
        ScriptedDialogs dialogs;
        StatementCounter counter;
        {
            TDM dm((reference / "qk52").string(), {}, counter.Observer());
        }
        for (auto& text : dialogs.Texts()) EXPECT_EQ(text.find(kUpgradeFailed), std::string::npos) << text;
        whole_ = new std::vector<std::string>(counter.ran);
        schema_ = new Catalog(ReadCatalog(reference / "BANCODEDADOS.FDB"));
        rows_ = new Catalog(ReadRows(reference / "BANCODEDADOS.FDB"));
    }
    static void TearDownTestSuite() {
        delete older_;
        delete whole_;
        delete schema_;
        delete rows_;
    }
    // A program folder holding the older database as it was before any start.
    static void Copy(const qk::test::TempDir& folder) {
        fs::copy_file(older_->file, folder / "BANCODEDADOS.FDB");
        fs::copy_file(older_->dir / "Instalacao.ini", folder / "Instalacao.ini");
    }
    static void ExpectAsNeverStopped(const qk::test::TempDir& folder) {
        EXPECT_EQ(Differences(*schema_, ReadCatalog(folder / "BANCODEDADOS.FDB")), "");
        EXPECT_EQ(Differences(*rows_, ReadRows(folder / "BANCODEDADOS.FDB")), "");
    }
    // A start of the program in `folder` that stops itself where the arguments say (the stopping
    // child's: step, statement and, for a kill later into the next one, microseconds); its wait status.
    static int StoppedStart(const qk::test::TempDir& folder, std::vector<std::string> args) {
        const std::string exe = (folder / "qk52").string();
        std::vector<char*> argv{const_cast<char*>(QK_UPGRADE_STOP), const_cast<char*>(exe.c_str())};
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        int status = 0;
        EXPECT_EQ(posix_spawn(&pid, QK_UPGRADE_STOP, nullptr, nullptr, argv.data(), environ), 0);
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        return status;
    }
    // The next start finishes the upgrade without a word, as one never stopped would have left it.
    static void ExpectNextStartFinishes(const qk::test::TempDir& folder) {
        {
            ScriptedDialogs dialogs;
            TDM dm((folder / "qk52").string(), {});
            ASSERT_TRUE(dm.CONEXAO.Connected());
            for (auto& text : dialogs.Texts()) EXPECT_EQ(text.find(kUpgradeFailed), std::string::npos) << text;
        }
        ExpectAsNeverStopped(folder);
    }
    static OlderDatabase* older_;
    static std::vector<std::string>* whole_;
    static Catalog* schema_;
    static Catalog* rows_;
};
OlderDatabase* StoppedUpgrade::older_ = nullptr;
std::vector<std::string>* StoppedUpgrade::whole_ = nullptr;
Catalog* StoppedUpgrade::schema_ = nullptr;
Catalog* StoppedUpgrade::rows_ = nullptr;

// A start stopped right after any statement of its upgrade leaves the next
// start to finish it: each start of this chain is stopped after the first
// commit it makes, until one has nothing left to do; the database then
// holds what an upgrade that was never stopped leaves, schema and rows.
TEST_F(StoppedUpgrade, AStartStoppedAfterAnyStatementIsFinishedByTheNext) {
    ASSERT_GT(whole_->size(), 100u);
    qk::test::TempDir folder;
    Copy(folder);
    std::vector<std::string> chain;
    for (size_t start = 0; start < 2 * whole_->size(); ++start) {
        ScriptedDialogs dialogs;
        StatementCounter counter(1);
        {
            TDM dm((folder / "qk52").string(), {}, counter.Observer());
            ASSERT_TRUE(dm.CONEXAO.Connected());
        }
        // the only failure a start shows is its own stop
        for (auto& text : dialogs.Texts()) {
            if (text.find(kUpgradeFailed) != std::string::npos) {
                ASSERT_NE(text.find("parada do teste"), std::string::npos) << "start " << start << ": " << text;
            }
        }
        if (counter.ran.empty()) break;
        chain.push_back(counter.ran[0]);
    }
    // one commit a start, each the one an upgrade never stopped makes next: nothing made twice, nothing skipped
    EXPECT_EQ(chain, *whole_);
    ExpectAsNeverStopped(folder);
}

// The same with the program killed: the engine finds the attachment of a
// dead process, and the next start finishes the step it was killed in.
TEST_F(StoppedUpgrade, AKilledStartIsFinishedByTheNext) {
    // step and statement of it after which the program dies
    const struct {
        int step;
        int statement;
    } kills[] = {
        {19, 1},  // the boleto tables' first generator, before their tables
        {41, 1},  // BANCO's first column of the bank settings, before the others
        {7, 1},   // a column added for its first value, before the value
        {33, 2},  // the journey start's date column, its values still in the integer one
    };
    for (const auto& kill : kills) {
        SCOPED_TRACE("passo " + std::to_string(kill.step) + ", comando " + std::to_string(kill.statement));
        qk::test::TempDir folder;
        Copy(folder);
        const int status = StoppedStart(folder, {std::to_string(kill.step), std::to_string(kill.statement)});
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the program was not killed there";
        ExpectNextStartFinishes(folder);
    }
}

// Killed while the engine makes a table, its pages registered and the table
// not committed, the program leaves the engine to give the next table made
// the same number and fail its first index: the next start makes the table
// all the same. The kill comes later into the statement at each try, until
// one leaves such pages on disk.
TEST_F(StoppedUpgrade, AStartKilledWhileItMakesATableIsFinishedByTheNext) {
    const struct {
        int step;
        int statement;  // the one before the table
    } tables[] = {
        {11, 2},  // PEDIDO_PAGAMENTO, keyed to PEDIDO and FORMA_PAGAMENTO
    };
    for (const auto& table : tables) {
        SCOPED_TRACE("passo " + std::to_string(table.step) + ", depois do comando " + std::to_string(table.statement));
        qk::test::TempDir folder;
        bool halfMade = false;
        // the kill is moved on a millisecond at a time until it comes after the table is made, then back
        // by halves between the last too early and the first too late: the moment is found however
        // fast the machine makes tables
        int early = -1, late = -1;  // microseconds
        for (int after = 0, tries = 0; tries < 120 && !halfMade && (late < 0 || late - early > 1); ++tries,
                 after = late < 0 ? after + 1000 : (early + late) / 2) {
            fs::remove(folder / "BANCODEDADOS.FDB");
            fs::remove(folder / "Instalacao.ini");
            Copy(folder);
            const int status = StoppedStart(
                folder, {std::to_string(table.step), std::to_string(table.statement), std::to_string(after)});
            if (WIFEXITED(status) && WEXITSTATUS(status) == 4) {
                late = after;
                continue;
            }
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the program was not killed there";
            Connection c;
            c.DatabaseName = (folder / "BANCODEDADOS.FDB").string();
            c.Open();
            halfMade = Rows(c, "SELECT COUNT(*) FROM RDB$PAGES P WHERE NOT EXISTS (SELECT 1 FROM RDB$RELATIONS R "
                               "WHERE R.RDB$RELATION_ID = P.RDB$RELATION_ID)")[0][0]
                           .AsInt64() > 0;
            c.Close();
            if (!halfMade) early = after;
        }
        ASSERT_TRUE(halfMade) << "the program was never killed while the table was being made";
        ExpectNextStartFinishes(folder);
    }
}

// A step that fails names itself and the statement it stopped at, at every
// start until the database is mended; nothing after it runs.
TEST(SchemaUpgrade, AFailingStepNamesItselfAndItsStatementAtEveryStart) {
    OlderDatabase older("ALTER TABLE PEDIDO DROP OBS_PEDIDO;\n");
    for (int start = 0; start < 2; ++start) {
        ScriptedDialogs dialogs;
        TDM dm(older.Exe(), {});
        ASSERT_EQ(dialogs.Texts().size(), 1u);
        EXPECT_EQ(dialogs.Texts()[0].rfind(std::string(kUpgradeFailed) +
                                               "\r\n\r\nPasso 1: ALTER TABLE PEDIDO ALTER OBS_PEDIDO TYPE "
                                               "VARCHAR(1000)\r\n",
                                           0),
                  0u)
            << dialogs.Texts()[0];
        EXPECT_EQ(dialogs.shown[0].kind, qk::ui::MsgKind::Error);
        EXPECT_TRUE(dm.CONEXAO.Connected());
        EXPECT_TRUE(dm.QRYUSUARIO.Active());
        EXPECT_TRUE(dm.MEMTIPOITEM.Active());
    }
    const Catalog s = ReadCatalog(older.file);
    EXPECT_FALSE(std::any_of(s.at("columns").begin(), s.at("columns").end(), [](const std::string& c) {
        return c.rfind("NOTA_ITEM.ICMS_VALOR_DIFOPER ", 0) == 0;
    }));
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
// holding what the item's movements make of the month before (whichever row
// had been rewritten last), and the database refuses a second one from then on.
TEST(SchemaUpgrade, DuplicateBalancesOfAMonthBecomeOneOfTheMovementsAndASecondIsRefused) {
    auto balance = [](int id, int item, int month, const char* saldo, const char* ativo) {
        return "INSERT INTO ESTOQUE_SALDO (ID, DATA_CADASTRO, ATIVO, ID_ITEM, ANO, MES, SALDO, VALOR_CUSTO_MEDIO) "
               "VALUES (" + std::to_string(id) + ", '2024-03-31 23:00', '" + ativo + "', " + std::to_string(item) +
               ", 2024, " + std::to_string(month) + ", " + saldo + ", 1);\n";
    };
    OlderDatabase older(balance(6, 1, 2, "40", "S") +
                        balance(7, 1, 3, "552", "S") + balance(8, 1, 3, "46", "S") + balance(9, 1, 3, "20", "S") +
                        balance(10, 1, 4, "5", "S") + balance(11, 1, 3, "50", "N") + balance(12, 1, 3, "60", "N") +
                        balance(13, 2, 3, "8", "S") + balance(14, 2, 3, "9", "S"));
    {
        // item 1's March: February's 40 at 1, then in and out
        Connection c;
        c.DatabaseName = older.file.string();
        c.Open();
        Transaction tr(c);
        Query q(c, tr, "Q");
        struct Move {
            const char *es, *day, *quantity, *value, *cfop, *ativo;
        } moves[] = {
            {"E", "2024-03-05", "7", "3", "'5102'", "S"},  // (40 x 1 + 7 x 3) / 47: the cost 1.2979
            {"E", "2024-03-06", "4", "9", "NULL", "S"},    // no CFOP: the cost stays
            {"S", "2024-03-20", "5", "2", "NULL", "S"},
            {"S", "2024-03-21", "100", "2", "NULL", "N"},  // deactivated
            {"E", "2024-04-02", "50", "1", "'5102'", "S"},  // April's
        };
        int id = 0;
        for (const Move& m : moves) {
            q.SQL.Clear();
            q.SQL.Add(qk::test::InsertRowSql(c, tr, "ESTOQUE_MOVIMENTO",
                                             {{"ID", std::to_string(++id)}, {"ID_ITEM", "1"}, {"ID_UNIDADE", "1"},
                                              {"ES", std::string("'") + m.es + "'"},
                                              {"ATIVO", std::string("'") + m.ativo + "'"},
                                              {"DATA_MOVIMENTO", std::string("'") + m.day + "'"},
                                              {"QUANTIDADE", m.quantity}, {"VALOR_UNITARIO", m.value},
                                              {"CFOP", m.cfop}}));
            q.ExecSQL();
        }
        tr.Commit();
        c.Close();
    }
    {
        ScriptedDialogs dialogs;
        TDM dm(older.Exe(), {});
        ASSERT_TRUE(dm.CONEXAO.Connected());
        for (const std::string& text : dialogs.Texts()) EXPECT_NE(text, kUpgradeFailed);
    }
    Connection c;
    c.DatabaseName = older.file.string();
    c.Open();
    std::vector<std::string> kept;
    for (auto& r : Rows(c, "SELECT ID, MES, ATIVO, CAST(SALDO AS INTEGER), CAST(VALOR_CUSTO_MEDIO * 10000 AS INTEGER) "
                           "FROM ESTOQUE_SALDO ORDER BY ID"))
        kept.push_back(r[0].AsString() + " " + r[1].AsString() + " " + r[2].AsString() + " " + r[3].AsString() + " " +
                       r[4].AsString());
    EXPECT_EQ(kept, (std::vector<std::string>{"6 2 S 40 10000", "7 3 S 46 12979", "10 4 S 5 10000", "11 3 N 50 10000",
                                              "12 3 N 60 10000", "13 3 S 0 0"}))
        << "inactive rows are no balance and stay; a single month is not rewritten; no month before and no "
           "movement make nothing";
    Transaction tr(c);
    Query q(c, tr, "Q");
    const std::string again = balance(15, 1, 3, "1", "S");
    q.SQL.Add(again.substr(0, again.size() - 2));
    EXPECT_ANY_THROW(q.ExecSQL());
}

// A database an earlier upgrade gave the month's index on the expression gets
// the stored key instead, as a new one has it; its balances keep their rows
// and the second active balance of a month is still refused.
TEST(SchemaUpgrade, TheMonthIndexOnTheExpressionBecomesTheStoredKey) {
    OlderDatabase older("CREATE UNIQUE INDEX UNQ_ESTOQUE_SALDO_MES ON ESTOQUE_SALDO COMPUTED BY (IIF(ATIVO = 'S', "
                        "CAST(ID_ITEM AS BIGINT) * 1000000 + ANO * 100 + MES, NULL));\n"
                        "INSERT INTO ESTOQUE_SALDO (ID, DATA_CADASTRO, ATIVO, ID_ITEM, ANO, MES, SALDO, VALOR_CUSTO_MEDIO) "
                        "VALUES (7, '2024-03-31 23:00', 'S', 1, 2024, 3, 12, 1);\n"
                        "INSERT INTO ESTOQUE_SALDO (ID, DATA_CADASTRO, ATIVO, ID_ITEM, ANO, MES, SALDO, VALOR_CUSTO_MEDIO) "
                        "VALUES (8, '2024-03-31 23:00', 'N', 1, 2024, 3, 30, 1);\n");
    {
        ScriptedDialogs dialogs;
        TDM dm(older.Exe(), {});
        ASSERT_TRUE(dm.CONEXAO.Connected());
        for (const std::string& text : dialogs.Texts()) EXPECT_EQ(text.find(kUpgradeFailed), std::string::npos) << text;
    }
    qk::test::TempDir scratch;
    EXPECT_EQ(Differences(ReadCatalog(NewDatabase(scratch)), ReadCatalog(older.file)), "");
    Connection c;
    c.DatabaseName = older.file.string();
    c.Open();
    std::vector<std::string> kept;
    for (auto& r : Rows(c, "SELECT ID, ATIVO, CAST(SALDO AS INTEGER), MES_ATIVO FROM ESTOQUE_SALDO ORDER BY ID"))
        kept.push_back(r[0].AsString() + " " + r[1].AsString() + " " + r[2].AsString() + " " + r[3].AsString());
    EXPECT_EQ(kept, (std::vector<std::string>{"7 S 12 1202403", "8 N 30 "}));
    Transaction tr(c);
    Query q(c, tr, "Q");
    q.SQL.Add("INSERT INTO ESTOQUE_SALDO (ID, DATA_CADASTRO, ATIVO, ID_ITEM, ANO, MES, SALDO, VALOR_CUSTO_MEDIO) "
              "VALUES (9, '2024-03-31 23:00', 'S', 1, 2024, 3, 1, 1)");
    EXPECT_ANY_THROW(q.ExecSQL());
}

// A start whose connection is cut in the middle of its upgrade (the server
// going down, an administrator ending it) says so and goes on, as any failed
// step does; the next start finishes what it left.
TEST_F(StoppedUpgrade, AStartWhoseConnectionIsCutSaysSoAndTheNextFinishes) {
    qk::test::TempDir folder;
    Copy(folder);
    {
        ScriptedDialogs dialogs;
        int commits = 0;
        const auto cutAtThird = [&](int, const std::string&) {
            if (++commits != 3) return;
            Connection other;
            other.DatabaseName = (folder / "BANCODEDADOS.FDB").string();
            other.Open();
            Transaction t(other);
            ExecuteStatement(t, ParseParams("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"),
                             {}, nullptr, nullptr);
            t.Commit();
        };
        {
            TDM dm((folder / "qk52").string(), {}, cutAtThird);
        }
        ASSERT_FALSE(dialogs.Texts().empty());
        EXPECT_EQ(dialogs.Texts()[0].rfind(kUpgradeFailed, 0), 0u) << dialogs.Texts()[0];
    }
    ExpectNextStartFinishes(folder);
}
