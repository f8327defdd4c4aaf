/*
 * Checks the program's text helpers against tables of input and expected output, from document
 * masks, padding and dates to key filters, validation and scrambled settings. The masks also
 * depend on presentation mode, which a living data module turns on, and the confirmation is
 * answered by scripted dialogs. Many helpers hand unsuitable input back unchanged or as an empty
 * value, while the Check functions raise the validator's message.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/DM.h"
#include "app/Funcoes.h"
#include "app/StampText.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Validators.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

using qk::test::ScriptedDialogs;

namespace {

// A program started in presentation mode, for the lifetime of the object.
struct PresentationModeOn {
    // Order matters, as members are built from top to bottom: dm takes the executable's path from
    // folder, and the dialogs are ready before the data module starts.
    qk::test::ProgramFolder folder;
    ScriptedDialogs dialogs;
    qk::app::TDM dm{folder.Exe(), {"modoapresentacao"}};
};

struct TextCase {
    std::string in;
    std::string out;
};

}  // namespace

TEST(Funcoes, DocumentMasks) {
    // Marks go after digits 2, 5, 8 and 12. Input that already has them gives the same text, so
    // formatting twice changes nothing.
    const TextCase cnpj[] = {
        {"12345678000195", "12.345.678/0001-95"},
        {"12.345.678/0001-95", "12.345.678/0001-95"},
        // Thirteen digits take the marks at the same places.
        {"1234567800019", "12.345.678/0001-9"},
    };
    for (const auto& c : cnpj) EXPECT_EQ(Funcoes::FormatCnpj(c.in), c.out) << c.in;

    const TextCase cpf[] = {
        {"12345678909", "123.456.789-09"},
        {"123.456.789-09", "123.456.789-09"},
    };
    for (const auto& c : cpf) EXPECT_EQ(Funcoes::FormatCpf(c.in), c.out) << c.in;

    // The digit count picks the mask: 11 digits give a CPF, 14 a CNPJ. In " 12 345 678 0001 95"
    // the blanks are skipped and 14 digits remain.
    const TextCase document[] = {
        {"123.456.789-09", "123.456.789-09"},
        {"12345678909", "123.456.789-09"},
        {"12345678000195", "12.345.678/0001-95"},
        {" 12 345 678 0001 95", "12.345.678/0001-95"},
        // Other digit counts come back as given, not reduced to digits.
        {"ABC", "ABC"},
        {"1234-5", "1234-5"},
        {"", ""},
    };
    for (const auto& c : document) EXPECT_EQ(Funcoes::FormatDocument(c.in), c.out) << c.in;

    EXPECT_EQ(Funcoes::DescribePerson("SP", "12345678909", "Fulano de Tal"), "SP 123.456.789-09 Fulano de Tal");
}

TEST(Funcoes, PresentationModeMasksEveryDocument) {
    PresentationModeOn on;
    EXPECT_EQ(Funcoes::FormatDocument("12345678000195"), "**.***.***/****-**");
    // FormatCnpj masks even a single digit, whereas FormatDocument counts digits first and masks
    // only what it takes for a document.
    EXPECT_EQ(Funcoes::FormatCnpj("1"), "**.***.***/****-**");
    EXPECT_EQ(Funcoes::FormatDocument("123.456.789-09"), "**.****.***-**");
    EXPECT_EQ(Funcoes::DescribePerson("RJ", "12345678909", "Beltrano"), "RJ **.****.***-** Beltrano");
    // A text that is no document is not masked.
    EXPECT_EQ(Funcoes::FormatDocument("ABC"), "ABC");
}

TEST(Funcoes, PadsFillButNeverCut) {
    struct Case {
        std::function<std::string(const std::string&, char, int)> pad;
        std::string text;
        char fill;
        int length;
        std::string out;
    };
    // ESQ_PAD fills on the left, DIR_PAD on the right, and a length at or below the text's own,
    // even 0 or -2, changes nothing. Length counts characters, not bytes: "ção" is five UTF-8
    // bytes but three characters, so length 4 adds one star.
    const Case cases[] = {
        {Funcoes::ESQ_PAD, "7", '0', 3, "007"},
        {Funcoes::ESQ_PAD, "12345", '0', 3, "12345"},
        {Funcoes::ESQ_PAD, "", '0', 4, "0000"},
        {Funcoes::ESQ_PAD, "abc", ' ', 3, "abc"},
        {Funcoes::ESQ_PAD, "x", '0', 0, "x"},
        {Funcoes::ESQ_PAD, "x", '0', -2, "x"},
        {Funcoes::ESQ_PAD, "ção", '*', 4, "*ção"},
        {Funcoes::DIR_PAD, "ab", ' ', 4, "ab  "},
        {Funcoes::DIR_PAD, "abcdef", ' ', 3, "abcdef"},
        {Funcoes::DIR_PAD, "", '#', 2, "##"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.pad(c.text, c.fill, c.length), c.out) << c.text << " " << c.length;
}

TEST(Funcoes, StampsReadDayFirst) {
    // Only a full yyyy-mm-dd start is turned round; "2026-1-7" lacks the zeros and a text already
    // day first has no such start, so both pass unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"2026-12-17 02:36", "17/12/2026 02:36"}, {"2024-03-05", "05/03/2024"},
        {"", ""}, {"17/12/2026 02:36", "17/12/2026 02:36"}, {"2026-1-7 02:36", "2026-1-7 02:36"},
    };
    for (const auto& [stamp, text] : cases) EXPECT_EQ(Funcoes::StampText(stamp), text) << stamp;
}

TEST(Funcoes, IntegerDatesBothWays) {
    // The number is yyyymmdd: 20240315 splits into 2024, 03 and 15. Zero and negative values mean
    // no date and give an empty text.
    const std::pair<int32_t, std::string> toText[] = {
        {20240315, "15/03/2024"}, {19991231, "31/12/1999"}, {0, ""}, {-20240315, ""},
        // Short values are not refused: what there is of day, month and year.
        {123, "//123"},
    };
    for (const auto& [v, text] : toText) EXPECT_EQ(Funcoes::IntDateToText(v), text) << v;

    // 0 is the answer for text that is no date. Day and month need two digits, a time after the
    // date is refused, and the calendar is checked: 29/02 passes in 2024, a leap year, but not in
    // 2023.
    const std::pair<std::string, int32_t> toInt[] = {
        {"15/03/2024", 20240315}, {"15-03-2024", 20240315}, {"15032024", 20240315},
        {"29/02/2024", 20240229}, {"29/02/2023", 0},        {"31/02/2024", 0},
        {"1/3/2024", 0},          {"00/03/2024", 0},        {"15/13/2024", 0},
        {"15/03/2024 10:00", 0},  {"", 0},                  {"abc", 0},
    };
    for (const auto& [text, v] : toInt) EXPECT_EQ(Funcoes::TextToIntDate(text), v) << text;
}

TEST(Funcoes, LongDateText) {
    using qk::DateTime;
    EXPECT_EQ(Funcoes::LongDateText(DateTime::FromDate(2024, 3, 5)), "05 de Março de 2024");
    EXPECT_EQ(Funcoes::LongDateText(DateTime::FromDateTime(2024, 12, 25, 23, 59, 0)), "25 de Dezembro de 2024");
    EXPECT_EQ(Funcoes::LongDateText(DateTime::FromDate(2023, 1, 1)), "01 de Janeiro de 2023");
    EXPECT_EQ(Funcoes::LongDateText(DateTime()), "");
    EXPECT_EQ(Funcoes::LongDateText(DateTime::FromSerial(0)), "");
    EXPECT_EQ(Funcoes::LongDateText(DateTime::FromSerial(-10)), "");
}

TEST(Funcoes, RemoveAccentsByteByByte) {
    // Every byte that may follow 0xC3, with the letter it gives ("" = dropped).
    const char* const afterC3[64] = {
        "A", "A", "A", "A", "A", "A", "A", "C", "E", "E", "E", "E", "I", "I", "I", "I",  // 0x80
        "",  "N", "O", "O", "O", "O", "O", "",  "",  "U", "U", "U", "U", "Y", "",  "",   // 0x90
        "a", "a", "a", "a", "a", "a", "a", "c", "e", "e", "e", "e", "i", "i", "i", "i",  // 0xA0
        "",  "n", "o", "o", "o", "o", "o", "",  "",  "u", "u", "u", "u", "y", "",  "y",  // 0xB0
    };
    // The table index is the byte minus 0x80: 0xA7, the second byte of "ç", is entry 39 and gives
    // "c".
    for (int b = 0x80; b <= 0xBF; ++b) {
        std::string in = std::string("<\xC3") + char(b) + ">";
        EXPECT_EQ(Funcoes::RemoveAccents(in), std::string("<") + afterC3[b - 0x80] + ">") << std::hex << b;
    }
    // A character led by 0xE2 becomes three dots whichever it is, so a dash and a quotation mark
    // read alike. The literal "\xC3" "A" is split in two because the hex escape would otherwise
    // swallow the A.
    const TextCase cases[] = {
        {"Ação…", "Acao..."},
        {"nº 5", "nº 5"},  // led by 0xC2: passes whole
        {"São Paulo – SP", "Sao Paulo ... SP"},
        {"“aspas”", "...aspas..."},
        {"€", "..."},
        {"\xC3" "A", ""},       // an ASCII byte after 0xC3 is lost with it
        {"fim\xC3", "fim"},     // 0xC3 at the end adds nothing
        {"fim\xE2", "fim..."},  // a cut three-byte character still gives "..."
        {"ÐØÞßðøþ×÷", ""},
        {"ABC abc 123", "ABC abc 123"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Funcoes::RemoveAccents(c.in), c.out) << c.in;
}

TEST(Funcoes, IsValidEmail) {
    const std::pair<std::string, bool> cases[] = {
        {"fulano@empresa.com.br", true},
        {"a.b-c_d@sub.dominio.org", true},
        {"x@y.online", true},  // top-level domains longer than four letters exist
        {"vendas@loja.store", true},
        {"a@[10.0.0.1]", true},
        {"a@localhost", false},
        {"a@b.c", false},
        {"a@b.c0m", false},
        {"a@b.com.", false},
        {"a b@c.com", false},
        {"@c.com", false},
        {"a@@c.com", false},
        {"ação@x.com", false},
        {"", false},
    };
    for (const auto& [address, valid] : cases) EXPECT_EQ(Funcoes::IsValidEmail(address), valid) << address;
}

TEST(Funcoes, SplitText) {
    using Items = std::vector<std::string>;
    // A separator closes an item instead of opening the next: "a;b;" gives two items, "a;;" gives
    // "a" and an empty one, and an empty text gives none.
    const std::tuple<std::string, char, Items> cases[] = {
        {"a;b;", ';', {"a", "b"}},
        {"a;;b", ';', {"a", "", "b"}},
        {"a;;", ';', {"a", ""}},
        {";a", ';', {"", "a"}},
        {";", ';', {""}},
        {"", ';', {}},
        {"abc", ';', {"abc"}},
        {"x|y|z", '|', {"x", "y", "z"}},
    };
    for (const auto& [text, sep, items] : cases) EXPECT_EQ(Funcoes::SplitText(text, sep), items) << text;
}

TEST(Funcoes, KeyFilters) {
    // key, after the digit filter, after the decimal filter
    const std::tuple<char, char, char> cases[] = {
        {'0', '0', '0'},   {'5', '5', '5'},   {'9', '9', '9'},   {'\b', '\b', '\b'},
        {',', '\0', ','},  {'.', '\0', '\0'}, {'a', '\0', '\0'}, {' ', '\0', '\0'},
        {'-', '\0', '\0'}, {'\r', '\0', '\0'},
    };
    for (const auto& [key, digit, decimal] : cases) {
        char k = key;
        Funcoes::FilterDigitKey(k);
        EXPECT_EQ(k, digit) << int(key);
        k = key;
        Funcoes::FilterDecimalKey(k);
        EXPECT_EQ(k, decimal) << int(key);
    }
}

TEST(Funcoes, ChecksRaiseTheValidatorsOwnMessageAsAPlainError) {
    // check is the raising form, validator the one that returns the message; taking the expected
    // text from the validator keeps the test independent of its wording.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> check;
        std::function<std::string(const std::string&)> validator;
        std::string valid;
        std::string invalid;
    };
    // Each invalid value differs from the valid one in its last digit only, so just the check
    // digit is wrong.
    const Case cases[] = {
        {"CPF", Funcoes::CheckCpf, [](const std::string& s) { return qk::ValidateCPF(s); }, "123.456.789-09",
         "123.456.789-00"},
        {"CNPJ", Funcoes::CheckCnpj, [](const std::string& s) { return qk::ValidateCNPJ(s); }, "11.222.333/0001-81",
         "11.222.333/0001-80"},
        {"IE", [](const std::string& s) { Funcoes::CheckStateRegistration(s, "SP"); },
         [](const std::string& s) { return qk::ValidateIE(s, "SP"); }, "110.042.490.114", "110.042.490.115"},
        {"GTIN", Funcoes::CheckGtin, [](const std::string& s) { return qk::ValidateGTIN(s); }, "4006381333931",
         "4006381333932"},
    };
    for (const auto& c : cases) {
        EXPECT_NO_THROW(c.check(c.valid)) << c.name;
        const std::string expected = c.validator(c.invalid);
        // Proves that the validator really objects to the sample, before the raised text is
        // compared with its message.
        ASSERT_FALSE(expected.empty()) << c.name;
        try {
            c.check(c.invalid);
            ADD_FAILURE() << c.name << " did not raise";
        } catch (const std::exception& e) {
            // typeid looks at the object actually thrown, so even a class derived from
            // std::runtime_error would fail here.
            EXPECT_EQ(e.what(), expected) << c.name;
            // The plain class: the exception handler shows it without logging it.
            EXPECT_TRUE(typeid(e) == typeid(std::runtime_error)) << c.name;
        }
    }
    EXPECT_NO_THROW(Funcoes::CheckStateRegistration("ISENTO", "MG"));
}

TEST(Funcoes, ConfirmContinueAsksWithNoAsDefault) {
    const std::pair<qk::ui::MsgButton, bool> answers[] = {
        {qk::ui::MsgButton::Yes, true},
        {qk::ui::MsgButton::No, false},
        {qk::ui::MsgButton::None, false},  // closed without answering
    };
    for (const auto& [answer, result] : answers) {
        ScriptedDialogs dialogs;
        dialogs.answers.push_back(answer);
        EXPECT_EQ(Funcoes::ConfirmContinue("Estoque ficará negativo."), result);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        const auto& m = dialogs.shown[0];
        EXPECT_EQ(m.title, "Confirmação");
        EXPECT_EQ(m.text, "ATENÇÃO:\r\rEstoque ficará negativo.\r\rDeseja Continuar mesmo Assim ?");
        EXPECT_EQ(m.kind, qk::ui::MsgKind::Confirmation);
        EXPECT_EQ(m.buttons, (std::vector<qk::ui::MsgButton>{qk::ui::MsgButton::Yes, qk::ui::MsgButton::No}));
        EXPECT_EQ(m.defaultButton, qk::ui::MsgButton::No);
    }
}

TEST(Funcoes, ScrambledIniValues) {
    qk::test::TempDir dir;
    qk::IniFile ini(dir / "ConfigTeste.ini");
    Funcoes::WriteScrambledIni(ini, "ConfigTeste", "edtSenha", "abcd");
    const std::string stored = ini.ReadString("ConfigTeste", "edtSenha", "");
    ASSERT_EQ(stored.size(), 8u);
    for (char c : stored) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << stored;
    // 61626364 is the plain hex of "abcd"; the stored text must differ, as the bytes are scrambled
    // before they are written as hex.
    EXPECT_NE(stored, "61626364");
    EXPECT_EQ(Funcoes::ReadScrambledIni(ini, "ConfigTeste", "edtSenha"), "abcd");

    // Values that are no hex text are read as written; an absent key gives the default.
    ini.WriteString("ConfigTeste", "edtAntiga", "senha antiga");
    EXPECT_EQ(Funcoes::ReadScrambledIni(ini, "ConfigTeste", "edtAntiga"), "senha antiga");
    // Hex digits only, but three of them: an odd count cannot form byte pairs, so the value is
    // taken as plain text.
    ini.WriteString("ConfigTeste", "edtImpar", "ABC");
    EXPECT_EQ(Funcoes::ReadScrambledIni(ini, "ConfigTeste", "edtImpar"), "ABC");
    EXPECT_EQ(Funcoes::ReadScrambledIni(ini, "ConfigTeste", "edtFalta", "padrao"), "padrao");
    // Scrambling twice gives the text back: the function is its own inverse, for bytes outside
    // ASCII too.
    EXPECT_EQ(Funcoes::ScrambleText(Funcoes::ScrambleText("Qk52 ção")), "Qk52 ção");
}
