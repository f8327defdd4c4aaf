#include <gtest/gtest.h>

#include <filesystem>

#include "registry/MasterDataFixture.h"
#include "sped/screens/BlocoAServicos.h"

namespace qk::sped::screens {
namespace {

using test::ReadFile;
using test::WriteFile;

// A municipal service invoice: the nodes the import reads sit at their
// positions; the others hold what such a file holds there.
struct Invoice {
    std::string number = "123";
    std::string date = "15/05/2024";
    std::string value = "1000,00";
    std::string iss;  // an ISS element in the note group when given
    std::string takerKind = "J";
    std::string takerDocument = "11444777000161";
    std::string takerName = "OFICINA DO ZÉ LTDA";
    std::string takerCity = "CANOAS";
    std::string description = "REVISÃO AUTOMOTOR - COMPLETA";
    bool withoutCity = false;

    // Pretty: indented, a comment and a processing instruction between the
    // elements; compact: one line.
    std::string Xml(bool pretty) const {
        const std::string nl = pretty ? "\n" : "", in1 = pretty ? "  " : "", in2 = pretty ? "    " : "",
                          in3 = pretty ? "      " : "";
        auto el = [&](const std::string& indent, const std::string& name, const std::string& text) {
            return indent + "<" + name + ">" + text + "</" + name + ">" + nl;
        };
        std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + nl + "<nfse>" + nl;
        x += in1 + "<nf>" + nl;
        if (pretty) x += in2 + "<!-- dados da nota -->" + nl;
        x += el(in2, "serie", "1") + el(in2, "numero", number) + el(in2, "situacao", "N") +
             el(in2, "verificacao", "ABC123") + el(in2, "emissao", date) + el(in2, "hora", "10:30:00") +
             el(in2, "total", value);
        if (!iss.empty()) x += el(in2, "Valor_ISS", iss);
        x += in1 + "</nf>" + nl;
        x += in1 + "<prestador>" + nl + el(in2, "documento", "11222333000181") + in1 + "</prestador>" + nl;
        x += in1 + "<tomador>" + nl;
        if (pretty) x += in2 + "<?marca tomador?>" + nl;
        x += el(in2, "tipo", takerKind) + el(in2, "documento", takerDocument) + el(in2, "ie", "") +
             el(in2, "nome", takerName) + el(in2, "fantasia", "") + el(in2, "logradouro", "RUA A") +
             el(in2, "numero", "10") + el(in2, "complemento", "") + el(in2, "bairro", "CENTRO") +
             el(in2, "cep", "92000000");
        if (!withoutCity) x += el(in2, "cidade", takerCity);
        x += in1 + "</tomador>" + nl;
        x += in1 + "<itens>" + nl + in2 + "<item>" + nl + el(in3, "codigo", "1401") + el(in3, "local", "4304606") +
             el(in3, "descricao", description) + el(in3, "aliquota", "2,00") + in2 + "</item>" + nl + in1 +
             "</itens>" + nl;
        return x + "</nfse>" + nl;
    }
};

struct BlocoA : test::MasterDataFixture {
    std::unique_ptr<BlocoAServicos> page;
    ServiceTaxSettings settings{"50", "50", Money::Parse("1,65"), Money::Parse("7,60")};

    void SetUp() override {
        MasterDataFixture::SetUp();
        Exec("INSERT INTO CIDADE (ID, ID_PAIS, ATIVO, NOME, UF) VALUES (4304606, 1058, 'S', 'CANOAS', 'RS')");
        Exec("INSERT INTO CIDADE (ID, ID_PAIS, ATIVO, NOME, UF) VALUES (3550308, 1058, 'S', 'SAO PAULO', 'SP')");
        page = std::make_unique<BlocoAServicos>(*dm);
        page->OpenBlockAFile(2024, 5);
    }
    void TearDown() override {
        page.reset();
        MasterDataFixture::TearDown();
    }
    std::string Import(const Invoice& inv, bool pretty = true) {
        const auto path = dir / ("nfse" + std::to_string(++files) + ".xml");
        WriteFile(path, inv.Xml(pretty));
        return page->ImportServiceInvoice(path.string(), 2024, 5, settings);
    }
    std::string Text(const char* field) const { return page->CDSTEMP_BLOCOA.FieldByName(field).AsString(); }
    std::filesystem::path File() const { return dir / "BLOCOA_202405.csv"; }
    int files = 0;
};

constexpr const char* kHeader =
    "IND_PGTO|COD_PART|NOME_PART|COD_MUN_PART|COD_SIT|NUM_DOC|DT_DOC|VL_DOC|CST_PIS|VL_BC_PIS|ALIQ_PIS|VL_PIS|"
    "CST_COFINS|VL_BC_COFINS|ALIQ_COFINS|VL_COFINS|VL_ISS|COD_ITEM|DESCR_ITEM|NCM|UNID\r\n";

TEST_F(BlocoA, AnInvoiceReadsAlikePrettyOrCompactAndTakesTheScreensTaxSettings) {
    struct Case {
        bool pretty;
        ServiceTaxSettings settings;
        std::string iss;
        std::string line;
    };
    const Case cases[] = {
        {true, {"50", "50", Money::Parse("1,65"), Money::Parse("7,60")}, "20,00",
         "0|11444777000161|OFICINA DO ZÉ LTDA|4304606|00|123|15/05/2024|1000,00|50|1000,00|1,65|16,50|50|1000,00|"
         "7,60|76,00|20,00|999999|REVISÃO  COMPLETA||\r\n"},
        // no ISS stated: none is made up
        {false, {"01", "", Money::Parse("0,65"), Money::Parse("3")}, "",
         "0|11444777000161|OFICINA DO ZÉ LTDA|4304606|00|123|15/05/2024|1000,00|01|1000,00|0,65|6,50||1000,00|"
         "3,00|30,00|0,00|999999|REVISÃO  COMPLETA||\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pretty ? "pretty" : "compact");
        std::filesystem::remove(File());
        page->OpenBlockAFile(2024, 5);
        settings = c.settings;
        Invoice inv;
        inv.iss = c.iss;
        EXPECT_EQ(Import(inv, c.pretty), "RS");
        EXPECT_EQ(ReadFile(File()), std::string(kHeader) + c.line);
        EXPECT_EQ(page->TotalText(), "Valor Total R$ 1.000,00");
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.Texts().front();
    }
}

TEST_F(BlocoA, TheTakersDocumentIsFilledByItsKindAndAnUnknownCityFallsBackWithAWarning) {
    Invoice person;
    person.takerKind = "F";
    person.takerDocument = "123";
    person.takerCity = "SAO PAULO";  // not in the company's state
    Import(person);
    EXPECT_EQ(Text("COD_PART"), "00000000123");
    EXPECT_EQ(Text("COD_MUN_PART"), "4314902");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "ATENÇÃO:\r\rA Cidade do Cliente/Tomador NÃO foi encontrada nesta UF RS\r\nNota Número: 123\r\n"
              "Cidade: SAO PAULO\r\nClique no botão Alterar para corrigir.");

    Invoice company = person;
    company.number = "124";
    company.takerKind = "J";
    Import(company);
    EXPECT_EQ(Text("COD_PART"), "00000000000123");
    EXPECT_EQ(page->CDSTEMP_BLOCOA.RecordCount(), 2);
}

TEST_F(BlocoA, ARefusedInvoiceAddsNothing) {
    Import(Invoice{});
    const std::string before = ReadFile(File());
    struct Case {
        const char* what;
        Invoice inv;
        std::string message;
    };
    Invoice twice;
    Invoice march;
    march.number = "200";
    march.date = "15/03/2024";
    Invoice otherYear;
    otherYear.number = "201";
    otherYear.date = "15/03/2023";  // the year is told first
    Invoice badDate;
    badDate.number = "202";
    badDate.date = "31/02/2024";
    Invoice noCity;
    noCity.number = "203";
    noCity.withoutCity = true;
    Invoice noDescription;
    noDescription.number = "204";
    noDescription.description = " ";
    const Case cases[] = {
        {"twice", twice, "Nota Número 123 já foi inserida!"},
        {"march", march, "Data de Emissão da Nota contém MÊS diferente do informado!"},
        {"other year", otherYear, "Data de Emissão da Nota contém ANO diferente do informado!"},
        {"bad date", badDate, "Data do Documento com formato inválido!\rData: 31/02/2024"},
        {"no city", noCity, "Arquivo XML de Nota Fiscal de Serviço inválido!\r\nNão encontrado: cidade do tomador."},
        {"no description", noDescription,
         "Arquivo XML de Nota Fiscal de Serviço inválido!\r\nNão encontrado: descrição do serviço."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool pretty : {true, false}) {
            EXPECT_EQ(Failure([&] { Import(c.inv, pretty); }), c.message);
            EXPECT_EQ(page->CDSTEMP_BLOCOA.State(), db::DatasetState::Browse);
            EXPECT_EQ(page->CDSTEMP_BLOCOA.RecordCount(), 1);
        }
    }
    // Not XML: the reason in Portuguese, with the file, its line and column.
    const struct {
        const char* text;
        const char* reason;
    } broken[] = {
        {"<nfse><nf>", "linha 1, coluna 11: o arquivo termina antes de um elemento se fechar."},
        {"<nfse>\n  <nf></nfse>", "linha 2, coluna 14: a marca de fechamento não corresponde à de abertura."},
        {"", "linha 1, coluna 1: o arquivo está vazio."},
        {"<!DOCTYPE x [<!ENTITY e SYSTEM \"/etc/passwd\">]><x>&e;</x>",
         "linha 1, coluna 1: DOCTYPE não é aceito em documentos fiscais."},
    };
    const std::string notXml = (dir / "not.xml").string();
    for (const auto& b : broken) {
        WriteFile(notXml, b.text);
        EXPECT_EQ(Failure([&] { page->ImportServiceInvoice(notXml, 2024, 5, settings); }),
                  "Arquivo XML de Nota Fiscal de Serviço inválido!\r\n" + notXml + ", " + b.reason);
    }
    // A file far beyond any invoice is refused unread.
    std::filesystem::resize_file(notXml, std::uintmax_t{2} << 30);
    EXPECT_NE(Failure([&] { page->ImportServiceInvoice(notXml, 2024, 5, settings); }).find("tem 2.147.483.648 bytes"),
              std::string::npos);
    EXPECT_EQ(ReadFile(File()), before);
}

TEST_F(BlocoA, AnUnreadableValueLeavesTheStartedRowOpenWithItsTaker) {
    Invoice inv;
    inv.value = "mil reais";
    EXPECT_EQ(Failure([&] { Import(inv); }), "'mil reais' não é um valor numérico válido");
    EXPECT_EQ(page->CDSTEMP_BLOCOA.State(), db::DatasetState::Insert);
    EXPECT_EQ(Text("COD_PART"), "11444777000161");
    EXPECT_EQ(Text("COD_MUN_PART"), "4304606");
    EXPECT_EQ(Text("COD_SIT"), "00");
    page->CDSTEMP_BLOCOA.Cancel();
    EXPECT_TRUE(page->CDSTEMP_BLOCOA.IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(BlocoA, ATypedRowIsCheckedBeforeItIsKept) {
    struct Case {
        std::string number, part, message, kept;
    };
    const Case cases[] = {
        {"", "", "Informe Número da Nota", ""},
        {"7", "529.982.247-25", "", "52998224725"},
        {"7", "11.444.777/0001-61", "", "11444777000161"},
        {"7", "", "", ""},
        {"7", "529982247250", "CPF ou CNPJ informado invalido! ", "529982247250"},
        {"7", "52998224726", "CPF inválido.", "52998224726"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        page->NewRow();
        page->CDSTEMP_BLOCOA.FieldByName("NUM_DOC").SetAsString(c.number);
        page->CDSTEMP_BLOCOA.FieldByName("COD_PART").SetAsString(c.part);
        EXPECT_EQ(Failure([&] { page->ValidateBlockARow(); }), c.message);
        if (!c.number.empty()) { EXPECT_EQ(Text("COD_PART"), c.kept); }
        EXPECT_EQ(Text("IND_PGTO"), "0");
        EXPECT_EQ(Text("VL_DOC"), "0");
        page->CDSTEMP_BLOCOA.Cancel();
    }
}

TEST_F(BlocoA, TheMonthsFileFollowsItsRowsToTheLastDeletion) {
    EXPECT_TRUE(page->CDSTEMP_BLOCOA.Active());
    EXPECT_TRUE(page->CDSTEMP_BLOCOA.IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(File()));
    Import(Invoice{});
    page->OpenBlockAFile(2024, 5);
    ASSERT_EQ(page->CDSTEMP_BLOCOA.RecordCount(), 1);
    EXPECT_EQ(page->CDSTEMP_BLOCOA.FieldByName("VL_PIS").AsCurrency(), Money::Parse("16,5"));

    page->CDSTEMP_BLOCOA.Delete();
    page->SaveBlockAFile(2024, 5);
    EXPECT_EQ(ReadFile(File()), kHeader);
    EXPECT_EQ(page->TotalText(), "Valor Total R$ 0,00");
    page->OpenBlockAFile(2024, 5);
    EXPECT_TRUE(page->CDSTEMP_BLOCOA.IsEmpty());

    // another month has its own file
    page->OpenBlockAFile(2024, 6);
    EXPECT_TRUE(page->CDSTEMP_BLOCOA.IsEmpty());
    EXPECT_EQ(page->FileName(2024, 6), (dir / "BLOCOA_202406.csv").string());

    WriteFile(dir / "BLOCOA_202407.csv", std::string(kHeader) + "0|||||9|01/07/2024||||||||||||||\r\n");
    EXPECT_EQ(Failure([&] { page->OpenBlockAFile(2024, 7); }), "não carregou valores...\r\nVL_DOC=''");
}

}  // namespace
}  // namespace qk::sped::screens
