#pragma once
// What the manifest component asks of the DAMDFE printer linked to it. The
// printer family implements it; component and printer always name each other.

#include <string>

#include "dfe/mdfe/MDFe.h"

namespace qk::mdfe {

class TQkMDFe;

class TQkMDFePrinter {
public:
    virtual ~TQkMDFePrinter() = default;

    virtual TQkMDFe* QkMDFe() const = 0;
    virtual void setQkMDFe(TQkMDFe* component) = 0;  // none unlinks

    virtual void ImprimirDAMDFe(const TMDFe* mdfe) = 0;
    virtual void ImprimirDAMDFePDF(const TMDFe* mdfe) = 0;
    // The folder the PDF export writes to.
    virtual std::string PathPDF() const = 0;
};

}  // namespace qk::mdfe
