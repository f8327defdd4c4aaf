// The road modal: regulator data, vehicles, toll vouchers and seals.

#include "dfe/mdfe/MDFeW.h"

#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::mdfe {

using T = TipoCampo;

namespace {

// These descriptions are shared by several fields below, so that a field gets the same wording in
// either layout. Being views of string literals, they stay valid for the whole run.
constexpr std::string_view kRNTRC = "Registro Nacional de Transportadores Rodoviários de Carga";
constexpr std::string_view kCIOT = "Código Identificador da Operação de Transporte";
constexpr std::string_view kUFDescription = "Código do UF (Unidade da Federação)";

}  // namespace

// Element order differs by layout. In 3.00 the regulator data, toll vouchers included, come before
// the vehicles; in the older one RNTRC and CIOT stand directly under rodo and the vouchers follow
// the vehicles.
void TMDFeW::WriteRodo() {
    const Trodo& rodo = MDFe.rodo;
    Group("rodo", "#01");
    if (V300()) {
        const TinfANTT& antt = rodo.infANTT;
        // The group is opened only if at least one of five parts has content, which avoids an
        // empty infANTT. A single payment in infPag is enough. The toll part is judged by its
        // vouchers, so categCombVeic alone does not open it.
        if (!antt.RNTRC.empty() || antt.infCIOT.Count() > 0 || antt.valePed.disp.Count() > 0 ||
            antt.infContratante.Count() > 0 || antt.infPag.Count() > 0)
            WriteInfANTT();
    } else {
        // Punctuation is dropped before the length of 8 is applied: 12.345.678 goes out as
        // 12345678.
        Field(T::Texto, "#02", "RNTRC", 8, 8, 0, OnlyDigits(rodo.RNTRC), kRNTRC);
        Field(T::Texto, "#03", "CIOT", 12, 12, 0, rodo.CIOT, kCIOT);
    }
    WriteVeicTracao();
    WriteVeicReboque();
    // Must stay after both vehicle calls, since the older layout places the vouchers there. In
    // 3.00 the same data were already written by WriteInfANTT.
    if (!V300()) WriteValePed100(rodo.valePed);
    Field(T::Texto, "#45", "codAgPorto", 1, 16, 0, rodo.codAgPorto, "Código de Agendamento no Porto");
    if (V300()) {
        for (int i = 0; i < rodo.lacRodo.Count(); ++i) {
            Group("lacRodo", "#57");
            Field(T::Texto, "#58", "nLacre", 1, 20, 1, rodo.lacRodo.Items(i).nLacre, "Número dos Lacres");
            Close("lacRodo");
        }
        CountAlert(rodo.lacRodo.Count(), 990, "#57", "lacRodo");
    }
    Close("rodo");
}

// Does not test for content itself; WriteRodo does that before calling. The parts keep a fixed
// order: RNTRC, CIOT entries, vouchers, contractors, payments.
void TMDFeW::WriteInfANTT() {
    const TinfANTT& antt = MDFe.rodo.infANTT;
    Group("infANTT", "#02");
    Field(T::Texto, "#02", "RNTRC", 8, 8, 0, OnlyDigits(antt.RNTRC), kRNTRC);
    for (int i = 0; i < antt.infCIOT.Count(); ++i) {
        const TinfCIOTCollectionItem& ciot = antt.infCIOT.Items(i);
        Group("infCIOT", "#04");
        Field(T::Texto, "#05", "CIOT", 12, 12, 0, ciot.CIOT, kCIOT);
        Gerador.WriteCNPJCPFField("#06", "#07", ciot.CNPJCPF, true, true);
        Close("infCIOT");
    }
    CountAlert(antt.infCIOT.Count(), 990, "#04", "infCIOT");
    WriteValePed300(antt.valePed);
    WriteInfContratante();
    WriteInfPag();
    Close("infANTT");
}

// Without a voucher the whole group is left out, and categCombVeic with it, because that field
// lives inside valePed.
void TMDFeW::WriteValePed300(const TvalePed& vale) {
    if (vale.disp.Count() == 0) return;
    constexpr std::string_view payer = "CNPJ do responsável pelo pagamento do Vale-Pedágio";
    Group("valePed", "#23");
    for (int i = 0; i < vale.disp.Count(); ++i) {
        const TdispCollectionItem& d = vale.disp.Items(i);
        Group("disp", "#24");
        Field(T::Texto, "#25", "CNPJForn", 14, 14, 1, d.CNPJForn, "CNPJ da empresa fornecedora do Vale-Pedágio");
        // CNPJPg may hold either kind of number, and its length picks the element. With 14
        // characters it goes out as CNPJPg; any other length, such as the 11 of a CPF, takes the
        // CPFPg branch. An empty value also lands there, where the field is optional. The length
        // is that of the stored string, so it has to hold bare digits.
        if (d.CNPJPg.size() == 14)
            Field(T::Texto, "#26", "CNPJPg", 14, 14, 0, d.CNPJPg, payer);
        else
            Field(T::Texto, "#26", "CPFPg", 11, 11, 0, d.CNPJPg, payer);
        Field(T::Texto, "#27", "nCompra", 1, 20, 0, d.nCompra, "Número do comprovante de compra");
        Field(T::Dec2, "#20", "vValePed", 1, 15, 1, d.vValePed, "Valor do Vale-Pedagio");
        Field(T::Texto, "#", "tpValePed", 1, 2, 0, TpValePedToStr(d.tpValePed), "Tipo de Vale Pedágio");
        Close("disp");
    }
    CountAlert(vale.disp.Count(), 990, "#24", "disp");
    // Written once for the group, after the last disp, not per voucher.
    Field(T::Texto, "#", "categCombVeic", 1, 2, 0, CategCombVeicToStr(vale.categCombVeic),
          "Categoria de Combinação Veicular");
    Close("valePed");
}

// The older voucher form: the payer is always written as a CNPJ, and there is no value, voucher
// type or vehicle category. Keep it apart from WriteValePed300, so that those elements do not slip
// into the older layout.
void TMDFeW::WriteValePed100(const TvalePed& vale) {
    if (vale.disp.Count() == 0) return;
    Group("valePed", "#23");
    for (int i = 0; i < vale.disp.Count(); ++i) {
        const TdispCollectionItem& d = vale.disp.Items(i);
        Group("disp", "#24");
        Field(T::Texto, "#25", "CNPJForn", 14, 14, 1, d.CNPJForn, "CNPJ da empresa fornecedora do Vale-Pedágio");
        Field(T::Texto, "#26", "CNPJPg", 14, 14, 0, d.CNPJPg, "CNPJ do responsável pelo pagamento do Vale-Pedágio");
        Field(T::Texto, "#27", "nCompra", 1, 20, 0, d.nCompra, "Número do comprovante de compra");
        Close("disp");
    }
    CountAlert(vale.disp.Count(), 990, "#24", "disp");
    Close("valePed");
}

void TMDFeW::WriteInfContratante() {
    const TinfContratanteCollection& list = MDFe.rodo.infANTT.infContratante;
    for (int i = 0; i < list.Count(); ++i) {
        const TinfContratanteCollectionItem& c = list.Items(i);
        Group("infContratante", "#15");
        Field(T::Texto, "#", "xNome", 2, 60, 0, c.xNome, "Razão Social ou Nome");
        // A foreign identification takes precedence: when it is filled, the CNPJ or CPF is not
        // written, even if the model has one.
        if (!c.idEstrangeiro.empty())
            Field(T::Texto, "#", "idEstrangeiro", 2, 20, 0, c.idEstrangeiro, "***");
        else
            Gerador.WriteCNPJCPFField("#16", "#17", c.CNPJCPF, true, true);
        // Both number and value are needed, since both are required inside the group. A contract
        // number with a value of zero therefore produces no infContrato.
        if (!c.infContrato.NroContrato.empty() && !c.infContrato.vContratoGlobal.IsZero()) {
            Group("infContrato", "#22");
            Field(T::Texto, "#23", "NroContrato", 1, 20, 1, c.infContrato.NroContrato,
                  "Numero do Contrato do Transportador");
            Field(T::Dec2, "#24", "vContratoGlobal", 1, 15, 1, c.infContrato.vContratoGlobal,
                  "Valor Global do Contrato");
            Close("infContrato");
        }
        Close("infContratante");
    }
    CountAlert(list.Count(), 990, "#15", "infContratante");
}

void TMDFeW::WriteInfPag() {
    const TinfPagCollection& list = MDFe.rodo.infANTT.infPag;
    // The group itself comes from a free function that receives the generator, so it does not
    // depend on this class. Passing true includes indAltoDesemp.
    for (int i = 0; i < list.Count(); ++i) WriteInfPagGroup(Gerador, list.Items(i), true);
    CountAlert(list.Count(), 990, "#", "infPag");
}

// Writes one payment through the given generator alone. Groups are closed here by writing the name
// with a leading slash, so each such line must match its opening.
void WriteInfPagGroup(TGerador& g, const TinfPagCollectionItem& p, bool withAltoDesemp) {
    // The limit is inclusive: 990 entries pass and 991 raise the alert. The entries themselves
    // have been written by then.
    const auto countAlert = [&g](int count, std::string_view tag) {
        if (count > 990) g.WriteAlert("#", tag, std::string(GeradorMsg::OcorrenciasMaior) + "990");
    };
    g.WriteGroup("infPag", "#");
    g.WriteField(T::Texto, "#", "xNome", 2, 60, 0, p.xNome, "Razão Social ou Nome");
    if (!p.idEstrangeiro.empty())
        g.WriteField(T::Texto, "#", "idEstrangeiro", 2, 20, 0, p.idEstrangeiro, "Identificação do Estrangeiro");
    else
        g.WriteCNPJCPFField("#", "#", p.CNPJCPF, true, true);
    for (int c = 0; c < p.Comp.Count(); ++c) {
        const TCompCollectionItem& comp = p.Comp.Items(c);
        g.WriteGroup("Comp", "#");
        g.WriteField(T::Texto, "#", "tpComp", 2, 2, 1, TpCompToStr(comp.tpComp),
                     "Tipo de Componente de Pagamento do Frete");
        g.WriteField(T::Dec2, "#", "vComp", 1, 15, 1, comp.vComp, "Valor do Componente de Pagamento do Frete");
        g.WriteField(T::Texto, "#", "xComp", 2, 60, 0, comp.xComp,
                     "Descrição do Componente de Pagamento do Frete (Outros)");
        g.WriteGroup("/Comp");
    }
    countAlert(p.Comp.Count(), "Comp");
    g.WriteField(T::Dec2, "#", "vContrato", 1, 15, 1, p.vContrato, "Valor do Contrato");
    // The caller decides whether this element exists in its layout; with false it is left out
    // whatever the model holds.
    if (withAltoDesemp) g.WriteField(T::Texto, "#", "indAltoDesemp", 1, 1, 0, IndAltoDesempToStr(p.indAltoDesemp));
    g.WriteField(T::Texto, "#", "indPag", 1, 1, 1, IndPagToStr(p.indPag), "Indicador da forma de pagamento");
    g.WriteField(T::Dec2, "#", "vAdiant", 1, 15, 0, p.vAdiant, "Valor do Adiantamento");
    // Only indicador1 is sent, as the literal 1. Any other state is expressed by leaving the
    // element out.
    if (p.indAntecipaAdiant == indicador1) g.WriteField(T::Texto, "#", "indAntecipaAdiant", 1, 1, 1, "1");
    // Instalments are written and counted only for payment by term. For any other indPag a filled
    // infPrazo list is ignored.
    if (p.indPag == ipgPrazo) {
        for (int n = 0; n < p.infPrazo.Count(); ++n) {
            const TInfPrazoCollectionItem& prazo = p.infPrazo.Items(n);
            g.WriteGroup("infPrazo", "#");
            // The parcel number must have exactly three characters, so 1 becomes 001 and 12
            // becomes 012.
            g.WriteField(T::Texto, "#", "nParcela", 3, 3, 1, pcnAuxiliar::PadZeros(prazo.nParcela, 3),
                         "Numero da Parcela");
            g.WriteField(T::Data, "#", "dVenc", 10, 10, 1, prazo.dVenc, "Data de vencimento");
            g.WriteField(T::Dec2, "#", "vParcela", 1, 15, 1, prazo.vParcela, "Valor da Parcela");
            g.WriteGroup("/infPrazo");
        }
        countAlert(p.infPrazo.Count(), "infPrazo");
    }
    g.WriteField(T::Texto, "#", "tpAntecip", 1, 1, 0, TpAntecipToStr(p.tpAntecip),
                 "Tipo de Permissão de Antecipação das parcelas");
    const TinfBanc& bank = p.infBanc;
    // The group is always present and holds one way of payment, tried in order: PIX, then
    // CNPJIPEF, then bank and branch. If PIX and codBanco are both set, only PIX goes out. With
    // everything empty the last branch runs, and its two fields are required.
    g.WriteGroup("infBanc", "#");
    if (!bank.PIX.empty()) {
        g.WriteField(T::Texto, "#", "PIX", 2, 60, 1, bank.PIX, "Chave PIX");
    } else if (!bank.CNPJIPEF.empty()) {
        g.WriteField(T::Texto, "#", "CNPJIPEF", 14, 14, 1, bank.CNPJIPEF,
                     "CNPJ da Instituição de pagamento Eletrônico do Frete");
    } else {
        g.WriteField(T::Texto, "#", "codBanco", 3, 5, 1, bank.codBanco, "Código do Banco");
        g.WriteField(T::Texto, "#", "codAgencia", 1, 10, 1, bank.codAgencia, "Código da Agência");
    }
    g.WriteGroup("/infBanc");
    g.WriteGroup("/infPag");
}

void TMDFeW::WriteVeicTracao() {
    const TveicTracao& v = MDFe.rodo.veicTracao;
    Group("veicTracao", "#04");
    Field(T::Texto, "#05", "cInt", 1, 10, 0, v.cInt, "Código interno do veículo");
    Field(T::Texto, "#06", "placa", 1, 7, 1, v.placa, "Placa do Veículo");
    Field(T::Texto, "#06a", "RENAVAM", 9, 11, 0, v.RENAVAM, "RENAVAM");
    Field(T::Inteiro, "#07", "tara", 1, 6, 1, v.tara, "Tara em KG");
    // The Lido flags, not the values, set whether a capacity is mandatory. A capacity of 0 with
    // its flag set is thus passed as required, while without the flag it is optional.
    Field(T::Inteiro, "#08", "capKG", 1, 6, v.capKGLido ? 1 : 0, v.capKG, "Capacidade em KG");
    Field(T::Inteiro, "#09", "capM3", 1, 3, v.capM3Lido ? 1 : 0, v.capM3, "Capacidade em m3");
    // One of document, RNTRC or name is enough to write the owner; a state registration or UF
    // alone is not. The false selects the tractor's element codes.
    if (!v.prop.CNPJCPF.empty() || !v.prop.RNTRC.empty() || !v.prop.xNome.empty()) WriteProp(v.prop, false);
    for (int i = 0; i < v.condutor.Count(); ++i) {
        const TcondutorCollectionItem& driver = v.condutor.Items(i);
        Group("condutor", "#18");
        Field(T::Texto, "#19", "xNome", 2, 60, 1, driver.xNome, "Razão Social ou Nome");
        Field(T::Texto, "#20", "CPF", 11, 11, 1, driver.CPF, "CPF");
        Close("condutor");
    }
    CountAlert(v.condutor.Count(), 10, "#18", "condutor");
    Field(T::Texto, "#21", "tpRod", 2, 2, 1, pcnConversao::TpRodToStr(v.tpRod), "Tipo de Rodado");
    Field(T::Texto, "#22", "tpCar", 2, 2, 1, pcnConversao::TpCarToStr(v.tpCar), "Tipo de Carroceria");
    UFField("#23", "UF", v.UF, 0, kUFDescription, "Sigla da UF");
    Close("veicTracao");
}

// Writes one group per trailer and nothing when the list is empty. Unlike the tractor, a trailer
// has no drivers or tpRod, and its capKG is always required.
void TMDFeW::WriteVeicReboque() {
    const TveicReboqueCollection& list = MDFe.rodo.veicReboque;
    for (int i = 0; i < list.Count(); ++i) {
        const TveicReboqueCollectionItem& v = list.Items(i);
        Group("veicReboque", "#24");
        Field(T::Texto, "#25", "cInt", 1, 10, 0, v.cInt, "Código interno do veículo");
        Field(T::Texto, "#26", "placa", 1, 7, 1, v.placa, "Placa do Veículo");
        Field(T::Texto, "#26a", "RENAVAM", 9, 11, 0, v.RENAVAM, "RENAVAM");
        Field(T::Inteiro, "#27", "tara", 1, 6, 1, v.tara, "Tara em KG");
        Field(T::Inteiro, "#28", "capKG", 1, 6, 1, v.capKG, "Capacidade em KG");
        Field(T::Inteiro, "#29", "capM3", 1, 3, v.capM3Lido ? 1 : 0, v.capM3, "Capacidade em m3");
        if (!v.prop.CNPJCPF.empty() || !v.prop.RNTRC.empty() || !v.prop.xNome.empty()) WriteProp(v.prop, true);
        Field(T::Texto, "#38", "tpCar", 2, 2, 1, pcnConversao::TpCarToStr(v.tpCar), "Tipo de Carroceria");
        UFField("#39", "UF", v.UF, 0, kUFDescription, "Sigla da UF");
        Close("veicReboque");
    }
    CountAlert(list.Count(), 3, "#15", "veicReboque");
}

// Serves tractor and trailers alike; callers have already checked that there is an owner to write.
// The trailer flag changes only the element codes, not the fields or their order.
void TMDFeW::WriteProp(const Tprop& prop, bool trailer) {
    // The trailer's owner carries its own element codes.
    const auto id = [trailer](int tractor, int ofTrailer) { return "#" + IntToStr(trailer ? ofTrailer : tractor); };
    Group("prop", trailer ? "#30" : "#32");
    // The id pairs give the tractor code first: id(11, 31) yields #11 for the tractor and #31 for
    // a trailer.
    Gerador.WriteCNPJCPFField(id(11, 31), id(12, 32), prop.CNPJCPF, true, true);
    Field(T::Texto, id(13, 33), "RNTRC", 8, 8, 1, OnlyDigits(prop.RNTRC), kRNTRC);
    Field(T::Texto, id(14, 34), "xNome", 2, 60, 1, prop.xNome, "Razão Social ou Nome");
    // IE is written in all three cases. Empty stays empty and ISENTO, with surrounding blanks
    // trimmed, is sent as that word, both with a minimum length of 0. Anything else is reduced to
    // digits, 123.456.789 becoming 123456789, with a minimum of 2. The word has to be tested
    // before OnlyDigits, which would leave nothing of it.
    if (prop.IE.empty())
        Field(T::Texto, id(15, 35), "IE", 0, 14, 1, "", "Inscrição Estadual");
    else if (Trim(prop.IE) == "ISENTO")
        Field(T::Texto, id(15, 35), "IE", 0, 14, 1, "ISENTO", "Inscrição Estadual");
    else
        Field(T::Texto, id(15, 35), "IE", 2, 14, 1, OnlyDigits(prop.IE), "Inscrição Estadual");
    UFField(id(16, 36), "UF", prop.UF, 1, kUFDescription, "Sigla da UF");
    Field(T::Texto, id(17, 37), "tpProp", 1, 1, 1, pcnConversao::TpPropToStr(prop.tpProp), "Tipo de Proprietário");
    Close("prop");
}

}  // namespace qk::mdfe
