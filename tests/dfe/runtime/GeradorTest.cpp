/*
 * Checks the text that TGerador builds up from a series of calls. WriteGroup opens and closes
 * elements and keeps the path of open ones in TagNivel; WriteField formats a value, checks it and
 * appends it, and complaints go to ListaDeAlertas with that path in front. A failed check does not
 * stop the value from being written, so the tests compare XML and alerts side by side. Output and
 * alerts pile up in the object, which is why each table case starts with a new one. The optional
 * text layout is filled by the same calls and completed by FinishTXT.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dfe/runtime/Gerador.h"
#include "dfe/runtime/TimeZoneConf.h"
#include "dfe/runtime/pcnAuxiliar.h"

using namespace qk;

namespace {

using T = TipoCampo;

struct FieldCase {
    const char* name;
    TipoCampo tipo;
    // An occurrence of 0 marks an optional field, 1 a required one, and a negative one suppresses
    // the field together with its checks. min and max bound the length of the text, not the size
    // of the value.
    int min, max, occurrence;
    FieldValue value;
    const char* xml;    // what is appended
    const char* alert;  // the one alert line, or "" for none
};

// Each case writes element <x> (field ID "Z99", description "Campo") inside no group.
// Built on first use: the dates need the text layer's tables in place.
const std::vector<FieldCase>& FieldCases() {
    // Decimals round half away from zero on their decimal digits: the double 2.675 is stored
    // slightly below that value, so plain binary rounding would give 2.67 instead of 2.68. An
    // Inteiro that does not fit 32 bits becomes 0, while Inteiro64 keeps it. Optional zeros are
    // left out, but an optional false is still written. The text ação fits a maximum of 4 although
    // it takes 6 bytes in UTF-8. FromSerial(10.0 / 24) is 10:00 on day zero, which still counts as
    // no date-time.
    static const std::vector<FieldCase> cases = {
    {"optional integer 0 is left out", T::Inteiro, 1, 3, 0, 0, "", ""},
    {"required integer 0 is zero-filled to the minimum", T::Inteiro, 2, 2, 1, 0, "<x>00</x>", ""},
    {"integer from a text", T::Inteiro, 1, 9, 1, "123", "<x>123</x>", ""},
    {"integer from a text that is no number", T::Inteiro, 1, 9, 1, "12a", "<x>0</x>", ""},
    {"integer above 32 bits is 0", T::Inteiro, 1, 12, 1, std::int64_t{5000000000}, "<x>0</x>", ""},
    {"64-bit integer", T::Inteiro64, 1, 12, 1, std::int64_t{5000000000}, "<x>5000000000</x>", ""},
    {"required 2-place decimal 0", T::Dec2, 1, 15, 1, Money(), "<x>0.00</x>", ""},
    {"optional 2-place decimal 0 is left out", T::Dec2, 1, 15, 0, Money(), "", ""},
    {"2.675 is 2.68 on its decimal digits", T::Dec2, 1, 15, 1, Money::FromDouble(2.675), "<x>2.68</x>", ""},
    {"a double 2.675 too", T::Dec2, 1, 15, 1, 2.675, "<x>2.68</x>", ""},
    {"-2.675 away from zero", T::Dec2, 1, 15, 1, -2.675, "<x>-2.68</x>", ""},
    {"ten places", T::Dec10, 0, 21, 1, 1.5, "<x>1.5000000000</x>", ""},
    {"four places of a rate", T::Dec4, 1, 7, 1, Money::FromInt(18), "<x>18.0000</x>", ""},
    {"three places", T::Dec3, 1, 15, 1, Money::FromDouble(1.2345), "<x>1.235</x>", ""},
    {"decimal from a text", T::Dec2, 1, 15, 1, "3.14159", "<x>3.14</x>", ""},
    {"decimal too long", T::Dec2, 1, 5, 1, Money::FromInt(12345), "<x>12345.00</x>",
     "TAG: ID:Z99/x(Campo) - Tamanho maior que o máximo permitido [12345]."},
    {"required empty text", T::Texto, 1, 60, 1, "  ", "<x/>", "TAG: ID:Z99/x(Campo) - Nenhum valor informado."},
    {"required empty text with minimum 0", T::Texto, 0, 60, 1, "", "<x/>", ""},
    {"optional empty text", T::Texto, 1, 60, 0, "", "", ""},
    {"text is trimmed", T::Texto, 1, 60, 1, "  abc ", "<x>abc</x>", ""},
    {"text too short", T::Texto, 3, 60, 1, "ab", "<x>ab</x>",
     "TAG: ID:Z99/x(Campo) - Tamanho menor que o mínimo permitido [ab]."},
    {"length in characters", T::Texto, 1, 4, 1, "ação", "<x>acao</x>", ""},
    {"ampersand escaped", T::Texto, 1, 60, 1, "A & B <c>", "<x>A &amp; B &lt;c&gt;</x>", ""},
    {"quotes escaped", T::Texto, 1, 60, 1, "d'\"x\"", "<x>d&#39;&quot;x&quot;</x>", ""},
    {"blanks collapsed", T::Texto, 1, 60, 1, "a   b", "<x>a b</x>", ""},
    {"digits", T::Digitos, 4, 4, 1, "5102", "<x>5102</x>", ""},
    {"digits holding a letter", T::Digitos, 4, 4, 1, "51O2", "<x>51O2</x>",
     "TAG: ID:Z99/x(Campo) - Conteúdo inválido."},
    {"optional empty digits raise nothing", T::Digitos, 4, 4, 0, "", "", ""},
    {"date", T::Data, 10, 10, 1, DateTime::FromDate(2024, 3, 5), "<x>2024-03-05</x>", ""},
    {"zero date counts as empty", T::Data, 10, 10, 0, DateTime::FromSerial(0), "", ""},
    {"required zero date", T::Data, 10, 10, 1, DateTime(), "<x/>", "TAG: ID:Z99/x(Campo) - Nenhum valor informado."},
    {"date-time", T::DataHora, 19, 19, 1, DateTime::FromDateTime(2024, 3, 5, 8, 9, 10), "<x>2024-03-05T08:09:10</x>",
     ""},
    {"date-time of the zero date at 10:00 is empty", T::DataHora, 19, 19, 0, DateTime::FromSerial(10.0 / 24), "",
     ""},
    {"time", T::Hora, 8, 8, 1, DateTime::FromDateTime(2024, 3, 5, 8, 9, 10), "<x>08:09:10</x>", ""},
    {"midnight is no time", T::Hora, 8, 8, 0, DateTime::FromDate(2024, 3, 5), "", ""},
    {"compact date", T::DataCompacta, 8, 8, 1, DateTime::FromDate(2024, 3, 5), "<x>20240305</x>", ""},
    {"compact time", T::HoraCompacta, 6, 6, 1, DateTime::FromDateTime(2024, 3, 5, 8, 9, 10), "<x>080910</x>", ""},
    {"Brazilian date", T::DataBrasil, 10, 10, 1, DateTime::FromDate(2024, 3, 5), "<x>05/03/2024</x>", ""},
    {"compact date-time", T::DataHoraCompacta, 14, 14, 1, DateTime::FromDateTime(2024, 3, 5, 8, 9, 10),
     "<x>20240305080910</x>", ""},
    {"Boolean", T::Logico, 4, 5, 0, false, "<x>false</x>", ""},
    {"raw text is trimmed by the escaping only", T::TextoBruto, 1, 60, 1, " a ", "<x>a</x>", ""},
    {"zero-filled text", T::TextoZeros, 6, 6, 1, "123", "<x>000123</x>", ""},
    {"negative occurrence writes nothing", T::Texto, 1, 2, -1, "far too long", "", ""},
    };
    return cases;
}

class GeradorFields : public testing::TestWithParam<FieldCase> {};

TEST_P(GeradorFields, FormatsChecksAndWrites) {
    const FieldCase& c = GetParam();
    TGerador g;
    g.WriteField(c.tipo, "Z99", "x", c.min, c.max, c.occurrence, c.value, "Campo");
    EXPECT_EQ(g.ArquivoFormatoXML, c.xml);
    // An empty alert text starts with its terminating zero, which selects the branch that expects
    // no alert.
    if (*c.alert) {
        // This has to be ASSERT, because the next line reads element 0.
        ASSERT_EQ(g.ListaDeAlertas.size(), 1u);
        EXPECT_EQ(g.ListaDeAlertas[0], c.alert);
    } else {
        // The streamed element 0 is read only when the check fails, and then the list is not
        // empty.
        EXPECT_TRUE(g.ListaDeAlertas.empty()) << g.ListaDeAlertas[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Table, GeradorFields, testing::ValuesIn(FieldCases()),
                         [](const testing::TestParamInfo<FieldCase>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique. So 2.675 becomes 2_675, and two rows whose names differ
                             // only in punctuation would clash.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(Gerador, OverlongTextIsWrittenWithItsAlertAndTheOpenGroups) {
    TGerador g;
    // Groups that begin with a listed name stay out of the alert path, so only ide shows up in the
    // alert below, although NFe and infNFe are open around it.
    g.ListaTagsSemNivel = "|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|";
    g.WriteGroup("?xml version=\"1.0\" encoding=\"UTF-8\"?", "", false);
    g.WriteGroup("NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"");
    g.WriteGroup("infNFe versao=\"4.00\" Id=\"NFe1\"");
    g.WriteGroup("ide", "B01");
    // One character over the limit of 60; the text is still written whole, not cut.
    const std::string natOp(61, 'V');
    g.WriteField(T::Texto, "B04", "natOp", 1, 60, 1, natOp, "Descrição da Natureza da Operação");
    EXPECT_NE(g.ArquivoFormatoXML.find("<natOp>" + natOp + "</natOp>"), std::string::npos);
    ASSERT_EQ(g.ListaDeAlertas.size(), 1u);
    EXPECT_EQ(g.ListaDeAlertas[0], "TAG:<ide> ID:B04/natOp(Descrição da Natureza da Operação) - "
                                   "Tamanho maior que o máximo permitido [" + natOp + "].");
}

TEST(Gerador, AlertPathHoldsStartTagsWithAttributesAndClosesGroups) {
    TGerador g;
    g.WriteGroup("nfeProc versao=\"4.00\"");
    g.WriteGroup("det nItem=\"1\"", "H01");
    g.WriteGroup("prod", "I01");
    g.WriteGroup("detExport", "I50");
    g.WriteGroup("/detExport");
    // Closing any group named det... cuts the path before the item's start tag.
    EXPECT_EQ(g.TagNivel, "<nfeProc versao=\"4.00\">");
    g.WriteGroup("transp", "X01");
    g.WriteGroup("vol", "X26");
    // Only vol leaves the path here, since transp and nfeProc do not begin with that name.
    g.WriteGroup("/vol");
    EXPECT_EQ(g.TagNivel, "<nfeProc versao=\"4.00\"><transp>");
    g.WriteAlert("X02", "modFrete", "Conteúdo inválido", "  Modalidade do Frete ");
    EXPECT_EQ(g.ListaDeAlertas.back(),
              "TAG:<nfeProc versao=\"4.00\"><transp> ID:X02/modFrete(Modalidade do Frete) - Conteúdo inválido.");
    // A message made of blanks is dropped, so the list still holds one entry.
    g.WriteAlert("X02", "modFrete", "  ", "ignored");
    EXPECT_EQ(g.ListaDeAlertas.size(), 1u);
}

TEST(Gerador, LineBreaksBecomeTheConfiguredText) {
    TGerador g;
    g.Opcoes.QuebraLinha = ";";
    // CR LF counts as one break, and the break at the very end disappears instead of leaving a
    // closing semicolon.
    g.WriteField(T::Texto, "Z03", "infCpl", 1, 60, 0, "linha 1\r\nlinha 2\nlinha 3\r");
    EXPECT_EQ(g.ArquivoFormatoXML, "<infCpl>linha 1;linha 2;linha 3</infCpl>");
    // Without a configured text the break is simply removed and the lines run together.
    TGerador none;
    none.WriteField(T::Texto, "Z03", "infCpl", 1, 60, 0, "linha 1\r\nlinha 2");
    EXPECT_EQ(none.ArquivoFormatoXML, "<infCpl>linha 1linha 2</infCpl>");
}

TEST(Gerador, OptionsChangeTheWrittenForm) {
    TGerador g;
    g.Opcoes.SuprimirDecimais = true;
    g.WriteField(T::Dec2, "", "a", 1, 15, 1, Money::FromInt(12));
    // Only a fraction of zero is suppressed: 12 loses its decimals, but 12.5 keeps both places as
    // 12.50.
    g.WriteField(T::Dec2, "", "b", 1, 15, 1, Money::FromDouble(12.5));
    g.Opcoes.SuprimirDecimais = false;
    g.Opcoes.DecimalChar = ',';
    g.WriteField(T::Dec2, "", "c", 1, 15, 1, Money::FromDouble(12.5));
    // Switches an empty element from the short form to a start tag followed by an end tag.
    g.Opcoes.TagVaziaNoFormatoResumido = false;
    g.WriteField(T::Texto, "", "d", 0, 15, 1, "");
    g.Opcoes.RetirarAcentos = false;
    g.WriteField(T::Texto, "", "e", 0, 15, 1, "ação");
    // The CDATA section goes out unescaped, and the last argument is placed in the start tag after
    // the name.
    g.WriteField(T::Texto, "", "f", 0, 50, 1, "<![CDATA[x]]>", "", false, "k=\"v\"");
    EXPECT_EQ(g.ArquivoFormatoXML,
              "<a>12</a><b>12.50</b><c>12,50</c><d></d><e>ação</e><f k=\"v\"><![CDATA[x]]></f>");
}

TEST(Gerador, ValidatingOnlyRecordsTheSameAlertsAndWritesNothing) {
    // Both runs make the same calls and differ only in SomenteValidar. Groups must be tracked even
    // when nothing is written, because the alert texts contain the open path and are compared word
    // for word.
    auto run = [](bool onlyValidate) {
        TGerador g;
        g.Opcoes.SomenteValidar = onlyValidate;
        g.WriteGroup("emit", "C01");
        // Empty but required gives the first alert; the wrong check digits of the number below
        // give the second.
        g.WriteField(T::Texto, "C03", "xNome", 2, 60, 1, "", "Razão Social ou Nome");
        g.WriteCNPJCPFField("C02", "C02a", "12345678901", true);
        g.WriteRawText("<raw/>");
        g.WriteGroup("/emit");
        return std::make_pair(g.ArquivoFormatoXML, g.ListaDeAlertas);
    };
    const auto written = run(false);
    const auto validated = run(true);
    EXPECT_FALSE(written.first.empty());
    EXPECT_EQ(validated.first, "");
    EXPECT_EQ(validated.second, written.second);
    EXPECT_EQ(written.second.size(), 2u);
}

TEST(Gerador, IndentsByLevel) {
    TGerador g;
    g.Opcoes.IdentarXML = true;
    // The false keeps this group from opening a level, so a starts unindented although the prolog
    // is never closed.
    g.WriteGroup("?xml version=\"1.0\"?", "", false);
    g.WriteGroup("a");
    g.WriteGroup("b");
    g.WriteField(T::Texto, "", "c", 1, 9, 1, "v");
    g.WriteGroup("/b");
    g.WriteGroup("/a");
    EXPECT_EQ(g.ArquivoFormatoXML, "<?xml version=\"1.0\"?>\r\n<a>\r\n   <b>\r\n      <c>v</c>\r\n   </b>\r\n</a>\r\n");
    // The counter returns to 0 only because a and b were both closed; a forgotten end would leave
    // later output indented.
    EXPECT_EQ(g.Opcoes.NivelIdentacao, 0);
}

TEST(Gerador, PrefixGoesInFrontOfEveryTag) {
    TGerador g;
    g.Prefixo = "ns:";
    g.WriteGroup("a", "A");
    g.WriteField(T::Texto, "", "b", 1, 9, 1, "v");
    // The prefix goes in after the slash, so /a is written as /ns:a.
    g.WriteGroup("/a");
    EXPECT_EQ(g.ArquivoFormatoXML, "<ns:a><ns:b>v</ns:b></ns:a>");
}

struct DocumentCase {
    const char* value;
    bool required, zeroFill;
    const char* xml;
    // A list, because a single value can raise two alerts.
    std::vector<std::string> alerts;
};

TEST(Gerador, WritesCnpjOrCpfByTheCountOfDigits) {
    // One to 11 digits are treated as a CPF, more as a CNPJ. With zeroFill, 7 digits are padded to
    // 11 and 12 digits to 14. Without it the 12 digits stay short and raise two alerts, one under
    // the CNPJ's ID and one under the pair of IDs. An empty required value becomes a CNPJ, and
    // neither the empty element nor the 14 zeros raise an alert.
    const DocumentCase cases[] = {
        {"111.444.777-35", true, true, "<CPF>11144477735</CPF>", {}},
        {"1444777", true, true, "<CPF>00001444777</CPF>", {"TAG: ID:E03/CPF(CPF) - Conteúdo inválido."}},
        {"11.222.333/0001-81", true, true, "<CNPJ>11222333000181</CNPJ>", {}},
        {"360305000104", true, true, "<CNPJ>00360305000104</CNPJ>", {}},
        {"360305000104", true, false, "<CNPJ>360305000104</CNPJ>",
         {"TAG: ID:E02/CNPJ(CNPJ) - Conteúdo inválido.", "TAG: ID:E02-E03/CNPJ-CPF(CNPJ/CPF) - Conteúdo inválido."}},
        {"", false, true, "", {}},
        {"", true, false, "<CNPJ/>", {}},
        {"", true, true, "<CNPJ>00000000000000</CNPJ>", {}},
        {"11.222.333/0001-82", true, true, "<CNPJ>11222333000182</CNPJ>",
         {"TAG: ID:E02/CNPJ(CNPJ) - Conteúdo inválido."}},
    };
    for (const DocumentCase& c : cases) {
        TGerador g;
        g.WriteCNPJCPFField("E02", "E03", c.value, c.required, c.zeroFill);
        EXPECT_EQ(g.ArquivoFormatoXML, c.xml) << c.value;
        EXPECT_EQ(g.ListaDeAlertas, c.alerts) << c.value;
    }
}

TEST(Gerador, WritesCnpjOfABrazilianOrAForeignParty) {
    TGerador g;
    g.WriteCNPJField("#82", "11.222.333/0001-81", true);
    g.WriteCNPJField("#82", "123", true);
    // With 9999 as the last argument an empty element is written even though the number is a good
    // one. The 123 before it goes out as it stands, without zero padding.
    g.WriteCNPJField("#82", "11222333000181", true, 9999);
    EXPECT_EQ(g.ArquivoFormatoXML, "<CNPJ>11222333000181</CNPJ><CNPJ>123</CNPJ><CNPJ/>");
    EXPECT_EQ(g.ListaDeAlertas,
              (std::vector<std::string>{"TAG: ID:#82/CNPJ(CNPJ(MF)) - Tamanho menor que o mínimo permitido [123].",
                                        "TAG: ID:#82/CNPJ(CNPJ(MF)) - Conteúdo inválido."}));
}

TEST(Gerador, FillsTheTxtLayoutWhileWriting) {
    TGerador g;
    // A layout line starts with the ID of its group, and a field's slot is its name in capitals
    // followed by the bytes C2 A8, the UTF-8 form of a diaeresis. One ID may own several lines, as
    // B01 does. The X01 line never reaches the output because that group is not opened.
    g.LayoutArquivoTXT = {"<B01>     A|4.00|^ID^", "<B01>     B|CUF\xC2\xA8|NATOP\xC2\xA8",
                          "<H01>     H|NITEM\xC2\xA8|INFADPROD\xC2\xA8", "<C02A>  C02A|CPF\xC2\xA8",
                          "<X01>     X|MODFRETE\xC2\xA8"};
    g.WriteGroup("ide", "B01");
    g.WriteField(T::Inteiro, "B02", "cUF", 2, 2, 1, 35);
    g.WriteField(T::Texto, "B04", "natOp", 1, 60, 1, "VENDA");
    g.WriteGroup("/ide");
    // The layout has no slot of this name, so the field leaves no trace in the text output.
    g.WriteField(T::Texto, "", "ignored", 1, 60, 1, "x");
    for (int item = 1; item <= 2; ++item) {
        // Opening the group again starts a new copy of its H line, and the attribute nItem fills
        // the slot NITEM.
        g.WriteGroup("det nItem=\"" + std::to_string(item) + "\"", "H01");
        // The empty text of item 2 must still clear its slot, which gives H|2| with nothing after
        // the last bar.
        g.WriteField(T::Texto, "V01", "infAdProd", 1, 60, 0, item == 1 ? "primeiro" : "");
        g.WriteGroup("/det");
    }
    // IDs match without regard to case, and the output takes the spelling passed here, C02a,
    // instead of the layout's C02A.
    g.WriteGroup("c02a", "C02a");
    g.WriteField(T::Texto, "", "CPF", 1, 11, 1, "11144477735");
    g.WriteGroup("/c02a");
    // Puts its argument in place of the ^ID^ mark on the A line, once the groups have been
    // written.
    g.FinishTXT("NFe123");
    EXPECT_EQ(g.ArquivoFormatoTXT, "A|4.00|NFe123\r\nB|35|VENDA\r\nH|1|primeiro\r\nH|2|\r\nC02a|11144477735\r\n");
}

}  // namespace
