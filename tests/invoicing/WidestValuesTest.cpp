// A note whose registrations and typed fields are as wide as the NF-e takes
// each, followed to its authorisation: the signed XML is judged by the
// official schema and read back by xmllint, the DANFE by pdftotext; a value
// one character wider is refused before anything is written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dfe/nfecomponent/NotasFiscais.h"
#include "invoicing/NoteFixture.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Output.h"
#include "support/PdfTools.h"
#include "support/PreviewTaker.h"
#include "support/TestCertificates.h"
#include "support/WideText.h"

using namespace qk;

namespace {

using test::WideText;

// Boxes on the printed page break a wide value over several lines, so the page text and the value
// sought both pass through here before they are compared. A match therefore proves every character
// and its order, but nothing about spacing. Only ASCII blanks are dropped; the bytes of accented
// letters stay as they are.
std::string WithoutBlanks(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\f' && c != '\t') out += c;
    return out;
}

// The members are built before SetUp runs, which writes them into the registrations, and the tests
// later look for the same members in the XML and the PDF. All are const but obs, which tests
// replace before calling SaveNote.
struct WidestValues : test::NoteFixture {
    // what each place of the registrations holds, at the NF-e's width
    const std::string name = WideText("CLIENTE", 60);
    const std::string street = WideText("RUA", 60);
    const std::string number = WideText("NUM", 60);
    const std::string complement = WideText("COMPL", 60);
    const std::string district = WideText("BAIRRO", 60);
    const std::string phone = "55519876543210";                   // 14 digits
    const std::string code = WideText("COD", 60);
    const std::string description = WideText("PRODUTO", 120);
    const std::string gtin = "17891000315504";
    const std::string ncm = "96081000";
    const std::string cest = "1900300";
    const std::string unit = "UNIDAD";
    // the whole additional information, of words each found once
    std::string obs = [] {
        // Each word is N and a number padded to four digits. The first takes 5 characters and each
        // later one 6 with its blank, so 833 words make 4997. A blank and two Z then bring the
        // text to exactly 5000.
        std::string s;
        for (int k = 1; s.size() + 6 <= 5000; ++k) s += (k > 1 ? " N" : "N") + std::string(4 - std::to_string(k).size(), '0') + std::to_string(k);
        return s + " " + std::string(5000 - s.size() - 1, 'Z');
    }();

    void SetUp() override {
        // The base set-up comes first, since the lines below need its directory and its database.
        NoteFixture::SetUp();
        UseSendingAuthority();
        // in production the recipient's name goes out as typed
        IniFile(dir / "ConfigWS.ini").WriteInteger("ConfigWS", "rgTipoAmb", 0);
        // The rows are referred to by number further on: unit 3 by the item, person 2 as the
        // recipient, payment form 1 by its code 01. The unit's 4 and 10 decimals give the quantity
        // 99999999999.9999 and the unit value 99.9900000000 in the XML.
        for (const std::string& sql : {
                 // The elements must all be std::string for the loop to deduce one list type,
                 // hence the wrapped literals. The operation's own observation is cleared because
                 // infCpl is later compared with obs alone.
                 std::string("UPDATE NATUREZA_OPERACAO SET DE_OLHO_NO_IMPOSTO = 'N', OBS_NFE = NULL"),
                 std::string("INSERT INTO FORMA_PAGAMENTO (ID, DATA_CADASTRO, ATIVO, CODIGO_NFE, NOME) VALUES (1, "
                             "'2024-01-01 10:00', 'S', '01', 'DINHEIRO')"),
                 std::string("INSERT INTO UNIDADE_MEDIDA (ID, DATA_CADASTRO, ATIVO, SIGLA, NOME, BALANCA_INTEGRACAO, "
                             "DECIMAIS_QUANTIDADE, DECIMAIS_VALORUNITARIO) VALUES (3, '2024-01-01 10:00', 'S', '") +
                     unit + "', 'UNIDADE LARGA', 'N', 4, 10)",
                 "INSERT INTO PESSOA (ID, DATA_CADASTRO, ATIVO, TIPO, REPETE_CADASTRO, DOCUMENTO, NOME, UF_CIDADE, "
                 "ID_CIDADE, ID_PAIS, IE_INDICADOR, CEP, ENDERECO, ENDER_NUMERO, ENDER_COMPLEMENTO, ENDER_BAIRRO, "
                 "CONTATO_FONE1, CONTATO_EMAIL1) VALUES (2, '2024-01-01 10:00', 'S', 'F', 'N', '52998224725', '" +
                     name + "', 'RS', 4314902, 1058, '9', '90010000', '" + street + "', '" + number + "', '" +
                     complement + "', '" + district + "', '" + phone + "', '" + Email() + "')",
             })
            Exec(sql);
        // The item must exist before the next statement can give it its CEST and the wide unit,
        // which has to be registered by then too.
        AddItem(3, code, description, gtin, ncm);
        Exec("UPDATE ESTOQUE_ITEM SET CEST = '" + cest + "', ID_UNIDADE = 3, ICMSSN_TRIBUTACAO = '102' WHERE ID = 3");
    }

    // The domain with its @ takes 12 characters, so 48 before it reach the limit of 60. The
    // refusal test uses 49 to get 61.
    std::string Email() const { return WideText("cliente", 48) + "@exemplo.com"; }  // 60

    // The item typed by its code, the recipient chosen, the note saved as the form saves it.
    int SaveNote(const std::string& quantity, const std::string& price, const std::string& freight = "0") {
        return SaveNote(*engine, quantity, price, freight);
    }
    // Takes the engine as a parameter so that a receipt's series goes through the same steps as
    // the fixture's note. Quantity, price and freight come as text, which keeps their decimals as
    // typed. When a step refuses the values, the id is never returned and the caller reads the
    // message through Failure.
    int SaveNote(invoicing::NotaEngine& e, const std::string& quantity, const std::string& price,
                 const std::string& freight) {
        e.NewNote();
        e.CopyRecipient(2);
        e.QRYNOTA.FieldByName("CODIGO_CONSFINAL").SetAsString("1");
        db::Query& i = e.QRYNOTA_ITEM;
        Row(i);
        dm->ZeroEmptyFloatFields(i, false);
        i.FieldByName("NUM_ITEM").SetAsInteger(1);
        i.FieldByName("ICMS_MODBC").SetAsInteger(3);
        i.FieldByName("INDICA_TOTAL").SetAsInteger(1);
        e.LookupItem(code, std::stod(quantity));
        // Price and freight are set after the lookup, so that nothing it brings replaces them, and
        // before the calculation that works from them.
        i.FieldByName("VALOR_COM_UNITARIO").SetAsString(price);
        i.FieldByName("VALOR_FRETE").SetAsString(freight);
        e.CalculateItemTaxes();
        e.ValidateItem();
        i.Post();
        // The totals come before the payment, because the payment takes its amount from
        // VALOR_TOTAL_NOTA and so covers the note exactly.
        e.RecalculateTotals();
        Payment(e, 1, "01", e.QRYNOTA.FieldByName("VALOR_TOTAL_NOTA").AsFloat());
        // obs is read at this moment, so a test that wants another text must assign it before the
        // call.
        e.QRYNOTA.FieldByName("OBS_COMPLEMENTAR").SetAsString(obs);
        e.ValidateNote();
        e.SaveNote();
        return e.NoteId();
    }

    // What libxml2 reads at the path of the stored XML.
    std::string Read(const std::string& file, const std::string& path) {
        std::string xpath;
        for (const std::string& step : Split(path, '/')) xpath += "/*[local-name()='" + step + "']";
        // string() gives the text of the first match, or an empty text when there is none, so a
        // missing element fails the comparison. Errors of xmllint join the output and show up in
        // the failed expectation.
        std::string out = test::RunCommand("xmllint --xpath \"string(/" + xpath + ")\" '" + file + "' 2>&1").output;
        // Takes off the one line end that xmllint prints after the value.
        if (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }
    static std::vector<std::string> Split(const std::string& s, char sep) {
        // Starting with one empty part means the result is never empty: an empty text gives one
        // empty part, and two separators in a row give an empty part between them.
        std::vector<std::string> out(1);
        for (char c : s)
            if (c == sep) out.emplace_back();
            else out.back() += c;
        return out;
    }

    // The note authorised, its stored XML valid and signed, each path of its
    // infNFe read back as expected.
    void ExpectAuthorisedWith(int id, const std::vector<std::pair<std::string, std::string>>& expected) {
        EXPECT_EQ(Scalar("SELECT NFE_CSTAT FROM NOTA WHERE ID = " + std::to_string(id)), "100")
            << ::testing::PrintToString(dialogs.Texts());
        const std::string xml = Scalar("SELECT NFE_XML FROM NOTA WHERE ID = " + std::to_string(id));
        ExpectSchemaValidAndSigned(xml);
        const auto file = (dir / "lida.xml").string();
        test::WriteFile(file, xml);
        // The paths are given from infNFe down: dest/xNome is read at
        // nfeProc/NFe/infNFe/dest/xNome.
        for (const auto& [path, value] : expected) EXPECT_EQ(Read(file, "nfeProc/NFe/infNFe/" + path), value) << path;
    }

    // Keeps the reports offered for preview in shown, from which the tests save the PDF.
    test::PreviewTaker prints;
};

// The total follows from the typed values: 99999999999.9999 times 99.99 is 9998999999999.990001,
// which rounds to 9998999999999.99, thirteen digits before the point.
TEST_F(WidestValues, ValuesAtTheWidestReachTheSignedNoteAndItsDanfeWhole) {
    // eleven digits and four decimals of quantity, a total of thirteen digits
    const int id = SaveNote("99999999999.9999", "99.99");
    engine->BuildNFe();
    dfe->SaveNFeXml();
    engine->SendNote(id);
    ExpectAuthorisedWith(id, {
        {"dest/xNome", name},
        {"dest/enderDest/xLgr", street},
        {"dest/enderDest/nro", number},
        {"dest/enderDest/xCpl", complement},
        {"dest/enderDest/xBairro", district},
        {"dest/enderDest/fone", phone},
        {"dest/email", Email()},
        {"det/prod/cProd", code},
        {"det/prod/xProd", description},
        {"det/prod/cEAN", gtin},
        {"det/prod/NCM", ncm},
        {"det/prod/CEST", cest},
        {"det/prod/uCom", unit},
        {"det/prod/qCom", "99999999999.9999"},
        {"det/prod/vUnCom", "99.9900000000"},
        {"det/prod/vProd", "9998999999999.99"},
        {"total/ICMSTot/vNF", "9998999999999.99"},
        {"infAdic/infCpl", obs},
    });

    // An assertion and not an expectation, because shown[0] is read just below.
    ASSERT_EQ(prints.shown.size(), 1u);
    const auto pdf = dir / "danfe.pdf";
    report::SavePDF(prints.shown[0], pdf.string());
    const std::string text = WithoutBlanks(test::PdfRawText(pdf));
    // The page writes numbers the Brazilian way, with points between thousands and a decimal
    // comma, so the figures sought differ in form from those of the XML.
    for (const std::string& value : {name, street, number, complement, district, code, description, unit,
                                     std::string("99.999.999.999,9999"), std::string("9.998.999.999.999,99")})
        EXPECT_NE(text.find(WithoutBlanks(value)), std::string::npos) << value << "\n" << test::PdfText(pdf);
    // the additional information goes on in the next page's box: each word in order
    const std::string raw = test::PdfRawText(pdf);
    // Each search starts where the previous word was found, so a word printed out of order is
    // missed. The words are all different, so none can match at the place of the one before.
    size_t at = 0;
    for (const std::string& word : Split(obs, ' ')) {
        at = raw.find(word, at);
        ASSERT_NE(at, std::string::npos) << word;
    }
}

// One character past the NF-e's width, whether in a registration the note
// copies or in an old row: the note is refused with the place named before
// anything is saved, built or sent.
TEST_F(WidestValues, AValueWiderThanTheNoteTakesIsRefusedBeforeAnyOutput) {
    // widen and restore are whole SQL statements, and message is what the refusal must begin with.
    struct Case {
        std::string widen, restore, message;
    };
    // Builds the update that widens a column and the one that puts it back. An empty former value
    // goes back as NULL. Values stand between quotes unescaped, so none may contain an apostrophe.
    const auto person = [](int id, const std::string& column, const std::string& value, const std::string& was) {
        const std::string where = " WHERE ID = " + std::to_string(id);
        return std::pair{"UPDATE PESSOA SET " + column + " = '" + value + "'" + where,
                         "UPDATE PESSOA SET " + column + " = " + (was.empty() ? "NULL" : "'" + was + "'") + where};
    };
    const auto recipient = [&](const std::string& column, const std::string& was, const std::string& label) {
        auto [widen, restore] = person(2, column, WideText("X", 61), was);
        return Case{widen, restore, label + " deve ter no máximo 60 caracteres (tem 61)!"};
    };
    // The same as recipient, but on person 1, who issues the note.
    const auto issuer = [&](const std::string& column, const std::string& was, const std::string& label) {
        auto [widen, restore] = person(1, column, WideText("X", 61), was);
        return Case{widen, restore, label + " deve ter no máximo 60 caracteres (tem 61)!"};
    };
    // Each entry is one character past its limit: 61 for 60, or 121 for 120 in the item's
    // description.
    const std::vector<Case> cases = {
        recipient("NOME", name, "O Nome do Destinatário"),
        recipient("ENDERECO", street, "O Endereço do Destinatário"),
        recipient("ENDER_NUMERO", number, "O Número do Endereço do Destinatário"),
        recipient("ENDER_COMPLEMENTO", complement, "O Complemento do Endereço do Destinatário"),
        recipient("ENDER_BAIRRO", district, "O Bairro do Destinatário"),
        Case{"UPDATE PESSOA SET CONTATO_EMAIL1 = '" + WideText("c", 49) + "@exemplo.com' WHERE ID = 2",
             "UPDATE PESSOA SET CONTATO_EMAIL1 = '" + Email() + "' WHERE ID = 2",
             "O E-mail do Destinatário deve ter no máximo 60 caracteres (tem 61)!"},
        issuer("NOME", "LOJA EXEMPLO", "A Razão Social do Emitente"),
        issuer("FANTASIA", "LOJA", "O Nome Fantasia do Emitente"),
        issuer("ENDERECO", "RUA DOS ANDRADAS", "O Endereço do Emitente"),
        issuer("ENDER_NUMERO", "100", "O Número do Endereço do Emitente"),
        issuer("ENDER_COMPLEMENTO", "", "O Complemento do Endereço do Emitente"),
        issuer("ENDER_BAIRRO", "CENTRO", "O Bairro do Emitente"),
        Case{"UPDATE ESTOQUE_ITEM SET NOME = '" + WideText("P", 121) + "' WHERE ID = 3",
             "UPDATE ESTOQUE_ITEM SET NOME = '" + description + "' WHERE ID = 3",
             "A Descrição do Item deve ter no máximo 120 caracteres (tem 121)!"},
    };
    // One registration is wide at a time. Without the restore, the next case could be refused for
    // the column of the case before. The company is reopened after both changes, so that each save
    // starts from the registrations as they now stand.
    for (const Case& c : cases) {
        Exec(c.widen);
        ReopenCompanyUser();
        const std::string told = Failure([&] { SaveNote("1", "2"); });
        // Only the beginning is compared, so the message may go on after it.
        EXPECT_EQ(told.substr(0, c.message.size()), c.message) << c.widen << "\n" << told;
        Exec(c.restore);
        ReopenCompanyUser();
    }
    // a digit more before the point than the NF-e takes, or a total one past it
    const struct {
        // The second quantity has eleven digits as typed, but at four decimals it rounds to
        // 100000000000, which has twelve. In the last row each part fits by itself, yet
        // 9998999999999.99 plus 1000000000.01 makes 10000000000000.00, fourteen digits.
        const char *quantity, *price, *freight, *message;
    } numbers[] = {
        {"100000000000", "1", "0", "A Quantidade do Item deve ter no máximo 11 dígitos inteiros!"},
        {"99999999999.99999", "1", "0", "A Quantidade do Item deve ter no máximo 11 dígitos inteiros!"},
        {"1", "100000000000", "0", "O Valor Unitário do Item deve ter no máximo 11 dígitos inteiros!"},
        {"10000000000", "1000", "0", "O Valor Total do Item deve ter no máximo 13 dígitos inteiros!"},
        {"1", "1", "10000000000000", "O Frete do Item deve ter no máximo 13 dígitos inteiros!"},
        {"99999999999.9999", "99.99", "1000000000.01", "O Valor Total da Nota deve ter no máximo 13 dígitos inteiros!"},
    };
    for (const auto& n : numbers)
        EXPECT_EQ(Failure([&] { SaveNote(n.quantity, n.price, n.freight); }), n.message) << n.quantity << " " << n.price;
    // a pickup place of the note, as its editor posts it
    engine->NewNote();
    db::Query& place = engine->QRYNOTA_RETIRADA;
    Row(place);
    // The first element is spelled as a std::pair to fix the type of the list; the braces after it
    // follow that type.
    for (auto [column, value] : {std::pair{"TIPO", "F"}, {"DOCUMENTO", "52998224725"}, {"UF_CIDADE", "RS"},
                                 {"ID_CIDADE", "4314902"}, {"ENDERECO", "RUA DA PRAIA"}, {"ENDER_NUMERO", "5"},
                                 {"ENDER_BAIRRO", "CENTRO"}})
        place.FieldByName(column).SetAsString(value);
    // Only the complement is too wide, so it is the one the message must name.
    place.FieldByName("ENDER_COMPLEMENTO").SetAsString(WideText("X", 61));
    EXPECT_EQ(Failure([&] { engine->ValidatePickup(); }),
              "O Complemento do Endereço do Local de Retirada deve ter no máximo 60 caracteres (tem 61)!");

    // the additional information as the NF-e carries it, a line break one ";"
    const std::string widest = obs;
    // Counted as typed this is 5002 characters. With the line break as one, it is 4998 + 1 + 2 =
    // 5001, the number in the message.
    obs = WideText("OBS", 4998) + "\r\nAB";
    EXPECT_EQ(Failure([&] { SaveNote("1", "2"); }),
              "As Informações Complementares da Nota devem ter no máximo 5000 caracteres (têm 5001)!");
    // The save further down has to succeed, so the text that fits comes back first.
    obs = widest;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NOTA"), "0");

    // a row saved before, widened: refused when it is built
    const int id = SaveNote("1", "2");
    // The change is made to the note's own copy of the recipient, not to the registration, so the
    // check at saving cannot catch it. The note is loaded again for the engine to see the changed
    // row.
    Exec("UPDATE NOTA_DESTINATARIO SET ENDERECO = '" + WideText("X", 61) + "' WHERE ID_NOTA = " + std::to_string(id));
    engine->LoadNote(id);
    EXPECT_EQ(Failure([&] { engine->BuildNFe(); }), "O Endereço do Destinatário deve ter no máximo 60 caracteres (tem 61)!");
    // The address is put back before the text is widened, so that the text is the only thing left
    // to refuse.
    Exec("UPDATE NOTA_DESTINATARIO SET ENDERECO = '" + street + "' WHERE ID_NOTA = " + std::to_string(id));
    Exec("UPDATE NOTA SET OBS_COMPLEMENTAR = '" + WideText("OBS", 5001) + "' WHERE ID = " + std::to_string(id));
    engine->LoadNote(id);
    EXPECT_EQ(Failure([&] { engine->BuildNFe(); }),
              "As Informações Complementares da Nota devem ter no máximo 5000 caracteres (têm 5001)!");
    // Covers the whole test: no attempt above, at saving or at building, reached the authority.
    EXPECT_TRUE(authority->Requests().empty());
}

// The consumer's receipt of the same values: its XML whole and valid, its
// DANFCe showing each whole.
TEST_F(WidestValues, AReceiptAtTheWidestReachesItsXmlAndItsDanfceWhole) {
    // The series row must be there before the engine below is made with its id, 2. Model 65 makes
    // its notes consumer receipts.
    Exec("INSERT INTO SERIE (ID, DATA_CADASTRO, ATIVO, ID_USUARIO, NUMERO_CAIXA, MODELO, SERIE, ULTIMO_NUMERO, "
         "SUGERE_CFOP, PRAZO_ACEITA, PRAZO_ACEITA_ENTRADA, PRAZO_CONFISSAO_DIVIDA, ACESSO_CADGERAL) "
         "VALUES (2, '2024-01-01 10:00', 'S', 1, 1, 65, 1, 0, 5102, 'N', 'N', 'N', 'N')");
    invoicing::NotaEngine receipt(*dm, *dfe, 2);
    // Replaced before SaveNote, which copies it into the receipt. The same text is then expected
    // whole in the XML and on the page.
    obs = WideText("OBS", 1000);
    const int id = SaveNote(receipt, "99999999999.9999", "99.99", "0");
    receipt.BuildNFe();
    receipt.SendNote(id);
    ExpectAuthorisedWith(id, {
        {"dest/xNome", name},       {"dest/enderDest/xLgr", street},       {"det/prod/cProd", code},
        {"det/prod/xProd", description}, {"det/prod/qCom", "99999999999.9999"}, {"total/ICMSTot/vNF", "9998999999999.99"},
        {"infAdic/infCpl", obs},
    });

    ASSERT_EQ(prints.shown.size(), 1u);
    const auto pdf = dir / "danfce.pdf";
    report::SavePDF(prints.shown[0], pdf.string());
    const std::string text = WithoutBlanks(test::PdfRawText(pdf));
    // the item's line: quantity, unit, unit value and total, in that order
    const std::string line = "99.999.999.999,9999 UNIDAD X 99,9900000000 9.998.999.999.999,99";
    // With the blanks gone, the item's line is sought as one unbroken run, so the match also
    // proves that nothing stands between its four figures but the X.
    for (const std::string& value : {name, street, number, complement, district, code, description, line, obs})
        EXPECT_NE(text.find(WithoutBlanks(value)), std::string::npos) << value << "\n" << test::PdfText(pdf);
}

}  // namespace
