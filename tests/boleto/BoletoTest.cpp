/*
 * Checks the boleto rules behind printing: which class a bank number selects, how title setters
 * normalise, the instruction sentences, barcode and digitable line, the CNAB remittance and return
 * files, and the code tables. Most tests choose the bank first, then add titles, then write or
 * read a file and cut the records with At, whose positions count from 1 and include both ends.
 * Check digits are compared with the fixture's own arithmetic. Where a refusal is expected,
 * ADD_FAILURE right after the call reports a missing exception.
 */
#include "BoletoFixtures.h"
#include "CnabRecount.h"
#include "boleto/Boleto.h"
#include "boleto/RemessaNome.h"
#include "boleto/banks/Mercantil/BancoMercantil.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/layout/Record.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Format.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>

#include <array>
#include <fstream>

using namespace qk;
using namespace qk::boleto;
using qk::test::At;

namespace {

using qk::test::D;
using qk::test::M;

using qk::test::AddTitle;
using qk::test::ConfigureMercantil;
using qk::test::Mod10;
using qk::test::Mod11Barcode;
using qk::test::Mod11NossoNumero;

// Reads bytes without translating line ends, so two reads compare exactly. A file that cannot be
// opened gives an empty string, not an exception.
std::string Slurp(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

} // namespace

// ---- bank holder and factory ----

TEST(BancoFactory, BankNumbersGiveTheirCollectionType) {
    // The carteira matters in the rows for bank 643: 9 selects the Bradesco variant, while an
    // empty or non-numeric one stays with the bank's own type. Bank 1 with carteira 9 shows that
    // the same value does not redirect another bank.
    struct Case { int numero; const char* carteira; TQkTipoCobranca tipo; };
    const Case cases[] = {
        {33, "", TQkTipoCobranca::cobSantander},      {353, "", TQkTipoCobranca::cobSantander},
        {8, "", TQkTipoCobranca::cobSantander},       {389, "", TQkTipoCobranca::cobBancoMercantil},
        {643, "", TQkTipoCobranca::cobBancoPine},     {643, "9", TQkTipoCobranca::cobBancoPineBradesco},
        {643, "AB", TQkTipoCobranca::cobBancoPine},   {756, "", TQkTipoCobranca::cobBancoob},
        {1, "9", TQkTipoCobranca::cobBancoDoBrasil},  {104, "", TQkTipoCobranca::cobCaixaEconomica},
    };
    for (const auto& c : cases) EXPECT_EQ(TipoCobrancaFromBankNumber(c.numero, c.carteira), c.tipo) << c.numero;
    // An unknown number is refused rather than mapped to the undefined type, so a wrong setting
    // shows up before a boleto exists.
    for (int bad : {0, 999}) {
        try {
            TipoCobrancaFromBankNumber(bad);
            ADD_FAILURE() << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Erro ao configurar o tipo de cobrança.\r\nNúmero do Banco inválido: " + std::to_string(bad));
        }
    }
}

// The payment place is built from the current bank's name until the caller sets a text; from then
// on a change of bank leaves it alone. The undefined type also has a layout, so Banco() can be
// used on a new component.
TEST(BancoFactory, ChangingTheBankReplacesTheLayoutAndItsDefaultPaymentPlace) {
    TQkBoleto b;
    EXPECT_EQ(b.Banco().Nome(), "Não definido");
    EXPECT_EQ(b.Banco().LocalPagamento(), "Pagar preferencialmente nas agencias do Não definido");
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoMercantil);
    EXPECT_EQ(b.Banco().Numero(), 389);
    EXPECT_EQ(b.Banco().LocalPagamento(), "Pagar preferencialmente nas agencias do Banco Mercantil");

    // the same type again keeps the object and what was changed in it
    b.Banco().SetTamanhoMaximoNossoNum(8);
    TQkBancoClass* before = &b.Banco().Layout();
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobBancoMercantil);
    EXPECT_EQ(&b.Banco().Layout(), before);
    // Mercantil's own length is 6. Had the second call built a new layout, the 8 set above would
    // be gone.
    EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), 8);

    // a text the caller set survives a change of bank
    b.Banco().SetLocalPagamento("Em qualquer banco   ");
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobNenhum);
    // Trailing blanks are cut when the text is set, and the change of bank above did not bring the
    // default back.
    EXPECT_EQ(b.Banco().LocalPagamento(), "Em qualquer banco");
    EXPECT_EQ(b.Banco().Numero(), 0);
    // a bank not built yet gets the placeholder layout
    b.Banco().SetTipoCobranca(TQkTipoCobranca::cobCaixaSicob);
    EXPECT_EQ(b.Banco().Numero(), 0);
}

// ---- titles ----

TEST(Titulo, SettersNormaliseAndRefuseAsTheBankAllows) {
    // Without a bank the placeholder layout decides: nosso número up to 10 digits, mora codes 1
    // and 2. Punctuation is dropped before padding, so 12.345-6 becomes 123456 and then
    // 0000123456.
    TQkBoleto b;
    TQkTitulo& t = b.AddNewTitulo();
    t.SetNossoNumero("12.345-6");
    EXPECT_EQ(t.NossoNumero(), "0000123456");
    try {
        t.SetNossoNumero("12345678901");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Tamanho Máximo do Nosso Número é: 10");
    }
    t.SetCarteira("9");
    EXPECT_EQ(t.Carteira(), ""); // the placeholder has no carteira length
    t.SetCarteira("AB");
    // A carteira that is not a number is kept as typed, whereas digits are fitted to the bank's
    // length.
    EXPECT_EQ(t.Carteira(), "AB");
    EXPECT_THROW(t.SetCodigoMora("3"), std::runtime_error);
    t.SetCodigoMora("1");
    t.SetCodigoMora("2");
    EXPECT_EQ(t.CodigoMora(), "2");
    EXPECT_THROW(t.SetCodigoGeracao("X"), std::runtime_error);

    t.SetValorDocumento(M("10,125"));
    EXPECT_EQ(t.ValorDocumento(), M("10,12")); // ABNT: an exact 5 rounds to even
    // Anything above the exact half rounds up: 10,1251 gives 10,13, where 10,125 went down to the
    // even 10,12.
    t.SetValorDocumento(M("10,1251"));
    EXPECT_EQ(t.ValorDocumento(), M("10,13"));

    ConfigureMercantil(b);
    // A second title, created after the bank is set, so its setters follow Mercantil: carteira of
    // two digits and nosso número of six, with a seventh digit refused instead of cut.
    TQkTitulo& m = b.AddNewTitulo();
    m.SetCarteira("9");
    EXPECT_EQ(m.Carteira(), "09");
    m.SetNossoNumero("123");
    EXPECT_EQ(m.NossoNumero(), "000123");
    EXPECT_THROW(m.SetNossoNumero("1234567"), std::runtime_error);
    EXPECT_EQ(b.Cedente().Agencia(), "0123");
    b.Cedente().SetAgencia("0000");
    // A branch of zeros counts as a value and is not turned into an empty one, which the
    // remittance checks would report as missing.
    EXPECT_EQ(b.Cedente().Agencia(), "0000");
    EXPECT_EQ(b.Cedente().CNPJCPF(), "11.222.333/0001-81");
    // Only the last check digit differs from the number the fixture uses, so this is refused for
    // its arithmetic, not for its form.
    EXPECT_THROW(b.Cedente().SetCNPJCPF("11222333000182"), std::runtime_error);
}

TEST(Titulo, ProtestDaysAndDateStayInStep) {
    TQkBoleto b;
    TQkTitulo& t = b.AddNewTitulo();
    // The days are set while there is no due date yet. The date can only be worked out when
    // SetVencimento runs: 10 December plus 5 days is the 15th. SetDataProtesto goes the other way
    // and recounts the days, here 10.
    t.SetDiasDeProtesto(5);
    t.SetVencimento(D(2026, 12, 10));
    EXPECT_EQ(t.DataProtesto(), D(2026, 12, 15));
    t.SetDataProtesto(D(2026, 12, 20));
    EXPECT_EQ(t.DiasDeProtesto(), 10);

    // a new due date moves the negativation as it moves the protest
    t.DiasDeNegativacao = 3;
    t.TipoDiasNegativacao = 1;
    t.SetVencimento(D(2026, 12, 11));  // a Friday: three working days end on Wednesday
    EXPECT_EQ(t.DataNegativacao, D(2026, 12, 16));
    t.DataNegativacao = D(2026, 12, 21);
    t.SetVencimento(D(2026, 12, 14));
    // From Monday the 14th, the working days 15, 16, 17, 18 and 21 make five; calendar days would
    // make seven. The count comes from the date assigned just before the call and replaces the
    // earlier 3. Both are plain fields, so nothing is brought into step until SetVencimento runs.
    EXPECT_EQ(t.DiasDeNegativacao, 5);
}

TEST(Titulo, StandardInstructionSentences) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything. That is
        // why the due date is also kept in the static V, which they can read.
        void (*fill)(TQkTitulo&);
        std::vector<std::string> lines;
    };
    const DateTime v = D(2026, 12, 10);
    static DateTime V;
    V = v;
    // The fine is cut to whole cents: 2% of 10,99 is 0,2198 and prints as 0,21, where rounding
    // would give 0,22. With CodigoMoraJuros 1 the value 1,5 is read as a monthly percentage,
    // otherwise as an amount per day. The second discount has no date and becomes an amount per
    // day of early payment. The limit of 30 days is the distance between due date and
    // DataLimitePagto.
    const Case cases[] = {
        {"fine on the due date",
         [](TQkTitulo& t) { t.SetVencimento(V); t.SetValorDocumento(M("100")); t.PercentualMulta = 2; t.DataMulta = V; },
         {"Cobrar multa de R$ 2,00 para pagamento após o vencimento."}},
        {"fine cut, not rounded",
         [](TQkTitulo& t) { t.SetValorDocumento(M("10,99")); t.PercentualMulta = 2; },
         {"Multa de R$ 0,21 após o vencimento."}},
        {"protest in working days without a count",
         [](TQkTitulo& t) { t.SetTipoDiasProtesto(1); t.SetDataProtesto(D(2026, 12, 21)); },
         {"Protestar no 1º dia útil após o vencimento"}},
        {"protest in calendar days",
         [](TQkTitulo& t) { t.SetVencimento(V); t.SetDataProtesto(V.AddDays(5)); },
         {"Protestar em 5 dias corridos após o vencimento"}},
        {"discount until a date and per day",
         [](TQkTitulo& t) { t.ValorDesconto = M("2,5"); t.DataDesconto = D(2026, 12, 5); t.ValorDesconto2 = M("1234,5"); },
         {"Conceder desconto de R$ 2,50 para pagamento até 05/12/2026",
          "Conceder desconto de R$ 1.234,50 por dia de antecipaçao"}},
        {"interest per day and per month",
         [](TQkTitulo& t) { t.SetVencimento(V); t.ValorMoraJuros = M("0,33"); t.DataMoraJuros = V; },
         {"Cobrar juros de R$ 0,33 por dia de atraso para pagamento após o vencimento."}},
        {"monthly interest",
         [](TQkTitulo& t) { t.ValorMoraJuros = M("1,5"); t.CodigoMoraJuros = 1; t.DataMoraJuros = D(2026, 12, 11); },
         {"Cobrar juros de 1,5% ao mês de atraso para pagamento a partir de 11/12/2026"}},
        {"payment limit",
         [](TQkTitulo& t) { t.SetVencimento(V); t.DataLimitePagto = V.AddDays(30); },
         {"Não Receber após 30 dias"}},
    };
    // Each case gets a new component, so a sentence can only come from the fields its own fill
    // function sets. The second call shows that the switch silences the same title; the list is
    // emptied first so that the check speaks for that call alone.
    for (const auto& c : cases) {
        TQkBoleto b;
        TQkTitulo& t = b.AddNewTitulo();
        c.fill(t);
        std::vector<std::string> lines;
        b.AddStandardInstructions(t, lines);
        EXPECT_EQ(lines, c.lines) << c.name;
        b.ImprimirMensagemPadrao = false;
        lines.clear();
        b.AddStandardInstructions(t, lines);
        EXPECT_TRUE(lines.empty()) << c.name;
    }
}

// ---- abstract layout ----

TEST(BancoClass, DueDateFactor) {
    TQkBoleto b;
    const auto& l = b.Banco().Layout();
    // The factor grows by one a day, from 1000 on 3 July 2000 to 9999 on 21 February 2025, and
    // restarts at 1000 the next day. One factor can therefore stand for two dates, and a due date
    // cannot be read back from it alone.
    EXPECT_EQ(l.FatorVencimento(D(2000, 7, 3)), "1000");
    EXPECT_EQ(l.FatorVencimento(D(2000, 7, 4)), "1001");
    EXPECT_EQ(l.FatorVencimento(D(2025, 2, 21)), "9999");
    EXPECT_EQ(l.FatorVencimento(D(2025, 2, 22)), "1000");
    // Dates before the 1000 mark still count from 7 October 1997, day 0, and are padded to four
    // digits. An empty date gives the same 0000 as day 0.
    EXPECT_EQ(l.FatorVencimento(D(2000, 7, 2)), "0999");
    EXPECT_EQ(l.FatorVencimento(D(1997, 10, 7)), "0000");
    EXPECT_EQ(l.FatorVencimento(DateTime()), "0000");
}

TEST(BancoClass, FieldFormatters) {
    TQkBoleto b;
    TQkBancoClass& l = b.Banco().Layout();
    TQkTitulo& t = b.AddNewTitulo();
    t.SetVencimento(D(2026, 12, 10));
    t.SetDataProtesto(D(2026, 12, 15));
    // The last two digits are the days to protest: from 10 to 15 December is 5, written 05.
    EXPECT_EQ(l.CodigosInstrucao(t), "0605");
    t.EspecieDoc = "dm";
    EXPECT_EQ(l.CodigoEspecieDoc(t), "01");
    // an espécie outside the tables is refused, never written as its letters or as 99, another espécie
    t.EspecieDoc = "XX";
    EXPECT_THROW(l.CodigoEspecieDoc(t), std::runtime_error);
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    EXPECT_THROW(l.CodigoEspecieDoc(t), std::runtime_error);
    t.EspecieDoc = "dm";
    // The same espécie has another code in each layout: dm is 01 in the 400 table and 02 in the
    // 240 table. Lower case is accepted.
    EXPECT_EQ(l.CodigoEspecieDoc(t), "02");
    t.PercentualMulta = 2;
    // No fine date is set, so the day after the due date is used: 10 December gives 11122026.
    // Without a fine the field is filled with zeros, as many as the date format has places.
    EXPECT_EQ(l.TextoDataMulta({t, "ddmmyyyy"}), "11122026");
    t.PercentualMulta = 0;
    EXPECT_EQ(l.TextoDataMulta({t, "ddmmyy"}), "000000");
    EXPECT_EQ(l.TextoCodigoMora(t), "3");

    // the placeholder has no free field: a 19-digit barcode would be scanned as garbage
    l.Numero = 1;
    TQkTitulo& z = b.AddNewTitulo();
    z.NumeroDocumento = "NF-Z";
    try {
        l.MontarCodigoBarras(z);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Título NF-Z: o campo livre do código de barras deve ter 25 dígitos: \"\"");
    }
}

namespace {
// A bank whose free field comes out one digit short, or with a letter.
class FreeField : public TQkBancoClass {
public:
    FreeField(const OrigemDoLayout& origem, std::string livre) : TQkBancoClass(origem), livre_(std::move(livre)) {
        Numero = 1;
    }
    // The base class calls this while it builds the barcode, so the test decides the 25 free
    // places and leaves the rest to the shared code.
    std::string CampoLivre(const TQkTitulo&) override { return livre_; }

private:
    std::string livre_;
};
} // namespace

TEST(BancoClass, TheBarcodeIsBuiltAndCheckedOnceForEveryBank) {
    TQkBoleto b;
    TQkTitulo& t = AddTitle(b, "1", D(2026, 12, 15), M("150"), "NF-7");
    // One value is a digit short with 24, one is a digit long with 26, and the last has the right
    // 25 places but a letter among them. Length and content both have to be checked.
    for (const char* bad : {"123456789012345678901234", "12345678901234567890123456", "1234567890123456789012X45"}) {
        FreeField l({b, b.Banco().Row()}, bad);
        try {
            l.MontarCodigoBarras(t);
            ADD_FAILURE() << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("Título NF-7: o campo livre"), std::string::npos) << e.what();
        }
    }
    FreeField l({b, b.Banco().Row()}, "1234567890123456789012345");
    const std::string bar = l.MontarCodigoBarras(t);
    // Bank 001, currency 9, a factor of four, ten digits of cents and 25 free digits make the 43
    // that the check digit covers. R$ 150,00 is 0000015000. The digit is then inserted as the
    // fifth character, which moves the rest one place right.
    const std::string body = "0019" + l.FatorVencimento(t.Vencimento()) + "0000015000" + "1234567890123456789012345";
    EXPECT_EQ(bar, body.substr(0, 4) + std::to_string(Mod11Barcode(body)) + body.substr(4));
    t.SetValorDocumento(M("100000000,00")); // eleven digits of cents
    EXPECT_THROW(l.MontarCodigoBarras(t), std::runtime_error);
}

TEST(BancoClass, TheMessageRecordIsFourHundredCharactersWhateverTheNossoNumero) {
    TQkBoleto b;
    ConfigureMercantil(b);
    TQkTitulo& t = AddTitle(b, "123", D(2026, 12, 15), M("10"), "NF-1");
    TQkBancoClass& l = b.Banco().Layout();
    // the base message record, as the tables of the banks that write it lay it
    const layout::RemessaRecord mensagem{"mensagem", 400, layout::kMensagemDoTitulo400.registro.base, false};
    const layout::Remessa remessa{l, b, &t, 0, 3};
    // The record is written only for a title that has messages to put in it; the same Remessa
    // gives the opposite answer below, because it points to the title and sees the new lines.
    EXPECT_FALSE(layout::kMensagemDoTitulo400.quando(remessa));
    t.Mensagem = {"primeira", "Não receber após 30 dias", std::string(90, 'x')};
    ASSERT_TRUE(layout::kMensagemDoTitulo400.quando(remessa));
    const std::string r = layout::WriteRemessa(mensagem, remessa);
    ASSERT_EQ(r.size(), 400u);
    // The first message line is not here: after the record type 2 comes the second one, in
    // capitals and without accents. The third follows at 82, cut from 90 to 80 characters, and the
    // missing fourth leaves blanks.
    EXPECT_EQ(At(r, 1, 25), "2NAO RECEBER APOS 30 DIAS");
    EXPECT_EQ(At(r, 82, 161), std::string(80, 'X'));
    EXPECT_EQ(At(r, 162, 241), std::string(80, ' '));
    EXPECT_EQ(At(r, 322, 359), std::string(38, '0'));
    // Carteira, branch, account and account digit, each padded on the left to its own width: 3, 5,
    // 7 and 1 places.
    EXPECT_EQ(At(r, 367, 382), "009" "00123" "0012345" "6");
    // The digit is taken over branch, modality, carteira and nosso número together, although the
    // record shows only the last with it. The sum is 126, the remainder 5, the digit 6.
    const int d = Mod11NossoNumero("0123" "22" "09" "000123");
    EXPECT_EQ(At(r, 383, 394), "00000000123" + std::to_string(d).substr(0, 1));
    EXPECT_EQ(At(r, 395, 400), "000003");
}

TEST(Record, FieldsTakeOnlyWhatTheirKindAllows) {
    using layout::Kind;
    // A null written value marks input that has to be refused. Number fills with zeros on the left
    // and takes an empty value as zero, while NumberRight fills on the right, so the short 30110
    // becomes 30110000. Digits are never cut to fit, but text is: each control character becomes
    // one blank, and JOSE, two blanks and SILV fill the ten places. Accented letters count as one
    // place each.
    struct Case { Kind kind; int size; const char* value; const char* written; };
    const Case cases[] = {
        {Kind::Number, 9, "123", "000000123"},     {Kind::Number, 9, "", "000000000"},
        {Kind::Number, 9, "12-3", nullptr},        {Kind::Number, 9, "-5", nullptr},
        {Kind::Number, 9, " 12", nullptr},         {Kind::Number, 2, "123", nullptr},
        {Kind::NumberRight, 8, "30110", "30110000"}, {Kind::NumberRight, 8, "30110-000", nullptr},
        {Kind::NumberRight, 8, "301100001", nullptr},
        // a number of exactly its places: a shorter one is another number, never zero-filled
        {Kind::Exact, 5, "01234", "01234"},         {Kind::Exact, 5, "1234", nullptr},
        {Kind::Exact, 5, "123456", nullptr},       {Kind::Exact, 5, "12 34", nullptr},
        {Kind::Text, 10, "JOSE\r\nSILVA", "JOSE  SILV"}, {Kind::Text, 6, "A\tÇÃO\x7F", "A ÇÃO "},
    };
    for (const auto& c : cases) {
        if (c.written) {
            EXPECT_EQ(layout::detail::Fit("detalhe", "campo", c.kind, c.size, c.value), c.written) << c.value;
        } else {
            try {
                layout::detail::Fit("detalhe", "campo", c.kind, c.size, c.value);
                ADD_FAILURE() << c.value;
            } catch (const layout::FieldError& e) {
                EXPECT_NE(std::string(e.what()).find("O campo campo do registro detalhe"), std::string::npos);
            }
        }
    }
}

// The seu número is the invoice's, an instalment's slash too ("1001/2"), with zeros on the left: one
// longer than its field would name another title and is refused.
TEST(Mercantil, ASeuNumeroThatDoesNotFitOrALineBreakNeverReachesTheFile) {
    qk::test::TempDir dir;
    TQkBoleto b;
    ConfigureMercantil(b);
    b.DirArqRemessa = dir.path();
    b.NomeArqRemessa = "r.rem";
    TQkTitulo& t = AddTitle(b, "1", D(2026, 12, 15), M("10"), "NF-1");
    t.Sacado.NomeSacado = "JOAO\r\nDA SILVA";
    t.Sacado.CEP = "30110-000";
    // Twenty digits, a slash and five digits make 26 characters, one more than the field holds.
    // The message names the title by its document number, so the user can find it.
    t.SeuNumero = "12345678901234567890/12345";
    try {
        b.GerarRemessa(1);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Título NF-1: O campo seu numero do registro detalhe não cabe em 25 posições: "
                               "12345678901234567890/12345");
    }
    // The refusal must come before the file exists. Otherwise the second GerarRemessa below, under
    // the same name, would be refused as well.
    EXPECT_FALSE(std::filesystem::exists(dir / "r.rem"));
    t.SeuNumero = "1001/2";
    const auto path = b.GerarRemessa(1);
    EXPECT_EQ(qk::test::Cnab400Recount(path), std::vector<std::string>{});
    const auto r = qk::test::CnabRecords(path);
    // Header, one detail and trailer. A line break written as it stood in the name would have
    // split the detail into two records.
    ASSERT_EQ(r.size(), 3u);
    // Carriage return and line feed become one blank each, so the fields after the name keep their
    // positions.
    EXPECT_EQ(At(r[1], 235, 252), "JOAO  DA SILVA    ");
    EXPECT_EQ(At(r[1], 327, 334), "30110000");
    EXPECT_EQ(At(r[1], 38, 62), "00000000000000000001001/2");
}

// ---- Mercantil ----

TEST(Mercantil, BarcodeAndDigitableLineOverDueDatesAndAmounts) {
    // A null fator leaves the factor unchecked for that row. The other dates lie on both sides of
    // the restart in February 2025, and 99999999,99 fills all ten digits of the amount.
    struct Case { DateTime venc; const char* fator; const char* valor; };
    const Case cases[] = {
        {D(2000, 7, 3), "1000", "0,01"},      {D(2000, 7, 4), "1001", "1234,50"},
        {D(2025, 2, 21), "9999", "99999999,99"}, {D(2025, 2, 22), "1000", "150"},
        {D(2026, 12, 15), nullptr, "7,77"},
    };
    for (const auto& c : cases) {
        TQkBoleto b;
        ConfigureMercantil(b);
        TQkTitulo& t = AddTitle(b, "123", c.venc, M(c.valor), "NF-1");
        const std::string bar = b.Banco().Layout().MontarCodigoBarras(t);
        ASSERT_EQ(bar.size(), 44u);
        EXPECT_EQ(bar.substr(0, 4), "3899");
        if (c.fator) {
            EXPECT_EQ(bar.substr(5, 4), c.fator);
        }
        // Raw counts ten-thousandths, so dividing by 100 gives cents: 150 is 1500000 raw and 15000
        // cents, written 0000015000.
        std::string cents = std::to_string(M(c.valor).Raw() / 100);
        EXPECT_EQ(bar.substr(9, 10), std::string(10 - cents.size(), '0') + cents);
        // free field: agency, modality, carteira, nosso número, its digit, beneficiary code, discount flag
        const int nnDigit = Mod11NossoNumero("0123" "22" "09" "000123");
        // 4 + 2 + 2 + 6 + 1 + 9 + 1 places make the 25 of the free field. The nosso número digit
        // is 6 here, and the closing 0 says that the title has no discount.
        EXPECT_EQ(bar.substr(19), "01232209000123" + std::to_string(nnDigit) + "123456789" + "0");
        // The check digit stands in the middle of what it protects, so it is taken out before the
        // other 43 digits are summed.
        EXPECT_EQ(bar.substr(4, 1), std::to_string(Mod11Barcode(bar.substr(0, 4) + bar.substr(5))));

        const std::string line = b.Banco().Layout().LinhaDigitavel({bar, &t});
        // 47 digits, three dots and four blanks. The positions in the two loops count from 1,
        // hence p - 1.
        ASSERT_EQ(line.size(), 54u) << line;
        for (int p : {6, 18, 31}) EXPECT_EQ(line[p - 1], '.') << line;
        for (int p : {12, 25, 38, 40}) EXPECT_EQ(line[p - 1], ' ') << line;
        // The first field is bank, currency and the start of the free field: 389901232. Its
        // products, counted by digits, add up to 44, so the check digit is 6 and the line begins
        // 38990.12326.
        const std::string f1 = bar.substr(0, 3) + "9" + bar.substr(19, 5);
        EXPECT_EQ(line.substr(0, 11), f1.substr(0, 5) + "." + f1.substr(5) + std::to_string(Mod10(f1)));
        // The other 20 digits of the free field make the second and third fields, each with its
        // own check digit. The barcode's own digit follows alone, and factor and amount close the
        // line without one.
        const std::string f2 = bar.substr(24, 10), f3 = bar.substr(34, 10);
        EXPECT_EQ(line.substr(12, 12), f2.substr(0, 5) + "." + f2.substr(5) + std::to_string(Mod10(f2)));
        EXPECT_EQ(line.substr(25, 12), f3.substr(0, 5) + "." + f3.substr(5) + std::to_string(Mod10(f3)));
        EXPECT_EQ(line.substr(38, 1), bar.substr(4, 1));
        EXPECT_EQ(line.substr(40), bar.substr(5, 14));
    }
}

TEST(Mercantil, ModalityDiscountAndPrintedFields) {
    // Only a modality of exactly two digits is used. An empty, short, long or blank one falls back
    // to 22 in both the calculated and the printed number, which have to agree.
    for (const char* modalidade : {"", "2", "123", "  "}) {
        TQkBoleto b;
        ConfigureMercantil(b);
        b.Cedente().Modalidade = modalidade;
        TQkTitulo& t = AddTitle(b, "123", D(2026, 12, 15), M("10"), "NF-1");
        // The cast holds only because ConfigureMercantil has just installed this class as the
        // layout.
        auto& l = static_cast<TQkBancoMercantil&>(b.Banco().Layout());
        EXPECT_EQ(l.MontarCampoNossoNumero(t).substr(4, 2), "22") << modalidade;
        EXPECT_EQ(l.TextoNossoNumero(t).substr(0, 2), "22") << modalidade;
    }
    TQkBoleto b;
    ConfigureMercantil(b);
    b.Cedente().Modalidade = "31";
    TQkTitulo& t = AddTitle(b, "123", D(2026, 12, 15), M("10"), "NF-1");
    auto& l = b.Banco().Layout();
    // With modality 31 the sum is 127, remainder 6, so the digit is 5, where modality 22 gives 6
    // for the same nosso número.
    const int d = Mod11NossoNumero("0123" "31" "09" "000123");
    EXPECT_EQ(l.TextoNossoNumero(t), "3109000123" + std::to_string(d));
    EXPECT_EQ(l.TextoAgenciaCodigoCedente(t), "0123-4/123456789");
    EXPECT_EQ(l.MontarCodigoBarras(t).back(), '0');
    // One cent is enough: the closing digit of the barcode tells whether there is a discount, not
    // how large it is.
    t.ValorDesconto = M("0,01");
    EXPECT_EQ(l.MontarCodigoBarras(t).back(), '2');
}

TEST(Mercantil, NossoNumeroDigitOfRemainders) {
    // find nosso números whose weighted sum leaves 0, 1 and 2, and check the digit
    TQkBoleto b;
    ConfigureMercantil(b);
    bool seen[3] = {};
    for (int n = 0; n < 200 && !(seen[0] && seen[1] && seen[2]); ++n) {
        TQkTitulo& t = b.AddNewTitulo();
        t.SetCarteira("9");
        t.SetNossoNumero(std::to_string(n));
        const std::string base = "0123" "22" "09" + t.NossoNumero();
        // The sum is worked out here step by step, because the test needs the remainder itself and
        // the fixture returns only the finished digit.
        int sum = 0, w = 2;
        for (auto it = base.rbegin(); it != base.rend(); ++it) {
            sum += (*it - '0') * w;
            w = w == 9 ? 2 : w + 1;
        }
        const int r = sum % 11;
        if (r > 2) continue;
        seen[r] = true;
        // Remainder 2 gives 11 - 2 = 9. Remainders 0 and 1 would give 11 and 10, which do not fit
        // one digit, and become 0.
        EXPECT_EQ(b.Banco().Layout().CalcularDigitoNossoNumero(t), r == 2 ? "9" : "0") << n;
    }
    // Without this check the test could pass after a search that never met one of the three
    // remainders.
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST(Mercantil, RemittanceFileRecountedFromItsBytes) {
    qk::test::TempDir dir;
    TQkBoleto b;
    ConfigureMercantil(b);
    // This subfolder does not exist yet. GerarRemessa creates it, and the returned path shows that
    // the given name was used unchanged.
    b.DirArqRemessa = dir.path() / "REMESSA_389";
    b.NomeArqRemessa = "12345O13.CRM";
    TQkTitulo& t1 = AddTitle(b, "123", D(2026, 12, 15), M("1234,5"), "12345O13");
    t1.Sacado.NomeSacado = "AÇOUGUE DO JOÃO E FILHOS COMERCIO DE CARNES LTDA"; // 48 characters
    TQkTitulo& t2 = AddTitle(b, "124", D(2026, 12, 20), M("10"), "00042305");
    t2.PercentualMulta = 2;
    t2.ValorDesconto = M("0,25");
    t2.DataDesconto = D(2026, 12, 18);
    t2.Sacado.Pessoa = TQkPessoa::pNenhum;
    TQkTitulo& t3 = AddTitle(b, "125", D(2027, 1, 5), M("0,01"), "NF-3");
    // A request other than registration, and an acceptance other than the default, so the third
    // record differs from the first in its occurrence code, 02 against 01, and in its acceptance
    // letter, S against N.
    t3.OcorrenciaOriginal.Tipo = OccurrenceKind::RemessaBaixar;
    t3.Aceite = 0;

    const auto path = b.GerarRemessa(42);
    EXPECT_EQ(path, dir.path() / "REMESSA_389" / "12345O13.CRM");
    EXPECT_EQ(qk::test::Cnab400Recount(path), std::vector<std::string>{});
    const auto r = qk::test::CnabRecords(path);
    // Header, three details and trailer, in the order the titles were added.
    ASSERT_EQ(r.size(), 5u);

    const std::string& h = r[0];
    EXPECT_EQ(At(h, 1, 26), "01REMESSA01COBRANCA       ");
    EXPECT_EQ(At(h, 27, 30), "0123");
    EXPECT_EQ(At(h, 31, 45), "011222333000181");
    EXPECT_EQ(At(h, 47, 76), "LOJA EXEMPLO LTDA             ");
    EXPECT_EQ(At(h, 77, 94), "389BANCO MERCANTIL");
    EXPECT_EQ(At(h, 95, 100), FormatDateTime("ddmmyy", DateTime::Today()));
    EXPECT_EQ(At(h, 382, 394), "01600   00042");

    const std::string& d1 = r[1];
    EXPECT_EQ(At(d1, 1, 23), "1" "000" "0000000000000" "161226"); // no fine: zeros and still the fine date
    EXPECT_EQ(At(d1, 29, 37), "123456789");
    EXPECT_EQ(At(d1, 38, 62), std::string(19, '0') + "000123");
    const int nn = Mod11NossoNumero("0123" "22" "09" "000123");
    EXPECT_EQ(At(d1, 63, 77), "01232209000123" + std::to_string(nn));
    EXPECT_EQ(At(d1, 98, 110), "0000123450" "1" "01");
    // The document number fills its ten places with blanks on the right, unlike the seu número,
    // which takes zeros on the left. The due date follows as ddmmyy.
    EXPECT_EQ(At(d1, 111, 126), "12345O13  151226");
    EXPECT_EQ(At(d1, 127, 150), "0000000123450" "389" "00000" "01" "N");
    EXPECT_EQ(At(d1, 174, 179), "000000");
    EXPECT_EQ(At(d1, 219, 234), "01" "00052998224725");
    // the name is cut at 40 characters and Ç is the single CP1252 byte C7
    EXPECT_EQ(At(d1, 235, 274), "ACOUGUE DO JOAO E FILHOS COMERCIO DE CAR");
    // Street and number are separate fields of the payer and are joined with a single blank,
    // although the street already ends in one.
    EXPECT_EQ(At(d1, 275, 314), "RUA A 10" + std::string(32, ' '));
    EXPECT_EQ(At(d1, 327, 351), "30110000BELO HORIZONTE MG");
    // The record number counts the whole file: the header is 1, so the first title is 2.
    EXPECT_EQ(At(d1, 394, 400), "1000002");

    const std::string& d2 = r[2];
    // The 200 in the 13-digit field is the fine as a percentage with two decimals, 2,00. As an
    // amount, 2% of R$ 10,00 would be R$ 0,20, written 20. The date is the day after the due date,
    // 21 December.
    EXPECT_EQ(At(d2, 2, 23), "0920000000000200211226");
    EXPECT_EQ(At(d2, 174, 192), "181226" "0000000000025");
    // A payer without a person type is written as 99, where a natural person has 01.
    EXPECT_EQ(At(d2, 219, 220), "99");
    const std::string& d3 = r[3];
    EXPECT_EQ(At(d3, 109, 110), "02");
    EXPECT_EQ(At(d3, 150, 150), "S");
    EXPECT_EQ(At(r[4], 1, 1), "9");

    // The converter ends with an error at a byte the code page does not define, so exit code 0
    // shows that the whole file can be read as CP1252.
    EXPECT_EQ(std::system(("iconv -f CP1252 -t UTF-8 '" + path.string() + "' > /dev/null").c_str()), 0);
}

TEST(Mercantil, RemittanceNeverReplacesAFileAndRefusesWhatDoesNotFit) {
    qk::test::TempDir dir;
    TQkBoleto b;
    ConfigureMercantil(b);
    b.DirArqRemessa = dir.path();
    AddTitle(b, "1", D(2026, 12, 15), M("10"), "NF-1");

    // the engine's own names: the first free of the day's series
    const std::string today = FormatDateTime("ddmm", DateTime::Today());
    const auto first = b.GerarRemessa(1);
    EXPECT_EQ(first.filename().string(), "cb" + today + "01.rem");
    // Kept to prove that later calls, both the successful one and the refused one, leave the first
    // file byte for byte as it was.
    const std::string content = Slurp(first);
    EXPECT_EQ(b.GerarRemessa(2).filename().string(), "cb" + today + "02.rem");
    EXPECT_EQ(Slurp(first), content);

    // A name set by the caller is never moved on to the next free one: if the file exists, the
    // call is refused.
    b.NomeArqRemessa = first.filename().string();
    EXPECT_THROW(b.GerarRemessa(3), std::runtime_error);
    EXPECT_EQ(Slurp(first), content);

    // A free name, so the only thing left to refuse is the seu número of 26 digits. The message
    // has to name title, field and record.
    b.NomeArqRemessa = "longo.rem";
    b.ListadeBoletos().back()->SeuNumero = std::string(26, '1');
    try {
        b.GerarRemessa(4);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("NF-1"), std::string::npos) << m;
        EXPECT_NE(m.find("seu numero"), std::string::npos) << m;
        EXPECT_NE(m.find("detalhe"), std::string::npos) << m;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "longo.rem"));

    b.ListadeBoletos().clear();
    // A remittance without titles is refused too, so no file with only a header and a trailer is
    // written.
    EXPECT_THROW(b.GerarRemessa(5), std::runtime_error);
    TQkBoleto empty;
    ConfigureMercantil(empty);
    AddTitle(empty, "1", D(2026, 12, 15), M("10"), "NF-1");
    try {
        empty.GerarRemessa(1);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Diretório inválido:\r\n");
    }
}

TEST(Mercantil, BeneficiaryChecksComeBeforeAnyFile) {
    // Each case removes one item from a beneficiary that is otherwise complete, so the message can
    // only be about that item.
    struct Case { void (*spoil)(TQkCedente&); const char* message; };
    const Case cases[] = {
        {[](TQkCedente& c) { c.Nome.clear(); }, "Nome do cedente não informado"},
        {[](TQkCedente& c) { c.SetConta(""); }, "Conta não informada"},
        {[](TQkCedente& c) { c.ContaDigito.clear(); }, "Dígito da conta não informado"},
        {[](TQkCedente& c) { c.SetAgencia(""); }, "Agência não informada"},
        {[](TQkCedente& c) { c.AgenciaDigito.clear(); }, "Dígito da agência não informado"},
    };
    for (const auto& c : cases) {
        qk::test::TempDir dir;
        TQkBoleto b;
        ConfigureMercantil(b);
        b.DirArqRemessa = dir.path() / "R";
        AddTitle(b, "1", D(2026, 12, 15), M("10"), "NF-1");
        c.spoil(b.Cedente());
        try {
            b.GerarRemessa(1);
            ADD_FAILURE() << c.message;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // The target folder would be created on the way to writing. That it is missing shows the
        // checks run before the disk is touched.
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "R"));
    }
}

// ---- return files ----

namespace {
// The path starts at the source folder, so the tests do not depend on the directory they are run
// from.
std::filesystem::path Fixture() {
    return qk::test::SourceDir() / "tests/boleto/banks/Mercantil/retorno.ret";
}
// Copies the return file with one record changed. The line counts from 1, as in the reader's
// messages, and must exist in the file. The copy keeps the name retorno.ret, which one expected
// message quotes, so each call replaces the copy made before it and the result has to be read
// first.
std::filesystem::path Altered(const qk::test::TempDir& dir, int line, void (*change)(std::string&)) {
    auto recs = qk::test::CnabRecords(Fixture());
    change(recs[line - 1]);
    const auto p = dir / "retorno.ret";
    std::ofstream f(p, std::ios::binary);
    for (const auto& r : recs) f << r << "\r\n";
    return p;
}
} // namespace

TEST(Retorno, Cnab400FileReadIntoTitles) {
    TQkBoleto b;
    ConfigureMercantil(b);
    // Reading the same file twice must give four titles, not eight: the list is replaced, not
    // extended.
    for (int pass = 0; pass < 2; ++pass) {
        b.LerRetorno(Fixture());
        ASSERT_EQ(b.ListadeBoletos().size(), 4u);
    }
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, D(2026, 12, 10));
    EXPECT_EQ(b.DataCreditoLanc, D(2026, 12, 11));

    const auto& t = b.ListadeBoletos();
    // The field is kept with its trailing blanks, all ten places, so a comparison with a typed
    // number needs trimming.
    EXPECT_EQ(t[0]->NumeroDocumento, "12345O13  ");
    EXPECT_EQ(t[0]->SeuNumero, "456000000000000000000A001");
    EXPECT_EQ(t[0]->ValorDocumento(), M("1234,50"));
    EXPECT_EQ(t[0]->Vencimento(), D(2027, 1, 15));
    EXPECT_EQ(t[0]->NossoNumero(), "000123");
    EXPECT_EQ(t[0]->Carteira(), "09");
    EXPECT_EQ(t[0]->ValorDespesaCobranca, M("2,50"));
    EXPECT_EQ(t[0]->Liquidacao.Banco, 389);
    EXPECT_EQ(t[0]->Liquidacao.Agencia, "0456");
    EXPECT_EQ(t[0]->CodigosMotivo, std::vector<std::string>{"00"}); // occurrence 02 always keeps its first motive
    EXPECT_EQ(t[1]->CodigosMotivo, std::vector<std::string>{"00"});
    EXPECT_EQ(t[1]->ValorRecebido, M("100"));
    EXPECT_EQ(t[1]->ValorPago, M("100"));
    EXPECT_EQ(t[1]->DataCredito, D(2026, 12, 15));
    EXPECT_EQ(t[2]->CodigosMotivo, std::vector<std::string>{"14"});
    EXPECT_EQ(t[3]->CodigosMotivo, std::vector<std::string>{"A"});
    EXPECT_EQ(t[3]->DescricoesMotivo, std::vector<std::string>{"A - Aceito"});
    // The Mercantil layout brings no occurrence rows of its own here, so each title gets the
    // general kind. The code stays readable in Codigo, which is what the line below checks with
    // 06.
    for (const auto& x : t) EXPECT_EQ(x->OcorrenciaOriginal.Tipo, OccurrenceKind::RetornoOutrasOcorrencias);
    EXPECT_EQ(t[1]->OcorrenciaOriginal.Codigo, "06");
}

// ---- occurrence kinds and code tables ----

TEST(CodeTables, KindsKeepTheirOrdinalsAndTexts) {
    // The numbers fix the order of the enumeration. A kind inserted in the middle would shift
    // those after it and fail here, so new ones belong at the end.
    struct Case { OccurrenceKind kind; int ordinal; const char* text; };
    const Case cases[] = {
        {OccurrenceKind::RemessaRegistrar, 0, "Remessa Registrar"},
        {OccurrenceKind::RemessaProtestar, 9, "Remessa Protestar"},
        {OccurrenceKind::RemessaOutrasOcorrencias, 16, "Remessa Outras Ocorrencias"},
        {OccurrenceKind::RetornoBaixado, 104, "Retorno Baixado"},
        {OccurrenceKind::RetornoLiquidado, 193, "Retorno Liquidado"},
        {OccurrenceKind::RetornoOutrasOcorrencias, 206, "Retorno Outras Ocorrencias"},
        {OccurrenceKind::RetornoRegistroConfirmado, 234, "Retorno Registro Confirmado"},
        {OccurrenceKind::Nenhum, 290, "Tipo Ocorrencia Nenhum"},
        {OccurrenceKind::RetornoTituloDescontavelComDesistenciaDeGarantiaEmOperacaoDeDesconto, 308,
         "Retorno Titulo Descontavel Com Desistencia De Garantia Em Operacao De Desconto"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.kind), c.ordinal) << c.text;
        EXPECT_EQ(OccurrenceDescription(c.kind), c.text);
    }
}

namespace {
constexpr std::array<OcorrenciaRow, 2> k400{{
    {OccurrenceKind::RetornoLiquidado, "06", "06-Liquidação"},
    {OccurrenceKind::RetornoBaixado, "09", "09-Baixado"},
}};
// The same code 06 as in k400 but with another kind, so a lookup that takes the wrong layout's
// table is noticed. Its text is left empty.
constexpr std::array<OcorrenciaRow, 1> k240{{{OccurrenceKind::RetornoLiquidadoEmCartorio, "06", {}}}};
constexpr std::array<OcorrenciaRow, 2> kComum{{
    {OccurrenceKind::RetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
    {OccurrenceKind::RetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
}};
// Both rows have code 14 and differ only in the occurrence, so a reason cannot be looked up by its
// code alone.
constexpr std::array<MotivoRow, 2> kMotivos{{
    {{OccurrenceKind::RetornoRegistroRecusado, "14"}, "14-Vencimento inválido"},
    {{OccurrenceKind::RetornoBaixado, "14"}, "14-Baixa a pedido"},
}};
} // namespace

TEST(CodeTables, OneRowReadsBothWaysPerLayoutThenCommon) {
    const OcorrenciaTable t{k400, k240, kComum};
    using L = TQkLayoutRemessa;
    const auto other = OccurrenceKind::RetornoOutrasOcorrencias;
    EXPECT_EQ(KindOfCode(t, L::c400, "06", other), OccurrenceKind::RetornoLiquidado);
    EXPECT_EQ(KindOfCode(t, L::c240, "06", other), OccurrenceKind::RetornoLiquidadoEmCartorio);
    EXPECT_EQ(KindOfCode(t, L::c240, "02", other), OccurrenceKind::RetornoRegistroConfirmado);
    EXPECT_EQ(KindOfCode(t, L::c240, "09", other), other); // a 400 row is not a 240 row
    // Starts as true, so the check below passes only if the call itself writes false.
    bool listed = true;
    EXPECT_EQ(KindOfCode(t, L::c400, "77", other, &listed), other);
    EXPECT_FALSE(listed);
    EXPECT_EQ(CodeOfKind(t, L::c400, OccurrenceKind::RetornoBaixado, ""), "09");
    EXPECT_EQ(CodeOfKind(t, L::c240, OccurrenceKind::RetornoRegistroRecusado, ""), "03");
    // Neither the 240 rows nor the common ones have this kind, so the caller's default comes back.
    // The row 09 of the 400 table is not borrowed.
    EXPECT_EQ(CodeOfKind(t, L::c240, OccurrenceKind::RetornoBaixado, "01"), "01");
    EXPECT_EQ(TextOfKind(t, L::c400, OccurrenceKind::RetornoLiquidado), "06-Liquidação");
    EXPECT_EQ(MotivoText(kMotivos, OccurrenceKind::RetornoBaixado, "14"), "14-Baixa a pedido");
    EXPECT_EQ(MotivoText(kMotivos, OccurrenceKind::RetornoRegistroRecusado, "14"), "14-Vencimento inválido");
    EXPECT_EQ(MotivoText(kMotivos, OccurrenceKind::RetornoLiquidado, "14"), "");
}

// The standard rows come last, and only for the layouts a bank takes them for.
TEST(CodeTables, TheStandardRowsAreReadAfterTheBanksOwnForTheLayoutsThatTakeThem) {
    using L = TQkLayoutRemessa;
    using K = OccurrenceKind;
    // Only the 240 side takes standard rows. Code 29 is therefore known there and falls back to
    // the caller's kind under 400.
    const OcorrenciaTable t{.c400 = k400, .c240 = k240, .comum = kComum, .padrao240 = kRetornoPadrao240};
    const auto other = K::RetornoOutrasOcorrencias;
    EXPECT_EQ(KindOfCode(t, L::c240, "29", other), K::RetornoOcorrenciasDoSacado);
    EXPECT_EQ(KindOfCode(t, L::c400, "29", other), other);
    // the bank's own rows and its common rows win over the standard ones
    EXPECT_EQ(KindOfCode(t, L::c240, "06", other), K::RetornoLiquidadoEmCartorio);
    EXPECT_EQ(TextOfKind(t, L::c240, K::RetornoRegistroConfirmado), "02-Entrada Confirmada");
    EXPECT_EQ(TextOfKind(t, L::c240, K::RetornoChequeDevolvido), "44 – Título pago com cheque devolvido");
    EXPECT_EQ(TextOfKind(t, L::c400, K::RetornoChequeDevolvido), "");
    EXPECT_EQ(CodeOfKind(t, L::c240, K::RetornoBaixaPorProtesto, ""), "25");
    EXPECT_EQ(CodeOfKind(t, L::c400, K::RetornoBaixaPorProtesto, ""), "");

    // For a remittance the order is the same: code 06 means the bank's own request under 400 and
    // the standard change of due date under 240, where no own row exists.
    const std::array<OcorrenciaRow, 1> own{{{K::RemessaAlterarUsoEmpresa, "06", {}}}};
    const OcorrenciaTable r{.c400 = own, .padrao240 = kRemessaPadrao};
    EXPECT_EQ(CodeOfKind(r, L::c240, K::RemessaProtestar, "01"), "09");
    EXPECT_EQ(CodeOfKind(r, L::c400, K::RemessaProtestar, "01"), "01");
    EXPECT_EQ(KindOfCode(r, L::c400, "06", K::RemessaRegistrar), K::RemessaAlterarUsoEmpresa);
    EXPECT_EQ(KindOfCode(r, L::c240, "06", K::RemessaRegistrar), K::RemessaAlterarVencimento);
}

TEST(CodeTables, AReturnReadsTheBanksRowsAndNeverAnotherCodesKind) {
    TQkBoleto b;
    ConfigureMercantil(b);
    TQkBancoClass& l = b.Banco().Layout();
    // The tables must be in place before LerRetorno, because kind and description are stored in
    // each title while the file is read.
    l.Codigos.retorno = {k400, k240, kComum};
    l.Codigos.motivos = kMotivos;
    b.LerRetorno(Fixture());
    const auto& t = b.ListadeBoletos();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0]->OcorrenciaOriginal.Tipo, OccurrenceKind::RetornoRegistroConfirmado);
    EXPECT_EQ(t[0]->OcorrenciaOriginal.Descricao, "02-Entrada Confirmada");
    EXPECT_EQ(t[1]->OcorrenciaOriginal.Tipo, OccurrenceKind::RetornoLiquidado);
    EXPECT_EQ(t[2]->OcorrenciaOriginal.Tipo, OccurrenceKind::RetornoRegistroRecusado);
    EXPECT_EQ(t[2]->DescricoesMotivo, std::vector<std::string>{"14-Vencimento inválido"});
    // 19 is not listed: another return, with its code, never the first row's kind
    EXPECT_EQ(t[3]->OcorrenciaOriginal.Tipo, OccurrenceKind::RetornoOutrasOcorrencias);
    EXPECT_EQ(t[3]->OcorrenciaOriginal.Descricao, "Retorno Outras Ocorrencias (código 19)");
}

TEST(Retorno, ABadFileChangesNothing) {
    qk::test::TempDir dir;
    TQkBoleto b;
    ConfigureMercantil(b);
    b.LerRetorno(Fixture());
    // The address of the first title, not just the number of titles, shows after each refusal that
    // the old list is still there and was not rebuilt with equal contents.
    const TQkTitulo* first = b.ListadeBoletos().front().get();

    const auto truncated = Altered(dir, 4, [](std::string& l) { l.resize(200); });
    try {
        b.LerRetorno(truncated);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Linha 4 "), std::string::npos) << e.what();
    }
    ASSERT_EQ(b.ListadeBoletos().size(), 4u);
    EXPECT_EQ(b.ListadeBoletos().front().get(), first);

    // Index 152 counts from 0, so this is positions 153 to 165, one of the 13-digit amounts, now
    // with a letter in it. It must be refused, not read as zero or as the digits before the X.
    const auto badAmount = Altered(dir, 3, [](std::string& l) { l.replace(152, 13, "00000000X0000"); });
    try {
        b.LerRetorno(badAmount);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Linha 3 "), std::string::npos) << e.what();
    }
    EXPECT_EQ(b.ListadeBoletos().front().get(), first);

    // Positions 77 to 79 of the header hold the bank number. The refusal names the file and the
    // bank that was expected.
    const auto otherBank = Altered(dir, 1, [](std::string& l) { l.replace(76, 3, "237"); });
    try {
        b.LerRetorno(otherBank);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "retorno.ret: não é um arquivo de retorno do Banco Mercantil");
    }

    // The file belongs to another beneficiary than the component now names. It is refused, and the
    // beneficiary's data stay as they were.
    b.Cedente().CodigoCedente = "999";
    try {
        b.LerRetorno(Fixture());
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Código da Empresa do arquivo inválido");
    }
    EXPECT_EQ(b.Cedente().Nome, "Loja Exemplo Ltda");
    // With this switch the same file is accepted, because the beneficiary is taken from it instead
    // of being compared. The code then keeps the zeros of its full field width.
    b.LeCedenteRetorno = true;
    b.LerRetorno(Fixture());
    EXPECT_EQ(b.Cedente().Nome, "LOJA EXEMPLO LTDA");
    EXPECT_EQ(b.Cedente().CodigoCedente, "00000000000123456789");
    EXPECT_EQ(b.Cedente().CNPJCPF(), "11.222.333/0001-81");
}

// ---- web-service settings ----

TEST(WebService, SettingsDefaultsAndTheRefusalToSend) {
    TQkBoleto b;
    TQkWebService& ws = b.Configuracoes().WebService;
    EXPECT_EQ(ws.Ambiente, taHomologacao);
    EXPECT_EQ(ws.Operacao, TOperacao::tpInclui);
    EXPECT_EQ(ws.VersaoDF, "1.2");
    EXPECT_EQ(ws.SSLHttpLib(), httpOpenSSL);
    try {
        ws.Enviar();
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Método Enviar não implementado no QkBoleto!");
    }

    TRetEnvio a, c;
    a.CodRetorno = "400";
    a.DadosRet.TituloRet.Sacado.NomeSacado = "X";
    a.NewRejeicao().Mensagem = "campo inválido";
    // Gives the target an entry of its own before the copy. Assign overwrites the plain and nested
    // fields but adds the rejections behind those already present, so the copied one ends up at
    // index 1.
    c.NewRejeicao().Mensagem = "já estava";
    c.Assign(a);
    EXPECT_EQ(c.CodRetorno, "400");
    EXPECT_EQ(c.DadosRet.TituloRet.Sacado.NomeSacado, "X");
    ASSERT_EQ(c.ListaRejeicao.size(), 2u);
    EXPECT_EQ(c.ListaRejeicao[1].Mensagem, "campo inválido");
}

// ---- CNAB 240 frame of the base layout ----

TEST(BancoClass, Cnab240HeadersAndTrailers) {
    TQkBoleto b;
    ConfigureMercantil(b);
    b.LayoutRemessa = TQkLayoutRemessa::c240;
    // Two characters, so that both digit places of the 240 record are seen to be filled: 6 and 7
    // in the account block below.
    b.Cedente().ContaDigito = "67";
    TQkBancoClass& l = b.Banco().Layout();
    l.LayoutVersaoArquivo = 40;
    l.LayoutVersaoLote = 20;
    const auto headers = Split(l.GerarRegistroHeader240(42), '\n');
    ASSERT_EQ(headers.size(), 2u);
    const std::string fh = headers[0].substr(0, 240), lh = headers[1];
    // The two headers come in one string with CR and LF between them. Splitting at LF leaves the
    // CR on the first, and the second has no break after it.
    EXPECT_EQ(headers[0].size(), 241u); // 240 and the CR of the break
    EXPECT_EQ(lh.size(), 240u);
    EXPECT_EQ(At(fh, 1, 18), "38900000         2");
    EXPECT_EQ(At(fh, 19, 32), "11222333000181");
    EXPECT_EQ(At(fh, 53, 72), "00123" "4" "000000012345" "6" "7");
    EXPECT_EQ(At(fh, 143, 151), "1" + FormatDateTime("ddmmyyyy", DateTime::Today()));
    EXPECT_EQ(At(fh, 158, 171), "000042" "040" "00000");
    EXPECT_EQ(At(fh, 192, 207), "REMESSA-PRODUCAO");
    EXPECT_EQ(At(lh, 1, 17), "38900011R01  020 ");
    EXPECT_EQ(At(lh, 184, 191), "00000042");

    // registros is left at 0, while the trailer still reports a record count. The total of R$
    // 1.234,56 is written as 123456 cents in 17 places.
    const Lote240 lote{.registros = 0, .titulos = 2, .valorTotal = M("1234,56")};
    const auto trailers = Split(l.GerarRegistrosTrailler240({"h", "t1", "t2"}, lote), '\n');
    ASSERT_EQ(trailers.size(), 2u);
    EXPECT_EQ(At(trailers[0], 1, 46), "38900015         000008000002" "00000000000123456");
    // The file's count of 10 is two more than the 8 in the lot's trailer, for the header and
    // trailer of the file itself.
    EXPECT_EQ(At(trailers[1], 1, 35), "38999999         000001000010000000");
    EXPECT_EQ(trailers[1].size(), 240u);
}

// ---- remittance names of the day ----

TEST(RemessaNome, TheDaySeriesTakesTheNextFreeName) {
    // The first argument tells whether a name is taken; here none is. The name is five places of
    // the code, then the month as one character and the day as two. A long code keeps its first
    // five digits and 42 becomes 00042. March is 3, while October, November and December are O, N
    // and D.
    const auto none = [](const std::string&) { return false; };
    EXPECT_EQ(NextRemittanceFileName(none, "1234567", D(2026, 10, 13)), "12345O13.CRM");
    EXPECT_EQ(NextRemittanceFileName(none, "42", D(2026, 3, 5)), "00042305.CRM");
    EXPECT_EQ(DayCode(D(2026, 11, 1)), "N01");
    EXPECT_EQ(DayCode(D(2026, 12, 31)), "D31");

    // CRM and RM1 are used up for 5 March, so RM2 is next. The RM2 in the set belongs to the 6th
    // and must not count.
    std::set<std::string> taken = {"00042305.CRM", "00042305.RM1", "00042306.RM2"};
    const auto in = [&](const std::string& name) { return taken.count(name) > 0; };
    EXPECT_EQ(NextRemittanceFileName(in, "42", D(2026, 3, 5)), "00042305.RM2");
    // With CRM and RM1 to RM9 the day has its ten names, and the next request is refused instead
    // of reusing one.
    for (int n = 2; n <= 9; ++n) taken.insert("00042305.RM" + std::to_string(n));
    try {
        NextRemittanceFileName(in, "42", D(2026, 3, 5));
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Quantidade de Remessas no Dia: 10");
    }
}

TEST(Retorno, Cnab240SegmentsMakeOneTitleEach) {
    TQkBoleto b;
    ConfigureMercantil(b);
    const auto file = qk::test::SourceDir() / "tests/boleto/banks/Mercantil/retorno240.ret";
    b.LayoutRemessa = TQkLayoutRemessa::c240; // the positions of the 240 tables
    // Two passes again, to show that the titles of the 240 file also replace the list.
    for (int pass = 0; pass < 2; ++pass) b.LerRetorno(file);
    ASSERT_EQ(b.ListadeBoletos().size(), 2u);
    EXPECT_EQ(b.NumeroArquivo, 43);
    EXPECT_EQ(b.DataArquivo, D(2026, 12, 10));
    const TQkTitulo& t = *b.ListadeBoletos()[0];
    EXPECT_EQ(Trim(t.NumeroDocumento), "12345O13");
    EXPECT_EQ(t.Vencimento(), D(2027, 1, 15));
    EXPECT_EQ(t.ValorDocumento(), M("1234,50"));
    EXPECT_EQ(t.ValorDespesaCobranca, M("2,50"));
    EXPECT_EQ(t.ValorMoraJuros, M("0,10"));
    // The amount received is the document amount plus the interest: 1234,50 + 0,10.
    EXPECT_EQ(t.ValorRecebido, M("1234,60"));
    EXPECT_EQ(t.DataCredito, D(2026, 12, 15));
    EXPECT_EQ(t.Carteira(), "09");
    EXPECT_TRUE(t.CodigosMotivo.empty());
    const TQkTitulo& u = *b.ListadeBoletos()[1];
    // A date the file leaves blank stays empty in the title; it is neither refused nor replaced by
    // another date.
    EXPECT_TRUE(u.Vencimento().IsEmpty());
    EXPECT_EQ(u.CodigosMotivo, std::vector<std::string>{"14"});
    EXPECT_TRUE(u.DataOcorrencia.IsEmpty());

    qk::test::TempDir dir;
    auto recs = qk::test::CnabRecords(file);
    recs[3].resize(100);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before LerRetorno opens it. recs[3] is the fourth line, the one the message has to
    // name.
    std::ofstream(dir / "curto.ret", std::ios::binary) << Join(recs, "\r\n") << "\r\n";
    try {
        b.LerRetorno(dir / "curto.ret");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Linha 4 "), std::string::npos) << e.what();
    }
    EXPECT_EQ(b.ListadeBoletos().size(), 2u);
}
