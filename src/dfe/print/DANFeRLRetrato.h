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

protected:
    // landscape: the same boxes on a landscape page, box titles turned at
    // their left, the stub a strip at the side of page 1.
    explicit TfrlDANFeRLRetrato(bool landscape);

private:
    // The bands, one routine each, in the order they print.
    void Build();
    void BuildStub();
    void BuildIssuer();
    void BuildRecipient();
    void BuildPlaces();
    void BuildInvoice();
    void BuildGrids();
    void BuildTaxes();
    void BuildTransport();
    void BuildBanners();
    void BuildItemHeader();
    void BuildItemRow();
    void BuildItemInfo();
    void BuildContinuation();
    void BuildISSQN();
    void BuildAdditionalData();
    // A titled box of `rows` rows of the common height, with its rules.
    report::Band& Titled(report::BandType type, const std::string& name, const std::string& title,
                         const std::string& first, const std::string& second, int rows, double extra = 0);
    // A row of cells: caption and value per column, dividers between them.
    struct RowCell {
        const char* value;
        const char* caption;
        double left, right;
        report::Align align;
    };
    void Row(report::Band& b, int index, std::initializer_list<RowCell> cells);
    // The item rows' sub-detail and its band with the row's background.
    report::Band& AddItemRow();
    void BuildSideStub();
    void BuildLandscapeItems();
    void FillLandscapeItemColumns();
    // From page 2 the landscape page takes the stub's room.
    void Widen();
    void PlaceWatermark(report::Report& r);
    // A box's title: above it in portrait, turned at its left in landscape.
    void Title(report::Band& b, const std::string& name, const std::string& portrait, const std::string& first,
               const std::string& second, double top, double height);
    // Portrait design positions carried over to the layout's own: in a
    // titled box and in the header.
    double sx(double p) const { return X0_ + TL_ + p * (W_ - TL_) / 742; }
    double hx(double p) const { return X0_ + p * W_ / 742; }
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
    // Landscape: the turned title takes the short or the long word and sits
    // in the middle of its band.
    void FitGridTitle(report::Band& band, const std::string& title, const std::string& caption);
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

    bool landscape_ = false;
    double W_ = 742;  // band width
    double X0_ = 0;   // where the boxes start
    double TT_ = 10;  // title height above a box
    double TL_ = 0;   // title column at a box's left
    int gridPerRow_ = 4, instalmentCells_ = 60, paymentCells_ = 16;
    bool widened_ = false;
    int h_ = 30;
    int rowHeight_ = 12;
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
    report::Label *txtEAN_ = nullptr, *txtBaseICMSST_ = nullptr, *txtValorICMSST_ = nullptr;
    report::Label *txtValorTotal_ = nullptr, *txtValorDesconto_ = nullptr, *txtBaseICMS_ = nullptr,
                  *txtValorICMS_ = nullptr, *txtValorIPI_ = nullptr, *txtAliqICMS_ = nullptr, *txtAliqIPI_ = nullptr;
    report::Label* fundoItem_ = nullptr;
    report::Memo* rlMemoInfAd_ = nullptr;
    std::vector<report::Line*> rowLines_;
    report::Image* watermark_ = nullptr;
    report::Line* rowBottom_ = nullptr;
};

}  // namespace qk
