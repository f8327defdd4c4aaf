#pragma once
// The abstract DAMDFE printer: the link to the manifest component, the
// manifest print options and the four entry points the concrete printer
// implements (here each raises its own name).

#include <cstdint>
#include <string>

#include "dfe/mdfe/MDFePrinter.h"
#include "dfe/print/QkDFeReport.h"
#include "dfe/runtime/pcnConversao.h"

namespace qk {

class TQkDFe;

enum TDadosExtrasMDFe : std::uint8_t { deValorTotal = 1, deRelacaoDFe = 2 };

class TQkMDFeDAMDFeClass : public TQkDFeReport, public mdfe::TQkMDFePrinter {
public:
    TQkMDFeDAMDFeClass() = default;
    ~TQkMDFeDAMDFeClass() override;

    // --- the link (both sides always name each other) -------------------------
    mdfe::TQkMDFe* QkMDFe() const override { return qkMDFe_; }
    // A component that is not a manifest component raises
    // "DAMDFe deve ser do tipo TQkMDFe" and keeps the link; none unlinks.
    void SetQkMDFe(TQkDFe* component);
    void setQkMDFe(mdfe::TQkMDFe* component) override;

    // --- options ---------------------------------------------------------------
    bool ImprimeHoraSaida = false;
    std::string ImprimeHoraSaida_Hora;
    TpcnTipoImpressao TipoDAMDFe = tiSemGeracao;
    TpcnTamanhoPapel TamanhoPapel = tpA4;
    std::string Protocolo;  // printed instead of the stored authorisation's
    bool Cancelada = false;
    bool Encerrado = false;
    std::uint8_t ImprimeDadosExtras = deValorTotal | deRelacaoDFe;
    bool ImprimeRelacaoDFe() const { return (ImprimeDadosExtras & deRelacaoDFe) != 0; }

    // --- entry points: without a manifest, all the component holds -----------
    void ImprimirDAMDFe(const mdfe::TMDFe* mdfe) override;
    void ImprimirDAMDFePDF(const mdfe::TMDFe* mdfe) override;
    virtual void ImprimirEVENTO(const mdfe::TMDFe* mdfe);
    virtual void ImprimirEVENTOPDF(const mdfe::TMDFe* mdfe);

    std::string PathPDF() const override { return const_cast<TQkMDFeDAMDFeClass*>(this)->TQkDFeReport::PathPDF(); }
    // The manifest folder rule of the component's file settings, for the
    // first manifest held.
    std::string BuildPDFSubPath(const std::string& folder) override;

private:
    mdfe::TQkMDFe* qkMDFe_ = nullptr;
};

}  // namespace qk
