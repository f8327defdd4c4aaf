#include "sped/epc/SPEDPisCofins.h"

#include "dfe/runtime/ArquivosConf.h"

namespace qk::sped::epc {

namespace {

const DateTime k2014 = DateTime::FromDate(2014, 1, 1);

}  // namespace

TQkSPEDPisCofins::TQkSPEDPisCofins() {
    MarkBlocksEmpty();
    // The other blocks point at this object's own Bloco_0, so the links hold only while the object
    // stays where it is.
    for (TBlocoEPC* block : Blocks())
        if (block != &Bloco_0) block->Bloco_0 = &Bloco_0;
    ApplyDefaults(ApplicationFolder());
}

TQkSPEDPisCofins::~TQkSPEDPisCofins() = default;

std::array<TBlocoEPC*, 9> TQkSPEDPisCofins::Blocks() {
    return {&Bloco_0, &Bloco_A, &Bloco_C, &Bloco_D, &Bloco_F, &Bloco_I, &Bloco_M, &Bloco_P, &Bloco_1};
}

std::vector<TQkSPED*> TQkSPEDPisCofins::Writers() {
    return {&Bloco_0, &Bloco_A, &Bloco_C, &Bloco_D, &Bloco_F, &Bloco_I, &Bloco_M, &Bloco_P, &Bloco_1, &Bloco_9};
}

void TQkSPEDPisCofins::Refuse(const std::string& message) const { throw EQkSPEDException(message); }

void TQkSPEDPisCofins::PeriodChanged() {
    Bloco_0.Registro0000.DT_INI = DT_INI();
    Bloco_0.Registro0000.DT_FIN = DT_FIN();
}

void TQkSPEDPisCofins::MarkBlocksEmpty() {
    for (TBlocoEPC* block : Blocks())
        if (block != &Bloco_0) block->SetHasData(false);
}

void TQkSPEDPisCofins::ClearBlocks() {
    for (TQkSPED* w : Writers()) w->ClearRegisters();
    MarkBlocksEmpty();
}

bool TQkSPEDPisCofins::HasBlockI() const { return DT_INI() >= k2014; }

void TQkSPEDPisCofins::CheckPeriodEnd(TQkTXTClass& checks) {
    // An empty message means the period has ended by today's date, which a set Today hook can
    // replace.
    const std::string unended = UnendedPeriodMessage(DT_FIN(), Today ? Today() : DateTime::Today());
    checks.Check(unended.empty(), unended);
}

void TQkSPEDPisCofins::ResetCounts() {
    for (TBlocoEPC* block : Blocks()) block->ResetClosingCount();
    Bloco_9.Registro9990.QTD_LIN_9 = 0;
    Bloco_9.Registro9999.QTD_LIN = 0;
    Bloco_9.Registro9900.Clear();
}

void TQkSPEDPisCofins::GenerateFile() {
    // The destructor runs on a throw as well as on a normal return, so a refused file is cleaned
    // up too.
    struct CleanUpOnExit {
        TQkSPEDPisCofins& f;
        ~CleanUpOnExit() { f.CleanUp(); }
    } cleanUp{*this};
    IniciaGeracao();
    WriteBloco_0();
    WriteBloco_A(Bloco_A.HasData());
    WriteBloco_C(Bloco_C.HasData());
    // An empty block passed over here is still written by the chain, as WriteBloco_F calls
    // WriteBloco_D; only block I, which no other block's writer calls, stays out.
    if (Bloco_D.HasData()) WriteBloco_D();
    if (Bloco_F.HasData()) WriteBloco_F();
    if (Bloco_I.HasData()) WriteBloco_I();
    if (Bloco_M.HasData()) WriteBloco_M();
    if (Bloco_P.HasData()) WriteBloco_P();
    if (Bloco_1.HasData()) WriteBloco_1();
    WriteBloco_9();
}

void TQkSPEDPisCofins::WriteBlock(TBlocoEPC& block, bool close) { WriteBlockLines(block, close, Bloco_9); }

void TQkSPEDPisCofins::WriteBloco_0() {
    if (Bloco_0.Written) return;
    RequireStarted();
    // Register 0000 is written apart from WriteBlock, so its block 9 entry is added by hand.
    AddEntry(Bloco_9, "0000", 1);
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
    // A period starting on 2014-01-01 has the block; one starting on 2013-12-31 writes nothing
    // here.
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
    int lines = 0;
    // Blocks() leaves block 9 out, so this totals the nine blocks before it.
    for (TBlocoEPC* block : Blocks()) lines += block->StoredLines();
    WriteLastBlock(Bloco_9, lines);
}

}  // namespace qk::sped::epc
