#pragma once
// The A4 DANFE on a landscape page: the portrait's boxes with their titles
// turned at their left, the receipt stub a strip at the side of page 1, an
// EAN column and the ICMS ST columns in the item table, instalments and
// payments five a row, and the stub's room given to the boxes from page 2.

#include "dfe/print/DANFeRLRetrato.h"

namespace qk {

class TfrlDANFeRLPaisagem : public TfrlDANFeRLRetrato {
public:
    TfrlDANFeRLPaisagem() : TfrlDANFeRLRetrato(true) {}
};

}  // namespace qk
