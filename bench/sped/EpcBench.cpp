// A month's PIS/Pasep and Cofins file written from filled registers: ten
// thousand documents of five items in block C and the assessment of block M,
// to a real file.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "dfe/runtime/QkDFeUtil.h"
#include "sped/epc/SPEDPisCofins.h"
#include "support/TempDir.h"

namespace {

using namespace qk;
using namespace qk::sped::epc;

// The documents have five equal items each, so the document taxes and the block M totals are
// written as multiples of the item's figures instead of being summed. Changing an item's amount
// means changing those too.
void FillMonth(TQkSPEDPisCofins& sped, int documents) {
    sped.SetDT_INI(DateTime::FromDate(2024, 3, 1));
    sped.SetDT_FIN(DateTime::FromDate(2024, 3, 31));
    TRegistro0000& r = sped.Bloco_0.Registro0000;
    r.COD_VER = TQkCodVer::v006;
    r.NOME = "COMÉRCIO DE AÇÚCAR LTDA";
    r.CNPJ = "11222333000181";
    r.UF = "RS";
    r.COD_MUN = 4314902;
    TRegistro0140& e = sped.Bloco_0.AddRegistro0140();
    e.CNPJ = r.CNPJ;
    e.COD_MUN = r.COD_MUN;
    TBloco_C& c = sped.Bloco_C;
    c.SetHasData(true);
    // Added ahead of the documents, with the same CNPJ as the 0000 and 0140 records.
    c.AddRegistroC010().CNPJ = r.CNPJ;
    for (int n = 0; n < documents; ++n) {
        TRegistroC100& d = c.AddRegistroC100();
        d.IND_OPER = 1;
        d.COD_PART = "P" + std::to_string(n % 500);
        d.COD_MOD = "55";
        d.SER = "1";
        d.NUM_DOC = std::to_string(n + 1);
        // Takes n + 1, as NUM_DOC does, so the key and the record carry the same number.
        d.CHV_NFE = QkDFeUtil::GenerateAccessKey(43, DateTime::FromDate(2024, 3, 1), "11222333000181", 1, n + 1, 1,
                                                 123, 55);
        d.DT_DOC = DateTime::FromDate(2024, 3, 1 + n % 28);
        d.DT_E_S = d.DT_DOC;
        // Raw amounts count ten-thousandths: 5000000 is 500.00, five items of 100.00. Adding n
        // makes the values differ, up to 500.9999 in the last of 10,000 documents.
        d.VL_DOC = Money::FromRaw(5000000 + n);
        d.VL_MERC = d.VL_DOC;
        // Five times the item's 16500, as the Cofins below is five times 76000.
        d.VL_PIS = Money::FromRaw(82500);
        d.VL_COFINS = Money::FromRaw(380000);
        for (int i = 1; i <= 5; ++i) {
            TRegistroC170& item = c.AddRegistroC170();
            item.NUM_ITEM = std::to_string(i);
            item.COD_ITEM = "ITEM" + std::to_string((n * 5 + i) % 2000);
            item.QTD = 2.0;
            item.UNID = "UN";
            item.VL_ITEM = Money::FromRaw(1000000);
            item.CST_ICMS = static_cast<TQkCstIcms>(1);
            item.CFOP = "5102";
            item.VL_BC_PIS = 100.0;
            item.ALIQ_PIS = 1.65;
            // 1.65% of 100.00 is 1.65, or 16500 raw.
            item.VL_PIS = Money::FromRaw(16500);
            item.VL_BC_COFINS = 100.0;
            item.ALIQ_COFINS = 7.6;
            item.VL_COFINS = Money::FromRaw(76000);
        }
    }
    TBloco_M& m = sped.Bloco_M;
    m.SetHasData(true);
    m.GetRegistroM200().VL_TOT_CONT_REC = Money::FromRaw(82500LL * documents);
    m.AddRegistroM205().COD_REC = "810902";
    TRegistroM210& pis = m.AddRegistroM210();
    pis.VL_BC_CONT = Money::FromRaw(5000000LL * documents);
    pis.ALIQ = 1.65;
    // The LL matters: 380000 x 10,000 is 3.8 billion, past the range of a 32-bit int.
    m.GetRegistroM600().VL_TOT_CONT_REC = Money::FromRaw(380000LL * documents);
    m.AddRegistroM605().COD_REC = "217201";
    TRegistroM610& cofins = m.AddRegistroM610();
    cofins.VL_BC_CONT = pis.VL_BC_CONT;
    cofins.ALIQ = 7.6;
}

void BM_WriteEpcMonth(benchmark::State& state) {
    test::TempDir dir;
    TQkSPEDPisCofins sped;
    sped.setPath(dir.str());
    sped.setArquivo("epc.txt");
    // A fixed day, the first after the period, so that the run does not depend on the machine's
    // date.
    sped.Today = [] { return DateTime::FromDate(2024, 4, 1); };
    for (auto _ : state) {
        state.PauseTiming();
        FillMonth(sped, 10000);
        state.ResumeTiming();
        sped.GenerateFile();
    }
    // One C100 and five C170 make 6 lines a document; the few records of the other blocks are left
    // out.
    state.SetItemsProcessed(state.iterations() * 10000 * 6);  // lines
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(dir / "epc.txt"));
}
BENCHMARK(BM_WriteEpcMonth)->Unit(benchmark::kMillisecond);

}  // namespace
