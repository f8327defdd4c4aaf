/*
 * Writes the P registers as a tree: each establishment with its assessments and their details,
 * then the consolidation with its adjustments. One constant table per register pairs each field's
 * name with the struct member that holds it, and the walk hands record and table together to Put.
 * The closing register comes from the base class, which gets its code, the opening code and the
 * register list through the constructor.
 */
#include "sped/epc/BlocoP.h"

#include "sped/common/LayoutRows.h"

namespace qk::sped::epc {

namespace {

// Each code put by WriteRegistroP001 has its entry here, and the counting methods of the class ask
// for the same codes.
constexpr RegisterType kTypes[] = {{"P010"}, {"P100"}, {"P110"}, {"P199"}, {"P200"}, {"P210"}};

constexpr FieldRow<TRegistroP010> kP010[] = {Rows<TRegistroP010>::Txt("CNPJ", &TRegistroP010::CNPJ, 14, true)};
using P100 = Rows<TRegistroP100>;
// ALIQ_CONT is a Money like the amounts around it, but it is a rate, so it goes through Num with 4
// instead of Amt.
constexpr FieldRow<TRegistroP100> kP100[] = {
    P100::Date("DT_INI", &TRegistroP100::DT_INI),
    P100::Date("DT_FIN", &TRegistroP100::DT_FIN),
    P100::Amt("VL_REC_TOT_EST", &TRegistroP100::VL_REC_TOT_EST),
    P100::Txt("COD_ATIV_ECON", &TRegistroP100::COD_ATIV_ECON),
    P100::Amt("VL_REC_ATIV_ESTAB", &TRegistroP100::VL_REC_ATIV_ESTAB),
    P100::Amt("VL_EXC", &TRegistroP100::VL_EXC),
    P100::Amt("VL_BC_CONT", &TRegistroP100::VL_BC_CONT),
    P100::Num("ALIQ_CONT", &TRegistroP100::ALIQ_CONT, 4),
    P100::Amt("VL_CONT_APU", &TRegistroP100::VL_CONT_APU),
    P100::Txt("COD_CTA", &TRegistroP100::COD_CTA),
    P100::Txt("INFO_COMPL", &TRegistroP100::INFO_COMPL),
};
using P110 = Rows<TRegistroP110>;
constexpr FieldRow<TRegistroP110> kP110[] = {
    P110::Txt("NUM_CAMPO", &TRegistroP110::NUM_CAMPO),
    P110::Txt("COD_DET", &TRegistroP110::COD_DET),
    P110::Amt("DET_VALOR", &TRegistroP110::DET_VALOR),
    P110::Txt("INF_COMPL", &TRegistroP110::INF_COMPL),
};
constexpr FieldRow<TRegistroP199> kP199[] = {
    Rows<TRegistroP199>::Txt("NUM_PROC", &TRegistroP199::NUM_PROC),
    Rows<TRegistroP199>::Txt("IND_PROC", &TRegistroP199::IND_PROC),
};
using P200 = Rows<TRegistroP200>;
constexpr FieldRow<TRegistroP200> kP200[] = {
    P200::Txt("PER_REF", &TRegistroP200::PER_REF),
    P200::Amt("VL_TOT_CONT_APU", &TRegistroP200::VL_TOT_CONT_APU),
    P200::Amt("VL_TOT_AJ_REDUC", &TRegistroP200::VL_TOT_AJ_REDUC),
    P200::Amt("VL_TOT_AJ_ACRES", &TRegistroP200::VL_TOT_AJ_ACRES),
    P200::Amt("VL_TOT_CONT_DEV", &TRegistroP200::VL_TOT_CONT_DEV),
    P200::Txt("COD_REC", &TRegistroP200::COD_REC),
};
using P210 = Rows<TRegistroP210>;
constexpr FieldRow<TRegistroP210> kP210[] = {
    P210::Txt("IND_AJ", &TRegistroP210::IND_AJ),
    P210::Amt("VL_AJ", &TRegistroP210::VL_AJ),
    P210::Txt("COD_AJ", &TRegistroP210::COD_AJ),
    P210::Txt("NUM_DOC", &TRegistroP210::NUM_DOC),
    P210::Txt("DESCR_AJ", &TRegistroP210::DESCR_AJ),
    P210::Date("DT_REF", &TRegistroP210::DT_REF),
};

}  // namespace

TBloco_P::TBloco_P() : TBlocoArvoreEPC("P001", "P990", kTypes) {}

void TBloco_P::WriteRegistroP001() {
    WriteTree([this](TRegistroP001& r) {
        // The P010 line is not put here: its code and rows go to WriteEstablishments, and the
        // inner lambda adds only what hangs below one establishment.
        WriteEstablishments(r.RegistroP010, "P010", std::span(kP010), [this](const TRegistroP010& e) {
            for (const TRegistroP100& a : e.RegistroP100) {
                Put("P100", a, kP100);
                // The P110 lines come before the P199 lines of the same assessment: two P110 and
                // one P199 give P100, P110, P110, P199.
                for (const TRegistroP110& d : a.RegistroP110) Put("P110", d, kP110);
                for (const TRegistroP199& p : a.RegistroP199) Put("P199", p, kP199);
            }
        });
        // the company's consolidation follows every establishment
        for (const TRegistroP200& c : r.RegistroP200) {
            Put("P200", c, kP200);
            // Adjustments follow their own P200 directly, so a P200 without adjustments adds just
            // its own line.
            for (const TRegistroP210& a : c.RegistroP210) Put("P210", a, kP210);
        }
    });
}

}  // namespace qk::sped::epc
