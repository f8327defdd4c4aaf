#pragma once
// Block M of the EFD-Contribuições file: the assessment of the period's
// PIS/Pasep (M100 to M410) and Cofins (M500 to M810). Every Cofins register
// is the twin of a PIS/Pasep one: one layout, its tax fields renamed.

#include <string>

#include "sped/common/RegisterList.h"
#include "sped/epc/BlocoEPC.h"
#include "sped/epc/RegistrosComuns.h"

namespace qk::sped::epc {

// The detail of an adjustment: M115 (of a credit) and M225 (of the
// contribution) for PIS/Pasep, M515 and M625 for Cofins.
template <class C>
struct TDetalheAjuste {
    using Cst = C;
    Money DET_VALOR_AJ;
    C CST{};
    Money DET_BC_CRED, DET_ALIQ;
    DateTime DT_OPER_AJ;
    std::string DESC_AJ, COD_CTA, INFO_COMPL;
};
// An adjustment: M110 (of a credit, details M115) and M220 (of the
// contribution, details M225); M510 and M620 for Cofins.
template <class C>
struct TAjuste {
    TQkIndAj IND_AJ = TQkIndAj::indAjReducao;
    Money VL_AJ;
    TQkCodAj COD_AJ = TQkCodAj::ca01;
    std::string NUM_DOC, DESCR_AJ;
    DateTime DT_REF;
    RegisterList<TDetalheAjuste<C>> Detalhes;
};
// The base of a credit by nature: M105, and M505.
template <class C>
struct TBaseCredito {
    using Cst = C;
    TQkNatBcCred NAT_BC_CRED{};
    C CST{};
    SpedVariant VL_BC_TOT, VL_BC_CUM, VL_BC_NC, VL_BC, QUANT_BC_TOT, QUANT_BC;
    std::string DESC_CRED;
};
// The credit of the period: M100 (bases M105, adjustments M110), and M500.
template <class C>
struct TCreditoPeriodo {
    using Cst = C;
    std::string COD_CRED;
    TQkIndCredOri IND_CRED_ORI = TQkIndCredOri::icoOperacaoPropria;
    SpedVariant VL_BC, ALIQ, QUANT_BC, ALIQ_QUANT;
    Money VL_CRED, VL_AJUS_ACRES, VL_AJUS_REDUC, VL_CRED_DIF, VL_CRED_DISP;
    TQkIndDescCred IND_DESC_CRED = TQkIndDescCred::idcTotal;
    SpedVariant VL_CRED_DESC;
    Money SLD_CRED;
    RegisterList<TBaseCredito<C>> Bases;
    RegisterList<TAjuste<C>> Ajustes;
};
using TRegistroM100 = TCreditoPeriodo<TQkCstPis>;
using TRegistroM105 = TBaseCredito<TQkCstPis>;
using TRegistroM110 = TAjuste<TQkCstPis>;
using TRegistroM115 = TDetalheAjuste<TQkCstPis>;
using TRegistroM500 = TCreditoPeriodo<TQkCstCofins>;
using TRegistroM505 = TBaseCredito<TQkCstCofins>;
using TRegistroM510 = TAjuste<TQkCstCofins>;
using TRegistroM515 = TDetalheAjuste<TQkCstCofins>;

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
// An adjustment of the contribution's base: M215, and M615.
struct TAjusteBase {
    TQkIndAjBc IND_AJ_BC = TQkIndAjBc::aj0;
    Money VL_AJ_BC;
    TQkTabCodAjBaseCalcContrib COD_AJ_BC = TQkTabCodAjBaseCalcContrib::aj01;
    std::string NUM_DOC, DESCR_AJ_BC;
    DateTime DT_REF;
    std::string COD_CTA, CNPJ, INFO_COMPL;
};
using TRegistroM215 = TAjusteBase;
using TRegistroM615 = TAjusteBase;
// A deferral: M230, and M630.
struct TDiferimento {
    std::string CNPJ;
    Money VL_VEND, VL_NAO_RECEB, VL_CONT_DIF, VL_CRED_DIF;
    std::string COD_CRED;
};
using TRegistroM230 = TDiferimento;
using TRegistroM630 = TDiferimento;
using TRegistroM220 = TAjuste<TQkCstPis>;
using TRegistroM225 = TDetalheAjuste<TQkCstPis>;
using TRegistroM620 = TAjuste<TQkCstCofins>;
using TRegistroM625 = TDetalheAjuste<TQkCstCofins>;

// The contribution by contribution code: M210 (composition M211, base
// adjustments M215, adjustments M220, deferrals M230), and M610.
template <class C>
struct TDetalheContribuicao {
    using Cst = C;
    TQkCodCont COD_CONT = TQkCodCont::ccNaoAcumAliqBasica;
    Money VL_REC_BRT, VL_BC_CONT, VL_AJUS_ACRES_BC, VL_AJUS_REDUC_BC, VL_BC_CONT_AJUS;
    SpedVariant ALIQ, QUANT_BC, ALIQ_QUANT;
    Money VL_CONT_APUR, VL_AJUS_ACRES, VL_AJUS_REDUC;
    SpedVariant VL_CONT_DIFER, VL_CONT_DIFER_ANT;
    Money VL_CONT_PER;
    TRegistroM211 Cooperativa;
    RegisterList<TAjusteBase> AjustesBase;
    RegisterList<TAjuste<C>> Ajustes;
    RegisterList<TDiferimento> Diferimentos;
};
struct TRegistroM210 : TDetalheContribuicao<TQkCstPis> {
    TRegistroM211& RegistroM211 = Cooperativa;
    TRegistroM210() = default;
    TRegistroM210(const TRegistroM210&) = delete;
};
struct TRegistroM610 : TDetalheContribuicao<TQkCstCofins> {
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

// A contribution deferred earlier and due now: M300, and M700.
struct TContribuicaoDiferida {
    TQkCodCont COD_CONT = TQkCodCont::ccNaoAcumAliqBasica;
    Money VL_CONT_APUR_DIFER;
    TQkNatCredDesc NAT_CRED_DESC = TQkNatCredDesc::ncd01;
    Money VL_CRED_DESC_DIFER, VL_CONT_DIFER_ANT;
    std::string PER_APUR;  // mmyyyy
    DateTime DT_RECEB;
};
using TRegistroM300 = TContribuicaoDiferida;
using TRegistroM700 = TContribuicaoDiferida;
// The PIS/Pasep on the payroll, written when there is a payroll.
struct TRegistroM350 {
    Money VL_TOT_FOL, VL_EXC_BC, VL_TOT_BC, ALIQ_PIS_FOL, VL_TOT_CONT_FOL;
};
// The detail of revenues without contribution: M410, and M810.
struct TDetalheReceita {
    std::string NAT_REC;
    Money VL_REC;
    std::string COD_CTA, DESC_COMPL;
};
using TRegistroM410 = TDetalheReceita;
using TRegistroM810 = TDetalheReceita;
// Revenues exempt, not taxed, at rate zero or suspended: M400, and M800.
template <class C>
struct TReceitaSemContribuicao {
    using Cst = C;
    C CST{};
    Money VL_TOT_REC;
    std::string COD_CTA, DESC_COMPL;
    RegisterList<TDetalheReceita> Detalhes;
};
using TRegistroM400 = TReceitaSemContribuicao<TQkCstPis>;
using TRegistroM800 = TReceitaSemContribuicao<TQkCstCofins>;

struct TRegistroM001 : TOpenBlocos {
    RegisterList<TRegistroM100> RegistroM100;
    TRegistroM200 RegistroM200;
    RegisterList<TRegistroM300> RegistroM300;
    TRegistroM350 RegistroM350;
    RegisterList<TRegistroM400> RegistroM400;
    RegisterList<TRegistroM500> RegistroM500;
    TRegistroM600 RegistroM600;
    RegisterList<TRegistroM700> RegistroM700;
    RegisterList<TRegistroM800> RegistroM800;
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

    // The lines written in this generation, by register code ("M215").
    int RegistroCount(std::string_view code) const { return Count(code); }

    void WriteRegistroM001();
    void WriteRegistroM990() { WriteClosing(); }
    void WriteOpening() override { WriteRegistroM001(); }

private:
    // One tax's half of the block, in its twin's codes.
    template <class C, class Detail>
    void WriteTax(const RegisterList<TCreditoPeriodo<C>>& credits, const TConsolidacaoContribuicao& consolidation,
                  const RegisterList<TRegistroM205>& payments, const RegisterList<Detail>& details,
                  const RegisterList<TContribuicaoDiferida>& deferred,
                  const RegisterList<TReceitaSemContribuicao<C>>& untaxed);
};

}  // namespace qk::sped::epc
