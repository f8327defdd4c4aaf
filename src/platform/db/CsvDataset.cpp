/*
 * Turns the rows of a memory dataset into delimited text and back. Saving formats each data field
 * by its type and quotes it where needed. Loading parks the text in pending_, sets loading_ and
 * opens the dataset, so that the ordinary Open calls InternalOpen, which parses the text, maps its
 * columns to fields and appends the rows.
 */
#include "platform/db/CsvDataset.h"

#include <algorithm>
#include <stdexcept>

#include "platform/file/ReplacingFile.h"
#include "platform/text/Delimited.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk::db {

namespace {

// Exact, with the program's decimal comma and no trailing zeros beyond two.
std::string MoneyText(Money m) {
    // Four decimals are written first, then zeros are dropped while the comma is not third from
    // the end: "12,5000" becomes "12,50", and "12,3450" becomes "12,345".
    std::string s = FormatDecimalComma(m, 4);
    while (s.size() > 3 && s.back() == '0' && s[s.size() - 3] != ',') s.pop_back();
    return s;
}

std::string FieldText(const Field& f, const Value& v) {
    if (v.IsNull()) return {};
    switch (f.DataType) {
        case FieldType::Money: return MoneyText(v.AsMoney());
        case FieldType::Float: return FloatToStr(v.AsDouble());
        default: return v.AsString();
    }
}

}  // namespace

// Calculated and lookup fields are left out, since only data fields are written. Rows come from
// rows_, so a row still being inserted is missing and deleted rows are gone.
std::string CsvDataset::SaveToText() const {
    const auto fields = DataFields();
    std::string out;
    auto line = [&](auto&& textOf) {
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i) out += Delimiter;
            const std::string text = textOf(i);
            // a line of one empty field would read as no line
            out += fields.size() == 1 && text.empty() ? "\"\"" : QuoteDelimited(text, Delimiter);
        }
        out += "\r\n";
    };
    if (FirstLineAsFieldNames) line([&](size_t i) { return fields[i]->FieldName; });
    for (const Row& row : rows_)
        line([&](size_t i) { return FieldText(*fields[i], row.values.at(size_t(fields[i]->Index()))); });
    return out;
}

void CsvDataset::SaveToFile(const std::filesystem::path& path) const {
    // Without the Commit at the end the new text does not take the old file's place.
    ReplacingFile file(path);
    file.Write(SaveToText());
    file.Commit();
}

void CsvDataset::LoadFromFile(const std::filesystem::path& path) {
    const std::string text = ReadWholeFile(path, kDelimitedFileLimit);
    try {
        LoadFromText(text);
    } catch (const DatasetError& e) {
        // Only the loading is wrapped, to put the file's path before a message that already names
        // line and field.
        throw DatasetError("Arquivo \"" + path.string() + "\": " + e.what());
    }
}

void CsvDataset::LoadFromText(std::string_view text) {
    // Open returns at once on an active dataset, so without this Close the new text would never be
    // read.
    Close();
    pending_ = std::string(text);
    loading_ = true;
    try {
        Open();
    } catch (...) {
        loading_ = false;
        pending_.clear();
        Close();
        throw;
    }
    loading_ = false;
    pending_.clear();
}

void CsvDataset::InternalOpen() {
    // The flag, and not an empty pending_, tells the two uses apart, because loading an empty text
    // is also valid and gives no rows.
    if (!loading_) return;  // CreateDataset: an empty table of the declared fields
    std::vector<DelimitedRow> lines;
    try {
        lines = ParseDelimitedRows(pending_, Delimiter);
    } catch (const DelimitedError& e) {
        throw DatasetError(e.what());
    }
    if (lines.empty()) return;
    std::vector<std::string> names;
    size_t first = 0;
    if (FirstLineAsFieldNames) {
        names = lines[0].fields;
        first = 1;
        // Names of only blanks and control characters: rows of no field,
        // which would save as empty lines.
        if (std::all_of(names.begin(), names.end(), [](const std::string& n) { return TrimView(n).empty(); }))
            throw DatasetError("Linha " + std::to_string(lines[0].line) + ": o cabeçalho não traz nenhum nome de campo.");
    } else {
        for (auto* f : DataFields()) names.push_back(f->FieldName);
    }
    std::vector<int> map;  // column -> field index, -1 when no field takes it
    // With fields A and B declared, the header "A,X,B" gives the map 0, -1, 1, so X is skipped.
    // Without declared fields each new name creates a text field, and a repeated or blank name is
    // skipped.
    if (HasPersistentFields()) {
        for (const auto& n : names) {
            Field* f = FindField(Trim(n));
            map.push_back(f && f->Kind == FieldKind::Data ? f->Index() : -1);
        }
    } else {
        for (const auto& n : names) {
            const std::string name = Trim(n);
            map.push_back(name.empty() || FindField(name) ? -1
                                                          : AddSourceField(name, FieldType::String, 0, false).Index());
        }
    }
    for (size_t l = first; l < lines.size(); ++l) {
        // Every value starts out null, so a short line leaves its remaining fields null; values
        // beyond the header's columns are ignored.
        std::vector<Value> values(static_cast<size_t>(FieldCount()));
        const std::vector<std::string>& row = lines[l].fields;
        for (size_t c = 0; c < row.size() && c < map.size(); ++c) {
            if (map[c] < 0) continue;
            const Field& f = Fields(map[c]);
            try {
                values[size_t(map[c])] = CoerceTo(f.DataType, Value(row[c]));
            } catch (const std::exception& e) {
                // The line number is the one kept with the parsed row; l counts rows and would not
                // serve for a field that spans several lines.
                throw DatasetError("Linha " + std::to_string(lines[l].line) + ", campo " + f.FieldName + ": " +
                                   e.what());
            }
        }
        AppendLoadedRow(std::move(values));
    }
}

}  // namespace qk::db
