/*
 * Keeps the two-way link between a DAMDFE printer and its manifest component, and supplies the PDF
 * sub-folder. Linking passes through setQkMDFe, which releases the old component before it names
 * this printer to the new one; the print entry points just raise until a descendant overrides
 * them.
 */
#include "dfe/print/QkMDFeDAMDFeClass.h"

#include "dfe/mdfe/Manifestos.h"
#include "dfe/mdfe/QkMDFe.h"

namespace qk {

TQkMDFeDAMDFeClass::~TQkMDFeDAMDFeClass() {
    if (mdfe::TQkMDFe* component = qkMDFe_) {
        // Cleared before the component is told, so a call back into this object finds no link left
        // to undo.
        qkMDFe_ = nullptr;
        if (component->DAMDFE() == this) component->SetDAMDFE(nullptr);
    }
}

void TQkMDFeDAMDFeClass::SetQkMDFe(TQkDFe* component) {
    mdfe::TQkMDFe* manifests = nullptr;
    if (component) {
        manifests = dynamic_cast<mdfe::TQkMDFe*>(component);
        if (!manifests) throw mdfe::EQkMDFeException("DAMDFe deve ser do tipo TQkMDFe");
    }
    setQkMDFe(manifests);
}

void TQkMDFeDAMDFeClass::setQkMDFe(mdfe::TQkMDFe* component) {
    // This test also ends the mutual calls, should SetDAMDFE link back here.
    if (component == qkMDFe_) return;
    mdfe::TQkMDFe* old = qkMDFe_;
    qkMDFe_ = component;
    if (old && old->DAMDFE() == this) old->SetDAMDFE(nullptr);
    if (component) component->SetDAMDFE(this);
}

void TQkMDFeDAMDFeClass::ImprimirDAMDFe(const mdfe::TMDFe*) { throw mdfe::EQkMDFeException("ImprimirDAMDFe"); }
void TQkMDFeDAMDFeClass::ImprimirDAMDFePDF(const mdfe::TMDFe*) { throw mdfe::EQkMDFeException("ImprimirDAMDFePDF"); }
void TQkMDFeDAMDFeClass::ImprimirEVENTO(const mdfe::TMDFe*) { throw mdfe::EQkMDFeException("ImprimirEVENTO"); }
void TQkMDFeDAMDFeClass::ImprimirEVENTOPDF(const mdfe::TMDFe*) { throw mdfe::EQkMDFeException("ImprimirEVENTOPDF"); }

std::string TQkMDFeDAMDFeClass::BuildPDFSubPath(const std::string& folder) {
    if (!qkMDFe_ || qkMDFe_->Manifestos().Count() == 0) return folder;
    const mdfe::TMDFe& first = qkMDFe_->Manifestos().Items(0).MDFe;
    mdfe::TArquivosConfMDFe& arquivos = qkMDFe_->Configuracoes().Arquivos();
    // The folder follows the issue date or today's, as the settings choose.
    const DateTime date = arquivos.EmissaoPathMDFe ? first.Ide.dhEmi : DateTime::Now();
    return arquivos.GetPath(folder, "MDFe", "MDFe", date, first.Emit.IE, first.Emit.CNPJCPF);
}

}  // namespace qk
