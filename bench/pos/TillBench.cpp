// The till on a real embedded database: the hundredth item of a sale typed
// at the counter, and a hundred-item receipt turned offline when the
// authority cannot be reached (new key, rebuilt from its rows, signed again).
#include <QApplication>
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "bench/BenchRun.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "platform/ini/IniFile.h"
#include "pos/TillFixture.h"

namespace {

using namespace qk;

// The till tests' company, series and products, outside a test.
struct Shop : test::TillFixture {
    Shop() {
        SetUp();
        UseAuthority();
        // the figures are the program's, not the disk's
        IniFile(dir / "ConfigPath.ini").WriteBool("ConfigPath", "cbxSalvarArquivos", false);
    }
    ~Shop() override { TearDown(); }
    void TestBody() override {}

    // A sale of `items` items, alternately by code and by barcode.
    void SaleOf(int items) {
        till->StartSale();
        for (int i = 0; i < items; ++i) till->AddItem(i % 2 ? "100" : "7891234567895", Money::FromInt(1 + i % 3));
    }
};

// Look-up, taxes and totals of the sale's hundredth item; no painting.
void BM_AddHundredthItem(benchmark::State& state) {
    Shop shop;
    shop.SaleOf(99);
    db::Query& items = shop.till->Sale().GetItemsQuery();
    for (auto _ : state) {
        shop.till->AddItem("7891234567895", Money::FromInt(2));
        state.PauseTiming();
        if (items.RecordCount() != 100) throw std::runtime_error("o item não foi incluído");
        items.Last();
        shop.till->DeleteCurrentItem();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddHundredthItem)->Unit(benchmark::kMillisecond);

// The saved hundred-item receipt re-keyed for contingency, rebuilt and
// signed again; nothing is written to the database.
void BM_RekeyRebuildAndSignForContingency(benchmark::State& state) {
    Shop shop;
    shop.SaleOf(100);
    shop.till->Sale().AddPayment(1, "01", shop.till->Sale().GetNoteQuery().FieldByName("VALOR_TOTAL_NOTA").AsCurrency(),
                                 Money());
    shop.till->Engine().SaveNote();
    shop.till->SetOfflineEmission();
    size_t bytes = 0;
    for (auto _ : state) {
        shop.till->RekeyForContingency();
        shop.till->Engine().BuildNFe();
        NotaFiscal& nf = shop.dfe->QkNFe1.NotasFiscais().GetItem(0);
        nf.Sign();
        bytes = nf.SignedXml.size();
        state.PauseTiming();
        if (nf.NFe.Ide.tpEmis != teOffLine) throw std::runtime_error("a nota não está em contingência");
        shop.till->Engine().QRYNOTA.Cancel();
        state.ResumeTiming();
    }
    state.counters["xml_bytes"] = double(bytes);
}
BENCHMARK(BM_RekeyRebuildAndSignForContingency)->Unit(benchmark::kMillisecond);

}  // namespace

// The status window of the fiscal module needs a GUI application.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return qk::bench::RunBenchmarks(argc, argv);
}
