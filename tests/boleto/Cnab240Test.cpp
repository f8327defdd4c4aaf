// The base CNAB 240 segments, written once over the slots, and the counts a
// file keeps for itself.

#include "BoletoFixtures.h"
#include "CnabRecount.h"
#include "boleto/Boleto.h"
#include "platform/text/Strings.h"

#include <gtest/gtest.h>

using namespace qk;
using namespace qk::boleto;
using qk::test::At;

namespace {

using qk::test::D;
using qk::test::M;

// A file written through the slots, as the engine writes one.
std::vector<std::string> File240(TQkBancoClass& l, const std::vector<TQkTitulo*>& titulos) {
    // The batch state lives for one call and goes to every detail and to the trailer, so detail
    // numbers and totals start afresh for each file even when the same layout object writes
    // several.
    Lote240 lote;
    LineList linhas{l.GerarRegistroHeader240(7)};
    for (TQkTitulo* t : titulos) linhas.push_back(l.GerarRegistroDetalhe240(*t, lote));
    linhas.push_back(l.GerarRegistrosTrailler240(linhas, lote));
    std::vector<std::string> recs;
    // One entry can hold several records joined by line breaks, such as a title's P, Q and R, so
    // each is split on LF and loses its CR before being counted.
    for (const auto& entry : linhas)
        for (auto& r : Split(entry, '\n')) recs.push_back(!r.empty() && r.back() == '\r' ? r.substr(0, r.size() - 1) : r);
    return recs;
}

} // namespace

TEST(Cnab240, BaseSegmentsPQRFromTheSlotsAndEachFileCountsItsOwn) {
    TQkBoleto b;
    qk::test::ConfigureMercantil(b);
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
    TQkTitulo& a = qk::test::AddTitle(b, "123", D(2026, 12, 15), M("1234,5"), "NF-1");
    TQkTitulo& c = qk::test::AddTitle(b, "124", D(2027, 1, 5), M("10"), "NF-2");
    c.PercentualMulta = 2;
    c.ValorMoraJuros = M("0,33");
    c.DataMoraJuros = D(2027, 1, 6);
    TQkBancoClass& l = b.Banco().Layout();

    const auto recs = File240(l, {&a, &c});
    EXPECT_EQ(qk::test::Cnab240RecountRecords(recs), std::vector<std::string>{});
    ASSERT_EQ(recs.size(), 9u); // headers, P Q, P Q R, trailers
    std::string letters;
    // Index 13 is position 14, the segment letter. The bounds leave out the two headers and the
    // two trailers.
    for (size_t i = 2; i + 2 < recs.size(); ++i) letters += recs[i][13];
    EXPECT_EQ(letters, "PQPQR");
    EXPECT_EQ(At(recs[0], 144, 157), "10122026" "090807"); // one clock for the file

    const std::string& p = recs[2];
    EXPECT_EQ(At(p, 1, 17), "38900013" "00001" "P 01");
    EXPECT_EQ(At(p, 18, 37), "00123" "4" "000000012345" "6" " ");
    EXPECT_EQ(At(p, 58, 62), "11122");
    // The amount is in cents over fifteen digits: 1234,50 becomes 123450 with nine zeros before
    // it.
    EXPECT_EQ(At(p, 63, 100), "NF-1           " "15122026" "000000000123450");
    EXPECT_EQ(At(p, 107, 118), "02" "N" "01122026" "3");
    EXPECT_EQ(At(p, 196, 229), "123" + std::string(22, ' ') + "3" "00" "2" "000" "09");
    const std::string& q = recs[3];
    EXPECT_EQ(At(q, 14, 33), "Q 01" "1" "000052998224725");
    EXPECT_EQ(At(q, 34, 47), "JOAO DA SILVA ");
    EXPECT_EQ(At(q, 129, 153), "30110000" "BELO HORIZONTE " "MG");
    const std::string& p2 = recs[4];
    EXPECT_EQ(At(p2, 118, 141), "1" "06012027" "000000000000033");
    const std::string& r = recs[6];
    // This is the fifth detail of the batch, because the numbering runs on across titles: P and Q
    // of the first take 1 and 2, P, Q and R of the second take 3 to 5.
    EXPECT_EQ(At(r, 9, 14), "00005R");
    // The 2 percent fine has two implied decimals, hence 200.
    EXPECT_EQ(At(r, 66, 89), "2" "06012027" "000000000000200");
    // Five details plus the batch's own header and trailer make 7 records. The two titles add up
    // to 1234,50 + 10,00 = 1244,50, written as 124450.
    EXPECT_EQ(At(recs[7], 18, 46), "000007" "000002" "00000000000124450");

    // a second file on the same object counts only its own title
    const auto one = File240(l, {&c});
    EXPECT_EQ(qk::test::Cnab240RecountRecords(one), std::vector<std::string>{});
    // Three details plus header and trailer make 5; a count carried over from the first file would
    // show here.
    EXPECT_EQ(At(one[one.size() - 2], 18, 46), "000005" "000001" "00000000000001000");
}
