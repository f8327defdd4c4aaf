#include "sped/epc/BlocoI.h"

#include "sped/common/LayoutRows.h"

namespace qk::sped::epc {

namespace {

using namespace QkEPCBlocos;

// Holds each code written below, from I010 down, in the order in which they can first appear.
constexpr RegisterType kTypes[] = {{"I010"}, {"I100"}, {"I199"}, {"I200"}, {"I299"}, {"I300"}, {"I399"}};

using I010 = Rows<TRegistroI010>;
constexpr FieldRow<TRegistroI010> kI010[] = {
    I010::Txt("CNPJ", &TRegistroI010::CNPJ, 14, true),
    I010::Int("IND_ATIV", &TRegistroI010::IND_ATIV, 2),
    I010::Txt("INFO_COMPL", &TRegistroI010::INFO_COMPL),
};
// The Code row takes a function from record to text, so the enum goes through this adapter instead
// of a member pointer.
std::string Cst(const TRegistroI100& r) { return FormatCstPisCofinsI(r.CST_PIS_COFINS); }
using I100 = Rows<TRegistroI100>;
constexpr FieldRow<TRegistroI100> kI100[] = {
    I100::Num("VL_REC", &TRegistroI100::VL_REC, 2),
    I100::Code("CST_PIS_COFINS", &Cst),
    I100::Num("VL_TOT_DED_GER", &TRegistroI100::VL_TOT_DED_GER, 2),
    I100::Num("VL_TOT_DED_ESP", &TRegistroI100::VL_TOT_DED_ESP, 2),
    I100::Num("VL_BC_PIS", &TRegistroI100::VL_BC_PIS, 2),
    {"ALIQ_PIS", Kind::Num, &TRegistroI100::ALIQ_PIS, 8, 2},
    I100::Num("VL_PIS", &TRegistroI100::VL_PIS, 2),
    I100::Num("VL_BC_COFINS", &TRegistroI100::VL_BC_COFINS, 2),
    {"ALIQ_COFINS", Kind::Num, &TRegistroI100::ALIQ_COFINS, 8, 2},
    I100::Num("VL_COFINS", &TRegistroI100::VL_COFINS, 2),
    I100::Txt("INFO_COMPL", &TRegistroI100::INFO_COMPL),
};
using I200 = Rows<TRegistroI200>;
// The lists of I299 and I300 have no row: they become lines of their own in WriteOperations.
constexpr FieldRow<TRegistroI200> kI200[] = {
    I200::Txt("NUM_CAMPO", &TRegistroI200::NUM_CAMPO, 2),
    I200::Txt("COD_DET", &TRegistroI200::COD_DET, 5),
    I200::Num("DET_VALOR", &TRegistroI200::DET_VALOR, 2),
    I200::Txt("COD_CTA", &TRegistroI200::COD_CTA),
    I200::Txt("INFO_COMPL", &TRegistroI200::INFO_COMPL),
};
using I300 = Rows<TRegistroI300>;
constexpr FieldRow<TRegistroI300> kI300[] = {
    I300::Txt("COD_COMP", &TRegistroI300::COD_COMP),
    I300::Num("DET_VALOR", &TRegistroI300::DET_VALOR, 2),
    I300::Txt("COD_CTA", &TRegistroI300::COD_CTA),
    I300::Txt("INFO_COMPL", &TRegistroI300::INFO_COMPL),
};

}  // namespace

TBloco_I::TBloco_I() : TBlocoArvoreEPC("I001", "I990", kTypes) {}

void TBloco_I::WriteRegistroI001() {
    // with no establishment written yet and none in the list, nothing is due
    WriteTree([this](TRegistroI001& r) {
        // The callback takes the establishment as non-const because WriteOperations empties its
        // list.
        WriteEstablishments(r.RegistroI010, "I010", std::span(kI010), [this](TRegistroI010& e) { WriteOperations(e); });
    });
}

void TBloco_I::WriteOperations(TRegistroI010& e) {
    // An operation with two I200, the first having one I299 and one I300, gives I100, I200, I299,
    // I300, I200.
    for (const TRegistroI100& o : e.RegistroI100) {
        Put("I100", o, kI100);
        for (const TRegistroI199& p : o.RegistroI199) Put("I199", p, rows::kProcess);
        for (const TRegistroI200& c : o.RegistroI200) {
            Put("I200", c, kI200);
            for (const TRegistroI299& p : c.RegistroI299) Put("I299", p, rows::kProcess);
            for (const TRegistroI300& d : c.RegistroI300) {
                Put("I300", d, kI300);
                for (const TRegistroI399& p : d.RegistroI399) Put("I399", p, rows::kProcess);
            }
        }
    }
    // the operations written go with everything below them
    e.RegistroI100.Clear();
}

}  // namespace qk::sped::epc
