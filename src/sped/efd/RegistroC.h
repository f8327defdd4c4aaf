/*
 * Plain records that hold block C in memory as a tree. TRegistroC001 is the root, each document
 * register below it owns its items and totals in nested lists, and a child carries only what its
 * parent does not already say. Registers with the same fields share one type through an alias or a
 * base, so a change to such a type reaches several registers. The records compute and check
 * nothing: totals, counts and codes must be consistent when the caller fills them.
 */
#pragma once
// The registers of block C of the EFD ICMS/IPI file: the documents of goods
// (C100 and everything below it), the consumer-sale and fiscal-printer groups,
// the utility bills and the electronic tax coupons.

#include <string>

#include "platform/text/DateTime.h"
#include "platform/text/Money.h"
#include "sped/common/RegisterList.h"
#include "sped/common/TXTClass.h"
#include "sped/efd/EFDBlocos.h"

namespace qk::sped::efd {

// ---- the documents of goods ----

struct TRegistroC101 {
    Money VL_FCP_UF_DEST, VL_ICMS_UF_DEST, VL_ICMS_UF_REM;
};

struct TRegistroC105 {
    int OPER = 0;
    std::string UF;
};

struct TRegistroC111 {
    std::string NUM_PROC;
    int IND_PROC = 0;
};

struct TRegistroC112 {
    // COD_DA is a number here but text in C176 and C180, so a value carried between them needs a
    // conversion.
    int COD_DA = 0;
    std::string UF, NUM_DA, COD_AUT;
    Money VL_DA;
    DateTime DT_VCTO, DT_PGTO;
};

// Refers to another document by its own identifying fields. C114 and C116 do the same for
// fiscal-printer and SAT coupons, which are identified by the equipment and so need other fields.
struct TRegistroC113 {
    int IND_OPER = 0, IND_EMIT = 0;
    std::string COD_PART, COD_MOD, SER, SUB, NUM_DOC;
    DateTime DT_DOC;
    std::string CHV_DOCe;
};

struct TRegistroC114 {
    std::string COD_MOD, ECF_FAB, ECF_CX, NUM_DOC;
    DateTime DT_DOC;
};

struct TRegistroC115 {
    int IND_CARGA = 0;
    // The municipality codes are text here, as in C500, C600 and C601, while registers 0000, 0100
    // and 0150 hold them as int. Text can be empty; the int can only be 0.
    std::string CNPJ_COL, IE_COL, CPF_COL, COD_MUN_COL, CNPJ_ENTG, IE_ENTG, CPF_ENTG, COD_MUN_ENTG;
};

struct TRegistroC116 {
    std::string COD_MOD, NR_SAT, CHV_CFE, NUM_CFE;
    DateTime DT_DOC;
};

struct TRegistroC110 {
    // COD_INF is the key of an entry in register 0450. Nothing in these types checks that the
    // entry exists.
    std::string COD_INF, TXT_COMPL;
    RegisterList<TRegistroC111> RegistroC111;
    RegisterList<TRegistroC112> RegistroC112;
    RegisterList<TRegistroC113> RegistroC113;
    RegisterList<TRegistroC114> RegistroC114;
    RegisterList<TRegistroC115> RegistroC115;
    RegisterList<TRegistroC116> RegistroC116;
};

struct TRegistroC120 {
    int COD_DOC_IMP = 0;
    std::string NUM_DOC__IMP;
    Money PIS_IMP, COFINS_IMP;
    std::string NUM_ACDRAW;
};

struct TRegistroC130 {
    Money VL_SERV_NT, VL_BC_ISSQN, VL_ISSQN, VL_BC_IRRF, VL_IRRF, VL_BC_PREV, VL_PREV_RET;
};

struct TRegistroC141 {
    std::string NUM_PARC;
    DateTime DT_VCTO;
    Money VL_PARC;
};

struct TRegistroC140 {
    int IND_EMIT = 0;
    // A position in the code list, not the code itself: "99" is stored as 4, and the number 99
    // would be outside the list.
    int IND_TIT = 0;  // 0 to 3 the codes "00" to "03", 4 "99"
    std::string DESC_TIT, NUM_TIT;
    // Stored on its own, not derived from RegistroC141: a title in three instalments takes
    // QTD_PARC = 3 and three C141 records.
    int QTD_PARC = 0;
    Money VL_TIT;
    RegisterList<TRegistroC141> RegistroC141;
};

struct TRegistroC160 {
    std::string COD_PART, VEIC_ID;
    int QTD_VOL = 0;
    // Weights, not amounts: Money serves here as the decimal type only. The same holds for C165.
    Money PESO_BRT, PESO_LIQ;
    std::string UF_ID;
};

struct TRegistroC165 {
    std::string COD_PART, VEIC_ID, COD_AUT, NR_PASSE, HORA, TEMPER;
    int QTD_VOL = 0;
    Money PESO_BRT, PESO_LIQ;
    std::string NOM_MOT, CPF, UF_ID;
};

// C171 to C175 extend an item for one kind of supply each: fuel by tank, services under ISSQN,
// medicines, arms and vehicles. The lists that do not apply to an item stay empty.
struct TRegistroC171 {
    std::string NUM_TANQUE;
    double QTDE = 0;
};

struct TRegistroC172 {
    // ALIQ_ISSQN is a rate although its type is Money, as are the other ALIQ fields held in that
    // type. Do not add it into sums of values.
    Money VL_BC_ISSQN, ALIQ_ISSQN, VL_ISSQN;
};

struct TRegistroC173 {
    std::string LOTE_MED;
    double QTD_ITEM = 0;
    DateTime DT_FAB, DT_VAL;
    int IND_MED = 0, TP_PROD = 0;
    Money VL_TAB_MED;
};

struct TRegistroC174 {
    int IND_ARM = 0;
    std::string NUM_ARM, DESCR_COMPL;
};

struct TRegistroC175 {
    int IND_VEIC_OPER = 0;
    std::string CNPJ, UF, CHASSI_VEIC;
};

struct TRegistroC176 {
    std::string COD_MOD_ULT_E, NUM_DOC_ULT_E, SER_ULT_E;
    DateTime DT_ULT_E;
    std::string COD_PART_ULT_E;
    double QUANT_ULT_E = 0, VL_UNIT_ULT_E = 0, VL_UNIT_BC_ST = 0;
    std::string CHAVE_NFE_ULT_E, NUM_ITEM_ULT_E;
    double VL_UNIT_BC_ICMS_ULT_E = 0, ALIQ_ICMS_ULT_E = 0, VL_UNIT_LIMITE_BC_ICMS_ULT_E = 0, VL_UNIT_ICMS_ULT_E = 0,
           ALIQ_ST_ULT_E = 0, VL_UNIT_RES = 0;
    std::string COD_RESP_RET;
    // The default 0 means that no reason is given, so an unfilled record does not state one.
    int COD_MOT_RES = 0;  // 0 none, 1 to 6, 9
    std::string CHAVE_NFE_RET, COD_PART_NFE_RET, SER_NFE_RET, NUM_NFE_RET, ITEM_NFE_RET, COD_DA, NUM_DA;
    Money VL_UNIT_RES_FCP_ST;
};

struct TRegistroC177 {
    std::string COD_SELO;
    Money QT_SELO;
    std::string COD_INF_ITEM;
};

struct TRegistroC178 {
    std::string CL_ENQ;
    Money VL_UNID;
    double QUANT_PAD = 0;
};

struct TRegistroC179 {
    Money BC_ST_ORIG_DEST, ICMS_ST_REP, ICMS_ST_COMPL, BC_RET, ICMS_RET;
};

struct TRegistroC180 {
    std::string COD_RESP_RET;
    double QUANT_CONV = 0;
    std::string UNID;
    double VL_UNIT_CONV = 0, VL_UNIT_ICMS_OP_CONV = 0, VL_UNIT_BC_ICMS_ST_CONV = 0, VL_UNIT_ICMS_ST_CONV = 0,
           VL_UNIT_FCP_ST_CONV = 0;
    std::string COD_DA, NUM_DA;
};

// Sits below an item, so it does not repeat the item's number, code, situation or CFOP. The fields
// ending in _SAIDA identify the earlier exit document and carry its values per converted unit.
struct TRegistroC181 {
    std::string COD_MOT_REST_COMPL;
    double QUANT_CONV = 0;
    std::string UNID, COD_MOD_SAIDA, SERIE_SAIDA, ECF_FAB_SAIDA, NUM_DOC_SAIDA, CHV_DFE_SAIDA;
    DateTime DT_DOC_SAIDA;
    std::string NUM_ITEM_SAIDA;
    double VL_UNIT_CONV_SAIDA = 0, VL_UNIT_ICMS_OP_ESTOQUE_CONV_SAIDA = 0, VL_UNIT_ICMS_ST_ESTOQUE_CONV_SAIDA = 0,
           VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV_SAIDA = 0, VL_UNIT_ICMS_NA_OPERACAO_CONV_SAIDA = 0,
           VL_UNIT_ICMS_OP_CONV_SAIDA = 0, VL_UNIT_ICMS_ST_CONV_REST = 0, VL_UNIT_FCP_ST_CONV_REST = 0,
           VL_UNIT_ICMS_ST_CONV_COMPL = 0, VL_UNIT_FCP_ST_CONV_COMPL = 0;
};

// One item of a document and the root of its detail registers. COD_ITEM, UNID and COD_NAT are keys
// into 0200, 0190 and 0400; ContainsItem, ContainsUnit and ContainsNature tell whether the entry
// is there.
struct TRegistroC170 {
    std::string NUM_ITEM, COD_ITEM, DESCR_COMPL;
    double QTD = 0;
    std::string UNID;
    Money VL_ITEM, VL_DESC;
    // Not the same scale as TOpenBlocos::IND_MOV, which tells whether a block has data. The
    // default 0 says that the goods moved.
    int IND_MOV = 0;  // 0 the goods moved, 1 they did not
    std::string CST_ICMS, CFOP, COD_NAT;
    Money VL_BC_ICMS, ALIQ_ICMS, VL_ICMS, VL_BC_ICMS_ST, ALIQ_ST, VL_ICMS_ST;
    // The default 0 already means monthly; an item without a period must be set to 2.
    int IND_APUR = 0;  // 0 monthly, 1 ten-day, 2 none
    std::string CST_IPI, COD_ENQ;
    Money VL_BC_IPI, ALIQ_IPI, VL_IPI;
    std::string CST_PIS;
    // PIS can be assessed in two ways: a base in money with a percentage, or a quantity with an
    // amount per unit. For example, 100 units at 0.05 give 5.00 in VL_PIS. The caller fills the
    // pair that applies and the resulting value; COFINS below follows the same pattern.
    Money VL_BC_PIS, ALIQ_PIS_PERC;
    double QUANT_BC_PIS = 0, ALIQ_PIS_QUANT = 0;
    Money VL_PIS;
    std::string CST_COFINS;
    Money VL_BC_COFINS, ALIQ_COFINS_PERC;
    double QUANT_BC_COFINS = 0, ALIQ_COFINS_QUANT = 0;
    Money VL_COFINS;
    std::string COD_CTA;
    Money VL_ABAT_NT;
    RegisterList<TRegistroC171> RegistroC171;
    RegisterList<TRegistroC172> RegistroC172;
    RegisterList<TRegistroC173> RegistroC173;
    RegisterList<TRegistroC174> RegistroC174;
    RegisterList<TRegistroC175> RegistroC175;
    RegisterList<TRegistroC176> RegistroC176;
    RegisterList<TRegistroC177> RegistroC177;
    RegisterList<TRegistroC178> RegistroC178;
    RegisterList<TRegistroC179> RegistroC179;
    RegisterList<TRegistroC180> RegistroC180;
    RegisterList<TRegistroC181> RegistroC181;
};

// C185 and C186 hang from the document C100, not from the item C170 as C180 and C181 do. They
// therefore carry the item's number, code, situation and CFOP themselves, and these must agree
// with the C170 they speak of.
struct TRegistroC185 {
    std::string NUM_ITEM, COD_ITEM, CST_ICMS, CFOP, COD_MOT_REST_COMPL;
    double QUANT_CONV = 0;
    std::string UNID;
    double VL_UNIT_CONV = 0, VL_UNIT_ICMS_NA_OPERACAO_CONV = 0, VL_UNIT_ICMS_OP_CONV = 0,
           VL_UNIT_ICMS_OP_ESTOQUE_CONV = 0, VL_UNIT_ICMS_ST_ESTOQUE_CONV = 0, VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV = 0,
           VL_UNIT_ICMS_ST_CONV_REST = 0, VL_UNIT_FCP_ST_CONV_REST = 0, VL_UNIT_ICMS_ST_CONV_COMPL = 0,
           VL_UNIT_FCP_ST_CONV_COMPL = 0;
};

// Opens with the same fields as C185 up to UNID, then names the entry document and its values per
// converted unit instead of the restitution and complement values.
struct TRegistroC186 {
    std::string NUM_ITEM, COD_ITEM, CST_ICMS, CFOP, COD_MOT_REST_COMPL;
    double QUANT_CONV = 0;
    std::string UNID, COD_MOD_ENTRADA, SERIE_ENTRADA, NUM_DOC_ENTRADA, CHV_DFE_ENTRADA;
    DateTime DT_DOC_ENTRADA;
    std::string NUM_ITEM_ENTRADA;
    double VL_UNIT_CONV_ENTRADA = 0, VL_UNIT_ICMS_OP_CONV_ENTRADA = 0, VL_UNIT_BC_ICMS_ST_CONV_ENTRADA = 0,
           VL_UNIT_ICMS_ST_CONV_ENTRADA = 0, VL_UNIT_FCP_ST_CONV_ENTRADA = 0;
};

struct TRegistroC191 {
    Money VL_FCP_OP, VL_FCP_ST, VL_FCP_RET;
};

// One record stands for a combination of CST_ICMS, CFOP and ALIQ_ICMS. Two items of 100.00 and
// 50.00 that agree in all three belong in one record with VL_OPR 150.00; the type does no summing,
// so group before filling.
struct TRegistroC190 {
    std::string CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, VL_RED_BC, VL_IPI;
    std::string COD_OBS;
    RegisterList<TRegistroC191> RegistroC191;
};

// An adjustment of an observation: C197 and C597.
struct TRegistroC197 {
    // TRegistroC597 is an alias of this type, so a field added here also appears below the utility
    // bills.
    std::string COD_AJ, DESCR_COMPL_AJ, COD_ITEM;
    Money VL_BC_ICMS, ALIQ_ICMS, VL_ICMS, VL_OUTROS;
};

struct TRegistroC195 {
    // COD_OBS is the key of an entry in register 0460, and the adjustments below belong to that
    // observation.
    std::string COD_OBS, TXT_COMPL;
    RegisterList<TRegistroC197> RegistroC197;
};

struct TRegistroC100 {
    int IND_OPER = 0;  // 0 entry, 1 exit
    int IND_EMIT = 0;  // 0 own issue, 1 third party
    std::string COD_PART, COD_MOD;
    // SituationCode turns 2 into "02" and anything outside 0 to 8 into an empty field.
    // IsVoidSituation is true for 2 to 5, the voided documents.
    int COD_SIT = 0;  // "00" to "08"
    std::string SER, NUM_DOC, CHV_NFE;
    DateTime DT_DOC, DT_E_S;
    Money VL_DOC;
    // An unfilled document reads as paid in cash, because 0 is a real code; to state none, set 4.
    int IND_PGTO = 0;  // 0 cash, 1 term, 2 other, 3 no payment, 4 none
    Money VL_DESC, VL_ABAT_NT, VL_MERC;
    // The default is freight "0", not the absence of freight, which is fNenhum. Positions and
    // codes part at the end: f9 is position 5, so do not cast the value to get the code.
    TQkIndFrt IND_FRT = TQkIndFrt::f0;
    Money VL_FRT, VL_SEG, VL_OUT_DA, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, VL_IPI, VL_PIS, VL_COFINS,
        VL_PIS_ST, VL_COFINS_ST;
    RegisterList<TRegistroC101> RegistroC101;
    RegisterList<TRegistroC105> RegistroC105;
    RegisterList<TRegistroC110> RegistroC110;
    RegisterList<TRegistroC120> RegistroC120;
    RegisterList<TRegistroC130> RegistroC130;
    RegisterList<TRegistroC140> RegistroC140;
    RegisterList<TRegistroC160> RegistroC160;
    RegisterList<TRegistroC165> RegistroC165;
    RegisterList<TRegistroC170> RegistroC170;
    RegisterList<TRegistroC185> RegistroC185;
    RegisterList<TRegistroC186> RegistroC186;
    RegisterList<TRegistroC190> RegistroC190;
    RegisterList<TRegistroC195> RegistroC195;
};

// ---- consumer sales on paper and on fiscal printers ----

// The restitution or complement of ICMS withheld, per unit converted:
// C330, and with the item's situation and CFOP C380, C430 and C480.
struct TRegistroC330 {
    // Every amount here is per converted unit, not a total. The fields ending in _REST are for
    // restitution and those ending in _COMPL for complement.
    std::string COD_MOT_REST_COMPL;
    double QUANT_CONV = 0;
    std::string UNID;
    double VL_UNIT_CONV = 0, VL_UNIT_ICMS_NA_OPERACAO_CONV = 0, VL_UNIT_ICMS_OP_CONV = 0,
           VL_UNIT_ICMS_OP_ESTOQUE_CONV = 0, VL_UNIT_ICMS_ST_ESTOQUE_CONV = 0, VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV = 0,
           VL_UNIT_ICMS_ST_CONV_REST = 0, VL_UNIT_FCP_ST_CONV_REST = 0, VL_UNIT_ICMS_ST_CONV_COMPL = 0,
           VL_UNIT_FCP_ST_CONV_COMPL = 0;
};

// C430 and C480 are aliases of this type, not types of their own, so overloads cannot tell the
// three apart. The list that holds a record decides which register it is.
struct TRegistroC380 : TRegistroC330 {
    std::string CST_ICMS, CFOP;
};
using TRegistroC430 = TRegistroC380;
using TRegistroC480 = TRegistroC380;

struct TRegistroC310 {
    std::string NUM_DOC_CANC;
};

struct TRegistroC321 {
    std::string COD_ITEM;
    double QTD = 0;
    std::string UNID;
    Money VL_ITEM, VL_DESC, VL_BC_ICMS, VL_ICMS, VL_PIS, VL_COFINS;
    RegisterList<TRegistroC330> RegistroC330;
};

// An analytic record of situation, CFOP and rate, with its items below it.
struct TRegistroC320 {
    std::string CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_RED_BC;
    std::string COD_OBS;
    RegisterList<TRegistroC321> RegistroC321;
};

// A summary of consumer notes numbered from NUM_DOC_INI to NUM_DOC_FIN. Cancelled numbers inside
// that range go to C310, while the values run down from C320 by rate to C321 by item and C330 by
// unit.
struct TRegistroC300 {
    std::string COD_MOD, SER, SUB, NUM_DOC_INI, NUM_DOC_FIN;
    DateTime DT_DOC;
    Money VL_DOC, VL_PIS, VL_COFINS;
    std::string COD_CTA;
    RegisterList<TRegistroC310> RegistroC310;
    RegisterList<TRegistroC320> RegistroC320;
};

struct TRegistroC370 {
    std::string NUM_ITEM, COD_ITEM;
    double QTD = 0;
    std::string UNID;
    Money VL_ITEM, VL_DESC;
    RegisterList<TRegistroC380> RegistroC380;
};

// Has the fields of C320 but no items below it: in C350 the items of C370 and these totals are
// sibling lists, so nothing links an item to its total except equal situation, CFOP and rate.
struct TRegistroC390 {
    std::string CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_RED_BC;
    std::string COD_OBS;
};

struct TRegistroC350 {
    std::string SER, SUB_SER, NUM_DOC;
    DateTime DT_DOC;
    // One field for either number: a CPF has 11 digits and a CNPJ 14. ContainsParticipant tells
    // them apart by the same lengths.
    std::string CNPJ_CPF;
    Money VL_MERC, VL_DOC, VL_DESC, VL_PIS, VL_COFINS;
    std::string COD_CTA;
    RegisterList<TRegistroC370> RegistroC370;
    RegisterList<TRegistroC390> RegistroC390;
};

struct TRegistroC410 {
    Money VL_PIS, VL_COFINS;
};

struct TRegistroC425 {
    std::string COD_ITEM;
    double QTD = 0;
    std::string UNID;
    Money VL_ITEM, VL_PIS, VL_COFINS;
    RegisterList<TRegistroC430> RegistroC430;
};

// One totalizer of the printer for the day, with the items that went into it in C425.
struct TRegistroC420 {
    std::string COD_TOT_PAR;
    Money VLR_ACUM_TOT;
    int NR_TOT = 0;
    std::string DESCR_NR_TOT;
    RegisterList<TRegistroC425> RegistroC425;
};

struct TRegistroC465 {
    std::string CHV_CFE, NUM_CCF;
};

struct TRegistroC470 {
    std::string COD_ITEM;
    // The cancelled quantity is kept beside QTD and is not subtracted from it here.
    double QTD = 0, QTD_CANC = 0;
    std::string UNID;
    Money VL_ITEM;
    std::string CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_PIS, VL_COFINS;
    RegisterList<TRegistroC480> RegistroC480;
};

struct TRegistroC460 {
    std::string COD_MOD;
    int COD_SIT = 0;
    std::string NUM_DOC;
    DateTime DT_DOC;
    Money VL_DOC, VL_PIS, VL_COFINS;
    std::string CPF_CNPJ, NOM_ADQ;
    RegisterList<TRegistroC465> RegistroC465;
    RegisterList<TRegistroC470> RegistroC470;
};

// An analytic record without reduced base: C490, C850 and C890.
struct TRegistroC490 {
    // C390 without VL_RED_BC. C850 and C890 are aliases, so a field added for the printers would
    // also reach both coupon registers.
    std::string CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS;
    std::string COD_OBS;
};

// One day of the printer described by C400. Its lists show that day from several sides: C410 the
// taxes, C420 the totalizers, C460 the single coupons and C490 the totals by situation, CFOP and
// rate.
struct TRegistroC405 {
    DateTime DT_DOC;
    int CRO = 0, CRZ = 0, NUM_COO_FIN = 0;
    Money GT_FIN, VL_BRT;
    RegisterList<TRegistroC410> RegistroC410;
    RegisterList<TRegistroC420> RegistroC420;
    RegisterList<TRegistroC460> RegistroC460;
    RegisterList<TRegistroC490> RegistroC490;
};

struct TRegistroC400 {
    std::string COD_MOD, ECF_MOD, ECF_FAB, ECF_CX;
    RegisterList<TRegistroC405> RegistroC405;
};

// Hangs directly from TRegistroC001, beside C400 and not below it, so it belongs to no single
// printer. It carries its own rate and item code for that reason.
struct TRegistroC495 {
    Money ALIQ_ICMS;
    std::string COD_ITEM;
    double QTD = 0, QTD_CANC = 0;
    std::string UNID;
    Money VL_ITEM, VL_DESC, VL_CANC, VL_ACMO, VL_BC_ICMS, VL_ICMS, VL_ISEN, VL_NT, VL_ICMS_ST;
};

// ---- utility bills ----

enum class TQkGrupoTensao { Nenhum, g01, g02, g03, g04, g05, g06, g07, g08, g09, g10, g11, g12, g13, g14 };

struct TRegistroC510 {
    std::string NUM_ITEM, COD_ITEM, COD_CLASS;
    double QTD = 0;
    std::string UNID;
    Money VL_ITEM, VL_DESC;
    std::string CST_ICMS, CFOP;
    Money VL_BC_ICMS, ALIQ_ICMS, VL_ICMS, VL_BC_ICMS_ST, ALIQ_ST, VL_ICMS_ST;
    int IND_REC = 0;
    std::string COD_PART;
    Money VL_PIS, VL_COFINS;
    std::string COD_CTA;
};

// Unlike C191 it has no VL_FCP_RET, so the two types are not interchangeable.
struct TRegistroC591 {
    Money VL_FCP_OP, VL_FCP_ST;
};

struct TRegistroC590 {
    std::string CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_UF, VL_ICMS_UF, VL_RED_BC;
    std::string COD_OBS;
    RegisterList<TRegistroC591> RegistroC591;
};

using TRegistroC597 = TRegistroC197;

struct TRegistroC595 {
    std::string COD_OBS, TXT_COMPL;
    RegisterList<TRegistroC597> RegistroC597;
};

struct TRegistroC500 {
    int IND_OPER = 0, IND_EMIT = 0;
    std::string COD_PART, COD_MOD;
    int COD_SIT = 0;
    std::string SER, SUB, COD_CONS, NUM_DOC;
    DateTime DT_DOC, DT_E_S;
    Money VL_DOC, VL_DESC, VL_FORN, VL_SERV_NT, VL_TERC, VL_DA, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST;
    std::string COD_INF;
    Money VL_PIS, VL_COFINS;
    int TP_LIGACAO = 0;  // 1 single-phase, 2 two-phase, 3 three-phase, else none
    // Positions match the group numbers: g01 is 1 and g14 is 14, with Nenhum at 0.
    // GrupoTensaoToText takes an int, and an enum class needs an explicit cast for that.
    TQkGrupoTensao COD_GRUPO_TENSAO = TQkGrupoTensao::Nenhum;
    std::string CHV_DOCe;
    TQkFinalidadeEmissaoDocumentoEletronico FIN_DOCe = TQkFinalidadeEmissaoDocumentoEletronico::Nenhuma;
    std::string CHV_DOCe_REF;
    // The enumeration has no value for "not given", so a bill left unfilled counts as one to an
    // ICMS contributor.
    TQkIndicadorDestinatarioAcessante IND_DEST = TQkIndicadorDestinatarioAcessante::ContribuinteICMS;
    std::string COD_MUN_DEST, COD_CTA, COD_MOD_DOC_REF, HASH_DOC_REF, SER_DOC_REF, NUM_DOC_REF, MES_DOC_REF;
    SpedVariant ENER_INJET, OUTRAS_DED;
    RegisterList<TRegistroC510> RegistroC510;
    RegisterList<TRegistroC590> RegistroC590;
    RegisterList<TRegistroC595> RegistroC595;
};

struct TRegistroC601 {
    std::string COD_MUN_SERV;
};

struct TRegistroC610 {
    std::string COD_CLASS, COD_ITEM;
    double QTD = 0;
    std::string UNID;
    Money VL_ITEM, VL_DESC;
    std::string CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, VL_PIS, VL_COFINS;
    std::string COD_CTA;
};

struct TRegistroC690 {
    std::string CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_RED_BC, VL_BC_ICMS_ST, VL_ICMS_ST;
    std::string COD_OBS;
};

// Consolidates many bills in one record, so it has no document number or participant. QTD_CONS and
// QTD_CANC count documents and are not amounts, despite the Money type.
struct TRegistroC600 {
    std::string COD_MOD, COD_MUN, SER, SUB, COD_CONS;
    Money QTD_CONS, QTD_CANC;
    DateTime DT_DOC;
    Money VL_DOC, VL_DESC, CONS, VL_FORN, VL_SERV_NT, VL_TERC, VL_DA, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST,
        VL_ICMS_ST, VL_PIS, VL_COFINS;
    RegisterList<TRegistroC601> RegistroC601;
    RegisterList<TRegistroC610> RegistroC610;
    RegisterList<TRegistroC690> RegistroC690;
};

// Splits the tax substitution amounts of its C790 by state, one UF in each record.
struct TRegistroC791 {
    std::string UF;
    Money VL_BC_ICMS_ST, VL_ICMS_ST;
};

struct TRegistroC790 {
    std::string CST_ICMS, CFOP;
    Money ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, VL_RED_BC;
    std::string COD_OBS;
    RegisterList<TRegistroC791> RegistroC791;
};

struct TRegistroC700 {
    std::string COD_MOD, SER;
    // First and last order number of the range covered; DT_DOC_INI and DT_DOC_FIN bound the same
    // set by date.
    int NRO_ORD_INI = 0, NRO_ORD_FIN = 0;
    DateTime DT_DOC_INI, DT_DOC_FIN;
    std::string NOM_MEST, CHV_COD_DIG;
    RegisterList<TRegistroC790> RegistroC790;
};

// ---- electronic tax coupons ----

// The restitution or complement per unit of a coupon item: C815 and C880.
struct TRegistroC815 {
    // The same measures as C330, but the fields after VL_UNIT_CONV are SpedVariant instead of
    // double. Equal names do not make the types interchangeable.
    std::string COD_MOT_REST_COMPL;
    double QUANT_CONV = 0;
    std::string UNID;
    double VL_UNIT_CONV = 0;
    SpedVariant VL_UNIT_ICMS_NA_OPERACAO_CONV, VL_UNIT_ICMS_OP_CONV, VL_UNIT_ICMS_OP_ESTOQUE_CONV,
        VL_UNIT_ICMS_ST_ESTOQUE_CONV, VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV, VL_UNIT_ICMS_ST_CONV_REST,
        VL_UNIT_FCP_ST_CONV_REST, VL_UNIT_ICMS_ST_CONV_COMPL, VL_UNIT_FCP_ST_CONV_COMPL;
};
using TRegistroC880 = TRegistroC815;

struct TRegistroC810 {
    std::string NUM_ITEM, COD_ITEM;
    double QTD = 0;
    std::string UNID;
    Money VL_ITEM;
    std::string CST_ICMS, CFOP;
    // Held by value, so it cannot be absent: an item left without data still has a C815 with zero
    // quantities and empty texts. C880 below C870 works the same way.
    TRegistroC815 RegistroC815;  // exactly one per item
};

using TRegistroC850 = TRegistroC490;

// One record for each coupon, with its items in C810. C860 is the summarised form, one record for
// a device and date over the range DOC_INI to DOC_FIM.
struct TRegistroC800 {
    std::string COD_MOD;
    int COD_SIT = 0;
    std::string NUM_CFE;
    DateTime DT_DOC;
    Money VL_CFE;
    SpedVariant VL_PIS, VL_COFINS;
    std::string CNPJ_CPF, NR_SAT, CHV_CFE;
    Money VL_DESC, VL_MERC, VL_OUT_DA, VL_ICMS;
    SpedVariant VL_PIS_ST, VL_COFINS_ST;
    RegisterList<TRegistroC810> RegistroC810;
    RegisterList<TRegistroC850> RegistroC850;
};

// A summary by item, so unlike C810 it has no item number and no item value.
struct TRegistroC870 {
    std::string COD_ITEM;
    double QTD = 0;
    std::string UNID, CST_ICMS, CFOP;
    TRegistroC880 RegistroC880;  // exactly one per item
};

using TRegistroC890 = TRegistroC490;

struct TRegistroC860 {
    std::string COD_MOD, NR_SAT;
    DateTime DT_DOC;
    std::string DOC_INI, DOC_FIM;
    RegisterList<TRegistroC870> RegistroC870;
    RegisterList<TRegistroC890> RegistroC890;
};

// ---- the block ----

struct TRegistroC001 : TOpenBlocos {
    // The inherited IND_MOV starts at 1, no data. Adding a document to a list does not by itself
    // change it in this type.
    RegisterList<TRegistroC100> RegistroC100;
    RegisterList<TRegistroC300> RegistroC300;
    RegisterList<TRegistroC350> RegistroC350;
    RegisterList<TRegistroC400> RegistroC400;
    RegisterList<TRegistroC495> RegistroC495;
    RegisterList<TRegistroC500> RegistroC500;
    RegisterList<TRegistroC600> RegistroC600;
    RegisterList<TRegistroC700> RegistroC700;
    RegisterList<TRegistroC800> RegistroC800;
    RegisterList<TRegistroC860> RegistroC860;
};

struct TRegistroC990 {
    int QTD_LIN_C = 0;
};

}  // namespace qk::sped::efd
