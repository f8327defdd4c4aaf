#include "sped/epc/BlocoM.h"

#include "sped/common/LayoutRows.h"
#include "sped/epc/Bloco0.h"

namespace qk::sped::epc {

namespace {

using namespace QkEPCBlocos;

constexpr RegisterType kTypes[] = {
    {"M100"}, {"M105"}, {"M110"}, {"M115"}, {"M200"}, {"M205"}, {"M210"}, {"M211"}, {"M215"}, {"M220"}, {"M225"},
    {"M230"}, {"M300"}, {"M350"}, {"M400"}, {"M410"}, {"M500"}, {"M505"}, {"M510"}, {"M515"}, {"M600"}, {"M605"},
    {"M610"}, {"M611"}, {"M615"}, {"M620"}, {"M625"}, {"M630"}, {"M700"}, {"M800"}, {"M810"},
};

using Cons = Rows<TConsolidacaoContribuicao>;
constexpr FieldRow<TConsolidacaoContribuicao> kConsolidation[] = {
    Cons::Amt("VL_TOT_CONT_NC_PER", &TConsolidacaoContribuicao::VL_TOT_CONT_NC_PER),
    Cons::Amt("VL_TOT_CRED_DESC", &TConsolidacaoContribuicao::VL_TOT_CRED_DESC),
    Cons::Amt("VL_TOT_CRED_DESC_ANT", &TConsolidacaoContribuicao::VL_TOT_CRED_DESC_ANT),
    Cons::Amt("VL_TOT_CONT_NC_DEV", &TConsolidacaoContribuicao::VL_TOT_CONT_NC_DEV),
    Cons::Amt("VL_RET_NC", &TConsolidacaoContribuicao::VL_RET_NC),
    Cons::Amt("VL_OUT_DED_NC", &TConsolidacaoContribuicao::VL_OUT_DED_NC),
    Cons::Amt("VL_CONT_NC_REC", &TConsolidacaoContribuicao::VL_CONT_NC_REC),
    Cons::Amt("VL_TOT_CONT_CUM_PER", &TConsolidacaoContribuicao::VL_TOT_CONT_CUM_PER),
    Cons::Amt("VL_RET_CUM", &TConsolidacaoContribuicao::VL_RET_CUM),
    Cons::Amt("VL_OUT_DED_CUM", &TConsolidacaoContribuicao::VL_OUT_DED_CUM),
    Cons::Amt("VL_CONT_CUM_REC", &TConsolidacaoContribuicao::VL_CONT_CUM_REC),
    Cons::Amt("VL_TOT_CONT_REC", &TConsolidacaoContribuicao::VL_TOT_CONT_REC),
};
using Pay = Rows<TRegistroM205>;
constexpr FieldRow<TRegistroM205> kPayment[] = {
    Pay::Txt("NUM_CAMPO", &TRegistroM205::NUM_CAMPO, 2),
    Pay::Txt("COD_REC", &TRegistroM205::COD_REC, 6),
    Pay::Amt("VL_DEBITO", &TRegistroM205::VL_DEBITO),
};

// The three base-adjustment fields came with the version coded "005".
bool From005(const LineContext& c) { return c.version >= static_cast<int>(TQkCodVer::v005); }

std::string CodCont(const TDetalheContribuicao& r) { return FormatCodCont(r.COD_CONT); }
using Det = Rows<TDetalheContribuicao>;
constexpr FieldRow<TDetalheContribuicao> kDetail[] = {
    Det::Code("COD_CONT", &CodCont),
    Det::Amt("VL_REC_BRT", &TDetalheContribuicao::VL_REC_BRT),
    Det::Amt("VL_BC_CONT", &TDetalheContribuicao::VL_BC_CONT),
    Det::Amt("VL_AJUS_ACRES_BC", &TDetalheContribuicao::VL_AJUS_ACRES_BC, false, &From005),
    Det::Amt("VL_AJUS_REDUC_BC", &TDetalheContribuicao::VL_AJUS_REDUC_BC, false, &From005),
    Det::Amt("VL_BC_CONT_AJUS", &TDetalheContribuicao::VL_BC_CONT_AJUS, false, &From005),
    {"ALIQ", Kind::VDec, &TDetalheContribuicao::ALIQ, 0, 4},
    {"QUANT_BC", Kind::VDec, &TDetalheContribuicao::QUANT_BC, 0, 3},
    {"ALIQ_QUANT", Kind::VDec, &TDetalheContribuicao::ALIQ_QUANT, 0, 4},
    Det::Amt("VL_CONT_APUR", &TDetalheContribuicao::VL_CONT_APUR),
    Det::Amt("VL_AJUS_ACRES", &TDetalheContribuicao::VL_AJUS_ACRES),
    Det::Amt("VL_AJUS_REDUC", &TDetalheContribuicao::VL_AJUS_REDUC),
    Det::VNum("VL_CONT_DIFER", &TDetalheContribuicao::VL_CONT_DIFER, 2),
    Det::VNum("VL_CONT_DIFER_ANT", &TDetalheContribuicao::VL_CONT_DIFER_ANT, 2),
    Det::Amt("VL_CONT_PER", &TDetalheContribuicao::VL_CONT_PER),
};
std::string TipCoop(const TRegistroM211& r) { return FormatIndTipCoop(r.IND_TIP_COOP); }
using Coop = Rows<TRegistroM211>;
constexpr FieldRow<TRegistroM211> kCooperative[] = {
    Coop::Code("IND_TIP_COOP", &TipCoop),
    Coop::Amt("VL_BC_CONT_ANT_EXC_COOP", &TRegistroM211::VL_BC_CONT_ANT_EXC_COOP),
    Coop::Amt("VL_EXC_COOP_GER", &TRegistroM211::VL_EXC_COOP_GER),
    Coop::Amt("VL_EXC_ESP_COOP", &TRegistroM211::VL_EXC_ESP_COOP),
    Coop::Amt("VL_BC_CONT", &TRegistroM211::VL_BC_CONT),
};

constexpr const char* kPisCodes[4] = {"M200", "M205", "M210", "M211"};
constexpr const char* kCofinsCodes[4] = {"M600", "M605", "M610", "M611"};

}  // namespace

TBloco_M::TBloco_M() : TBlocoArvoreEPC("M001", "M990", kTypes) {}

void TBloco_M::WriteRegistroM001() {
    WriteTree([this](const TRegistroM001& r) {
        WriteAssessment(r.RegistroM200, r.RegistroM200.RegistroM205, r.RegistroM200.RegistroM210, kPisCodes);
        WriteAssessment(r.RegistroM600, r.RegistroM600.RegistroM605, r.RegistroM600.RegistroM610, kCofinsCodes);
    });
}

template <class Detail>
void TBloco_M::WriteAssessment(const TConsolidacaoContribuicao& c, const RegisterList<TRegistroM205>& payments,
                               const RegisterList<Detail>& details, const char* const codes[4]) {
    const bool cooperative =
        Bloco_0 != nullptr && Bloco_0->Registro0000.IND_NAT_PJ == TQkIndNatPJ::indNatPJSocCooperativa;
    Put(codes[0], c, kConsolidation);
    for (const TRegistroM205& p : payments) Put(codes[1], p, kPayment);
    for (const Detail& d : details) {
        Put(codes[2], static_cast<const TDetalheContribuicao&>(d), kDetail);
        // every detail of a cooperative has its composition, filled or not
        if (cooperative) Put(codes[3], d.Cooperativa, kCooperative);
    }
}

}  // namespace qk::sped::epc
