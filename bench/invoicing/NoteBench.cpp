// The invoice engine on a real embedded database: a note built from its rows
// and signed, as every sale does before sending, with and without the schema
// validation; and the save that numbers it.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "dfe/nfecomponent/NotasFiscais.h"
#include "invoicing/NoteFixture.h"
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

void BuildAndSign(benchmark::State& state, bool validate) {
    Shop shop;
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

}  // namespace

// The status window of the fiscal module needs a GUI application.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
