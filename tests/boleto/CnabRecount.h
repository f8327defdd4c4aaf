#pragma once
// An outside judge of a CNAB file: it reads the bytes alone, knowing nothing
// of the writer, and recounts what the records claim.

#include <filesystem>
#include <string>
#include <vector>

namespace qk::test {

// The records of the file as bytes, without their CR LF.
std::vector<std::string> CnabRecords(const std::filesystem::path& file);

// Where a bank's CNAB 400 file departs from the standard one: a header of its
// own length and mark, details not numbered (the trailer still counts them).
struct Cnab400Shape {
    size_t headerLength = 400;
    std::string headerMark = "0";
    bool detailsNumbered = true;
};

// Every way the file departs from CNAB 400: records of exactly 400 bytes each
// ended by CR LF, a header "0" first and a trailer "9" last, and sequence
// numbers at 395-400 running 1, 2, 3 ... Empty when the file holds.
std::vector<std::string> Cnab400Recount(const std::filesystem::path& file, const Cnab400Shape& shape = {});

// The same for CNAB 240: records of 240 bytes ended by CR LF; a file header
// "0", one batch of header "1", details "3" numbered 1, 2, 3 ... at 9-13 with a
// segment letter at 14, and trailer "5" counting its records, then the file
// trailer "9" counting one batch and every record.
std::vector<std::string> Cnab240Recount(const std::filesystem::path& file);
std::vector<std::string> Cnab240RecountRecords(const std::vector<std::string>& records);

// The bytes at 1-based positions [from, to] of a record.
std::string At(const std::string& record, int from, int to);

} // namespace qk::test
