/*
 * Holds the content of block C in memory as a tree of registers and declares the class that fills
 * and writes it. The opening register has a list of establishments, an establishment has the lists
 * of its documents and consolidations, and these have lists of details. A caller adds an
 * establishment first and then the registers beneath it, because the Add methods attach to the
 * last register of the levels above, and afterwards has the block written. Four hooks on the block
 * let a program step in before certain details go out, and a thin second class reads and sets
 * those same hooks.
 */
#pragma once
// Block C of the EFD-Contribuições file: the documents of goods of each
// establishment with their items, and the consolidations by item. The block
// may be written in passes: each pass writes what was added since the last
// and frees it.

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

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
    // SpedVariant is used where "not given" must stay distinct from zero, Money where the value is
    // always a number. Changing one into the other alters what a caller can express.
    SpedVariant QTD;
    std::string UNID;
    Money VL_ITEM, VL_DESC;
    int IND_MOV = 0;
    // Value-initialised, so an enum starts at its zero value, whereas the IPI, PIS and Cofins
    // codes below start at a named one. A caller that needs a particular ICMS code has to set it.
    TQkCstIcms CST_ICMS{};
    std::string CFOP, COD_NAT;
    Money VL_BC_ICMS, ALIQ_ICMS, VL_ICMS, VL_BC_ICMS_ST, ALIQ_ST, VL_ICMS_ST;
    int IND_APUR = 0;  // 0 monthly, 1 ten-day, 2 none
    TQkCstIpi CST_IPI = TQkCstIpi::ipiNenhum;
    std::string COD_ENQ;
    Money VL_BC_IPI, ALIQ_IPI, VL_IPI;
    TQkCstPis CST_PIS = TQkCstPis::stpisValorAliquotaNormal;
    // Two ways of stating the contribution stand side by side: base with rate, and quantity with
    // rate per quantity. Nothing in the struct ties them together, so the caller decides which
    // pair is filled.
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
    // Unlike in C170, the contribution itself is a SpedVariant here, so it can be left absent.
    // Code shared by the two registers cannot treat their VL_PIS as the same type.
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
    // C170 and C175 are independent lists on the same document, and the struct accepts entries in
    // both. Choosing which one a document carries is up to whoever fills it.
    RegisterList<TRegistroC170> RegistroC170;
    RegisterList<TRegistroC175> RegistroC175;
};
// The PIS/Pasep detail of a consolidation by item: C181, and its Cofins twin
// C185.
template <class C>
struct TDetalheConsolidacao {
    using Cst = C;
    // The template serves two code enums that share no named default, so the member is
    // value-initialised. It therefore starts at the enum's zero value and not at an explicitly
    // named code as in C170.
    C CST{};
    std::string CFOP;
    Money VL_ITEM;
    SpedVariant VL_DESC, VL_BC, ALIQ, QUANT_BC, ALIQ_QUANT, VL;
    std::string COD_CTA;
};
using TRegistroC181 = TDetalheConsolidacao<TQkCstPis>;
using TRegistroC185 = TDetalheConsolidacao<TQkCstCofins>;
// The same by participant: C191, and C195 whose contribution is always a
// number.
template <class C>
struct TDetalheParticipante {
    using Cst = C;
    std::string CNPJ_CPF_PART;
    C CST{};
    // A number here but text in C181 and C185, so a helper written for one family of details does
    // not fit the other without a conversion. Zero is the starting value.
    int CFOP = 0;
    Money VL_ITEM;
    SpedVariant VL_DESC, VL_BC, ALIQ, QUANT_BC, ALIQ_QUANT;
    // The type follows the tax: with TQkCstPis, as in C191, VL is a SpedVariant and can be absent;
    // with any other code type, as in C195, it is Money. A template that handles both registers
    // must compile for either type.
    std::conditional_t<std::is_same_v<C, TQkCstPis>, SpedVariant, Money> VL;
    std::string COD_CTA;
};
using TRegistroC191 = TDetalheParticipante<TQkCstPis>;
using TRegistroC195 = TDetalheParticipante<TQkCstCofins>;
struct TRegistroC199 {
    int COD_DOC_IMP = 0;
    std::string NUM_DOC__IMP;
    Money VL_PIS_IMP, VL_COFINS_IMP;
    std::string NUM_ACDRAW;
};
// A consolidation by item: C180 of the documents, C190 of the period; the
// two dates are named DT_DOC_* in C180 and DT_REF_* in C190.
struct TConsolidacaoItem {
    std::string COD_MOD;
    // One pair of dates serves both registers, so only the names differ between C180 and C190 and
    // the values are set in the same way.
    DateTime DT_INI, DT_FIN;
    std::string COD_ITEM, COD_NCM, EX_IPI;
    Money VL_TOT_ITEM;
};
// Inherits the head fields, so code taking a TConsolidacaoItem reference can handle the head of
// C180 and C190 alike. The child lists are not in the base and need the derived type.
struct TRegistroC180 : TConsolidacaoItem {
    RegisterList<TRegistroC181> RegistroC181;
    RegisterList<TRegistroC185> RegistroC185;
    // C188 has no struct of its own: it shares the process register type with C111, as do C198,
    // C489, C499, C509, C609 and C890. A field added to that type reaches all of them.
    RegisterList<TRegistroC111> RegistroC188;
};
struct TRegistroC190 : TConsolidacaoItem {
    RegisterList<TRegistroC191> RegistroC191;
    RegisterList<TRegistroC195> RegistroC195;
    RegisterList<TRegistroC111> RegistroC198;
    RegisterList<TRegistroC199> RegistroC199;
};

// The detail of consolidated consumer sales: C381, and its twin C385.
template <class C>
struct TDetalheVendaConsumidor {
    using Cst = C;
    C CST{};
    std::string CFOP;
    Money VL_ITEM;
    SpedVariant VL_BC, ALIQ, QUANT_BC, ALIQ_QUANT, VL;
    std::string COD_CTA;
};
using TRegistroC381 = TDetalheVendaConsumidor<TQkCstPis>;
using TRegistroC385 = TDetalheVendaConsumidor<TQkCstCofins>;
struct TRegistroC380 {
    std::string COD_MOD;
    DateTime DT_DOC_INI, DT_DOC_FIN;
    // Kept as 64-bit numbers, so values above 2,147,483,647 fit, but leading zeros do not survive:
    // "000123" is held as 123.
    std::int64_t NUM_DOC_INI = 0, NUM_DOC_FIN = 0;
    Money VL_DOC, VL_DOC_CANC;
    RegisterList<TRegistroC381> RegistroC381;
    RegisterList<TRegistroC385> RegistroC385;
};
struct TRegistroC396 {
    std::string COD_ITEM;
    Money VL_ITEM, VL_DESC;
    TQkNatBcCred NAT_BC_CRED{};
    TQkCstPis CST_PIS = TQkCstPis::stpisValorAliquotaNormal;
    // PIS and Cofins share this one register instead of being split into twin details, and their
    // amounts are Money, so an amount left unset cannot be told from zero.
    Money VL_BC_PIS, ALIQ_PIS, VL_PIS;
    TQkCstCofins CST_COFINS = TQkCstCofins::stcofinsValorAliquotaNormal;
    Money VL_BC_COFINS, ALIQ_COFINS, VL_COFINS;
    std::string COD_CTA;
};
struct TRegistroC395 {
    std::string COD_MOD, COD_PART, SER, SUB_SER, NUM_DOC;
    DateTime DT_DOC;
    Money VL_DOC;
    RegisterList<TRegistroC396> RegistroC396;
};
// The detail of a printer's reduction: C481, and its twin C485.
template <class C>
struct TDetalheReducao {
    using Cst = C;
    C CST{};
    Money VL_ITEM;
    SpedVariant VL_BC, ALIQ, QUANT_BC, ALIQ_QUANT, VL;
    std::string COD_ITEM, COD_CTA;
};
using TRegistroC481 = TDetalheReducao<TQkCstPis>;
using TRegistroC485 = TDetalheReducao<TQkCstCofins>;
struct TRegistroC405 {
    DateTime DT_DOC;
    int CRO = 0;
    std::int64_t CRZ = 0, NUM_COO_FIN = 0;
    Money GT_FIN, VL_BRT;
    // The details hang from the C405, one level below the C400, so a printer's reductions each
    // keep their own PIS and Cofins lists.
    RegisterList<TRegistroC481> RegistroC481;
    RegisterList<TRegistroC485> RegistroC485;
};
struct TRegistroC400 {
    std::string COD_MOD, ECF_MOD, ECF_FAB;
    int ECF_CX = 0;
    RegisterList<TRegistroC405> RegistroC405;
    // Attached to the printer as a whole and not to one of its reductions, which is why the list
    // is here and not in C405.
    RegisterList<TRegistroC111> RegistroC489;
};
// The detail of a consolidation of printer documents: C491, and C495.
template <class C>
struct TDetalheCupons {
    using Cst = C;
    std::string COD_ITEM;
    C CST{};
    // A number, as in C191 and C195, while C481 and C485 have no CFOP at all.
    int CFOP = 0;
    Money VL_ITEM;
    SpedVariant VL_BC, ALIQ, QUANT_BC, ALIQ_QUANT, VL;
    std::string COD_CTA;
};
using TRegistroC491 = TDetalheCupons<TQkCstPis>;
using TRegistroC495 = TDetalheCupons<TQkCstCofins>;
struct TRegistroC490 {
    DateTime DT_DOC_INI, DT_DOC_FIN;
    std::string COD_MOD;
    RegisterList<TRegistroC491> RegistroC491;
    RegisterList<TRegistroC495> RegistroC495;
    RegisterList<TRegistroC111> RegistroC499;
};

using TRegistroC501 = TComplementoCredito<TQkCstPis>;
using TRegistroC505 = TComplementoCredito<TQkCstCofins>;
struct TRegistroC500 {
    std::string COD_PART, COD_MOD;
    TQkCodSit COD_SIT = TQkCodSit::s00;
    std::string SER;
    int SUB = 0;
    // A number here, whereas C100 and C395 keep NUM_DOC as text. Copying between them needs a
    // conversion, and leading zeros are lost on the way in.
    std::int64_t NUM_DOC = 0;
    DateTime DT_DOC, DT_ENT;
    Money VL_DOC, VL_ICMS;
    std::string COD_INF;
    Money VL_PIS, VL_COFINS;
    std::string CHV_DOCe;  // written from the layout coded "006"
    RegisterList<TRegistroC501> RegistroC501;
    RegisterList<TRegistroC505> RegistroC505;
    RegisterList<TRegistroC111> RegistroC509;
};
using TRegistroC601 = TTotalContribuicao<TQkCstPis>;
using TRegistroC605 = TTotalContribuicao<TQkCstCofins>;
struct TRegistroC600 {
    std::string COD_MOD;
    int COD_MUN = 0;
    std::string SER;
    int SUB = 0, COD_CONS = 0, QTD_CONS = 0, QTD_CANC = 0;
    DateTime DT_DOC;
    Money VL_DOC, VL_DESC;
    int CONS = 0;
    Money VL_FORN, VL_SERV_NT, VL_TERC, VL_DA, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, VL_PIS, VL_COFINS;
    RegisterList<TRegistroC601> RegistroC601;
    RegisterList<TRegistroC605> RegistroC605;
    RegisterList<TRegistroC111> RegistroC609;
};
struct TRegistroC870 {
    std::string COD_ITEM, CFOP;
    SpedVariant VL_ITEM, VL_DESC;
    TQkCstPis CST_PIS = TQkCstPis::stpisValorAliquotaNormal;
    // This detail carries base and rate only; C880 carries quantity and rate per quantity instead.
    // An item taxed by quantity has no place for its figures here.
    SpedVariant VL_BC_PIS, ALIQ_PIS, VL_PIS;
    TQkCstCofins CST_COFINS = TQkCstCofins::stcofinsValorAliquotaNormal;
    SpedVariant VL_BC_COFINS, ALIQ_COFINS, VL_COFINS;
    std::string COD_CTA;
};
struct TRegistroC880 {
    std::string COD_ITEM, CFOP;
    SpedVariant VL_ITEM;
    TQkCstPis CST_PIS = TQkCstPis::stpisValorAliquotaNormal;
    SpedVariant QUANT_BC_PIS, ALIQ_PIS_QUANT, VL_PIS;
    TQkCstCofins CST_COFINS = TQkCstCofins::stcofinsValorAliquotaNormal;
    SpedVariant QUANT_BC_COFINS, ALIQ_COFINS_QUANT, VL_COFINS;
    std::string COD_CTA;
};
struct TRegistroC860 {
    std::string COD_MOD;
    std::int64_t NR_SAT = 0;
    DateTime DT_DOC;
    std::int64_t DOC_INI = 0, DOC_FIN = 0;
    // Items taxed by value and items taxed by quantity go into separate lists of the same C860, so
    // the relative order of an item in one list and an item in the other is not recorded.
    RegisterList<TRegistroC870> RegistroC870;
    RegisterList<TRegistroC880> RegistroC880;
    RegisterList<TRegistroC111> RegistroC890;
};

struct TRegistroC010 {
    std::string CNPJ;
    int IND_ESCRI = 0;  // 0 "1" consolidated, 1 "2" by document
    // These lists are independent of IND_ESCRI: setting the indicator neither fills nor empties
    // any of them, so the caller keeps the two consistent.
    RegisterList<TRegistroC100> RegistroC100;
    RegisterList<TRegistroC180> RegistroC180;
    RegisterList<TRegistroC190> RegistroC190;
    RegisterList<TRegistroC380> RegistroC380;
    RegisterList<TRegistroC395> RegistroC395;
    RegisterList<TRegistroC400> RegistroC400;
    RegisterList<TRegistroC490> RegistroC490;
    RegisterList<TRegistroC500> RegistroC500;
    RegisterList<TRegistroC600> RegistroC600;
    RegisterList<TRegistroC860> RegistroC860;
};
struct TRegistroC001 : TOpenBlocos {
    RegisterList<TRegistroC010> RegistroC010;
};

// What a program may decide before a detail of a printer's reduction or of a
// consolidation of its documents is written: that a zero amount is written
// empty (true) or as a number (false). The flags stay as set for the next
// register of the same list. The register may be changed too.
template <class R>
using TWriteDetailEvent = std::function<void(R& ARegistro, bool& ANullVL_BC, bool& ANullALIQ, bool& ANullQUANT_BC,
                                             bool& ANullALIQ_QUANT, bool& ANullVL)>;
using TWriteRegistroC481Event = TWriteDetailEvent<TRegistroC481>;
using TWriteRegistroC485Event = TWriteDetailEvent<TRegistroC485>;
using TWriteRegistroC491Event = TWriteDetailEvent<TRegistroC491>;
using TWriteRegistroC495Event = TWriteDetailEvent<TRegistroC495>;

class TBloco_C : public TBlocoArvoreEPC<TRegistroC001> {
public:
    TBloco_C();

    // Another name for the base class's register, not a copy: a change through either name is seen
    // through the other. Having reference members also means one block cannot be assigned to
    // another by default.
    TRegistroC001& RegistroC001 = RegistroX001;
    TRegistroX990& RegistroC990 = RegistroX990;

    TRegistroC001& GetRegistroC001() { return RegistroC001; }
    // The new establishment becomes the last one, so later Add calls land under it. After adding
    // establishment A and then B, AddRegistroC100 attaches to B. Since a writing pass frees what
    // it wrote, do not keep the returned reference beyond one.
    TRegistroC010& AddRegistroC010() { return RegistroC001.RegistroC010.NewItem(); }
    // Under the last register of each level above.
    TRegistroC100& AddRegistroC100();
    // Needs an establishment and a C100 added beforehand. Finish a document's items before adding
    // the next document, because from then on items go to the newer one.
    TRegistroC170& AddRegistroC170();
    TRegistroC180& AddRegistroC180();
    TRegistroC181& AddRegistroC181();
    // C181 and C185 go into separate lists of the same C180, so the two may be added in any order
    // between themselves. Registers without an Add method here, such as C380, are added through
    // their list, as in AddRegistroC010().RegistroC380.NewItem().
    TRegistroC185& AddRegistroC185();

    // The establishments written so far in this generation.
    int RegistroC010Count() const { return Count("C010"); }
    int RegistroC100Count() const { return Count("C100"); }

    void WriteRegistroC001();
    void WriteRegistroC990() { WriteClosing(); }
    // Lets code that knows just the base class open this block; it leads to the same work as
    // calling WriteRegistroC001 directly.
    void WriteOpening() override { WriteRegistroC001(); }

    // Empty until assigned. Calling an empty std::function throws std::bad_function_call, so a
    // hook must be tested before it is called. The five flags do not cover VL_ITEM, but the hook
    // can still change that amount in the register itself.
    TWriteRegistroC481Event OnBeforeWriteRegistroC481;
    TWriteRegistroC485Event OnBeforeWriteRegistroC485;
    TWriteRegistroC491Event OnBeforeWriteRegistroC491;
    TWriteRegistroC495Event OnBeforeWriteRegistroC495;

private:
    // Returns a reference, so there is no null result to signal that no establishment exists.
    TRegistroC010& LastC010();
    // The writing helpers take their register by non-const reference, which leaves them free to
    // change it or empty its lists while writing.
    void WriteChildren(TRegistroC010& establishment);
    void WriteC100(TRegistroC100& document);
    void WriteConsumerSales(TRegistroC010& establishment);
    void WriteServices(TRegistroC010& establishment);
    template <class R>
    void WriteHooked(std::string_view code, const RegisterList<R>& list, const TWriteDetailEvent<R>& hook);
};

}  // namespace qk::sped::epc

namespace qk::sped::epc {

// The published face of block C's four hooks: each reads and writes the
// block writer's own.
class TEventsBloco_C {
public:
    // Keeps a reference to the block, so the block must outlive this object. It has no hooks of
    // its own: two of these objects on one block see and change the same four.
    explicit TEventsBloco_C(TBloco_C& block) : block_(block) {}
    // Returns the block's own function by reference, so a reference kept by the caller shows a
    // later replacement. The result may be empty and should be tested before being called.
    const TWriteRegistroC481Event& OnBeforeWriteRegistroC481() const { return block_.OnBeforeWriteRegistroC481; }
    const TWriteRegistroC485Event& OnBeforeWriteRegistroC485() const { return block_.OnBeforeWriteRegistroC485; }
    const TWriteRegistroC491Event& OnBeforeWriteRegistroC491() const { return block_.OnBeforeWriteRegistroC491; }
    const TWriteRegistroC495Event& OnBeforeWriteRegistroC495() const { return block_.OnBeforeWriteRegistroC495; }
    // Replaces the current hook without chaining to it; a caller that wants both must copy the old
    // one first and call it from the new one. Passing nullptr clears the hook.
    void setOnBeforeWriteRegistroC481(TWriteRegistroC481Event e) { block_.OnBeforeWriteRegistroC481 = std::move(e); }
    void setOnBeforeWriteRegistroC485(TWriteRegistroC485Event e) { block_.OnBeforeWriteRegistroC485 = std::move(e); }
    void setOnBeforeWriteRegistroC491(TWriteRegistroC491Event e) { block_.OnBeforeWriteRegistroC491 = std::move(e); }
    void setOnBeforeWriteRegistroC495(TWriteRegistroC495Event e) { block_.OnBeforeWriteRegistroC495 = std::move(e); }

private:
    // Not owned. Copies of this object refer to the same block.
    TBloco_C& block_;
};

}  // namespace qk::sped::epc
