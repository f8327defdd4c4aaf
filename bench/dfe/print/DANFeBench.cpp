// The portrait DANFE of a processed NF-e, from its XML text to a PDF in
// memory, as the invoice screen prints and e-mails every note.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include <QGuiApplication>

#include "dfe/nfe/NFeR.h"
#include "dfe/print/DANFeRLRetrato.h"
#include "dfe/print/QkNFeDANFeRL.h"

namespace {

std::string Fixture() {
    std::ifstream in(QK_FIXTURES "/nfe/nfeProc-formatado-bom.xml", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The fixture with its second item (one line of description, no details)
// repeated `items` times, each with its own name.
std::string WithItems(int items) {
    const std::string xml = Fixture();
    const std::size_t first = xml.find("<det nItem=\"1\">");
    const std::size_t second = xml.find("<det nItem=\"2\">");
    const std::size_t third = xml.find("<det nItem=\"3\">");
    const std::size_t end = xml.find("<total>");
    std::string item = xml.substr(second, third - second);
    const std::size_t name = item.find("<xProd>");
    item.replace(name, item.find("</xProd>") - name, "<xProd>@");
    std::string dets;
    for (int i = 1; i <= items; ++i) {
        std::string d = item;
        d.replace(0, std::string("<det nItem=\"2\">").size(), "<det nItem=\"" + std::to_string(i) + "\">");
        d.replace(d.find('@'), 1, "REFRIGERANTE COLA 2L ITEM " + std::to_string(i));
        dets += d;
    }
    return xml.substr(0, first) + dets + xml.substr(end);
}

void PortraitPdf(benchmark::State& state) {
    const std::string xml = WithItems(int(state.range(0)));
    qk::TQkNFeDANFeRL printer;
    printer.MostraPreview = false;
    printer.MostraStatus = false;
    std::size_t bytes = 0;
    for (auto _ : state) {
        qk::TNFe nfe;
        qk::TNFeR reader(nfe);
        reader.Leitor.setArquivo(xml);
        reader.ReadXml();
        std::ostringstream out;
        printer.ImprimirDANFEPDF(out, &nfe);
        bytes = out.str().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["kB"] = double(bytes) / 1024;
}
BENCHMARK(PortraitPdf)->Arg(20)->Arg(200)->Arg(990)->Unit(benchmark::kMillisecond);

// The layout alone, without painting the pages.
void PortraitLayout(benchmark::State& state) {
    const std::string xml = WithItems(int(state.range(0)));
    qk::TQkNFeDANFeRL printer;
    qk::TNFe nfe;
    qk::TNFeR reader(nfe);
    reader.Leitor.setArquivo(xml);
    reader.ReadXml();
    std::size_t pages = 0;
    for (auto _ : state) {
        qk::TfrlDANFeRLRetrato form;
        form.Document = &nfe;
        form.Printer = &printer;
        pages = form.RLNFe.Prepare().pages.size();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = double(pages);
}
BENCHMARK(PortraitLayout)->Arg(20)->Arg(990)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
