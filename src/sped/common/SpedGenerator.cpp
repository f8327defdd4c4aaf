/*
 * Holds the settings and period of a SPED file, hands changes on to the block writers, and carries
 * one generation from its opening checks to its clean-up. IniciaGeracao opens the temporary file
 * and marks the generation started; the block writers then append to that same file, Commit puts
 * it in place, and CleanUp drops whatever was not committed. A setting reaches the writers that
 * Writers() returns at the moment of the call, so they must exist before ApplyDefaults runs.
 */
#include "sped/common/SpedGenerator.h"

#include <filesystem>

#include "dfe/runtime/ArquivosConf.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::sped {

namespace {

namespace fs = std::filesystem;

// A date not set and day 0 of the serial scale both count as not given.
bool IsZero(const DateTime& d) { return d.IsEmpty() || d.ToSerial() == 0; }

}  // namespace

// Compares days without their time, so a period ending today gives the empty text whatever the
// hour.
std::string UnendedPeriodMessage(const DateTime& fin, const DateTime& today) {
    if (fin.Date() <= today.Date()) return {};
    return "CHECAGEM INICIAL: A data final \"" + FormatDateTime("dd/mm/yyyy", fin) +
           "\" não pode ser superior a data atual \"" + FormatDateTime("dd/mm/yyyy", today) + "\"!";
}

// Touches just the generator's own writer: Writers() is pure virtual here and cannot be called
// before the derived object exists.
TQkSPEDGerador::TQkSPEDGerador() { fileWriter_.setLinhasBuffer(1000); }

TQkSPEDGerador::~TQkSPEDGerador() = default;

// The folder is stored as it comes, without setPath's trimming and closing delimiter, and is later
// joined directly to the file name.
void TQkSPEDGerador::ApplyDefaults(const std::string& folder) {
    path_ = folder;
    setDelimitador("|");
    setReplaceDelimitador(false);
    setCurMascara("#0.00");
    setTrimString(true);
}

void TQkSPEDGerador::setPath(const std::string& path) {
    const std::string trimmed = Trim(path);
    path_ = trimmed.empty() ? std::string() : WithPathDelimiter(trimmed);
}

// "out/efd.txt" leaves "efd.txt" as the name and "out" with its delimiter as the path. A bare name
// keeps the path already set.
void TQkSPEDGerador::setArquivo(const std::string& name) {
    if (name == arquivo_) return;
    const fs::path given(name);
    arquivo_ = given.filename().string();
    if (given.has_parent_path()) setPath(given.parent_path().string());
}

void TQkSPEDGerador::setDelimitador(const std::string& delimiter) {
    delimitador_ = delimiter;
    for (TQkSPED* w : Writers()) w->Delimitador = delimiter;
}

void TQkSPEDGerador::setReplaceDelimitador(bool replace) {
    replaceDelimitador_ = replace;
    for (TQkSPED* w : Writers()) w->ReplaceDelimitador = replace;
}

void TQkSPEDGerador::setTrimString(bool trim) {
    trimString_ = trim;
    for (TQkSPED* w : Writers()) w->TrimString = trim;
}

void TQkSPEDGerador::setCurMascara(const std::string& mask) {
    curMascara_ = mask;
    for (TQkSPED* w : Writers()) w->CurMascara = mask;
}

void TQkSPEDGerador::setOnError(TErrorEvent handler) {
    fileWriter_.OnError = handler;
    for (TQkSPED* w : Writers()) w->OnError = handler;
}

void TQkSPEDGerador::SetDT_INI(const DateTime& value) {
    dtIni_ = value;
    for (TQkSPED* w : Writers()) w->DT_INI = value;
    PeriodChanged();
}

void TQkSPEDGerador::SetDT_FIN(const DateTime& value) {
    dtFin_ = value;
    for (TQkSPED* w : Writers()) w->DT_FIN = value;
    PeriodChanged();
}

void TQkSPEDGerador::RequireStarted() const {
    if (!started_) Refuse("Métodos \"IniciaGeracao\" não foi executado");
}

// A second call during a generation returns at once. The refusals come before the temporary file
// is touched.
void TQkSPEDGerador::IniciaGeracao() {
    if (started_) return;
    if (IsZero(dtIni_)) Refuse("Informe a data inicial das informações contidas no arquivo!");
    if (IsZero(dtFin_)) Refuse("Informe a data final das informações contidas no arquivo!");
    if (Trim(arquivo_).empty() || Trim(path_).empty()) Refuse("Caminho ou nome do arquivo não informado!");
    // Written under a temporary name and put in place after its last line:
    // a failed generation leaves the old file as it was.
    output_ = std::make_unique<ReplacingFile>(fs::path(path_ + arquivo_));
    const std::string temp = output_->TempPath().string();
    fileWriter_.setNomeArquivo(temp);
    // the temporary is new and held by the write: emptied lines only, the file stays
    fileWriter_.ClearBuffer();
    for (TQkSPED* w : Writers()) {
        w->setNomeArquivo(temp);
        w->setLinhasBuffer(fileWriter_.LinhasBuffer());
        w->Written = false;
        w->ClearBuffer();
    }
    // These checks report through OnError and do not stop the generation by themselves.
    fileWriter_.Check(dtIni_.Day() == 1,
                      "CHECAGEM INICIAL: A data inicial deve corresponder ao primeiro dia do mês informado!");
    fileWriter_.Check(dtFin_ >= dtIni_, "CHECAGEM INICIAL: A data final deve se maior que a data inicial!");
    CheckPeriodEnd(fileWriter_);
    fileWriter_.Check(dtFin_.Day() == dtFin_.DaysInMonth(),
                      "CHECAGEM INICIAL: A data final deve corresponder ao último dia do mês informado!");
    ResetCounts();
    // Set last, so an exception above leaves the generation unopened and a later call starts over.
    started_ = true;
}

void TQkSPEDGerador::CleanUp() {
    for (TQkSPED* w : Writers()) w->ClearRegisters();
    fileWriter_.ClearBuffer();
    output_.reset();  // a file not put in place is removed
    started_ = false;
    AfterCleanUp();
}

// Needs the output_ made by IniciaGeracao, so it belongs between that call and CleanUp.
void TQkSPEDGerador::Commit() { output_->Commit(); }

}  // namespace qk::sped
