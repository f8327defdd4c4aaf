/*
 * Drives the export of the whole EFD file. Blocks are written in a fixed order, and asking for one
 * first writes the earlier ones still pending, so a caller may ask for any block or just call
 * GenerateFile. The Written flag of each block keeps it from being written twice. Block 9 comes
 * last because it closes the file with the entries and line counts of the others.
 */
#include "sped/efd/SPEDFiscal.h"

#include "dfe/runtime/ArquivosConf.h"

namespace qk::sped::efd {

namespace {

// Blocks of later periods: absent from files of earlier ones.
bool Gated(std::size_t index, const DateTime& start) {
    // The cases are positions in Blocks(), so both must change together. The comparison is strict:
    // a period starting on 2019-01-01 has block B, one starting on 2018-12-31 does not.
    switch (index) {
        case 1: return start < DateTime::FromDate(2019, 1, 1);  // B
        case 5: return start < DateTime::FromDate(2011, 1, 1);  // G
        case 7: return start < DateTime::FromDate(2016, 1, 1);  // K
        default: return false;
    }
}

}  // namespace

TQkSPEDFiscal::TQkSPEDFiscal() {
    // The other blocks read block 0 through this pointer, which refers to a member of this same
    // object.
    for (TBlocoEFD* block : Blocks())
        if (block != &Bloco_0) block->Bloco_0 = &Bloco_0;
    ApplyDefaults(ApplicationFolder());
}

TQkSPEDFiscal::~TQkSPEDFiscal() = default;

std::array<TBlocoEFD*, 9> TQkSPEDFiscal::Blocks() {
    return {&Bloco_0, &Bloco_B, &Bloco_C, &Bloco_D, &Bloco_E, &Bloco_G, &Bloco_H, &Bloco_K, &Bloco_1};
}

std::vector<TQkSPED*> TQkSPEDFiscal::Writers() {
    return {&Bloco_0, &Bloco_B, &Bloco_C, &Bloco_D, &Bloco_E, &Bloco_G, &Bloco_H, &Bloco_K, &Bloco_1, &Bloco_9};
}

void TQkSPEDFiscal::Refuse(const std::string& message) const { throw EQkSPEDFiscalException(message); }

void TQkSPEDFiscal::setPath(const std::string& path) {
    if (path.empty()) Refuse("Campo não pode ser vazio!");
    TQkSPEDGerador::setPath(path);
}

void TQkSPEDFiscal::setDelimitador(const std::string& delimiter) {
    if (delimiter.empty()) Refuse("Campo não pode ser vazio!");
    TQkSPEDGerador::setDelimitador(delimiter);
}

void TQkSPEDFiscal::setCurMascara(const std::string& mask) {
    if (mask.empty()) Refuse("Campo não pode ser vazio! Para deixar sem mascara digite #");
    TQkSPEDGerador::setCurMascara(mask);
}

void TQkSPEDFiscal::PeriodChanged() {
    Bloco_0.Registro0000.DT_INI = DT_INI();
    Bloco_0.Registro0000.DT_FIN = DT_FIN();
}

void TQkSPEDFiscal::ResetCounts() {
    for (TBlocoEFD* block : Blocks()) block->ResetClosingCount();
    Bloco_9.Registro9990.QTD_LIN_9 = 0;
    Bloco_9.Registro9999.QTD_LIN = 0;
    // Without this, a second generation would add its entries to those of the first.
    Bloco_9.Registro9900.Clear();
}

void TQkSPEDFiscal::GenerateFile() {
    // A destructor runs CleanUp even when a block throws halfway.
    struct CleanUpOnExit {
        TQkSPEDFiscal& f;
        ~CleanUpOnExit() { f.CleanUp(); }
    } cleanUp{*this};
    IniciaGeracao();
    WriteBlock9();
}

void TQkSPEDFiscal::WriteBlock(std::size_t index, bool close) {
    TBlocoEFD& block = *Blocks()[index];
    if (block.Written) return;
    if (index == 0) {
        RequireStarted();
    } else if (!Blocks()[index - 1]->Written) {
        // Recursion walks back to the first block not yet written: a first call for D goes down to
        // 0, then writes 0, B, C and D.
        WriteBlock(index - 1);
    }
    if (Gated(index, DT_INI())) {
        // A skipped block must count as written, or the next one would try it again.
        block.Written = true;
        return;
    }
    if (index == 0) {
        Bloco_0.WriteRegistro0000();
        AddEntry(Bloco_9, "0000", Bloco_0.Count("0000"));
    }
    // block C may be written in passes and closed once
    WriteBlockLines(block, close, Bloco_9);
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
    // Pulls in the earlier blocks, which must all be stored before their lines are counted.
    WriteBlock1();
    // the lines stored, those a hook added after a closing register too
    int lines = 0;
    for (TBlocoEFD* block : Blocks()) lines += block->StoredLines();
    WriteLastBlock(Bloco_9, lines);
}

}  // namespace qk::sped::efd
