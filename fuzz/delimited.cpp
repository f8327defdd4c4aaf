// A delimited text: split into rows, and loaded as a table with declared
// fields and with every column as text.
#include "fuzz/FuzzInput.h"
#include "platform/db/CsvDataset.h"
#include "platform/text/Delimited.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = qk::fuzz::Text(data, size);
    for (char delimiter : {'|', ',', ';'}) {
        qk::fuzz::Refusing([&] {
            for (const auto& row : qk::ParseDelimitedRows(text, delimiter))
                qk::fuzz::Require(row.line >= 1, "a row starts on a line of the text");
        });
    }
    qk::db::CsvDataset declared("CDS", "F");
    declared.Delimiter = '|';
    declared.AddField("NUM", qk::db::FieldType::Integer);
    declared.AddField("NOME", qk::db::FieldType::String, 100);
    declared.AddField("VALOR", qk::db::FieldType::Money);
    qk::fuzz::Refusing([&] { declared.LoadFromText(text); });
    qk::db::CsvDataset plain("CDS", "F");
    qk::fuzz::Refusing([&] {
        plain.LoadFromText(text);
        plain.SaveToText();
    });
    return 0;
}
