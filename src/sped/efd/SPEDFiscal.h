#pragma once
// The EFD ICMS/IPI file of one period: the blocks in the layout's order, the
// counts of block 9 taken from every block, and the file put in place whole
// once its last line is written.

#include <array>
#include <string>
#include <vector>

#include "sped/common/SpedGenerator.h"
#include "sped/efd/Bloco0.h"
#include "sped/efd/Bloco1.h"
#include "sped/common/Bloco9.h"
#include "sped/efd/BlocoB.h"
#include "sped/efd/BlocoC.h"
#include "sped/efd/BlocoD.h"
#include "sped/efd/BlocoE.h"
#include "sped/efd/BlocoG.h"
#include "sped/efd/BlocoEFD.h"
#include "sped/efd/BlocoH.h"
#include "sped/efd/BlocoK.h"

namespace qk::sped::efd {

class TQkSPEDFiscal : public TQkSPEDGerador {
public:
    TQkSPEDFiscal();
    ~TQkSPEDFiscal() override;

    // An empty folder, delimiter or mask is refused here.
    void setPath(const std::string& path) override;
    void setDelimitador(const std::string& delimiter) override;
    void setCurMascara(const std::string& mask) override;

    TBloco_0 Bloco_0;
    TBloco_B Bloco_B;
    TBloco_C Bloco_C;
    TBloco_D Bloco_D;
    TBloco_E Bloco_E;
    TBloco_G Bloco_G;
    TBloco_H Bloco_H;
    TBloco_K Bloco_K;
    TBloco_1 Bloco_1;
    TBloco_9 Bloco_9;
    // The hooks a program sets to take part in block 0's lines.
    TEventsBloco_0 EventsBloco_0{Bloco_0};
    TEventsBloco_C EventsBloco_C{Bloco_C};
    TChecksBloco_C ChecksBloco_C{Bloco_C};
    TEventsBloco_D EventsBloco_D{Bloco_D};
    TEventsBloco_E EventsBloco_E{Bloco_E};

    void GenerateFile();
    void WriteBlock0();
    void WriteBlockB();
    void WriteBlockC(bool close);
    void WriteBlockD();
    void WriteBlockE();
    void WriteBlockG();
    void WriteBlockH();
    void WriteBlockK();
    void WriteBlock1();
    void WriteBlock9();

private:
    // Blocks 0 to 1 in the order of the file; block 9 apart.
    std::array<TBlocoEFD*, 9> Blocks();
    std::vector<TQkSPED*> Writers() override;
    [[noreturn]] void Refuse(const std::string& message) const override;
    void PeriodChanged() override;
    void ResetCounts() override;
    void WriteBlock(std::size_t index, bool close = true);
};

}  // namespace qk::sped::efd
