#pragma once
// Block M of the EFD-Contribuições file: the assessment of the period's
// PIS/Pasep (M200 and its detail) and Cofins (M600, its twin).

#include <string>

#include "sped/common/RegisterList.h"
#include "sped/epc/BlocoEPC.h"

namespace qk::sped::epc {

// The consolidated contribution of the period; M600 is its Cofins twin.
struct TConsolidacaoContribuicao {
    Money VL_TOT_CONT_NC_PER, VL_TOT_CRED_DESC, VL_TOT_CRED_DESC_ANT, VL_TOT_CONT_NC_DEV, VL_RET_NC, VL_OUT_DED_NC,
        VL_CONT_NC_REC, VL_TOT_CONT_CUM_PER, VL_RET_CUM, VL_OUT_DED_CUM, VL_CONT_CUM_REC, VL_TOT_CONT_REC;
};
// The contribution to pay by revenue code; M605 is its twin.
struct TRegistroM205 {
    std::string NUM_CAMPO, COD_REC;
    Money VL_DEBITO;
};
using TRegistroM605 = TRegistroM205;
// A cooperative's composition of the base; M611 is its twin.
struct TRegistroM211 {
    TQkIndTipCoop IND_TIP_COOP = TQkIndTipCoop::tc01;
    Money VL_BC_CONT_ANT_EXC_COOP, VL_EXC_COOP_GER, VL_EXC_ESP_COOP, VL_BC_CONT;
};
using TRegistroM611 = TRegistroM211;
// The contribution by contribution code. The PIS/Pasep and Cofins names of
// the base adjustments and of the rates differ; the layouts do not.
struct TDetalheContribuicao {
    TQkCodCont COD_CONT = TQkCodCont::ccNaoAcumAliqBasica;
    Money VL_REC_BRT, VL_BC_CONT, VL_AJUS_ACRES_BC, VL_AJUS_REDUC_BC, VL_BC_CONT_AJUS;
    SpedVariant ALIQ, QUANT_BC, ALIQ_QUANT;
    Money VL_CONT_APUR, VL_AJUS_ACRES, VL_AJUS_REDUC;
    SpedVariant VL_CONT_DIFER, VL_CONT_DIFER_ANT;
    Money VL_CONT_PER;
    TRegistroM211 Cooperativa;
};
struct TRegistroM210 : TDetalheContribuicao {
    TRegistroM211& RegistroM211 = Cooperativa;
    TRegistroM210() = default;
    TRegistroM210(const TRegistroM210&) = delete;
};
struct TRegistroM610 : TDetalheContribuicao {
    TRegistroM611& RegistroM611 = Cooperativa;
    TRegistroM610() = default;
    TRegistroM610(const TRegistroM610&) = delete;
};
struct TRegistroM200 : TConsolidacaoContribuicao {
    RegisterList<TRegistroM205> RegistroM205;
    RegisterList<TRegistroM210> RegistroM210;
};
struct TRegistroM600 : TConsolidacaoContribuicao {
    RegisterList<TRegistroM605> RegistroM605;
    RegisterList<TRegistroM610> RegistroM610;
};
struct TRegistroM001 : TOpenBlocos {
    TRegistroM200 RegistroM200;
    TRegistroM600 RegistroM600;
};

class TBloco_M : public TBlocoArvoreEPC<TRegistroM001> {
public:
    TBloco_M();

    TRegistroM001& RegistroM001 = RegistroX001;
    TRegistroX990& RegistroM990 = RegistroX990;

    TRegistroM001& GetRegistroM001() { return RegistroM001; }
    TRegistroM200& GetRegistroM200() { return RegistroM001.RegistroM200; }
    TRegistroM600& GetRegistroM600() { return RegistroM001.RegistroM600; }
    TRegistroM205& AddRegistroM205() { return RegistroM001.RegistroM200.RegistroM205.NewItem(); }
    TRegistroM210& AddRegistroM210() { return RegistroM001.RegistroM200.RegistroM210.NewItem(); }
    TRegistroM605& AddRegistroM605() { return RegistroM001.RegistroM600.RegistroM605.NewItem(); }
    TRegistroM610& AddRegistroM610() { return RegistroM001.RegistroM600.RegistroM610.NewItem(); }

    void WriteRegistroM001();
    void WriteRegistroM990() { WriteClosing(); }
    void WriteOpening() override { WriteRegistroM001(); }

private:
    // One side of the assessment: its consolidation, payments and detail.
    template <class Detail>
    void WriteAssessment(const TConsolidacaoContribuicao& c, const RegisterList<TRegistroM205>& payments,
                         const RegisterList<Detail>& details, const char* const codes[4]);
};

}  // namespace qk::sped::epc
