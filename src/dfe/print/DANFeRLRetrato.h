#pragma once
// The A4 DANFE in portrait: receipt stub, issuer and key boxes, recipient,
// places, invoice, instalments, payments, taxes, transport, the item table
// over as many pages as it takes, ISSQN and the additional data.

#include <string>
#include <vector>

#include "dfe/print/QkNFeDANFeRL.h"

namespace qk {

class TfrlDANFeRLRetrato : public TfrlDANFeRL {
public:
    TfrlDANFeRLRetrato();

    // The additional data cut at the last whole word that fits the box's
    // lines; the rest (without the separator at the cut) goes on.
    static std::pair<std::string, std::string> CutAdditionalData(const std::string& text, const report::Font& font,
                                                                 double width, double height);
    // Instalments and payments the grids leave out, as lines for the
    // additional data.
    static std::string LeftOutText(int instalments, int instalmentCells, int payments, int paymentCells);

private:
    void Build(int h);
    void RunStart();
    void ApplyFonts();
    void FillHeader();
    void FillIssuer();
    void FillRecipient();
    void FillPlace(const TLocal& place, const std::string& prefix);
    void FillInvoice();
    void FillInstalments();
    void FillPayments();
    void FitGrid(report::Band& band, const std::string& frameName, int cells);
    void FillTaxes();
    void FillISSQN();
    void FillTransport();
    void FillItemColumns();
    void FillAdditionalData();
    void PlaceStub();
    void FillItem();

    report::Label& L(const std::string& name) const;
    report::Control& C(const std::string& name) const;
    report::Band& B(const std::string& name) const;

    int h_ = 30;
    int current_ = 0;      // item index
    bool totalLiquido_ = true;  // the printer's choice, for this run only
    bool discountColumn_ = true;
    report::Band* items_ = nullptr;
    report::Band* infAd_ = nullptr;
    report::SubDetail* sub_ = nullptr;
    // The item row's controls, filled per item.
    report::Memo* txtCodigo_ = nullptr;
    report::Label *txtNCM_ = nullptr, *txtCST_ = nullptr, *txtCFOP_ = nullptr;
    report::Memo *rlmDescricao_ = nullptr, *txtUnidade_ = nullptr, *txtQuantidade_ = nullptr,
                 *txtValorUnitario_ = nullptr;
    report::Label *txtValorTotal_ = nullptr, *txtValorDesconto_ = nullptr, *txtBaseICMS_ = nullptr,
                  *txtValorICMS_ = nullptr, *txtValorIPI_ = nullptr, *txtAliqICMS_ = nullptr, *txtAliqIPI_ = nullptr;
    report::Label* fundoItem_ = nullptr;
    report::Memo* rlMemoInfAd_ = nullptr;
    std::vector<report::Line*> rowLines_;
    report::Line* rowBottom_ = nullptr;
};

}  // namespace qk
