// Loading a file of many processed manifests into the manifest collection: the
// text is walked once, so the cost of a manifest stays the same from 1,000
// manifests to 10,000 (items per second flat).
#include <benchmark/benchmark.h>

#include <string>

#include "dfe/mdfe/MDFeSamples.h"  // tests/
#include "dfe/mdfe/Manifestos.h"
#include "dfe/mdfe/QkMDFe.h"

namespace {

using namespace qk::mdfe;

std::string ProcessedManifest() {
    TMDFe m;
    samples::FillRoad(m);
    const std::string xml = samples::Write(m).xml;
    return "<mdfeProc versao=\"3.00\">" + xml.substr(xml.find("<MDFe")) +
           "<protMDFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb><verAplic>V</verAplic><chMDFe>K</chMDFe>"
           "<dhRecbto>2024-03-15T10:31:00-03:00</dhRecbto><nProt>935240000012345</nProt><digVal>d</digVal>"
           "<cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo></infProt></protMDFe></mdfeProc>\r\n";
}

void BM_LoadManifestsFile(benchmark::State& state) {
    const std::string one = ProcessedManifest();
    std::string text;
    for (int64_t i = 0; i < state.range(0); ++i) text += one;
    TQkMDFe component;
    for (auto _ : state) {
        component.Manifestos().Clear();
        component.Manifestos().LoadFromString(text, false);
        benchmark::DoNotOptimize(component.Manifestos().Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadManifestsFile)->Arg(1000)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
