#pragma once
// The EFD-Contribuições file of one month: the blocks in the layout's order,
// the counts of block 9 taken from every block, and the file put in place
// whole once its last line is written.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "sped/common/SpedGenerator.h"
#include "sped/epc/Bloco0.h"
#include "sped/common/Bloco9.h"
#include "sped/epc/Blocos.h"

namespace qk::sped::epc {

class TQkSPEDPisCofins : public TQkSPEDGerador {
public:
    TQkSPEDPisCofins();
    ~TQkSPEDPisCofins() override;

    // Today's date for the check of the period's end; the machine's clock
    // unless set.
    std::function<DateTime()> Today;

    TBloco_0 Bloco_0;
    TBloco_A Bloco_A;
    TBloco_C Bloco_C;
    TBloco_D Bloco_D;
    TBloco_F Bloco_F;
    TBloco_I Bloco_I;
    TBloco_M Bloco_M;
    TBloco_P Bloco_P;
    TBloco_1 Bloco_1;
    TBloco_9 Bloco_9;
    // Block C's hooks, for a program taking part in its writing.
    TEventsBloco_C EventsBloco_C{Bloco_C};

    void GenerateFile();
    void WriteBloco_0();
    void WriteBloco_A(bool close);
    void WriteBloco_C(bool close);
    void WriteBloco_D();
    void WriteBloco_F();
    void WriteBloco_I();
    void WriteBloco_M();
    void WriteBloco_P();
    void WriteBloco_1();
    void WriteBloco_9();
    void ClearBlocks();
    void MarkBlocksEmpty();

private:
    std::array<TBlocoEPC*, 9> Blocks();
    std::vector<TQkSPED*> Writers() override;
    [[noreturn]] void Refuse(const std::string& message) const override;
    void PeriodChanged() override;
    void CheckPeriodEnd(TQkTXTClass& checks) override;
    void ResetCounts() override;
    void AfterCleanUp() override { MarkBlocksEmpty(); }
    // Block I belongs to files of periods from 2014.
    bool HasBlockI() const;
    void WriteBlock(TBlocoEPC& block, bool close = true);
};

}  // namespace qk::sped::epc
