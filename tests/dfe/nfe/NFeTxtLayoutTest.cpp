/*
 * Pins the TXT layout tables that BuildTxtLayout produces for each version. Lines turns a table
 * into a vector of lines and KeyOf takes the key between the angle brackets; the tests build on
 * these two. They check the size and opening lines per version, then for 4.00 the order of the
 * keys, the records filed under a shared key, and the wording of chosen lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dfe/nfe/NFeTxtLayout.h"
#include "platform/text/Strings.h"

using namespace qk;

namespace {

std::vector<std::string> Lines(std::string_view version) {
    std::string layout;
    pcnNFeW::BuildTxtLayout(version, layout);
    // An unsupported version leaves the text empty, and back() must not be called on an empty
    // string.
    if (!layout.empty()) {
        EXPECT_EQ(layout.back(), '\n');
    }
    std::vector<std::string> lines = Split(layout, '\n');
    // The final newline can leave one empty piece after the split. Only that one is dropped, so a
    // blank line inside the table would still count.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// For "<B01>     A|4.00|^ID^" the bracket closes at index 4, so three characters from index 1 give
// B01. The line must start with the opening bracket.
std::string KeyOf(const std::string& line) { return line.substr(1, line.find('>') - 1); }

}  // namespace

TEST(NFeTxtLayout, OneTablePerLayoutVersion) {
    const std::tuple<const char*, std::size_t, const char*> tables[] = {
        {"1.10", 87, "<B01>NOTA FISCAL|1"},
        {"2.00", 105, "<B01>NOTA FISCAL|1"},
        {"3.10", 118, "<B>NOTA FISCAL|1"},
        {"4.00", 130, "<B>NOTA FISCAL|1"},
    };
    for (const auto& [version, count, header] : tables) {
        const auto lines = Lines(version);
        // Stops the test on a wrong size, because the next checks index the first two lines.
        ASSERT_EQ(lines.size(), count) << version;
        EXPECT_EQ(lines[0], header);
        EXPECT_EQ(lines[1], std::string("<B01>     A|") + version + "|^ID^");
        for (const std::string& line : lines) EXPECT_EQ(line, UpperCase(line)) << version;
    }
    // The version must match exactly: a shortened number or a trailing blank yields no table
    // rather than the nearest one.
    for (const char* other : {"4.0", "", "4.00 ", "3.00", "5.00"}) EXPECT_TRUE(Lines(other).empty()) << other;
}

TEST(NFeTxtLayout, KeysOfTheCurrentLayoutInOrder) {
    const std::vector<std::string> expected = {
        "B", "B01", "BA", "BA03", "BA10", "BA13", "BA14", "BA20", "C01", "C05", "D01", "E01", "E05", "F01", "G01",
        "H01", "I01", "I05A", "I05C", "I18", "I25", "I50", "I52", "I80", "J01", "K01", "L01", "LA", "LA07", "LA11",
        "LB", "M01", "N01", "N02", "N03", "N04", "N05", "N06", "N07", "N08", "N09", "N10", "N10A", "N10B", "N10C",
        "N10D", "N10E", "N10F", "N10G", "N10H", "NA", "O01", "O07", "O08", "P01", "Q01", "Q02", "Q03", "Q04", "Q05",
        "R01", "S01", "S02", "S03", "S04", "S05", "T01", "U01", "U50", "U60", "W01", "W02", "W04C", "W04E", "W04G",
        "W17", "W23", "X01", "X03", "X11", "X18", "X22", "X25A", "X25B", "X26", "Y01", "Y02", "Y07", "YA01",
        "YA01A", "YA04", "YA09", "Z01", "Z04", "Z07", "Z10", "ZA", "ZB", "ZC", "ZC04", "ZC10", "ZD01", "ZD07"};
    // Checks the handwritten list itself, so that a key lost while editing it shows up here and
    // not as a fault of the layout.
    ASSERT_EQ(expected.size(), 103u);
    std::vector<std::string> keys;
    // Neighbouring lines with the same key collapse into one entry, which brings 130 lines down to
    // 103 keys. A key that came back further down would be listed again and fail, so this also
    // requires records that share a key to stand together.
    for (const std::string& line : Lines("4.00"))
        if (keys.empty() || keys.back() != KeyOf(line)) keys.push_back(KeyOf(line));
    EXPECT_EQ(keys, expected);
}

TEST(NFeTxtLayout, RecordsSharingAKey) {
    const auto lines = Lines("4.00");
    auto recordsOf = [&](const std::string& key) {
        std::vector<std::string> records;
        for (const std::string& line : lines)
            if (KeyOf(line) == key) {
                // The record name runs from the bracket, past the padding, to the first bar:
                // "<X26>   X33|..." gives X33. Names are gathered in table order, so the
                // comparisons below fix the order too.
                const std::string body = Trim(line.substr(line.find('>') + 1));
                records.push_back(body.substr(0, body.find('|')));
            }
        return records;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(recordsOf("B01"), (V{"A", "B"}));
    EXPECT_EQ(recordsOf("C01"), (V{"C", "C02", "C02A"}));
    EXPECT_EQ(recordsOf("E01"), (V{"E", "E02", "E03", "E03A"}));
    EXPECT_EQ(recordsOf("G01"), (V{"G", "G02", "G02A", "G02B", "GA02", "GA03"}));
    EXPECT_EQ(recordsOf("O07"), (V{"O07", "O10", "O11"}));
    EXPECT_EQ(recordsOf("X03"), (V{"X03", "X04", "X05"}));
    EXPECT_EQ(recordsOf("X26"), (V{"X26", "X33"}));
    // Key and record name can differ: ZB is the record name under key ZC as well as under key ZB,
    // so a name alone does not identify a line.
    EXPECT_EQ(recordsOf("ZC"), (V{"ZB"}));
    EXPECT_EQ(recordsOf("YA01A"), (V{"YA01"}));
    EXPECT_EQ(recordsOf("U60"), (V{"UA3"}));
}

TEST(NFeTxtLayout, LinesAsTheLayoutQuotesThem) {
    const auto lines = Lines("4.00");
    const char* quoted[] = {
        "<B01>     B|cUF¨|cNF¨|NatOp¨|mod¨|serie¨|nNF¨|dhEmi¨|dhSaiEnt¨|tpNF¨|idDest¨|cMunFG¨|tpImp¨|tpEmis¨|CDV¨"
        "|tpAmb¨|finNFe¨|indFinal¨|indPres¨|procEmi¨|verProc¨|dhCont¨|xJust¨",
        "<X26>   X26|QVol¨|Esp¨|Marca¨|NVol¨|PesoL¨|PesoB¨",
        "<X26>   X33|NLacre¨",
        "<YA01a>YA01|indPag¨|tPag¨|vPag¨",
        "<YA04> YA04|CNPJ¨|tBand¨|cAut¨",
        "<ZC04> ZC04|Dia¨|Qtde¨",
        "<ZC>     ZB|Safra¨|Ref¨|QTotMes¨|QTotAnt¨|QTotGer¨|VFor¨|VTotDed¨|VLiqFor¨",
        "<ZB>     ZB|XNEmp¨|XPed¨|XCont¨",
        "<ZD07> ZD07|idCSRT¨|hashCSRT¨",
    };
    for (const char* line : quoted) {
        std::string stored;
        // The quotes are in mixed case while the table is upper case, so each one passes through
        // AddLayoutLine to be compared in its stored form.
        pcnNFeW::AddLayoutLine(stored, line);
        // Lines has already removed the line ends, so the last character has to come off here as
        // well.
        stored.pop_back();
        EXPECT_NE(std::find(lines.begin(), lines.end(), stored), lines.end()) << line;
    }
    // Every field carries the placeholder, after its tag.
    for (const std::string& line : lines) {
        // These two lines carry fixed values, such as the version, instead of fields to fill.
        if (line.find("NOTA FISCAL") != std::string::npos || line.find("|^ID^") != std::string::npos) continue;
        const auto fields = Split(line, '|');
        // Piece 0 holds the key and record name, so the fields start at 1; "<ZC04>
        // ZC04|Dia¨|Qtde¨" has two to check.
        for (std::size_t i = 1; i < fields.size(); ++i)
            EXPECT_TRUE(EndsWith(fields[i], pcnNFeW::kTxtPlaceholder)) << line;
    }
}
