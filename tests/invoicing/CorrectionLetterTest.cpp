// The correction letter of an authorised note, from its form to the stand-in
// authority and back into NOTA_CARTACORRECAO.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FiscalFixture.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "invoicing/FormNotaCartaCorrecao.h"
#include "platform/report/Output.h"
#include "platform/text/Strings.h"
#include "platform/ui/DBMemo.h"
#include "registry/RegistryCommon.h"
#include "support/AuthorityAnswers.h"

using namespace qk;
using invoicing::TFormNotaCartaCorrecao;
using test::AuthorityReply;

namespace {

// A key of SP issued by `issuer` (14 digits, a CPF with three zeros before).
std::string KeyOf(const std::string& issuer) {
    // Six digits, the issuer's 14 and a tail of 23 make 43, and the check digit 44. A shorter
    // issuer must be padded by the caller, as "000" before a CPF's 11 digits.
    const std::string digits = "352412" + issuer + "55001000000123100000123";
    int digit = 0;
    pcnAuxiliar::ComputeKeyCheckDigit(digit, digits);
    return digits + std::to_string(digit);
}

// Runs the real form against the scripted authority, with note 1 already issued by the company and
// previews counted instead of shown.
struct CorrectionLetter : test::FiscalService {
    void SetUp() override {
        FiscalService::SetUp();
        // Set before any form is opened, since saving a registered letter previews it at once.
        report::SetPreviewPort(&previews);
        AddNote(1, KeyOf("11222333000181"));
    }
    void TearDown() override {
        // The port is a member of this fixture, so it is taken out before the fixture is
        // destroyed; otherwise a global pointer would be left to a dead object.
        report::SetPreviewPort(nullptr);
        FiscalService::TearDown();
    }

    void AddNote(int id, const std::string& key) { test::InsertIssuedNote(*this, id, key, "135240000000001"); }
    void Answer(const std::string& key, int cStat, const std::string& xMotivo) {
        // The event code is fixed to the correction letter's, 110110; key must be the one of the
        // note being corrected.
        authority->Script("NFeRecepcaoEvento4",
                          AuthorityReply::Answer(test::BatchAnswer(
                              test::RetEvento(key, "110110", cStat, xMotivo, "135240000000077"))));
    }
    std::string Sent(size_t i) {
        const std::vector<test::AuthorityRequest> requests = authority->Requests();
        // EXPECT_GT records the failure but does not stop the test, so the next line returns an
        // empty text instead of reading past the end.
        EXPECT_GT(requests.size(), i);
        if (requests.size() <= i) return {};
        EXPECT_EQ(requests[i].Problems(), "");
        return requests[i].message;
    }
    std::string Stored(const std::string& column, int note = 1) {
        return std::to_string(registry::CountRows(dm->QRYVALIDA, {"SELECT COUNT(*) FROM NOTA_CARTACORRECAO"})) +
               "|" + Column("SELECT " + column + " FROM NOTA_CARTACORRECAO WHERE ID_NOTA = " + std::to_string(note));
    }
    std::string Column(const std::string& sql) {
        registry::Reopen(dm->QRYVALIDA, {sql});
        const std::string value = dm->QRYVALIDA.IsEmpty() ? "<none>" : dm->QRYVALIDA.Fields(0).AsString();
        dm->QRYVALIDA.Close();
        return value;
    }
    // Writes to the dataset field behind the memo, not to the widget.
    static void Type(TFormNotaCartaCorrecao& form, const std::string& text) {
        form.QRYNOTA_CARTACORRECAO.FieldByName("TEXTO").SetAsString(text);
    }

    // Counts the previews, so a test can tell that one was asked for without opening a window.
    struct Previews : report::PreviewPort {
        void Show(report::PreparedReport&) override { ++shown; }
        int shown = 0;
    } previews;
};

}  // namespace

// Follows one letter from the form to the request, the table and the preview, then opens the form
// again to see what the next letter starts from.
TEST_F(CorrectionLetter, EachLetterTakesTheNextSequenceAndKeepsItsRegisteredEvent) {
    const std::string key = KeyOf("11222333000181");
    Answer(key, 135, "Evento registrado e vinculado a NF-e");
    {
        // The block ends the first form before the second one is opened on the same note.
        TFormNotaCartaCorrecao form(1);
        EXPECT_EQ(form.QRYNOTA_CARTACORRECAO.FieldByName("SEQUENCIA").AsInteger(), 1);
        // two lines as the editor gives them, accented
        Type(form, "  Peso líquido correto: 10 kg\nVolumes: três caixas  ");
        form.BTNGRAVARClick();
        EXPECT_EQ(form.GetModalResult(), ui::ModalResult::Ok);
    }
    const std::string sent = Sent(0);
    // The text is trimmed and loses its accents, and the line break is sent as ";".
    EXPECT_NE(sent.find("<xCorrecao>Peso liquido correto: 10 kg;Volumes: tres caixas</xCorrecao>"), std::string::npos)
        << sent;
    EXPECT_NE(sent.find("<nSeqEvento>1</nSeqEvento>"), std::string::npos);
    EXPECT_NE(sent.find("<CNPJ>11222333000181</CNPJ>"), std::string::npos);
    // The stored text is the plain, trimmed one too, but keeps its line break, so the next form
    // can show it in lines.
    EXPECT_EQ(Stored("SEQUENCIA || '|' || TEXTO"), "1|1|Peso liquido correto: 10 kg\nVolumes: tres caixas");
    const std::string xml = Column("SELECT ARQ_XML FROM NOTA_CARTACORRECAO");
    std::string problems;
    // ARQ_XML must hold the event in the form procCCeNFe_v1.00.xsd describes, not just the text
    // that was sent.
    EXPECT_TRUE(dfe->QkNFe1.SSL().Validar(xml, test::SchemaFile("nfe/procCCeNFe_v1.00.xsd").string(), problems))
        << problems << xml;
    EXPECT_EQ(previews.shown, 1);
    EXPECT_EQ(Label(), "Evento registrado e vinculado a NF-e");

    TFormNotaCartaCorrecao again(1);
    EXPECT_EQ(again.QRYNOTA_CARTACORRECAO.FieldByName("SEQUENCIA").AsInteger(), 2);
    // The next letter starts with the text of the last one, as it was stored.
    EXPECT_EQ(again.DBMemoTEXTO->toPlainText().toStdString(), "Peso liquido correto: 10 kg\nVolumes: tres caixas");
    // the stored event previews again
    again.BTNPREVIEWEVENTOClick();
    EXPECT_EQ(previews.shown, 2);
}

TEST_F(CorrectionLetter, TextLengthIsCountedInPlainLettersBeforeAnythingIsSaved) {
    struct Case {
        std::string text;
        std::string refused;
    };
    // "correção curta" is 14 letters but 16 bytes in UTF-8, so counting bytes would accept it. The
    // upper limit is tested with one letter too many, 1001.
    const Case cases[] = {
        {"  correção curta  ", "O texto da correção deve conter no MÍNIMO 15 (quinze) caracteres !"},  // 14
        {std::string(1001, 'x'),
         "O texto da correção deve conter no MÁXIMO 1.000 (um mil) caracteres !\r\rTamanho atual: 1001"},
    };
    TFormNotaCartaCorrecao form(1);
    for (const Case& c : cases) {
        Type(form, c.text);
        EXPECT_EQ(Failure([&] { form.BTNGRAVARClick(); }), c.refused);
        // After a refusal the record is still being edited, so the user can correct the text; the
        // loop relies on this to reuse the form.
        EXPECT_TRUE(form.QRYNOTA_CARTACORRECAO.IsEditing());
    }
    // The text is still the 1001 letters of the last case, yet the message is about the sequence,
    // so that check comes first.
    form.QRYNOTA_CARTACORRECAO.FieldByName("SEQUENCIA").Clear();
    EXPECT_EQ(Failure([&] { form.BTNGRAVARClick(); }), "Informe o número da sequência do evento!");
    EXPECT_TRUE(authority->Requests().empty());
    EXPECT_EQ(Stored("ID"), "0|<none>");
    // Cancel asks first
    dialogs.answers.push_back(ui::MsgButton::No);
    // With the answer No queued, the form must stay open: its result remains None.
    form.BTNCANCELARClick();
    EXPECT_EQ(form.GetModalResult(), ui::ModalResult::None);
}

// A rejected letter has used its number; a company issuing with its CPF signs as such.
TEST_F(CorrectionLetter, ARejectedLetterIsSavedWithoutItsEvent) {
    const std::string cpf = "11144477735";
    // The company becomes a person with an 11-digit CPF; its certificate settings move to a file
    // of that name, and the company is reopened so the change takes effect.
    Exec("UPDATE PESSOA SET DOCUMENTO = '" + cpf + "', TIPO = 'F' WHERE ID = 1");
    ReopenCompanyUser();
    Settings("ConfigCD_" + cpf, [&](IniFile& ini, const std::string& s) {
        ini.WriteString(s, "edtArquivoPFX", authority->ClientPfx().string());
        Funcoes::WriteScrambledIni(ini, s, "edtSenha", authority->ClientPassword());
    });
    const std::string key = KeyOf("000" + cpf);
    AddNote(2, key);
    Answer(key, 501, "Rejeicao: Prazo de envio do evento expirado");
    TFormNotaCartaCorrecao form(2);
    Type(form, "Endereco de entrega: Rua B, 20");
    form.BTNGRAVARClick();
    // A rejection by the authority raises no error here: the form closes as after a success, and
    // the difference lies in what was stored.
    EXPECT_EQ(form.GetModalResult(), ui::ModalResult::Ok);
    const std::string sent = Sent(0);
    EXPECT_NE(sent.find("<CPF>" + cpf + "</CPF>"), std::string::npos) << sent;
    // The row is there with sequence 1, so that number is taken, but without XML; hence no preview
    // was shown, and asking for one fails below.
    EXPECT_EQ(Stored("SEQUENCIA || '|' || COALESCE(CAST(ARQ_XML AS VARCHAR(10)), 'sem XML')", 2), "1|1|sem XML");
    EXPECT_EQ(previews.shown, 0);
    EXPECT_EQ(Failure([&] { form.BTNPREVIEWEVENTOClick(); }), "Arquivo XML não encontrado!");
}
