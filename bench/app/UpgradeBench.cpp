// The first start of this version on a shop's older database, whose stock
// balances grow with its items and months: the upgrade should grow with them,
// not with their square. And the check every later start makes of a current
// database.
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/DM.h"
#include "bench/BenchRun.h"
#include "platform/zip/Zip.h"
#include "support/OlderDatabase.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

namespace {

using namespace qk;
namespace fs = std::filesystem;

// `items` products copied from the older rows' second one, each with a
// balance in every month of a year; every hundredth has a month that two
// stations rebuilt at once, for the upgrade to merge.
std::string Balances(int items) {
    if (items == 0) return {};
    const std::string n = std::to_string(items);
    return "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE M INTEGER; DECLARE B INTEGER = 1000; BEGIN "
           "WHILE (I < " + n + ") DO BEGIN "
           "INSERT INTO ESTOQUE_ITEM (ID, DATA_CADASTRO, ATIVO, CODIGO_PRODUTO, NOME, TIPO_ITEM, "
           "VALOR_UNITARIO_CUSTO, PERC_LUCRO, VALOR_UNITARIO_VENDA, VALOR_UNITARIO_PROMO, ID_UNIDADE, ID_GRUPO, "
           "ID_LOCAL, ORIGEM, NCM, ICMS_TRIBUTACAO, ICMS_ID_ALIQUOTA, ICMS_PERC_REDUC_BC, ICMS_PERC_DIFERIDO, "
           "ICMSST_ALIQUOTA, ICMSST_PERC_REDUC_BC, ICMSST_PERC_MVA, ICMSSTRET_VALOR_BASE, "
           "ICMSSTRET_ALIQUOTA_SUPORTADA, ICMSSTRET_VALOR_SUBSTITUTO, ICMSSTRET_VALOR, ICMSEFET_PERC_REDUC_BC, "
           "ICMSEFET_ALIQUOTA, FCP_ALIQUOTA, FCPST_ALIQUOTA, PIS_TRIBUTACAO, PIS_ALIQUOTA, COFINS_TRIBUTACAO, "
           "COFINS_ALIQUOTA, QTDE_SALDO_MINIMO, QTDE_SALDO_MAXIMO) SELECT 100 + : I, DATA_CADASTRO, ATIVO, "
           "'B' || : I, NOME, TIPO_ITEM, VALOR_UNITARIO_CUSTO, PERC_LUCRO, VALOR_UNITARIO_VENDA, "
           "VALOR_UNITARIO_PROMO, ID_UNIDADE, ID_GRUPO, ID_LOCAL, ORIGEM, NCM, ICMS_TRIBUTACAO, ICMS_ID_ALIQUOTA, "
           "ICMS_PERC_REDUC_BC, ICMS_PERC_DIFERIDO, ICMSST_ALIQUOTA, ICMSST_PERC_REDUC_BC, ICMSST_PERC_MVA, "
           "ICMSSTRET_VALOR_BASE, ICMSSTRET_ALIQUOTA_SUPORTADA, ICMSSTRET_VALOR_SUBSTITUTO, ICMSSTRET_VALOR, "
           "ICMSEFET_PERC_REDUC_BC, ICMSEFET_ALIQUOTA, FCP_ALIQUOTA, FCPST_ALIQUOTA, PIS_TRIBUTACAO, PIS_ALIQUOTA, "
           "COFINS_TRIBUTACAO, COFINS_ALIQUOTA, QTDE_SALDO_MINIMO, QTDE_SALDO_MAXIMO FROM ESTOQUE_ITEM WHERE ID = 2; "
           "M = 1; WHILE (M <= 12) DO BEGIN "
           "INSERT INTO ESTOQUE_SALDO (ID, DATA_CADASTRO, ATIVO, ID_ITEM, ANO, MES, SALDO, VALOR_CUSTO_MEDIO) "
           "VALUES (: B, '2023-12-31 23:00', 'S', 100 + : I, 2023, : M, : M, 1); B = B + 1; "
           "IF (MOD(: I, 100) = 0 AND : M = 6) THEN BEGIN "
           "INSERT INTO ESTOQUE_SALDO (ID, DATA_CADASTRO, ATIVO, ID_ITEM, ANO, MES, SALDO, VALOR_CUSTO_MEDIO) "
           "VALUES (: B, '2023-12-31 23:00', 'S', 100 + : I, 2023, : M, 99, 1); B = B + 1; END "
           "M = M + 1; END "
           "I = I + 1; END END;\n";
}

// Each start is of a fresh copy of the older database, copied outside the time.
void BM_UpgradeOlderDatabase(benchmark::State& state) {
    const int items = int(state.range(0));
    test::OlderDatabase older(Balances(items));
    test::TempDir folder;
    fs::copy_file(older.dir / "Instalacao.ini", folder / "Instalacao.ini");
    test::ScriptedDialogs dialogs;
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(older.file, folder / "BANCODEDADOS.FDB", fs::copy_options::overwrite_existing);
        dialogs.shown.clear();
        state.ResumeTiming();
        app::TDM dm((folder / "qk52").string(), {});
        state.PauseTiming();
        for (const std::string& text : dialogs.Texts())
            if (text.find("ERRO") != std::string::npos) state.SkipWithError(text.c_str());
        state.ResumeTiming();
    }
    state.counters["balances"] = double(items) * 12;
}
BENCHMARK(BM_UpgradeOlderDatabase)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// What every start of a current database does before it goes on.
void BM_CheckCurrentDatabase(benchmark::State& state) {
    test::TempDir folder;
    fs::copy_file(test::ProgramDir() / "Instalacao.ini", folder / "Instalacao.ini");
    UnzipAll(test::ProgramDir() / "BD_VAZIO.ZIP", folder.path(), kNoUnpackLimits);
    fs::rename(folder / "BD_VAZIO.FDB", folder / "BANCODEDADOS.FDB");
    test::ScriptedDialogs dialogs;
    app::TDM dm((folder / "qk52").string(), {});
    for (auto _ : state) dm.UpgradeSchema();
    if (!dialogs.shown.empty()) state.SkipWithError(dialogs.shown.front().text.c_str());
}
BENCHMARK(BM_CheckCurrentDatabase)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return qk::bench::RunBenchmarks(argc, argv);
}
