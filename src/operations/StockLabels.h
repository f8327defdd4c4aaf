#pragma once
// Product labels on A4 label sheets: the rows of a run (blank positions
// first), the sheet's layout kept beside the program, and the pages.

#include <string>
#include <vector>

#include "platform/report/Report.h"
#include "platform/text/Money.h"

namespace qk::operations {

struct LabelSettings {
    int COLUNAS = 3;
    int ORGANIZACAO = 0;  // 0 row by row, 1 column by column
    int NOMEPROD_LIMITE = 50;
    int NOMEPROD_FONTE = 8;
    double MARGEM_INF = 10, MARGEM_SUP = 10, MARGEM_DIR = 10, MARGEM_ESQ = 10;  // mm
    int TOPO_CODIGO = 56;       // px, where the code goes when the name is not printed
    int ALTURA_ETIQUETA = 114;  // px
    bool NOMEPRODUTO = true;
    bool PRECOVENDA = true;

    // FRMIMPETIQUETA.INI in the folder, section CONFIG; an unreadable value
    // keeps its default.
    static LabelSettings Load(const std::string& folder);
    void Save(const std::string& folder) const;
};

struct LabelProduct {
    std::string code, name;
    Money price;
};

struct LabelRow {
    int ordem = 0;  // 0 a blank position, 1 a label
    std::string codigo, valor, nome;
};

// `blanks` blank positions, then `copies` labels of each product whose code
// is all digits (the others get none).
std::vector<LabelRow> BuildLabelRows(const std::vector<LabelProduct>& products, int blanks, int copies,
                                     const LabelSettings& settings);

// The sheets: the labels in a grid of COLUNAS columns filled across or down,
// with a line over each cell when `divider`.
report::PreparedReport PrepareLabelSheets(const std::vector<LabelRow>& rows, const LabelSettings& settings,
                                          bool divider);

}  // namespace qk::operations
