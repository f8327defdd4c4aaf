// The portrait DANFE of a processed NF-e, from its XML text to a PDF in
// memory, as the invoice screen prints and e-mails every note.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include "bench/BenchRun.h"
#include "dfe/nfe/NFeR.h"
#include "dfe/print/DANFeRLRetrato.h"
#include "dfe/print/QkNFeDANFeRL.h"
#include "platform/report/Fonts.h"

namespace {

// Binary mode keeps the file's line ends as they are. If the file cannot be opened the result is
// an empty string, on which the first substr in WithItems throws std::out_of_range.
std::string Fixture() {
    std::ifstream in(QK_FIXTURES "/nfe/nfeProc-formatado-bom.xml", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The fixture with its second item (one line of description, no details)
// repeated `items` times, each with its own name.
std::string WithItems(int items) {
    // The fixture must hold items 1, 2 and 3 and a <total> after them, since the cuts are made at
    // these exact texts.
    const std::string xml = Fixture();
    const std::size_t first = xml.find("<det nItem=\"1\">");
    const std::size_t second = xml.find("<det nItem=\"2\">");
    const std::size_t third = xml.find("<det nItem=\"3\">");
    const std::size_t end = xml.find("<total>");
    std::string item = xml.substr(second, third - second);
    const std::size_t name = item.find("<xProd>");
    // Replaces the opening tag and the name, leaving the closing tag; the '@' marks where each
    // copy's name goes.
    item.replace(name, item.find("</xProd>") - name, "<xProd>@");
    std::string dets;
    for (int i = 1; i <= items; ++i) {
        std::string d = item;
        // The item begins with this tag, so the replacement is at offset 0. A longer number, such
        // as 10, shifts what follows, which is why the '@' is searched for again in each copy.
        d.replace(0, std::string("<det nItem=\"2\">").size(), "<det nItem=\"" + std::to_string(i) + "\">");
        // Only the first '@' is replaced, so nothing ahead of the name in the item may contain
        // one.
        d.replace(d.find('@'), 1, "REFRIGERANTE COLA 2L ITEM " + std::to_string(i));
        dets += d;
    }
    // Everything from item 1 up to <total> gives way to the copies, while the totals remain those
    // of the fixture.
    return xml.substr(0, first) + dets + xml.substr(end);
}

// Parsing, layout and painting are all timed; only building the XML and setting up the printer
// stay outside. The kB counter is the size from the last pass.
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
        // A new form per pass, so that each one lays the note out from the start. Document and
        // Printer are plain pointers set before Prepare, and both objects outlive the form.
        qk::TfrlDANFeRLRetrato form;
        form.Document = &nfe;
        form.Printer = &printer;
        pages = form.RLNFe.Prepare().pages.size();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = double(pages);
}
BENCHMARK(PortraitLayout)->Arg(20)->Arg(990)->Unit(benchmark::kMillisecond);

// The floor of a page: plain Qt writing a PDF page with the same texts in
// the same fonts at the same places, nothing else.
std::size_t PlainPage(const qk::report::Page& page) {
    constexpr int kRes = 1200;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kRes);
    QPainter p(&writer);
    // The prepared page is measured in kDpi units; the scale brings its coordinates to the
    // writer's resolution.
    p.scale(kRes / qk::report::kDpi, kRes / qk::report::kDpi);
    for (const auto& t : page.texts) {
        p.setFont(qk::report::ToQFont(t.font, kRes));
        // drawText at a point takes it as the baseline, so the font's ascent is added to the top
        // of the rectangle; otherwise the text would sit too high.
        p.drawText(t.rect.topLeft() + QPointF(0, qk::report::MetricsFor(t.font).ascent()),
                   QString::fromStdString(t.text));
    }
    // Ending the painter completes the PDF in the buffer, so the size may be read only afterwards.
    p.end();
    return std::size_t(bytes.size());
}

// The one-page DANFE and its floor in the same run: their times and ratio.
void PortraitAgainstPlainPage(benchmark::State& state) {
    const std::string xml = WithItems(int(state.range(0)));
    qk::TQkNFeDANFeRL printer;
    printer.MostraPreview = false;
    printer.MostraStatus = false;
    qk::TNFe nfe;
    qk::TNFeR reader(nfe);
    reader.Leitor.setArquivo(xml);
    reader.ReadXml();
    qk::TfrlDANFeRLRetrato form;
    form.Document = &nfe;
    form.Printer = &printer;
    // Prepared once, outside the timing, just to supply the texts for PlainPage; ImprimirDANFEPDF
    // gets the note itself.
    const qk::report::PreparedReport pages = form.RLNFe.Prepare();
    using Clock = std::chrono::steady_clock;
    double danfe = 0, plain = 0;
    // Both are timed in the same pass, so a slow spell of the machine tends to affect both. The
    // benchmark's own time is their sum; the counters below separate them.
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::ostringstream out;
        printer.ImprimirDANFEPDF(out, &nfe);
        const auto t1 = Clock::now();
        // Only the first page is drawn plainly, so the ratio compares like with like only while
        // the "pages" counter is 1.
        benchmark::DoNotOptimize(PlainPage(pages.pages.front()));
        const auto t2 = Clock::now();
        danfe += std::chrono::duration<double, std::milli>(t1 - t0).count();
        plain += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double n = double(state.iterations());
    state.counters["danfe_ms"] = danfe / n;
    state.counters["plain_ms"] = plain / n;
    // For example, 30 ms against 10 ms gives 3; a zero floor gives 0 instead of a division by
    // zero.
    state.counters["ratio"] = plain > 0 ? danfe / plain : 0;
    state.counters["pages"] = double(pages.pages.size());
}
BENCHMARK(PortraitAgainstPlainPage)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

// Fonts and painting need a QGuiApplication, so it is created before the benchmarks run. The
// platform must be chosen before that constructor; "offscreen" allows running without a display,
// and a value already set in the environment is kept.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return qk::bench::RunBenchmarks(argc, argv);
}
