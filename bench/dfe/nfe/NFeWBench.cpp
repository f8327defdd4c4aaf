// Writing an NF-e, as every sale does before it signs and sends the note;
// and the same followed by the schema validation, with the schemas parsed
// once and reused as a long-running program would hold them.
#include <benchmark/benchmark.h>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "dfe/nfe/NFeSamples.h"
#include "dfe/nfe/NFeW.h"
#include "dfe/runtime/TimeZoneConf.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "support/TempDir.h"

namespace {

using namespace qk;

// A signed-shaped goods note with `items` items.
std::unique_ptr<TNFe> Note(int items) {
    pcnAuxiliar::GetTimeZoneConf().setModoDeteccao(tzPCN);
    auto nfe = std::make_unique<TNFe>();
    test::FillGoodsNFe(*nfe);
    while (nfe->Det.Count() < items) {
        TDetCollectionItem& det = test::AddItem(*nfe, Money::FromDouble(10.5 + nfe->Det.Count()));
        det.infAdProd = "Lote L" + std::to_string(nfe->Det.Count()) + " validade 01/02/2025";
        det.Prod.xProd = "PRODUTO DE TESTE NUMERO " + std::to_string(nfe->Det.Count());
    }
    test::FillPlaceholderSignature(*nfe);
    return nfe;
}

void BM_WriteNFe(benchmark::State& state) {
    const auto nfe = Note(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        TNFeW writer(*nfe);
        benchmark::DoNotOptimize(writer.GenerateXml());
        bytes = writer.Gerador.ArquivoFormatoXML.size();
    }
    state.counters["xml_bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteNFe)->Arg(1)->Arg(50)->Arg(100)->Arg(990)->Unit(benchmark::kMicrosecond);

struct Schema {
    Schema() {
        const std::string path = (test::SharedDir() / "schemas" / "nfe" / "nfe_v4.00.xsd").string();
        parser = xmlSchemaNewParserCtxt(path.c_str());
        schema = parser ? xmlSchemaParse(parser) : nullptr;
        if (!schema) throw std::runtime_error("schema " + path);
    }
    ~Schema() {
        xmlSchemaFree(schema);
        xmlSchemaFreeParserCtxt(parser);
    }
    xmlSchemaParserCtxtPtr parser = nullptr;
    xmlSchemaPtr schema = nullptr;
};

void BM_WriteAndValidateNFe(benchmark::State& state) {
    static const Schema schema;
    const auto nfe = Note(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TNFeW writer(*nfe);
        writer.GenerateXml();
        const std::string& xml = writer.Gerador.ArquivoFormatoXML;
        xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "nfe.xml", nullptr, XML_PARSE_NONET);
        xmlSchemaValidCtxtPtr valid = xmlSchemaNewValidCtxt(schema.schema);
        const int result = xmlSchemaValidateDoc(valid, doc);
        xmlSchemaFreeValidCtxt(valid);
        xmlFreeDoc(doc);
        if (result != 0) {
            state.SkipWithError("the written note does not validate");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteAndValidateNFe)->Arg(1)->Arg(50)->Arg(100)->Arg(990)->Unit(benchmark::kMicrosecond);

}  // namespace
