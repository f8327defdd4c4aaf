// The invoice engine on a real embedded database: a note built from its rows
// and signed, as every sale does before sending, with and without the schema
// validation; and the save that numbers it.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "bench/BenchRun.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "invoicing/NoteFixture.h"
#include "platform/db/Script.h"
#include "platform/ini/IniFile.h"
#include "support/TempDir.h"

namespace {

using namespace qk;

// The invoice tests' company, series and products, outside a test.
struct Shop : test::NoteFixture {
    Shop() {
        SetUp();
        UseAuthority();
        Exec("INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME, UF_CIDADE, "
             "ID_CIDADE, ID_PAIS, IE_INDICADOR, CEP, ENDERECO, ENDER_NUMERO, ENDER_BAIRRO) VALUES (2, "
             "'2024-01-01 10:00', 'S', 'F', 'N', '52998224725', 'CLIENTE GAUCHO', 'RS', 4314902, 1058, '9', "
             "'90010000', 'RUA DA PRAIA', '5', 'CENTRO')");
    }
    ~Shop() override { TearDown(); }
    void TestBody() override {}

    // A saved note of `items` items, loaded back from its rows.
    int SavedNote(int items) {
        NewNoteWith({});
        for (int i = 1; i <= items; ++i) AddLine(*engine, i, {1 + i % 2, double(i % 7 + 1), 1.25 + i});
        engine->RecalculateTotals();
        engine->CopyRecipient(2);
        engine->SaveNote();
        const int id = engine->NoteId();
        engine->LoadNote(id);
        return id;
    }
};

// With `saveSigned`, the signed note also goes to its file before sending, as
// the default settings ask; that figure is mostly the disk's.
void BuildAndSign(benchmark::State& state, bool validate, bool saveSigned = false) {
    Shop shop;
    if (!saveSigned) IniFile(shop.dir / "ConfigPath.ini").WriteBool("ConfigPath", "cbxSalvarArquivos", false);
    shop.SavedNote(int(state.range(0)));
    const std::string schema = (test::SchemaDir("nfe") / "nfe_v4.00.xsd").string();
    size_t bytes = 0;
    for (auto _ : state) {
        shop.engine->BuildNFe();
        NotaFiscal& nf = shop.dfe->QkNFe1.NotasFiscais().GetItem(0);
        nf.Sign();
        bytes = nf.SignedXml.size();
        if (validate) {
            std::string message;
            if (!shop.dfe->QkNFe1.SSL().Validar(nf.SignedXml, schema, message)) throw std::runtime_error(message);
        }
    }
    state.counters["xml_bytes"] = double(bytes);
}

void BM_BuildAndSignNote(benchmark::State& state) { BuildAndSign(state, false); }
BENCHMARK(BM_BuildAndSignNote)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_BuildSignAndValidateNote(benchmark::State& state) { BuildAndSign(state, true); }
BENCHMARK(BM_BuildSignAndValidateNote)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_BuildSignAndSaveNote(benchmark::State& state) { BuildAndSign(state, false, true); }
BENCHMARK(BM_BuildSignAndSaveNote)->Arg(100)->Unit(benchmark::kMillisecond);

// The first save of a new note: series lock, number, key, every row written
// and committed.
void BM_SaveNote(benchmark::State& state) {
    Shop shop;
    const int items = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        test::NoteFixture::NewNoteWith(*shop.engine, {});
        for (int i = 1; i <= items; ++i) test::NoteFixture::AddLine(*shop.engine, i, {1, 1, 2.5});
        shop.engine->RecalculateTotals();
        state.ResumeTiming();
        shop.engine->SaveNote();
    }
}
BENCHMARK(BM_SaveNote)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

// One barcode scanned at the counter: the product found among 50,000 and
// the item's taxes computed; argument 0 without the indexes on the codes.
void BM_ScanItem(benchmark::State& state) {
    Shop shop;
    // one statement on one line: the script runner takes no parameters
    db::RunScript(shop.dm->Trans,
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1000; BEGIN WHILE (I < 51000) DO BEGIN "
        "INSERT INTO ESTOQUE_ITEM (ID, DATA_CADASTRO, ATIVO, CODIGO_PRODUTO, CODIGO_BARRAS, NOME, TIPO_ITEM, "
        "VALOR_UNITARIO_CUSTO, PERC_LUCRO, VALOR_UNITARIO_VENDA, VALOR_UNITARIO_PROMO, ID_UNIDADE, ID_GRUPO, "
        "ID_LOCAL, ORIGEM, NCM, ICMS_TRIBUTACAO, ICMSSN_TRIBUTACAO, ICMS_ID_ALIQUOTA, ICMS_PERC_REDUC_BC, "
        "ICMS_PERC_DIFERIDO, ICMSST_ALIQUOTA, ICMSST_PERC_REDUC_BC, ICMSST_PERC_MVA, ICMSSTRET_VALOR_BASE, "
        "ICMSSTRET_ALIQUOTA_SUPORTADA, ICMSSTRET_VALOR_SUBSTITUTO, ICMSSTRET_VALOR, ICMSEFET_PERC_REDUC_BC, "
        "ICMSEFET_ALIQUOTA, FCP_ALIQUOTA, FCPST_ALIQUOTA, PIS_TRIBUTACAO, PIS_ALIQUOTA, COFINS_TRIBUTACAO, "
        "COFINS_ALIQUOTA, QTDE_SALDO_MINIMO, QTDE_SALDO_MAXIMO) VALUES (:I, '2024-01-01 10:00', 'S', 'P' || :I, "
        "'2' || LPAD(:I, 12, '0'), 'PRODUTO ' || :I, '00', 1, 0, 9.9, 0, 1, 1, 1, '0', '96081000', '00', '102', 1, 0, "
        "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '01', 1.65, '01', 7.6, 0, 0); I = I + 1; END END;\n");
    shop.dm->CommitRetaining();
    // the product scanned, among the last ones
    shop.Exec("UPDATE ESTOQUE_ITEM SET CODIGO_BARRAS = '7891000005552' WHERE ID = 50990");
    shop.Exec("INSERT INTO NCM_IBPT (CODIGO, ALIQNAC, ALIQIMP, ALIQEST, ALIQMUN) VALUES ('96081000', 13.45, 15.45, 18, 0)");
    if (state.range(0) == 0) {
        shop.Exec("DROP INDEX IX_ESTOQUE_ITEM_1");
        shop.Exec("DROP INDEX IX_ESTOQUE_ITEM_2");
    }
    shop.engine->NewNote();
    db::Query& item = shop.engine->QRYNOTA_ITEM;
    for (auto _ : state) {
        item.Append();
        shop.engine->LookupItem("7891000005552", 1);
        shop.engine->CalculateItemTaxes();
        if (item.FieldByName("ID_ITEM").AsInteger() != 50990) throw std::runtime_error("produto não encontrado");
        item.Cancel();
    }
}
BENCHMARK(BM_ScanItem)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The status window of the fiscal module needs a GUI application.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return qk::bench::RunBenchmarks(argc, argv);
}
