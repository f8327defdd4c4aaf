// The groups after the items: totals, transport, billing, payment, and the
// closing groups up to the technical responsible.

#include "dfe/nfe/NFeW.h"
#include "dfe/nfe/NFeWidths.h"

#include <initializer_list>

#include "dfe/runtime/QkDFeUtil.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

using T = TipoCampo;
namespace Msg = GeradorMsg;

namespace {

// Writes the part of the note that follows the items, from the totals through transport, billing
// and payment to the technical responsible. The amounts come straight from the note; nothing here
// adds up the items or compares the totals with them. Most group writers first look at their own
// data and return without output when it is blank, so callers can invoke them unconditionally. A
// flag ending in Lido makes a writer keep an empty group or a zero amount that a read document
// had. Two tables drive the tax totals, and the hash in the last group needs the access key to be
// composed beforehand.
constexpr std::string_view kVServDescription =
    "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço";

// The ICMS totals, in writing order: 2-place amounts of size 1 to 15.
struct TotalRow {
    // The id goes into the alerts and the tag into the XML. Both are views on string literals, so
    // the table owns no text.
    std::string_view id, tag;
    // 1 writes the amount even at zero; 0 leaves a zero out unless the read flag below says
    // otherwise.
    int occurrence;
    // A value of 0 admits the row in every layout. The comparison goes through From, whose small
    // tolerance keeps 3.10 from failing on floating-point rounding.
    double fromVersion;  // written from this layout version on
    std::string_view description;
    // Pointer to a member, so one static table serves any TICMSTot; WriteICMSTot applies it to the
    // totals of the current note.
    Money TICMSTot::*field;
    // Stays null for rows that have no such flag, and has to be tested before it is applied.
    bool TICMSTot::*read = nullptr;  // an optional total a read document carried is written even at zero
};
// The position of a row is the position of its element, so a new total has to be inserted where
// the layout expects it and not appended. Of the 23 rows, 15 apply to layout 2.00, 19 to 3.10 and
// all of them to 4.00.
constexpr TotalRow kICMSTot[] = {
    {"W03", "vBC", 1, 0, "Valor da BC do ICMS", &TICMSTot::vBC},
    {"W04", "vICMS", 1, 0, "Valor do ICMS", &TICMSTot::vICMS},
    {"W04a", "vICMSDeson", 1, 3.10, "Valor do ICMS Desoneração", &TICMSTot::vICMSDeson},
    {"W04c", "vFCPUFDest", 0, 3.10, "Valor do ICMS", &TICMSTot::vFCPUFDest, &TICMSTot::vFCPUFDestLido},
    {"W04e", "vICMSUFDest", 0, 3.10, "Valor do ICMS", &TICMSTot::vICMSUFDest, &TICMSTot::vICMSUFDestLido},
    {"W04g", "vICMSUFRemet", 0, 3.10, "Valor do ICMS", &TICMSTot::vICMSUFRemet, &TICMSTot::vICMSUFRemetLido},
    {"W04h", "vFCP", 1, 4.00, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)", &TICMSTot::vFCP},
    {"W05", "vBCST", 1, 0, "Valor da BC do ICMS ST", &TICMSTot::vBCST},
    {"W06", "vST", 1, 0, "Valor TOTAL Icms substituição Tributária", &TICMSTot::vST},
    {"W06a", "vFCPST", 1, 4.00, "Valor do FCP retido por Substituição Tributária", &TICMSTot::vFCPST},
    {"W06b", "vFCPSTRet", 1, 4.00, "Valor do FCP retido por Substituição Tributária", &TICMSTot::vFCPSTRet},
    {"W07", "vProd", 1, 0, "Valor Total Bruto dos Produtos ou Serviços", &TICMSTot::vProd},
    {"W08", "vFrete", 1, 0, "Valor Total do Frete", &TICMSTot::vFrete},
    {"W09", "vSeg", 1, 0, "Valor Total do Seguro", &TICMSTot::vSeg},
    {"W10", "vDesc", 1, 0, "Valor do desconto", &TICMSTot::vDesc},
    {"W11", "vII", 1, 0, "Valor do Imposto de Importação", &TICMSTot::vII},
    {"W12", "vIPI", 1, 0, "Valor do Imposto sobre Produtos Industrializados", &TICMSTot::vIPI},
    {"W12a", "vIPIDevol", 1, 4.00, "Valor do IPI Devolvido", &TICMSTot::vIPIDevol},
    {"W13", "vPIS", 1, 0, "Valor do PIS", &TICMSTot::vPIS},
    {"W14", "vCOFINS", 1, 0, "Valor do COFINS", &TICMSTot::vCOFINS},
    {"W15", "vOutro", 1, 0, "Outras Despesas Acessórias", &TICMSTot::vOutro},
    {"W16", "vNF", 1, 0, "Valor Total do DF-e", &TICMSTot::vNF},
    {"W16a", "vTotTrib", 0, 0, "Valor Aproximado Total de Tributos", &TICMSTot::vTotTrib, &TICMSTot::vTotTribLido},
};

// The retained taxes: optional 2-place amounts.
struct RetTribRow {
    // No occurrence or version column is needed here, because WriteRetTrib treats the rows alike
    // in every layout.
    std::string_view id, tag, description;
    Money TretTrib::*field;
};
// WriteRetTrib goes through this table twice, once to see whether there is anything to write and
// once to write it. A row added here therefore takes part in both steps.
constexpr RetTribRow kRetTrib[] = {
    {"W24", "vRetPIS", "Valor Retido do PIS", &TretTrib::vRetPIS},
    {"W25", "vRetCOFINS", "Valor Retido do COFINS", &TretTrib::vRetCOFINS},
    {"W26", "vRetCSLL", "Valor Retido da CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO", &TretTrib::vRetCSLL},
    {"W27", "vBCIRRF", "Base de Cálculo do IRRF", &TretTrib::vBCIRRF},
    {"W28", "vIRRF", "Valor do Imposto de Renda Retido na Fonte", &TretTrib::vIRRF},
    {"W29", "vBCRetPrev", "Base de Cálculo da Retenção da Previdência Social", &TretTrib::vBCRetPrev},
    {"W30", "vRetPrev", "Valor da Retenção da Previdência Social", &TretTrib::vRetPrev},
};

}  // namespace

// --- totals -----------------------------------------------------------------------------------

void TNFeW::WriteTotal() {
    // ICMSTot is written for every note, so total is never empty. The other two groups leave
    // themselves out when they have nothing to report.
    Group("total", "W01");
    WriteICMSTot();
    WriteISSQNtot();
    WriteRetTrib();
    Close("total");
}

void TNFeW::WriteICMSTot() {
    const TICMSTot& t = NFe.Total.ICMSTot;
    Group("ICMSTot", "W02");
    for (const TotalRow& row : kICMSTot)
        if (From(row.fromVersion)) {
            // The flag pointer is tested before it is used, since most rows have none. A
            // vFCPUFDest of zero has occurrence 0 in a new note and is left out; with
            // vFCPUFDestLido set the occurrence becomes 1 and the zero is written.
            const int occurrence = row.read && t.*row.read ? 1 : row.occurrence;
            Field(T::Dec2, row.id, row.tag, 1, 15, occurrence, t.*row.field, row.description);
        }
    Close("ICMSTot");
}

// Writes the service totals. The five amounts tested below decide about the group; deductions,
// discounts or a retained ISS on their own do not open it.
void TNFeW::WriteISSQNtot() {
    const TISSQNtot& t = NFe.Total.ISSQNtot;
    if (!AnyFilled({t.vServ, t.vBC, t.vISS, t.vPIS, t.vCOFINS})) return;
    // Binds type, size and the optional occurrence once, so that the calls below differ only in
    // what varies. A zero amount is left out of the group.
    auto amount = [this](std::string_view id, std::string_view tag, Money value, std::string_view description) {
        Field(T::Dec2, id, tag, 1, 15, 0, value, description);
    };
    Group("ISSQNtot", "W17");
    amount("W18", "vServ", t.vServ, kVServDescription);
    amount("W19", "vBC", t.vBC, "Valor da BC do ICMS");
    amount("W20", "vISS", t.vISS, "Valor do Imposto sobre Serviço");
    amount("W21", "vPIS", t.vPIS, "Valor do PIS");
    amount("W22", "vCOFINS", t.vCOFINS, "Valor do COFINS");
    // These fields exist from 3.10 on. dCompet is the required one among them, so a service note
    // of that layout needs its date even when the deductions and discounts are all zero.
    if (From(3.10)) {
        Field(T::Data, "W22a", "dCompet", 10, 10, 1, t.dCompet, "Data da Prestação do Serviço");
        amount("W22b", "vDeducao", t.vDeducao, "Valor da Dedução");
        amount("W22c", "vOutro", t.vOutro, "Valor Outras Deduções");
        amount("W22d", "vDescIncond", t.vDescIncond, "Valor Desconto Incondicionado");
        amount("W22e", "vDescCond", t.vDescCond, "Valor Desconto Condicionado");
        amount("W22f", "vISSRet", t.vISSRet, "Valor Retenção ISS");
        // cRegTrib0 stands for no special regime here and produces no element.
        if (t.cRegTrib != cRegTrib0)
            Field(T::Texto, "W22g", "cRegTrib", 1, 1, 0, pcnConversao::RegTribISSQNToStr(t.cRegTrib),
                  "Código do Regime Especial de Tributação");
    }
    Close("ISSQNtot");
}

void TNFeW::WriteRetTrib() {
    const TretTrib& r = NFe.Total.retTrib;
    bool any = false;
    // A base such as vBCIRRF counts as much as a retained amount. With vBCIRRF at 100.00 and the
    // rest at zero, the group is written with that single element.
    for (const RetTribRow& row : kRetTrib) any = any || r.*row.field > Money();
    if (!any) return;
    Group("retTrib", "W23");
    for (const RetTribRow& row : kRetTrib) Field(T::Dec2, row.id, row.tag, 1, 15, 0, r.*row.field, row.description);
    Close("retTrib");
}

// --- transport ------------------------------------------------------------------------------------

void TNFeW::WriteTransp() {
    const TTransp& t = NFe.Transp;
    Group("transp", "X01");
    Field(T::Texto, "X02", "modFrete", 1, 1, 1, pcnConversaoNFe::ModFreteToStr(t.modFrete), "Modalidade do Frete");
    WriteTransporta();
    WriteRetTransp();
    WriteVeicTransp();
    WriteReboque();
    Field(T::Texto, "X25a", "vagao", 1, 20, 0, t.vagao, "Identificação do vagão");
    Field(T::Texto, "X25b", "balsa", 1, 20, 0, t.balsa, "Identificação da balsa");
    WriteVol();
    Close("transp");
}

void TNFeW::WriteTransporta() {
    const TTransporta& c = NFe.Transp.Transporta;
    // The texts are joined before trimming, so one filled field is enough to open the group and
    // fields made of blanks count as empty.
    if (Trim(c.CNPJCPF + c.xNome + c.IE + c.xEnder + c.xMun + c.UF).empty()) return;
    Group("transporta", "X03");
    // A carrier may be given by name or address alone, so the document number is skipped when
    // blank instead of being reported as missing.
    if (!Trim(c.CNPJCPF).empty()) Gerador.WriteCNPJCPFField("X04", "X05", c.CNPJCPF, true, true);
    Field(T::Texto, "X06", "xNome", 1, 60, 0, c.xNome, "Razão Social ou Nome");
    // The literal has to be handled apart: OnlyDigits would reduce "ISENTO" to an empty text and
    // the exemption would be lost. A registration such as "123.456" takes the other branch and is
    // written as "123456".
    if (Trim(c.IE) == "ISENTO") {
        Field(T::Texto, "X07", "IE", 2, 14, 0, c.IE, "Inscrição Estadual");
    } else {
        Field(T::Texto, "X07", "IE", 2, 14, 0, OnlyDigits(c.IE), "Inscrição Estadual");
        // This check is off by default and runs only with ValidarInscricoes set. It needs the
        // carrier's UF along with the number, and it receives the IE as it stands in the note, not
        // the digits that were written.
        if (Opcoes.ValidarInscricoes && !c.IE.empty() && !pcnAuxiliar::IsValidStateRegistration(c.IE, c.UF))
            Alert("X07", "IE", Msg::ConteudoInvalido, "Inscrição Estadual");
    }
    Field(T::Texto, "X08", "xEnder", 1, 60, 0, c.xEnder, "Endereço Completo");
    Field(T::Texto, "X09", "xMun", 1, 60, 0, c.xMun, "Nome do Município");
    if (!Trim(c.UF).empty()) {
        Field(T::Texto, "X10", "UF", 1, 2, 0, c.UF, "Sigla da UF");
        if (!pcnAuxiliar::IsValidUFOrEX(c.UF)) Alert("X10", "UF", Msg::ConteudoInvalido, "Sigla da UF");
    }
    Close("transporta");
}

void TNFeW::WriteRetTransp() {
    const TretTransp& r = NFe.Transp.retTransp;
    // An amount, a CFOP or a municipality code is enough to open the group. Its fields are then
    // required, so a group opened by the CFOP alone carries four zero amounts.
    if (!AnyFilled({r.vServ, r.vBCRet, r.pICMSRet, r.vICMSRet}) && Trim(r.CFOP).empty() && r.cMunFG < 1) return;
    Group("retTransp", "X11");
    Field(T::Dec2, "X12", "vServ", 1, 15, 1, r.vServ, kVServDescription);
    Field(T::Dec2, "X13", "vBCRet", 1, 15, 1, r.vBCRet, "BC da Retenção do ICMS");
    Field(T::Dec2, "X14", "pICMSRet", 1, 5, 1, r.pICMSRet, "Alíquota da Retenção");
    Field(T::Dec2, "X15", "vICMSRet", 1, 15, 1, r.vICMSRet, "Valor do ICMS Retido");
    Field(T::Digitos, "X16", "CFOP", 4, 4, 1, OnlyDigits(r.CFOP), "CFOP");
    Field(T::Texto, "X17", "cMunFG", 7, 7, 1, IntToStr(r.cMunFG), "Código do Município FG");
    if (!pcnAuxiliar::IsValidMunicipalityCode(r.cMunFG))
        Alert("X17", "cMunFG", Msg::ConteudoInvalido, "Código do Município FG");
    Close("retTransp");
}

// The towing vehicle and the trailers carry the same fields under their own IDs.
void TNFeW::WriteVeiculo(const TVeiculo& v, std::string_view group, std::string_view groupId, int firstId) {
    // Builds the field ids from the first number: 19 gives X19, X20 and X21 for veicTransp, and 23
    // gives X23, X24 and X25 for reboque. The offsets must follow the order of the fields below.
    auto id = [firstId](int offset) { return "X" + IntToStr(firstId + offset); };
    Group(group, groupId);
    Field(T::Texto, id(0), "placa", 6, 7, 1, v.placa, "Placa do Veículo");
    Field(T::Texto, id(1), "UF", 2, 2, 0, v.UF, "Sigla da UF");
    if (!v.UF.empty() && !pcnAuxiliar::IsValidUFOrEX(v.UF)) Alert(id(1), "UF", Msg::ConteudoInvalido, "Sigla da UF");
    Field(T::Texto, id(2), "RNTC", 1, 20, 0, v.RNTC, "Registro Nacional de Transportador de Carga (ANTT)");
    Close(group);
}

void TNFeW::WriteVeicTransp() {
    const TveicTransp& v = NFe.Transp.veicTransp;
    // The test lies with the caller because WriteVeiculo writes whatever it receives. A plate is
    // not needed to open the group: a UF or RNTC alone does it, and the empty plate then goes
    // through a required field.
    if (!Trim(v.placa + v.UF + v.RNTC).empty()) WriteVeiculo(v, "veicTransp", "X18", 19);
}

void TNFeW::WriteReboque() {
    const TreboqueCollection& list = NFe.Transp.Reboque;
    // Counted before the loop, so the alert about too many trailers comes ahead of alerts about a
    // single one. The trailers beyond the fifth are written all the same.
    CountAlert(list.Count(), 5, "X22", "reboque", "Reboque");
    for (int n = 0; n < list.Count(); ++n) WriteVeiculo(list.Items(n), "reboque", "X22", 23);
}

// Writes one vol per entry, with its seals nested inside. qVol is written even at zero.
void TNFeW::WriteVol() {
    const TVolCollection& list = NFe.Transp.Vol;
    for (int n = 0; n < list.Count(); ++n) {
        const TVolCollectionItem& v = list.Items(n);
        Group("vol", "X26");
        Field(T::Inteiro, "X27", "qVol", 1, 15, 1, v.qVol, "Quantidade de volumes transportados");
        Field(T::Texto, "X28", "esp", 1, 60, 0, v.esp, "Espécie dos volumes transportados");
        Field(T::Texto, "X29", "marca", 1, 60, 0, v.marca, "Marca dos volumes transportados");
        Field(T::Texto, "X30", "nVol", 1, 60, 0, v.nVol, "Numeração dos volumes transportados");
        // A zero weight is normally left out. If the read document had the element, the flag makes
        // it required and the zero is written again; net and gross weight have separate flags.
        Field(T::Dec3, "X31", "pesoL", 1, 15, v.pesoLLido ? 1 : 0, v.pesoL, "Peso Líquido (em kg)");
        Field(T::Dec3, "X32", "pesoB", 1, 15, v.pesoBLido ? 1 : 0, v.pesoB, "Peso Bruto (em kg)");
        WriteLacres(n);
        Close("vol");
    }
}

// Takes the position of the volume, which must exist in the Vol list. Each seal gets a lacres
// group of its own instead of sharing one.
void TNFeW::WriteLacres(int vol) {
    const TLacresCollection& list = NFe.Transp.Vol.Items(vol).Lacres;
    for (int n = 0; n < list.Count(); ++n) {
        Group("lacres", "X33");
        Field(T::Texto, "X34", "nLacre", 1, 60, 1, list.Items(n).nLacre, "Número dos Lacres");
        Close("lacres");
    }
}

// --- billing ----------------------------------------------------------------------------------------

void TNFeW::WriteCobr() {
    const TCobr& c = NFe.Cobr;
    // The invoice counts as present with a number or one positive amount. The result is used
    // twice, for the group as a whole and for fat inside it, so a note with only instalments gets
    // cobr with dup and no fat.
    const bool invoice = !Trim(c.Fat.nFat).empty() || AnyFilled({c.Fat.vOrig, c.Fat.vDesc, c.Fat.vLiq});
    if (!invoice && c.Dup.Count() == 0) return;
    Group("cobr", "Y01");
    if (invoice) WriteFat();
    WriteDup();
    Close("cobr");
}

void TNFeW::WriteFat() {
    const TFat& f = NFe.Cobr.Fat;
    // Both conditions are needed to make the four fields required. With the option on, which is
    // its default, a 4.00 note writes a vDesc of zero; with it off, or in an older layout, that
    // zero is left out.
    const int occurrence = Opcoes.CamposFatObrigatorios && From(4.00) ? 1 : 0;
    Group("fat", "Y02");
    Field(T::Texto, "Y03", "nFat", 1, 60, occurrence, f.nFat, "Número da fatura");
    Field(T::Dec2, "Y04", "vOrig", 1, 15, occurrence, f.vOrig, "Valor Original da Fatura");
    Field(T::Dec2, "Y05", "vDesc", 1, 15, occurrence, f.vDesc, "Valor do desconto");
    Field(T::Dec2, "Y06", "vLiq", 1, 15, occurrence, f.vLiq, "Valor Líquido da Fatura");
    Close("fat");
}

void TNFeW::WriteDup() {
    const TDupCollection& list = NFe.Cobr.Dup;
    // From 4.00 on an instalment needs its number and due date. Its amount is required in every
    // layout and so does not use this value.
    const int occurrence = From(4.00) ? 1 : 0;
    for (int n = 0; n < list.Count(); ++n) {
        const TDupCollectionItem& d = list.Items(n);
        Group("dup", "Y07");
        Field(T::Texto, "Y08", "nDup", 1, 60, occurrence, d.nDup, "Número da duplicata");
        Field(T::Data, "Y09", "dVenc", 10, 10, occurrence, d.dVenc, "Data de vencimento");
        Field(T::Dec2, "Y10", "vDup", 1, 15, 1, d.vDup, "Valor da duplicata");
        Close("dup");
    }
    CountAlert(list.Count(), 120, "Y07", "dup", "Numero do item");
}

// --- payment --------------------------------------------------------------------------------------

void TNFeW::WritePag() {
    const TpagCollection& list = NFe.pag;
    const bool v400 = From(4.00);
    // Opened before the loop and closed after vTroco, so under 4.00 the group is written even when
    // the list has no payments.
    if (v400) Group("pag", "YA01");
    for (int n = 0; n < list.Count(); ++n) {
        const TpagCollectionItem& p = list.Items(n);
        if (v400) {
            Group("detPag", "YA01a");
            Field(T::Texto, "YA01b", "indPag", 1, 1, 0, pcnConversao::IndPagToStr(p.indPag),
                  "Indicador da forma de pagamento");
        } else {
            Group("pag", "YA01");
        }
        Field(T::Texto, "YA02", "tPag", 2, 2, 1, pcnConversao::FormaPagamentoToStr(p.tPag), "Forma de Pagamento");
        Field(T::Texto, "YA02a", "xPag", 2, 60, 0, p.xPag, "Descrição da forma de Pagamento");
        Field(T::Dec2, "YA03", "vPag", 1, 15, 1, p.vPag, "Valor do Pagamento");
        const bool card = p.tPag == fpCartaoCredito || p.tPag == fpCartaoDebito;
        // A card group that was read is always kept. Otherwise the payment must be by credit or
        // debit card and have a CNPJ or an integration type: a credit payment with neither gets no
        // card group, and a CNPJ on another kind of payment does not create one.
        if (p.cardLido || (card && (!p.CNPJ.empty() || p.tpIntegra != tpIntegraNenhum))) {
            Group("card", "YA04");
            Field(T::Texto, "YA04a", "tpIntegra", 1, 1, 1, pcnConversao::TpIntegraToStr(p.tpIntegra),
                  "Tipo de Integração para pagamento");
            Field(T::Texto, "YA05", "CNPJ", 14, 14, 0, p.CNPJ, "CNPJ(MF)");
            Field(T::Texto, "YA06", "tBand", 2, 2, 0, pcnConversao::BandeiraCartaoToStr(p.tBand),
                  "Bandeira da Operadora de Cartão");
            Field(T::Texto, "YA07", "cAut", 1, 20, 0, p.cAut, "Número da Autorização");
            Close("card");
        }
        // Must mirror the group opened at the top of the loop, or the elements would no longer
        // nest correctly.
        Close(v400 ? "detPag" : "pag");
    }
    if (v400) {
        // The change belongs to the payment list as a whole, not to one payment, so it stands
        // after the last detPag. A zero is written only when the read document had the element.
        Field(T::Dec2, "YA09", "vTroco", 1, 15, list.vTrocoLido ? 1 : 0, list.vTroco, "Valor do Pagamento");
        Close("pag");
    }
    CountAlert(list.Count(), 100, "YA01", "pag", "");
}

void TNFeW::WriteInfIntermed() {
    const TinfIntermed& m = NFe.infIntermed;
    // One of the two values opens the group, and both are then required. A CNPJ without
    // idCadIntTran therefore ends up with an empty required field instead of being dropped.
    if ((Trim(m.CNPJ) + Trim(m.idCadIntTran)).empty()) return;
    Group("infIntermed", "YB01");
    Field(T::Texto, "YB02", "CNPJ", 14, 14, 1, m.CNPJ, "CNPJ do Intermediador da Transação");
    Field(T::Texto, "YB03", "idCadIntTran", 2, 60, 1, m.idCadIntTran,
          "Nome do usuário ou identificação do perfil do vendedor no site do intermediador");
    Close("infIntermed");
}

// --- additional information ----------------------------------------------------------------------

void TNFeW::WriteInfAdic() {
    const TInfAdic& a = NFe.InfAdic;
    // Lido keeps the group even when it is empty, so a document that was read with a bare infAdic
    // is written with one again.
    if (!a.Lido && Trim(a.infAdFisco).empty() && Trim(a.infCpl).empty() && a.obsCont.Count() == 0 &&
        a.obsFisco.Count() == 0 && a.procRef.Count() == 0)
        return;
    Group("infAdic", "Z01");
    Field(T::Texto, "Z02", "infAdFisco", 1, 2000, 0, a.infAdFisco, "Informações adicionais de interesse do Fisco");
    Field(T::Texto, "Z03", "infCpl", 1, NFeWidths::InfCpl, 0, a.infCpl, "Informações complementares de interesse do contribuinte");
    WriteObsCont();
    WriteObsFisco();
    WriteProcRef();
    Close("infAdic");
}

void TNFeW::WriteObsCont() {
    const TobsContCollection& list = NFe.InfAdic.obsCont;
    CountAlert(list.Count(), 10, "Z04", "obsCont", "Observações de interesse do contribuite");
    // WriteObservation is shared with the tax authority's observations and those of the items; the
    // caller supplies the tag and the ids that tell them apart.
    for (int n = 0; n < list.Count(); ++n) WriteObservation(list.Items(n), "obsCont", "Z04", "ZO5", "Z06");
}

void TNFeW::WriteObsFisco() {
    const TobsFiscoCollection& list = NFe.InfAdic.obsFisco;
    CountAlert(list.Count(), 10, "Z07", "obsFisco", "Observações de interesse do fisco");
    for (int n = 0; n < list.Count(); ++n) WriteObservation(list.Items(n), "obsFisco", "Z07", "ZO8", "Z09");
}

void TNFeW::WriteProcRef() {
    const TprocRefCollection& list = NFe.InfAdic.procRef;
    for (int n = 0; n < list.Count(); ++n) {
        const TprocRefCollectionItem& p = list.Items(n);
        Group("procRef", "Z10");
        Field(T::Texto, "Z11", "nProc", 1, 60, 1, p.nProc, "Identificador do processo ou ato concessório");
        Field(T::Texto, "Z12", "indProc", 1, 1, 1, pcnConversao::IndProcToStr(p.indProc),
              "Indicador da origem do processo");
        // The type of act is written only for a process of origin indProc0. For other origins a
        // tpAto set in the note is ignored.
        if (p.indProc == indProc0)
            Field(T::Texto, "Z13", "tpAto", 2, 2, 0, pcnConversaoNFe::TpAtoToStr(p.tpAto), "Tipo do Ato Concessório");
        Close("procRef");
    }
    CountAlert(list.Count(), 100, "Z10", "procRef", "");
}

// --- export, purchase, sugar cane -------------------------------------------------------------------

void TNFeW::WriteExporta() {
    const TExporta& e = NFe.exporta;
    constexpr std::string_view ufDescription = "Sigla da UF onde ocorrerá o embarque dos produtos";
    constexpr std::string_view placeDescription = "Local onde ocorrerá o embarque dos produtos";
    // The layouts use different element names and different fields of the note for the same pair
    // of state and place. Each branch looks only at its own pair: a 4.00 note with just UFEmbarq
    // and xLocEmbarq filled gets no exporta. Both branches open the same group, which is closed
    // once after them.
    if (!From(3.10)) {
        if ((Trim(e.UFEmbarq) + Trim(e.xLocEmbarq)).empty()) return;
        Group("exporta", "ZA01");
        Field(T::Texto, "ZA02", "UFEmbarq", 2, 2, 1, e.UFEmbarq, ufDescription);
        if (!pcnAuxiliar::IsValidUFOrEX(e.UFEmbarq)) Alert("ZA02", "UFEmbarq", Msg::ConteudoInvalido, ufDescription);
        Field(T::Texto, "ZA03", "xLocEmbarq", 1, 60, 1, e.xLocEmbarq, placeDescription);
    } else {
        // xLocDespacho is not part of this test, so it is written only together with a state or an
        // export place.
        if ((Trim(e.UFSaidaPais) + Trim(e.xLocExporta)).empty()) return;
        Group("exporta", "ZA01");
        Field(T::Texto, "ZA02", "UFSaidaPais", 2, 2, 1, e.UFSaidaPais, ufDescription);
        if (!pcnAuxiliar::IsValidUFOrEX(e.UFSaidaPais)) Alert("ZA02", "UFSaidaPais", Msg::ConteudoInvalido, ufDescription);
        Field(T::Texto, "ZA03", "xLocExporta", 1, 60, 1, e.xLocExporta, placeDescription);
        Field(T::Texto, "ZA04", "xLocDespacho", 1, 60, 0, e.xLocDespacho, "Local de Despacho");
    }
    Close("exporta");
}

void TNFeW::WriteCompra() {
    const TCompra& c = NFe.compra;
    // Same rule as in infAdic: a group that was read stays, even if its three fields are blank.
    if (!c.Lido && (Trim(c.xNEmp) + Trim(c.xPed) + Trim(c.xCont)).empty()) return;
    Group("compra", "ZB01");
    Field(T::Texto, "ZB02", "xNEmp", 1, 22, 0, c.xNEmp, "Nota de Empenho");
    Field(T::Texto, "ZB03", "xPed", 1, 60, 0, c.xPed, "Pedido");
    Field(T::Texto, "ZB04", "xCont", 1, 60, 0, c.xCont, "Contrato");
    Close("compra");
}

void TNFeW::WriteCana() {
    const TCana& c = NFe.cana;
    // The totals and values are not considered, so a cana with nothing but amounts is left out.
    // Once open, the group writes its totals even at zero.
    if (Trim(c.safra).empty() && Trim(c.ref).empty() && c.forDia.Count() == 0 && c.deduc.Count() == 0) return;
    Group("cana", "ZC01");
    Field(T::Texto, "ZC02", "safra", 4, 9, 0, c.safra, "Identificação da safra");
    Field(T::Texto, "ZC03", "ref", 4, 9, 0, c.ref, "Mês e ano de referência");
    // The daily supplies have to stand between the reference month and the monthly totals, just as
    // the deductions further down stand between the totals and the final values.
    WriteForDia();
    Field(T::Dec10, "ZC07", "qTotMes", 1, 21, 1, c.qTotMes, "Quantidade Total do Mês");
    Field(T::Dec10, "ZC08", "qTotAnt", 1, 21, 1, c.qTotAnt, "Quantidade Total Anterior");
    Field(T::Dec10, "ZC09", "qTotGer", 1, 21, 1, c.qTotGer, "Quantidade Total Geral");
    WriteDeduc();
    Field(T::Dec2, "ZC13", "vFor", 1, 15, 1, c.vFor, "Valor dos Fornecimentos");
    Field(T::Dec2, "ZC14", "vTotDed", 1, 15, 1, c.vTotDed, "Valor Total da Dedução");
    Field(T::Dec2, "ZC15", "vLiqFor", 1, 15, 1, c.vLiqFor, "Valor Líquido dos Fornecimentos");
    Close("cana");
}

void TNFeW::WriteForDia() {
    const TForDiaCollection& list = NFe.cana.forDia;
    CountAlert(list.Count(), 31, "ZC04", "forDia", "Grupo de Fornecimento diário de cana");
    for (int n = 0; n < list.Count(); ++n) {
        const TForDiaCollectionItem& d = list.Items(n);
        // The day is an attribute, so it is part of the text given to Group, while Close takes the
        // plain element name.
        Group("forDia dia=\"" + IntToStr(d.dia) + "\"", "ZC04");
        Field(T::Dec10, "ZC06", "qtde", 11, 21, 1, d.qtde, "Quantidade");
        Close("forDia");
    }
}

void TNFeW::WriteDeduc() {
    const TDeducCollection& list = NFe.cana.deduc;
    // The count is checked ahead of the loop and does not shorten it: an eleventh deduction raises
    // the alert and is still written.
    CountAlert(list.Count(), 10, "ZC10", "deduc", "Grupo de Deduções – Taxas e Contribuições");
    for (int n = 0; n < list.Count(); ++n) {
        const TDeducCollectionItem& d = list.Items(n);
        Group("deduc", "ZC10");
        Field(T::Texto, "ZC11", "xDed", 1, 60, 1, d.xDed, "Descrição da Dedução");
        Field(T::Dec2, "ZC12", "vDed", 1, 15, 1, d.vDed, "Valor da Dedução");
        Close("deduc");
    }
}

// --- technical responsible --------------------------------------------------------------------------

void TNFeW::WriteInfRespTec() {
    const TinfRespTec& r = NFe.infRespTec;
    // The CNPJ alone decides about the group. A contact, e-mail or phone without it is not
    // written.
    if (r.CNPJ.empty()) return;
    Group("infRespTec", "#081");
    Gerador.WriteCNPJField("#82", r.CNPJ, true, 1058);
    Field(T::Texto, "#083", "xContato", 2, 60, 1, r.xContato, "Nome do Contato");
    Field(T::Texto, "#084", "email", 6, 60, 1, r.email, "Endereço de Email");
    Field(T::Texto, "#085", "fone", 7, 12, 1, r.fone, "Telefone");
    // The code itself never enters the document, only its hash with the key.
    if (IdCSRT != 0 && !CSRT.empty()) {
        Field(T::Inteiro, "#086", "idCSRT", 2, 2, 1, IdCSRT,
              "Identificador CSRT - Código de Segurança do Responsável Técnico");
        // The hash covers the code together with chave_, so the access key must already be
        // composed when this runs. A change to the key afterwards would leave a hash that no
        // longer belongs to the document.
        Field(T::Texto, "#087", "hashCSRT", 28, 28, 1, QkDFeUtil::ComputeCsrtHash(CSRT, chave_),
              "Hash do CSRT - Código de Segurança do Responsável Técnico");
    }
    Close("infRespTec");
}

}  // namespace qk
