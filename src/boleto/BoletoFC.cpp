/*
 * Links a boleto to its printer and prepares export runs to PDF, HTML and JPG. The boleto and the
 * printer hold plain pointers to each other, and either side can set or drop the link, which keeps
 * both in step. An export works out the output name, switches filter, preview and setup for the
 * run, calls Imprimir and then puts those settings back. Runs for one title go through ForTitle,
 * which sets the index that the job title and the PDF name read.
 */
#include "boleto/BoletoFC.h"

#include "boleto/Boleto.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <QCoreApplication>
#include <QImage>
#include <QString>

#include <stdexcept>
#include <system_error>

namespace qk::boleto {

namespace fs = std::filesystem;

namespace {

// Settings an export run changes and gives back, also on failure.
struct SavedSettings {
    TQkBoletoFCClass& p;
    TQkBoletoFCFiltro filtro = p.Filtro;
    bool preview = p.MostrarPreview, setup = p.MostrarSetup;
    std::string printer = p.PrinterName;
    // The stream export clears this because it leaves PrinterName alone, so the destructor then
    // has nothing to give back there.
    bool withPrinter = true;
    ~SavedSettings() {
        p.Filtro = filtro;
        p.MostrarPreview = preview;
        p.MostrarSetup = setup;
        if (withPrinter) p.PrinterName = printer;
    }
};

// An extension already in the name is replaced, not kept: "lote.txt" with ".pdf" gives "lote.pdf".
std::string WithExtension(const std::string& name, const char* ext) {
    return fs::path(name).replace_extension(ext).string();
}

}  // namespace

TQkBoletoFCClass::TQkBoletoFCClass() = default;

// The boleto is not owned. Its back pointer is cleared so that it does not outlive the printer,
// and only while it still points here.
TQkBoletoFCClass::~TQkBoletoFCClass() {
    if (boleto_ && boleto_->printer_ == this) boleto_->printer_ = nullptr;
}

// The component's side of the link and its print operations, which go through the printer.
void TQkBoleto::SetQkBoletoFC(TQkBoletoFCClass* p) {
    if (p == printer_) return;
    // This clears both ends of the old link, so a null `p` is a plain detach, as the boleto's
    // destructor uses it.
    if (printer_) printer_->SetQkBoleto(nullptr);
    if (p) p->SetQkBoleto(this);
}

void TQkBoleto::Imprimir() {
    if (!printer_) throw std::runtime_error("Nenhum componente \"QkBoletoFC\" associado");
    if (banco_->Numero() == 0) throw std::runtime_error("Banco não definido, impossivel listar boleto");
    CheckRequiredData();
    printer_->Imprimir();
}

void TQkBoleto::GerarPDF() {
    if (!printer_) throw std::runtime_error("Nenhum componente \"QkBoletoFC\" associado");
    CheckRequiredData();
    printer_->GerarPDF();
}

void TQkBoletoFCClass::SetQkBoleto(TQkBoleto* b) {
    if (b == boleto_) return;
    if (boleto_ && boleto_->printer_ == this) boleto_->printer_ = nullptr;
    boleto_ = b;
    if (b) {
        // A boleto taken from another printer leaves that printer with none. With P1-B1 and P2-B2
        // linked, P1.SetQkBoleto(B2) ends as P1-B2, with B1 and P2 both unlinked.
        if (b->printer_ && b->printer_ != this) b->printer_->boleto_ = nullptr;
        b->printer_ = this;
    }
}

std::string TQkBoletoFCClass::AppFolder() const {
    fs::path dir = PastaAplicacao;
    // A set folder wins, then the executable's folder, which Qt knows only once an application
    // object exists, then the working directory. The result ends in a separator, so callers append
    // names directly.
    if (dir.empty())
        dir = QCoreApplication::instance() ? fs::path(QCoreApplication::applicationDirPath().toStdString())
                                           : fs::current_path();
    std::string s = dir.string();
    if (s.empty() || s.back() != fs::path::preferred_separator) s += fs::path::preferred_separator;
    return s;
}

std::string TQkBoletoFCClass::DirLogo() {
    // The default is fixed at the first call; a later change of PastaAplicacao does not move it
    // until SetDirLogo is given an empty text.
    if (dirLogo_.empty()) dirLogo_ = AppFolder() + "Logos";
    return dirLogo_;
}

void TQkBoletoFCClass::SetDirLogo(const std::string& v) {
    std::string s = Trim(v);
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    dirLogo_ = s;
}

std::string TQkBoletoFCClass::NomeArquivo() {
    // The full name is built once and kept until SetNomeArquivo clears it. "out/" becomes
    // "out/boleto", and a name without a folder goes to the application's folder.
    if (nomeArquivoCache_.empty()) {
        const fs::path raw(nomeArquivo_);
        std::string folder = raw.has_parent_path() ? raw.parent_path().string() : AppFolder();
        std::string file = raw.filename().string();
        if (file.empty()) file = "boleto";
        if (folder.empty() || folder.back() != fs::path::preferred_separator) folder += fs::path::preferred_separator;
        nomeArquivoCache_ = Trim(folder + file);
    }
    return nomeArquivoCache_;
}

void TQkBoletoFCClass::SetNomeArquivo(const std::string& v) {
    nomeArquivo_ = Trim(v);
    nomeArquivoCache_.clear();
}

std::string TQkBoletoFCClass::BankLogoFileName() {
    const int banco = boleto_ ? boleto_->Banco().Numero() : 0;
    // The number is padded to three digits: bank 1 reads "001.bmp", and without a boleto it is
    // "000.bmp".
    return (fs::path(DirLogo()) / (PadLeft(std::to_string(banco), 3, '0') + ".bmp")).string();
}

void TQkBoletoFCClass::LoadBankLogo(QImage& picture, int numeroBanco) {
    // A handler replaces the file lookup entirely, even if it leaves the picture unchanged.
    if (OnObterLogo) {
        OnObterLogo(picture, numeroBanco);
        return;
    }
    const std::string file = BankLogoFileName();
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return;
    QImage loaded(QString::fromStdString(file));
    // A missing or unreadable file leaves the caller's picture as it was.
    if (!loaded.isNull()) picture = loaded;
}

std::string TQkBoletoFCClass::IndividualPdfFileName(const std::string& baseName, int titleIndex) const {
    // Needs a linked boleto; an index outside the list throws from at(). Base "out/boleto.pdf" and
    // document "12/3" give "out/boleto_123.pdf".
    const std::string digits = OnlyDigits(boleto_->ListadeBoletos().at(std::size_t(titleIndex))->NumeroDocumento);
    if (baseName.empty()) return AppFolder() + digits + ".pdf";
    return fs::path(baseName).replace_extension().string() + "_" + digits + ".pdf";
}

std::string TQkBoletoFCClass::ReportTitle() const {
    const TQkCedente& c = boleto_->Cedente();
    return "Boleto - " + boleto_->Banco().Nome() + " Ag:" + c.Agencia() + "-" + c.AgenciaDigito + " Conta:" + c.Conta() +
           "-" + c.ContaDigito;
}

std::string TQkBoletoFCClass::JobTitle() const {
    const auto& titles = boleto_->ListadeBoletos();
    std::string first, last;
    // An index outside the list falls back to the whole range, from the first title's document to
    // the last's, as in "10 a 15"; equal ends are written once.
    if (singleTitleIndex_ >= 0 && std::size_t(singleTitleIndex_) < titles.size()) {
        first = last = Trim(titles[std::size_t(singleTitleIndex_)]->NumeroDocumento);
    } else if (!titles.empty()) {
        first = Trim(titles.front()->NumeroDocumento);
        last = Trim(titles.back()->NumeroDocumento);
    }
    std::string job = "boleto " + boleto_->Banco().Nome();
    if (!first.empty()) job += " " + first;
    if (!last.empty() && last != first) job += " a " + last;
    return job;
}

std::string TQkBoletoFCClass::AceiteText(const TQkTitulo& t) const {
    return boleto_->Banco().Layout().CodigoAceiteSN(t);
}

void TQkBoletoFCClass::Imprimir() {
    if (!boleto_) throw std::runtime_error("Componente não está associado a QkBoleto");
    if (boleto_->ListadeBoletos().empty()) throw std::runtime_error("Lista de Boletos está vazia");
}

void TQkBoletoFCClass::Imprimir(std::ostream* stream) {
    if (!boleto_) throw std::runtime_error("Componente não está associado a QkBoleto");
    if (!stream) throw std::runtime_error("Stream não pode ser nulo");
    if (boleto_->ListadeBoletos().empty()) throw std::runtime_error("Lista de Boletos está vazia");
}

void TQkBoletoFCClass::GerarPDF() {
    const std::string full = NomeArquivo();
    if (full.empty()) throw std::runtime_error("NomeArquivo não especificado");
    if (!boleto_) throw std::runtime_error("Componente não está associado a QkBoleto");
    const bool individual = singleTitleIndex_ >= 0 && CalcularNomeArquivoPDFIndividual;
    SavedSettings saved{*this};
    Filtro = TQkBoletoFCFiltro::fiPDF;
    MostrarPreview = false;
    MostrarSetup = false;
    PrinterName.clear();
    // Only the name of a single title is undone. Otherwise the next title would build on it,
    // giving "boleto_123_456.pdf" instead of "boleto_456.pdf".
    struct RestoreName {
        TQkBoletoFCClass& p;
        bool on;
        std::string name;
        ~RestoreName() {
            if (on) p.SetNomeArquivo(name);
        }
    } restore{*this, individual, full};
    // Checked before the name is built, so an empty list gives this message and not the
    // out-of-range error of the title lookup.
    if (boleto_->ListadeBoletos().empty()) throw std::runtime_error("Lista de Boletos está vazia");
    SetNomeArquivo(individual ? IndividualPdfFileName(full, singleTitleIndex_) : WithExtension(full, ".pdf"));
    Imprimir();
}

// The previous index comes back even when `run` throws, so a failed title does not narrow later
// runs.
void TQkBoletoFCClass::ForTitle(int titleIndex, const std::function<void()>& run) {
    struct Restore {
        int& v;
        int old;
        ~Restore() { v = old; }
    } r{singleTitleIndex_, singleTitleIndex_};
    singleTitleIndex_ = titleIndex;
    run();
}

void TQkBoletoFCClass::GerarPDF(int titleIndex) {
    ForTitle(titleIndex, [this] { GerarPDF(); });
}

void TQkBoletoFCClass::GerarPDF(std::ostream* stream) {
    if (!boleto_) throw std::runtime_error("Componente não está associado a QkBoleto");
    SavedSettings saved{*this};
    saved.withPrinter = false;
    Filtro = TQkBoletoFCFiltro::fiPDF;
    MostrarPreview = false;
    MostrarSetup = false;
    Imprimir(stream);
}

void TQkBoletoFCClass::GerarPDF(int titleIndex, std::ostream* stream) {
    ForTitle(titleIndex, [this, stream] { GerarPDF(stream); });
}

void TQkBoletoFCClass::Export(TQkBoletoFCFiltro filtro, const char* extension) {
    const std::string full = NomeArquivo();
    if (full.empty()) throw std::runtime_error("NomeArquivo não especificado");
    // Unlike the settings saved below, the new extension stays after the run: "out/boleto.pdf"
    // remains "out/boleto.html".
    SetNomeArquivo(WithExtension(full, extension));
    SavedSettings saved{*this};
    Filtro = filtro;
    MostrarPreview = false;
    MostrarSetup = false;
    PrinterName.clear();
    Imprimir();
}

void TQkBoletoFCClass::GerarHTML() { Export(TQkBoletoFCFiltro::fiHTML, ".html"); }
void TQkBoletoFCClass::GerarJPG() { Export(TQkBoletoFCFiltro::fiJPG, ".jpg"); }

}  // namespace qk::boleto
