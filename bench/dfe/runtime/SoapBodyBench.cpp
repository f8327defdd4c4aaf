#include <benchmark/benchmark.h>

#include <string>

#include "dfe/runtime/SoapBody.h"

namespace {

// An answer where the name stands many times after a prefix-like run with
// nothing that opens a tag: each candidate must cost its own length only.
void BM_ExtractElementContentPrefixLikeRuns(benchmark::State& state) {
    std::string text;
    while (text.size() < static_cast<std::size_t>(state.range(0))) text += "aaaaaaaa:nfeResultMsg/";
    for (auto _ : state) benchmark::DoNotOptimize(qk::ExtractElementContent(text, "nfeResultMsg"));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExtractElementContentPrefixLikeRuns)->Arg(1 << 20)->Arg(2 << 20)->Unit(benchmark::kMillisecond);

// An ordinary answer.
void BM_ExtractElementContentAnswer(benchmark::State& state) {
    const std::string answer =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
        "<soap:Body><nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\"><retConsStatServ "
        "versao=\"4.00\"><tpAmb>2</tpAmb><cStat>107</cStat><xMotivo>Servico em Operacao</xMotivo></retConsStatServ>"
        "</nfeResultMsg></soap:Body></soap:Envelope>";
    for (auto _ : state) benchmark::DoNotOptimize(qk::ExtractElementContent(answer, "nfeResultMsg"));
}
BENCHMARK(BM_ExtractElementContentAnswer);

}  // namespace
