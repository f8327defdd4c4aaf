// The screen of the documents addressed to the company, offscreen: the month
// list and its total, the masks of the presentation mode, the refusals before
// asking, an event sent from a row and the preview of a received document.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <deque>
#include <string>
#include <vector>

#include "FiscalFixture.h"
#include "app/DM.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "invoicing/FormManifestacaoDFe.h"
#include "operations/FormEstoqueMovimentar.h"
#include "operations/PurchaseXmlImport.h"
#include "platform/report/Output.h"
#include "support/AuthorityAnswers.h"

using namespace qk;
using invoicing::TFormManifestacaoDFe;

namespace {

// Builds a 44-digit key: 25 fixed digits, the number in 9, one digit more, the number again in 8,
// and the check digit computed over those 43. The same n gives the same key, so tests can rebuild
// the key of a row from its ID.
std::string KeyNumbered(int n) {
    const std::string digits =
        "3524129988877700016655001" + pcnAuxiliar::PadZeros(n, 9) + "1" + pcnAuxiliar::PadZeros(n, 8);
    int digit = 0;
    pcnAuxiliar::ComputeKeyCheckDigit(digit, digits);
    return digits + std::to_string(digit);
}

struct ManifestationScreen : test::FiscalService {
    void SetUp() override {
        FiscalService::SetUp();
        // Previews go to a counter instead of a window. The port is set before the form exists and
        // taken back in TearDown, as the counter dies with the fixture.
        report::SetPreviewPort(&previews);
        // Two rows in December 2024 and one in November, which has the same issuer as the first: a
        // search by name that forgot the month would find it too.
        Document(1, 2412, "ABC FORNECEDOR LTDA", "1234.00");
        Document(2, 2412, "OUTRO", "0.50");
        Document(3, 2411, "ABC FORNECEDOR LTDA", "99.00");
        form = std::make_unique<TFormManifestacaoDFe>();
        form->SpinEditANO->setValue(2024);
        // The months count from 0, so 11 is December.
        form->ComboBoxMES->setCurrentIndex(11);
    }
    void TearDown() override {
        // The form goes first, while the port and what the base fixture set up are still there for
        // its destructor.
        form.reset();
        report::SetPreviewPort(nullptr);
        FiscalService::TearDown();
    }
    // An empty xml is stored as NULL, which the screen treats as a file not received. The value is
    // a string because it goes into the SQL as written, with a decimal point.
    void Document(int id, int yearMonth, const std::string& name, const std::string& value,
                  const std::string& xml = "") {
        Exec("INSERT INTO MANIFESTACAO (ID, DATA_CADASTRO, ATIVO, NSU, NFE_CHAVE, ANOMES, EMITENTE_XNOME, SITUACAO, "
             "VALOR_TOTAL, ARQ_XML) VALUES (" + std::to_string(id) + ", '2024-12-01 08:00', 'S', '" +
             pcnAuxiliar::PadZeros(id, 15) + "', '" + KeyNumbered(id) + "', " + std::to_string(yearMonth) + ", '" +
             name + "', '3', " + value + ", " + (xml.empty() ? "NULL" : "'" + xml + "'") + ")");
    }
    std::string Total() const { return form->StatusBarTotal->text().toStdString(); }
    std::string Cell(const std::string& column) const {
        return form->QRYMANIFESTACAO.FieldByName(column).AsString();
    }

    struct Previews : report::PreviewPort {
        void Show(report::PreparedReport&) override { ++shown; }
        int shown = 0;
    } previews;
    std::unique_ptr<TFormManifestacaoDFe> form;
};

}  // namespace

TEST_F(ManifestationScreen, AMonthIsListedWithItsTotal) {
    // Two digits of the year followed by the month, 24 and 12, in the same form as the ANOMES
    // column.
    EXPECT_EQ(form->SelectedYearMonth(), 2412);
    form->BTNBUSCAClick();
    EXPECT_EQ(form->QRYMANIFESTACAO.RecordCount(), 2);
    // 1234.00 + 0.50, written the Brazilian way; the 99.00 of November must not be in it.
    EXPECT_EQ(Total(), "Valor Total R$: 1.234,50");
    EXPECT_EQ(form->QRYMANIFESTACAO.RecNo(), 1);
    // The rows are inserted with SITUACAO 3, which the calculated field turns into this word.
    EXPECT_EQ(Cell("CALC_SITUACAO"), "Cancelado");
    EXPECT_EQ(Cell("CALC_XMLOK"), "");

    form->EditEMITENTE->setText("ABC");
    form->BTNBUSCAClick();
    EXPECT_EQ(form->QRYMANIFESTACAO.RecordCount(), 1);
    EXPECT_EQ(Cell("CALC_APRES_EMITENTE"), "ABC FORNECEDOR LTDA");
    EXPECT_EQ(Cell("CALC_APRES_CHAVE"), KeyNumbered(1));

    form->EditEMITENTE->clear();
    // January has no rows. The total must go back to zero instead of keeping the last one, and the
    // buttons must refuse for want of a row.
    form->ComboBoxMES->setCurrentIndex(0);
    form->BTNBUSCAClick();
    EXPECT_TRUE(form->QRYMANIFESTACAO.IsEmpty());
    EXPECT_EQ(Total(), "Valor Total R$: 0,00");
    EXPECT_EQ(Failure([&] { form->BTNOPCIENCIAClick(); }), "Selecione uma Nota Fiscal!");
    EXPECT_EQ(Failure([&] { form->BTNPREVIEWNFEClick(); }), "Selecione uma Nota Fiscal!");
}

TEST_F(ManifestationScreen, AnIssuersNameTypedWithoutItsAccentsFindsItsNotes) {
    Document(4, 2412, "DISTRIBUIDORA SÃO JOSÉ", "10.00");
    // The three spellings cover missing accents in lower case, the exact accents and a mixture.
    // The first two begin in the middle of the stored name, so the match cannot be on its start
    // alone.
    for (const char* typed : {"sao jose", "SÃO JOSÉ", "distribuidora Sao"}) {
        form->EditEMITENTE->setText(typed);
        form->BTNBUSCAClick();
        ASSERT_EQ(form->QRYMANIFESTACAO.RecordCount(), 1) << typed;
        EXPECT_EQ(Cell("EMITENTE_XNOME"), "DISTRIBUIDORA SÃO JOSÉ");
    }
}

TEST_F(ManifestationScreen, PresentationModeMasksKeysAndNames) {
    dm->PresentationMode = true;
    form->BTNBUSCAClick();
    const std::string key = KeyNumbered(1);
    // 6 digits, 14 stars, 14 digits and 10 stars keep the length at 44. The first stars cover the
    // issuer's CNPJ; model, series and number, from position 20 on, stay readable.
    EXPECT_EQ(Cell("CALC_APRES_CHAVE"), key.substr(0, 6) + "**************" + key.substr(20, 14) + "**********");
    // Only the first two letters of the name, AB, survive.
    EXPECT_EQ(Cell("CALC_APRES_EMITENTE"), "AB ** APRESENTAÇÃO DO SISTEMA **");
}

TEST_F(ManifestationScreen, RefusalsComeBeforeAnyQuestion) {
    // Row 1 now has its file and row 2 still has none, so one list serves both kinds of refusal.
    Exec("UPDATE MANIFESTACAO SET ARQ_XML = '<nfeProc/>' WHERE ID = 1");
    form->BTNBUSCAClick();
    EXPECT_EQ(Failure([&] { form->BTNDOWNLOADClick(); }), "O arquivo XML da Nota Fiscal já está disponível!");
    form->QRYMANIFESTACAO.Next();
    EXPECT_EQ(Failure([&] { form->BTNPREVIEWNFEClick(); }), "O arquivo XML da Nota Fiscal NÃO foi recebido !");
    EXPECT_EQ(Failure([&] { form->MenuItem1Click(); }), "O arquivo XML da Nota Fiscal NÃO foi recebido !");
    // Nothing was asked and nothing reached the authority in any of the clicks above.
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(authority->Requests().empty());
}

TEST_F(ManifestationScreen, AnOperationNotPerformedAsksItsReasonAndStaysOnItsRow) {
    form->BTNBUSCAClick();
    // The second row is chosen because a reload that lost its place would land on the first, and
    // the checks on the row after the event would notice.
    form->QRYMANIFESTACAO.Next();
    const std::string key = Cell("NFE_CHAVE");
    // The reply has to name this row's key and the event type 210240. It is set up before the
    // click, which sends the event at once.
    authority->Script("NFeRecepcaoEvento4",
                      test::AuthorityReply::Answer(test::BatchAnswer(
                          test::RetEvento(key, "210240", 135, "Evento registrado", "891240000000002", 91), 128, 91)));
    // an empty answer stands for the box cancelled
    std::deque<std::string> reasons{"Mercadoria devolvida na portaria", ""};
    // This takes the place of the input box and returns false for cancelled. Three clicks follow
    // but the first is stopped at the question, so two reasons are enough.
    form->InputQuery = [&](const std::string&, const std::string&, std::string& value) {
        value = reasons.front();
        reasons.pop_front();
        return !value.empty();
    };
    // No at the question: nothing asked, nothing sent
    dialogs.answers.push_back(ui::MsgButton::No);
    form->BTNOPNAOREALIZADAClick();
    EXPECT_EQ(reasons.size(), 2u);
    dialogs.answers.push_back(ui::MsgButton::Yes);
    form->BTNOPNAOREALIZADAClick();
    // An ASSERT, because the lines below read the first request.
    ASSERT_EQ(authority->Requests().size(), 1u);
    EXPECT_EQ(authority->Requests()[0].Problems(), "");
    // The reason typed must arrive in the event itself and not merely be asked for.
    EXPECT_NE(authority->Requests()[0].message.find("<xJust>Mercadoria devolvida na portaria</xJust>"),
              std::string::npos);
    EXPECT_EQ(dialogs.shown.back().text, "Operação Concluída!");
    // Still the second row once the event has gone through.
    EXPECT_EQ(Cell("NFE_CHAVE"), key);
    EXPECT_EQ(Cell("ID"), "2");
    // a reason not given sends nothing
    dialogs.answers.push_back(ui::MsgButton::Yes);
    const size_t shown = dialogs.shown.size();
    form->BTNOPNAOREALIZADAClick();
    EXPECT_EQ(authority->Requests().size(), 1u);
    EXPECT_EQ(dialogs.shown.size(), shown + 1);  // the question only
}

TEST_F(ManifestationScreen, EachPreviewShowsOnlyItsDocument) {
    std::vector<std::string> keys;
    for (int series : {7, 8}) {
        // Two series give two documents with different keys, so a preview of the wrong one can be
        // told from its key.
        dfe->BuildSampleNote({55, std::to_string(series), ""});
        TNotasFiscais& notes = dfe->QkNFe1.NotasFiscais();
        keys.push_back(notes.GetItem(0).NumID());
        // ANOMES 1001 is January 2010, the month chosen below, away from the rows of SetUp. Quotes
        // in the XML are doubled because it goes into an SQL literal.
        Exec("INSERT INTO MANIFESTACAO (ID, DATA_CADASTRO, ATIVO, NFE_CHAVE, ANOMES, EMITENTE_XNOME, VALOR_TOTAL, "
             "ARQ_XML) VALUES (" + std::to_string(series) + ", '2024-12-01 08:00', 'S', '" + keys.back() +
             "', 1001, 'X', 4, '" + Replace(notes.GetItem(0).Xml, "'", "''") + "')");
    }
    // The notes built above must not remain, or the count of 1 after a preview would prove
    // nothing.
    dfe->QkNFe1.NotasFiscais().Clear();
    form->SpinEditANO->setValue(2010);
    form->ComboBoxMES->setCurrentIndex(0);
    form->BTNBUSCAClick();
    ASSERT_EQ(form->QRYMANIFESTACAO.RecordCount(), 2);
    for (int row = 0; row < 2; ++row) {
        form->QRYMANIFESTACAO.SetRecNo(row + 1);
        form->BTNPREVIEWNFEClick();
        // On the second pass this also shows that the first document was removed before the next
        // was loaded.
        ASSERT_EQ(dfe->QkNFe1.NotasFiscais().Count(), 1);
        EXPECT_EQ(dfe->QkNFe1.NotasFiscais().GetItem(0).NumID(), Cell("NFE_CHAVE"));
    }
    EXPECT_EQ(previews.shown, 2);
}

// A received document goes into stock from its row: the warnings shown and
// the run going on, the supplier found by its document, the stock entry given
// the note; the collection is empty afterwards.
TEST_F(ManifestationScreen, ItemsOfAReceivedDocumentGoIntoStock) {
    dfe->BuildSampleNote({55, "7", ""});
    TNotasFiscais& notes = dfe->QkNFe1.NotasFiscais();
    const std::string key = notes.GetItem(0).NumID();
    Exec("INSERT INTO MANIFESTACAO (ID, DATA_CADASTRO, ATIVO, NFE_CHAVE, ANOMES, EMITENTE_XNOME, VALOR_TOTAL, "
         "ARQ_XML) VALUES (7, '2024-12-01 08:00', 'S', '" + key + "', 1001, 'X', 4, '" +
         Replace(notes.GetItem(0).Xml, "'", "''") + "')");
    // With the collection emptied, the document can only come from the XML stored in the row.
    notes.Clear();
    form->SpinEditANO->setValue(2010);
    form->ComboBoxMES->setCurrentIndex(0);
    form->BTNBUSCAClick();
    ASSERT_EQ(form->QRYMANIFESTACAO.RecordCount(), 1);
    std::string entered;
    // Two hooks, one inside the other: the form hands over its import, and the import calls
    // RunStockEntry with the entry form ready. The inner one notes the supplier's label and
    // returns false, so no window waits for a user.
    form->PrepareStockEntry = [&](operations::PurchaseXmlImport& import) {
        import.RunStockEntry = [&](operations::TFormEstoqueMovimentar& entry) {
            entered = entry.LabelFORNECEDOR->text().toStdString();
            return false;
        };
    };
    form->BTNMOVIMENTARClick();
    EXPECT_FALSE(entered.empty()) << "the stock entry ran for the supplier";
    bool homologation = false;
    // The warning may come among others, so the whole list is searched and not only its last
    // entry.
    for (const auto& m : dialogs.shown) homologation |= m.text == "AVISO: NFe selecionada foi emitida em ambiente de HOMOLOGAÇÃO!";
    EXPECT_TRUE(homologation);
    EXPECT_EQ(dfe->QkNFe1.NotasFiscais().Count(), 0);

    Exec("UPDATE MANIFESTACAO SET ARQ_XML = NULL WHERE ID = 7");
    // The row was changed by SQL, so the list has to be read again before the click can see the
    // file gone.
    form->BTNBUSCAClick();
    EXPECT_EQ(Failure([&] { form->BTNMOVIMENTARClick(); }), "O arquivo XML da Nota Fiscal NÃO foi recebido !");
}
