// Writing and reading a road manifest of many unloading municipalities with ten
// NF-e each: the larger must cost in proportion, not in the square.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "dfe/mdfe/MDFeR.h"
#include "dfe/mdfe/MDFeW.h"
#include "dfe/mdfe/MDFeSamples.h"  // tests/
#include "platform/text/Binary.h"
#include "platform/zip/Inflate.h"

namespace {

using namespace qk::mdfe;

void FillLarge(TMDFe& m, int municipalities) {
    samples::FillRoad(m);
    m.infDoc.infMunDescarga.Clear();
    const std::string key = samples::AccessKey(55, 1);
    for (int i = 0; i < municipalities; ++i) {
        TinfMunDescargaCollectionItem& mun = m.infDoc.infMunDescarga.New();
        mun.cMunDescarga = 3304557;
        mun.xMunDescarga = "RIO DE JANEIRO";
        for (int n = 0; n < 10; ++n) {
            TinfNFeCollectionItem& nfe = mun.infNFe.New();
            nfe.chNFe = key;
            TinfUnidTranspCollectionItem& unit = nfe.infUnidTransp.New();
            unit.tpUnidTransp = qk::tpUnidTransp1;
            unit.idUnidTransp = "ABC1D23";
            unit.lacUnidTransp.New().nLacre = "L" + std::to_string(n);
        }
    }
    m.tot.qNFe = municipalities * 10;
}

void BM_WriteRoadManifest(benchmark::State& state) {
    TMDFe m;
    FillLarge(m, static_cast<int>(state.range(0)));
    TMDFeW writer(m);
    for (auto _ : state) {
        writer.GenerateXml();
        benchmark::DoNotOptimize(writer.Gerador.ArquivoFormatoXML.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(writer.Gerador.ArquivoFormatoXML.size()));
}
BENCHMARK(BM_WriteRoadManifest)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ReadRoadManifest(benchmark::State& state) {
    TMDFe source;
    FillLarge(source, static_cast<int>(state.range(0)));
    TMDFeW writer(source);
    writer.GenerateXml();
    const std::string xml = writer.Gerador.ArquivoFormatoXML;
    // Only the reading is timed: handing the text over and freeing the model are not the reader's.
    for (auto _ : state) {
        state.PauseTiming();
        auto m = std::make_unique<TMDFe>();
        auto reader = std::make_unique<TMDFeR>(*m);
        reader->Leitor.setArquivo(xml);
        state.ResumeTiming();
        reader->ReadXml();
        benchmark::DoNotOptimize(m->infDoc.infMunDescarga.Count());
        state.PauseTiming();
        reader.reset();
        m.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_ReadRoadManifest)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// What the synchronous reception does to a written manifest before it is
// sent: signing, then gzip and Base64. It must stay within three writings.
void BM_SignAndPackRoadManifest(benchmark::State& state) {
    TMDFe m;
    FillLarge(m, static_cast<int>(state.range(0)));
    TMDFeW writer(m);
    writer.GenerateXml();
    const std::string xml = writer.Gerador.ArquivoFormatoXML;
    samples::Sign(xml);  // the certificate is loaded once, outside the timing
    for (auto _ : state) {
        const std::string signedXml = samples::Sign(xml);
        const std::string packed = qk::EncodeBase64(qk::GzipBytes(signedXml.substr(signedXml.find("<MDFe"))));
        benchmark::DoNotOptimize(packed.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_SignAndPackRoadManifest)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
