// Loading a file of many processed notes into the notes collection: the text
// is walked once, so the cost of a note stays the same from 1,000 notes to
// 10,000 (items per second flat).
#include <benchmark/benchmark.h>

#include <string>

#include "dfe/nfe/NFeSamples.h"  // tests/
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/QkNFe.h"

namespace {

std::string ProcessedNote() {
    qk::TNFe nfe;
    qk::test::FillGoodsNFe(nfe);
    const std::string xml = qk::test::Write(nfe).xml;
    return "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + xml.substr(xml.find("<NFe")) +
           "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP</verAplic><chNFe>" + nfe.infNFe.Id.substr(3) +
           "</chNFe><dhRecbto>2024-03-05T10:21:00-03:00</dhRecbto><nProt>135240000000001</nProt><digVal>x</digVal>"
           "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>\r\n";
}

void BM_LoadNotesFile(benchmark::State& state) {
    const std::string one = ProcessedNote();
    std::string text;
    for (int64_t i = 0; i < state.range(0); ++i) text += one;
    qk::TQkNFe component;
    for (auto _ : state) {
        component.NotasFiscais().Clear();
        component.NotasFiscais().LoadFromString(text, false);
        benchmark::DoNotOptimize(component.NotasFiscais().Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadNotesFile)->Arg(1000)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
