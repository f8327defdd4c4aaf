/*
 * Checks Brazilian registration numbers, product codes, postal codes and phone numbers in two
 * ways. The Validate functions return an empty text for a good value and otherwise the exact
 * Portuguese message, so these tests fix the wording and which fault is named first; the IsValid
 * forms give just a yes or no. The Format functions write the marks and are tested on their own,
 * except that state registrations also go through FormatIE and back to ValidateIE. One table of
 * registrations drives a test per row, and a second test checks that it has a row for each state.
 */
#include "platform/text/Validators.h"

#include "platform/text/Strings.h"

#include <gtest/gtest.h>

namespace qk {
namespace {

// A published example registration of every state (several where a state has more
// than one layout).
struct IeCase {
    const char* uf;
    const char* ie;
    int checkDigitAt = -1; // character of `ie` that is a check digit; -1 = the last one
};

// A state that accepts two lengths has a row for both, such as RO with 14 and 9 digits. The SP
// number that starts with P has its check digit inside, so it gives an index: counting P as 0,
// character 11 is the 3 before the slash.
const IeCase kValidIe[] = {
    {"AC", "01.004.823/001-12"}, {"AL", "240000048"},          {"AP", "030123459"},
    {"AM", "04.155.237-7"},      {"BA", "123456-63"},          {"BA", "612345-57"},
    {"BA", "1000003-06"},        {"CE", "06000001-5"},         {"DF", "07300001001-09"},
    {"ES", "999999990"},         {"GO", "10.987.654-7"},       {"MA", "12000038-5"},
    {"MT", "0013000001-9"},      {"MS", "283115947"},          {"MG", "062.307.904/0081"},
    {"PA", "15-999999-5"},       {"PB", "06000001-5"},         {"PR", "123.45678-50"},
    {"PE", "0321418-40"},        {"PE", "18.1.001.0000004-9"}, {"PI", "012345679"},
    {"RJ", "99.999.99-3"},       {"RN", "20.040.040-1"},       {"RN", "20.0.040.040-0"},
    {"RS", "224/3658792"},       {"RO", "0000000062521-3"},    {"RO", "101.62521-3"},
    {"RR", "24006628-1"},        {"SC", "251.040.852"},        {"SP", "110.042.490.114"},
    {"SP", "P-01100424.3/002", 11},  {"SE", "27123456-3"},         {"TO", "29.01.022783-6"},
    {"TO", "290227836"},
};

class StateRegistration : public ::testing::TestWithParam<IeCase> {};

TEST_P(StateRegistration, ValidExampleAndBrokenCheckDigit)
{
    const IeCase& c = GetParam();
    EXPECT_EQ(ValidateIE(c.ie, c.uf), "") << c.uf << " " << c.ie;
    // OnlyDigits also drops the leading P, so it is put back; for the other rows an empty text is
    // inserted and changes nothing. The lower-case state shows that ValidateIE takes either case.
    EXPECT_EQ(ValidateIE(OnlyDigits(c.ie).insert(0, c.ie[0] == 'P' ? "P" : ""), LowerCase(c.uf)), "");

    const std::string written = FormatIE(OnlyDigits(c.ie).insert(0, c.ie[0] == 'P' ? "P" : ""), c.uf);
    EXPECT_EQ(OnlyDigits(written), OnlyDigits(c.ie));
    EXPECT_EQ(ValidateIE(written, c.uf), "") << written;

    std::string broken = c.ie;
    char& digit = c.checkDigitAt < 0 ? broken.back() : broken[static_cast<size_t>(c.checkDigitAt)];
    // Adds one and wraps, so 3 becomes 4 and 9 becomes 0: still a digit, but never the right one.
    // Length and characters stay good, so the check digit itself must cause the message.
    digit = static_cast<char>('0' + (digit - '0' + 1) % 10);
    EXPECT_EQ(ValidateIE(broken, c.uf), std::string("Inscrição Estadual inválida para ") + c.uf + ".") << broken;
}

// The index keeps names unique, as googletest requires, where a state has several rows: BA gives
// BA4, BA5 and BA6.
INSTANTIATE_TEST_SUITE_P(EveryState, StateRegistration, ::testing::ValuesIn(kValidIe),
                         [](const auto& info) { return std::string(info.param.uf) + std::to_string(info.index); });

TEST(StateRegistrationRules, EveryStateIsCovered)
{
    // The 27 states are written out apart from the table, so a state without a row there is
    // noticed.
    const char* states[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                            "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
    for (const char* uf : states) {
        EXPECT_TRUE(IsValidStateUF(uf)) << uf;
        bool hasExample = false;
        for (const IeCase& c : kValidIe)
            hasExample = hasExample || std::string(c.uf) == uf;
        EXPECT_TRUE(hasExample) << uf;
        EXPECT_EQ(ValidateIE(" isento ", uf), "") << uf;
    }
    EXPECT_FALSE(IsValidStateUF("EX"));
    // This check wants capitals, unlike ValidateIE, FormatIE and ValidateCEP, which take a
    // lower-case state in these tests.
    EXPECT_FALSE(IsValidStateUF("sp"));
}

TEST(StateRegistrationRules, MessagesAndSpecialCases)
{
    EXPECT_EQ(ValidateIE("ISENTO", ""), "");
    EXPECT_EQ(ValidateIE("123", "XX"), "UF inválida para a Inscrição Estadual: \"XX\".");
    EXPECT_EQ(ValidateIE("", "SP"), "Inscrição Estadual não informada.");
    // Five characters are also too few for SP, but the letter is reported first.
    EXPECT_EQ(ValidateIE("12A45", "SP"), "Inscrição Estadual inválida, a Inscrição Estadual deve conter somente números.");
    EXPECT_EQ(ValidateIE("P011004243002", "MG"),
              "Inscrição Estadual inválida, a Inscrição Estadual deve conter somente números.");
    EXPECT_EQ(ValidateIE("1234567", "SP"), "Inscrição Estadual inválida para SP, a Inscrição Estadual deve ter 12 dígitos.");
    EXPECT_EQ(ValidateIE("1234567", "BA"), "Inscrição Estadual inválida para BA, a Inscrição Estadual deve ter 8 ou 9 dígitos.");
    EXPECT_EQ(ValidateIE("1234567", "RO"), "Inscrição Estadual inválida para RO, a Inscrição Estadual deve ter 14 ou 9 dígitos.");
    // prefixes that the state never gives
    EXPECT_EQ(ValidateIE("020000048", "AC"), "Inscrição Estadual inválida para AC, a Inscrição Estadual deve ter 13 dígitos.");
    EXPECT_EQ(ValidateIE("250000048", "AL"), "Inscrição Estadual inválida para AL.");
    // Only the third and fourth digits differ from the accepted 29.01.022783-6.
    EXPECT_EQ(ValidateIE("29.05.022783-6", "TO"), "Inscrição Estadual inválida para TO.");
    // Amapá's number ranges change the constant of the sum and the fall-back digit
    EXPECT_EQ(ValidateIE("030170011", "AP"), "");
    // With weights 9 down to 2 the first eight digits sum to 85. This range adds 9, and 94 leaves
    // 6 when divided by 11, so the digit is 11 - 6 = 5. The table's 030123459 lies in a range that
    // adds 5: 74 + 5 = 79 leaves 2, which gives 9.
    EXPECT_EQ(ValidateIE("030190225", "AP"), "");
    // Goiás: remainder 1 gives 1 inside 10103105..10119997, 0 elsewhere; 11094402 takes both
    EXPECT_EQ(ValidateIE("101031051", "GO"), "");
    // With weights 9 down to 2, 10103105 sums to 45, which leaves 1 when divided by 11. It is the
    // lower edge of the range, so its digit is 1 and 0 is refused.
    EXPECT_EQ(ValidateIE("101031050", "GO"), "Inscrição Estadual inválida para GO.");
    // 10120003 sums to 34, which also leaves 1, but it lies above 10119997, so its digit is 0.
    EXPECT_EQ(ValidateIE("101200030", "GO"), "");
    EXPECT_EQ(ValidateIE("110944020", "GO"), "");
    EXPECT_EQ(ValidateIE("110944021", "GO"), "");
    // the same digits under another state's rule
    EXPECT_NE(ValidateIE("110.042.490.114", "MG"), "");
}

TEST(WrittenForms, StateRegistrationCepAndPhone)
{
    EXPECT_EQ(FormatIE("110042490114", "SP"), "110.042.490.114");
    EXPECT_EQ(FormatIE("P011004243002", "sp"), "P-01100424.3/002");
    EXPECT_EQ(FormatIE("0623079040081", "MG"), "062.307.904/0081");
    EXPECT_EQ(FormatIE("0100482300112", "AC"), "01.004.823/001-12");
    EXPECT_EQ(FormatIE("12345663", "BA"), "123456-63");
    EXPECT_EQ(FormatIE("100000306", "BA"), "1000003-06");
    EXPECT_EQ(FormatIE("ISENTO", "SP"), "ISENTO");
    EXPECT_EQ(FormatIE("1234", "SP"), "1234");
    EXPECT_EQ(FormatIE("110042490114", "XX"), "110042490114");
    EXPECT_EQ(FormatCEP("01310100"), "01310-100");
    EXPECT_EQ(FormatCEP("1310100"), "1310100");
    EXPECT_EQ(FormatPhone("11987654321"), "(11)98765-4321");
    EXPECT_EQ(FormatPhone("1134567890"), "(11)3456-7890");
    EXPECT_EQ(FormatPhone("987654321"), "98765-4321");
    EXPECT_EQ(FormatPhone("34567890"), "3456-7890");
    EXPECT_EQ(FormatPhone("0800 123"), "0800 123");
    // the country code and the trunk zero are not part of the number
    EXPECT_EQ(FormatPhone("551133229300"), "(11)3322-9300");
    EXPECT_EQ(FormatPhone("+55 41 99876-5432"), "(41)99876-5432");
    EXPECT_EQ(FormatPhone("011987654321"), "(11)98765-4321");
    // The zero must go before the length picks a mask, or these 11 digits would be written
    // (01)13322-9300.
    EXPECT_EQ(FormatPhone("01133229300"), "(11)3322-9300");
}

TEST(WrittenForms, CnpjAndCpfMasks)
{
    // The short rows come out as if the marks went in from right to left, each one appended when
    // the text does not reach its place. For a CNPJ, 12 becomes 12- then 12-/ then 12-/. and at
    // last 12.-/. because the final dot does find its place, after the second digit.
    // FormatCNPJOrCPF instead returns a text of neither length as it came.
    struct {
        std::string_view in, cnpj, cpf, either;
    } cases[] = {
        {"12345678000195", "12.345.678/0001-95", "123.456.780-00195", "12.345.678/0001-95"},
        {"12.345.678/0001-95", "12.345.678/0001-95", "123.456.780-00195", "12.345.678/0001-95"},
        {"12345678909", "12.345.678/909-", "123.456.789-09", "123.456.789-09"},
        {" 123 456 789 09", "12.345.678/909-", "123.456.789-09", "123.456.789-09"},
        // the marks a short text reaches, the rest appended
        {"1234567800019", "12.345.678/0001-9", "123.456.780-0019", "1234567800019"},
        {"12", "12.-/.", "12-..", "12"},
        {"ABC", "-/..", "-..", "ABC"},
        {"", "-/..", "-..", ""},
        // the alphanumeric CNPJ keeps its letters
        {"XT9CDVWJ000172", "XT.9CD.VWJ/0001-72", "900.017.2-", "XT.9CD.VWJ/0001-72"},
        {"xt.9cd.vwj/0001-72", "XT.9CD.VWJ/0001-72", "900.017.2-", "XT.9CD.VWJ/0001-72"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatCNPJ(c.in), c.cnpj) << c.in;
        EXPECT_EQ(FormatCPF(c.in), c.cpf) << c.in;
        EXPECT_EQ(FormatCNPJOrCPF(c.in), c.either) << c.in;
    }
    EXPECT_EQ(FormatCNPJ("12345678000195", true), "**.***.***/****-**");
    EXPECT_EQ(FormatCPF("1", true), "**.****.***-**");
    EXPECT_EQ(FormatCNPJOrCPF("123.456.789-09", true), "**.****.***-**");
    EXPECT_EQ(FormatCNPJOrCPF("ABC", true), "ABC") << "a text that is no document is not hidden";
}

TEST(Cpf, CheckDigitsAndRepeatedRuns)
{
    // For 111444777 the weights 10 down to 2 sum to 162, which leaves 8 when divided by 11, so the
    // first digit is 3. With that 3 and weights 11 down to 2 the sum is 204, which leaves 6, so
    // the second is 5. The same sums accept 11111111111, which is why repeated runs need a rule of
    // their own.
    const char* valid[] = {"11144477735", "111.444.777-35", "52998224725", " 529.982.247-25 ", "00000000191"};
    for (const char* c : valid)
        EXPECT_EQ(ValidateCPF(c), "") << c;
    struct {
        const char* cpf;
        const char* message;
    } invalid[] = {
        {"11144477736", "CPF inválido."},
        {"11144477745", "CPF inválido."},
        {"11111111111", "CPF inválido."},
        {"00000000000", "CPF inválido."},
        {"1114447773", "CPF inválido, o CPF deve ter 11 dígitos."},
        {"111444777350", "CPF inválido, o CPF deve ter 11 dígitos."},
        {"111.444.777-3X", "CPF inválido, o CPF deve conter somente números."},
        {"", "CPF não informado."},
    };
    for (const auto& c : invalid)
        EXPECT_EQ(ValidateCPF(c.cpf), c.message) << c.cpf;
    EXPECT_TRUE(IsValidCPF("11144477735"));
    EXPECT_FALSE(IsValidCPF("11144477736"));
}

TEST(Cnpj, CheckDigitsAndRepeatedRuns)
{
    // For 112223330001 the weighted sum is 102, which leaves 3 when divided by 11 and gives 8;
    // with that 8 included the sum is 120, which leaves 10 and gives 1.
    const char* valid[] = {"11222333000181", "11.222.333/0001-81", "11444777000161", "00000000000191"};
    for (const char* c : valid)
        EXPECT_EQ(ValidateCNPJ(c), "") << c;
    struct {
        const char* cnpj;
        const char* message;
    } invalid[] = {
        {"11222333000182", "CNPJ inválido."},
        {"11222333000191", "CNPJ inválido."},
        {"00000000000000", "CNPJ inválido."},
        {"99999999999999", "CNPJ inválido."},
        {"1122233300018", "CNPJ inválido, o CNPJ deve ter 14 dígitos."},
        {"11.222.333/0001-8a", "CNPJ inválido, o CNPJ deve conter somente números."},
        {"  ", "CNPJ não informado."},
    };
    for (const auto& c : invalid)
        EXPECT_EQ(ValidateCNPJ(c.cnpj), c.message) << c.cnpj;
    EXPECT_TRUE(IsValidCNPJ("11444777000161"));
}

TEST(Gtin, EveryLengthAndMessage)
{
    // Weights 3 and 1 alternate from the digit next to the check digit leftwards, so they do not
    // depend on the length. 789100031550 sums to 73 and needs 7 to reach 80; a 1 in front adds 3,
    // and 76 needs 4.
    const char* valid[] = {"96385074", "036000291452", "7891000315507", "17891000315504", "00000000", "4006381333931"};
    for (const char* g : valid)
        EXPECT_EQ(ValidateGTIN(g), "") << g;
    struct {
        const char* gtin;
        const char* message;
    } invalid[] = {
        {"96385075", "Código GTIN inválido."},
        {"036000291453", "Código GTIN inválido."},
        {"7891000315508", "Código GTIN inválido."},
        {"17891000315505", "Código GTIN inválido."},
        {"789100031550", "Código GTIN inválido."},
        {"1234567", "Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres."},
        {"123456789012345", "Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres."},
        {"SEM GTIN", "Código GTIN inválido, o código GTIN deve conter somente números."},
        {"7891000-315507", "Código GTIN inválido, o código GTIN deve conter somente números."},
        {"", "Código GTIN inválido, o código GTIN deve conter somente números."},
    };
    for (const auto& c : invalid)
        EXPECT_EQ(ValidateGTIN(c.gtin), c.message) << c.gtin;
    EXPECT_TRUE(IsValidGTIN("7891000315507"));
}

TEST(Cep, FormatAndStateRanges)
{
    EXPECT_EQ(ValidateCEP("01310-100"), "");
    EXPECT_EQ(ValidateCEP("01310100", "SP"), "");
    EXPECT_EQ(ValidateCEP("20040-020", "rj"), "");
    EXPECT_EQ(ValidateCEP("69301-000", "RR"), "");
    // A state's codes need not be one unbroken range: AM has codes on both sides of RR's
    // 69301-000, and DF on both sides of GO's 72800-000.
    EXPECT_EQ(ValidateCEP("69400-000", "AM"), "");
    EXPECT_EQ(ValidateCEP("73000-000", "DF"), "");
    EXPECT_EQ(ValidateCEP("72800-000", "GO"), "");
    EXPECT_EQ(ValidateCEP("01310100", "RJ"), "CEP 01310-100 não pertence a RJ.");
    EXPECT_EQ(ValidateCEP("00999999", "SP"), "CEP 00999-999 não pertence a SP.");
    EXPECT_EQ(ValidateCEP("0131010"), "CEP inválido, o CEP deve ter 8 dígitos.");
    // A letter gives the length message here, since only seven digits are left; the other
    // validators have a separate message for it.
    EXPECT_EQ(ValidateCEP("0131010A"), "CEP inválido, o CEP deve ter 8 dígitos.");
    EXPECT_EQ(ValidateCEP("01310100", "ZZ"), "UF inválida para o CEP: \"ZZ\".");
    EXPECT_TRUE(IsValidCEP("90000-000", "RS"));
}

} // namespace
} // namespace qk
