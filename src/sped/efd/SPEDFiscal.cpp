#include "sped/efd/SPEDFiscal.h"

#include <filesystem>

#include "dfe/runtime/ArquivosConf.h"
#include "platform/text/Strings.h"

namespace qk::sped::efd {

namespace {

namespace fs = std::filesystem;

// Blocks of later periods: absent from files of earlier ones.
bool Gated(std::size_t index, const DateTime& start) {
    switch (index) {
        case 1: return start < DateTime::FromDate(2019, 1, 1);  // B
        case 5: return start < DateTime::FromDate(2011, 1, 1);  // G
        case 7: return start < DateTime::FromDate(2016, 1, 1);  // K
        default: return false;
    }
}

bool IsZero(const DateTime& d) { return d.IsEmpty() || d.ToSerial() == 0; }

}  // namespace

TQkSPEDFiscal::TQkSPEDFiscal() {
    internal_.setLinhasBuffer(1000);
    for (TBlocoEFD* block : Blocks())
        if (block != &Bloco_0) block->Bloco_0 = &Bloco_0;
    path_ = ApplicationFolder();
    setDelimitador("|");
    setReplaceDelimitador(false);
    setCurMascara("#0.00");
    setTrimString(true);
}

TQkSPEDFiscal::~TQkSPEDFiscal() = default;

std::array<TBlocoEFD*, 9> TQkSPEDFiscal::Blocks() {
    return {&Bloco_0, &Bloco_B, &Bloco_C, &Bloco_D, &Bloco_E, &Bloco_G, &Bloco_H, &Bloco_K, &Bloco_1};
}

std::array<TQkSPED*, 10> TQkSPEDFiscal::Writers() {
    return {&Bloco_0, &Bloco_B, &Bloco_C, &Bloco_D, &Bloco_E, &Bloco_G, &Bloco_H, &Bloco_K, &Bloco_1, &Bloco_9};
}

void TQkSPEDFiscal::setPath(const std::string& path) {
    if (path.empty()) throw EQkSPEDFiscalException("Campo não pode ser vazio!");
    path_ = WithPathDelimiter(Trim(path));
}

void TQkSPEDFiscal::setArquivo(const std::string& name) {
    if (name == arquivo_) return;
    const fs::path given(name);
    arquivo_ = given.filename().string();
    if (given.has_parent_path()) setPath(given.parent_path().string());
}

void TQkSPEDFiscal::setDelimitador(const std::string& delimiter) {
    if (delimiter.empty()) throw EQkSPEDFiscalException("Campo não pode ser vazio!");
    delimitador_ = delimiter;
    for (TQkSPED* w : Writers()) w->Delimitador = delimiter;
}

void TQkSPEDFiscal::setReplaceDelimitador(bool replace) {
    replaceDelimitador_ = replace;
    for (TQkSPED* w : Writers()) w->ReplaceDelimitador = replace;
}

void TQkSPEDFiscal::setTrimString(bool trim) {
    trimString_ = trim;
    for (TQkSPED* w : Writers()) w->TrimString = trim;
}

void TQkSPEDFiscal::setCurMascara(const std::string& mask) {
    if (mask.empty()) throw EQkSPEDFiscalException("Campo não pode ser vazio! Para deixar sem mascara digite #");
    curMascara_ = mask;
    for (TQkSPED* w : Writers()) w->CurMascara = mask;
}

void TQkSPEDFiscal::setOnError(TErrorEvent handler) {
    onError_ = handler;
    internal_.OnError = handler;
    for (TQkSPED* w : Writers()) w->OnError = handler;
}

void TQkSPEDFiscal::SetDT_INI(const DateTime& value) {
    dtIni_ = value;
    for (TQkSPED* w : Writers()) w->DT_INI = value;
    Bloco_0.Registro0000.DT_INI = value;
}

void TQkSPEDFiscal::SetDT_FIN(const DateTime& value) {
    dtFin_ = value;
    for (TQkSPED* w : Writers()) w->DT_FIN = value;
    Bloco_0.Registro0000.DT_FIN = value;
}

void TQkSPEDFiscal::IniciaGeracao() {
    if (started_) return;
    if (IsZero(dtIni_)) throw EQkSPEDFiscalException("Informe a data inicial das informações contidas no arquivo!");
    if (IsZero(dtFin_)) throw EQkSPEDFiscalException("Informe a data final das informações contidas no arquivo!");
    if (Trim(arquivo_).empty() || Trim(path_).empty())
        throw EQkSPEDFiscalException("Caminho ou nome do arquivo não informado!");
    // The file is written under a temporary name and put in place after its
    // last line: a failed generation leaves the old one as it was.
    output_ = std::make_unique<ReplacingFile>(fs::path(path_ + arquivo_));
    const std::string temp = output_->TempPath().string();
    internal_.setNomeArquivo(temp);
    internal_.ResetFile();
    for (TQkSPED* w : Writers()) {
        w->setNomeArquivo(temp);
        w->setLinhasBuffer(internal_.LinhasBuffer());
        w->Written = false;
        w->ClearBuffer();
    }
    internal_.Check(dtIni_.Day() == 1,
                    "CHECAGEM INICIAL: A data inicial deve corresponder ao primeiro dia do mês informado!");
    internal_.Check(dtFin_ >= dtIni_, "CHECAGEM INICIAL: A data final deve se maior que a data inicial!");
    internal_.Check(dtFin_.Day() == dtFin_.DaysInMonth(),
                    "CHECAGEM INICIAL: A data final deve corresponder ao último dia do mês informado!");
    for (TBlocoEFD* block : Blocks()) block->ResetClosingCount();
    Bloco_9.Registro9990.QTD_LIN_9 = 0;
    Bloco_9.Registro9999.QTD_LIN = 0;
    Bloco_9.Registro9900.Clear();
    started_ = true;
}

void TQkSPEDFiscal::GenerateFile() {
    struct CleanUpOnExit {
        TQkSPEDFiscal& f;
        ~CleanUpOnExit() { f.CleanUp(); }
    } cleanUp{*this};
    IniciaGeracao();
    WriteBlock9();
}

void TQkSPEDFiscal::CleanUp() {
    for (TQkSPED* w : {static_cast<TQkSPED*>(&Bloco_0), static_cast<TQkSPED*>(&Bloco_1),
                       static_cast<TQkSPED*>(&Bloco_B), static_cast<TQkSPED*>(&Bloco_C),
                       static_cast<TQkSPED*>(&Bloco_D), static_cast<TQkSPED*>(&Bloco_E),
                       static_cast<TQkSPED*>(&Bloco_G), static_cast<TQkSPED*>(&Bloco_H),
                       static_cast<TQkSPED*>(&Bloco_K), static_cast<TQkSPED*>(&Bloco_9)})
        w->ClearRegisters();
    internal_.ClearBuffer();
    output_.reset();  // a file not put in place is removed
    started_ = false;
}

void TQkSPEDFiscal::AddEntry(std::string_view code, int count) {
    TRegistro9900& entry = Bloco_9.Registro9900.New();
    entry.REG_BLC = std::string(code);
    entry.QTD_REG_BLC = count;
}

void TQkSPEDFiscal::AddTypeEntries(const TBlocoEFD& block) {
    sped::AddTypeEntries(block, [this](std::string_view code, int count) { AddEntry(code, count); });
}

void TQkSPEDFiscal::WriteBlock(std::size_t index, bool close) {
    TBlocoEFD& block = *Blocks()[index];
    if (block.Written) return;
    if (index == 0) {
        if (!started_) throw EQkSPEDFiscalException("Métodos \"IniciaGeracao\" não foi executado");
    } else if (!Blocks()[index - 1]->Written) {
        WriteBlock(index - 1);
    }
    if (Gated(index, dtIni_)) {
        block.Written = true;
        return;
    }
    if (index == 0) {
        Bloco_0.WriteRegistro0000();
        AddEntry("0000", Bloco_0.Count("0000"));
    }
    block.WriteOpening();
    // block C may be written in passes and closed once
    const bool closing = close || !block.HasData();
    if (closing) {
        // closed first, so that lines its hooks add are counted too
        block.WriteClosing();
        AddEntry(block.OpeningCode(), 1);
        AddTypeEntries(block);
        AddEntry(block.ClosingCode(), 1);
    }
    block.WriteToFile();
    block.ClearBuffer();
    if (closing) block.Written = true;
}

void TQkSPEDFiscal::WriteBlock0() { WriteBlock(0); }
void TQkSPEDFiscal::WriteBlockB() { WriteBlock(1); }
void TQkSPEDFiscal::WriteBlockC(bool close) { WriteBlock(2, close); }
void TQkSPEDFiscal::WriteBlockD() { WriteBlock(3); }
void TQkSPEDFiscal::WriteBlockE() { WriteBlock(4); }
void TQkSPEDFiscal::WriteBlockG() { WriteBlock(5); }
void TQkSPEDFiscal::WriteBlockH() { WriteBlock(6); }
void TQkSPEDFiscal::WriteBlockK() { WriteBlock(7); }
void TQkSPEDFiscal::WriteBlock1() { WriteBlock(8); }

void TQkSPEDFiscal::WriteBlock9() {
    if (Bloco_9.Written) return;
    WriteBlock1();
    AddEntry("9001", 1);
    Bloco_9.WriteRegistro9001();
    // the 9900 entry counts the 9900 lines: those listed, itself, 9990 and 9999
    AddEntry("9900", Bloco_9.Registro9900.Count() + 1 + 2);
    AddEntry("9990", 1);
    AddEntry("9999", 1);
    Bloco_9.WriteRegistro9900();
    Bloco_9.WriteRegistro9990();
    // the lines stored, those a hook added after a closing register too
    int total = Bloco_9.Registro9990.QTD_LIN_9;
    for (TBlocoEFD* block : Blocks()) total += block->StoredLines();
    Bloco_9.Registro9999.QTD_LIN = total;
    Bloco_9.WriteRegistro9999();
    Bloco_9.WriteToFile();
    Bloco_9.ClearBuffer();
    Bloco_9.Written = true;
    output_->Commit();
}

}  // namespace qk::sped::efd
