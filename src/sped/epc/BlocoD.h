/*
 * Holds the register tree of block D in memory and declares the class that fills and writes it.
 * The tree is nested by value: the opening register owns the establishments, an establishment owns
 * one list for each kind of document, and a document owns its complements and processes. Callers
 * add an establishment first, since the other Add methods work on the last one, then fill the
 * references they get back. Writing the opening register walks the tree, and the closing register
 * must come after it because it counts the stored lines.
 */
#pragma once
// Block D of the EFD-Contribuições file: transport and communication
// services of each establishment, acquired with a right to credit or
// rendered, with their PIS/Pasep and Cofins complements.

#include <cstdint>
#include <string>

#include "sped/common/RegisterList.h"
#include "sped/epc/BlocoEPC.h"
#include "sped/epc/RegistrosComuns.h"

namespace qk::sped::epc {

using TRegistroD111 = TRegistroProcesso;
using TRegistroD209 = TRegistroProcesso;
using TRegistroD309 = TRegistroProcesso;
using TRegistroD359 = TRegistroProcesso;
using TRegistroD509 = TRegistroProcesso;
using TRegistroD609 = TRegistroProcesso;

// The complement of a transport document acquired: D101 for PIS/Pasep, D105
// its Cofins twin.
template <class C>
struct TComplementoTransporte {
    using Cst = C;
    int IND_NAT_FRT = 0;  // "0" to "5", the seventh value "9"
    Money VL_ITEM;
    // Starts as the zero value of C, whatever situation that is; D300 and D350 name their default
    // instead. Set it for each complement.
    C CST{};
    TQkNatBcCred NAT_BC_CRED{};
    // The names carry no tax, so one structure serves both; the table supplies the PIS or Cofins
    // field names.
    Money VL_BC, ALIQ, VL;
    std::string COD_CTA;
};
using TRegistroD101 = TComplementoTransporte<TQkCstPis>;
using TRegistroD105 = TComplementoTransporte<TQkCstCofins>;

using TRegistroD201 = TTotalContribuicao<TQkCstPis>;
using TRegistroD205 = TTotalContribuicao<TQkCstCofins>;
using TRegistroD501 = TComplementoCredito<TQkCstPis>;
using TRegistroD505 = TComplementoCredito<TQkCstCofins>;

// A service class of a consolidation of communication: D601 and D605.
template <class C>
struct TClasseComunicacao {
    using Cst = C;
    // Written as a number through an Int row.
    int COD_CLASS = 0;
    // SpedVariant members need the VNum and VDec rows of kServiceClass.
    SpedVariant VL_ITEM, VL_DESC;
    C CST{};
    SpedVariant VL_BC, ALIQ, VL;
    std::string COD_CTA;
};
using TRegistroD601 = TClasseComunicacao<TQkCstPis>;
using TRegistroD605 = TClasseComunicacao<TQkCstCofins>;

// Its child types are defined above it because the lists hold them by value; the structures
// therefore run from the leaves up to D001.
struct TRegistroD100 {
    std::string IND_OPER;
    int IND_EMIT = 0;
    std::string COD_PART, COD_MOD;
    // Besides its own field, this selects the table of the line: 2 to 5 write zero amounts as
    // empty fields.
    TQkCodSit COD_SIT = TQkCodSit::s00;
    std::string SER, SUB, NUM_DOC, CHV_CTE;
    DateTime DT_DOC, DT_A_P;
    std::string TP_CT_e, CHV_CTE_REF;
    Money VL_DOC, VL_DESC;
    // Converted by one of two functions, depending on the start date of the period.
    TQkIndFrt IND_FRT = TQkIndFrt::f0;
    Money VL_SERV, VL_BC_ICMS, VL_ICMS, VL_NT;
    std::string COD_INF, COD_CTA;
    RegisterList<TRegistroD101> RegistroD101;
    RegisterList<TRegistroD105> RegistroD105;
    RegisterList<TRegistroD111> RegistroD111;
};
// Has no participant and no access key; it holds a first and a last document number.
struct TRegistroD200 {
    std::string COD_MOD;
    TQkCodSit COD_SIT = TQkCodSit::s00;
    std::string SER, SUB;
    // 64 bits wide, as are the other document numbers kept as integers in this header.
    std::int64_t NUM_DOC_INI = 0, NUM_DOC_FIN = 0;
    int CFOP = 0;
    DateTime DT_REF;
    Money VL_DOC, VL_DESC;
    RegisterList<TRegistroD201> RegistroD201;
    RegisterList<TRegistroD205> RegistroD205;
    RegisterList<TRegistroD209> RegistroD209;
};
struct TRegistroD300 {
    std::string COD_MOD, SER;
    int SUB = 0;
    std::int64_t NUM_DOC_INI = 0, NUM_DOC_FIN = 0;
    int CFOP = 0;
    DateTime DT_REF;
    Money VL_DOC, VL_DESC;
    // The tax situation starts at the normal rate by value, so a caller that sets nothing still
    // writes that code.
    TQkCstPis CST_PIS = TQkCstPis::stpisValorAliquotaNormal;
    Money VL_BC_PIS, ALIQ_PIS, VL_PIS;
    TQkCstCofins CST_COFINS = TQkCstCofins::stcofinsValorAliquotaNormal;
    Money VL_BC_COFINS, ALIQ_COFINS, VL_COFINS;
    std::string COD_CTA;
    RegisterList<TRegistroD309> RegistroD309;
};
// Holds the tax fields itself, so processes are its one kind of child.
struct TRegistroD350 {
    std::string COD_MOD, ECF_MOD, ECF_FAB;
    DateTime DT_DOC;
    int CRO = 0;
    std::int64_t CRZ = 0, NUM_COO_FIN = 0;
    Money GT_FIN, VL_BRT;
    TQkCstPis CST_PIS = TQkCstPis::stpisValorAliquotaNormal;
    // The value pair and the quantity pair are separate members, and each has its own row.
    SpedVariant VL_BC_PIS, ALIQ_PIS, QUANT_BC_PIS, ALIQ_PIS_QUANT, VL_PIS;
    TQkCstCofins CST_COFINS = TQkCstCofins::stcofinsValorAliquotaNormal;
    SpedVariant VL_BC_COFINS, ALIQ_COFINS, QUANT_BC_COFINS, ALIQ_COFINS_QUANT, VL_COFINS;
    std::string COD_CTA;
    RegisterList<TRegistroD359> RegistroD359;
};
// IND_OPER and IND_EMIT are integers here and pass through rows::Flag, while D100 keeps IND_OPER
// as text.
struct TRegistroD500 {
    int IND_OPER = 0;
    int IND_EMIT = 0;
    std::string COD_PART, COD_MOD;
    TQkCodSit COD_SIT = TQkCodSit::s00;
    std::string SER;
    int SUB = 0;
    std::int64_t NUM_DOC = 0;
    DateTime DT_DOC, DT_A_P;
    Money VL_DOC, VL_DESC, VL_SERV, VL_SERV_NT, VL_TERC, VL_DA, VL_BC_ICMS, VL_ICMS;
    std::string COD_INF;
    Money VL_PIS, VL_COFINS;
    RegisterList<TRegistroD501> RegistroD501;
    RegisterList<TRegistroD505> RegistroD505;
    RegisterList<TRegistroD509> RegistroD509;
};
// Has no situation member, and its PIS and Cofins totals sit next to the per-class detail in D601
// and D605.
struct TRegistroD600 {
    std::string COD_MOD;
    int COD_MUN = 0;
    std::string SER;
    int SUB = 0;
    int IND_REC = 0;  // "0" to "9"
    std::int64_t QTD_CONS = 0;
    DateTime DT_DOC_INI, DT_DOC_FIN;
    Money VL_DOC, VL_DESC, VL_SERV, VL_SERV_NT, VL_TERC, VL_DA, VL_BC_ICMS, VL_ICMS, VL_PIS, VL_COFINS;
    RegisterList<TRegistroD601> RegistroD601;
    RegisterList<TRegistroD605> RegistroD605;
    RegisterList<TRegistroD609> RegistroD609;
};
// The lists are separate, so the order in which a caller mixes kinds of documents is not kept: all
// D100 lines precede all D200 lines, and so on.
struct TRegistroD010 {
    std::string CNPJ;
    RegisterList<TRegistroD100> RegistroD100;
    RegisterList<TRegistroD200> RegistroD200;
    RegisterList<TRegistroD300> RegistroD300;
    RegisterList<TRegistroD350> RegistroD350;
    RegisterList<TRegistroD500> RegistroD500;
    RegisterList<TRegistroD600> RegistroD600;
};
// IND_MOV comes from TOpenBlocos, which lets the base handle the opening register of any block
// alike.
struct TRegistroD001 : TOpenBlocos {
    RegisterList<TRegistroD010> RegistroD010;
};

// Adds to the tree base the names, the Add methods and the walk of this block; the opening,
// closing and clearing logic stays in the base.
class TBloco_D : public TBlocoArvoreEPC<TRegistroD001> {
public:
    TBloco_D();

    // Another name for the object the base owns. Clearing assigns a fresh tree into that object,
    // so this reference stays bound, but references to items inside the old tree must not be kept.
    TRegistroD001& RegistroD001 = RegistroX001;
    TRegistroX990& RegistroD990 = RegistroX990;

    // Starts a new establishment; documents added from here on go under it.
    TRegistroD010& AddRegistroD010() { return RegistroD001.RegistroD010.NewItem(); }
    // Under the last establishment.
    TRegistroD100& AddRegistroD100() { return RegistroD001.RegistroD010.Last().RegistroD100.NewItem(); }
    // Reaches for Last(), so AddRegistroD010 must have been called before; the same holds for the
    // methods below.
    TRegistroD200& AddRegistroD200() { return RegistroD001.RegistroD010.Last().RegistroD200.NewItem(); }
    TRegistroD300& AddRegistroD300() { return RegistroD001.RegistroD010.Last().RegistroD300.NewItem(); }
    TRegistroD350& AddRegistroD350() { return RegistroD001.RegistroD010.Last().RegistroD350.NewItem(); }
    TRegistroD500& AddRegistroD500() { return RegistroD001.RegistroD010.Last().RegistroD500.NewItem(); }
    TRegistroD600& AddRegistroD600() { return RegistroD001.RegistroD010.Last().RegistroD600.NewItem(); }

    // The lines written in this generation, by register code ("D100").
    int RegistroCount(std::string_view code) const { return Count(code); }

    // May be called in passes: the opening line is written once, and establishments already
    // written are not put again.
    void WriteRegistroD001();
    // Call it last, as QTD_LIN is taken from the lines stored so far plus its own.
    void WriteRegistroD990() { WriteClosing(); }
    void WriteOpening() override { WriteRegistroD001(); }

private:
    void WriteServices(const TRegistroD010& establishment);
    // The model test of a document: its model among the register's.
    void CheckModel(std::string_view code, std::string_view models, const std::string& model);
};

}  // namespace qk::sped::epc
