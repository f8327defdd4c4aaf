/*
 * Builds the pieces that printed documents have in common: text lines, the company and customer
 * blocks, rows of cells, the title band and the order of grouped detail rows. Nearly all text is
 * placed through AddText, and database values pass through FieldText, so a dataset without a row
 * prints blanks instead of failing. Positions are fixed offsets from the band's left and top
 * edges.
 */
#include "operations/PrintParts.h"

#include <filesystem>

#include "app/DM.h"
#include "app/Funcoes.h"
#include "platform/text/Format.h"

namespace qk::operations {

report::Label& AddText(report::Band& band, double left, double top, double width, const std::string& caption,
                       bool bold, report::Align align) {
    auto& l = band.Add<report::Label>();
    l.SetBounds(left, top, width, 14);
    l.Caption = caption;
    l.font.Bold = bold;
    l.align = align;
    return l;
}

std::string CompanyField(app::TDM& dm, const char* field) { return FieldText(dm.QRYUSUARIO, field); }

std::string CompanyNameLine(app::TDM& dm) {
    return Funcoes::FormatDocument(CompanyField(dm, "DOCUMENTO")) + " " + CompanyField(dm, "NOME");
}

std::string CompanyAddressLine(app::TDM& dm) {
    auto f = [&](const char* c) { return CompanyField(dm, c); };
    return f("ENDERECO") + ", " + f("ENDER_NUMERO") + " " + f("ENDER_COMPLEMENTO") + " - " + f("ENDER_BAIRRO") +
           " - " + f("NOME_CIDADE") + " / " + f("UF_CIDADE");
}

std::string FieldText(const db::Dataset& d, const char* field) {
    // Active is tested first, so a closed dataset is never asked whether it is empty or for a
    // field.
    return d.Active() && !d.IsEmpty() ? d.FieldByName(field).AsString() : std::string();
}

// The logo takes the left 110 pixels; the text starts at 120 and uses the rest of the width.
void AddCompanyBlock(report::Band& band, double w, app::TDM& dm, const std::string& logoFile) {
    auto& logo = band.Add<report::Image>("RLImageLOGO");
    logo.SetBounds(0, 0, 110, 70);
    LoadLogo(logo, logoFile);
    AddText(band, 120, 0, w - 120, CompanyNameLine(dm), true);
    AddText(band, 120, 16, w - 120, CompanyAddressLine(dm));
    AddText(band, 120, 32, w - 120,
            "Telefone: " + CompanyField(dm, "CONTATO_FONE1") + "    E-mail: " + CompanyField(dm, "CONTATO_EMAIL1"));
}

std::string MoneyText(qk::Money v) { return qk::FormatFloat("0,.00", v); }

void AddCells(report::Band& band, const std::vector<Cell>& cells, const std::vector<std::string>& captions, bool bold,
              double top) {
    // The cells decide how many labels are made: with three cells and two captions the third label
    // is blank, and captions beyond the last cell are ignored.
    for (std::size_t i = 0; i < cells.size(); ++i)
        AddText(band, cells[i].left, top, cells[i].width, i < captions.size() ? captions[i] : "", bold, cells[i].align);
}

void SetCaptions(report::Band& band, const std::vector<std::string>& captions) {
    std::size_t i = 0;
    // Controls that are not labels are passed over without using up a caption. When the captions
    // run out, the remaining labels keep their text.
    for (const auto& control : band.Controls())
        if (auto* label = dynamic_cast<report::Label*>(control.get()); label && i < captions.size())
            label->SetCaption(captions[i++]);
}

// For rows A, A, B grouped, the result is Header [0,2), Row 0, Row 1, Total [0,2), Header [2,3),
// Row 2, Total [2,3). No rows give no entries, grouped or not.
std::vector<GroupedEntry> GroupEntries(std::size_t rows, bool grouped,
                                       const std::function<bool(std::size_t, std::size_t)>& sameGroup) {
    std::vector<GroupedEntry> entries;
    for (std::size_t i = 0; i < rows;) {
        // Starting at i + 1 gives each group at least one row, so the outer loop always advances.
        // Candidates are compared with the group's first row, not with the one just before them.
        std::size_t j = i + 1;
        if (!grouped)
            j = rows;
        else
            while (j < rows && sameGroup(i, j)) ++j;
        if (grouped) entries.push_back({GroupedEntry::Header, i, j});
        for (std::size_t k = i; k < j; ++k) entries.push_back({GroupedEntry::Row, k, k + 1});
        if (grouped) entries.push_back({GroupedEntry::Total, i, j});
        i = j;
    }
    return entries;
}

void AddReportHeader(report::Report& r, app::TDM& dm, const std::string& title, const std::string& filterLine) {
    const double w = r.ClientWidthPx();
    // The height of 110 holds the logo down to 70, the title from 74 and the filter line from 92
    // to 106.
    report::Band& head = r.AddBand(report::BandType::Title, "bandHeader", 110);
    AddCompanyBlock(head, w, dm, {});
    AddText(head, 0, 74, w, title, true, report::Align::Center);
    AddText(head, 0, 92, w, filterLine).Name = "RLLabelFILTROS";
}

void AddCustomerBlock(report::Band& band, double top, double width, const db::Dataset& c, const std::string& city) {
    const double half = width / 2;
    AddText(band, 0, top, half, "Cliente: " + FieldText(c, "NOME"));
    AddText(band, half, top, half, "CNPJ/CPF: " + Funcoes::FormatDocument(FieldText(c, "DOCUMENTO")));
    AddText(band, 0, top + 16, half, "Telefone: " + FieldText(c, "CONTATO_FONE1") + " " + FieldText(c, "CONTATO_FONE2"));
    AddText(band, half, top + 16, half, "Endereço: " + FieldText(c, "ENDERECO"));
    AddText(band, 0, top + 32, half, "Cidade: " + city);
}

void LoadLogo(report::Image& image, const std::string& file) {
    image.Stretch = false;
    image.Center = true;
    image.Scaled = true;
    // With the error code, is_regular_file reports a path it cannot examine as false instead of
    // throwing, and the report goes on without a logo.
    std::error_code ec;
    if (!file.empty() && std::filesystem::is_regular_file(file, ec)) image.LoadFromFile(file);
}

}  // namespace qk::operations
