/*
 * Lays product labels with barcodes out on sheets and keeps their layout settings in an INI file.
 * BuildLabelRows turns the chosen products into a flat list with one entry per label, leading
 * blanks included. PrepareLabelSheets spreads that list over lines and columns, then lets the
 * report print one detail band per line, refilling the same controls each time. Both must be given
 * the same settings, since the first decides which texts are filled and the second where they go.
 */
#include "operations/StockLabels.h"

#include <algorithm>
#include <filesystem>

#include "platform/ini/IniFile.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::operations {

namespace {

using S = LabelSettings;

// The keys of the layout file, each once.
struct IntKey {
    const char* key;
    // A pointer to member, so one loop can read or write any field of this type.
    int S::*member;
};
struct FloatKey {
    const char* key;
    double S::*member;
};
struct BoolKey {
    const char* key;
    bool S::*member;
};
// An entry in one of these three tables is enough for a field to be both loaded and saved; a field
// without one would keep its default after a restart.
constexpr IntKey kInts[] = {{"COLUNAS", &S::COLUNAS},         {"ORGANIZACAO", &S::ORGANIZACAO},
                            {"NOMEPROD_LIMITE", &S::NOMEPROD_LIMITE}, {"NOMEPROD_FONTE", &S::NOMEPROD_FONTE},
                            {"TOPO_CODIGO", &S::TOPO_CODIGO}, {"ALTURA_ETIQUETA", &S::ALTURA_ETIQUETA}};
constexpr FloatKey kFloats[] = {{"MARGEM_INF", &S::MARGEM_INF},
                                {"MARGEM_SUP", &S::MARGEM_SUP},
                                {"MARGEM_DIR", &S::MARGEM_DIR},
                                {"MARGEM_ESQ", &S::MARGEM_ESQ}};
constexpr BoolKey kBools[] = {{"NOMEPRODUTO", &S::NOMEPRODUTO}, {"PRECOVENDA", &S::PRECOVENDA}};
constexpr const char* kSection = "CONFIG";

std::filesystem::path FileIn(const std::string& folder) { return std::filesystem::path(folder) / "FRMIMPETIQUETA.INI"; }

}  // namespace

LabelSettings LabelSettings::Load(const std::string& folder) {
    LabelSettings s;
    const IniFile ini(FileIn(folder));
    // The field's present value is passed as the default, so a missing key leaves what
    // LabelSettings starts with.
    for (const IntKey& k : kInts) s.*k.member = ini.ReadInteger(kSection, k.key, s.*k.member);
    for (const FloatKey& k : kFloats) s.*k.member = ini.ReadFloat(kSection, k.key, s.*k.member);
    for (const BoolKey& k : kBools) s.*k.member = ini.ReadBool(kSection, k.key, s.*k.member);
    return s;
}

void LabelSettings::Save(const std::string& folder) const {
    IniFile ini(FileIn(folder));
    for (const IntKey& k : kInts) ini.WriteInteger(kSection, k.key, this->*k.member);
    for (const FloatKey& k : kFloats) ini.WriteFloat(kSection, k.key, this->*k.member);
    for (const BoolKey& k : kBools) ini.WriteBool(kSection, k.key, this->*k.member);
}

std::vector<LabelRow> BuildLabelRows(const std::vector<LabelProduct>& products, int blanks, int copies,
                                     const LabelSettings& settings) {
    // Blank entries come first and push the products on by that many cells; a negative count is
    // taken as none.
    std::vector<LabelRow> rows(std::size_t(std::max(0, blanks)));
    // A limit of zero or less means 100 characters, not an empty name.
    const std::size_t limit = settings.NOMEPROD_LIMITE > 0 ? std::size_t(settings.NOMEPROD_LIMITE) : 100;
    for (const LabelProduct& p : products) {
        // Interleaved 2 of 5 can encode digits only, so a product with any other code, or none,
        // gets no label.
        if (p.code.empty() || !IsDigits(p.code)) continue;
        LabelRow row;
        row.ordem = 1;
        row.codigo = p.code;
        if (settings.PRECOVENDA) row.valor = "R$ " + FormatFloat("0,.00", p.price);
        if (settings.NOMEPRODUTO) row.nome = Utf8Copy(p.name, 1, int(limit));
        // Zero or fewer copies add no label for the product.
        for (int i = 0; i < copies; ++i) rows.push_back(row);
    }
    return rows;
}

// The callbacks below hold references to this function's locals, so Prepare has to run before it
// returns.
report::PreparedReport PrepareLabelSheets(const std::vector<LabelRow>& rows, const LabelSettings& s, bool divider) {
    report::Report r;
    r.Title = r.JobTitle = "Etiquetas";
    r.TopMargin = s.MARGEM_SUP;
    r.BottomMargin = s.MARGEM_INF;
    r.LeftMargin = s.MARGEM_ESQ;
    r.RightMargin = s.MARGEM_DIR;
    // Settings of zero or less become 1 here and in the next line, as both values are used as
    // divisors.
    const int columns = std::max(1, s.COLUNAS);
    const double height = std::max(1, s.ALTURA_ETIQUETA);
    const double cell = r.ClientWidthPx() / columns;
    // Whole labels that fit between the margins: 1000 usable pixels at a height of 90 give 11. The
    // minimum of 1 also keeps perPage above zero, without which the loop over the sheets would not
    // advance.
    const int perColumn = std::max(1, int(r.PageHeightPx() - report::MmToPx(s.MARGEM_SUP + s.MARGEM_INF)) / int(height));
    const int perPage = perColumn * columns;

    // Which row of `rows` each cell of each line of the sheets shows (-1: none).
    std::vector<std::vector<int>> lines;
    for (int first = 0; first < int(rows.size()); first += perPage) {
        const int onPage = std::min(perPage, int(rows.size()) - first);
        // ORGANIZACAO 1 fills down the columns, other values fill across. With 10 per column, 3
        // columns and 14 labels, filling down needs 10 lines and filling across 5, the division
        // being rounded up.
        const int used = s.ORGANIZACAO == 1 ? std::min(perColumn, onPage) : (onPage + columns - 1) / columns;
        for (int line = 0; line < used; ++line) {
            std::vector<int> cells(std::size_t(columns), -1);
            for (int c = 0; c < columns; ++c) {
                const int at = s.ORGANIZACAO == 1 ? c * perColumn + line : line * columns + c;
                // Cells past the last label of the sheet keep -1 and print blank.
                if (at < onPage) cells[std::size_t(c)] = first + at;
            }
            lines.push_back(std::move(cells));
        }
    }

    std::size_t current = 0;
    // Record numbers start at 1. The line chosen here is the one BeforePrint fills in, and
    // returning false past the last line ends the detail.
    r.DataRecord = [&](int recNo) {
        current = std::size_t(recNo - 1);
        return current < lines.size();
    };
    report::Band& band = r.AddBand(report::BandType::Detail, "bandEtiqueta", height);
    const double nameTop = 8, priceTop = s.NOMEPRODUTO ? 40 : 8;
    // TOPO_CODIGO counts only when names are off; with names on, the code has its fixed place
    // under the name and price. The bars start 16 below the code: at a height of 100 and codeTop
    // 56 they run from 72 to 96.
    const double codeTop = s.NOMEPRODUTO ? 56 : s.TOPO_CODIGO;
    for (int c = 0; c < columns; ++c) {
        const double left = c * cell;
        if (divider) {
            auto& line = band.Add<report::Line>();
            line.SetBounds(left, 0, cell, 1);
        }
        // The column number in the name is how BeforePrint finds the control again, so both places
        // must build it the same way.
        auto& name = band.Add<report::Label>("nome" + IntToStr(c));
        name.SetBounds(left + 2, nameTop, cell - 4, 30);
        name.font.Size = s.NOMEPROD_FONTE;
        auto& price = band.Add<report::Label>("valor" + IntToStr(c));
        price.SetBounds(left + 2, priceTop, cell - 4, 16);
        price.font.Bold = true;
        auto& code = band.Add<report::Label>("codigo" + IntToStr(c));
        code.SetBounds(left + 2, codeTop, cell - 4, 14);
        auto& bars = band.Add<report::Barcode>("barras" + IntToStr(c));
        bars.Kind = report::Symbology::Interleaved2of5;
        // a reader needs a quiet zone on each side, and the next label's bars are near
        bars.SetBounds(left + cell * 0.08, codeTop + 16, cell * 0.84, std::max(10.0, height - codeTop - 20));
    }
    band.BeforePrint = [&](report::Band& b, bool& print) {
        print = current < lines.size();
        if (!print) return;
        for (int c = 0; c < columns; ++c) {
            const int at = lines[current][std::size_t(c)];
            // A blank cell goes through the same assignments with empty texts; skipping it would
            // leave the captions of the line before.
            const LabelRow empty;
            const LabelRow& row = at < 0 ? empty : rows[std::size_t(at)];
            static_cast<report::Label*>(b.Find("nome" + IntToStr(c)))->SetCaption(row.nome);
            static_cast<report::Label*>(b.Find("valor" + IntToStr(c)))->SetCaption(row.valor);
            static_cast<report::Label*>(b.Find("codigo" + IntToStr(c)))->SetCaption(row.codigo);
            auto* bars = static_cast<report::Barcode*>(b.Find("barras" + IntToStr(c)));
            bars->Caption = row.codigo;
            // Without a code there is nothing to encode, so the barcode is hidden, and shown again
            // when a later line has one.
            bars->Visible = !row.codigo.empty();
        }
    };
    return r.Prepare();
}

}  // namespace qk::operations
