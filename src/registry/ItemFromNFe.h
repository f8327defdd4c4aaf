#pragma once
#include <string>

#include "platform/text/Money.h"

namespace qk::db {
class Dataset;
}

namespace qk::registry {

// One item of a fiscal document, as a new product of the stock takes it.
struct NFeItem {
    std::string code;  // empty: the code the form proposes stays
    std::string name;
    std::string ean;
    std::string eanTrib;
    std::string ncm;
    std::string cest;
    std::string anp;
    std::string benefit;  // cBenef
    std::string unit;     // the commercial unit's abbreviation
    std::string origin;
    std::string cst;    // ICMS CST, empty under the Simples Nacional
    std::string csosn;  // empty outside it
    std::string pisCst;
    std::string cofinsCst;
    qk::Money cost;
    qk::Money price;
    qk::Money icmsRate;  // chooses the ICMS rate of the same percentage
    qk::Money icmsReduction;
    qk::Money stRetBase;
    qk::Money stRetValue;
    qk::Money pisRate;
    qk::Money cofinsRate;
};

// Maps a document's item onto a new ESTOQUE_ITEM row, choosing the CST or
// CSOSN the company resells it with (an ST situation becomes CST 60 and
// CSOSN 500), the ICMS rate of the same percentage, the unit of the same
// abbreviation (or "UNID"), and the group and location (the only one, or 1).
class ItemFromNFe {
public:
    // The lists the choices are made from: ALIQUOTA (ID, ICMS_ALIQUOTA),
    // UNIDADE_MEDIDA (ID, SIGLA), ESTOQUE_GRUPO (ID) and ESTOQUE_LOCAL (ID).
    struct Lists {
        db::Dataset& icmsRates;
        db::Dataset& units;
        db::Dataset& groups;
        db::Dataset& locations;
    };
    explicit ItemFromNFe(const Lists& lists) : lists_(lists) {}

    // Fills the row being inserted; the columns it does not name keep what
    // they had.
    void Fill(db::Dataset& item, const NFeItem& source) const;

private:
    Lists lists_;
};

}  // namespace qk::registry
