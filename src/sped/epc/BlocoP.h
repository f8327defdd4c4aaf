/*
 * Holds the records of the block as nested lists, with the methods that fill and write them. Two
 * branches hang from the opening record: establishments with their assessments, and consolidations
 * with their adjustments. Callers add records from the top down, and the write call then walks the
 * lists; the counts are by register code and concern lines written, not records added.
 */
#pragma once
// Block P of the EFD-Contribuições file: the social-security contribution on
// gross revenue, by establishment and activity, and its consolidation.

#include <string>

#include "sped/common/RegisterList.h"
#include "sped/epc/BlocoEPC.h"

namespace qk::sped::epc {

struct TRegistroP110 {
    std::string NUM_CAMPO, COD_DET;
    Money DET_VALOR;
    std::string INF_COMPL;
};
// Its origin is the layout's own text.
struct TRegistroP199 {
    std::string NUM_PROC, IND_PROC;
};
struct TRegistroP100 {
    DateTime DT_INI, DT_FIN;
    Money VL_REC_TOT_EST;
    std::string COD_ATIV_ECON;
    Money VL_REC_ATIV_ESTAB, VL_EXC, VL_BC_CONT, ALIQ_CONT, VL_CONT_APU;
    std::string COD_CTA, INFO_COMPL;
    RegisterList<TRegistroP110> RegistroP110;
    RegisterList<TRegistroP199> RegistroP199;
};
struct TRegistroP010 {
    std::string CNPJ;
    RegisterList<TRegistroP100> RegistroP100;
};
// IND_AJ and COD_AJ are plain text, unlike the enums of Block M's adjustments, so the caller
// supplies the finished code.
struct TRegistroP210 {
    std::string IND_AJ;
    Money VL_AJ;
    std::string COD_AJ, NUM_DOC, DESCR_AJ;
    DateTime DT_REF;
};
struct TRegistroP200 {
    std::string PER_REF;
    Money VL_TOT_CONT_APU, VL_TOT_AJ_REDUC, VL_TOT_AJ_ACRES, VL_TOT_CONT_DEV;
    std::string COD_REC;
    RegisterList<TRegistroP210> RegistroP210;
};
struct TRegistroP001 : TOpenBlocos {
    RegisterList<TRegistroP010> RegistroP010;
    RegisterList<TRegistroP200> RegistroP200;
};

class TBloco_P : public TBlocoArvoreEPC<TRegistroP001> {
public:
    TBloco_P();

    // Another name for the base's record, so a change through either name is seen by both.
    TRegistroP001& RegistroP001 = RegistroX001;
    TRegistroX990& RegistroP990 = RegistroX990;

    TRegistroP010& AddRegistroP010() { return RegistroP001.RegistroP010.NewItem(); }
    // Goes under the establishment added last, so AddRegistroP010 must come first; P110 and P199
    // are added through the returned record.
    TRegistroP100& AddRegistroP100() { return RegistroP001.RegistroP010.Last().RegistroP100.NewItem(); }
    TRegistroP200& AddRegistroP200() { return RegistroP001.RegistroP200.NewItem(); }

    int RegistroP010Count() const { return Count("P010"); }
    int RegistroP100Count() const { return Count("P100"); }
    int RegistroP110Count() const { return Count("P110"); }
    int RegistroP199Count() const { return Count("P199"); }
    int RegistroP200Count() const { return Count("P200"); }
    int RegistroP210Count() const { return Count("P210"); }

    void WriteRegistroP001();
    void WriteRegistroP990() { WriteClosing(); }
    // Writes the whole tree, not just the P001 line.
    void WriteOpening() override { WriteRegistroP001(); }
};

}  // namespace qk::sped::epc
