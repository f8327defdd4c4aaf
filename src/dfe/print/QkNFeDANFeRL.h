#pragma once
// The A4 DANFE printer on the report engine: it picks the layout by
// TipoDANFE (portrait, landscape, simplified), runs it for a preview, a
// printer, a PDF file or a stream, and names the PDF files.

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "dfe/print/QkNFeDANFEClass.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"

namespace qk {

enum TNomeFonte : std::uint8_t { nfTimesNewRoman, nfCourierNew, nfArial };

class TFonte {
public:
    TNomeFonte Nome = nfTimesNewRoman;
    bool Negrito = false;
    int TamanhoFonteRazaoSocial = 8;
    int TamanhoFonteEndereco = 0;
    int TamanhoFonteInformacoesComplementares = 8;
    int TamanhoFonteDemaisCampos = 8;
};

class TQkNFeDANFeRL;

// The base of the three A4 layouts: the report, the document, the printer.
class TfrlDANFeRL {
public:
    TfrlDANFeRL();
    virtual ~TfrlDANFeRL();
    TfrlDANFeRL(const TfrlDANFeRL&) = delete;
    TfrlDANFeRL& operator=(const TfrlDANFeRL&) = delete;

    report::Report RLNFe;
    report::PDFFilter RLPDFFilter1;
    const TNFe* Document = nullptr;
    TQkNFeDANFeRL* Printer = nullptr;
    std::uint32_t HighlightColor = 0xE5E5E5;
    int PDFWidthCorrection = 0;
    int ItemCount = 0;

    using Factory = std::function<std::unique_ptr<TfrlDANFeRL>()>;
    // One run of all documents, each numbered from page 1.
    static void PrintDocuments(const Factory& layout, TQkNFeDANFeRL& printer, const std::vector<const TNFe*>& docs);
    static void SavePDFToFile(const Factory& layout, TQkNFeDANFeRL& printer, const TNFe& doc, const std::string& file);
    static void SavePDFToStream(const Factory& layout, TQkNFeDANFeRL& printer, const TNFe& doc, std::ostream& out);

    void ApplyScale();
    void SetPDFDocumentInfo();
};

class TQkNFeDANFeRL : public TQkNFeDANFEClass {
public:
    TQkNFeDANFeRL() = default;

    std::string MarcadAgua;
    int LarguraCodProd = 54;
    TFonte Fonte;
    bool ExibeEAN() const { return exibeEAN_; }
    // Always off in portrait.
    virtual void SetExibeEAN(bool value);
    int AltLinhaComun = 30;
    int EspacoEntreProdutos = 7;
    bool AlternaCoresProdutos = false;
    std::uint32_t CorDestaqueProdutos = 0xFFFFFF;
    int TamanhoLogoHeight = 0;
    int TamanhoLogoWidth = 0;
    int RecuoEndereco = 0;
    int RecuoEmpresa = 0;
    bool LogoemCima = false;
    int RecuoLogo = 0;
    bool ImprimeContinuacaoDadosAdicionaisPrimeiraPagina = false;
    // The web address of the national portal in the key box.
    std::string PortalNacional = "www.nfe.fazenda.gov.br/portal";

    void SetTipoDANFE(TpcnTipoImpressao value) override;

    void ImprimirDANFE(const TNFe* nfe) override;
    void ImprimirDANFEPDF(const TNFe* nfe) override;
    void ImprimirDANFEPDF(std::ostream& stream, const TNFe* nfe) override;
    using TQkDFeDANFeReport::ImprimirDANFEPDF;
    // The events of the linked component's batch, each with its note when
    // one is loaded (or with the document given).
    void ImprimirEVENTO(const TNFe* nfe) override;
    void ImprimirEVENTOPDF(const TNFe* nfe) override;
    void ImprimirEVENTOPDF(std::ostream& stream, const TNFe* nfe) override;
    // The linked component's voiding (with the document, when given).
    void ImprimirINUTILIZACAO(const TNFe* nfe) override;
    void ImprimirINUTILIZACAOPDF(const TNFe* nfe) override;
    void ImprimirINUTILIZACAOPDF(std::ostream& stream, const TNFe* nfe) override;

    // The layout of the current TipoDANFE.
    TfrlDANFeRL::Factory Layout() const;
    // The document given, or those of every note of the linked component
    // ("Componente QkNFe não atribuído" without one).
    std::vector<const TNFe*> Documents(const TNFe* nfe) const;

    std::string ClassName() const override { return "TQkNFeDANFeRL"; }

private:
    bool exibeEAN_ = false;
};

}  // namespace qk
