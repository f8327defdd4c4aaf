#pragma once
// Block 9 of both SPED files: the count of every register type in the file,
// of the block's own lines and of the whole file's.

#include <string>

#include "sped/common/RegisterList.h"
#include "sped/common/TXTClass.h"

namespace qk::sped {

// Block 9 always holds data.
struct TRegistro9001 {
    int IND_MOV = 0;
};

struct TRegistro9900 {
    std::string REG_BLC;
    int QTD_REG_BLC = 0;
};

struct TRegistro9990 {
    int QTD_LIN_9 = 0;
};

struct TRegistro9999 {
    int QTD_LIN = 0;
};

class TBloco_9 : public TQkSPED {
public:
    TRegistro9001 Registro9001;
    RegisterList<TRegistro9900> Registro9900;
    TRegistro9990 Registro9990;
    TRegistro9999 Registro9999;

    void WriteRegistro9001();
    void WriteRegistro9900();
    void WriteRegistro9990();
    void WriteRegistro9999();
    void ClearRegisters() override;
};

}  // namespace qk::sped
