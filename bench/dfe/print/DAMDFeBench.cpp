// The DAMDFE PDF of a road manifest, as it is written after an
// authorisation and attached to its e-mail: one page against a manifest
// whose list of documents runs over many pages.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "dfe/mdfe/MDFe.h"
#include "dfe/mdfe/MDFeSamples.h"
#include "dfe/print/DAMDFeRLRetrato.h"
#include "dfe/print/QkMDFeDAMDFeRL.h"
#include "support/TempDir.h"

namespace {

void DamdfePdf(benchmark::State& state) {
    const int documents = int(state.range(0));
    qk::mdfe::TMDFe m;
    qk::mdfe::samples::FillRoad(m);
    m.infMDFe.Id = "MDFe" + qk::mdfe::samples::AccessKey(58, 123);
    m.infMDFeSupl.qrCodMDFe = "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=" + m.infMDFe.Id.substr(4) + "&tpAmb=2";
    qk::mdfe::TinfNFeCollection& notes = m.infDoc.infMunDescarga.Items(0).infNFe;
    notes.Clear();
    for (int i = 0; i < documents; ++i) notes.New().chNFe = qk::mdfe::samples::AccessKey(55, i + 1);
    m.tot.qNFe = documents;
    qk::test::TempDir dir;
    qk::TQkMDFeDAMDFeRL printer;
    printer.MostraPreview = false;
    printer.MostraStatus = false;
    printer.setPathPDF(dir.str());
    for (auto _ : state) printer.ImprimirDAMDFePDF(&m);
    qk::TfrlDAMDFeRLRetrato form(printer, m);
    state.counters["pages"] = double(form.RLMDFe.Prepare().pages.size());
    state.counters["kB"] = double(std::filesystem::file_size(printer.ArquivoPDF())) / 1024;
}
BENCHMARK(DamdfePdf)->Arg(1)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
