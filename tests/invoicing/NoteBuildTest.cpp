// The NF-e built from a saved note's rows, signed with the test certificate
// and judged by xmllint against the official schema and by xmlsec1.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "dfe/nfecomponent/NotasFiscais.h"
#include "invoicing/NoteFixture.h"
#include "support/TestCertificates.h"

using namespace qk;

namespace {

// Builds a note from database rows, turns it into signed NF-e XML and checks the text in two ways:
// external validators judge the whole document, and small text searches pick out single elements.
// A test adds lines to the open note, copies a recipient, adjusts item rows, recalculates the
// totals and saves before it asks for the XML. The searches work on plain strings, so they can
// look inside one group, such as the totals, while ignoring the same tags elsewhere. The engine,
// the fiscal component and the temporary folder are shared through the base fixture.
struct NoteBuild : test::NoteFixture {
    void SetUp() override {
        NoteFixture::SetUp();
        // Needs the fiscal module and folder made by the base SetUp. It supplies the certificate
        // used by Sign and the CA file for the signature check; no service addresses are passed,
        // since these tests send nothing.
        UseAuthority();
        // Cities go in before the people whose ID_CIDADE refers to them. Person 2 is in SP while
        // the company is in RS, which makes that sale interstate; person 3 lives abroad.
        for (const char* sql : {
                 "INSERT INTO CIDADE (ID, ID_PAIS, ATIVO, NOME, UF) VALUES (3550308, 1058, 'S', 'SAO PAULO', 'SP')",
                 "INSERT INTO CIDADE (ID, ID_PAIS, ATIVO, NOME, UF) VALUES (9999999, 1600, 'S', 'CHINA', 'EX')",
                 "INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME, UF_CIDADE, "
                 "ID_CIDADE, ID_PAIS, IE, IE_INDICADOR, CEP, ENDERECO, ENDER_NUMERO, ENDER_BAIRRO) VALUES (2, "
                 "'2024-01-01 10:00', 'S', 'J', 'N', '11444777000161', 'CLIENTE PAULISTA', 'SP', 3550308, 1058, "
                 "'110042490114', '1', '01001000', 'PRACA DA SE', '1', 'SE')",
                 "INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME, UF_CIDADE, "
                 "ID_CIDADE, ID_PAIS, IE_INDICADOR, ENDERECO, ENDER_NUMERO, ENDER_BAIRRO, EX_NOME_CIDADE) VALUES "
                 "(3, '2024-01-01 10:00', 'S', 'E', 'N', 'P123456', 'IMPORTADOR', 'EX', 9999999, 1600, '9', "
                 "'NANJING ROAD', '8', 'HUANGPU', 'XANGAI')",
                 "INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME, UF_CIDADE, "
                 "ID_CIDADE, ID_PAIS) VALUES (4, '2024-01-01 10:00', 'S', 'J', 'N', '11444777000161', 'SEM IE', "
                 "'SP', 3550308, 1058)",
             })
            Exec(sql);
    }

    // The signed XML of the note as it stands in the engine.
    std::string BuildSigned() {
        // The order matters: the build fills the component's list from the engine's rows, the XML
        // is generated from that entry, and only then can it be signed. The result is returned by
        // value, so it outlives later changes to the list.
        engine->BuildNFe();
        NotaFiscal& nf = dfe->QkNFe1.NotasFiscais().GetItem(0);
        nf.GenerateXml();
        nf.Sign();
        return nf.SignedXml;
    }

    // Each call overwrites the same nota.xml and passes its path as the command's last argument.
    // Error output is merged in, so a failed expectation can print the validator's own message.
    test::CommandResult Judge(const std::string& xml, const std::string& command) {
        const auto file = dir / "nota.xml";
        test::WriteFile(file, xml);
        return test::RunCommand(command + " '" + file.string() + "' 2>&1");
    }

    static std::vector<std::string> All(const std::string& xml, const std::string& tag) {
        std::vector<std::string> out;
        // Matches only elements without attributes whose content is plain text; a group with child
        // elements is never returned.
        const std::regex re("<" + tag + ">([^<]*)</" + tag + ">");
        for (auto it = std::sregex_iterator(xml.begin(), xml.end(), re); it != std::sregex_iterator(); ++it)
            out.push_back((*it)[1]);
        return out;
    }
    static std::string First(const std::string& xml, const std::string& tag) {
        auto all = All(xml, tag);
        // A missing element and an empty one both give an empty string, so an expectation of ""
        // also proves absence.
        return all.empty() ? std::string() : all.front();
    }
    // The text of the group (first occurrence), to look inside it.
    static std::string Group(const std::string& xml, const std::string& tag) {
        // The opening tag is left unclosed so that attributes are allowed, which also lets a
        // longer name with the same beginning match. The returned text stops before the closing
        // tag.
        const size_t a = xml.find("<" + tag);
        const size_t b = xml.find("</" + tag + ">", a);
        return a == std::string::npos || b == std::string::npos ? std::string() : xml.substr(a, b - a);
    }

    // Rows count from 1. Fields not named keep what AddLine wrote, which is zero for decimals.
    void SetItem(int row, const std::vector<std::pair<const char*, double>>& values,
                 const std::vector<std::pair<const char*, std::string>>& texts = {}) {
        db::Query& i = engine->QRYNOTA_ITEM;
        i.SetRecNo(row);
        i.Edit();
        for (auto [c, v] : values) i.FieldByName(c).SetAsFloat(v);
        for (auto& [c, v] : texts) i.FieldByName(c).SetAsString(v);
        i.Post();
    }
};

}  // namespace

TEST_F(NoteBuild, ASignedNoteValidatesVerifiesAndTotalsItsItems) {
    NewNoteWith({{1, 3, 10.5}, {2, 2, 7.25}, {1, 1, 0.1}});
    engine->CopyRecipient(2);
    // a company of the normal regime, whose items carry their own ICMS
    engine->QRYNOTA.FieldByName("EMITENTE_CRT").SetAsString("3");
    // AddLine gave each item ICMSSN_TRIBUTACAO 102; it is cleared here so that the "00" in
    // ICMS_TRIBUTACAO applies under regime 3.
    for (int row : {1, 2, 3}) SetItem(row, {}, {{"ICMSSN_TRIBUTACAO", ""}, {"ICMS_MODBC", "3"}});
    EXPECT_EQ(engine->QRYNOTA.FieldByName("CODIGO_DESTINO").AsString(), "2");
    SetItem(1, {{"ICMS_VALOR_BASE", 31.5}, {"ICMS_ALIQUOTA", 12}, {"ICMS_VALOR", 3.78}, {"PIS_VALOR", 0.2},
                {"COFINS_VALOR", 0.95}});
    SetItem(2, {{"ICMS_VALOR_BASE", 14.5}, {"ICMS_ALIQUOTA", 12}, {"ICMS_VALOR", 1.74}, {"PIS_VALOR", 0.09},
                {"COFINS_VALOR", 0.44}, {"VALOR_DESCONTO", 0.5}});
    // The totals from NewNoteWith predate the taxes and the discount set above, so they must be
    // recalculated before saving.
    engine->RecalculateTotals();
    engine->SaveNote();
    const std::string xml = BuildSigned();

    const auto schema = Judge(xml, "xmllint --noout --schema '" + test::SchemaFile("nfe/nfe_v4.00.xsd").string() + "'");
    EXPECT_EQ(schema.status, 0) << schema.output;
    // xmlsec1 must be told that Id on infNFe is an identifier, or it cannot resolve the
    // signature's reference to that element.
    const auto signature =
        Judge(xml, "xmlsec1 --verify --id-attr:Id infNFe --trusted-pem '" + authority->CaFile().string() + "'");
    EXPECT_EQ(signature.status, 0) << signature.output;

    // the totals are the items' sums, recomputed here from the document itself
    const std::string tot = Group(xml, "ICMSTot");
    // Cut before the totals group, which repeats tags such as vProd and vICMS; otherwise each sum
    // would count the total as well.
    const std::string items = xml.substr(0, xml.find("<total>"));
    auto sum = [&](const std::string& tag) {
        Money s;
        for (const std::string& v : All(items, tag)) s += Money::Parse(v);
        return s;
    };
    EXPECT_EQ(Money::Parse(First(tot, "vProd")), sum("vProd"));
    // 3 x 10.5 + 2 x 7.25 + 1 x 0.1 = 31.5 + 14.5 + 0.1 = 46.1.
    EXPECT_EQ(Money::Parse(First(tot, "vProd")), Money::Parse("46.1"));
    EXPECT_EQ(Money::Parse(First(tot, "vICMS")), sum("vICMS"));
    EXPECT_EQ(Money::Parse(First(tot, "vPIS")), sum("vPIS"));
    EXPECT_EQ(Money::Parse(First(tot, "vCOFINS")), sum("vCOFINS"));
    // The 0.5 discount on item 2 comes off the products: 46.1 - 0.5 = 45.6.
    EXPECT_EQ(Money::Parse(First(tot, "vNF")), Money::Parse("45.6"));
    EXPECT_EQ(First(xml, "nItem").empty(), true);  // nItem is an attribute
    EXPECT_NE(xml.find("nItem=\"3\""), std::string::npos);
    EXPECT_EQ(First(Group(xml, "dest"), "CNPJ"), "11444777000161");
    EXPECT_EQ(First(Group(xml, "dest"), "xMun"), "SAO PAULO");
    EXPECT_EQ(First(Group(xml, "ide"), "idDest"), "2");
    EXPECT_EQ(First(Group(xml, "ide"), "tpAmb"), "2");
    EXPECT_EQ(First(Group(xml, "fat"), "vLiq"), First(tot, "vNF"));
    // No payment row was added, and 90 is the NF-e code for no payment.
    EXPECT_EQ(First(Group(xml, "detPag"), "tPag"), "90");
    EXPECT_EQ(All(xml, "cEAN"), (std::vector<std::string>{"SEM GTIN", "SEM GTIN", "SEM GTIN"}));
    // This text comes from OBS_NFE of the fixture's operation nature; its question marks must
    // arrive unchanged.
    EXPECT_EQ(First(xml, "infCpl"), "PEDIDO ????");
}

TEST_F(NoteBuild, RecipientsAbroadAndIndicatorsOutsideTheStandard) {
    NewNoteWith({{1, 1, 10}});
    engine->CopyRecipient(3);
    EXPECT_EQ(engine->QRYNOTA.FieldByName("CODIGO_DESTINO").AsString(), "3");
    engine->QRYNOTA.FieldByName("CFOP1").SetAsString("5102");
    engine->SaveNote();
    const std::string dest = Group(BuildSigned(), "dest");
    EXPECT_EQ(First(dest, "idEstrangeiro"), "P123456");
    EXPECT_EQ(First(dest, "CNPJ"), "");
    EXPECT_EQ(First(dest, "cMun"), "9999999");
    EXPECT_EQ(First(dest, "xMun"), "EXTERIOR");  // the writer's rule for any place abroad
    EXPECT_EQ(First(dest, "cPais"), "1600");
    EXPECT_EQ(First(dest, "xPais"), "CHINA");

    // a person without an indicator gets "0" on an NF-e, which is not sent as a contributor
    engine->QRYNOTA_DESTINATARIO.Edit();
    engine->QRYNOTA_DESTINATARIO.FieldByName("IE_INDICADOR").SetAsString("0");
    engine->QRYNOTA_DESTINATARIO.Post();
    // The recipient row changed after SaveNote and the note is not saved again, so the refusal
    // must come from the build itself.
    EXPECT_NE(Failure([&] { engine->BuildNFe(); }).find("Indicador de IE do destinatário inválido"),
              std::string::npos);
}

TEST_F(NoteBuild, FuelsAndInterstateSalesToConsumers) {
    NewNoteWith({{1, 2, 50, "60"}, {2, 1, 80, "60"}, {1, 1, 20}});
    engine->CopyRecipient(2);
    engine->QRYNOTA.FieldByName("CODIGO_CONSFINAL").SetAsString("1");
    engine->QRYNOTA_DESTINATARIO.Edit();
    // Person 2 was inserted as a contributor; 9 marks a non-contributor, as an interstate sale to
    // a final consumer needs for the destination state's share.
    engine->QRYNOTA_DESTINATARIO.FieldByName("IE_INDICADOR").SetAsString("9");
    engine->QRYNOTA_DESTINATARIO.Post();
    SetItem(1, {}, {{"CODIGO_ANP", "320102001"}, {"NOME_PRODUTO", "GASOLINA C COMUM"}});
    SetItem(2, {}, {{"CODIGO_ANP", "210203001"}, {"NOME_PRODUTO", "GLP BOTIJAO 13KG"}});
    // On a base of 20, the rate difference gives 20 x (18 - 12)% = 1.2, and the fund's 2% gives
    // 0.4.
    SetItem(3, {{"ICMSUFDEST_VALOR_BASE", 20}, {"ICMSUFDEST_ALIQUOTA", 18}, {"ICMSUFDEST_ALIQUOTA_INTER", 12},
                {"ICMSUFDEST_VALOR", 1.2}, {"FCPUFDEST_VALOR_BASE", 20}, {"FCPUFDEST_ALIQUOTA", 2},
                {"FCPUFDEST_VALOR", 0.4}});
    engine->RecalculateTotals();
    engine->SaveNote();
    const std::string xml = BuildSigned();
    const auto schema = Judge(xml, "xmllint --noout --schema '" + test::SchemaFile("nfe/nfe_v4.00.xsd").string() + "'");
    EXPECT_EQ(schema.status, 0) << schema.output;

    // Two entries for three items: only those with CODIGO_ANP get a fuel group, described by the
    // product name.
    EXPECT_EQ(All(xml, "descANP"), (std::vector<std::string>{"GASOLINA C COMUM", "GLP BOTIJAO 13KG"}));
    // Stops the test here if the count is wrong, since the next line indexes the first element.
    ASSERT_EQ(All(xml, "pGLP").size(), 1u);
    EXPECT_EQ(Money::Parse(All(xml, "pGLP")[0]), Money::FromInt(100));
    const std::string tot = Group(xml, "ICMSTot");
    EXPECT_EQ(Money::Parse(First(tot, "vICMSUFDest")), Money::Parse("1.2"));
    EXPECT_EQ(Money::Parse(First(tot, "vFCPUFDest")), Money::Parse("0.4"));
    // Only item 3 has destination-state values; the zeros on the other two must not produce the
    // group.
    ASSERT_EQ(All(xml, "pICMSInterPart").size(), 1u);
}
