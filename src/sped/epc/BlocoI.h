#pragma once
// Block I of the EFD-Contribuições file: the operations of financial
// institutions, insurers and the like, by establishment. It may be written
// in instalments, each writing and freeing what was added since the last.

#include <string>

#include "sped/common/RegisterList.h"
#include "sped/epc/BlocoEPC.h"
#include "sped/epc/RegistrosComuns.h"

namespace qk::sped::epc {

using TRegistroI199 = TRegistroProcesso;
using TRegistroI299 = TRegistroProcesso;
using TRegistroI399 = TRegistroProcesso;

struct TRegistroI300 {
    std::string COD_COMP;
    double DET_VALOR = 0;
    std::string COD_CTA, INFO_COMPL;
    RegisterList<TRegistroI399> RegistroI399;
};
struct TRegistroI200 {
    std::string NUM_CAMPO, COD_DET;
    double DET_VALOR = 0;
    std::string COD_CTA, INFO_COMPL;
    RegisterList<TRegistroI299> RegistroI299;
    RegisterList<TRegistroI300> RegistroI300;
};
struct TRegistroI100 {
    double VL_REC = 0;
    TQkCstPisCofinsI CST_PIS_COFINS = TQkCstPisCofinsI::i01;
    double VL_TOT_DED_GER = 0, VL_TOT_DED_ESP = 0, VL_BC_PIS = 0, ALIQ_PIS = 0, VL_PIS = 0, VL_BC_COFINS = 0,
           ALIQ_COFINS = 0, VL_COFINS = 0;
    std::string INFO_COMPL;
    RegisterList<TRegistroI199> RegistroI199;
    RegisterList<TRegistroI200> RegistroI200;
};
struct TRegistroI010 {
    std::string CNPJ;
    int IND_ATIV = 0;
    std::string INFO_COMPL;
    RegisterList<TRegistroI100> RegistroI100;
};
struct TRegistroI001 : TOpenBlocos {
    RegisterList<TRegistroI010> RegistroI010;
};

class TBloco_I : public TBlocoArvoreEPC<TRegistroI001> {
public:
    TBloco_I();

    TRegistroI001& RegistroI001 = RegistroX001;
    TRegistroX990& RegistroI990 = RegistroX990;

    TRegistroI010& AddRegistroI010() { return RegistroI001.RegistroI010.NewItem(); }
    // Under the last register of each level above.
    TRegistroI100& AddRegistroI100() { return RegistroI001.RegistroI010.Last().RegistroI100.NewItem(); }
    TRegistroI200& AddRegistroI200() {
        return RegistroI001.RegistroI010.Last().RegistroI100.Last().RegistroI200.NewItem();
    }

    // The lines written so far in this generation.
    int RegistroI010Count() const { return Count("I010"); }
    int RegistroI100Count() const { return Count("I100"); }
    int RegistroI199Count() const { return Count("I199"); }
    int RegistroI200Count() const { return Count("I200"); }
    int RegistroI299Count() const { return Count("I299"); }
    int RegistroI300Count() const { return Count("I300"); }
    int RegistroI399Count() const { return Count("I399"); }

    void WriteRegistroI001();
    void WriteRegistroI990() { WriteClosing(); }
    void WriteOpening() override { WriteRegistroI001(); }

private:
    void WriteOperations(TRegistroI010& establishment);
};

}  // namespace qk::sped::epc
