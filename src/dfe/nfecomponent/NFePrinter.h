#pragma once
// What the NF-e component asks of the document printer linked to it. The
// printer family implements it; component and printer always name each other.

#include <string>

#include "dfe/nfe/NFe.h"
#include "dfe/runtime/pcnConversao.h"

namespace qk {

class TQkDFe;
class TQkNFe;

class TQkNFePrinter {
public:
    virtual ~TQkNFePrinter() = default;

    virtual TQkNFe* QkNFe() const = 0;
    // Only an NF-e component is accepted; none unlinks.
    virtual void setQkNFe(TQkDFe* component) = 0;

    virtual TpcnTipoImpressao TipoDANFE() const = 0;
    virtual void setMostraPreview(bool on) = 0;
    // The PDF file(s) written by the last PDF export.
    virtual std::string ArquivoPDF() const = 0;

    // Without a document: every document loaded in the component.
    virtual void ImprimirDANFE(const TNFe* nfe) = 0;
    virtual void ImprimirDANFEPDF(const TNFe* nfe) = 0;
    // Without a document: the linked component's last number-range voiding (its InutNFe).
    virtual void ImprimirINUTILIZACAO(const TNFe* nfe) = 0;
    // False while the printer's voiding print refuses: a granted voiding is
    // then not previewed on its own.
    virtual bool PrintsVoidings() const { return true; }
};

}  // namespace qk
