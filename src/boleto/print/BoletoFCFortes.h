#pragma once
// The boleto printer on the report engine: one A4 page per title, the
// payer's receipt above the collection form with its digitable line and
// interleaved 2 of 5 barcode.

#include "boleto/BoletoFC.h"

namespace qk::boleto {

class TQkBoletoFCFortes : public TQkBoletoFCClass {
public:
    void Imprimir() override;
    void Imprimir(std::ostream* stream) override;

private:
    void RunReport(std::ostream* stream);
};

}  // namespace qk::boleto
