// Sicredi's own rules: rows of cases over its records and tables.

#include "BankCases.h"
#include "BoletoFixtures.h"
#include "CnabRecount.h"
#include "boleto/Boleto.h"
#include "boleto/RemessaDados.h"
#include "boleto/banks/Sicredi/BancoSicredi.h"
#include "platform/text/Encoding.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

using namespace qk;
using namespace qk::boleto;
using namespace qk::test::banks;
using qk::test::At;
using qk::test::Cnab240RecountRecords;

namespace {

// Checks Sicredi's numbering, records, file names and return tables against exact texts, many of
// them as rows of cases. The fixture gives each of its tests a fresh boleto set to bank 748 with a
// known beneficiary, a fixed clock and helpers to add a title and write a remittance to memory;
// one separate test builds its boleto from saved settings instead. The chosen layout, the
// beneficiary and the titles are shared by all steps of a test, so many steps undo the previous
// change before checking the next.
struct Sicredi : ::testing::Test {
    TQkBoleto b;
    void SetUp() override {
        // The bank is set first because the layout object used throughout is taken from it.
        b.Banco().SetTipoCobranca(TipoCobrancaFromBankNumber(748));
        SicrediCedente(b.Cedente());
        // December 10, 2026 shows up in the expected file names below, and a fixed clock also lets
        // two writes of the same titles be compared whole.
        b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
        // A name given here takes the place of the one the layout would make; the test of file
        // names clears it for that reason.
        b.NomeArqRemessa = "sicredi.rem";
    }
    TQkBancoClass& L() { return b.Banco().Layout(); }
    // The document date is required, not decoration: its year is part of the nosso número, so 2026
    // makes number 123 print as 26/200123 and a digit.
    TQkTitulo& Title(const std::string& nn = "123") {
        TQkTitulo& t = b.AddNewTitulo();
        t.SetCarteira("1");
        t.SetNossoNumero(nn);
        t.DataDocumento = DateTime::FromDate(2026, 12, 1);
        t.SetVencimento(DateTime::FromDate(2026, 12, 15));
        t.SetValorDocumento(Money::Parse("100,00"));
        t.NumeroDocumento = "NF-1";
        t.EspecieDoc = "DMI"; // the bank codes no DM
        t.Sacado.NomeSacado = "Pagador";
        t.Sacado.CNPJCPF = "529.982.247-25";
        return t;
    }
    // The layout stays set on the boleto after the call, so later calls through L() answer for the
    // layout written last.
    std::vector<std::string> Write(TQkLayoutRemessa layout) {
        b.LayoutRemessa = layout;
        std::ostringstream out;
        b.WriteRemittance(7, out);
        return RecordsOf(out.str());
    }
};

// Follows one title through the printed number, the free field and the agency text, then changes
// one input at a time: the number, who issues it, the modality and the date.
TEST_F(Sicredi, NossoNumeroAndFreeFieldFollowTheBanksWorkedExample) {
    b.Cedente().CodigoCedente = "12345";
    TQkTitulo& t = Title("00123");
    t.DataDocumento = DateTime::FromDate(2024, 5, 2);
    // 24 is the year of the document date, 2 a fixed lead, 00123 the number and 7 the check digit.
    // Weights 2 to 9 from the right over agency, posto, code, year, 2 and number sum to 147; 147
    // mod 11 is 4, and 11 - 4 = 7.
    EXPECT_EQ(L().TextoNossoNumero(t), "24/200123-7");
    // The 25 digits split as 1 and 1, then 242001237, agency 0100, posto 02, code 12345 and the
    // closing 100.
    EXPECT_EQ(L().CampoLivre(t), "1124200123701000212345100");
    EXPECT_EQ(L().TextoAgenciaCodigoCedente(t), "0100.02.12345");
    // remainders 1 and 0 give the digit 0, never 10 or 11
    t.DataDocumento = DateTime::FromDate(2026, 12, 1);
    // The year is now 26, which changes the sums: number 102 gives 155, remainder 1, and 107 gives
    // 165, remainder 0. Subtracting from 11 would give 10 and 11, neither of them one digit.
    for (const char* nn : {"102", "107"}) {
        t.SetNossoNumero(nn);
        EXPECT_EQ(L().CalcularDigitoNossoNumero(t), "0") << nn;
    }
    // the bank issues the number: nothing printed until it does
    t.SetNossoNumero("0");
    // The number 0 stands for one not yet assigned. Who issues it decides the outcome: empty text
    // when the bank does, a number of zeros when the client does.
    b.Cedente().ResponEmissao = TQkResponEmissao::tbBancoEmite;
    EXPECT_EQ(L().TextoNossoNumero(t), "");
    b.Cedente().ResponEmissao = TQkResponEmissao::tbCliEmite;
    // Only the first nine characters are compared, so the check digit after the dash is left out.
    EXPECT_EQ(L().TextoNossoNumero(t).substr(0, 9), "26/200000");
    // the modality leads the free field
    t.SetNossoNumero("123");
    // An empty modality falls back to 1, and a given one is used as it is.
    b.Cedente().Modalidade = "";
    EXPECT_EQ(L().CampoLivre(t)[0], '1');
    b.Cedente().Modalidade = "3";
    EXPECT_EQ(L().CampoLivre(t)[0], '3');
    // no document date, no nosso número: the year is part of it
    t.DataDocumento = DateTime();
    // The call has to throw, and the failure line runs only if it returns. The message must name
    // the title by its document number, so that a user with many titles can find the one lacking a
    // date.
    try {
        L().TextoNossoNumero(t);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("NF-1"), std::string::npos) << e.what();
    }
    EXPECT_EQ(L().LocalPagamento(), "Pagável preferencialmente nas cooperativas de crédito do Sicredi");
}

// A posto saved with leading zeros is the same posto wherever the bank writes it: "002" and "00002" give the
// bank's worked example of posto 02, its nosso número 24/200123-7 (the check digit reads the posto's two
// places), the free field and the printed code, and that nosso número in the CNAB 400 detail (48-56) and the
// CNAB 240 segment P (38-57, zeros on its right).
TEST(SicrediPosto, APostoWithLeadingZerosIsThePostoEverywhere) {
    // Three spellings of the posto by two layouts make six runs, each with its own boleto, so
    // nothing carries over between them.
    for (const char* posto : {"02", "002", "00002"})
        for (const char* layout : {"400", "240"}) {
            // Adds the posto and the layout to failure messages, since the expected texts are the
            // same in the six runs.
            SCOPED_TRACE(std::string(posto) + " CNAB " + layout);
            // Starts from the settings as they are saved, in text, so that the conversion in
            // ConfigureBoleto is tested along with the layout. The posto travels in the field of
            // the agency's digit.
            RemessaDados r;
            r.CODIGO_BACEN = "748";
            r.CEDENTE_NOME = "LOJA EXEMPLO";
            r.CEDENTE_DOCUMENTO = "11222333000181";
            r.CEDENTE_AGENCIA_NUMERO = "0100";
            r.CEDENTE_AGENCIA_DIGITO = posto;
            r.CEDENTE_CONTA_NUMERO = "12345";
            r.CEDENTE_CONTA_DIGITO = "6";
            r.CEDENTE_CODIGO = "12345";
            r.LAYOUT_REMESSA = layout;
            TQkBoleto b;
            // Configuring comes before the clock and the title, because it sets the bank and the
            // beneficiary that the rest relies on.
            ConfigureBoleto(b, r);
            b.FixarRelogio(DateTime::FromDateTime(2026, 12, 10, 9, 8, 7));
            TQkTitulo& t = b.AddNewTitulo();
            t.SetCarteira("1");
            t.SetNossoNumero("00123");
            t.DataDocumento = DateTime::FromDate(2024, 5, 2);
            t.SetVencimento(DateTime::FromDate(2026, 12, 15));
            t.SetValorDocumento(Money::Parse("100,00"));
            t.NumeroDocumento = "NF-1";
            t.EspecieDoc = "DMI";
            t.Sacado.NomeSacado = "Pagador";
            t.Sacado.CNPJCPF = "529.982.247-25";
            t.Sacado.CEP = "30110000";
            TQkBancoClass& banco = b.Banco().Layout();
            EXPECT_EQ(banco.TextoNossoNumero(t), "24/200123-7");
            EXPECT_EQ(banco.CampoLivre(t), "1124200123701000212345100");
            EXPECT_EQ(banco.TextoAgenciaCodigoCedente(t), "0100.02.12345");
            std::ostringstream out;
            // An exception fails this run and leaves the test, as the records below would not be
            // there to inspect.
            ASSERT_NO_THROW(b.WriteRemittance(7, out));
            const auto recs = RecordsOf(out.str());
            // The literal is wrapped in a string so that the texts are compared, not the pointers.
            if (std::string(layout) == "400") {
                ASSERT_GE(recs.size(), 3u);
                // substr counts from 0, so 47 is position 48. The number goes in without its slash
                // and dash: 24/200123-7 becomes 242001237.
                EXPECT_EQ(recs[1].substr(47, 9), "242001237") << recs[1];
            } else {
                ASSERT_GE(recs.size(), 5u);
                // After the file header and the lot header, record 2 is the title's first segment;
                // its letter is confirmed before its columns are trusted.
                EXPECT_EQ(recs[2].substr(13, 1), "P") << recs[2];
                // Nine digits and eleven zeros fill the twenty places of 38-57.
                EXPECT_EQ(recs[2].substr(37, 20), "24200123700000000000") << recs[2];
            }
        }
}

// A posto or code set on the boleto by code, not through the bank form, is the same number in the check
// digit, the free field and the printed code, leading zeros aside, or refused by each: never its first
// places kept.
TEST_F(Sicredi, APostoOrCodeSetByCodeIsWholeOrRefused) {
    // A null refusal means that the row must give the worked example. Posto 102 has three
    // significant digits for two places and code 123456 six for five, so cutting either would name
    // another posto or beneficiary. The expected message stops after "não cabe no ", leaving the
    // rest of the text unchecked.
    const struct {
        const char* posto;
        const char* codigo;
        const char* recusa; // or nothing: the bank's worked example of posto 02 and code 12345
    } cases[] = {
        {"002", "12345", nullptr},
        {"0002", "0012345", nullptr},
        {"2", "012345", nullptr},
        {"102", "12345", "O Posto 102 do Sicredi não cabe no "},
        {"02", "123456", "O Código do Cedente 123456 do Sicredi não cabe no "},
    };
    TQkTitulo& t = Title("00123");
    t.DataDocumento = DateTime::FromDate(2024, 5, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.posto) + " " + c.codigo);
        b.Cedente().AgenciaDigito = c.posto;
        b.Cedente().CodigoCedente = c.codigo;
        // Kept as functions rather than results, so that a refusal is thrown inside the try below
        // and not while this table is built. They read the beneficiary anew in each case.
        const std::function<std::string()> saidas[] = {
            [&] { return L().CalcularDigitoNossoNumero(t); },
            [&] { return L().CampoLivre(t); },
            [&] { return L().TextoAgenciaCodigoCedente(t); },
        };
        // In the same order as the functions above: check digit, free field, printed agency and
        // code.
        const char* esperados[] = {"7", "1124200123701000212345100", "0100.02.12345"};
        for (size_t i = 0; i < std::size(saidas); ++i) {
            if (!c.recusa) {
                EXPECT_EQ(saidas[i](), esperados[i]);
                continue;
            }
            // The value is computed while the failure message is being put together, before the
            // failure is recorded. A call that throws therefore goes to the catch with no failure
            // noted, and one that returns is reported with the value it gave.
            try {
                ADD_FAILURE() << saidas[i]() << ": taken";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(c.recusa), std::string::npos) << e.what();
            }
        }
    }
}

// Small conversions that depend on the layout or on the title's discount, checked without writing
// a file.
TEST_F(Sicredi, CodesAndFormattersByLayout) {
    TQkTitulo& t = Title();
    struct Row {
        TQkLayoutRemessa layout;
        int tipo;
        const char* codigo;
    };
    // CNAB 400 writes discount types as letters and CNAB 240 as digits. Type 6 shares the letter B
    // with type 2, and type 0, no type, becomes A.
    for (const Row& r : {Row{TQkLayoutRemessa::c400, 1, "A"}, Row{TQkLayoutRemessa::c240, 1, "1"},
                         Row{TQkLayoutRemessa::c400, 2, "B"}, Row{TQkLayoutRemessa::c240, 2, "2"},
                         Row{TQkLayoutRemessa::c400, 6, "B"}, Row{TQkLayoutRemessa::c400, 0, "A"}}) {
        // Set before the call because the CNAB 240 code comes from the layout object, while the
        // CNAB 400 one is a static function that needs no boleto.
        b.LayoutRemessa = r.layout;
        const std::string codigo = r.layout == TQkLayoutRemessa::c400 ? TQkBancoSicredi::CodigoDesconto400(r.tipo)
                                                                     : L().TipoDescontoToCodigo(r.tipo);
        EXPECT_EQ(codigo, r.codigo) << r.tipo;
    }
    // With no discount set the date is six zeros, which keeps the column full.
    EXPECT_EQ(L().TextoDataDesconto({t, "ddmmyy"}), "000000");
    t.ValorDesconto = Money::Parse("1");
    t.DataDesconto = DateTime::FromDate(2026, 12, 5);
    t.TipoDesconto = 1;
    EXPECT_EQ(L().TextoDataDesconto({t, "ddmmyy"}), "051226");
    t.TipoDesconto = 3;
    // Amount and date are still set here; type 3 alone turns the date into zeros.
    EXPECT_EQ(L().TextoDataDesconto({t, "ddmmyy"}), "000000");
    // This bank accepts generation code 9 and refuses 1 when it is set, before there is any
    // remittance to write.
    EXPECT_THROW(t.SetCodigoGeracao("1"), std::runtime_error);
    EXPECT_NO_THROW(t.SetCodigoGeracao("9"));
    EXPECT_EQ(L().TextoExtra2(0), "A");
    EXPECT_EQ(L().TextoExtra1(2), "Desconto por dia de antecipação ");
    EXPECT_EQ(L().TextoExtra1(4), "Cancelamento de protesto automático ");
    // A single blank rather than an empty text, so the result still fills one position.
    EXPECT_EQ(L().TextoExtra2(9), " ");
}

// One title is filled with all the optional data and then stripped step by step, so each record
// count shows which data brings which record. The steps build on one another and cannot be
// reordered freely.
TEST_F(Sicredi, Cnab400OptionalRecordsAndVariants) {
    TQkTitulo& t = Title();
    t.Mensagem = {"um", "dois", "tres", "quatro", "cinco"};
    t.Informativo = {"i1", "i2", "i3", "i4", "i5", "i6"};
    auto& g = t.Sacado.SacadoAvalista;
    g.NomeAvalista = "Avalista";
    g.CNPJCPF = "11222333000181";
    g.Logradouro = "Rua A";
    g.CEP = "01001000";
    g.UF = "SP";
    g.Cidade = "Sao Paulo";
    t.ValorDesconto2 = Money::Parse("2");
    t.DataDesconto2 = DateTime::FromDate(2026, 12, 10);
    auto recs = Write(TQkLayoutRemessa::c400);
    ASSERT_EQ(recs.size(), 8u); // header, 1, 2, 5E, 5E, 6, 7, trailer
    EXPECT_EQ(At(recs[2], 1, 1), "2");
    // Record 2 holds four messages of 80 positions each, from 22, 102, 182 and 262. They are
    // written in capitals.
    EXPECT_EQ(Trim(At(recs[2], 262, 341)), "QUATRO"); // the fifth line has no place
    EXPECT_EQ(At(recs[3], 1, 2) + At(recs[3], 20, 21) + Trim(At(recs[3], 22, 101)), "5E01I1");
    // A record 5E holds four lines, so six lines need two records and the second starts at 05. Its
    // last slot is numbered 08 though it has no text.
    EXPECT_EQ(At(recs[4], 20, 21) + Trim(At(recs[4], 22, 101)) + At(recs[4], 266, 267) + Trim(At(recs[4], 268, 347)),
              "05I508");
    EXPECT_EQ(At(recs[5], 1, 1) + At(recs[5], 32, 45), "611222333000181");
    // Date and amount without separators: 101226 is December 10, 2026, and thirteen digits of
    // cents end in 200 for 2,00.
    EXPECT_EQ(At(recs[6], 1, 1) + At(recs[6], 55, 73), "71012260000000000200");
    EXPECT_EQ(At(recs[1], 219, 219), "1"); // a CPF with dots and a dash
    EXPECT_EQ(Trim(At(recs[1], 340, 394)), "11222333000181AVALISTA");

    // one message line: three blank blocks; a write-off carries no message
    t.Mensagem = {"so uma"};
    // Removes what brought the 5E records; the guarantor's city and the second discount below do
    // the same for records 6 and 7, leaving header, detail, message and trailer.
    t.Informativo.clear();
    g.Cidade.clear(); // an incomplete guarantor: no record 6, the detail still names him
    t.ValorDesconto2 = Money();
    recs = Write(TQkLayoutRemessa::c400);
    ASSERT_EQ(recs.size(), 4u);
    // 240 blanks are the second, third and fourth messages of 80.
    EXPECT_EQ(At(recs[2], 102, 341), std::string(240, ' '));
    EXPECT_EQ(Trim(At(recs[1], 340, 394)), "11222333000181AVALISTA");
    // The message is still set on the title; the write-off alone removes record 2, leaving header,
    // detail and trailer.
    t.OcorrenciaOriginal.Tipo = OccurrenceKind::RemessaBaixar;
    recs = Write(TQkLayoutRemessa::c400);
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(At(recs[1], 109, 110), "02");

    // collection type C blanks what only type A carries
    t.OcorrenciaOriginal.Tipo = OccurrenceKind::RemessaRegistrar;
    t.Mensagem.clear();
    // Modality 3 is written as letter C at the start of the detail.
    b.Cedente().Modalidade = "3";
    t.ValorAbatimento = Money::Parse("5");
    recs = Write(TQkLayoutRemessa::c400);
    const std::string& d = recs[1];
    EXPECT_EQ(At(d, 2, 3), "C ");
    // Positions 57-74 are 18 characters: two, then 13 blanks, then N and two blanks.
    EXPECT_EQ(At(d, 57, 74), " B" + std::string(13, ' ') + "N  ");
    EXPECT_EQ(At(d, 150, 150) + At(d, 157, 160) + At(d, 193, 196), std::string(9, ' '));
    // The rebate of 5,00 set above is not written for this type: the field stays at zeros.
    EXPECT_EQ(At(d, 206, 218), std::string(13, '0'));
}

// Two rules about the CNAB 400 detail: how protest days are written, and that converting values
// for the record does not alter the title.
TEST_F(Sicredi, Cnab400ProtestDaysAndTheTitleLeftAsItWas) {
    TQkTitulo& t = Title();
    struct Row {
        int dias;
        const char* campos; // 157-160
    };
    // 06 followed by the days in two places, counted from the due date. Two days is too short and
    // gives 0000, three is the shortest written and 99 the longest that fits.
    for (const Row& r : {Row{2, "0000"}, Row{3, "0603"}, Row{99, "0699"}}) {
        t.SetDataProtesto(t.Vencimento().AddDays(r.dias));
        EXPECT_EQ(At(Write(TQkLayoutRemessa::c400)[1], 157, 160), r.campos) << r.dias;
    }
    // 150 days do not fit the two positions: refused, never written "15"
    t.SetDataProtesto(t.Vencimento().AddDays(150));
    try {
        Write(TQkLayoutRemessa::c400);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("NF-1"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("dias de protesto"), std::string::npos) << e.what();
    }
    // Clears the 150 days; left in place, the writes below would be refused for that reason
    // instead.
    t.SetDataProtesto(DateTime());
    // species and late-interest code are the record's, the title keeps its own
    struct Especie {
        const char* doc;
        const char* letra;
    };
    for (const Especie& e : {Especie{"DMI", "A"}, Especie{"DSI", "J"}, Especie{"OS", "K"}}) {
        t.EspecieDoc = e.doc;
        t.SetCodigoMora("1");
        // If the first write had stored the record's letter in the title, the second would start
        // from that letter and differ. The two checks on the title below confirm it directly.
        const auto first = Write(TQkLayoutRemessa::c400), second = Write(TQkLayoutRemessa::c400);
        EXPECT_EQ(At(first[1], 149, 149), e.letra) << e.doc;
        // The late-interest code 1 is written as A.
        EXPECT_EQ(At(first[1], 19, 19), "A");
        EXPECT_EQ(first, second) << e.doc;
        EXPECT_EQ(t.EspecieDoc, e.doc);
        EXPECT_EQ(t.CodigoMora(), "1");
    }
    // the DM and XX it wrote as A, another espécie than the boleto prints, are refused naming the title
    for (const char* especie : {"DM", "XX"}) {
        t.EspecieDoc = especie;
        try {
            Write(TQkLayoutRemessa::c400);
            ADD_FAILURE() << especie;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("NF-1: o Código Espécie \"" + std::string(especie) + "\" do Sicredi"),
                      std::string::npos)
                << e.what();
        }
    }
}

// Walks through the names of one day's remittances until they run out. The name is the code 12345,
// a character for the month, the two-digit day and an extension that depends on the files already
// in the directory.
TEST_F(Sicredi, FileNamesOfTheDay) {
    qk::test::TempDir dir;
    // Without clearing it, the name given by the fixture would be used.
    b.NomeArqRemessa.clear();
    b.DirArqRemessa = dir.path();
    Title();
    // Evaluated at each call, so it sees the files created since the last one. Only the last part
    // of the path is compared, as the temporary directory varies.
    auto name = [&] { return std::filesystem::path(L().NomeArquivoRemessa()).filename().string(); };
    EXPECT_EQ(name(), "12345D10.crm");
    // A temporary stream creates the file and closes it at once; it is the file's existence that
    // takes the name.
    std::ofstream(dir / "12345D10.crm") << "x";
    std::ofstream(dir / "12345D10.rm2") << "x";
    // The day's first file ends in .crm, the second in .rm2, so with both present the third is
    // next.
    EXPECT_EQ(name(), "12345D10.rm3");
    for (const char* e : {".rm3", ".rm4", ".rm5", ".rm6", ".rm7", ".rm8", ".rm9"}) std::ofstream(dir / ("12345D10" + std::string(e))) << "x";
    // With .crm and .rm2 to .rm9 present, nine names are taken and the tenth ends in 0.
    EXPECT_EQ(name(), "12345D10.rm0");
    std::ofstream(dir / "12345D10.rm0") << "x";
    try {
        // All ten names now exist. Generating must stop with an error rather than reuse a name and
        // overwrite an earlier remittance.
        b.GerarRemessa(1);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Número máximo de 10 arquivos de remessa alcançado");
    }
    b.FixarRelogio(DateTime::FromDateTime(2026, 10, 3, 9, 0, 0));
    // Another day starts again at .crm although the ten December files are still there. October is
    // O where December is D, and the day keeps its leading zero.
    EXPECT_EQ(name(), "12345O03.crm");
}

// Starts with two titles to check the counts, then keeps one and changes it step by step, reading
// its segment P as record 2 of each new file.
TEST_F(Sicredi, Cnab240CodesAndCounts) {
    TQkTitulo& t = Title();
    Title("124");
    auto recs = Write(TQkLayoutRemessa::c240);
    // Three segments for each of two titles, plus two headers and two trailers.
    ASSERT_EQ(recs.size(), 10u);
    EXPECT_EQ(Cnab240RecountRecords(recs), std::vector<std::string>{});
    // The lot counts the six segments with its own header and trailer, 8; the file counts all ten
    // records.
    EXPECT_EQ(At(recs[8], 18, 23) + At(recs[9], 24, 29), "000008000010");
    b.Cedente().ContaDigito.clear();
    // Both headers come back as one text when asked for directly. A missing account digit is 0 in
    // the file header but a blank in the lot header, one position further on.
    const auto headers = RecordsOf(L().GerarRegistroHeader240(7));
    EXPECT_EQ(At(headers[0], 71, 71) + At(headers[1], 72, 72), "0 ");
    b.Cedente().ContaDigito = "6";
    // a second file on the same layout object counts only its own titles
    b.ListadeBoletos().pop_back();
    recs = Write(TQkLayoutRemessa::c240);
    // One title's three segments and the four headers and trailers: 7.
    EXPECT_EQ(At(recs.back(), 24, 29), "000007");
    struct Row {
        OccurrenceKind tipo;
        const char* c240;
        const char* c400;
    };
    // The same instruction has a different code by layout, as in 10 and 18 for the first row, so
    // both files are written for each kind.
    for (const Row& r : {Row{OccurrenceKind::RemessaCancelarInstrucaoProtestoBaixa, "10", "18"},
                         Row{OccurrenceKind::RemessaCancelarInstrucaoProtesto, "11", "19"},
                         Row{OccurrenceKind::RemessaConcederDesconto, "07", "01"},
                         Row{OccurrenceKind::RemessaNegativacaoSerasa, "45", "45"}}) {
        t.OcorrenciaOriginal.Tipo = r.tipo;
        EXPECT_EQ(At(Write(TQkLayoutRemessa::c240)[2], 16, 17), r.c240);
        EXPECT_EQ(At(Write(TQkLayoutRemessa::c400)[1], 109, 110), r.c400);
    }
    // Back to a registration, as the last kind left by the loop would otherwise still be on the
    // title.
    t.OcorrenciaOriginal.Tipo = OccurrenceKind::RemessaRegistrar;
    // protest and negativation: one day is enough here
    t.SetDataProtesto(t.Vencimento().AddDays(1));
    // Code 1 and two digits of days. CNAB 400 writes no protest for two days, while here a single
    // day is enough.
    EXPECT_EQ(At(Write(TQkLayoutRemessa::c240)[2], 221, 223), "101");
    // Protest and negativation share positions 221-223, so the protest is cleared before the other
    // is set.
    t.SetDataProtesto(DateTime());
    t.DataNegativacao = t.Vencimento().AddDays(3);
    EXPECT_EQ(At(Write(TQkLayoutRemessa::c240)[2], 221, 223), "803");
    t.OcorrenciaOriginal.Tipo = OccurrenceKind::RemessaExcluirNegativacaoSerasa;
    // The three days stay and only the leading code changes, from 8 to 9.
    EXPECT_EQ(At(Write(TQkLayoutRemessa::c240)[2], 221, 223), "903");
    t.OcorrenciaOriginal.Tipo = OccurrenceKind::RemessaRegistrar;
    t.SetCodigoMora("B");
    EXPECT_EQ(At(Write(TQkLayoutRemessa::c240)[2], 118, 118), "B");
    // message lines 1 and 2 in segment R, a fine in hundredths
    t.Mensagem = {"primeira", "segunda"};
    t.PercentualMulta = 2.5;
    recs = Write(TQkLayoutRemessa::c240);
    EXPECT_EQ(Trim(At(recs[4], 100, 139)) + "|" + Trim(At(recs[4], 140, 179)), "PRIMEIRA|SEGUNDA");
    // 2.5 percent is 250 hundredths, filled with zeros to fifteen places.
    EXPECT_EQ(At(recs[4], 75, 89), "000000000000250");
    // a boleto the bank pre-prints has no issue code: refused, no hole in the record
    b.Cedente().ResponEmissao = TQkResponEmissao::tbBancoPreEmite;
    EXPECT_THROW(Write(TQkLayoutRemessa::c240), std::runtime_error);
}

// Looks codes up in the return tables directly, without a file, so that codes the fixtures do not
// contain are covered too.
TEST_F(Sicredi, ReturnCodeAndReasonTexts) {
    struct Row {
        TQkLayoutRemessa layout;
        int codigo;
        OccurrenceKind tipo;
    };
    // Code 7 means a discount instruction received in CNAB 240 and an intention to pay in CNAB
    // 400. Code 99, in neither table, gives the general "other" kind in both.
    for (const Row& r : {Row{TQkLayoutRemessa::c240, 7, OccurrenceKind::RetornoRecebimentoInstrucaoConcederDesconto},
                         Row{TQkLayoutRemessa::c400, 7, OccurrenceKind::RetornoIntencaoDePagamento},
                         Row{TQkLayoutRemessa::c240, 99, OccurrenceKind::RetornoOutrasOcorrencias},
                         Row{TQkLayoutRemessa::c400, 99, OccurrenceKind::RetornoOutrasOcorrencias},
                         Row{TQkLayoutRemessa::c240, 10, OccurrenceKind::RetornoBaixadoInstAgencia},
                         Row{TQkLayoutRemessa::c400, 15, OccurrenceKind::RetornoLiquidadoEmCartorio}}) {
        b.LayoutRemessa = r.layout;
        EXPECT_EQ(L().CodOcorrenciaToTipo(r.codigo), r.tipo) << r.codigo;
    }
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    EXPECT_EQ(L().TipoOcorrenciaToDescricao(OccurrenceKind::RetornoIntencaoDePagamento), "07-Intenção de pagamento");
    EXPECT_EQ(L().TipoOcorrenciaToCod(OccurrenceKind::RetornoIntencaoDePagamento), "91");
    // a code the bank does not list reads as what it is, never "02-Entrada Confirmada"
    TQkOcorrencia o;
    L().LerOcorrenciaRetorno(o, 15);
    EXPECT_EQ(o.Descricao, "Retorno Outras Ocorrencias (código 15)");
    struct Motivo {
        TQkLayoutRemessa layout;
        OccurrenceKind tipo;
        const char* codigo;
        const char* texto;
    };
    // A reason is read by layout and by kind of occurrence, not by its code alone: I9 has one text
    // for a refused instruction and another for a refused registration, and 14 means protested
    // only under a write-off. Fallbacks vary as well: 7 is filled to 07 with a general text, while
    // B9 in CNAB 240 gives an empty one.
    for (const Motivo& m :
         {Motivo{TQkLayoutRemessa::c400, OccurrenceKind::RetornoLiquidado, "00", "00-Ocorrência aceita, liquidação normal"},
          Motivo{TQkLayoutRemessa::c400, OccurrenceKind::RetornoLiquidado, "7", "07 - Outros Motivos"},
          Motivo{TQkLayoutRemessa::c400, OccurrenceKind::RetornoTituloEmSer, "12", "12 - Motivos não identificados"},
          Motivo{TQkLayoutRemessa::c400, OccurrenceKind::RetornoInstrucaoRejeitada, "I9", "I9-Não previsto no manual"},
          Motivo{TQkLayoutRemessa::c400, OccurrenceKind::RetornoRegistroRecusado, "I9",
                 "I9-Confirmar se são 2 emitentes. Se sim, indicar os dados dos 2"},
          Motivo{TQkLayoutRemessa::c400, OccurrenceKind::RetornoEntradaDeNegativacaoRejeitada, "S2",
                 "S2 - Motivos não identificados"},
          Motivo{TQkLayoutRemessa::c240, OccurrenceKind::RetornoRegistroRecusado, "B9", ""},
          Motivo{TQkLayoutRemessa::c240, OccurrenceKind::RetornoRegistroRecusado, "08", "08 - Nosso número inválido"},
          Motivo{TQkLayoutRemessa::c240, OccurrenceKind::RetornoBaixado, "14", "14 - Protestado"},
          Motivo{TQkLayoutRemessa::c240, OccurrenceKind::RetornoLiquidado, "14", "14 - Outros motivos"}}) {
        b.LayoutRemessa = m.layout;
        EXPECT_EQ(L().DescricaoMotivoTexto(m.tipo, m.codigo), m.texto) << m.codigo;
    }
}

// Reads a CNAB 400 and a CNAB 240 return on the same boleto, then one that must be refused. The
// maximum length of the nosso número is checked after each, since the numbers read are longer than
// the bank's five digits and the length must be 5 again, whatever the outcome.
TEST_F(Sicredi, ReturnsReadTheirDetailsAndLeaveTheBeneficiaryAndLengthAlone) {
    const auto dir = qk::test::SourceDir() / "tests/boleto/banks/Sicredi";
    b.LerRetorno(dir / "retorno.ret");
    EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), 5);
    // The assertion protects the fixed indexes below, which pick titles by their order in the
    // file.
    ASSERT_EQ(b.ListadeBoletos().size(), 6u);
    const TQkTitulo& liquidado = *b.ListadeBoletos()[2];
    EXPECT_EQ(liquidado.OcorrenciaOriginal.Tipo, OccurrenceKind::RetornoLiquidado);
    // The whole number as the bank returns it: year 26, 2, number 00102 and check digit 0, the
    // digit calculated for 102 in the first test above.
    EXPECT_EQ(liquidado.NossoNumero(), "262001020");
    EXPECT_EQ(liquidado.CodigosMotivo, std::vector<std::string>{"00"});
    EXPECT_EQ(liquidado.DescricoesMotivo, std::vector<std::string>{"00-Ocorrência aceita, liquidação normal"});
    EXPECT_EQ(FormatDecimal(liquidado.ValorRecebido, 2), "1234.50");
    EXPECT_EQ(liquidado.DataCredito, DateTime::FromDate(2026, 12, 14));
    // The title receives the bank's code as a user would enter it, not the single letter used in
    // the CNAB 400 record.
    EXPECT_EQ(liquidado.EspecieDoc, "DMI");
    const TQkTitulo& recusado = *b.ListadeBoletos()[1];
    // The reasons are split into codes of two characters, with texts at the same indexes.
    EXPECT_EQ(recusado.CodigosMotivo, (std::vector<std::string>{"A1", "C6"}));
    EXPECT_EQ(recusado.DescricoesMotivo[1], "C6-Título já liquidado");
    const TQkTitulo& protesto = *b.ListadeBoletos()[5];
    EXPECT_EQ(protesto.DescricoesMotivo, std::vector<std::string>{"D - Desprezado"});
    EXPECT_EQ(b.Cedente().Nome, "Loja Exemplo Ltda"); // the file's data are not taken unless asked for
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, DateTime::FromDate(2026, 12, 11));

    b.LayoutRemessa = TQkLayoutRemessa::c240;
    b.LerRetorno(dir / "retorno240.ret");
    EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), 5);
    // Four and not ten: the second read replaces the titles of the first.
    ASSERT_EQ(b.ListadeBoletos().size(), 4u);
    const TQkTitulo& r = *b.ListadeBoletos()[1];
    EXPECT_EQ(r.OcorrenciaOriginal.Descricao, "03-Entrada Rejeitada");
    EXPECT_EQ(r.DescricoesMotivo, (std::vector<std::string>{"08 - Nosso número inválido", "45 - Nome do sacado não informado"}));
    // Year 26, 2 and number 00101, without the check digit and with a zero in front.
    EXPECT_EQ(r.NossoNumero(), "026200101"); // eight positions unless the whole number is asked for
    const TQkTitulo& pago = *b.ListadeBoletos()[2];
    EXPECT_EQ(FormatDecimal(pago.ValorPago, 2), "1234.50");
    EXPECT_EQ(pago.DataCredito, DateTime::FromDate(2026, 12, 14));
    EXPECT_EQ(b.ListadeBoletos()[3]->DataCredito, DateTime::FromDate(2026, 12, 11)); // no credit date: the occurrence's
    EXPECT_EQ(b.ListadeBoletos()[3]->OcorrenciaOriginal.Descricao, "Retorno Outras Ocorrencias (código 15)");

    // another beneficiary's file is refused and the length is put back
    b.LayoutRemessa = TQkLayoutRemessa::c400;
    // The file belongs to code 12345, so changing the configured code is enough to make it another
    // beneficiary's.
    b.Cedente().CodigoCedente = "54321";
    try {
        b.LerRetorno(dir / "retorno.ret");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        // The doubled backslash is one character in the text, which must match in full.
        EXPECT_STREQ(e.what(), "Agencia\\Conta do arquivo inválido");
    }
    EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), 5);
    // The four titles of the CNAB 240 read are still there, so a refusal does not clear the list.
    EXPECT_EQ(b.ListadeBoletos().size(), 4u);
    // asked for, the file's beneficiary is taken
    b.LeCedenteRetorno = true;
    // The configured code is still 54321. With the file's data asked for, the mismatch refused
    // above becomes an update to 12345.
    b.LerRetorno(dir / "retorno.ret");
    EXPECT_EQ(b.Cedente().CodigoCedente, "12345");
    // Compared by digits alone, so the result does not depend on whether the document is kept with
    // punctuation.
    EXPECT_EQ(OnlyDigits(b.Cedente().CNPJCPF()), "11222333000181");
}

} // namespace
