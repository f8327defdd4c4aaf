// A CNAB 400 return of 10,000 details read through the file path a user takes.

#include "BenchBoleto.h"
#include "boleto/Boleto.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <unistd.h>

using namespace qk;
using namespace qk::boleto;

namespace {
// A record of blanks with texts put at 1-based positions.
struct Line {
    // The record itself. Its length is the width of the layout, 400 or 240, as long as each text
    // put in it ends inside that width.
    std::string s;
    // What no Put reaches stays blank, so a field left out of a recipe reads as spaces, not zeros;
    // recipes that want zeros put them with Num(0, n).
    explicit Line(size_t n) : s(n, ' ') {}
    // Overwrites in place, so a later Put wins over an earlier one at the same columns, and
    // several recipes lean on that order. Six digits put at 395 fill 395 to 400 exactly. A text
    // that runs past the end would lengthen the record instead of being cut, and position 0 would
    // make replace throw. It returns the record so that calls chain, on a temporary too, provided
    // .s is read in the same expression.
    Line& Put(size_t pos, const std::string& text) {
        s.replace(pos - 1, text.size(), text);
        return *this;
    }
};
// Pads with zeros on the left: Num(42, 7) is 0000042. v must not be negative and must fit in n
// digits; a longer one makes n - t.size() wrap round, as it is unsigned, and the string
// constructor throws. The 14-digit CNPJs passed here need a long of 64 bits.
std::string Num(long v, size_t n) {
    std::string t = std::to_string(v);
    return std::string(n - t.size(), '0') + t;
}
} // namespace

// The file is written once, ahead of the timed loop; each pass then pays for reading it from its
// path as well as for parsing it.
static void BM_LerRetornoMercantil(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("bench_retorno_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "retorno.ret";
    {
        // The block ends the stream's life, so the file is flushed and closed before LerRetorno
        // opens it. Binary mode keeps \r\n as exactly two bytes.
        std::ofstream f(path, std::ios::binary);
        // The header repeats the beneficiary that ConfigureBenchBoleto sets: its code 555 in
        // twenty digits fills 27 to 46, right before the name at 47. It is record 1, hence 000001
        // at 395.
        f << Line(400).Put(1, "02RETORNO01COBRANCA").Put(27, Num(555, 20)).Put(47, "MERCADO DE BANCADA")
                 .Put(77, "389BANCO MERCANTIL").Put(95, "101226").Put(109, "00042").Put(380, "111226")
                 .Put(395, "000001").s
          << "\r\n";
        // An even i gives occurrence 02 at 109, an odd one 06. The text at 26 is the beneficiary's
        // branch, account and digit, 987, 12345 and 6, in widths of 4, 10 and 1. The amount grows
        // by one with i, so title 3 has 0000000123453 at 153 and again at 254. As the header is
        // record 1, detail i is record i + 2.
        for (int i = 0; i < state.range(0); ++i) {
            // CP1252 accents in the texts, as a bank writes them
            f << Line(400).Put(1, "102" + Num(11222333000181, 14)).Put(26, "0987" "0000012345" "6")
                     .Put(41, "JOS\xC9 " + std::to_string(i)).Put(71, Num(i % 999999 + 1, 6)).Put(83, "09")
                     .Put(109, i % 2 ? "06" : "02").Put(111, "101226").Put(117, "NF-" + std::to_string(i))
                     .Put(147, "150127").Put(153, Num(123450 + i, 13)).Put(166, "3890456")
                     .Put(176, Num(250, 13)).Put(254, Num(123450 + i, 13)).Put(296, "111226")
                     .Put(395, Num(i + 2, 6)).s
              << "\r\n";
        }
        // With 10,000 details, numbered 2 to 10001, the trailer is record 10002.
        f << Line(400).Put(1, "9").Put(395, Num(state.range(0) + 2, 6)).s << "\r\n";
    }
    // One boleto, configured once, serves the whole loop, so from the second pass on LerRetorno is
    // called on an object that has already read the file.
    TQkBoleto b;
    ConfigureBenchBoleto(b);
    for (auto _ : state) {
        b.LerRetorno(path);
        benchmark::DoNotOptimize(b.ListadeBoletos().size());
    }
    // Taken before the folder goes, since remove_all deletes the file. 10,002 records of 400
    // characters, each with two bytes of line end, make 4,020,804 bytes, a file_MB of about 4.02.
    const auto bytes = std::filesystem::file_size(path);
    std::filesystem::remove_all(dir);
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    // Both sizes are plain counters, with no flag, so they are shown as they stand and not divided
    // by time or passes.
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    // On Linux ru_maxrss is in kilobytes, hence the 1e3 for megabytes. It is the highest mark of
    // the whole process so far, so benchmarks run earlier in the same binary, and the writing of
    // the file above, count in it too.
    state.counters["peak_rss_MB"] = static_cast<double>(u.ru_maxrss) / 1e3;
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The titles of a pass in millions, which the flags turn into the time for one: at 50 ms a
    // pass, 0.01 / 0.05 is 0.2, and its inverse is 5 µs.
    state.counters["us_per_title"] = benchmark::Counter(static_cast<double>(state.range(0)) / 1e6,
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_LerRetornoMercantil)->Arg(10000)->Unit(benchmark::kMillisecond);

// Returns of 10,000 titles of the second group's banks: the header, the
// details the bank writes for each title, the trailers.
namespace {
// One bank's return as data for BM_LerRetornoBanco, which writes what header, detail and trailer
// give, in that order. The members are plain function pointers, so the lambdas below can capture
// nothing: what changes comes in as i and seq, and the rest is written out in them.
struct RetornoBanco {
    // The key passed to ConfigureBenchBank, so the negative kBenchCresolSCRS is valid here; it
    // also goes into the name of the folder.
    int banco;
    size_t length;
    // A CNAB 240 recipe gives two records here, the file's header and the batch's, joined by \r\n.
    // There is no line end after the last one, as the writer adds it.
    std::string (*header)();
    // seq comes in as the last record number used. A recipe raises it before each line it numbers
    // and leaves it at the last number written, from which the next title goes on.
    std::vector<std::string> (*detail)(int i, int& seq); // the lines of one title
    // Gets the last number a detail used. A CNAB 400 trailer writes seq + 1: after 10,000 titles
    // of one record each, seq is 10001 and the trailer 10002.
    std::string (*trailer)(int seq);
    // Left null, the beneficiary stays as ConfigureBenchBank made it; otherwise this runs after
    // that call and overrides single fields.
    void (*cedente)(TQkCedente&) = nullptr; // what the bank's header names beyond the benchmarks' beneficiary
};

// The header repeats what ConfigureBenchBank sets for bank 748, the code 12345 and then the CNPJ,
// from 27 to 45. Its date at 95 has eight digits with the year first, while the detail's dates at
// 111 and 147 have six with the day first.
const RetornoBanco kSicredi400{748, 400,
    [] { return Line(400).Put(1, "02RETORNO01COBRANCA").Put(27, "12345" "11222333000181").Put(77, "748SICREDI")
                    .Put(95, "20261211").Put(111, Num(42, 7)).Put(395, "000001").s; },
    [](int i, int& seq) {
        // The number at 48 has nine characters: 26, 2, the index in five digits and a closing 0,
        // so i = 7 gives 262000070. It counts from 00000, unlike the recipes that add 1 to the
        // index.
        return std::vector<std::string>{Line(400).Put(1, "1").Put(14, "1").Put(48, "26" "2" + Num(i % 99999, 5) + "0")
            .Put(109, i % 2 ? "06" : "02").Put(111, "111226").Put(117, "NF-" + std::to_string(i)).Put(147, "151226")
            .Put(153, Num(123450 + i, 13)).Put(175, "A").Put(254, Num(123450 + i, 13)).Put(319, "00")
            .Put(329, "20261214").Put(395, Num(++seq, 6)).s};
    },
    [](int seq) { return Line(400).Put(1, "92748").Put(395, Num(seq + 1, 6)).s; }};

// Two headers in one string. From 53 the first has the branch 00123, its digit 4 and the code
// 123456, which are the values ConfigureBenchBank sets for bank 104. The amounts, dates and texts
// of the segments are put here and not by SegmentosTU, which fills fewer fields.
const RetornoBanco kCaixa240{104, 240,
    [] { return Line(240).Put(1, "10400000").Put(18, "2" "11222333000181").Put(53, "00123" "4" "123456")
                    .Put(73, "MERCADO DE BANCADA").Put(143, "2" "11122026").Put(158, Num(42, 6)).Put(164, "050").s
                + "\r\n" + Line(240).Put(1, "10400011T01").Put(18, "2" + Num(11222333000181, 15)).Put(192, "11122026").s; },
    [](int i, int& seq) {
        // Worked out once, so that both segments of a title carry the same occurrence.
        const std::string occ = i % 2 ? "06" : "02";
        // The braces matter: a braced list is evaluated from left to right, so T takes its number
        // before U, 2 and 3 for the first title. As arguments of a plain function call the two
        // ++seq would have no fixed order. The remainder by 100000 keeps the number within its
        // five places, since Num throws on a sixth digit.
        std::vector<std::string> v{
            Line(240).Put(1, "10400013").Put(9, Num(++seq % 100000, 5)).Put(14, "T").Put(16, occ).Put(40, "24")
                .Put(42, Num(i + 1, 15)).Put(59, "NF-" + std::to_string(i)).Put(74, "15122026").Put(82, Num(123450 + i, 15))
                .Put(97, "000").Put(106, "NF-" + std::to_string(i)).Put(133, "2").Put(134, Num(11222333000181, 15))
                .Put(149, "JOS\xC9 " + std::to_string(i)).Put(199, Num(190, 15)).Put(214, "0302").s,
            Line(240).Put(1, "10400013").Put(9, Num(++seq % 100000, 5)).Put(14, "U").Put(16, occ)
                .Put(78, Num(123450 + i, 15)).Put(93, Num(123450 + i, 15)).Put(138, "11122026" "14122026").s};
        return v;
    },
    [](int seq) { return Line(240).Put(1, "10400015").Put(18, Num(seq + 2, 6)).s + "\r\n" +
                         Line(240).Put(1, "10499999").Put(18, "000001").Put(24, Num(seq + 4, 6)).s; }};

// The CNAB 400 detail of Bradesco, Banco do Brasil and Banco da Amazônia from
// position 107 (carteira, occurrence, dates, amounts) to the sequence.
Line& Detalhe400Fim(Line& l, int i, int seq) {
    // These are puts into the caller's record, which is returned, so a caller can still override a
    // field afterwards. seq is written as given, which is why callers pass ++seq. At 176 two
    // amounts of thirteen digits run to 201, the second of them zero. An occurrence 06 has a date
    // at 296, an 02 six zeros. The title's number, the branch and the reasons are left to the
    // caller, as their columns differ by bank.
    return l.Put(107, "09").Put(109, i % 2 ? "06" : "02").Put(111, "101226").Put(117, "NF-" + std::to_string(i))
        .Put(147, "150127").Put(153, Num(123450 + i, 13)).Put(176, Num(250, 13) + Num(0, 13))
        .Put(215, Num(0, 78)).Put(296, i % 2 ? "111226" : "000000").Put(395, Num(seq, 6));
}

// Segments T and U of a CNAB 240 return: `t` puts the bank's own fields of T.
std::vector<std::string> SegmentosTU(int banco, int i, int& seq, Line& (*t)(Line&, int)) {
    // Three digits whatever the bank: 1 becomes 001, and its segments open with 00100013.
    const std::string b = Num(banco, 3), occ = i % 2 ? "06" : "02";
    // T is a named variable because t takes a reference that it changes and returns.
    Line segT(240);
    // The fields common to the banks go in first and those of t after them, so t wins wherever the
    // two overlap. T's number is drawn in this statement, ahead of U's in the next.
    segT.Put(1, b + "00013").Put(9, Num(++seq % 100000, 5)).Put(14, "T").Put(16, occ).Put(59, "NF-" + std::to_string(i))
        .Put(74, "15012027").Put(82, Num(123450 + i, 15)).Put(106, "SN-" + std::to_string(i)).Put(199, Num(250, 15));
    // In U the 120 zeros cover 18 to 137 and the amount at 78 goes over them; put the other way
    // round, the zeros would erase it. The date at 138 is followed by eight more zeros, up to 153.
    std::vector<std::string> v{t(segT, i).s,
                               Line(240).Put(1, b + "00013").Put(9, Num(++seq % 100000, 5)).Put(14, "U").Put(16, occ)
                                   .Put(18, Num(0, 120)).Put(78, Num(123450 + i, 15)).Put(138, "10122026" "00000000").s};
    return v;
}

std::string Trailers240(int banco, int seq) {
    // Two records, the batch's trailer and then the file's: for bank 1 they open with 00100015 and
    // 00199999. The line end between them is written here, the one after the second by the caller
    // that writes the file.
    return Line(240).Put(1, Num(banco, 3) + "00015").Put(18, Num(seq + 2, 6)).s + "\r\n" +
           Line(240).Put(1, Num(banco, 3) + "99999").Put(18, "000001").Put(24, Num(seq + 4, 6)).s;
}

// ConfigureBenchBank leaves the code of these banks at 123456, while the CNAB 400 headers used
// with this function carry 123456789 in twenty digits at 27.
void CedenteBradesco(TQkCedente& c) { c.CodigoCedente = "123456789"; }
// The header of kAmazonia240 carries the same number, padded to twenty digits, from 33 to 52.
void CedenteAmazonia(TQkCedente& c) { c.Convenio = "1234"; }

// Cresol SC/RS, Uniprime Norte and the CNAB 400 MoneyPlus below take function pointers from this
// object, so it has to stay above them, and a change to its detail or trailer changes the files of
// those three as well.
const RetornoBanco kBradesco400{237, 400,
    [] { return Line(400).Put(1, "02RETORNO01COBRANCA").Put(27, Num(123456789, 20)).Put(47, "MERCADO DE BANCADA")
                    .Put(77, "237BRADESCO").Put(95, "101226").Put(109, "00042").Put(380, "111226").Put(395, "000001").s; },
    [](int i, int& seq) {
        // The sixteen characters at 22 are 009, a blank, the branch 0123, the account 0012345 and
        // its digit 6; they end at 37, just before the text at 38. The number at 71 has eleven
        // digits and runs to 81.
        Line l(400);
        l.Put(1, "102" + Num(11222333000181, 14)).Put(22, "009 012300123456").Put(38, "SN-" + std::to_string(i))
            .Put(71, Num(i % 99999 + 1, 11)).Put(166, "2370456").Put(319, "00");
        // The columns shared with other banks come from Detalhe400Fim. seq is raised once, since a
        // title is one record here.
        return std::vector<std::string>{Detalhe400Fim(l, i, ++seq).s};
    },
    [](int seq) { return Line(400).Put(1, "9201237").Put(395, Num(seq + 1, 6)).s; }, &CedenteBradesco};

// Cresol SC/RS reads Bradesco's file, its company code being the convênio.
const RetornoBanco kCresolSCRS400{kBenchCresolSCRS, 400, kBradesco400.header, kBradesco400.detail, kBradesco400.trailer,
                                  [](TQkCedente& c) { c.Convenio = "123456789"; }};

// Uniprime Norte do Paraná: Bradesco's details under its own header.
const RetornoBanco kUniprimeNortePR400{84, 400,
    [] { return Line(400).Put(1, "02RETORNO01COBRANCA").Put(27, Num(123456789, 20)).Put(47, "MERCADO DE BANCADA")
                    .Put(77, "084UNIPRIME").Put(95, "101226").Put(109, "00042").Put(380, "111226").Put(395, "000001").s; },
    kBradesco400.detail, kBradesco400.trailer, &CedenteBradesco};

// Bradesco MoneyPlus: Bradesco's details under its own header.
const RetornoBanco kMoneyPlus400{274, 400,
    [] { return Line(400).Put(1, "02RETORNO01COBRANCA").Put(27, Num(123456789, 20)).Put(47, "MERCADO DE BANCADA")
                    .Put(77, "274MONEYPLUS").Put(95, "101226").Put(109, "00042").Put(380, "111226").Put(395, "000001").s; },
    kBradesco400.detail, kBradesco400.trailer, &CedenteBradesco};

// Daycoval: the company code in the header, the nosso número at 63.
const RetornoBanco kDaycoval400{707, 400,
    [] { return Line(400).Put(1, "02RETORNO01COBRANCA").Put(27, Num(123456, 20)).Put(47, "MERCADO DE BANCADA")
                    .Put(77, "707BANCO DAYCOVAL").Put(95, "101226").Put(109, "00042").Put(395, "000001").s; },
    [](int i, int& seq) {
        // This detail has no branch or account: 18 to 37 stay blank. The number takes ten digits,
        // 63 to 72, and Detalhe400Fim adds its columns from 107 on.
        Line l(400);
        l.Put(1, "102" + Num(11222333000181, 14)).Put(38, "SN-" + std::to_string(i)).Put(63, Num(i % 99999 + 1, 10));
        return std::vector<std::string>{Detalhe400Fim(l, i, ++seq).s};
    },
    [](int seq) { return Line(400).Put(1, "9").Put(395, Num(seq + 1, 6)).s; }};

// The text at 18 fills each column up to 72: 2, the CNPJ, twenty zeros, the branch 00123 with its
// digit 4, the account in twelve digits with its digit 6, and a blank. A character more or less in
// one part would move the parts after it out of their columns.
const RetornoBanco kBradesco240{237, 240,
    [] { return Line(240).Put(1, "23700000").Put(18, "2" "11222333000181" + Num(0, 20) + "00123" "4" "000000012345" "6" " ")
                    .Put(73, "MERCADO DE BANCADA").Put(103, "BRADESCO").Put(143, "2" "10122026" "090807" "000043" "084").s
                + "\r\n" + Line(240).Put(1, "23700011T01").Put(14, "042").s; },
    [](int i, int& seq) {
        // The return type has to be spelled out: without -> Line& the lambda would return a copy
        // and no longer convert to the pointer that SegmentosTU takes.
        return SegmentosTU(237, i, seq, [](Line& t, int n) -> Line& {
            // n is the index of the title. The nineteen characters at 18 end at 36, and the number
            // in eleven digits fills 46 to 56, clear of the 1 at 58.
            return t.Put(18, "0012340000000123456").Put(39, "09").Put(46, Num(n % 99999 + 1, 11)).Put(58, "1")
                .Put(97, "23700456").Put(214, "00");
        });
    },
    [](int seq) { return Trailers240(237, seq); }, &CedenteBradesco};

// Bradesco MoneyPlus: Bradesco's CNAB 240 file under its number and name.
const RetornoBanco kMoneyPlus240{274, 240,
    [] { return Line(240).Put(1, "27400000").Put(18, "2" "11222333000181" + Num(0, 20) + "00123" "4" "000000012345" "6" " ")
                    .Put(73, "MERCADO DE BANCADA").Put(103, "MONEYPLUS").Put(143, "2" "10122026" "090807" "000043" "084").s
                + "\r\n" + Line(240).Put(1, "27400011T01").Put(14, "042").s; },
    [](int i, int& seq) {
        // The same columns as in kBradesco240, written out again because the bank, 274, is fixed
        // in the call and a lambda without captures cannot be given another.
        return SegmentosTU(274, i, seq, [](Line& t, int n) -> Line& {
            // The text at 97 keeps 237 in front, as in Bradesco's own file, although the segment
            // itself opens with 274.
            return t.Put(18, "0012340000000123456").Put(39, "09").Put(46, Num(n % 99999 + 1, 11)).Put(58, "1")
                .Put(97, "23700456").Put(214, "00");
        });
    },
    [](int seq) { return Trailers240(274, seq); }, &CedenteBradesco};

// Banco do Brasil, a seven-digit convênio: the detail that starts with "7".
const RetornoBanco kBancoDoBrasil400{1, 400,
    [] { return Line(400).Put(1, "02RETORNO01COBRANCA").Put(27, "01234" "000123456" "000000").Put(47, "MERCADO DE BANCADA")
                    .Put(77, "001BANCO DO BRASIL" "101226" "0000042").Put(150, "1234567").Put(395, "000001").s; },
    [](int i, int& seq) {
        // The opening text fills 1 to 38: 702, the CNPJ, the branch 0123 with its digit 4, the
        // account 00012345 with its digit 6, and the convênio 1234567. At 64 the convênio comes
        // again, joined to the title's number in ten digits: title 0 gives 12345670000000001, up
        // to 80.
        Line l(400);
        l.Put(1, "702" + Num(11222333000181, 14) + "0123400012345" "6" "1234567").Put(39, "SN-" + std::to_string(i))
            .Put(64, "1234567" + Num(i % 99999 + 1, 10)).Put(87, "00");
        // Detalhe400Fim writes 09 at 107, so the 17 has to go in after it; the other way round the
        // record would keep 09.
        Detalhe400Fim(l, i, ++seq).Put(107, "17");
        return std::vector<std::string>{l.s};
    },
    [](int seq) { return Line(400).Put(1, "9201001").Put(395, Num(seq + 1, 6)).s; }};

// Banco do Brasil's CNAB 240, a seven-digit convênio: the nosso número at 45.
const RetornoBanco kBancoDoBrasil240{1, 240,
    [] { return Line(240).Put(1, "00100000").Put(18, "2" "11222333000181" "001234567" "0014" "17").Put(53, "00123" "4")
                    .Put(59, "000000012345" "6").Put(73, "MERCADO DE BANCADA").Put(103, "BANCO DO BRASIL")
                    .Put(143, "2" "10122026" "090807" "000043" "030").s
                + "\r\n" + Line(240).Put(1, "00100011T01").Put(14, "020").s; },
    [](int i, int& seq) {
        // The seventeen digits at 38 are the convênio, 38 to 44, and the number, 45 to 54. The
        // 08A3 at 214 does not depend on n, so even and odd titles carry it alike.
        return SegmentosTU(1, i, seq, [](Line& t, int n) -> Line& {
            return t.Put(38, "1234567" + Num(n % 99999 + 1, 10)).Put(58, "7").Put(214, "08A3");
        });
    },
    [](int seq) { return Trailers240(1, seq); }};

// Banestes: the document in its first detail, species and reasons in each line.
const RetornoBanco kBanestes400{21, 400,
    [] { return Line(400).Put(1, "02RETORNO01COBRANCA").Put(27, "00000012345").Put(47, "MERCADO DE BANCADA")
                    .Put(77, "021BANESTES").Put(95, "101226").Put(395, "000001").s; },
    [](int i, int& seq) {
        // Detalhe400Fim does not fit this record: the amount has ten digits at 156, where that
        // function puts thirteen at 153. Both end at 165, and here 153 to 155 stay blank.
        Line l(400);
        l.Put(1, "102" + Num(11222333000181, 14)).Put(38, "SN-" + std::to_string(i)).Put(63, Num(i % 99999 + 1, 8))
            .Put(108, "1").Put(109, i % 2 ? "06" : "02").Put(111, "101226").Put(117, "NF-" + std::to_string(i))
            .Put(147, "150127").Put(156, Num(123450 + i, 10)).Put(174, "21").Put(176, Num(250, 13))
            .Put(215, Num(0, 78)).Put(319, "03").Put(395, Num(++seq, 6));
        return std::vector<std::string>{l.s};
    },
    [](int seq) { return Line(400).Put(1, "9").Put(395, Num(seq + 1, 6)).s; }};

// The first header has no branch: the account stands alone in twelve digits, 59 to 70, and the
// places from 33 to 58 are blank.
const RetornoBanco kBanestes240{21, 240,
    [] { return Line(240).Put(1, "02100000").Put(18, "2" "11222333000181").Put(59, "000000012345")
                    .Put(73, "MERCADO DE BANCADA").Put(103, "BANESTES").Put(143, "2" "10122026" "090807" "000043").s
                + "\r\n" + Line(240).Put(1, "02100011T01").Put(14, "040").s; },
    [](int i, int& seq) {
        // The number has eight digits, 38 to 45. The two codes, 01 and 02, stand apart at 214 and
        // 222 with blanks between them, and both go into even and odd titles.
        return SegmentosTU(21, i, seq, [](Line& t, int n) -> Line& {
            return t.Put(38, Num(n % 99999 + 1, 8)).Put(58, "1").Put(133, "2" + Num(11222333000181, 15))
                .Put(214, "01").Put(222, "02");
        });
    },
    [](int seq) { return Trailers240(21, seq); }};

// From 18 to 72 the first header is built as in kBradesco240, except that the twenty places from
// 33 hold 1234 padded with zeros instead of zeros alone.
const RetornoBanco kAmazonia240{3, 240,
    [] { return Line(240).Put(1, "00300000").Put(18, "2" "11222333000181" + Num(1234, 20) + "00123" "4" "000000012345" "6" " ")
                    .Put(73, "MERCADO DE BANCADA").Put(103, "BANCO DA AMAZONIA").Put(143, "2" "10122026" "090807" "000043").s
                + "\r\n" + Line(240).Put(1, "00300011T01").Put(14, "047").s; },
    [](int i, int& seq) {
        // Sixteen digits, padded with zeros, hold the number from 38 to 53. No reason is put at
        // 214, so that place stays blank for this bank.
        return SegmentosTU(3, i, seq, [](Line& t, int n) -> Line& {
            return t.Put(38, Num(n % 99999 + 1, 16)).Put(58, "2");
        });
    },
    [](int seq) { return Trailers240(3, seq); }, &CedenteAmazonia};

// The number at 77 is 353, while the trailer and the recipe's key have 33. The 042 at 392 ends at
// 394, right before the record's sequence.
const RetornoBanco kSantander400{33, 400,
    [] { return Line(400).Put(1, "02RETORNO01COBRANCA").Put(47, "MERCADO DE BANCADA").Put(77, "353SANTANDER")
                    .Put(95, "101226").Put(109, "000123456").Put(392, "042").Put(395, "000001").s; },
    [](int i, int& seq) {
        // Even titles are 03 here, not 02, and bring 03001   008 at 135; odd ones are 06 with just
        // 00 there. At 176 one amount and 104 zeros reach 292, which leaves the N at 294 alone. In
        // the name at 302 the blank after \xC9 is needed: a hex escape goes on over hex digits, so
        // without it the D and A that follow would be read as part of the escape.
        Line l(400);
        l.Put(1, "102" + Num(11222333000181, 14) + "0123" "00001234").Put(38, "SN-" + std::to_string(i))
            .Put(63, Num(i % 99999 + 1, 7)).Put(108, "5").Put(109, i % 2 ? "06" : "03").Put(111, "101226")
            .Put(117, "NF-" + std::to_string(i)).Put(135, i % 2 ? "00" : "03" "001   008").Put(147, "150127")
            .Put(153, Num(123450 + i, 13)).Put(174, "01").Put(176, Num(250, 13) + Num(0, 104)).Put(294, "N")
            .Put(296, i % 2 ? "111226" : "000000").Put(302, "JOS\xC9 DA SILVA").Put(384, "56").Put(395, Num(++seq, 6));
        return std::vector<std::string>{l.s};
    },
    [](int seq) { return Line(400).Put(1, "9201033").Put(395, Num(seq + 1, 6)).s; }};

// In this file header the inscription starts at 17, one column before the other CNAB 240 recipes,
// and its number has fifteen digits, up to 32. The branch 0123 then stands at 33 and the account
// in nine digits at 38.
const RetornoBanco kSantander240{33, 240,
    [] { return Line(240).Put(1, "03300000").Put(17, "2" + Num(11222333000181, 15) + "0123" "4" "000012345" "6")
                    .Put(73, "MERCADO DE BANCADA").Put(103, "BANCO SANTANDER").Put(143, "2" "10122026").Put(158, Num(42, 6)).s
                + "\r\n" + Line(240).Put(1, "03300011T01").Put(14, "030").s; },
    [](int i, int& seq) {
        // SegmentosTU cannot serve this bank, as its segment T lies further to the left: the
        // document at 55 instead of 59, the due date at 70 instead of 74, the amount at 78 instead
        // of 82. From 101 on the shift is five columns, with 194 for 199 and 209 for 214.
        const std::string occ = i % 2 ? "06" : "03";
        // In U the amount at 93 is the one at 78 less the 250 that T has at 194: 123450 and 123200
        // for title 0. The zeros fill 18 to 77 and 108 to 137, around the two amounts, and touch
        // neither. As in kCaixa240, the braces give T the lower number.
        std::vector<std::string> v{
            Line(240).Put(1, "03300013").Put(9, Num(++seq % 100000, 5)).Put(14, "T").Put(16, occ)
                .Put(41, Num(i % 99999 + 1, 13)).Put(54, "5").Put(55, "NF-" + std::to_string(i)).Put(70, "15012027")
                .Put(78, Num(123450 + i, 15)).Put(101, "SN-" + std::to_string(i)).Put(128, "2")
                .Put(129, Num(11222333000181, 15)).Put(144, "JOS\xC9 " + std::to_string(i)).Put(194, Num(250, 15))
                .Put(209, i % 2 ? "0400000000" : "0809000000").s,
            Line(240).Put(1, "03300013").Put(9, Num(++seq % 100000, 5)).Put(14, "U").Put(16, occ).Put(18, Num(0, 60))
                .Put(78, Num(123450 + i, 15)).Put(93, Num(123200 + i, 15)).Put(108, Num(0, 30)).Put(138, "10122026" "11122026").s};
        return v;
    },
    [](int seq) { return Trailers240(33, seq); }};

// Itaú: reasons in pairs at 378, a settlement channel at 393.
const RetornoBanco kItau400{341, 400,
    [] { return Line(400).Put(1, "02RETORNO01COBRANCA").Put(27, "0123" "00" "12345" "6").Put(47, "MERCADO DE BANCADA")
                    .Put(77, "341BANCO ITAU SA").Put(95, "101226").Put(109, Num(42, 5) + "111226").Put(395, "000001").s; },
    [](int i, int& seq) {
        // The parity of i picks a whole set of fields: an even title is 03 with zeros at 296,
        // 00030005 at 378 and two blanks at 393; an odd one is 06 with a date, eight zeros and BL.
        // The two places at 393 end at 394, so they stay clear of the sequence.
        Line l(400);
        l.Put(1, "102" + Num(11222333000181, 14) + "0123" "00" "12345" "6").Put(38, "SN-" + std::to_string(i))
            .Put(63, Num(i % 99999 + 1, 8)).Put(83, "109").Put(108, "I").Put(109, i % 2 ? "06" : "03").Put(111, "101226")
            .Put(117, "NF-" + std::to_string(i)).Put(147, "150127").Put(153, Num(123450 + i, 13)).Put(166, "341" "0057")
            .Put(174, "01").Put(176, Num(250, 13)).Put(215, Num(0, 78)).Put(296, i % 2 ? "111226" : "000000")
            .Put(325, "JOS\xC9 DA SILVA").Put(378, i % 2 ? "00000000" : "00030005").Put(393, i % 2 ? "BL" : "  ")
            .Put(395, Num(++seq, 6));
        return std::vector<std::string>{l.s};
    },
    [](int seq) { return Line(400).Put(1, "9201341").Put(395, Num(seq + 1, 6)).s; }};

// The text at 53 is spelled out column by column up to 72: 0, the branch 0123, a blank, seven
// zeros, the account 12345, a blank and the digit 6. Dropping one of the blanks would pull the
// digit away from 72.
const RetornoBanco kItau240{341, 240,
    [] { return Line(240).Put(1, "34100000").Put(18, "2" "11222333000181").Put(53, "0" "0123" " " "0000000" "12345" " " "6")
                    .Put(73, "MERCADO DE BANCADA").Put(143, "2" "10122026").Put(158, Num(42, 6)).s
                + "\r\n" + Line(240).Put(1, "34100011T01").Put(14, "030").s; },
    [](int i, int& seq) {
        // 109 and the number in eight digits make one text from 38 to 48, 10900000001 for title 0.
        // SegmentosTU gives even titles the occurrence 02, and those get 03 at 214; odd ones, with
        // 06, get 00.
        return SegmentosTU(341, i, seq, [](Line& t, int n) -> Line& {
            return t.Put(38, "109" + Num(n % 99999 + 1, 8)).Put(58, "0").Put(214, n % 2 ? "00" : "03");
        });
    },
    [](int seq) { return Trailers240(341, seq); }};

// Sicoob: the first detail names the beneficiary; segment W adds a reason to a refusal.
const RetornoBanco kSicoob400{756, 400,
    [] { return Line(400).Put(1, "02RETORNO01COBRANCA").Put(27, "0123" "4" "12345678").Put(47, "MERCADO DE BANCADA")
                    .Put(77, "756BANCOOBCED").Put(95, "101226").Put(101, Num(42, 7)).Put(395, "000001").s; },
    [](int i, int& seq) {
        // Detalhe400Fim is not used, since 176 holds a date here, or six zeros for an 03, and the
        // 250 comes after it at 182 in seven digits, followed by thirteen zeros up to 201.
        Line l(400);
        l.Put(1, "102" + Num(11222333000181, 14) + "0123" "4" "00012345" "6").Put(38, "SN-" + std::to_string(i))
            .Put(63, Num(i % 99999 + 1, 11)).Put(86, "001").Put(109, i % 2 ? "06" : "03").Put(111, "101226")
            .Put(117, "NF-" + std::to_string(i)).Put(147, "150127").Put(153, Num(123450 + i, 13))
            .Put(176, i % 2 ? "111226" : "000000").Put(182, Num(250, 7) + Num(0, 13)).Put(215, Num(0, 78))
            .Put(395, Num(++seq, 6));
        return std::vector<std::string>{l.s};
    },
    [](int seq) { return Line(400).Put(1, "9201756").Put(395, Num(seq + 1, 6)).s; }};

// The inscription stands in both headers, at 18, but with fourteen digits in the file's and
// fifteen in the batch's, hence the Num in the second.
const RetornoBanco kSicoob240{756, 240,
    [] { return Line(240).Put(1, "75600000").Put(18, "2" "11222333000181").Put(53, "00123" "4" "000000012345" "6")
                    .Put(73, "MERCADO DE BANCADA").Put(143, "2" "10122026").Put(158, Num(42, 6)).s
                + "\r\n" + Line(240).Put(1, "75600011T01").Put(14, "040").Put(18, "2" + Num(11222333000181, 15)).s; },
    [](int i, int& seq) {
        // When the call returns, v holds T and U and seq is U's number, so a line added afterwards
        // goes on from there.
        auto v = SegmentosTU(756, i, seq, [](Line& t, int n) -> Line& {
            return t.Put(40, Num(n % 99999 + 1, 7)).Put(58, "1").Put(133, "2" + Num(11222333000181, 15))
                .Put(149, "JOS\xC9 " + std::to_string(n)).Put(214, n % 2 ? "0100000000" : "0809000000");
        });
        // Even titles get a third line, segment W, numbered after U: title 0 takes 2, 3 and 4,
        // title 1 takes 5 and 6. 10,000 titles make 25,000 segments, still within the five places
        // of the number.
        if (i % 2 == 0)
            v.push_back(Line(240).Put(1, "75600013").Put(9, Num(++seq % 100000, 5)).Put(14, "W").Put(16, "03").Put(29, "37").s);
        return v;
    },
    [](int seq) { return Trailers240(756, seq); }};
// Pine: the company's code at 27, its CNPJ in each detail; refusals carry reasons.
const RetornoBanco kPine400{643, 400,
    [] { return Line(400).Put(1, "02RETORNO01COBRANCA").Put(27, "123456").Put(47, "MERCADO DE BANCADA")
                    .Put(77, "643BANCO PINE").Put(95, "101226").Put(109, "00042").Put(395, "000001").s; },
    [](int i, int& seq) {
        // The NF- text stands at 38 and the SN- one at 117, the reverse of recipes such as
        // kItau400. At 254 the amount and another of 150 lie side by side, up to 279. The ten
        // places at 378 hold 1426 and six zeros for an 03, and zeros alone for an 06.
        Line l(400);
        l.Put(1, "102" + Num(11222333000181, 14)).Put(38, "NF-" + std::to_string(i)).Put(63, Num(i % 99999 + 1, 10))
            .Put(83, "001").Put(108, "1").Put(109, i % 2 ? "06" : "03").Put(111, "101226")
            .Put(117, "SN-" + std::to_string(i)).Put(147, "150127").Put(153, Num(123450 + i, 13)).Put(174, "01")
            .Put(254, Num(123450 + i, 13) + Num(150, 13)).Put(378, i % 2 ? "0000000000" : "1426000000")
            .Put(395, Num(++seq, 6));
        return std::vector<std::string>{l.s};
    },
    [](int seq) { return Line(400).Put(1, "9201643").Put(395, Num(seq + 1, 6)).s; }};

// Alfa: the generic return, its branch in four places.
const RetornoBanco kAlfa400{25, 400,
    [] { return Line(400).Put(1, "02RETORNO01COBRANCA").Put(27, Num(123456, 20)).Put(47, "MERCADO DE BANCADA")
                    .Put(77, "025BANCO ALFA S.A.").Put(95, "101226").Put(109, "00042").Put(395, "000001").s; },
    [](int i, int& seq) {
        // Column 25 stays blank between 001 and the branch at 26; the account with its digit ends
        // at 37. The number has eleven digits and a 0 behind it, twelve places from 71 to 82. An
        // 03 brings 0809 at 319, an 06 just 00.
        Line l(400);
        l.Put(1, "102" + Num(11222333000181, 14)).Put(22, "001").Put(26, "0123").Put(30, "0012345" "6").Put(38, "SN-" + std::to_string(i))
            .Put(71, Num(i % 99999 + 1, 11) + "0").Put(109, i % 2 ? "06" : "03").Put(111, "101226")
            .Put(117, "NF-" + std::to_string(i)).Put(147, "150127").Put(153, Num(123450 + i, 13))
            .Put(254, Num(123450 + i, 13)).Put(319, i % 2 ? "00" : "0809").Put(395, Num(++seq, 6));
        return std::vector<std::string>{l.s};
    },
    [](int seq) { return Line(400).Put(1, "9201025").Put(395, Num(seq + 1, 6)).s; }};

// Rendimento: the company's code in fourteen places, one reason of eight characters.
const RetornoBanco kRendimento400{633, 400,
    [] { return Line(400).Put(1, "02RETORNO01COBRANCA").Put(27, Num(123456, 14)).Put(47, "MERCADO DE BANCADA")
                    .Put(77, "633RENDIMENTO").Put(95, "101226").Put(109, "00042").Put(395, "000001").s; },
    [](int i, int& seq) {
        // The reason takes all eight places from 378 to 385: 00000008 for an 03, zeros for an 06.
        // The number has nine digits here, 63 to 71.
        Line l(400);
        l.Put(1, "102" + Num(11222333000181, 14)).Put(38, "SN-" + std::to_string(i)).Put(63, Num(i % 99999 + 1, 9))
            .Put(108, "1").Put(109, i % 2 ? "06" : "03").Put(111, "101226").Put(117, "NF-" + std::to_string(i))
            .Put(147, "150127").Put(153, Num(123450 + i, 13)).Put(254, Num(123450 + i, 13))
            .Put(378, i % 2 ? "00000000" : "00000008").Put(395, Num(++seq, 6));
        return std::vector<std::string>{l.s};
    },
    [](int seq) { return Line(400).Put(1, "9201633").Put(395, Num(seq + 1, 6)).s; }};

// Inter: the beneficiary's CNPJ in each detail, the payer's name and document.
const RetornoBanco kInter400{77, 400,
    [] { return Line(400).Put(1, "02RETORNO01COBRANCA").Put(77, "077INTER").Put(95, "101226").Put(395, "000001").s; },
    [](int i, int& seq) {
        // The fields lie further to the left than Detalhe400Fim puts them: occurrence at 90, its
        // date at 92, document at 98, due date at 119 and amount at 125, against 109, 111, 117,
        // 147 and 153. The amount comes a second time at 160, and 173 holds a date for even and
        // odd titles alike.
        Line l(400);
        l.Put(1, "102" + Num(11222333000181, 14)).Put(38, "SN-" + std::to_string(i)).Put(71, Num(i % 99999 + 1, 11))
            .Put(87, "112").Put(90, i % 2 ? "06" : "02").Put(92, "101226").Put(98, "NF-" + std::to_string(i))
            .Put(119, "150127").Put(125, Num(123450 + i, 13)).Put(160, Num(123450 + i, 13)).Put(173, "111226")
            .Put(182, "JOSE DA SILVA").Put(227, "52998224725").Put(395, Num(++seq, 6));
        return std::vector<std::string>{l.s};
    },
    [](int seq) { return Line(400).Put(1, "9").Put(395, Num(seq + 1, 6)).s; }};

// BS2: the beneficiary's CNPJ in the header, dates of eight digits.
const RetornoBanco kBS2400{218, 400,
    [] { return Line(400).Put(1, "02RETORNO01COBRANCA").Put(27, "11222333000181").Put(77, "218BS2")
                    .Put(95, "10122026").Put(395, "000001").s; },
    [](int i, int& seq) {
        // With dates of eight digits the fields are packed in their own way: the occurrence at
        // 110, its date from 112 to 119, the document from 120, the due date from 146 to 153 and
        // the amount right after it at 154. The number at 60 has ten digits and a closing 1, so
        // title 0 gives 00000000011.
        Line l(400);
        l.Put(1, "1").Put(60, Num(i % 99999 + 1, 10) + "1").Put(81, "11122026").Put(108, "21")
            .Put(110, i % 2 ? "06" : "02").Put(112, "10122026").Put(120, "NF-" + std::to_string(i)).Put(146, "15012027")
            .Put(154, Num(123450 + i, 13)).Put(253, Num(123450 + i, 13)).Put(395, Num(++seq, 6));
        return std::vector<std::string>{l.s};
    },
    [](int seq) { return Line(400).Put(1, "9").Put(395, Num(seq + 1, 6)).s; }};

// Sofisa: Santander's return under 637, the nosso número at 95.
const RetornoBanco kSofisa400{637, 400,
    [] { return Line(400).Put(1, "02RETORNO01COBRANCA").Put(47, "MERCADO DE BANCADA").Put(77, "637BANCO SOFISA SA")
                    .Put(95, "101226").Put(392, "042").Put(395, "000001").s; },
    [](int i, int& seq) {
        // The number has twelve digits from 95 to 106, and the places at 63, where kSantander400
        // has it, stay blank. An 03 brings 02001   045 at 135, an 06 only 00. The trailer opens
        // with 9201033, as Santander's does, although the header has 637.
        Line l(400);
        l.Put(1, "102" + Num(11222333000181, 14) + "0123" "00001234").Put(38, "SN-" + std::to_string(i))
            .Put(95, Num(i % 99999 + 1, 12)).Put(108, "5").Put(109, i % 2 ? "06" : "03").Put(111, "101226")
            .Put(117, "NF-" + std::to_string(i)).Put(135, i % 2 ? "00" : "02001   045").Put(147, "150127")
            .Put(153, Num(123450 + i, 13)).Put(174, "01").Put(176, Num(250, 13) + Num(0, 104)).Put(294, "N")
            .Put(296, i % 2 ? "111226" : "000000").Put(302, "JOS\xC9 DA SILVA").Put(384, "56").Put(395, Num(++seq, 6));
        return std::vector<std::string>{l.s};
    },
    [](int seq) { return Line(400).Put(1, "9201033").Put(395, Num(seq + 1, 6)).s; }};

// C6: the generic return, reasons of two digits.
const RetornoBanco kC6400{336, 400,
    [] { return Line(400).Put(1, "02RETORNO01COBRANCA").Put(27, Num(123456, 20)).Put(47, "MERCADO DE BANCADA")
                    .Put(77, "336C6BANK").Put(95, "101226").Put(109, "00042").Put(395, "000001").s; },
    [](int i, int& seq) {
        // The columns of kAlfa400's detail, except for the number at 71: ten digits with no 0
        // behind them, so title 0 has 0000000001 and the field ends at 80.
        Line l(400);
        l.Put(1, "102" + Num(11222333000181, 14)).Put(22, "001").Put(26, "0123").Put(30, "0012345" "6").Put(38, "SN-" + std::to_string(i))
            .Put(71, Num(i % 99999 + 1, 10)).Put(109, i % 2 ? "06" : "03").Put(111, "101226")
            .Put(117, "NF-" + std::to_string(i)).Put(147, "150127").Put(153, Num(123450 + i, 13))
            .Put(254, Num(123450 + i, 13)).Put(319, i % 2 ? "00" : "0809").Put(395, Num(++seq, 6));
        return std::vector<std::string>{l.s};
    },
    [](int seq) { return Line(400).Put(1, "9201336").Put(395, Num(seq + 1, 6)).s; }};

// HSBC: a CSB file; its reasons at 319 and the protest answer at 295.
const RetornoBanco kHsbc400{399, 400,
    [] { return Line(400).Put(1, "02RETORNO01COBRANCA").Put(28, "0123").Put(38, "12345" "6").Put(47, "MERCADO DE BANCADA")
                    .Put(77, "399HSBC").Put(95, "101226").Put(109, Num(123456, 11) + "111226").Put(389, Num(42, 5))
                    .Put(395, "000001").s; },
    [](int i, int& seq) {
        // The record opens with 114 where the other details of this length mostly differ only
        // after that point, and the number stands at 127, close behind the document at 117. That
        // leaves the document ten places: NF-9999, the longest here, takes seven, and an index of
        // eight digits would run into the number.
        Line l(400);
        l.Put(1, "114" + Num(11222333000181, 14)).Put(38, "SN-" + std::to_string(i)).Put(108, "1")
            .Put(109, i % 2 ? "06" : "03").Put(111, "101226").Put(117, "NF-" + std::to_string(i))
            .Put(127, Num(i % 99999 + 1, 11)).Put(147, "150127").Put(153, Num(123450 + i, 13)).Put(176, Num(250, 13))
            .Put(228, Num(0, 52)).Put(319, i % 2 ? "00" : "0809").Put(395, Num(++seq, 6));
        return std::vector<std::string>{l.s};
    },
    [](int seq) { return Line(400).Put(1, "9").Put(395, Num(seq + 1, 6)).s; }};

// In the first header the branch 00123 ends at 57 and 58 stays blank; the account in twelve digits
// and its digit 6 fill 59 to 71.
const RetornoBanco kHsbc240{399, 240,
    [] { return Line(240).Put(1, "39900000").Put(18, "2" "11222333000181").Put(53, "00123").Put(59, "000000012345" "6")
                    .Put(73, "MERCADO DE BANCADA").Put(143, "2" "10122026").Put(158, Num(42, 6)).s
                + "\r\n" + Line(240).Put(1, "39900011T01").Put(14, "040").Put(18, "2" + Num(11222333000181, 15)).s; },
    [](int i, int& seq) {
        // The number has thirteen digits, 38 to 50. At 214 an even title has 0809, an odd one 00.
        return SegmentosTU(399, i, seq, [](Line& t, int n) -> Line& {
            return t.Put(38, Num(n % 99999 + 1, 13)).Put(58, "1").Put(97, "000").Put(214, n % 2 ? "00" : "0809");
        });
    },
    [](int seq) { return Trailers240(399, seq); }};
// Unicred RS reads the base layouts: its header's company code, the account seven wide at 30 and its digit at 37.
const RetornoBanco kUnicredRS400{91, 400,
    [] { return Line(400).Put(1, "02RETORNO01COBRANCA").Put(27, Num(123456, 20)).Put(77, "091UNICRED")
                    .Put(95, "111226").Put(109, Num(42, 5)).s; },
    [](int i, int& seq) {
        // The record is one chain on a temporary: .s is copied into the vector before the
        // temporary dies at the end of the statement. The text at 21 is 0, 001, the branch 00123,
        // the account 0012345 and its digit 6, up to 37. The 117 zeros from 176 end at 292, so
        // they do not reach the date at 296.
        return std::vector<std::string>{Line(400).Put(1, "102" "11222333000181").Put(21, "0" "001" "00123" "0012345" "6").Put(38, "S" + std::to_string(i))
            .Put(71, Num(i % 99999 + 1, 10)).Put(109, i % 2 ? "06" : "03").Put(111, "111226").Put(117, "NF-" + std::to_string(i))
            .Put(147, "151226").Put(153, Num(123450 + i, 13)).Put(166, "091" "0123").Put(176, Num(0, 117))
            .Put(296, "141226").Put(319, i % 2 ? "00" : "0816").Put(395, Num(++seq, 6)).s};
    },
    [](int seq) { return Line(400).Put(1, "9201091").Put(395, Num(seq + 1, 6)).s; }};

const RetornoBanco kUnicredRS240{91, 240,
    [] { return Line(240).Put(1, "09100000").Put(18, "2" "11222333000181").Put(53, "00123" "4" "00000000123456")
                    .Put(73, "MERCADO DE BANCADA").Put(143, "2" "11122026").Put(158, Num(42, 6)).s
                + "\r\n" + Line(240).Put(1, "09100011T01").s; },
    [](int i, int& seq) {
        // The number in ten digits ends at 55, clear of the 1 at 58. At 214 an even title has
        // 0848, an odd one 00.
        return SegmentosTU(91, i, seq, [](Line& t, int n) -> Line& {
            return t.Put(39, "001").Put(46, Num(n % 99999 + 1, 10)).Put(58, "1").Put(214, n % 2 ? "00" : "0848");
        });
    },
    [](int seq) { return Trailers240(91, seq); }};
// Unicred ES: its own file, the nosso número of seventeen digits at 46 and one reason at 327.
const RetornoBanco kUnicredES400{136, 400,
    [] { return Line(400).Put(1, "02RETORNO01COBRANCA").Put(47, "MERCADO DE BANCADA").Put(77, "136UNICRED")
                    .Put(95, "111226").Put(101, Num(42, 7)).Put(108, Num(123456, 14)).Put(395, "000001").s; },
    [](int i, int& seq) {
        // Seventeen digits have room for i + 1 as it is, so no remainder is taken. The amount at
        // 254, behind 26 zeros from 228, and the one at 306 depend on the occurrence: title 1, an
        // 06, has 0000000123451 in both, title 0, an 03, thirteen zeros. The code at 327 is 06 for
        // an 03 and 00 for an 06.
        return std::vector<std::string>{Line(400).Put(1, "102" "11222333000181").Put(18, "0123" "0" "00012345" "6")
            .Put(46, Num(i + 1, 17)).Put(109, i % 2 ? "06" : "03").Put(111, "111226").Put(117, "NF-" + std::to_string(i))
            .Put(147, "151226").Put(153, Num(123450 + i, 13)).Put(166, "136" "0123").Put(176, "141226" + Num(250, 7))
            .Put(228, Num(0, 26) + Num(i % 2 ? 123450 + i : 0, 13) + Num(0, 13)).Put(280, "S" + std::to_string(i))
            .Put(306, Num(i % 2 ? 123450 + i : 0, 13)).Put(327, i % 2 ? "00" : "06").Put(395, Num(++seq, 6)).s};
    },
    [](int seq) { return Line(400).Put(1, "9201136").Put(395, Num(seq + 1, 6)).s; }};
// Unicred ES's CNAB 240 return is the engine's, as Unicred RS's.
const RetornoBanco kUnicredES240{136, 240,
    [] { return Line(240).Put(1, "13600000").Put(18, "2" "11222333000181").Put(53, "00123" "4" "00000000123456")
                    .Put(73, "MERCADO DE BANCADA").Put(143, "2" "11122026").Put(158, Num(42, 6)).s
                + "\r\n" + Line(240).Put(1, "13600011T01").s; },
    [](int i, int& seq) {
        // The columns of kUnicredRS240's segments, with 09 instead of 001 at 39 and 06 instead of
        // 0848 as the code of an even title.
        return SegmentosTU(136, i, seq, [](Line& t, int n) -> Line& {
            return t.Put(39, "09").Put(46, Num(n % 99999 + 1, 10)).Put(58, "1").Put(214, n % 2 ? "00" : "06");
        });
    },
    [](int seq) { return Trailers240(136, seq); }};
// Safra: its own CNAB 400 file, the base CNAB 240 segments with the amount paid and the net credit.
const RetornoBanco kSafra400{422, 400,
    [] { return Line(400).Put(1, "02RETORNO01COBRANCA").Put(27, Num(123456, 14)).Put(77, "422BANCO SAFRA")
                    .Put(95, "111226").Put(392, "042").s; },
    [](int i, int& seq) {
        // The code at 105 stands ahead of the occurrence: 016 for an 03, three blanks for an 06.
        // The blanks are written out, though the record has them already, because the choice has
        // to give a text either way. The number has nine digits at 63, and the zeros from 176 end
        // at 292.
        return std::vector<std::string>{Line(400).Put(1, "102" "11222333000181" "00123" "00012345" "6")
            .Put(63, Num(i % 99999 + 1, 9)).Put(105, i % 2 ? "   " : "016").Put(108, "1").Put(109, i % 2 ? "06" : "03")
            .Put(111, "111226").Put(117, "NF-" + std::to_string(i)).Put(147, "151226").Put(153, Num(123450 + i, 13))
            .Put(174, "01").Put(176, Num(0, 117)).Put(296, "141226").Put(395, Num(++seq, 6)).s};
    },
    [](int seq) { return Line(400).Put(1, "9201422").Put(395, Num(seq + 1, 6)).s; }};

const RetornoBanco kSafra240{422, 240,
    [] { return Line(240).Put(1, "42200000").Put(18, "2" "11222333000181").Put(53, "00123" "4" "000000012345" "6")
                    .Put(73, "MERCADO DE BANCADA").Put(143, "2" "11122026").Put(158, Num(42, 6)).s
                + "\r\n" + Line(240).Put(1, "42200011T01").s; },
    [](int i, int& seq) {
        // The number has nine digits, as in kSafra400, but from 38 to 46. At 214 an even title has
        // 01, an odd one 00.
        return SegmentosTU(422, i, seq, [](Line& t, int n) -> Line& {
            return t.Put(38, Num(n % 99999 + 1, 9)).Put(58, "1").Put(214, n % 2 ? "00" : "01");
        });
    },
    [](int seq) { return Trailers240(422, seq); }};
// Cecred: details "7" with the nosso número of seventeen, the CNAB 240 header's account at 60.
const RetornoBanco kCecred400{85, 400,
    [] { return Line(400).Put(1, "02RETORNO01COBRANCA").Put(27, "0123" "4" "00012345" "6" "000042")
                    .Put(47, "MERCADO DE BANCADA").Put(77, "085CECRED").Put(95, "111226").s; },
    [](int i, int& seq) {
        // The seventeen digits at 64 are 00123456 and the number in nine, so title 0 has
        // 00123456000000001, up to 80. The two digits at 81 follow directly: 80 for an 03, 01 for
        // an 06. The 137 zeros from 182 end at 318.
        return std::vector<std::string>{Line(400).Put(1, "702" "11222333000181").Put(64, "00123456" + Num(i % 99999 + 1, 9))
            .Put(81, i % 2 ? "01" : "80").Put(107, "01").Put(109, i % 2 ? "06" : "03").Put(111, "111226")
            .Put(117, "NF-" + std::to_string(i)).Put(147, "151226").Put(153, Num(123450 + i, 13)).Put(176, "141226")
            .Put(182, Num(0, 137)).Put(395, Num(++seq, 6)).s};
    },
    [](int seq) { return Line(400).Put(1, "9201085").Put(395, Num(seq + 1, 6)).s; }};

const RetornoBanco kCecred240{85, 240,
    [] { return Line(240).Put(1, "08500000").Put(18, "2" "11222333000181").Put(60, "00000012345")
                    .Put(73, "MERCADO DE BANCADA").Put(143, "2" "11122026").Put(158, Num(42, 6)).s
                + "\r\n" + Line(240).Put(1, "08500011T01").s; },
    [](int i, int& seq) {
        // The same seventeen digits as in kCecred400, here from 38 to 54. An odd title has two
        // blanks at 214, not 00, and an even one 0380.
        return SegmentosTU(85, i, seq, [](Line& t, int n) -> Line& {
            return t.Put(38, "00123456" + Num(n % 99999 + 1, 9)).Put(58, "1").Put(214, n % 2 ? "  " : "0380");
        });
    },
    [](int seq) { return Trailers240(85, seq); }};
// Uniprime: the base CNAB 400 file; CNAB 240 segments T with its nosso número of eleven at 38.
const RetornoBanco kUniprime400{99, 400,
    [] { return Line(400).Put(1, "02RETORNO01COBRANCA").Put(27, Num(123456, 20)).Put(77, "099UNIPRIME")
                    .Put(95, "111226").Put(109, Num(42, 5)).s; },
    [](int i, int& seq) {
        // The blank in front of 0123 is part of the layout: it holds column 25, so that 001 ends
        // at 24, the branch at 29, the account 0012345 at 36 and its digit stands at 37. The
        // number has eleven digits, 71 to 81.
        return std::vector<std::string>{Line(400).Put(1, "102" "11222333000181").Put(22, "001" " 0123" "0012345" "6")
            .Put(71, Num(i % 99999 + 1, 11)).Put(109, i % 2 ? "06" : "03").Put(111, "111226").Put(117, "NF-" + std::to_string(i))
            .Put(147, "151226").Put(153, Num(123450 + i, 13)).Put(166, "099" "0123").Put(176, Num(0, 117))
            .Put(296, "141226").Put(319, i % 2 ? "00" : "0008").Put(395, Num(++seq, 6)).s};
    },
    [](int seq) { return Line(400).Put(1, "9201099").Put(395, Num(seq + 1, 6)).s; }};

const RetornoBanco kUniprime240{99, 240,
    [] { return Line(240).Put(1, "09900000").Put(18, "2" "11222333000181").Put(73, "MERCADO DE BANCADA")
                    .Put(143, "2" "11122026").Put(158, Num(42, 6)).s
                + "\r\n" + Line(240).Put(1, "09900011T01").s; },
    [](int i, int& seq) {
        // Eleven digits, as in kUniprime400, fill 38 to 48. An even title has 08 at 214, an odd
        // one blanks.
        return SegmentosTU(99, i, seq, [](Line& t, int n) -> Line& {
            return t.Put(38, Num(n % 99999 + 1, 11)).Put(58, "1").Put(214, n % 2 ? "  " : "08");
        });
    },
    [](int seq) { return Trailers240(99, seq); }};
// Cresol: its CNAB 240 return, segments T and U, the beneficiary's CNPJ in the header.
const RetornoBanco kCresol240{133, 240,
    [] { return Line(240).Put(1, "13300000").Put(18, "2" "11222333000181").Put(73, "MERCADO DE BANCADA")
                    .Put(143, "2" "10122026").Put(158, Num(42, 6)).s
                + "\r\n" + Line(240).Put(1, "13300011T01").s; },
    [](int i, int& seq) {
        // The segments are put here because SegmentosTU's differ: it has 250 at 199 and zeros for
        // the second date at 146, while these have 190 and 14122026.
        const std::string occ = i % 2 ? "06" : "02";
        // The braces fix the order again, T numbered before U. In U the two runs of zeros cover 18
        // to 77 and 108 to 137; the amount stands between them at 78, and 93 to 107 stay blank.
        return std::vector<std::string>{
            Line(240).Put(1, "13300013").Put(9, Num(++seq % 100000, 5)).Put(14, "T").Put(16, occ).Put(39, "01")
                .Put(46, Num(i % 99999 + 1, 11)).Put(58, "1").Put(59, "NF-" + std::to_string(i)).Put(74, "15012027")
                .Put(82, Num(123450 + i, 15)).Put(106, "SN-" + std::to_string(i)).Put(199, Num(190, 15)).Put(214, "00").s,
            Line(240).Put(1, "13300013").Put(9, Num(++seq % 100000, 5)).Put(14, "U").Put(16, occ).Put(18, Num(0, 60))
                .Put(78, Num(123450 + i, 15)).Put(108, Num(0, 30)).Put(138, "11122026" "14122026").s};
    },
    [](int seq) { return Trailers240(133, seq); }};

// ABC Brasil: the nosso número at 47, reasons read by the table of each code.
const RetornoBanco kABCBrasil240{246, 240,
    [] { return Line(240).Put(1, "24600000").Put(18, "2" "11222333000181" "12345678")
                    .Put(73, "MERCADO DE BANCADA").Put(143, "2" "11122026").Put(158, Num(42, 6)).s
                + "\r\n" + Line(240).Put(1, "24600011T01").s; },
    [](int i, int& seq) {
        // Ten digits from 47 end at 56, just clear of the 1 at 58. The payer's inscription at 133
        // is 2 and fifteen digits, up to 148, and an even title has 09 at 214.
        return SegmentosTU(246, i, seq, [](Line& t, int n) -> Line& {
            return t.Put(47, Num(n % 99999 + 1, 10)).Put(58, "1").Put(133, "2" + Num(11222333000181, 15))
                .Put(214, n % 2 ? "00" : "09");
        });
    },
    [](int seq) { return Trailers240(246, seq); }};

// Banco do Nordeste: error flags from 280; a settlement's credit date at 296.
const RetornoBanco kNordeste400{4, 400,
    [] { return Line(400).Put(1, "02RETORNO01COBRANCA").Put(27, "0123" "00" "0012345" "6").Put(47, "MERCADO DE BANCADA")
                    .Put(77, "004B. DO NORDESTE").Put(95, "101226").Put(109, Num(42, 5)).Put(120, "111226")
                    .Put(395, "000001").s; },
    [](int i, int& seq) {
        // The flags take 77 places, 280 to 356, and so cover 296: the date, or its six zeros, has
        // to be put after them or it would be lost. The 65 zeros from 215 end at 279, right before
        // the flags. Even titles have the occurrence 51 in this recipe, not 02 or 03.
        Line l(400);
        l.Put(1, "102" + Num(11222333000181, 14)).Put(38, "SN-" + std::to_string(i)).Put(63, Num(i % 99999 + 1, 7))
            .Put(108, "1").Put(109, i % 2 ? "06" : "51").Put(111, "101226").Put(117, "NF-" + std::to_string(i))
            .Put(147, "150127").Put(153, Num(123450 + i, 13)).Put(176, Num(250, 13) + Num(0, 13)).Put(215, Num(0, 65))
            .Put(280, i % 2 ? std::string(77, '0') : "00000100000000000000000001" + std::string(51, '0'))
            .Put(296, i % 2 ? "111226" : "000000").Put(395, Num(++seq, 6));
        return std::vector<std::string>{l.s};
    },
    [](int seq) { return Line(400).Put(1, "9").Put(395, Num(seq + 1, 6)).s; }};

// CrediSIS: the nosso número of six at 52, reasons read by the kind's table.
const RetornoBanco kCrediSIS240{97, 240,
    [] { return Line(240).Put(1, "09700000").Put(18, "2" "11222333000181")
                    .Put(73, "MERCADO DE BANCADA").Put(143, "2" "11122026").Put(158, Num(42, 6)).s
                + "\r\n" + Line(240).Put(1, "09700011T01").s; },
    [](int i, int& seq) {
        // Six digits from 52 end at 57, directly against the 1 at 58, so a longer number would
        // lose its last digit to it. n % 99999 + 1 goes no higher than 99999, which fits with a
        // zero in front.
        return SegmentosTU(97, i, seq, [](Line& t, int n) -> Line& {
            return t.Put(52, Num(n % 99999 + 1, 6)).Put(58, "1").Put(214, n % 2 ? "  " : "01");
        });
    },
    [](int seq) { return Trailers240(97, seq); }};

// CrediSIS CNAB 400: the benchmarks' convênio of seven (details "7", the nosso número at 71), and
// the screens' empty one (details "1", the nosso número of eleven at 63, a reason at 81 for every code).
std::string CrediSISHeader400() {
    // Shared by the two CrediSIS recipes, so both files have 1234567 at 150; what tells them apart
    // is the convênio set in the beneficiary and the form of the details. The text at 95 joins the
    // date and 0000042, up to 107.
    return Line(400).Put(1, "02RETORNO01COBRANCA").Put(27, "01234" "00012345" "6" "000000").Put(47, "MERCADO DE BANCADA")
        .Put(77, "097CREDISIS").Put(95, "101226" "0000042").Put(150, "1234567").Put(395, "000001").s;
}
// ConfigureBenchBank gives bank 97 the convênio 123456. The last member replaces it with the seven
// digits that the header and the details carry.
const RetornoBanco kCrediSIS400{97, 400, &CrediSISHeader400,
    [](int i, int& seq) {
        // The columns of kBancoDoBrasil400's detail: title 0 has 12345670000000001 at 64, and the
        // 17 goes in after Detalhe400Fim so that it replaces the 09 at 107.
        Line l(400);
        l.Put(1, "702" + Num(11222333000181, 14) + "0123400012345" "6" "1234567").Put(39, "SN-" + std::to_string(i))
            .Put(64, "1234567" + Num(i % 99999 + 1, 10)).Put(87, "00");
        Detalhe400Fim(l, i, ++seq).Put(107, "17");
        return std::vector<std::string>{l.s};
    },
    [](int seq) { return Line(400).Put(1, "9201097").Put(395, Num(seq + 1, 6)).s; },
    [](TQkCedente& c) { c.Convenio = "1234567"; }};
// The last member empties the convênio, which has an effect only because it runs after
// ConfigureBenchBank has set 123456.
const RetornoBanco kCrediSIS400Seis{97, 400, &CrediSISHeader400,
    [](int i, int& seq) {
        // Six zeros, 32 to 37, stand where the other recipe has the seven digits of the convênio,
        // so the SN- text starts at 38 and not at 39.
        Line l(400);
        l.Put(1, "102" + Num(11222333000181, 14) + "0123400012345" "6" "000000").Put(38, "SN-" + std::to_string(i))
            .Put(63, Num(i % 99999 + 1, 11)).Put(81, "01");
        Detalhe400Fim(l, i, ++seq).Put(107, "17");
        return std::vector<std::string>{l.s};
    },
    [](int seq) { return Line(400).Put(1, "9201097").Put(395, Num(seq + 1, 6)).s; },
    [](TQkCedente& c) { c.Convenio.clear(); }};

// Banese: four reasons a CNAB 400 detail, each with its text; CNAB 240 with its batch header's inscription.
const RetornoBanco kBanese400{47, 400,
    [] { return Line(400).Put(1, "02RETORNO01COBRANCA").Put(27, Num(12345, 11)).Put(47, "MERCADO DE BANCADA")
                    .Put(77, "047BANESE").Put(95, "101226").Put(395, "000001").s; },
    [](int i, int& seq) {
        // The amount has ten digits at 156, as in kBanestes400, and thirteen at 254. The eight
        // places at 378 have room for four codes of two digits: an 03 brings 08 and 16 and leaves
        // the other two blank, an 06 leaves all four blank.
        return std::vector<std::string>{Line(400).Put(1, "102" + Num(11222333000181, 14)).Put(38, "SN-" + std::to_string(i))
            .Put(63, Num(i % 9999999 + 1, 8)).Put(108, "1").Put(109, i % 2 ? "06" : "03").Put(111, "111226")
            .Put(117, "NF-" + std::to_string(i)).Put(147, "151226").Put(156, Num(123450 + i, 10)).Put(174, "01")
            .Put(254, Num(123450 + i, 13)).Put(378, i % 2 ? "        " : "0816    ").Put(395, Num(++seq, 6)).s};
    },
    [](int seq) { return Line(400).Put(1, "9").Put(395, Num(seq + 1, 6)).s; }};
// The branch 00012 is the 12 that ConfigureBenchBank gives bank 47. The account follows its digit
// in five places, 59 to 63, with its own digit at 64, not in twelve places as in several other
// headers.
const RetornoBanco kBanese240{47, 240,
    [] { return Line(240).Put(1, "04700000").Put(18, "2" "11222333000181").Put(53, "00012" "4" "12345" "6")
                    .Put(73, "MERCADO DE BANCADA").Put(143, "2" "11122026").Put(158, Num(42, 6)).s
                + "\r\n" + Line(240).Put(1, "04700011T01").Put(18, "2" + Num(11222333000181, 15)).Put(192, "11122026").s; },
    [](int i, int& seq) {
        // 01 at 40 comes directly before the number, whose fifteen digits fill 42 to 56. Here the
        // odd titles bring the longer text at 214, 0601, and the even ones 08.
        return SegmentosTU(47, i, seq, [](Line& t, int n) -> Line& {
            return t.Put(40, "01").Put(42, Num(n % 9999999 + 1, 15)).Put(214, n % 2 ? "0601" : "08");
        });
    },
    [](int seq) { return Trailers240(47, seq); }};

// BRB: the generic header, the key's nosso número at 71, dates of eight digits.
const RetornoBanco kBRB400{70, 400,
    [] { return Line(400).Put(1, "02RETORNO01COBRANCA").Put(77, "070BRB").Put(95, "10122026").Put(395, "000001").s; },
    [](int i, int& seq) {
        // Two digits of the number change with i, so it repeats after 100 titles: i = 7 and i =
        // 107 both give 200010707000 at 71. The texts at 93 and 129 still differ, and the reader
        // has to keep such titles apart, or the count checked in BM_LerRetornoBanco falls short.
        // The amount at 258, behind 52 zeros from 206, is zero for an 02.
        return std::vector<std::string>{Line(400).Put(1, "1").Put(71, "20001" + Num(i % 100, 2) + "07000")
            .Put(93, "S" + std::to_string(i)).Put(109, i % 2 ? "06" : "02").Put(111, "10122026")
            .Put(129, "NF-" + std::to_string(i)).Put(149, "15122026" + Num(123450 + i, 13)).Put(180, Num(350, 13))
            .Put(206, Num(0, 52) + Num(i % 2 ? 123450 + i : 0, 13)).Put(284, Num(0, 13))
            .Put(300, i % 2 ? "10122026" : "00000000").Put(395, Num(++seq, 6)).s};
    },
    [](int seq) { return Line(400).Put(1, "9").Put(395, Num(seq + 1, 6)).s; }};
} // namespace

// Turns a recipe into a file and times LerRetorno on it. The layout comes from the registration
// and not from the recipe, so the two must be paired there: a recipe with records of 240 needs
// c240.
static void BM_LerRetornoBanco(benchmark::State& state, const RetornoBanco* rb, TQkLayoutRemessa layout) {
    // Recipes of one bank share this name within a process, which works because each run removes
    // the folder before the next one starts. Cresol SC/RS gets a folder apart from Bradesco's, as
    // its key is -237.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("bench_retorno_" + std::to_string(rb->banco) + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "retorno.ret";
    {
        // The file is built outside the timed loop, and the block closes it before the first read.
        std::ofstream f(path, std::ios::binary);
        f << rb->header() << "\r\n";
        // 1 is the header's own number in a CNAB 400 file, so the first ++seq of a recipe gives 2.
        int seq = 1;
        // seq passes by reference from title to title, so one with two or three lines moves the
        // next on by as many. The lines come without an end, which is added here.
        for (int i = 0; i < state.range(0); ++i)
            for (const auto& l : rb->detail(i, seq)) f << l << "\r\n";
        // Has to come after the details, as it needs the seq they left.
        f << rb->trailer(seq) << "\r\n";
    }
    TQkBoleto b;
    // This sets the beneficiary's fields, the convênio and the code among them, so the recipe's
    // own changes must follow it. In the other order CrediSIS400 would be read with the convênio
    // 123456 instead of 1234567, and Bradesco with the code 123456 instead of 123456789.
    ConfigureBenchBank(b, rb->banco);
    if (rb->cedente) rb->cedente(b.Cedente());
    b.LayoutRemessa = layout;
    for (auto _ : state) {
        b.LerRetorno(path);
        // A file refused or half read would be quick and look like a gain, so the figure counts
        // only if each title came through. As b is reused, the check also covers the passes
        // together: if titles piled up in the list, the second pass would find 20,000 instead of
        // 10,000 and stop.
        if (b.ListadeBoletos().size() != static_cast<size_t>(state.range(0))) {
            // SkipWithError marks the run as failed but does not leave the loop, hence the break.
            // A break and not a return, so that the folder is still removed below. In a binary
            // whose main calls RunBenchmarks, this message ends up on stderr and the exit code is
            // 1.
            state.SkipWithError("the return did not read a title per detail");
            break;
        }
    }
    std::filesystem::remove_all(dir);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The name, the recipe and the layout are bound here, which gives
// BM_LerRetornoBanco/Sicredi400/10000. The recipe is passed by address, and as a constant at
// namespace scope it outlives the run.
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Sicredi400, &kSicredi400, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
// 5,000 titles, where the other runs have 10,000; at two segments each they make 10,000 detail
// records. Compare it with the others by items per second, not by its milliseconds.
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Caixa240, &kCaixa240, TQkLayoutRemessa::c240)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Bradesco400, &kBradesco400, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
// The text read is the same as in the Bradesco400 run, since the recipe borrows its functions; the
// bank's type and the beneficiary differ, so a gap between the two figures comes from the reading.
BENCHMARK_CAPTURE(BM_LerRetornoBanco, CresolSCRS400, &kCresolSCRS400, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, UniprimeNortePR400, &kUniprimeNortePR400, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Daycoval400, &kDaycoval400, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Bradesco240, &kBradesco240, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, BancoDoBrasil400, &kBancoDoBrasil400, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, BancoDoBrasil240, &kBancoDoBrasil240, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Banestes400, &kBanestes400, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Banestes240, &kBanestes240, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Amazonia240, &kAmazonia240, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Santander400, &kSantander400, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Santander240, &kSantander240, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Itau400, &kItau400, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Itau240, &kItau240, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Sicoob400, &kSicoob400, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
// The extra segment W of the even titles makes this file 5,000 records longer than those of the
// recipes with two segments a title.
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Sicoob240, &kSicoob240, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Pine400, &kPine400, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Alfa400, &kAlfa400, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Rendimento400, &kRendimento400, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Inter400, &kInter400, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, BS2400, &kBS2400, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Sofisa400, &kSofisa400, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, C6400, &kC6400, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Hsbc400, &kHsbc400, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Hsbc240, &kHsbc240, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, UnicredRS400, &kUnicredRS400, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, UnicredRS240, &kUnicredRS240, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Safra400, &kSafra400, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Safra240, &kSafra240, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Cecred400, &kCecred400, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Cecred240, &kCecred240, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Uniprime400, &kUniprime400, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Uniprime240, &kUniprime240, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Cresol240, &kCresol240, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, ABCBrasil240, &kABCBrasil240, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Nordeste400, &kNordeste400, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, CrediSIS240, &kCrediSIS240, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
// This run and CrediSIS400Seis cover the two forms of the bank's detail: with a convênio of seven
// digits, and with none.
BENCHMARK_CAPTURE(BM_LerRetornoBanco, CrediSIS400, &kCrediSIS400, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, CrediSIS400Seis, &kCrediSIS400Seis, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, MoneyPlus400, &kMoneyPlus400, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Banese400, &kBanese400, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, Banese240, &kBanese240, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, MoneyPlus240, &kMoneyPlus240, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, BRB400, &kBRB400, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, UnicredES400, &kUnicredES400, TQkLayoutRemessa::c400)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LerRetornoBanco, UnicredES240, &kUnicredES240, TQkLayoutRemessa::c240)->Arg(10000)->Unit(benchmark::kMillisecond);
