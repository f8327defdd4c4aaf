// A month's EFD ICMS/IPI file written from filled registers: the participants
// and items of block 0 and an inventory of block H, to a real file.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>

#include "dfe/runtime/QkDFeUtil.h"
#include "platform/text/Strings.h"
#include "sped/efd/SPEDFiscal.h"
#include "support/TempDir.h"

namespace {

using namespace qk;
using namespace qk::sped::efd;

// Makes items / 2 participants and, for each item, a 0200 record with its H010 stock line: 1,000
// items give 500 + 1,000 + 1,000 = 2,500 records besides the single ones.
void Fill(TQkSPEDFiscal& sped, int items) {
    sped.SetDT_INI(DateTime::FromDate(2024, 3, 1));
    sped.SetDT_FIN(DateTime::FromDate(2024, 3, 31));
    TRegistro0000& r = sped.Bloco_0.Registro0000;
    r.COD_VER = TQkVersao::v016;
    r.NOME = "COMÉRCIO DE AÇÚCAR LTDA";
    r.CNPJ = "11222333000181";
    r.UF = "RS";
    r.IE = "2243658792";
    r.COD_MUN = 4314902;
    sped.Bloco_0.Registro0001.IND_MOV = 0;
    for (int i = 0; i < items / 2; ++i) {
        TRegistro0150& p = sped.Bloco_0.AddRegistro0150();
        p.COD_PART = "P" + std::to_string(i);
        p.NOME = "CLIENTE " + std::to_string(i);
        p.COD_PAIS = "1058";
        p.CPF = "11144477735";
        p.COD_MUN = 4314902;
        p.END = "RUA DAS FLORES";
    }
    sped.Bloco_H.GetRegistroH001().IND_MOV = 0;
    // AddRegistroH010 is given no parent, so the H005 that the stock lines belong to is added
    // before them.
    sped.Bloco_H.AddRegistroH005().VL_INV = Money::FromInt(items);
    for (int i = 0; i < items; ++i) {
        TRegistro0200& item = sped.Bloco_0.AddRegistro0200();
        item.COD_ITEM = std::to_string(i);
        item.DESCR_ITEM = "PRODUTO AÇUCARADO " + std::to_string(i);
        item.UNID_INV = "UN";
        item.COD_NCM = "17019900";
        item.ALIQ_ICMS = 17.0;
        TRegistroH010& stock = sped.Bloco_H.AddRegistroH010();
        // The stock line takes its code from the item just added, so each H010 refers to a 0200
        // record of the same file.
        stock.COD_ITEM = item.COD_ITEM;
        stock.UNID = "UN";
        stock.QTD = 3.5;
        stock.VL_UNIT = 1.234567;
        // 3.5 x 1.234567 = 4.3209845, which is 4.32 in cents.
        stock.VL_ITEM = Money::Parse("4,32");
    }
}

void BM_WriteEfd(benchmark::State& state) {
    // Declared before the writer, so it is destroyed after it: the folder outlives the object that
    // writes there.
    test::TempDir dir;
    TQkSPEDFiscal sped;
    sped.setPath(dir.str());
    sped.setArquivo("efd.txt");
    std::size_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Fill(sped, static_cast<int>(state.range(0)));
        state.ResumeTiming();
        sped.GenerateFile();
        // Worked out from Fill's counts, not read from the file: 5/2 records per item and a flat
        // 40, so 1,000 items count as 2,540 lines. A change to what Fill adds must be carried
        // here.
        lines = static_cast<std::size_t>(state.range(0)) * 5 / 2 + 40;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines));
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(dir / "efd.txt"));
}
BENCHMARK(BM_WriteEfd)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Documents of goods as the export fills them: five items and two analytic
// records each.
void FillDocuments(TQkSPEDFiscal& sped, int documents, int first) {
    TBloco_C& c = sped.Bloco_C;
    c.GetRegistroC001().IND_MOV = 0;
    for (int n = first; n < first + documents; ++n) {
        TRegistroC100& d = c.AddRegistroC100();
        d.IND_OPER = 1;
        // The modulo keeps the codes within P0 to P4999, the participants Fill makes for 10,000
        // items; document 5000 refers to P0 again.
        d.COD_PART = "P" + std::to_string(n % 5000);
        d.COD_MOD = "55";
        d.SER = "1";
        d.NUM_DOC = std::to_string(n);
        // The document's number goes into the key, so that each document gets a key of its own.
        d.CHV_NFE = QkDFeUtil::GenerateAccessKey(43, DateTime::FromDate(2024, 3, 1), "11222333000181", 1, n, 1,
                                                 10000000, 55);
        // Days 1 to 28, inside the period declared: n = 27 gives the 28th and n = 28 the 1st
        // again.
        d.DT_DOC = d.DT_E_S = DateTime::FromDate(2024, 3, 1 + n % 28);
        d.VL_DOC = d.VL_MERC = Money::Parse("123,45");
        d.VL_BC_ICMS = Money::Parse("123,45");
        d.VL_ICMS = Money::Parse("22,22");
        d.IND_FRT = TQkIndFrt::f9;
        for (int i = 1; i <= 5; ++i) {
            TRegistroC170& item = c.AddRegistroC170();
            item.NUM_ITEM = std::to_string(i);
            // Stays within the codes 0 to 9999 that Fill makes for 10,000 items: document 1999,
            // item 5 gives 10000 % 10000 = 0.
            item.COD_ITEM = std::to_string((n * 5 + i) % 10000);
            item.QTD = 1.5;
            item.UNID = "UN";
            // Five items of 24.69 make the document's 123.45.
            item.VL_ITEM = Money::Parse("24,69");
            item.CST_ICMS = "000";
            item.CFOP = "5102";
            item.VL_BC_ICMS = item.VL_ITEM;
            item.ALIQ_ICMS = Money::Parse("18");
            item.VL_ICMS = Money::Parse("4,44");
            item.CST_PIS = "01";
            item.CST_COFINS = "01";
        }
        for (const char* cfop : {"5102", "5405"}) {
            TRegistroC190& total = c.AddRegistroC190();
            total.CST_ICMS = "000";
            total.CFOP = cfop;
            total.ALIQ_ICMS = Money::Parse("18");
            total.VL_OPR = Money::Parse("61,72");
        }
    }
}

long PeakMemoryKb() {
    rusage usage{};
    // The high-water mark of the whole process, in kilobytes on Linux; it never goes down, so it
    // includes whatever ran earlier.
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Block C alone, 10,000 documents written in `passes` passes: a pass holds
// its own documents only.
void BM_WriteBlockC(benchmark::State& state) {
    const int passes = static_cast<int>(state.range(0));
    const int documents = 10000;
    test::TempDir dir;
    TQkSPEDFiscal sped;
    sped.setPath(dir.str());
    sped.setArquivo("efd.txt");
    int held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sped.SetDT_INI(DateTime::FromDate(2024, 3, 1));
        sped.SetDT_FIN(DateTime::FromDate(2024, 3, 31));
        sped.Bloco_0.Registro0000.COD_VER = TQkVersao::v016;
        // Generation is driven step by step here: the start and block B untimed, then block C in
        // its passes, and GenerateFile after the last one.
        sped.IniciaGeracao();
        sped.WriteBlockB();
        state.ResumeTiming();
        for (int p = 0; p < passes; ++p) {
            state.PauseTiming();
            // Two passes make documents 0 to 4999 and then 5000 to 9999. The division is whole, so
            // a pass count that does not divide 10,000 would leave the last documents out.
            FillDocuments(sped, documents / passes, p * (documents / passes));
            // Counted between filling and writing, when the block is fullest: two passes show
            // 5,000 only if the first write let go of its documents.
            held = std::max(held, sped.Bloco_C.GetRegistroC001().RegistroC100.Count());
            state.ResumeTiming();
            // True on the last pass only, which tells the writer that no more documents follow.
            sped.WriteBlockC(p + 1 == passes);
        }
        state.PauseTiming();
        sped.GenerateFile();
        state.ResumeTiming();
    }
    // One C100, five C170 and two C190 make 8 lines a document.
    state.SetItemsProcessed(state.iterations() * documents * 8);  // lines
    state.counters["documents_held"] = held;
    state.counters["peak_rss_kb"] = static_cast<double>(PeakMemoryKb());
}
// Two passes run first because the peak memory cannot fall: after the single pass, which holds all
// the documents at once, they would report its peak.
BENCHMARK(BM_WriteBlockC)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

// A whole month: the documents with their 5,000 participants and 10,000
// items, and the inventory of those items.
void BM_WriteEfdMonth(benchmark::State& state) {
    test::TempDir dir;
    TQkSPEDFiscal sped;
    sped.setPath(dir.str());
    sped.setArquivo("efd.txt");
    for (auto _ : state) {
        state.PauseTiming();
        Fill(sped, 10000);
        FillDocuments(sped, 10000, 0);
        state.ResumeTiming();
        sped.GenerateFile();
    }
    // 8 lines for each document, plus Fill's 5,000 participants, 10,000 items and 10,000 stock
    // lines; the few single records are not counted.
    state.SetItemsProcessed(state.iterations() * (10000 * 8 + 25000));  // lines
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(dir / "efd.txt"));
    state.counters["peak_rss_kb"] = static_cast<double>(PeakMemoryKb());
}
BENCHMARK(BM_WriteEfdMonth)->Unit(benchmark::kMillisecond);

}  // namespace
