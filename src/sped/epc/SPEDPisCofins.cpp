#include "sped/epc/SPEDPisCofins.h"

#include <filesystem>

#include "dfe/runtime/ArquivosConf.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::sped::epc {

namespace {

namespace fs = std::filesystem;

bool IsZero(const DateTime& d) { return d.IsEmpty() || d.ToSerial() == 0; }
const DateTime k2014 = DateTime::FromDate(2014, 1, 1);

}  // namespace

TQkSPEDPisCofins::TQkSPEDPisCofins() {
    fileWriter_.setLinhasBuffer(1000);
    MarkBlocksEmpty();
    for (TBlocoEPC* block : Blocks())
        if (block != &Bloco_0) block->Bloco_0 = &Bloco_0;
    path_ = ApplicationFolder();
    setDelimitador("|");
    setReplaceDelimitador(false);
    setCurMascara("#0.00");
    setTrimString(true);
}

TQkSPEDPisCofins::~TQkSPEDPisCofins() = default;

std::array<TBlocoEPC*, 9> TQkSPEDPisCofins::Blocks() {
    return {&Bloco_0, &Bloco_A, &Bloco_C, &Bloco_D, &Bloco_F, &Bloco_I, &Bloco_M, &Bloco_P, &Bloco_1};
}

std::array<TQkSPED*, 10> TQkSPEDPisCofins::Writers() {
    return {&Bloco_0, &Bloco_A, &Bloco_C, &Bloco_D, &Bloco_F, &Bloco_I, &Bloco_M, &Bloco_P, &Bloco_1, &Bloco_9};
}

void TQkSPEDPisCofins::setPath(const std::string& path) {
    const std::string trimmed = Trim(path);
    path_ = trimmed.empty() ? std::string() : WithPathDelimiter(trimmed);
}

void TQkSPEDPisCofins::setArquivo(const std::string& name) {
    if (name == arquivo_) return;
    const fs::path given(name);
    arquivo_ = given.filename().string();
    if (given.has_parent_path()) setPath(given.parent_path().string());
}

void TQkSPEDPisCofins::setDelimitador(const std::string& delimiter) {
    delimitador_ = delimiter;
    for (TQkSPED* w : Writers()) w->Delimitador = delimiter;
}

void TQkSPEDPisCofins::setReplaceDelimitador(bool replace) {
    replaceDelimitador_ = replace;
    for (TQkSPED* w : Writers()) w->ReplaceDelimitador = replace;
}

void TQkSPEDPisCofins::setTrimString(bool trim) {
    trimString_ = trim;
    for (TQkSPED* w : Writers()) w->TrimString = trim;
}

void TQkSPEDPisCofins::setCurMascara(const std::string& mask) {
    curMascara_ = mask;
    for (TQkSPED* w : Writers()) w->CurMascara = mask;
}

void TQkSPEDPisCofins::setOnError(TErrorEvent handler) {
    onError_ = handler;
    fileWriter_.OnError = handler;
    for (TQkSPED* w : Writers()) w->OnError = handler;
}

void TQkSPEDPisCofins::SetDT_INI(const DateTime& value) {
    dtIni_ = value;
    for (TQkSPED* w : Writers()) w->DT_INI = value;
    Bloco_0.Registro0000.DT_INI = value;
}

void TQkSPEDPisCofins::SetDT_FIN(const DateTime& value) {
    dtFin_ = value;
    for (TQkSPED* w : Writers()) w->DT_FIN = value;
    Bloco_0.Registro0000.DT_FIN = value;
}

void TQkSPEDPisCofins::MarkBlocksEmpty() {
    for (TBlocoEPC* block : Blocks())
        if (block != &Bloco_0) block->SetHasData(false);
}

void TQkSPEDPisCofins::ClearBlocks() {
    for (TQkSPED* w : {static_cast<TQkSPED*>(&Bloco_0), static_cast<TQkSPED*>(&Bloco_1),
                       static_cast<TQkSPED*>(&Bloco_9), static_cast<TQkSPED*>(&Bloco_A),
                       static_cast<TQkSPED*>(&Bloco_C), static_cast<TQkSPED*>(&Bloco_D),
                       static_cast<TQkSPED*>(&Bloco_F), static_cast<TQkSPED*>(&Bloco_I),
                       static_cast<TQkSPED*>(&Bloco_M), static_cast<TQkSPED*>(&Bloco_P)})
        w->ClearRegisters();
    MarkBlocksEmpty();
}

bool TQkSPEDPisCofins::HasBlockI() const { return dtIni_ >= k2014; }

void TQkSPEDPisCofins::IniciaGeracao() {
    if (started_) return;
    if (IsZero(dtIni_)) throw EQkSPEDException("Informe a data inicial das informações contidas no arquivo!");
    if (IsZero(dtFin_)) throw EQkSPEDException("Informe a data final das informações contidas no arquivo!");
    if (Trim(arquivo_).empty() || Trim(path_).empty())
        throw EQkSPEDException("Caminho ou nome do arquivo não informado!");
    // Written under a temporary name and put in place after its last line:
    // a failed generation leaves the old file as it was.
    output_ = std::make_unique<ReplacingFile>(fs::path(path_ + arquivo_));
    const std::string temp = output_->TempPath().string();
    fileWriter_.setNomeArquivo(temp);
    fileWriter_.ResetFile();
    for (TQkSPED* w : Writers()) {
        w->setNomeArquivo(temp);
        w->setLinhasBuffer(fileWriter_.LinhasBuffer());
        w->Written = false;
        w->ClearBuffer();
    }
    const DateTime today = Today ? Today() : DateTime::Today();
    fileWriter_.Check(dtIni_.Day() == 1,
                      "CHECAGEM INICIAL: A data inicial deve corresponder ao primeiro dia do mês informado!");
    fileWriter_.Check(dtFin_ >= dtIni_, "CHECAGEM INICIAL: A data final deve se maior que a data inicial!");
    fileWriter_.CheckFmt(dtFin_.Date() <= today.Date(),
                         "CHECAGEM INICIAL: A data final \"%s\" não pode ser superior a data atual \"%s\"!",
                         {FormatDateTime("dd/mm/yyyy", dtFin_), FormatDateTime("dd/mm/yyyy", today)});
    fileWriter_.Check(dtFin_.Day() == dtFin_.DaysInMonth(),
                      "CHECAGEM INICIAL: A data final deve corresponder ao último dia do mês informado!");
    for (TBlocoEPC* block : Blocks()) block->ResetClosingCount();
    Bloco_9.Registro9990.QTD_LIN_9 = 0;
    Bloco_9.Registro9999.QTD_LIN = 0;
    Bloco_9.Registro9900.Clear();
    started_ = true;
}

void TQkSPEDPisCofins::GenerateFile() {
    struct CleanUpOnExit {
        TQkSPEDPisCofins& f;
        ~CleanUpOnExit() { f.CleanUp(); }
    } cleanUp{*this};
    IniciaGeracao();
    WriteBloco_0();
    WriteBloco_A(Bloco_A.HasData());
    WriteBloco_C(Bloco_C.HasData());
    if (Bloco_D.HasData()) WriteBloco_D();
    if (Bloco_F.HasData()) WriteBloco_F();
    if (Bloco_I.HasData()) WriteBloco_I();
    if (Bloco_M.HasData()) WriteBloco_M();
    if (Bloco_P.HasData()) WriteBloco_P();
    if (Bloco_1.HasData()) WriteBloco_1();
    WriteBloco_9();
}

void TQkSPEDPisCofins::CleanUp() {
    ClearBlocks();
    fileWriter_.ClearBuffer();
    output_.reset();  // a file not put in place is removed
    started_ = false;
}

void TQkSPEDPisCofins::AddEntry(std::string_view code, int count) {
    TRegistro9900& entry = Bloco_9.Registro9900.NewItem();
    entry.REG_BLC = std::string(code);
    entry.QTD_REG_BLC = count;
}

void TQkSPEDPisCofins::WriteBlock(TBlocoEPC& block, bool close) {
    block.WriteOpening();
    const bool closing = close || !block.HasData();
    if (closing) {
        // closed first, so that lines its hooks add are counted too
        block.WriteClosing();
        AddEntry(block.OpeningCode(), 1);
        AddTypeEntries(block, [this](std::string_view code, int count) { AddEntry(code, count); });
        AddEntry(block.ClosingCode(), 1);
    }
    block.WriteToFile();
    block.ClearBuffer();
    block.Written = closing;
}

void TQkSPEDPisCofins::WriteBloco_0() {
    if (Bloco_0.Written) return;
    if (!started_) throw EQkSPEDException("Métodos \"IniciaGeracao\" não foi executado");
    AddEntry("0000", 1);
    Bloco_0.WriteRegistro0000();
    WriteBlock(Bloco_0);
}

void TQkSPEDPisCofins::WriteBloco_A(bool close) {
    if (Bloco_A.Written) return;
    WriteBloco_0();
    WriteBlock(Bloco_A, close);
}

void TQkSPEDPisCofins::WriteBloco_C(bool close) {
    if (Bloco_C.Written) return;
    WriteBloco_A(true);
    WriteBlock(Bloco_C, close);
}

void TQkSPEDPisCofins::WriteBloco_D() {
    if (Bloco_D.Written) return;
    WriteBloco_C(true);
    WriteBlock(Bloco_D);
}

void TQkSPEDPisCofins::WriteBloco_F() {
    if (Bloco_F.Written) return;
    WriteBloco_D();
    WriteBlock(Bloco_F);
}

void TQkSPEDPisCofins::WriteBloco_I() {
    if (Bloco_I.Written) return;
    WriteBloco_F();
    if (HasBlockI()) WriteBlock(Bloco_I);
}

void TQkSPEDPisCofins::WriteBloco_M() {
    if (Bloco_M.Written) return;
    // block I is written only when it has data; an empty one has no lines
    WriteBloco_F();
    WriteBlock(Bloco_M);
}

void TQkSPEDPisCofins::WriteBloco_P() {
    WriteBloco_M();
    if (Bloco_P.Written) return;
    // A block P with data and no 0145 would be dropped without a word.
    if (Bloco_P.HasData() && Bloco_0.Registro0145Count() == 0)
        throw EQkSPEDException(
            "Registro P001: o bloco P tem dados, mas o bloco 0 não tem nenhum registro 0145 que os ampare");
    WriteBlock(Bloco_P);
}

void TQkSPEDPisCofins::WriteBloco_1() {
    if (Bloco_1.Written) return;
    WriteBloco_P();
    WriteBlock(Bloco_1);
}

void TQkSPEDPisCofins::WriteBloco_9() {
    if (Bloco_9.Written) return;
    WriteBloco_1();
    AddEntry("9001", 1);
    Bloco_9.WriteRegistro9001();
    // the 9900 entry counts the 9900 lines: those listed, itself, 9990 and 9999
    AddEntry("9900", Bloco_9.Registro9900.Count() + 1 + 2);
    AddEntry("9990", 1);
    AddEntry("9999", 1);
    Bloco_9.WriteRegistro9900();
    Bloco_9.WriteRegistro9990();
    int total = Bloco_9.Registro9990.QTD_LIN_9;
    for (TBlocoEPC* block : Blocks()) total += block->StoredLines();
    Bloco_9.Registro9999.QTD_LIN = total;
    Bloco_9.WriteRegistro9999();
    Bloco_9.WriteToFile();
    Bloco_9.ClearBuffer();
    Bloco_9.Written = true;
    output_->Commit();
}

}  // namespace qk::sped::epc
