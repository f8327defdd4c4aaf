// The checks every bank layout gets, one row per bank: its expected files
// byte for byte, its remittances recounted from their bytes, its barcodes
// against the expected ones, the layouts it lacks refused, and its return
// files read into their kinds, whole or not at all. A bank adds its card and
// its fixtures in its folder of tests/boleto/banks.

#include "BankCases.h"
#include "BoletoFixtures.h"
#include "CnabRecount.h"
#include "boleto/Banco.h"
#include "boleto/Boleto.h"
#include "boleto/RemessaDados.h"
#include "boleto/print/BoletoFCFortes.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Encoding.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "support/PdfTools.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <tuple>

using namespace qk;
using namespace qk::boleto;
using namespace qk::test::banks;
using qk::test::At;
using qk::test::Cnab240RecountRecords;

namespace {

// Runs a bank's card through writing, barcode and return reading. googletest builds a new fixture
// for each test and bank, so `b` starts with no titles and what one test adds or reads never
// reaches another. SetUp picks the bank, lets the card fill the beneficiary and stops the clock; a
// test then adds titles through Add and writes through Remittance, or reads return files into the
// same `b`. The plain TESTs at the end don't use this fixture: they build their own TQkBoleto.
class BankLayout : public ::testing::TestWithParam<BankCase> {
protected:
    void SetUp() override {
        b.Banco().SetTipoCobranca(TipoDoBanco(GetParam().numero));
        GetParam().configure(b.Cedente());
        // Remittances are compared byte for byte with stored files, so the moment of writing must
        // be the same on each run.
        b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
    }
    TQkTitulo& Add(int i) { return AddBankTitle(b, GetParam(), i); }
    std::filesystem::path Dir() const { return BankDir(GetParam().numero); }
    // Leaves `b` set to the given layout, with 7 as the file number. A refusal passes through as
    // an exception, so a caller that hands in a fresh TempDir can tell from its emptiness that
    // nothing was written.
    std::filesystem::path Remittance(const qk::test::TempDir& dir, TQkLayoutRemessa layout) {
        b.LayoutRemessa = layout;
        b.DirArqRemessa = dir.path();
        b.NomeArqRemessa = layout == TQkLayoutRemessa::c240 ? "remessa240.rem" : "remessa400.rem";
        return b.GerarRemessa(7);
    }
    TQkBoleto b;
};

// The three titles are added once and serve both layouts, CNAB 400 first. Had writing the first
// file altered a title, the CNAB 240 file would no longer match its fixture.
TEST_P(BankLayout, RemittancesAreTheExpectedFilesOrRefused) {
    for (int i = 0; i < 3; ++i) Add(i);
    for (const auto layout : {TQkLayoutRemessa::c400, TQkLayoutRemessa::c240}) {
        const bool c240 = layout == TQkLayoutRemessa::c240;
        const bool has = c240 ? GetParam().remessa240 : GetParam().remessa400;
        qk::test::TempDir dir;
        if (!has) {
            try {
                Remittance(dir, layout);
                ADD_FAILURE() << "CNAB " << (c240 ? 240 : 400);
            } catch (const std::runtime_error& e) {
                // The CNAB 400 wording depends on the other layout: a bank that has CNAB 240 gives
                // the short sentence, a bank with neither gives the one ending in "para esse
                // Banco!".
                EXPECT_EQ(e.what(), c240                    ? Cnab240Recusado(GetParam().numero)
                                    : GetParam().remessa240 ? "CNAB 400 não implementado."
                                                            : "CNAB 400 não implementado para esse Banco!");
            }
            // A refusal must leave no file behind, not even an empty or half-written one.
            EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
            continue;
        }
        // `semCodigoBarras` is null for a bank with barcodes, otherwise it holds words of the
        // refusal. The message must also name NF-0, so that the user knows which title stopped the
        // file.
        if (GetParam().semCodigoBarras) {
            try {
                Remittance(dir, layout);
                ADD_FAILURE() << "a remittance without barcodes";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(GetParam().semCodigoBarras), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find("NF-0"), std::string::npos) << e.what();
            }
            EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
            continue;
        }
        const auto path = Remittance(dir, layout);
        // The recount returns a list of faults and doesn't look at the expected file. A fixture
        // stored with a wrong total would pass the comparison below, but not this.
        EXPECT_EQ(c240 ? qk::test::Cnab240Recount(path) : qk::test::Cnab400Recount(path, GetParam().forma400),
                  std::vector<std::string>{});
        const auto expected = Dir() / (c240 ? "remessa240.rem" : "remessa400.rem");
        const auto got = qk::test::CnabRecords(path), want = qk::test::CnabRecords(expected);
        // Stops here on a different count, because the loop below indexes both lists by the same
        // record number.
        ASSERT_EQ(got.size(), want.size()) << expected;
        for (size_t r = 0; r < got.size(); ++r)
            for (size_t p = 0; p < want[r].size(); ++p)
                if (got[r][p] != want[r][p]) {
                    // Reports just the first difference of each record, counted from 1, with 20
                    // characters from both sides. One shifted field would otherwise report nearly
                    // the whole rest of the record.
                    ADD_FAILURE() << "record " << r + 1 << " differs from position " << p + 1 << ": "
                                  << got[r].substr(p, 20) << " / " << want[r].substr(p, 20);
                    break;
                }
        // Compares the raw bytes too, since splitting into records can hide a difference in line
        // ends.
        EXPECT_EQ(Slurp(path), Slurp(expected));
    }
    // a payer's document with letters would be another one without them: refused, never cut
    for (const auto layout : {TQkLayoutRemessa::c400, TQkLayoutRemessa::c240}) {
        const bool c240 = layout == TQkLayoutRemessa::c240;
        if (!(c240 ? GetParam().remessa240 : GetParam().remessa400) || GetParam().semCodigoBarras) continue;
        // With the earlier titles gone, the refusal can only concern the one title added next.
        b.ListadeBoletos().clear();
        // Reduced to its digits this document would be 123450135, nine digits that belong to no
        // such payer. The message must quote it as typed, punctuation included.
        Add(0).Sacado.CNPJCPF = "12.ABC.345/01DE-35";
        qk::test::TempDir dir;
        try {
            Remittance(dir, layout);
            ADD_FAILURE() << "CNAB " << (c240 ? 240 : 400);
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("NF-0"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("12.ABC.345/01DE-35"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    }
}

TEST_P(BankLayout, BarcodesAreTheExpectedOnesAndTheirLinesCheck) {
    if (GetParam().semCodigoBarras) {
        EXPECT_THROW(b.Banco().Layout().MontarCodigoBarras(Add(0)), std::runtime_error);
        return;
    }
    const auto expected = Lines(Dir() / "barcodes.txt");
    // A missing or empty fixture would let the loop below pass without checking a single barcode.
    ASSERT_FALSE(expected.empty()) << Dir() / "barcodes.txt";
    for (size_t i = 0; i < expected.size(); ++i) {
        // Row i of barcodes.txt belongs to title i of the card, so the number of rows decides how
        // many titles are built.
        TQkTitulo& t = Add(static_cast<int>(i));
        const std::string bar = b.Banco().Layout().MontarCodigoBarras(t);
        EXPECT_EQ(bar, expected[i]) << "title " << i;
        ASSERT_EQ(bar.size(), 44u);
        // The fifth digit is the modulus 11 check of the other 43, which is why it is cut out
        // before recomputing. The length is asserted first, as `substr(5)` throws on a shorter
        // string.
        EXPECT_EQ(bar.substr(4, 1), std::to_string(qk::test::Mod11Barcode(bar.substr(0, 4) + bar.substr(5))));
        const std::string line = b.Banco().Layout().LinhaDigitavel({bar, &t});
        // The typed line has 47 digits, and three dots and four spaces bring it to 54 characters.
        ASSERT_EQ(line.size(), 54u);
        const std::string digits = OnlyDigits(line);
        // The line's first three fields end in their own modulus 10 digit. The first covers nine
        // digits, 0 to 8, with its check at 9; the next two cover ten each, with checks at 20 and
        // 31.
        EXPECT_EQ(digits.substr(9, 1), std::to_string(qk::test::Mod10(digits.substr(0, 9))));
        EXPECT_EQ(digits.substr(20, 1), std::to_string(qk::test::Mod10(digits.substr(10, 10))));
        EXPECT_EQ(digits.substr(31, 1), std::to_string(qk::test::Mod10(digits.substr(21, 10))));
    }
    // the factors begin at 07/10/1997: an earlier due date has none
    TQkTitulo& antigo = Add(0);
    antigo.SetVencimento(DateTime::FromDate(1975, 1, 1));
    try {
        b.Banco().Layout().MontarCodigoBarras(antigo);
        ADD_FAILURE() << "a barcode due 01/01/1975";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("01/01/1975"), std::string::npos) << e.what();
    }
}

TEST_P(BankLayout, ReturnsReadIntoTheirKindsWholeOrNotAtAll) {
    for (const auto& [file, has] : {std::pair{"retorno.ret", GetParam().retorno400},
                                    std::pair{"retorno240.ret", GetParam().retorno240}}) {
        const auto path = Dir() / file;
        // The file is made here, so the refusal is tested even for a bank with no CNAB 240
        // fixture. Its lines are only zeros: the missing layout must be reported before the bank
        // code, here 000, is compared.
        if (!has && std::string(file) == "retorno240.ret") {
            qk::test::TempDir dir;
            const std::string linha(240, '0');
            std::ofstream(dir / "r240.ret", std::ios::binary) << linha << "\r\n" << linha << "\r\n";
            try {
                b.LerRetorno(dir / "r240.ret");
                ADD_FAILURE() << file;
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(e.what(), Cnab240Recusado(GetParam().numero));
            }
        }
        if (!has) {
            // A bank may keep a return file of a layout it can't read; if it does, reading it must
            // be refused as not implemented.
            if (std::filesystem::exists(path)) {
                try {
                    b.LerRetorno(path);
                    ADD_FAILURE() << file;
                } catch (const std::runtime_error& e) {
                    EXPECT_NE(std::string(e.what()).find("não implementado"), std::string::npos) << e.what();
                }
            }
            continue;
        }
        b.LayoutRemessa = std::string(file) == "retorno240.ret" ? TQkLayoutRemessa::c240 : TQkLayoutRemessa::c400;
        b.LerRetorno(path);
        std::vector<std::string> first;
        for (const auto& t : b.ListadeBoletos())
            first.push_back(t->NumeroDocumento + "|" + t->SeuNumero + "|" + t->NossoNumero() + "|" +
                            t->OcorrenciaOriginal.Descricao + "|" + FormatDecimal(t->ValorDocumento(), 2));
        // Reading again must replace the titles, not add to them: appending would make `second`
        // twice as long as `first`.
        b.LerRetorno(path);
        std::vector<std::string> second;
        for (const auto& t : b.ListadeBoletos())
            second.push_back(t->NumeroDocumento + "|" + t->SeuNumero + "|" + t->NossoNumero() + "|" +
                             t->OcorrenciaOriginal.Descricao + "|" + FormatDecimal(t->ValorDocumento(), 2));
        EXPECT_EQ(first, second) << file;

        // a line cut short is refused by its number, and nothing changes
        auto recs = qk::test::CnabRecords(path);
        // A file whose lines end in a bare line feed can come back as one record, so it is split
        // again. Empty strings after the last line are dropped, because Join and the final line
        // end put the ending back.
        if (recs.size() == 1) recs = Split(recs[0], '\n');
        while (!recs.empty() && recs.back().empty()) recs.pop_back();
        recs[2].resize(recs[2].size() / 2);
        qk::test::TempDir dir;
        // Binary mode keeps the line ends as given; text mode on Windows would write an extra
        // carriage return.
        std::ofstream(dir / "curto.ret", std::ios::binary) << Join(recs, "\r\n") << "\r\n";
        const std::string nome = b.Cedente().Nome;
        try {
            b.LerRetorno(dir / "curto.ret");
            ADD_FAILURE() << file;
        } catch (const std::runtime_error& e) {
            // `rfind` from position 0 that returns 0 means the message starts with these words;
            // lines are counted from 1.
            EXPECT_EQ(std::string(e.what()).rfind("Linha 3 ", 0), 0u) << e.what();
        }
        ASSERT_EQ(b.ListadeBoletos().size(), first.size());
        EXPECT_EQ(b.Cedente().Nome, nome);

        // another bank's file
        recs = qk::test::CnabRecords(path);
        if (recs.size() == 1) recs = Split(recs[0], '\n');
        while (!recs.empty() && recs.back().empty()) recs.pop_back();
        // The bank code stands in columns 1 to 3 of a CNAB 240 header and 77 to 79 of a CNAB 400
        // one.
        const int at = std::string(file) == "retorno240.ret" ? 0 : 76;
        // Bank 1 gets 237 and the others get 001, so the code in the file is never the bank's own.
        recs[0].replace(at, 3, GetParam().numero == 1 ? "237" : "001");
        std::ofstream(dir / "outro.ret", std::ios::binary) << Join(recs, "\r\n") << "\r\n";
        try {
            b.LerRetorno(dir / "outro.ret");
            ADD_FAILURE() << file;
        } catch (const std::runtime_error& e) {
            const bool c240 = std::string(file) == "retorno240.ret";
            // A card with its own wording supplies it through `outroBanco`; the others share the
            // default sentence.
            EXPECT_EQ(std::string(e.what()), GetParam().outroBanco
                                                 ? GetParam().outroBanco("outro.ret", c240)
                                                 : "outro.ret: não é um arquivo de retorno do " + b.Banco().Nome());
        }

        // a CNAB 240 detail is a record "3": a batch trailer with a "T" where a segment's letter stands is no title
        if (std::string(file) == "retorno240.ret") {
            recs = qk::test::CnabRecords(path);
            // Index 7 is the record type and index 13 the place of a detail's segment letter. The
            // altered trailer must be read without error and leave the number of titles unchanged.
            const auto lote = std::find_if(recs.begin(), recs.end(), [](const std::string& r) { return r[7] == '5'; });
            ASSERT_NE(lote, recs.end());
            (*lote)[13] = 'T';
            std::ofstream(dir / "lote.ret", std::ios::binary) << Join(recs, "\r\n") << "\r\n";
            b.LerRetorno(dir / "lote.ret");
            EXPECT_EQ(b.ListadeBoletos().size(), first.size());
        }
    }
}

// Each returned detail of each layout reads its expected kind (kinds.txt, kinds240.txt),
// the beneficiary checked against the file and taken from it alike; a fixture of one
// kind could not catch a wrong table.
TEST_P(BankLayout, ReturnsReadTheirExpectedKindsWithTheBeneficiaryCheckedOrTaken) {
    for (const auto& [file, kinds, has] : {std::tuple{"retorno.ret", "kinds.txt", GetParam().retorno400},
                                           std::tuple{"retorno240.ret", "kinds240.txt", GetParam().retorno240}}) {
        if (!has) continue;
        const auto expected = Lines(Dir() / kinds);
        std::set<std::string> distinct;
        // A row is a document number, a space and the kind. It is cut at the first space, so a
        // kind may contain spaces but a number may not.
        for (const auto& e : expected) distinct.insert(e.substr(e.find(' ') + 1));
        EXPECT_GE(distinct.size(), 2u) << kinds;
        for (const bool taken : {false, true}) {
            SCOPED_TRACE(std::string(file) + (taken ? ", beneficiary taken" : ", beneficiary checked"));
            // A new object for each pass: a beneficiary taken from the file in one pass must not
            // be what another pass is checked against.
            TQkBoleto r;
            SetUpBank(r, GetParam().numero);
            r.LayoutRemessa = LayoutDoArquivo(file);
            r.LeCedenteRetorno = taken;
            r.LerRetorno(Dir() / file);
            ASSERT_EQ(r.ListadeBoletos().size(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i) {
                const TQkTitulo& t = *r.ListadeBoletos()[i];
                EXPECT_EQ(Trim(t.NumeroDocumento), expected[i].substr(0, expected[i].find(' ')));
                EXPECT_EQ(t.OcorrenciaOriginal.Descricao, expected[i].substr(expected[i].find(' ') + 1));
                // Guards the fixture as well: a kinds file stored from a wrong table would agree
                // with the wrong result, but a return kind never starts with "Remessa".
                EXPECT_EQ(t.OcorrenciaOriginal.Descricao.rfind("Remessa", 0), std::string::npos)
                    << "a return read as a remittance";
            }
        }
    }
}

// The bank form asks the beneficiary code of a bank exactly where one of its outputs carries it: two
// codes give two barcodes, printed boxes, remittances or return checks, or the bank has no place for it.
TEST_P(BankLayout, TheBeneficiaryCodeIsAskedExactlyWhereTheBanksOutputsCarryIt) {
    // Gathers a bank's outputs in both layouts into one text, with the card's code or with another
    // one. Nothing else differs between the two calls, the clock included, so a difference in the
    // text comes from the code.
    auto saidas = [&](bool outro) {
        std::string o;
        for (const auto layout : {TQkLayoutRemessa::c400, TQkLayoutRemessa::c240}) {
            TQkBoleto x;
            SetUpBank(x, GetParam().numero);
            x.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
            x.LayoutRemessa = layout;
            std::string& codigo = x.Cedente().CodigoCedente;
            // Changes only the last character and keeps the length, so that length checks answer
            // alike: "1234567" becomes "1234568", "1234" becomes "1237", and an empty code becomes
            // "7".
            if (outro) codigo = codigo.empty() ? "7" : codigo.substr(0, codigo.size() - 1) + (codigo.back() == '7' ? "8" : "7");
            for (int i = 0; i < 3; ++i) AddBankTitle(x, GetParam(), i);
            // A refusal counts as output. A layout the bank lacks gives the same words in both
            // calls, while a message that depends on the code shows up as a difference.
            auto ou = [&](const std::function<std::string()>& f) {
                try {
                    o += f() + "\n";
                } catch (const std::exception& e) {
                    o += std::string("recusa: ") + e.what() + "\n";
                }
            };
            const TQkTitulo& t = *x.ListadeBoletos()[0];
            ou([&] { return x.Banco().Layout().MontarCodigoBarras(t); });
            ou([&] { return x.Banco().Layout().TextoAgenciaCodigoCedente(t) + " " + x.Banco().Layout().TextoNossoNumero(t); });
            qk::test::TempDir dir;
            x.DirArqRemessa = dir.path();
            x.NomeArqRemessa = "remessa.rem";
            ou([&] { return Slurp(x.GerarRemessa(7)); });
            const auto retorno = Dir() / (layout == TQkLayoutRemessa::c240 ? "retorno240.ret" : "retorno.ret");
            // Comes last because reading replaces the titles, and `t` refers to one of them. Only
            // success or the refusal's words are kept, which is enough to show whether the return
            // is checked against the code.
            if (std::filesystem::exists(retorno)) ou([&] {
                x.LerRetorno(retorno);
                return std::string("lido");
            });
        }
        return o;
    };
    const bool pedido = CampoDoBanco(BancoRowOf(TipoDoBanco(GetParam().numero)), CampoBanco::CodigoCedente);
    EXPECT_EQ(saidas(false) != saidas(true), pedido) << (pedido ? "asked, and no output carries it"
                                                               : "an output carries it, and the form hides it");
}

INSTANTIATE_TEST_SUITE_P(Banks, BankLayout, ::testing::ValuesIn(Banks()),
                         [](const auto& info) {
                             // googletest wants unique names of letters, digits and underscores;
                             // bank 1 becomes "Bank1", and this entry is named in words.
                             return info.param.numero == kCresolSCRS ? std::string("CresolSCRS")
                                                                     : "Bank" + std::to_string(info.param.numero);
                         });

// Every bank's boleto printed to PDF reads back as its barcode, with its line
// and nosso número printed; the first pages are read in one file, at once.
TEST(BankLayout, EveryPrintedBoletoReadsAsItsBarcode) {
    qk::test::TempDir dir;
    std::vector<std::filesystem::path> pdfs;
    std::vector<std::pair<std::string, std::string>> printed; // line and nosso número, per PDF
    // A multiset, so neither the order in which symbols are found nor two equal codes affect the
    // comparison.
    std::multiset<std::string> codes;
    for (const BankCase& bank : Banks()) {
        if (bank.semCodigoBarras) continue; // the bank's barcode is refused
        SCOPED_TRACE(bank.numero);
        TQkBoleto b;
        SetUpBank(b, bank.numero);
        TQkBoletoFCFortes printer;
        b.SetQkBoletoFC(&printer);
        printer.PastaAplicacao = dir.path();
        printer.MostrarProgresso = false;
        TQkTitulo& t = AddBankTitle(b, bank, 0);
        // Numbered by the PDFs made so far, so skipped banks leave no gap and index i means the
        // same title in `pdfs`, `printed` and the texts read back. The name goes to the printer
        // without its extension, which is added when the path is collected.
        const std::string nome = "boleto" + std::to_string(pdfs.size());
        printer.SetNomeArquivo((dir / nome).string());
        b.GerarPDF();
        const std::string code = b.Banco().Layout().MontarCodigoBarras(t);
        // "I2/5:" is the label the barcode reader puts before an Interleaved 2 of 5 symbol.
        codes.insert("I2/5:" + code);
        printed.emplace_back(b.Banco().Layout().LinhaDigitavel({code, &t}), b.Banco().Layout().TextoNossoNumero(t));
        pdfs.push_back(dir / (nome + ".pdf"));
        // `printer` is declared after `b` and so destroyed before it; without this, `b` would be
        // left pointing at a dead printer.
        b.SetQkBoletoFC(nullptr);
    }
    const qk::test::FirstPages read = qk::test::ReadFirstPages(pdfs, dir.path(), 200, qk::test::kBandaCodigoBarras);
    EXPECT_EQ(read.symbols, codes);
    for (size_t i = 0; i < pdfs.size(); ++i) {
        EXPECT_NE(read.texts[i].find(printed[i].first), std::string::npos) << printed[i].first;
        EXPECT_NE(read.texts[i].find(printed[i].second), std::string::npos) << printed[i].second;
    }
}

// This charge type can be selected but has no layout behind it. A title is added so that an empty
// list can't be the reason for the refusal.
TEST(BankLayout, ABankNotBuiltWritesAndReadsNothing) {
    qk::test::TempDir dir;
    TQkBoleto b;
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobCaixaSicob);
    qk::test::FillCedente(b.Cedente());
    b.AddNewTitulo();
    // The folder doesn't exist yet, so the check below also shows that the refusal comes before
    // the output folder is created.
    b.DirArqRemessa = dir.path() / "R";
    for (const auto layout : {TQkLayoutRemessa::c400, TQkLayoutRemessa::c240}) {
        b.LayoutRemessa = layout;
        try {
            b.GerarRemessa(1);
            ADD_FAILURE();
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Banco não definido");
        }
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "R"));
    }
    EXPECT_THROW(b.LerRetorno(qk::test::SourceDir() / "tests/boleto/banks/Mercantil/retorno.ret"),
                 std::runtime_error);
    // the digit rules of a bank are its row's: this one needs no agency digit
    b.Cedente().AgenciaDigito.clear();
    EXPECT_NO_THROW(b.CheckRequiredData());
}

} // namespace
