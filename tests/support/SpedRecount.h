#pragma once
// An outside judge of a SPED text file: it reads the bytes alone, knowing
// nothing of the writer, and recounts what the file's control registers
// claim.

#include <filesystem>
#include <string>
#include <vector>

namespace qk::test {

// Every way the file departs from the SPED rules: lines ended by CR LF and
// opened and closed by "|", each block opened by its X001 and closed by its
// X990 with the block's line count, one 9900 line per register code with the
// count of its lines, 9990 with block 9's lines, and a last 9999 with the
// file's; and, for the registers whose layout it knows, the number of fields
// under the file's layout version and period, dates as ddmmyyyy and the
// decimal places of fixed-place fields. Empty when the file holds.
std::vector<std::string> SpedRecount(const std::filesystem::path& file);

// The PIS/Pasep and Cofins assessment of an EFD-Contribuições file worked out
// again from its lines by the layout's field rules: each contribution line
// (M210/M610) from its base and rate, one line per code and rate; each credit
// (M100/M500) from its base and rate and what it deducts; the consolidation
// (M200/M600) from them, non-cumulative codes (01 to 04, 32, 71) and
// cumulative ones (31, 51 to 54, 72) apart; and the payments (M205/M605) by
// the consolidation's field 08 or 12; and, in a regime that takes credit,
// the entries' items of every credit code (50 to 56, 60 to 66) in the credit
// details of their code, each credit's base the sum of its details, its type
// telling the revenue and whether presumed. Empty when the file holds.
std::vector<std::string> EpcAssessmentRecount(const std::filesystem::path& file);

// Every block whose X001 does not say what it holds: 0 when registers lie
// between it and its X990, 1 when none do. Empty when the file holds.
std::vector<std::string> SpedBlockIndicators(const std::filesystem::path& file);

// The lines of a SPED file, without their line breaks.
std::vector<std::string> SpedLines(const std::filesystem::path& file);

}  // namespace qk::test
