#pragma once
// Block C of the EFD-Contribuições file: the documents of goods of each
// establishment with their items, and the consolidations by item. The block
// may be written in passes: each pass writes what was added since the last
// and frees it.

#include <string>

#include "sped/common/RegisterList.h"
#include "sped/epc/BlocoEPC.h"
#include "sped/epc/RegistrosComuns.h"

namespace qk::sped::epc {

struct TRegistroC110 {
    std::string COD_INF, TXT_COMPL;
};
using TRegistroC111 = TRegistroProcesso;
struct TRegistroC120 {
    int COD_DOC_IMP = 0;  // 0 import declaration, 1 simplified
    std::string NUM_DOC__IMP;
    Money PIS_IMP, COFINS_IMP;
    std::string NUM_ACDRAW;
};
struct TRegistroC170 {
    std::string NUM_ITEM, COD_ITEM, DESCR_COMPL;
    SpedVariant QTD;
    std::string UNID;
    Money VL_ITEM, VL_DESC;
    int IND_MOV = 0;
    TQkCstIcms CST_ICMS{};
    std::string CFOP, COD_NAT;
    Money VL_BC_ICMS, ALIQ_ICMS, VL_ICMS, VL_BC_ICMS_ST, ALIQ_ST, VL_ICMS_ST;
    int IND_APUR = 0;  // 0 monthly, 1 ten-day, 2 none
    TQkCstIpi CST_IPI = TQkCstIpi::ipiNenhum;
    std::string COD_ENQ;
    Money VL_BC_IPI, ALIQ_IPI, VL_IPI;
    TQkCstPis CST_PIS = TQkCstPis::stpisValorAliquotaNormal;
    SpedVariant VL_BC_PIS, ALIQ_PIS, QUANT_BC_PIS, ALIQ_PIS_QUANT;
    Money VL_PIS;  // always a number: an absent amount is zero
    TQkCstCofins CST_COFINS = TQkCstCofins::stcofinsValorAliquotaNormal;
    SpedVariant VL_BC_COFINS, ALIQ_COFINS, QUANT_BC_COFINS, ALIQ_COFINS_QUANT;
    Money VL_COFINS;
    std::string COD_CTA;
};
struct TRegistroC175 {
    std::string CFOP;
    SpedVariant VL_OPR, VL_DESC;
    TQkCstPis CST_PIS = TQkCstPis::stpisValorAliquotaNormal;
    SpedVariant VL_BC_PIS, ALIQ_PIS, QUANT_BC_PIS, ALIQ_PIS_QUANT, VL_PIS;
    TQkCstCofins CST_COFINS = TQkCstCofins::stcofinsValorAliquotaNormal;
    SpedVariant VL_BC_COFINS, ALIQ_COFINS, QUANT_BC_COFINS, ALIQ_COFINS_QUANT, VL_COFINS;
    std::string COD_CTA, INFO_COMPL;
};
struct TRegistroC100 {
    int IND_OPER = 0;
    int IND_EMIT = 0;
    std::string COD_PART, COD_MOD;
    TQkCodSit COD_SIT = TQkCodSit::s00;
    std::string SER, NUM_DOC, CHV_NFE;
    DateTime DT_DOC, DT_E_S;
    Money VL_DOC;
    TQkIndPgto IND_PGTO = TQkIndPgto::pg0;
    Money VL_DESC, VL_ABAT_NT, VL_MERC;
    TQkIndFrt IND_FRT = TQkIndFrt::f0;
    Money VL_FRT, VL_SEG, VL_OUT_DA, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, VL_IPI, VL_PIS, VL_COFINS,
        VL_PIS_ST, VL_COFINS_ST;
    RegisterList<TRegistroC110> RegistroC110;
    RegisterList<TRegistroC111> RegistroC111;
    RegisterList<TRegistroC120> RegistroC120;
    RegisterList<TRegistroC170> RegistroC170;
    RegisterList<TRegistroC175> RegistroC175;
};
// The PIS/Pasep detail of a consolidation; C185 is its Cofins twin.
struct TRegistroC181 {
    TQkCstPis CST_PIS = TQkCstPis::stpisValorAliquotaNormal;
    std::string CFOP;
    Money VL_ITEM;
    SpedVariant VL_DESC, VL_BC_PIS, ALIQ_PIS, QUANT_BC_PIS, ALIQ_PIS_QUANT, VL_PIS;
    std::string COD_CTA;
};
struct TRegistroC185 {
    TQkCstCofins CST_COFINS = TQkCstCofins::stcofinsValorAliquotaNormal;
    std::string CFOP;
    Money VL_ITEM;
    SpedVariant VL_DESC, VL_BC_COFINS, ALIQ_COFINS, QUANT_BC_COFINS, ALIQ_COFINS_QUANT, VL_COFINS;
    std::string COD_CTA;
};
struct TRegistroC180 {
    std::string COD_MOD;
    DateTime DT_DOC_INI, DT_DOC_FIN;
    std::string COD_ITEM, COD_NCM, EX_IPI;
    Money VL_TOT_ITEM;
    RegisterList<TRegistroC181> RegistroC181;
    RegisterList<TRegistroC185> RegistroC185;
    RegisterList<TRegistroC111> RegistroC188;
};
struct TRegistroC010 {
    std::string CNPJ;
    int IND_ESCRI = 0;  // 0 "1" consolidated, 1 "2" by document
    RegisterList<TRegistroC100> RegistroC100;
    RegisterList<TRegistroC180> RegistroC180;
};
struct TRegistroC001 : TOpenBlocos {
    RegisterList<TRegistroC010> RegistroC010;
};

class TBloco_C : public TBlocoArvoreEPC<TRegistroC001> {
public:
    TBloco_C();

    TRegistroC001& RegistroC001 = RegistroX001;
    TRegistroX990& RegistroC990 = RegistroX990;

    TRegistroC001& GetRegistroC001() { return RegistroC001; }
    TRegistroC010& AddRegistroC010() { return RegistroC001.RegistroC010.NewItem(); }
    // Under the last register of each level above.
    TRegistroC100& AddRegistroC100();
    TRegistroC170& AddRegistroC170();
    TRegistroC180& AddRegistroC180();
    TRegistroC181& AddRegistroC181();
    TRegistroC185& AddRegistroC185();

    // The establishments written so far in this generation.
    int RegistroC010Count() const { return Count("C010"); }
    int RegistroC100Count() const { return Count("C100"); }

    void WriteRegistroC001();
    void WriteRegistroC990() { WriteClosing(); }
    void WriteOpening() override { WriteRegistroC001(); }

private:
    TRegistroC010& LastC010();
    void WriteChildren(TRegistroC010& establishment);
    void WriteC100(TRegistroC100& document);
};

}  // namespace qk::sped::epc
