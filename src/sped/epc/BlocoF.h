/*
 * Keeps the records of block F as plain structs, together with the class that holds and writes
 * them. The records form a tree: the opening record owns the establishments, an establishment owns
 * one list per kind of operation, and some operations own processes or further details. A caller
 * adds an establishment, fills the lists of the last one, then writes the tree and after it the
 * closing register. Amounts and rates are alike Money, so the compiler does not catch one assigned
 * to the other.
 */
#pragma once
// Block F of the EFD-Contribuições file: the operations giving rise to
// contributions or credits outside the documents of the other blocks, by
// establishment.

#include <optional>
#include <string>

#include "sped/common/RegisterList.h"
#include "sped/epc/BlocoEPC.h"
#include "sped/epc/RegistrosComuns.h"

namespace qk::sped::epc {

using TRegistroF111 = TRegistroProcesso;
using TRegistroF129 = TRegistroProcesso;
using TRegistroF139 = TRegistroProcesso;
using TRegistroF211 = TRegistroProcesso;
// Its process number has twenty characters.
using TRegistroF559 = TRegistroProcesso;

// Each tax has its own CST, base, rate and value. The struct does no arithmetic and checks nothing
// between them, so a value that disagrees with its base and rate stays as it was set.
struct TRegistroF100 {
    int IND_OPER = 0;  // "0" to "2"
    std::string COD_PART, COD_ITEM;
    DateTime DT_OPER;
    Money VL_OPER;
    TQkCstPis CST_PIS = TQkCstPis::stpisValorAliquotaNormal;
    Money VL_BC_PIS, ALIQ_PIS, VL_PIS;
    TQkCstCofins CST_COFINS = TQkCstCofins::stcofinsValorAliquotaNormal;
    Money VL_BC_COFINS, ALIQ_COFINS, VL_COFINS;
    // The braces zero the enum; a bare declaration would leave an indeterminate value in a record
    // made without an initialiser.
    TQkNatBcCred NAT_BC_CRED{};
    // An enum here, whereas F120 and F130 keep the field of this name as text, so a value needs
    // converting to pass between them.
    TQkIndOrigCred IND_ORIG_CRED = TQkIndOrigCred::opcMercadoInterno;
    std::string COD_CTA, COD_CCUS, DESC_DOC_OPER;
    RegisterList<TRegistroF111> RegistroF111;
};
// A fixed asset's credit: F120 by depreciation, F130 by acquisition.
struct TRegistroF120 {
    TQkNatBcCred NAT_BC_CRED{};
    std::string IDENT_BEM_IMOB, IND_ORIG_CRED, IND_UTIL_BEM_IMOB;
    Money VL_OPER_DEP, PARC_OPER_NAO_BC_CRED;
    TQkCstPis CST_PIS = TQkCstPis::stpisValorAliquotaNormal;
    Money VL_BC_PIS, ALIQ_PIS, VL_PIS;
    TQkCstCofins CST_COFINS = TQkCstCofins::stcofinsValorAliquotaNormal;
    Money VL_BC_COFINS, ALIQ_COFINS, VL_COFINS;
    std::string COD_CTA, COD_CCUS, DESC_BEM_IMOB;
    RegisterList<TRegistroF129> RegistroF129;
};
// Shares most fields with F120 but no base struct, so a change to the common fields has to be made
// in both.
struct TRegistroF130 {
    TQkNatBcCred NAT_BC_CRED{};
    std::string IDENT_BEM_IMOB, IND_ORIG_CRED, IND_UTIL_BEM_IMOB, MES_OPER_AQUIS;
    Money VL_OPER_AQUIS, PARC_OPER_NAO_BC_CRED, VL_BC_CRED;
    int IND_NR_PARC = 0;
    TQkCstPis CST_PIS = TQkCstPis::stpisValorAliquotaNormal;
    Money VL_BC_PIS, ALIQ_PIS, VL_PIS;
    TQkCstCofins CST_COFINS = TQkCstCofins::stcofinsValorAliquotaNormal;
    Money VL_BC_COFINS, ALIQ_COFINS, VL_COFINS;
    std::string COD_CTA, COD_CCUS, DESC_BEM_IMOB;
    RegisterList<TRegistroF139> RegistroF139;
};
// The base fields serve both taxes at once; just the CST, the rate and the credit are kept per
// tax. No list hangs below this record.
struct TRegistroF150 {
    TQkNatBcCred NAT_BC_CRED{};
    Money VL_TOT_EST;
    int EST_IMP = 0;
    Money VL_BC_EST, VL_BC_MEN_EST;
    TQkCstPis CST_PIS = TQkCstPis::stpisValorAliquotaNormal;
    Money ALIQ_PIS, VL_CRED_PIS;
    TQkCstCofins CST_COFINS = TQkCstCofins::stcofinsValorAliquotaNormal;
    Money ALIQ_COFINS, VL_CRED_COFINS;
    std::string DESC_EST, COD_CTA;
};
struct TRegistroF205 {
    Money VL_CUS_INC_ACUM_ANT, VL_CUS_INC_PER_ESC, VL_CUS_INC_ACUM, VL_EXC_BC_CUS_INC_ACUM, VL_BC_CUS_INC;
    TQkCstPis CST_PIS = TQkCstPis::stpisValorAliquotaNormal;
    Money ALIQ_PIS, VL_CRED_PIS_ACUM, VL_CRED_PIS_DESC_ANT, VL_CRED_PIS_DESC, VL_CRED_PIS_DESC_FUT;
    TQkCstCofins CST_COFINS = TQkCstCofins::stcofinsValorAliquotaNormal;
    Money ALIQ_COFINS, VL_CRED_COFINS_ACUM, VL_CRED_COFINS_DESC_ANT, VL_CRED_COFINS_DESC, VL_CRED_COFINS_DESC_FUT;
};
struct TRegistroF210 {
    Money VL_CUS_ORC, VL_EXC, VL_CUS_ORC_AJU, VL_BC_CRED;
    TQkCstPis CST_PIS = TQkCstPis::stpisValorAliquotaNormal;
    Money ALIQ_PIS, VL_CRED_PIS_UTIL;
    TQkCstCofins CST_COFINS = TQkCstCofins::stcofinsValorAliquotaNormal;
    Money ALIQ_COFINS, VL_CRED_COFINS_UTIL;
};
// Has at most one F205 but any number of F210 and F211. The processes hang here beside F210, not
// under it, so they belong to the operation as a whole. IND_OPER is text, unlike the int of that
// name in F100.
struct TRegistroF200 {
    std::string IND_OPER, UNID_IMOB, IDENT_EMP, DESC_UNID_IMOB, NUM_CONT, CPF_CNPJ_ADQU;
    DateTime DT_OPER;
    Money VL_TOT_VEND, VL_REC_ACUM, VL_TOT_REC;
    TQkCstPis CST_PIS = TQkCstPis::stpisValorAliquotaNormal;
    Money VL_BC_PIS, ALIQ_PIS, VL_PIS;
    TQkCstCofins CST_COFINS = TQkCstCofins::stcofinsValorAliquotaNormal;
    Money VL_BC_COFINS, ALIQ_COFINS, VL_COFINS, PERC_REC_RECEB;
    std::string IND_NAT_EMP, INF_COMP;
    // Written only by a company not wholly under the cumulative regime.
    std::optional<TRegistroF205> RegistroF205;
    RegisterList<TRegistroF210> RegistroF210;
    RegisterList<TRegistroF211> RegistroF211;
};
// The presumed-profit revenue by rate: F500 received (VL_REC_CAIXA) and F550
// accrued (VL_REC_COMP), one layout.
struct TReceitaPresumida {
    Money VL_REC;
    TQkCstPis CST_PIS = TQkCstPis::stpisValorAliquotaNormal;
    Money VL_DESC_PIS, VL_BC_PIS, ALIQ_PIS, VL_PIS;
    TQkCstCofins CST_COFINS = TQkCstCofins::stcofinsValorAliquotaNormal;
    Money VL_DESC_COFINS, VL_BC_COFINS, ALIQ_COFINS, VL_COFINS;
    std::string COD_MOD;
    int CFOP = 0;
    std::string COD_CTA, INFO_COMPL;
};
using TRegistroF500 = TReceitaPresumida;
// Adds just the process list, so code taking a TReceitaPresumida serves F500 and F550 alike.
// Copying an F550 into an F500 slices that list off.
struct TRegistroF550 : TReceitaPresumida {
    RegisterList<TRegistroF559> RegistroF559;
};
// The presumed-profit revenue by unit of measure: F510 received (VL_REC_CAIXA)
// and F560 accrued (VL_REC_COMP); their layouts write the quantities apart.
struct TReceitaPorUnidade {
    // F510 and F560 are one type, so neither the record nor an overload can tell which field name
    // this amount goes out under; the writer has to know.
    Money VL_REC;
    TQkCstPis CST_PIS = TQkCstPis::stpisValorAliquotaNormal;
    Money VL_DESC_PIS, QUANT_BC_PIS, ALIQ_PIS_QUANT, VL_PIS;
    TQkCstCofins CST_COFINS = TQkCstCofins::stcofinsValorAliquotaNormal;
    Money VL_DESC_COFINS, QUANT_BC_COFINS, ALIQ_COFINS_QUANT, VL_COFINS;
    std::string COD_MOD;
    int CFOP = 0;
    std::string COD_CTA, INFO_COMPL;
};
using TRegistroF510 = TReceitaPorUnidade;
using TRegistroF560 = TReceitaPorUnidade;
struct TRegistroF525 {
    Money VL_REC;
    // A place in the list, not the code itself: counted from the default 0, "05" is 4 and "99" is
    // 5.
    int IND_REC = 0;  // "01" to "05", the sixth value "99"
    std::string CNPJ_CPF, NUM_DOC, COD_ITEM;
    Money VL_REC_DET;
    TQkCstPis CST_PIS = TQkCstPis::stpisValorAliquotaNormal;
    TQkCstCofins CST_COFINS = TQkCstCofins::stcofinsValorAliquotaNormal;
    std::string INFO_COMPL, COD_CTA;
};
struct TRegistroF600 {
    int IND_NAT_RET = 0;  // "01" to "05", the sixth value "99"
    DateTime DT_RET;
    Money VL_BC_RET, VL_RET;
    std::string COD_REC;
    int IND_NAT_REC = 0;  // 0, 1, or 9 for none
    std::string CNPJ;
    Money VL_RET_PIS, VL_RET_COFINS;
    std::string IND_DEC;
};
struct TRegistroF700 {
    // Counted from the default 0, "99" is 4 here but 5 in F525 and F600, so a value must not be
    // carried over from those.
    int IND_ORI_DED = 0;  // "01" to "04", the fifth value "99"
    int IND_NAT_DED = 0;
    Money VL_DED_PIS, VL_DED_COFINS, VL_BC_OPER;
    std::string CNPJ, INF_COMP;
};
struct TRegistroF800 {
    std::string IND_NAT_EVEN;
    DateTime DT_EVEN;
    std::string CNPJ_SUCED, PA_CONT_CRED;
    // Counted from the default 0, the range is 0 to 25. A record left untouched therefore stands
    // at "101" and not at an empty code.
    int COD_CRED = 0;  // the position in the 26 credit codes, "101" first
    Money VL_CRED_PIS, VL_CRED_COFINS, PER_CRED_CIS;
};
// The lists are independent of each other: the order in which a caller fills different ones is not
// recorded, only the order within each.
struct TRegistroF010 {
    std::string CNPJ;
    RegisterList<TRegistroF100> RegistroF100;
    RegisterList<TRegistroF120> RegistroF120;
    RegisterList<TRegistroF130> RegistroF130;
    RegisterList<TRegistroF150> RegistroF150;
    RegisterList<TRegistroF200> RegistroF200;
    RegisterList<TRegistroF500> RegistroF500;
    RegisterList<TRegistroF510> RegistroF510;
    RegisterList<TRegistroF525> RegistroF525;
    RegisterList<TRegistroF550> RegistroF550;
    RegisterList<TRegistroF560> RegistroF560;
    RegisterList<TRegistroF600> RegistroF600;
    RegisterList<TRegistroF700> RegistroF700;
    RegisterList<TRegistroF800> RegistroF800;
};
struct TRegistroF001 : TOpenBlocos {
    RegisterList<TRegistroF010> RegistroF010;
};

class TBloco_F : public TBlocoArvoreEPC<TRegistroF001> {
public:
    TBloco_F();

    // Both references name members of the base class, so a change through either name is seen by
    // the base. They cannot be rebound, and they rule out the implicit assignment operator.
    TRegistroF001& RegistroF001 = RegistroX001;
    TRegistroX990& RegistroF990 = RegistroX990;

    // Comes before LastF010, which needs an establishment in the list.
    TRegistroF010& AddRegistroF010() { return RegistroF001.RegistroF010.NewItem(); }
    // The last establishment, whose lists the next registers go to.
    TRegistroF010& LastF010() { return RegistroF001.RegistroF010.Last(); }

    // The lines written in this generation, by register code ("F100").
    int RegistroCount(std::string_view code) const { return Count(code); }

    void WriteRegistroF001();
    void WriteRegistroF990() { WriteClosing(); }
    // Lets code that knows just the base class open this block through the virtual call.
    void WriteOpening() override { WriteRegistroF001(); }

private:
    // Takes the establishment as const: the lists are read and not emptied, unlike in block I.
    void WriteOperations(const TRegistroF010& establishment);
};

}  // namespace qk::sped::epc
