#pragma once
// Blocks of the file whose registers are written by their own writers; each
// has its opening and closing register under its own name.

#include "sped/epc/BlocoA.h"
#include "sped/epc/BlocoC.h"
#include "sped/epc/BlocoD.h"
#include "sped/epc/BlocoF.h"
#include "sped/epc/BlocoI.h"
#include "sped/epc/BlocoM.h"
#include "sped/epc/BlocoP.h"
#include "sped/epc/BlocoEPC.h"

namespace qk::sped::epc {

#define QK_EPC_FRAME(Letter)                                                        \
    class TBloco_##Letter : public TBlocoFrameEPC {                                 \
    public:                                                                         \
        TBloco_##Letter() : TBlocoFrameEPC(#Letter "001", #Letter "990", {}) {}     \
        TOpenBlocos& Registro##Letter##001 = RegistroX001;                          \
        TRegistroX990& Registro##Letter##990 = RegistroX990;                        \
    };

QK_EPC_FRAME(1)

#undef QK_EPC_FRAME

}  // namespace qk::sped::epc
