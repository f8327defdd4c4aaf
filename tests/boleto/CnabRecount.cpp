/*
 * Reads CNAB files back as raw bytes and lists where their lengths, record types, sequence numbers
 * and totals disagree. The file checks first look at the total size and the final CR LF, then cut
 * the bytes into records and test each one. Problems are gathered as text instead of thrown, so
 * one run can report several, and an empty list means agreement. The 240 rules work on records
 * already in memory, which lets a test check lines it never wrote to disk, and the file version
 * adds the byte checks around them.
 */
#include "CnabRecount.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace qk::test {

namespace {
// Binary mode keeps CR LF as two bytes on every platform, which the size arithmetic relies on. A
// file that cannot be opened reads as empty.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream f(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
} // namespace

// A CR LF at the very end adds no empty record, since the next start is then the file size. A lone
// CR or LF is no separator here and stays inside its record, so a file with LF line ends comes
// back as a single record.
std::vector<std::string> CnabRecords(const std::filesystem::path& file) {
    const std::string bytes = ReadAll(file);
    std::vector<std::string> out;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        out.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

std::vector<std::string> Cnab400Recount(const std::filesystem::path& file, const Cnab400Shape& shape) {
    std::vector<std::string> problems;
    const std::string bytes = ReadAll(file);
    if (bytes.size() < 2 || bytes.substr(bytes.size() - 2) != "\r\n") problems.push_back("no CR LF at the end");
    // The header has its own length and the other records take 400 + 2 bytes. With a 400-byte
    // header and three more records the size is 402 + 3 x 402 = 1608. The first test keeps the
    // unsigned subtraction from wrapping on a short file.
    if (bytes.size() < shape.headerLength + 2 || (bytes.size() - shape.headerLength - 2) % 402 != 0)
        problems.push_back("size " + std::to_string(bytes.size()) + " is not a header and n x 402");
    const auto recs = CnabRecords(file);
    for (size_t i = 0; i < recs.size(); ++i) {
        const std::string& r = recs[i];
        const std::string n = std::to_string(i + 1);
        const size_t length = i == 0 ? shape.headerLength : 400;
        if (r.size() != length) {
            problems.push_back("record " + n + " has " + std::to_string(r.size()) + " bytes");
            // A record of the wrong length is skipped, because the substr at 394 below would throw
            // on a short one.
            continue;
        }
        if (r.find('\n') != std::string::npos || r.find('\r') != std::string::npos)
            problems.push_back("record " + n + " holds a line break");
        // The last record must carry its number whatever the shape says. A header is held to it
        // when it has the full 400 bytes, and the details when the shape says they are numbered.
        const bool numbered = i + 1 == recs.size() || (i == 0 ? length == 400 : shape.detailsNumbered);
        if (!numbered) continue;
        std::string seq = std::to_string(i + 1);
        seq = std::string(6 - seq.size(), '0') + seq;
        if (r.substr(394, 6) != seq) problems.push_back("record " + n + " numbered " + r.substr(394, 6));
    }
    if (recs.empty() || recs.front().rfind(shape.headerMark, 0) != 0) problems.push_back("no header first");
    // On an empty record substr(0, 1) gives an empty string, which is reported and does not throw.
    if (recs.empty() || recs.back().substr(0, 1) != "9") problems.push_back("no trailer last");
    return problems;
}

std::vector<std::string> Cnab240RecountRecords(const std::vector<std::string>& recs) {
    std::vector<std::string> problems;
    // Pads to six digits; the min stops the subtraction from wrapping when the number is longer
    // than that.
    auto six = [](size_t n) {
        std::string s = std::to_string(n);
        return std::string(6 - std::min<size_t>(6, s.size()), '0') + s;
    };
    for (size_t i = 0; i < recs.size(); ++i)
        if (recs[i].size() != 240)
            problems.push_back("record " + std::to_string(i + 1) + " has " + std::to_string(recs[i].size()) + " bytes");
    // Everything below indexes fixed positions and the last two records, so it needs full-length
    // records and at least the two headers and two trailers.
    if (!problems.empty() || recs.size() < 4) {
        if (recs.size() < 4) problems.push_back("fewer than 4 records");
        return problems;
    }
    const std::string bank = recs[0].substr(0, 3);
    const char types[] = {'0', '1'};
    for (int i = 0; i < 2; ++i)
        if (recs[i][7] != types[i]) problems.push_back("record " + std::to_string(i + 1) + " is not type " + types[i]);
    size_t n = 0;
    for (size_t i = 2; i + 2 < recs.size(); ++i) {
        const std::string& r = recs[i];
        ++n;
        if (r[7] != '3') problems.push_back("record " + std::to_string(i + 1) + " is not a detail");
        std::string seq = std::to_string(n);
        seq = std::string(5 - seq.size(), '0') + seq;
        if (r.substr(8, 5) != seq) problems.push_back("detail " + std::to_string(n) + " numbered " + r.substr(8, 5));
        if (r[13] < 'A' || r[13] > 'Z') problems.push_back("detail " + std::to_string(n) + " has no segment letter");
    }
    const std::string& lot = recs[recs.size() - 2];
    const std::string& file = recs.back();
    if (lot[7] != '5') problems.push_back("no batch trailer");
    if (file[7] != '9') problems.push_back("no file trailer");
    // The batch counts its details plus its own header and trailer, so five details give 000007,
    // while the file trailer below counts all nine records.
    if (lot.substr(17, 6) != six(n + 2)) problems.push_back("batch trailer counts " + lot.substr(17, 6));
    if (file.substr(17, 6) != "000001") problems.push_back("file trailer counts " + file.substr(17, 6) + " batches");
    if (file.substr(23, 6) != six(recs.size())) problems.push_back("file trailer counts " + file.substr(23, 6));
    for (size_t i = 0; i < recs.size(); ++i)
        if (recs[i].substr(0, 3) != bank) problems.push_back("record " + std::to_string(i + 1) + " of another bank");
    return problems;
}

std::vector<std::string> Cnab240Recount(const std::filesystem::path& file) {
    std::vector<std::string> problems;
    const std::string bytes = ReadAll(file);
    if (bytes.size() < 2 || bytes.substr(bytes.size() - 2) != "\r\n") problems.push_back("no CR LF at the end");
    // Each record takes 240 + 2 bytes. An empty file passes this test but is caught by the missing
    // CR LF and by the record count.
    if (bytes.size() % 242 != 0) problems.push_back("size " + std::to_string(bytes.size()) + " is not n x 242");
    for (auto& p : Cnab240RecountRecords(CnabRecords(file))) problems.push_back(p);
    return problems;
}

// Positions count from 1 and both ends are included, so At(r, 9, 14) is substr(8, 6). A range
// outside the record returns a marker text, so a comparison fails visibly where substr could
// throw.
std::string At(const std::string& record, int from, int to) {
    if (from < 1 || to > static_cast<int>(record.size()) || to < from) return "<out of range>";
    return record.substr(from - 1, to - from + 1);
}

} // namespace qk::test
