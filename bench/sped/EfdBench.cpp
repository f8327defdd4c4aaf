// A month's EFD ICMS/IPI file written from filled registers: the participants
// and items of block 0 and an inventory of block H, to a real file.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "sped/efd/SPEDFiscal.h"
#include "support/TempDir.h"

namespace {

using namespace qk;
using namespace qk::sped::efd;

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
    sped.Bloco_H.AddRegistroH005().VL_INV = Money::FromInt(items);
    for (int i = 0; i < items; ++i) {
        TRegistro0200& item = sped.Bloco_0.AddRegistro0200();
        item.COD_ITEM = std::to_string(i);
        item.DESCR_ITEM = "PRODUTO AÇUCARADO " + std::to_string(i);
        item.UNID_INV = "UN";
        item.COD_NCM = "17019900";
        item.ALIQ_ICMS = 17.0;
        TRegistroH010& stock = sped.Bloco_H.AddRegistroH010();
        stock.COD_ITEM = item.COD_ITEM;
        stock.UNID = "UN";
        stock.QTD = 3.5;
        stock.VL_UNIT = 1.234567;
        stock.VL_ITEM = Money::Parse("4,32");
    }
}

void BM_WriteEfd(benchmark::State& state) {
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
        lines = static_cast<std::size_t>(state.range(0)) * 5 / 2 + 40;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines));
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(dir / "efd.txt"));
}
BENCHMARK(BM_WriteEfd)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
