#pragma once
// The abstract printer of NF-e and NFC-e documents: the link to the NF-e
// component, the options every layout honours, the print entry points that
// the concrete printers override, and the text builders the layouts share.

#include <cstdint>
#include <ostream>
#include <string>

#include "dfe/nfe/NFe.h"
#include "dfe/nfecomponent/NFePrinter.h"
#include "dfe/print/QkDFeReport.h"
#include "platform/text/Money.h"

namespace qk {

class TQkNFe;

// How the approximate taxes print on the receipts.
enum TpcnTributos : std::uint8_t { trbNenhum, trbNormal, trbSeparadamente };
// Where an item's additional information prints.
enum TinfAdcProd : std::uint8_t { infNenhum, infDescricao, infSeparadamente };

class TQkDFeDANFeReport : public TQkDFeReport, public TQkNFePrinter {
public:
    TQkDFeDANFeReport() = default;
    ~TQkDFeDANFeReport() override;

    // --- the link (both sides always name each other) -------------------------
    TQkNFe* QkNFe() const override { return qkNFe_; }
    // A component that is not an NF-e component raises and keeps the link.
    void setQkNFe(TQkDFe* component) override;

    // --- options ---------------------------------------------------------------
    TpcnTipoImpressao TipoDANFE() const override { return tipoDANFE_; }
    virtual void SetTipoDANFE(TpcnTipoImpressao value);
    bool QuebraLinhaEmDetalhamentos = true;
    bool ImprimeTotalLiquido = true;
    TpcnTributos ImprimeTributos = trbNormal;
    bool ExibeICMSDesoneradoComoDesconto = false;
    bool ExibeTotalTributosItem = false;
    TinfAdcProd ExibeInforAdicProduto = infDescricao;
    bool ImprimeCodigoEan = false;
    bool ImprimeInfContr = true;
    bool ImprimeNomeFantasia = false;

    // Set by callers before a print.
    std::string Protocolo;  // printed instead of the processing record's
    bool Cancelada = false;
    Money ValorTributosFederais;
    Money ValorTributosEstaduais;
    Money ValorTributosMunicipais;

    std::string ArquivoPDF() const override { return TQkDFeReport::ArquivoPDF(); }

    // --- entry points: without a document, all the component holds -----------
    void ImprimirDANFE(const TNFe* nfe) override;
    void setMostraPreview(bool on) override { MostraPreview = on; }
    // Prints as cancelled; Cancelada is cleared again also when printing fails.
    virtual void ImprimirDANFEComoCancelado(const TNFe* nfe);
    virtual void ImprimirDANFEResumido(const TNFe* nfe);
    void ImprimirDANFEPDF(const TNFe* nfe) override;
    virtual void ImprimirDANFEPDF(std::ostream& stream, const TNFe* nfe);
    virtual void ImprimirDANFEResumidoPDF(const TNFe* nfe);
    virtual void ImprimirDANFEResumidoPDF(std::ostream& stream, const TNFe* nfe);
    virtual void ImprimirEVENTO(const TNFe* nfe);
    virtual void ImprimirEVENTOPDF(const TNFe* nfe);
    virtual void ImprimirEVENTOPDF(std::ostream& stream, const TNFe* nfe);
    void ImprimirINUTILIZACAO(const TNFe* nfe) override;
    virtual void ImprimirINUTILIZACAOPDF(const TNFe* nfe);
    virtual void ImprimirINUTILIZACAOPDF(std::ostream& stream, const TNFe* nfe);

    // --- text builders ----------------------------------------------------------
    virtual std::string DetailLineBreak() const;
    virtual std::string ProductCodeText(const std::string& gtin, const std::string& code) const;
    virtual std::string IssuerNameText(const std::string& corporateName, const std::string& tradeName) const;
    virtual std::string UnitsText(const std::string& first, const std::string& second) const;
    virtual std::string QuantitiesText(double first, double second);
    virtual std::string UnitValuesText(double first, double second);
    virtual std::string FiscoInfoText(const TNFe& nfe) const;
    // " CNPJ: " or " CPF: " and the formatted digits, chosen by the count of
    // digits (a formatted CPF is still a CPF).
    virtual std::string CNPJCPFText(const std::string& document) const;
    virtual std::string ItemAdditionalInfoText(const TNFe& nfe, int item) const;
    virtual std::string ComplementaryInfoText(const TNFe& nfe) const;
    virtual std::string ContributorObservationsText(const TNFe& nfe) const;
    virtual std::string FiscoObservationsText(const TNFe& nfe) const;
    virtual std::string ProcessReferencesText(const TNFe& nfe) const;
    virtual std::string ItemTotalText(double value, double discount) const;
    virtual std::string ICMSSituationText(bool useCST, TpcnCSOSNIcms csosn, TpcnCSTIcms cst) const;
    virtual std::string ItemTaxTotalText(double value) const;
    // xProd followed by the item's additional information.
    std::string ProductDescriptionText(const TNFe& nfe, int item) const;

    // The document's folder by the component's file settings.
    std::string BuildPDFSubPath(const std::string& folder) override;

    virtual std::string ClassName() const { return "TQkDFeDANFeReport"; }

protected:
    // "<operation> não implementado em: <class>".
    [[noreturn]] void Refuse(const char* operation) const;

private:
    TQkNFe* qkNFe_ = nullptr;
    TpcnTipoImpressao tipoDANFE_ = tiRetrato;
};

}  // namespace qk
