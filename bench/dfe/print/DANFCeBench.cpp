// The NFC-e receipt as the point of sale prints every sale: for a thermal
// printer, the tagged lines built from the note and translated into the
// printer's bytes; on the report engine, the receipt as a PDF in memory.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "dfe/nfe/NFeR.h"
#include "dfe/print/QkNFeDANFCeFortes.h"
#include "dfe/print/QkNFeDANFeESCPOS.h"

namespace {

// The consumer note's XML with its second item repeated `items` times.
std::string Note(int items) {
    std::ifstream in(QK_FIXTURES "/nfe/nfce-uma-linha.xml", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string xml = s.str();
    const std::size_t first = xml.find("<det nItem=\"1\">");
    const std::size_t second = xml.find("<det nItem=\"2\">");
    const std::size_t end = xml.find("<total>");
    const std::string item = xml.substr(second, end - second);
    std::string dets;
    for (int i = 1; i <= items; ++i) {
        std::string d = item;
        d.replace(0, std::string("<det nItem=\"2\">").size(), "<det nItem=\"" + std::to_string(i) + "\">");
        dets += d;
    }
    return xml.substr(0, first) + dets + xml.substr(end);
}

void EscPosBytes(benchmark::State& state) {
    qk::TNFe nfe;
    qk::TNFeR reader(nfe);
    reader.Leitor.setArquivo(Note(int(state.range(0))));
    reader.ReadXml();
    qk::pos::TQkPosPrinter driver;
    driver.Modelo = qk::pos::ppEscPosEpson;
    qk::TQkNFeDANFeESCPOS printer;
    printer.PosPrinter = &driver;
    for (auto _ : state) {
        const std::string bytes = driver.Traduzir(printer.DANFCeLines(nfe, false));
        benchmark::DoNotOptimize(bytes.size());
    }
}
BENCHMARK(EscPosBytes)->Arg(100)->Arg(990)->Unit(benchmark::kMillisecond);

void ReportPdf(benchmark::State& state) {
    qk::TNFe nfe;
    qk::TNFeR reader(nfe);
    reader.Leitor.setArquivo(Note(int(state.range(0))));
    reader.ReadXml();
    nfe.procNFe.nProt = "141240000123456";
    nfe.procNFe.cStat = 100;
    qk::TQkNFeDANFCeFortes printer;
    printer.MostraStatus = false;
    for (auto _ : state) {
        std::ostringstream pdf;
        printer.ImprimirDANFEPDF(pdf, &nfe);
        benchmark::DoNotOptimize(pdf.str().size());
    }
}
BENCHMARK(ReportPdf)->Arg(1)->Arg(100)->Arg(990)->Unit(benchmark::kMillisecond);

}  // namespace
