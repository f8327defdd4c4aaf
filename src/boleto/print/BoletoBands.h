#pragma once
// The bands of the boleto layouts other than the standard receipt and
// collection form: delivery receipts, the PIX band, the booklet, the receipt on
// top, the detailed invoice with its back page and the 80 mm slip.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boleto/print/BoletoTexts.h"
#include "platform/report/Report.h"

class QImage;

namespace qk::boleto {

// What a band asks of the run: the title being drawn and its texts.
class TitleSource {
public:
    virtual ~TitleSource() = default;
    virtual const TQkTitulo& Current() const = 0;
    virtual const BoletoTexts& Texts() = 0;
    virtual std::shared_ptr<const QImage> BankLogo() = 0;
    virtual TQkBoletoFCClass& Printer() = 0;
    virtual TQkBoleto& Boleto() = 0;
    virtual bool ShowsCip() const = 0;
};

class ExtraBands {
public:
    explicit ExtraBands(TitleSource& source) : src_(source) {}

    report::Band& Entrega(report::Report& r);   // RLBand4
    report::Band& Entrega2(report::Report& r);  // rlbndComprovanteEntrega2
    report::Band& Pix(report::Report& r);       // RLBandPix
    void Carne(report::Report& r);              // RLBand3
    void ReciboTopo(report::Report& r);         // RLBand5, before the collection form
    void FaturaDetalHeader(report::Report& r);  // RLBandReciboPagDetal, RLBandDetalhamento
    void Verso(report::Report& r);              // rlVerso
    void Termica(report::Report& r);            // RLBand7

    // A text of the title's texts.
    using TextField = std::string BoletoTexts::*;

private:
    struct Bound {
        report::Label* label;
        TextField field;
    };
    struct Cell {
        const char* caption;
        double width;  // mm; 0 takes what the row has left
        TextField field = nullptr;
        bool bold = false;
        report::Align align = report::Align::Left;
        const char* fixed = nullptr;  // a value that is always the same
    };
    // Rows of captioned, ruled cells from (left, top), each h mm high; the
    // row's bottom, in mm.
    double Rows(report::Band& b, std::vector<Bound>& bound, double left, double top, double width,
                std::initializer_list<std::initializer_list<Cell>> rows, double h = 7.5);
    report::Label& Text(report::Band& b, double left, double top, double width, double height,
                        const std::string& text, double size = 8, bool bold = false);
    report::Memo& MemoAt(report::Band& b, double left, double top, double width, double height, double size = 7);
    report::Image& Logo(report::Band& b, double left, double top, double width = 40, double height = 9);
    void DeliveryTexts(report::Band& b, double left, double top);
    report::Barcode& Bars(report::Band& b, double left, double top, double width);
    void CutLine(report::Band& b, double at, double left, double width);
    // Sets every bound label from the current title's texts.
    void Fill(const std::vector<Bound>& bound);

    TitleSource& src_;
};

}  // namespace qk::boleto
