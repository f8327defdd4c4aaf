#pragma once
// The NFC-e receipt (DANFCe) on a thermal printer: tagged lines into the
// receipt-printer driver's buffer, then one print of the buffer. The same
// printer prints the event receipt (a cancellation) and the voiding receipt.

#include <string>
#include <vector>

#include "dfe/print/QkNFeDANFEClass.h"
#include "platform/pos/PosPrinter.h"

namespace qk {

class TInfEventoCollectionItem;
class TRetInutNFe;

class TQkNFeDANFeESCPOS : public TQkNFeDANFCEClass {
public:
    pos::TQkPosPrinter* PosPrinter = nullptr;
    bool SuportaCondensado = true;

    void ImprimirDANFE(const TNFe* nfe) override;
    void ImprimirDANFEComoCancelado(const TNFe* nfe) override;
    void ImprimirDANFEResumido(const TNFe* nfe) override;
    void ImprimirEVENTO(const TNFe* nfe) override;
    void ImprimirINUTILIZACAO(const TNFe* nfe) override;
    bool PrintsVoidings() const override { return true; }

    // The receipts' lines, without printing them (what the prints put into
    // the driver's buffer).
    std::vector<std::string> DANFCeLines(const TNFe& nfe, bool summary);
    std::vector<std::string> EventLines(const TNFe& nfe);
    std::vector<std::string> VoidingLines(const TNFe* nfe);

    std::string ClassName() const override { return "TQkNFeDANFeESCPOS"; }

private:
    pos::TQkPosPrinter& Driver() const;
    // The given document, else the first note's.
    const TNFe& Current(const TNFe* nfe, const char* none) const;
    void Print(const std::vector<std::string>& lines);

    std::string Cond() const { return SuportaCondensado ? "<c>" : ""; }
    int Cols() const;
    bool PageMode() const;

    void Header(std::vector<std::string>& out, const TNFe& nfe) const;
    void Items(std::vector<std::string>& out, const TNFe& nfe);
    void Totals(std::vector<std::string>& out, const TNFe& nfe) const;
    void Payments(std::vector<std::string>& out, const TNFe& nfe) const;
    void ConsultKey(std::vector<std::string>& out, const TNFe& nfe) const;
    std::string MessageBlock(const TNFe& nfe, const std::string& fill) const;
    std::string ConsumerBlock(const TNFe& nfe, bool lateral) const;
    std::string IdentificationBlock(const TNFe& nfe, bool lateral) const;
    std::string FiscalBlock(const TNFe& nfe) const;
    std::string QrBlock(const TNFe& nfe, const std::string& qr, bool extras) const;
    void Lateral(std::vector<std::string>& out, const TNFe& nfe, const std::string& qr) const;
    void Observations(std::vector<std::string>& out, const TNFe& nfe) const;
    void Taxes(std::vector<std::string>& out, const TNFe& nfe) const;
    void Footer(std::vector<std::string>& out) const;
};

}  // namespace qk
