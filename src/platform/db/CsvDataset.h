#pragma once
// A memory dataset kept in a delimited text file: one line per row, the
// field names on the first line, a field in double quotes when it holds the
// delimiter, a quote or a line break (quotes inside doubled), lines ended by
// CR LF.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Dataset.h"

namespace qk::db {

class CsvDataset : public MemDataset {
public:
    using MemDataset::MemDataset;

    char Delimiter = ',';
    bool FirstLineAsFieldNames = true;

    // Opens the dataset with the file's rows. Declared fields take the
    // columns of their name (others are ignored; a missing one stays NULL);
    // without declared fields every column becomes a text field. A value
    // its field cannot hold raises DatasetError naming line and field.
    void LoadFromFile(const std::filesystem::path& path);
    // Every row, the one being edited as last posted; the old file stays
    // whole until the new one is complete.
    void SaveToFile(const std::filesystem::path& path) const;

    // The file's text for the rows, and the rows of a text.
    std::string SaveToText() const;
    void LoadFromText(std::string_view text);

protected:
    void InternalOpen() override;

private:
    std::string pending_;
    bool loading_ = false;
};

}  // namespace qk::db
