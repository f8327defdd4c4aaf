/*
 * Gives DANFE printers their common ground: the two-way link with the TQkNFe component, print
 * operations that refuse until a derived class supplies them, and the text pieces a layout puts on
 * the page. The text builders read the switches set on the printer and return strings ready to be
 * joined, some with their separator already at the end. BuildPDFSubPath takes the component's
 * configuration and its first loaded document to work out a folder.
 */
#include "dfe/print/QkDFeDANFeReport.h"

#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/text/Validators.h"

namespace qk {

namespace {

constexpr const char* kLineBreak = "\r\n";

// "a: b;c: d" then "; " to close, or empty without items.
template <class List>
std::string Observations(const List& list) {
    if (list.Count() == 0) return {};
    std::string text;
    for (int i = 0; i < list.Count(); ++i) {
        if (i > 0) text += ";";
        text += list.Items(i).xCampo + ": " + list.Items(i).xTexto;
    }
    return text + "; ";
}

}  // namespace

TQkDFeDANFeReport::~TQkDFeDANFeReport() {
    if (TQkNFe* nfe = qkNFe_) {
        // The own pointer is cleared before the component is told, so a call back into this object
        // during SetDANFE finds no link left to undo. A component that already holds another
        // report is left alone.
        qkNFe_ = nullptr;
        if (nfe->DANFE() == this) nfe->SetDANFE(nullptr);
    }
}

void TQkDFeDANFeReport::setQkNFe(TQkDFe* component) {
    // Setting the same component again does nothing, which also ends the round trip when SetDANFE
    // calls back here.
    if (component == qkNFe_) return;
    TQkNFe* nfe = nullptr;
    if (component) {
        nfe = dynamic_cast<TQkNFe*>(component);
        // The type is checked before a link changes, so a refused component leaves the existing
        // one in place.
        if (!nfe) throw EQkNFeException("QkDANFE.NFE deve ser do tipo TQkNFe");
    }
    TQkNFe* old = qkNFe_;
    // The new pointer is stored before either component is told; a call back with the new
    // component then meets the equality test above. The old component is released only if it still
    // points here.
    qkNFe_ = nfe;
    if (old && old->DANFE() == this) old->SetDANFE(nullptr);
    if (nfe) nfe->SetDANFE(this);
}

void TQkDFeDANFeReport::SetTipoDANFE(TpcnTipoImpressao value) { tipoDANFE_ = value; }

// --- entry points --------------------------------------------------------------------

void TQkDFeDANFeReport::Refuse(const char* operation) const {
    // ClassName puts the concrete class in the message, which shows the printer that lacks the
    // operation.
    throw EQkNFeException(std::string(operation) + " não implementado em: " + ClassName());
}

void TQkDFeDANFeReport::ImprimirDANFE(const TNFe*) { Refuse("ImprimirDANFE"); }

void TQkDFeDANFeReport::ImprimirDANFEComoCancelado(const TNFe* nfe) {
    // The flag is up only while ImprimirDANFE runs. It is lowered on the exception path too, or
    // the next ordinary print would come out as cancelled.
    Cancelada = true;
    try {
        ImprimirDANFE(nfe);
    } catch (...) {
        Cancelada = false;
        throw;
    }
    Cancelada = false;
}

void TQkDFeDANFeReport::ImprimirDANFEResumido(const TNFe*) { Refuse("ImprimirDANFEResumido"); }
void TQkDFeDANFeReport::ImprimirDANFEPDF(const TNFe*) { Refuse("ImprimirDANFEPDF"); }
void TQkDFeDANFeReport::ImprimirDANFEPDF(std::ostream&, const TNFe*) { Refuse("ImprimirDANFEPDF"); }
void TQkDFeDANFeReport::ImprimirDANFEResumidoPDF(const TNFe*) { Refuse("ImprimirDANFEResumidoPDF"); }
void TQkDFeDANFeReport::ImprimirDANFEResumidoPDF(std::ostream&, const TNFe*) { Refuse("ImprimirDANFEResumidoPDF"); }
void TQkDFeDANFeReport::ImprimirEVENTO(const TNFe*) { Refuse("ImprimirEVENTO"); }
void TQkDFeDANFeReport::ImprimirEVENTOPDF(const TNFe*) { Refuse("ImprimirEVENTOPDF"); }
void TQkDFeDANFeReport::ImprimirEVENTOPDF(std::ostream&, const TNFe*) { Refuse("ImprimirEVENTOPDF"); }
void TQkDFeDANFeReport::ImprimirINUTILIZACAO(const TNFe*) { Refuse("ImprimirINUTILIZACAO"); }
void TQkDFeDANFeReport::ImprimirINUTILIZACAOPDF(const TNFe*) { Refuse("ImprimirINUTILIZACAOPDF"); }
void TQkDFeDANFeReport::ImprimirINUTILIZACAOPDF(std::ostream&, const TNFe*) { Refuse("ImprimirINUTILIZACAOPDF"); }

// --- text builders -------------------------------------------------------------------

std::string TQkDFeDANFeReport::DetailLineBreak() const { return QuebraLinhaEmDetalhamentos ? kLineBreak : " - "; }

std::string TQkDFeDANFeReport::ProductCodeText(const std::string& gtin, const std::string& code) const {
    const std::string ean = Trim(gtin);
    // The GTIN is used only when the switch is on and GtinGiven accepts the trimmed text;
    // otherwise the issuer's own product code is printed.
    if (ImprimeCodigoEan && GtinGiven(ean)) return ean;
    return Trim(code);
}

std::string TQkDFeDANFeReport::IssuerNameText(const std::string& corporateName, const std::string& tradeName) const {
    // An empty trade name falls back to the corporate name even with the switch on.
    return ImprimeNomeFantasia && !tradeName.empty() ? tradeName : corporateName;
}

std::string TQkDFeDANFeReport::UnitsText(const std::string& first, const std::string& second) const {
    // A blank second unit adds no line break, so the cell stays one line high.
    const std::string other = Trim(second);
    return Trim(first) + (other.empty() ? "" : kLineBreak + other);
}

std::string TQkDFeDANFeReport::QuantitiesText(double first, double second) {
    // The second quantity gets its own line only above zero, the same test UnitValuesText makes,
    // so the two columns agree when both second values are given or both are zero.
    return FormatQuantity(first, true) + (second > 0 ? kLineBreak + FormatQuantity(second, true) : "");
}

std::string TQkDFeDANFeReport::UnitValuesText(double first, double second) {
    return FormatUnitValue(first) + (second > 0 ? kLineBreak + FormatUnitValue(second) : "");
}

std::string TQkDFeDANFeReport::FiscoInfoText(const TNFe& nfe) const {
    const std::string& fisco = nfe.InfAdic.infAdFisco;
    // The separator is added only when complementary text is there to follow: "ABC" becomes "ABC;
    // ", "ABC;" stays as it is, and without infCpl the text is returned unchanged.
    if (fisco.empty() || nfe.InfAdic.infCpl.empty()) return fisco;
    return EndsWith(fisco, ";") ? fisco : fisco + "; ";
}

std::string TQkDFeDANFeReport::CNPJCPFText(const std::string& document) const {
    // An empty document gives no label at all. The label starts with a blank so that it can follow
    // other text directly.
    if (document.empty()) return {};
    // an alphanumeric CNPJ keeps its letters; only a CPF is digits alone
    return CnpjCharacters(document).size() == 14 ? " CNPJ: " + FormatCNPJ(document, MascararDocumentos)
                                                 : " CPF: " + FormatCPF(document, MascararDocumentos);
}

std::string TQkDFeDANFeReport::ItemAdditionalInfoText(const TNFe& nfe, int item) const {
    // The index counts from zero. One out of range gives an empty text, as does a setting that
    // places the information outside the description.
    if (ExibeInforAdicProduto != infDescricao || item < 0 || item >= nfe.Det.Count()) return {};
    // With line breaks off, "Lote 5;Val 10" becomes " - Lote 5 - Val 10"; the leading separator
    // parts it from the product name.
    const std::string text = Replace(Trim(nfe.Det.Items(item).infAdProd), ";", DetailLineBreak());
    return text.empty() ? text : DetailLineBreak() + text;
}

std::string TQkDFeDANFeReport::ComplementaryInfoText(const TNFe& nfe) const { return nfe.InfAdic.infCpl; }

std::string TQkDFeDANFeReport::ContributorObservationsText(const TNFe& nfe) const {
    // The switch governs the contributor's observations only; those of the tax authority below are
    // returned regardless of it.
    return ImprimeInfContr ? Observations(nfe.InfAdic.obsCont) : std::string();
}

std::string TQkDFeDANFeReport::FiscoObservationsText(const TNFe& nfe) const {
    return Observations(nfe.InfAdic.obsFisco);
}

std::string TQkDFeDANFeReport::ProcessReferencesText(const TNFe& nfe) const {
    const TprocRefCollection& refs = nfe.InfAdic.procRef;
    if (refs.Count() == 0) return {};
    std::string text;
    for (int i = 0; i < refs.Count(); ++i) {
        if (i > 0) text += ";";
        // Joined like the observations: a bare ";" between entries and "; " after the last, ready
        // for the next text.
        text += "PROCESSO OU ATO CONCESSÓRIO Nº: " + refs.Items(i).nProc +
                " - ORIGEM: " + pcnConversao::IndProcToDescricao(refs.Items(i).indProc);
    }
    return text + "; ";
}

std::string TQkDFeDANFeReport::ItemTotalText(double value, double discount) const {
    // A value of 100 with a discount of 10 prints as 90,00 when the net total is asked for, else
    // as 100,00.
    return FormatFloat(",0.00", ImprimeTotalLiquido ? value - discount : value);
}

std::string TQkDFeDANFeReport::ICMSSituationText(bool useCST, TpcnCSOSNIcms csosn, TpcnCSTIcms cst) const {
    return useCST ? pcnConversao::CSTICMSToStr(cst) : pcnConversao::CSOSNToStr(csosn);
}

std::string TQkDFeDANFeReport::ItemTaxTotalText(double value) const {
    // With the switch off the result is a formatted zero, not an empty text.
    return FormatFloat(",0.00", ExibeTotalTributosItem ? value : 0.0);
}

std::string TQkDFeDANFeReport::ProductDescriptionText(const TNFe& nfe, int item) const {
    // The range is tested here as well because the product name is read before
    // ItemAdditionalInfoText makes its own check.
    if (item < 0 || item >= nfe.Det.Count()) return {};
    return nfe.Det.Items(item).Prod.xProd + ItemAdditionalInfoText(nfe, item);
}

std::string TQkDFeDANFeReport::BuildPDFSubPath(const std::string& folder) {
    // Without a component or a loaded document there is nothing to build the path from, so the
    // folder comes back unchanged.
    if (!qkNFe_ || qkNFe_->NotasFiscais().Count() == 0) return folder;
    // The first document alone supplies the date, model, IE and CNPJ, even when several are
    // loaded.
    const TNFe& nfe = qkNFe_->NotasFiscais().GetItem(0).NFe;
    TArquivosConfNFe& arquivos = qkNFe_->Configuracoes().Arquivos();
    // The path is dated by the document's issue when EmissaoPathNFe is set, otherwise by the
    // moment of the call.
    const DateTime date = arquivos.EmissaoPathNFe ? nfe.Ide.dEmi : DateTime::Now();
    std::string literal;
    // Models 55 and 65 have fixed names, and model 0, not filled in, takes the component's.
    // Another model leaves the literal empty.
    if (arquivos.AdicionarLiteral) {
        if (nfe.Ide.modelo == 55)
            literal = "NFe";
        else if (nfe.Ide.modelo == 65)
            literal = "NFCe";
        else if (nfe.Ide.modelo == 0)
            literal = qkNFe_->GetModelName();
    }
    return arquivos.GetPath(folder, literal, "", date, nfe.Emit.IE, nfe.Emit.CNPJCPF);
}

}  // namespace qk
