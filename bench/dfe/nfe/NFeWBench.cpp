// Writing an NF-e, as every sale does before it signs and sends the note;
// and the same followed by the schema validation, with the schemas parsed
// once and reused as a long-running program would hold them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "dfe/nfe/NFeSamples.h"
#include "dfe/nfe/NFeW.h"
#include "dfe/runtime/DFeSSL.h"
#include "dfe/runtime/TimeZoneConf.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"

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

// Written and validated as the program does before sending: the schema is
// parsed once, on the first call.
void BM_WriteAndValidateNFe(benchmark::State& state) {
    const std::string schema = (test::SchemaDir("nfe") / "nfe_v4.00.xsd").string();
    TDFeSSL ssl;
    ssl.setSSLXmlSignLib(xsLibXml2);
    const auto nfe = Note(static_cast<int>(state.range(0)));
    std::string message;
    for (auto _ : state) {
        TNFeW writer(*nfe);
        writer.GenerateXml();
        if (!ssl.Validar(writer.Gerador.ArquivoFormatoXML, schema, message)) {
            state.SkipWithError(("the written note does not validate: " + message).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteAndValidateNFe)->Arg(1)->Arg(50)->Arg(100)->Arg(990)->Unit(benchmark::kMicrosecond);

// The company's certificate as the program loads it: a PFX file and its
// password, signed through OpenSSL and libxml2.
void UseCompanyCertificate(TDFeSSL& ssl, const test::TempDir& dir) {
    const test::TestCertificate certificate = test::MakeCertificate(dir.path(), "assinante");
    ssl.setSSLCryptLib(cryOpenSSL);
    ssl.setSSLXmlSignLib(xsLibXml2);
    ssl.setArquivoPFX(test::MakePfx(certificate, "senha", false).string());
    ssl.setSenha("senha");
}

// The whole chain before sending: written, signed with the company's
// certificate, and the signed text validated against the schema. The counter
// "with_check" is the chain's time over that of writing and signing alone.
// `reread`: the check takes a copy of the text, as for a note read back from
// a file, which is parsed again.
void BM_BuildSignValidateNFe(benchmark::State& state, bool reread) {
    using Clock = std::chrono::steady_clock;
    const std::string schema = (test::SchemaDir("nfe") / "nfe_v4.00.xsd").string();
    test::TempDir dir;
    TDFeSSL ssl;
    UseCompanyCertificate(ssl, dir);
    const auto nfe = Note(static_cast<int>(state.range(0)));
    std::string message;
    Clock::duration building{}, checking{};
    for (auto _ : state) {
        const auto start = Clock::now();
        TNFeW writer(*nfe);
        writer.GenerateXml();
        const std::string signedXml = ssl.Assinar(writer.Gerador.ArquivoFormatoXML, "NFe", "infNFe");
        const auto built = Clock::now();
        if (!ssl.Validar(reread ? signedXml + "\n" : signedXml, schema, message)) {
            state.SkipWithError(("the signed note does not validate: " + message).c_str());
            break;
        }
        building += built - start;
        checking += Clock::now() - built;
    }
    if (building.count() > 0)
        state.counters["with_check"] = double((building + checking).count()) / double(building.count());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(BM_BuildSignValidateNFe, just_signed, false)
    ->Arg(1)
    ->Arg(100)
    ->Arg(990)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildSignValidateNFe, read_back, true)->Arg(100)->Unit(benchmark::kMicrosecond);

// A received note's signature checked. Checking loads the note's own
// certificate in place of the company's, so the company's key is read again
// from its file at the next signature: measured apart from the sending chain.
void BM_VerifySignatureNFe(benchmark::State& state) {
    test::TempDir dir;
    TDFeSSL ssl;
    UseCompanyCertificate(ssl, dir);
    const auto nfe = Note(static_cast<int>(state.range(0)));
    TNFeW writer(*nfe);
    writer.GenerateXml();
    const std::string signedXml = ssl.Assinar(writer.Gerador.ArquivoFormatoXML, "NFe", "infNFe");
    std::string message;
    for (auto _ : state) {
        if (!ssl.XmlSignBackend().ValidarAssinatura(signedXml, message, "infNFe", "", "", "", "")) {
            state.SkipWithError(("the signature does not verify: " + message).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VerifySignatureNFe)->Arg(1)->Arg(100)->Arg(990)->Unit(benchmark::kMicrosecond);

}  // namespace
