/*
 * Builds the text pieces that the DANFE and NFC-e layouts print, from the note and the option
 * fields. For an item, ItemAdditionalInfoText joins the inherited text, the tax line and the
 * product details picked by the option sets; a detail method yields an empty string when the item
 * lacks its group. For the whole note, AdditionalDataText chains protocol, payments, references,
 * observations and contingency statement, and turns semicolons into line breaks last. The NFC-e
 * half describes payments and takes the QR text and consult address stored in the note, asking the
 * linked component only when they are blank.
 */
#include "dfe/print/QkNFeDANFEClass.h"

#include "dfe/nfe/pcnConversaoNFe.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/print/LayoutKit.h"
#include "dfe/runtime/QkDFeUtil.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

namespace {

std::string Money2(Money v) { return FormatFloat(",0.00", v); }
std::string Money2(double v) { return FormatFloat(",0.00", v); }
// Builds the mask from the count, so n = 3 gives ",0.000". n must not be negative: converted to
// size_t it would ask for an enormous string and throw.
std::string Decimals(Money v, int n) { return FormatFloat(",0." + std::string(std::size_t(n), '0'), v); }
std::string ShortDate(const DateTime& d) { return FormatDateTime("dd/mm/yyyy", d); }

}  // namespace

// Choose the percentage kind before storing a personalised value. A value of 12.5 set while the
// choice is ptValorNF is stored as 0, and switching to ptPersonalizado afterwards does not bring
// it back.
void TQkNFeDANFEClass::setTributosPercentual(TpcnPercentualTributos value) {
    tributosPercentual_ = value;
    if (value != ptPersonalizado) tributosPersonalizado_ = 0;
}

void TQkNFeDANFEClass::setTributosPercentualPersonalizado(double value) {
    tributosPersonalizado_ = tributosPercentual_ == ptPersonalizado ? value : 0;
}

// The parts come from virtual methods, so a derived class can replace one of them and keep this
// order. ImprimeDetalhamentoEspecifico governs only the product details; the tax line has its own
// switch, ExibeTotalTributosItem.
std::string TQkNFeDANFEClass::ItemAdditionalInfoText(const TNFe& nfe, int item) const {
    std::string text = TQkDFeDANFeReport::ItemAdditionalInfoText(nfe, item) + ItemTaxText(nfe, item);
    if (ImprimeDetalhamentoEspecifico)
        text += VehicleDetailsText(nfe, item) + MedicineDetailsText(nfe, item) + BatchDetailsText(nfe, item) +
                WeaponDetailsText(nfe, item) + FuelDetailsText(nfe, item);
    return text;
}

std::string TQkNFeDANFEClass::ItemTaxText(const TNFe& nfe, int item) const {
    // An index outside the note's items gives an empty text instead of an access out of range; the
    // detail methods below keep the same rule.
    if (!ExibeTotalTributosItem || item < 0 || item >= nfe.Det.Count()) return {};
    const TDetCollectionItem& det = nfe.Det.Items(item);
    const Money tax = det.Imposto.vTotTrib;
    if (tax.IsZero()) return {};
    const TProd& p = det.Prod;
    // Under ptValorNF the percentage is taken over the product plus freight, insurance, other
    // charges, IPI and ICMS-ST, otherwise over the product value alone. With a tax of 15, a
    // product of 100 and freight of 20, that is 15 / 120 = 12.50% against 15.00%.
    Money base = tributosPercentual_ == ptValorNF
                     ? p.vProd + p.vFrete + p.vSeg + p.vOutro + det.Imposto.IPI.vIPI + det.Imposto.ICMS.vICMSST
                     : p.vProd;
    std::string text = DetailLineBreak() + "Val Aprox Tributos: " + Money2(tax);
    // A zero base would mean dividing by zero, so the amount then stands without a percentage.
    if (!base.IsZero()) text += " (" + Money2(tax.ToDouble() * 100 / base.ToDouble()) + "%)";
    return text;
}

std::string TQkNFeDANFEClass::VehicleDetailsText(const TNFe& nfe, int item) const {
    if (item < 0 || item >= nfe.Det.Count()) return {};
    const TveicProd& v = nfe.Det.Items(item).Prod.veicProd;
    // The chassis marks the item as a vehicle: without it the other vehicle fields are ignored,
    // even if filled.
    if (v.chassi.empty()) return {};
    const std::string sep = DetailLineBreak();
    using namespace pcnConversaoNFe;
    // Label and value of each member, in the set's order.
    const std::pair<const char*, std::string> rows[] = {
        {"TIPO DA OPERAÇÃO: ", VeicTpOpToDescricao(v.tpOp)},
        {"CHASSI: ", v.chassi},
        {"CÓDIGO DA COR: ", v.cCor},
        {"NOME DA COR: ", v.xCor},
        {"POTÊNCIA DO MOTOR: ", v.pot},
        {"CILINDRADAS: ", v.cilin},
        {"PESO LÍQUIDO: ", v.pesoL},
        {"PESO BRUTO: ", v.pesoB},
        {"NÚMERO DE SÉRIE: ", v.nSerie},
        {"COMBUSTÍVEL: ", VeicCombustivelToDescricao(v.tpComb)},
        {"NÚMERO DO MOTOR: ", v.nMotor},
        {"CAP. MÁX. TRAÇÃO: ", v.CMT},
        {"DISTÂNCIA ENTRE EIXOS: ", v.dist},
        {"ANO DO MODELO: ", std::to_string(v.anoMod)},
        {"ANO DE FABRICAÇÃO: ", std::to_string(v.anoFab)},
        {"TIPO DE PINTURA: ", v.tpPint},
        {"TIPO DE VEÍCULO: ", VeicTipoToDescricao(v.tpVeic)},
        {"ESPÉCIE DO VEÍCULO: ", VeicEspecieToDescricao(v.espVeic)},
        {"VIN (CHASSI): ", VeicVINToDescricao(v.VIN)},
        {"CONDIÇÃO DO VEÍCULO: ", VeicCondicaoToDescricao(v.condVeic)},
        {"CÓDIGO MARCA MODELO: ", v.cMod},
        {"CÓDIGO COR DENATRAN: ", VeicCorToDescricao(v.cCorDENATRAN)},
        {"CAPACIDADE MÁXIMA DE LOTAÇÃO: ", std::to_string(v.lota)},
        {"RESTRIÇÃO: ", VeicRestricaoToDescricao(v.tpRest)},
    };
    // The leading break sets the block apart from the description it is appended to.
    std::string text = sep;
    // The row index is cast straight to TDetVeiculo, so the table must keep the enumeration's
    // order, one row per value: index 3 is both dv_xCor and "NOME DA COR: ". A row inserted or
    // moved on one side only would print values under the wrong option. A chosen field with no
    // value still prints its label.
    for (int i = 0; i < int(std::size(rows)); ++i)
        if (DetVeiculos.Has(TDetVeiculo(i))) text += rows[i].first + rows[i].second + sep;
    return text;
}

std::string TQkNFeDANFEClass::MedicineDetailsText(const TNFe& nfe, int item) const {
    if (item < 0 || item >= nfe.Det.Count()) return {};
    const TmedCollection& meds = nfe.Det.Items(item).Prod.med;
    if (meds.Count() == 0) return {};
    const std::string sep = DetailLineBreak();
    std::string text = sep;
    for (int i = 0; i < meds.Count(); ++i) {
        const TmedCollectionItem& m = meds.Items(i);
        // Before layout 4.00 the medicine group itself carries lot, quantity and dates. From 4.00
        // on it carries the ANVISA code, and lots come from the item's tracking group, which
        // BatchDetailsText prints.
        if (nfe.infNFe.GetVersao() < 4.0) {
            if (DetMedicamentos.Has(dm_nLote)) text += "LOTE: " + m.nLote + sep;
            if (DetMedicamentos.Has(dm_qLote)) text += "QTD: " + Decimals(m.qLote, 3) + sep;
            if (DetMedicamentos.Has(dm_dFab)) text += "FAB: " + ShortDate(m.dFab) + sep;
            if (DetMedicamentos.Has(dm_dVal)) text += "VAL: " + ShortDate(m.dVal) + sep;
        } else {
            // No member of TDetMedicamento stands for the ANVISA code, so it prints whatever the
            // set holds.
            text += "C.P. ANVISA " + m.cProdANVISA + sep;
        }
        // The maximum consumer price applies to both layouts, hence its place after the version
        // branch; a zero price is left out.
        if (DetMedicamentos.Has(dm_vPMC) && m.vPMC > Money()) text += "PMC: R$" + Money2(m.vPMC) + sep;
    }
    return text;
}

std::string TQkNFeDANFEClass::WeaponDetailsText(const TNFe& nfe, int item) const {
    if (item < 0 || item >= nfe.Det.Count()) return {};
    const TarmaCollection& arms = nfe.Det.Items(item).Prod.arma;
    if (arms.Count() == 0) return {};
    const std::string sep = DetailLineBreak();
    // The fields of all the weapons follow one another in a single block, with no extra separator
    // between two weapons.
    std::string text = sep;
    for (int i = 0; i < arms.Count(); ++i) {
        const TarmaCollectionItem& a = arms.Items(i);
        if (DetArmamentos.Has(da_tpArma)) text += "TIPO DE ARMA: " + pcnConversaoNFe::TpArmaToDescricao(a.tpArma) + sep;
        if (DetArmamentos.Has(da_nSerie)) text += "No. SÉRIE ARMA: " + a.nSerie + sep;
        if (DetArmamentos.Has(da_nCano)) text += "No. SÉRIE CANO: " + a.nCano + sep;
        if (DetArmamentos.Has(da_descr)) text += "DESCRIÇÃO ARMA: " + a.descr + sep;
    }
    return text;
}

std::string TQkNFeDANFEClass::FuelDetailsText(const TNFe& nfe, int item) const {
    if (item < 0 || item >= nfe.Det.Count()) return {};
    const TComb& c = nfe.Det.Items(item).Prod.comb;
    // The ANP product code marks the item as fuel; zero or less means there is no fuel group to
    // print.
    if (c.cProdANP <= 0) return {};
    const std::string sep = DetailLineBreak();
    std::string text = sep;
    const auto& set = DetCombustiveis;
    if (set.Has(dc_cProdANP)) text += "CÓD. PRODUTO ANP: " + std::to_string(c.cProdANP) + sep;
    // CODIF and the quantity at ambient temperature are optional in the note, so being chosen is
    // not enough: they must also hold a value, or a bare label would print.
    if (set.Has(dc_CODIF) && !c.CODIF.empty()) text += "AUTORIZAÇÃO/CODIF: " + c.CODIF + sep;
    if (set.Has(dc_qTemp) && c.qTemp > Money()) text += "QTD. FATURADA TEMP. AMBIENTE: " + Decimals(c.qTemp, 4) + sep;
    if (set.Has(dc_UFCons)) text += "UF DE CONSUMO: " + c.UFCons + sep;
    // The CIDE base quantity decides for the whole group: when it is zero, the rate and the amount
    // are skipped too, even if chosen.
    if (c.CIDE.qBCProd > Money()) {
        if (set.Has(dc_qBCProd)) text += "BASE DE CÁLCULO CIDE: " + Decimals(c.CIDE.qBCProd, 4) + sep;
        if (set.Has(dc_vAliqProd)) text += "ALÍQUOTA CIDE: " + Decimals(c.CIDE.vAliqProd, 4) + sep;
        if (set.Has(dc_vCIDE)) text += "VALOR CIDE: " + Money2(c.CIDE.vCIDE) + sep;
    }
    const Tencerrante& e = c.encerrante;
    // The pump readings are outside the option set and depend only on a nozzle number above zero.
    // The pump number is optional and gets its line only when given, while tank and readings
    // accompany any nozzle.
    if (e.nBico > 0) {
        text += "ENCERRANTE" + sep + "BICO: " + std::to_string(e.nBico) + sep;
        if (e.nBomba > 0) text += "BOMBA: " + std::to_string(e.nBomba) + sep;
        text += "TANQUE: " + std::to_string(e.nTanque) + sep + "NO INÍCIO: " + Decimals(e.vEncIni, 3) + sep +
                "NO FINAL: " + Decimals(e.vEncFin, 3) + sep;
    }
    return text;
}

std::string TQkNFeDANFEClass::BatchDetailsText(const TNFe& nfe, int item) const {
    // Testing the set up front keeps an empty selection from leaving a lone line break, since the
    // text below starts with one as soon as the item has lots.
    if (item < 0 || item >= nfe.Det.Count() || DetRastros.Empty()) return {};
    const TRastroCollection& lots = nfe.Det.Items(item).Prod.rastro;
    if (lots.Count() == 0) return {};
    const std::string sep = DetailLineBreak();
    std::string text = sep;
    for (int i = 0; i < lots.Count(); ++i) {
        const TRastroCollectionItem& r = lots.Items(i);
        if (DetRastros.Has(dr_nLote)) text += "LOTE: " + r.nLote + sep;
        if (DetRastros.Has(dr_qLote)) text += "QTD: " + Money2(r.qLote) + sep;
        if (DetRastros.Has(dr_dFab)) text += "FAB: " + ShortDate(r.dFab) + sep;
        if (DetRastros.Has(dr_dVal)) text += "VAL: " + ShortDate(r.dVal) + sep;
        if (DetRastros.Has(dr_cAgreg) && !r.cAgreg.empty()) text += "C.AGREGAÇÃO: " + r.cAgreg + sep;
    }
    return text;
}

// As a percentage, a discount of 5 on 2 units at 25 gives 5 * 100 / 50 = 10. All three figures
// must be above zero, which also rules out a division by zero; otherwise the percentage is 0. The
// plain amount is returned unchecked.
double TQkNFeDANFEClass::DiscountValue(double discount, double unitValue, double quantity) const {
    if (!ImprimeDescPorPercentual) return discount;
    if (discount > 0 && unitValue > 0 && quantity > 0) return discount * 100 / (quantity * unitValue);
    return 0;
}

bool TQkNFeDANFEClass::PrintsItemDiscount(Money amount) const {
    switch (ImprimeDescAcrescItem) {
        case idaiNunca: return false;
        case idaiComValor: return amount > Money();
        // Any choice other than the two above prints the discount even when it is zero.
        default: return true;
    }
}

// Gives the share of the tax in the products or in the document, as chosen, and 0 when that base
// is not positive. The personalised choice ignores all three arguments and returns the stored
// value.
double TQkNFeDANFEClass::TaxPercentage(double tax, double productsValue, double documentValue) const {
    switch (tributosPercentual_) {
        case ptValorProdutos: return productsValue > 0 ? tax * 100 / productsValue : 0;
        case ptValorNF: return documentValue > 0 ? tax * 100 / documentValue : 0;
        case ptPersonalizado: return tributosPersonalizado_;
    }
    return 0;
}

std::string TQkNFeDANFEClass::ReferencedDocumentsText(const TNFe& nfe) const {
    if (!ExibeDadosDocReferenciados || nfe.Ide.NFref.Count() == 0) return {};
    std::string text;
    // Writes the label once and lets following values share it: two NF-e keys in a row become "NFe
    // Ref.:(first), (second)".
    auto add = [&text](const std::string& label, const std::string& value) {
        if (text.empty()) text = label;
        else if (text.find(label) != std::string::npos) text += ", ";
        else text += ", " + label;
        text += "(" + value + ")";
    };
    for (int i = 0; i < nfe.Ide.NFref.Count(); ++i) {
        const TNFrefCollectionItem& r = nfe.Ide.NFref.Items(i);
        // Each kind of reference is recognised by one field that it must fill: the key, the CT-e
        // key, the ECF model, the issuer's CNPJ or the producer note's number.
        if (!r.refNFe.empty()) {
            // In an access key the state (2 digits), year and month (4) and CNPJ (14) come before
            // the model, which therefore starts at offset 20. The size test protects substr, which
            // throws when the offset lies past the end; a shorter key is labelled as an NF-e.
            const std::string model = r.refNFe.size() >= 22 ? r.refNFe.substr(20, 2) : "";
            add(model == "59" ? "CFe-SAT Ref.:" : model == "65" ? "NFCe Ref.:" : "NFe Ref.:",
                QkDFeUtil::FormatAccessKey(r.refNFe));
        }
        if (!r.refCTe.empty()) add("CTe Ref.:", QkDFeUtil::FormatAccessKey(r.refCTe));
        if (r.RefECF.modelo != modECFNenhum)
            add("ECF Ref.:", "modelo: " + pcnConversao::ModECFToStr(r.RefECF.modelo) + " ECF: " + r.RefECF.nECF +
                                 " COO: " + r.RefECF.nCOO);
        if (!r.RefNF.CNPJ.empty())
            add("NF Ref.:", "série: " + std::to_string(r.RefNF.serie) + " número: " + std::to_string(r.RefNF.nNF) +
                                " emit: " + layout::Doc(r.RefNF.CNPJ, MascararDocumentos) + " modelo: " + std::to_string(r.RefNF.modelo));
        if (r.RefNFP.nNF > 0)
            add("NFP Ref.:", "série: " + std::to_string(r.RefNFP.serie) + " número: " + std::to_string(r.RefNFP.nNF) +
                                 " modelo: " + r.RefNFP.modelo + " emit: " + layout::Doc(r.RefNFP.CNPJCPF, MascararDocumentos) +
                                 " IE: " + r.RefNFP.IE + " UF: " + pcnConversao::CUFtoUF(r.RefNFP.cUF));
    }
    return text.empty() ? text : text + DetailLineBreak();
}

// The semicolons are line breaks in waiting: AdditionalDataText converts them. A caller using this
// text directly must do that itself.
std::string TQkNFeDANFEClass::ContingencyText(const TNFe& nfe) const {
    switch (nfe.Ide.tpEmis) {
        case teNormal: return {};
        case teDPEC:
            return "DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO BRASIL;"
                   "DATA/HORA INÍCIO: " +
                   (nfe.Ide.dhCont.IsEmpty() ? std::string(" ") : FormatDateTime("dd/mm/yyyy hh:nn:ss", nfe.Ide.dhCont)) +
                   ";MOTIVO CONTINGÊNCIA: " + (nfe.Ide.xJust.empty() ? std::string(" ") : nfe.Ide.xJust) + ";";
        default: return "DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS;";
    }
}

std::string TQkNFeDANFEClass::AdditionalDataText(const TNFe& nfe) const {
    std::string text;
    // In these two contingency modes the protocol is added only once the note's status is 100, use
    // authorised; before that there is nothing valid to quote.
    if ((nfe.Ide.tpEmis == teContingencia || nfe.Ide.tpEmis == teFSDA) && nfe.procNFe.cStat == 100)
        text += "PROTOCOLO DE AUTORIZAÇÃO DE USO: " + nfe.procNFe.nProt + " " +
                FormatDateTime("dd/mm/yyyy hh:nn:ss", nfe.procNFe.dhRecbto) + ";";
    if (ExibeCampoDePagamento == eipAdicionais && nfe.pag.Count() > 0) {
        text += "Pagamento(s): (";
        for (int i = 0; i < nfe.pag.Count(); ++i) {
            const TpagCollectionItem& p = nfe.pag.Items(i);
            if (i > 0) text += ", ";
            text += pcnConversao::FormaPagamentoToDescricao(p.tPag, p.xPag) + " R$" + Money2(p.vPag);
        }
        text += ")" + DetailLineBreak();
    }
    if (!nfe.Dest.ISUF.empty()) text += "INSCRIÇÃO SUFRAMA: " + nfe.Dest.ISUF + ";";
    text += ReferencedDocumentsText(nfe) + FiscoInfoText(nfe) + FiscoObservationsText(nfe) +
            ProcessReferencesText(nfe) + ContributorObservationsText(nfe) + ComplementaryInfoText(nfe) +
            ContingencyText(nfe);
    // The replacement runs over the finished text, so a semicolon typed in the note's own free
    // texts breaks the line as well.
    return Replace(text, ";", "\r\n");
}

// Both flags start off and only these two setters change them, so they are never on together,
// though both may be off. Switching one off leaves the other as it was.
void TQkNFeDANFCEClass::setImprimeEmUmaLinha(bool value) {
    if (value && !umaLinha_) duasLinhas_ = false;
    umaLinha_ = value;
}

void TQkNFeDANFCEClass::setImprimeEmDuasLinhas(bool value) {
    if (value && !duasLinhas_) umaLinha_ = false;
    duasLinhas_ = value;
}

std::string TQkNFeDANFCEClass::PaymentDescriptionText(const TpagCollectionItem& p) const {
    std::string card, aut;
    // Brand and authorisation belong to credit and debit cards, and only when the payment was
    // integrated or has an authorisation number. For other payments both stay empty, whatever
    // DescricaoPagamentos asks.
    if ((p.tPag == fpCartaoCredito || p.tPag == fpCartaoDebito) && (p.tpIntegra == tpIntegra1 || !p.cAut.empty())) {
        card = pcnConversao::BandeiraCartaoToDescricao(p.tBand);
        aut = "- Aut: " + p.cAut;
    }
    std::string text;
    if (DescricaoPagamentos.Has(icaTipo)) text += pcnConversao::FormaPagamentoToDescricao(p.tPag, p.xPag) + " ";
    if (DescricaoPagamentos.Has(icaBandeira)) text += card + " ";
    if (DescricaoPagamentos.Has(icaAutorizacao)) text += aut;
    return text;
}

std::string TQkNFeDANFCEClass::QRCodeText(const TNFe& nfe) const {
    const std::string stored = Trim(nfe.infNFeSupl.qrCode);
    if (!stored.empty()) return stored;
    // Checked only after the stored text, so a note that already carries its QR text prints
    // without a linked component.
    if (!QkNFe()) throw EQkNFeException("Componente QkNFe não atribuído");
    // A foreign consumer's identification takes precedence over the CPF or CNPJ; with none of them
    // the consumer goes in empty.
    const std::string consumer = !nfe.Dest.idEstrangeiro.empty() ? nfe.Dest.idEstrangeiro : nfe.Dest.CNPJCPF;
    return QkNFe()->GetNFCeQRCodeURL(nfe.Ide.cUF, nfe.Ide.tpAmb, nfe.infNFe.Id, consumer, nfe.Ide.dEmi,
                                     nfe.Total.ICMSTot.vNF, nfe.Total.ICMSTot.vICMS, nfe.Signature.DigestValue,
                                     nfe.infNFe.GetVersao());
}

std::string TQkNFeDANFCEClass::ConsultationURLText(const TNFe& nfe) const {
    const std::string stored = Trim(nfe.infNFeSupl.urlChave);
    if (!stored.empty()) return stored;
    if (!QkNFe()) throw EQkNFeException("Componente QkNFe não atribuído");
    return QkNFe()->GetNFCeConsultationURL(nfe.Ide.cUF, nfe.Ide.tpAmb, nfe.infNFe.GetVersao());
}

}  // namespace qk
