#pragma once
// An outside judge of a CNAB file: it reads the bytes alone, knowing nothing
// of the writer, and recounts what the records claim.

#include <filesystem>
#include <string>
#include <vector>

namespace qk::test {

// The records of the file as bytes, without their CR LF.
std::vector<std::string> CnabRecords(const std::filesystem::path& file);

// Every way the file departs from CNAB 400: records of exactly 400 bytes each
// ended by CR LF, a header "0" first and a trailer "9" last, and sequence
// numbers at 395-400 running 1, 2, 3 ... Empty when the file holds.
std::vector<std::string> Cnab400Recount(const std::filesystem::path& file);

// The bytes at 1-based positions [from, to] of a record.
std::string At(const std::string& record, int from, int to);

} // namespace qk::test
