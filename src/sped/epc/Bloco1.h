#pragma once
// Block 1 of the EFD-Contribuições file: lawsuits and proceedings, base
// adjustments, credits carried between periods, late contributions, amounts
// withheld, the real-estate special regime and the presumed-profit
// documents. Each PIS/Pasep register with a Cofins twin shares its layout.

#include <optional>
#include <string>

#include "sped/common/RegisterList.h"
#include "sped/epc/BlocoEPC.h"
#include "sped/epc/RegistrosComuns.h"

namespace qk::sped::epc {

struct TRegistro1011 {
    std::string REG_REF, CHAVE_DOC, COD_PART, COD_ITEM;
    DateTime DT_OPER;
    Money VL_OPER;
    int CST_PIS = 0;
    SpedVariant VL_BC_PIS, ALIQ_PIS, VL_PIS;
    int CST_COFINS = 0;
    SpedVariant VL_BC_COFINS, ALIQ_COFINS, VL_COFINS;
    int CST_PIS_SUSP = 0;
    SpedVariant VL_BC_PIS_SUSP, ALIQ_PIS_SUSP, VL_PIS_SUSP;
    int CST_COFINS_SUSP = 0;
    SpedVariant VL_BC_COFINS_SUSP, ALIQ_COFINS_SUSP, VL_COFINS_SUSP;
    std::string COD_CTA, COD_CCUS, DESC_DOC_OPER;
};
struct TRegistro1010 {
    std::string NUM_PROC, ID_SEC_JUD, ID_VARA;
    int IND_NAT_ACAO = 0;
    std::string DESC_DEC_JUD;
    DateTime DT_SENT_JUD;
    RegisterList<TRegistro1011> Registro1011;
};
struct TRegistro1020 {
    std::string NUM_PROC;
    int IND_NAT_ACAO = 0;
    DateTime DT_DEC_ADM;
};
struct TRegistro1050 {
    DateTime DT_REF;
    TQkTabCodAjBaseCalcContrib IND_AJ_BC = TQkTabCodAjBaseCalcContrib::aj01;
    std::string CNPJ;
    Money VL_AJ_TOT, VL_AJ_CST01, VL_AJ_CST02, VL_AJ_CST03, VL_AJ_CST04, VL_AJ_CST05, VL_AJ_CST06, VL_AJ_CST07,
        VL_AJ_CST08, VL_AJ_CST09, VL_AJ_CST49, VL_AJ_CST99;
    TQkIndicadorApropAjuste IND_APROP = TQkIndicadorApropAjuste::ap01;
    std::string NUM_REC, INFO_COMPL;
};

// The share of a credit tied to more than one kind of revenue: 1102 for
// PIS/Pasep, 1502 for Cofins.
struct TRateioCredito {
    SpedVariant VL_CRED_TRIB_MI, VL_CRED_NT_MI, VL_CRED_EXP;
};
// A credit of an earlier period from a document: 1101 (PIS/Pasep) and 1501.
struct TCreditoDocumento {
    std::string COD_PART, COD_ITEM, COD_MOD, SER, SUB_SER;
    std::int64_t NUM_DOC = 0;
    DateTime DT_OPER;
    std::string CHV_NFE;
    Money VL_OPER;
    int CFOP = 0;
    std::string NAT_BC_CRED;
    int IND_ORIG_CRED = 0;
    int CST = 0;
    Money VL_BC, ALIQ, VL;
    std::string COD_CTA, COD_CCUS, DESC_COMPL;
    int PER_ESCRIT = 0;
    std::string CNPJ;
    // Written only for the CSTs of credits shared among revenues.
    std::optional<TRateioCredito> Rateio;
};
// The control of the credits of the period: 1100 (PIS/Pasep) and 1500.
struct TControleCredito {
    int PER_APU_CRED = 0;  // mmyyyy
    int ORIG_CRED = 0;
    std::string CNPJ_SUC;
    int COD_CRED = 0;
    Money VL_CRED_APU, VL_CRED_EXT_APU, VL_TOT_CRED_APU, VL_CRED_DESC_PA_ANT, VL_CRED_PER_PA_ANT,
        VL_CRED_DCOMP_PA_ANT, SD_CRED_DISP_EFD, VL_CRED_DESC_EFD, VL_CRED_PER_EFD, VL_CRED_DCOMP_EFD, VL_CRED_TRANS,
        VL_CRED_OUT, SLD_CRED_FIM;
    RegisterList<TCreditoDocumento> Documentos;
};
// The detail of a late contribution: 1210 (PIS/Pasep) and 1610.
template <class C>
struct TDetalheContribuicaoExtemporanea {
    using Cst = C;
    std::string CNPJ;
    C CST{};
    std::string COD_PART;
    DateTime DT_OPER;
    Money VL_OPER, VL_BC, ALIQ, VL;
    std::string COD_CTA, DESC_COMPL;
};
// A credit used against a late contribution: 1220 and 1620.
struct TCreditoUtilizado {
    int PER_APU_CRED = 0;
    int ORIG_CRED = 0;
    int COD_CRED = 0;
    Money VL_CRED;
};
// A late contribution of an earlier period: 1200 (PIS/Pasep) and 1600.
template <class C>
struct TContribuicaoExtemporanea {
    int PER_APUR_ANT = 0;
    std::string NAT_CONT_REC;
    Money VL_CONT_APUR, VL_CRED_DESC, VL_CONT_DEV, VL_OUT_DED, VL_CONT_EXT, VL_MUL, VL_JUR;
    DateTime DT_RECOL;
    RegisterList<TDetalheContribuicaoExtemporanea<C>> Detalhes;
    RegisterList<TCreditoUtilizado> Creditos;
};
// The amounts withheld at source: 1300 (PIS/Pasep) and 1700.
struct TRetencaoFonte {
    int IND_NAT_RET = 0;
    int PR_REC_RET = 0;
    Money VL_RET_APU, VL_RET_DED, VL_RET_PER, VL_RET_DCOMP, SLD_RET;
};

using TRegistro1100 = TControleCredito;
using TRegistro1101 = TCreditoDocumento;
using TRegistro1102 = TRateioCredito;
using TRegistro1500 = TControleCredito;
using TRegistro1501 = TCreditoDocumento;
using TRegistro1502 = TRateioCredito;
using TRegistro1200 = TContribuicaoExtemporanea<TQkCstPis>;
using TRegistro1210 = TDetalheContribuicaoExtemporanea<TQkCstPis>;
using TRegistro1220 = TCreditoUtilizado;
using TRegistro1600 = TContribuicaoExtemporanea<TQkCstCofins>;
using TRegistro1610 = TDetalheContribuicaoExtemporanea<TQkCstCofins>;
using TRegistro1620 = TCreditoUtilizado;
using TRegistro1300 = TRetencaoFonte;
using TRegistro1700 = TRetencaoFonte;

using TRegistro1809 = TRegistroProcesso;
struct TRegistro1800 {
    std::string INC_IMOB;
    Money REC_RECEB_RET, REC_FIN_RET, BC_RET, ALIQ_RET, VL_REC_UNI;
    DateTime DT_REC_UNI;
    std::string COD_REC;
    RegisterList<TRegistro1809> Registro1809;
};
struct TRegistro1900 {
    std::string CNPJ, COD_MOD, SER, SUB_SER;
    TQkCodSitF COD_SIT = TQkCodSitF::sit00;
    Money VL_TOT_REC;
    int QUANT_DOC = 0;
    TQkCstPis CST_PIS = TQkCstPis::stpisValorAliquotaNormal;
    TQkCstCofins CST_COFINS = TQkCstCofins::stcofinsValorAliquotaNormal;
    int CFOP = 0;
    std::string INF_COMPL, COD_CTA;
};
struct TRegistro1001 : TOpenBlocos {
    RegisterList<TRegistro1010> Registro1010;
    RegisterList<TRegistro1020> Registro1020;
    RegisterList<TRegistro1050> Registro1050;
    RegisterList<TRegistro1100> Registro1100;
    RegisterList<TRegistro1200> Registro1200;
    RegisterList<TRegistro1300> Registro1300;
    RegisterList<TRegistro1500> Registro1500;
    RegisterList<TRegistro1600> Registro1600;
    RegisterList<TRegistro1700> Registro1700;
    RegisterList<TRegistro1800> Registro1800;
    RegisterList<TRegistro1900> Registro1900;
};

class TBloco_1 : public TBlocoArvoreEPC<TRegistro1001> {
public:
    TBloco_1();

    TRegistro1001& Registro1001 = RegistroX001;
    TRegistroX990& Registro1990 = RegistroX990;

    // The lines written in this generation, by register code ("1102").
    int RegistroCount(std::string_view code) const { return Count(code); }

    void WriteRegistro1001();
    void WriteRegistro1990() { WriteClosing(); }
    void WriteOpening() override { WriteRegistro1001(); }

private:
    template <class C>
    void WriteCredits(const RegisterList<TControleCredito>& list, const char* const codes[3]);
    template <class C>
    void WriteLate(const RegisterList<TContribuicaoExtemporanea<C>>& list, const char* const codes[3]);
};

}  // namespace qk::sped::epc
