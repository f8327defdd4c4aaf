// The manifest window shown offscreen and driven through its buttons: the
// buttons follow the queries' states, a refusal shows its page, the focus
// goes where the user types next, and a saved manifest is sent on Yes.

#include <gtest/gtest.h>

#include "platform/ui/DBComboBox.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <string>
#include <vector>

#include "ManifestFixture.h"
#include "manifest/FormManifesto.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBRadioGroup.h"
#include "registry/FormStatus1.h"

namespace qk {
namespace {

using manifest::TFormManifesto;
using test::AuthorityReply;
using test::AuthorityRequest;

struct ManifestWindow : test::Manifests {
    void SetUp() override {
        Manifests::SetUp();
        // The argument is the id of the series row, not its printed number: the caption shows
        // Série 1, while the search is later asked for series 2.
        form = std::make_unique<TFormManifesto>(2);
        form->show();
        // Qt reports a focus widget only within the active window, and the tests compare
        // QApplication::focusWidget().
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
    }
    void TearDown() override {
        // The form, with its engine and queries, goes before the base takes down what they work
        // on.
        form.reset();
        Manifests::TearDown();
    }
    // The click runs the button's handler to its end, questions included, so the answers must be
    // queued before this is called. A disabled button is reported with its name, but the assertion
    // leaves only this method and the test goes on.
    void Click(QPushButton* b) {
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // The enabled buttons among those named, by control name.
    std::vector<std::string> Enabled() const {
        // Buttons on pages not in front are counted too. The names are sorted, so an expected list
        // must be in alphabetical order, whatever order the form creates them in.
        std::vector<std::string> names;
        for (QPushButton* b : form->findChildren<QPushButton*>())
            if (b->objectName().startsWith("BTN") && b->isEnabled()) names.push_back(b->objectName().toStdString());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The keys go in at the cursor and nothing is cleared first. To replace a content, a test
    // calls selectAll before this, and the first key then overwrites the selection.
    void Type(QWidget* edit, const char* text) {
        edit->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(edit, text);
    }
    // Gives an empty text when no dialog has been shown, since back() on an empty list is
    // undefined.
    std::string LastMessage() const { return dialogs.shown.empty() ? std::string() : dialogs.shown.back().text; }
    QWidget* Page() const { return form->PageControl1->currentWidget(); }

    std::unique_ptr<TFormManifesto> form;
};

using Names = std::vector<std::string>;

TEST_F(ManifestWindow, TheButtonsFollowTheManifestDriverAndVehicleStates) {
    EXPECT_EQ(form->Caption(), "Manifesto de Documentos Fiscais - Modelo 58 - Série 1");
    EXPECT_EQ(Enabled(), (Names{"BTNCONSULTA", "BTNDICATIPOCARGA", "BTNINCLUSAO", "BTNSAIR"}));

    Click(form->BTNINCLUSAO);
    // the automatic driver is there; no document yet
    EXPECT_EQ(Enabled(), (Names{"BTNALTERACAOCONDUTOR", "BTNALTERAVEICULO", "BTNCANCELAR", "BTNDICATIPOCARGA",
                                "BTNEXCLUSAOCONDUTOR", "BTNGRAVAR", "BTNINCLUSAOCONDUTOR", "BTNINCLUSAONFEDESCARREGA",
                                "BTNLIMPATIPOCARGA", "BTNSAIR"}));

    Click(form->BTNINCLUSAOCONDUTOR);
    EXPECT_EQ(Page(), form->TabSheetCONDUTOR);
    EXPECT_EQ(QApplication::focusWidget(), form->DBEditCONDUTOR_CPF);
    // Only the driver's buttons are checked here, each by presence or absence, so the state of the
    // others does not matter to this step.
    const Names driverEditing = Enabled();
    for (const char* on : {"BTNGRAVARCONDUTOR", "BTNCANCELARCONDUTOR", "BTNBUSCACONDUTOR"})
        EXPECT_NE(std::find(driverEditing.begin(), driverEditing.end(), on), driverEditing.end()) << on;
    for (const char* off : {"BTNINCLUSAOCONDUTOR", "BTNALTERACAOCONDUTOR", "BTNEXCLUSAOCONDUTOR"})
        EXPECT_EQ(std::find(driverEditing.begin(), driverEditing.end(), off), driverEditing.end()) << off;

    // what is still in the edit box reaches the row before the save
    Type(form->DBEditCONDUTOR_CPF, "11144477700");
    Type(form->DBEditCONDUTOR_NOME, "  MARIA CONDUTORA ");
    Click(form->BTNGRAVARCONDUTOR);
    // The CPF 111444777 has the check digits 35, so the ending 00 is refused. The row stays in
    // edition with the name kept, and only the CPF is typed again.
    EXPECT_NE(LastMessage().find("CPF"), std::string::npos) << LastMessage();
    EXPECT_TRUE(form->Engine.QRYMANIFESTO_CONDUTOR.IsEditing());
    form->DBEditCONDUTOR_CPF->selectAll();
    Type(form->DBEditCONDUTOR_CPF, "11144477735");
    Click(form->BTNGRAVARCONDUTOR);
    db::Query& drivers = form->Engine.QRYMANIFESTO_CONDUTOR;
    EXPECT_FALSE(drivers.IsEditing());
    EXPECT_EQ(drivers.FieldByName("CPF").AsString(), "11144477735");
    // The name was typed with blanks around it and is stored without them.
    EXPECT_EQ(drivers.FieldByName("NOME").AsString(), "MARIA CONDUTORA");
    // The driver brought in automatically and the one typed here.
    EXPECT_EQ(drivers.RecordCount(), 2);

    // the vehicle: the plate typed brings the registered vehicle
    Exec("INSERT INTO VEICULO (ID, DATA_CADASTRO, ATIVO, PLACA, RENAVAM, DESCRICAO, TARA, CAPKG, CAPM3, TPROD, TPCAR, "
         "UFLICENCIADO, PROP_DOCUMENTO, INCLUIR_AUTOMATICO) VALUES (2, '2024-01-01 10:00', 'S', 'XYZ9A87', "
         "'98765432100', 'CARRETA', 12000, 30000, 90, 3, 1, 'SC', '11222333000181', 'N')");
    Click(form->BTNALTERAVEICULO);
    EXPECT_EQ(Page(), form->TabSheetVEICULO);
    EXPECT_EQ(QApplication::focusWidget(), form->DBEditPLACA);
    EXPECT_FALSE(form->BTNALTERAVEICULO->isEnabled()) << "the vehicle row is being edited";
    // Selected first so that the new plate replaces what the box holds instead of being added to
    // it.
    form->DBEditPLACA->selectAll();
    Type(form->DBEditPLACA, "XYZ9A87");
    // No save button is clicked for the vehicle: once the plate has been entered, the row is
    // expected filled from the registration and already posted.
    form->DBEditCONDUTOR_NOME->setFocus();
    QApplication::processEvents();
    db::Query& vehicle = form->Engine.QRYMANIFESTO_MODALRODO;
    EXPECT_FALSE(vehicle.IsEditing());
    EXPECT_EQ(vehicle.FieldByName("RENAVAM").AsString(), "98765432100");
    // The owner's document in the registration has 14 digits, so it is expected in the CNPJ field.
    EXPECT_EQ(vehicle.FieldByName("PROP_CNPJ").AsString(), "11222333000181");
    EXPECT_TRUE(form->BTNALTERAVEICULO->isEnabled());

    // a manifest being typed keeps the window open
    form->Close();
    QApplication::processEvents();
    EXPECT_TRUE(form->isVisible());

    // without documents the save shows their page
    Click(form->BTNGRAVAR);
    EXPECT_EQ(LastMessage(), "Notas Fiscais não informadas!");
    EXPECT_EQ(Page(), form->TabSheetNFE);

    // Queued before the click, because the question is asked and answered while the click runs.
    dialogs.answers.push_back(ui::MsgButton::Yes);
    Click(form->BTNCANCELAR);
    EXPECT_EQ(LastMessage(), "Deseja mesmo Cancelar ?");
    // Cancelling brings back the same buttons as when the window opened, and the window that
    // refused to close above now closes.
    EXPECT_EQ(Enabled(), (Names{"BTNCONSULTA", "BTNDICATIPOCARGA", "BTNINCLUSAO", "BTNSAIR"}));
    form->Close();
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ManifestWindow, AMissingVehicleOrDriverShowsItsPage) {
    // Set before the manifest is begun, so that it starts with no vehicle but still with its
    // automatic driver.
    Exec("UPDATE VEICULO SET INCLUIR_AUTOMATICO = 'N'");
    Click(form->BTNINCLUSAO);
    Click(form->BTNGRAVAR);
    // There are no documents either, so this message also shows that the vehicle is asked for
    // before them.
    EXPECT_EQ(LastMessage(), "Dados do Veículo não informados!");
    EXPECT_EQ(Page(), form->TabSheetVEICULO);

    Click(form->BTNALTERAVEICULO);
    form->DBEditPLACA->selectAll();
    // With a registered plate given, the vehicle no longer stops the save, and the missing driver
    // is the next thing refused.
    Type(form->DBEditPLACA, "ABC1D23");
    dialogs.answers.push_back(ui::MsgButton::Yes);
    Click(form->BTNEXCLUSAOCONDUTOR);
    EXPECT_EQ(LastMessage(), "Deseja mesmo Excluir ?");
    EXPECT_FALSE(form->BTNALTERACAOCONDUTOR->isEnabled()) << "the only driver left";
    Click(form->BTNGRAVAR);
    EXPECT_EQ(LastMessage(), "Dados do Condutor não informados!");
    EXPECT_EQ(Page(), form->TabSheetCONDUTOR);
    // Neither of the two refused saves left a row behind.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM MANIFESTO"), "0");
}

TEST_F(ManifestWindow, AnOwnCargoManifestNamesNoCarrierType) {
    Click(form->BTNINCLUSAO);
    // findChild gives null when the name is absent or belongs to another kind of control, hence
    // the assertion before its use.
    auto* carrier = form->findChild<ui::DBRadioGroup*>("DBRadioGroupTPTRANSP");
    ASSERT_NE(carrier, nullptr);
    // Stays empty when no option is checked, which fails the comparison as well.
    std::string chosen;
    for (QRadioButton* b : carrier->findChildren<QRadioButton*>())
        if (b->isChecked()) chosen = b->text().toStdString();
    EXPECT_EQ(chosen, "0 - não informar") << "the issuer carries its own cargo";
}

// A note without volumes brings no weight: the save asks, and No leaves the weight to be typed.
TEST_F(ManifestWindow, AManifestWithoutWeightIsSavedOnlyWhenTheUserSaysSo) {
    Click(form->BTNINCLUSAO);
    const int note = SavedNote(2);
    // The volumes go before the note is picked, so that adding it to the manifest finds no weight
    // to bring.
    Exec("DELETE FROM NOTA_TRANSPVOLUME");
    // Stands in for the note search: the form receives this id as the user's choice.
    form->PickNote = [&] { return note; };
    Click(form->BTNINCLUSAONFEDESCARREGA);
    // Moves away from the documents' page, so that finding it in front after the save proves that
    // the save brought it back.
    form->PageControl1->setCurrentWidget(form->TabSheetEMISSAO);
    // assign drops any answer left over, so this No is the first one taken.
    dialogs.answers.assign({ui::MsgButton::No});
    Click(form->BTNGRAVAR);
    EXPECT_EQ(LastMessage(), "ATENÇÃO:\r\rPeso Bruto da Carga igual a ZERO!\r\rDeseja Continuar mesmo Assim ?");
    EXPECT_EQ(Page(), form->TabSheetNFE);
    auto* weight = form->findChild<ui::DBEdit*>("DBEditPESOBRUTO_CARGA");
    ASSERT_NE(weight, nullptr) << "the weight is typed in a box";
    EXPECT_EQ(QApplication::focusWidget(), weight);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM MANIFESTO"), "0");
    // The refused save keeps the manifest open for editing, so the user can go on from the weight
    // box.
    EXPECT_TRUE(form->Engine.IsEditing());

    // the weight typed over the zero is saved without a question
    QTest::keyClicks(weight, "1250,5");
    // If the weight were still questioned, this No would answer that and stop the save. The last
    // message shows that it went to the question on sending instead.
    dialogs.answers.assign({ui::MsgButton::No});
    Click(form->BTNGRAVAR);
    EXPECT_EQ(LastMessage(), "Confirma enviar ?");
    EXPECT_EQ(Scalar("SELECT PESOBRUTO_CARGA FROM MANIFESTO"), "1250,5");
}

TEST_F(ManifestWindow, TheCargoTypesReadAsCodeAndMeaningAndWriteTheirNumber) {
    auto* type = form->findChild<ui::DBComboBox*>("DBComboBoxPRODPRED_TIPO_CARGA");
    ASSERT_NE(type, nullptr);
    // Asserted, because the positions 4 and 10 are read below.
    ASSERT_EQ(type->count(), 11);
    EXPECT_EQ(type->itemText(0).toStdString(), "01 - Granel sólido");
    EXPECT_EQ(type->itemText(4).toStdString(), "05 - Carga Geral");
    EXPECT_EQ(type->itemText(10).toStdString(), "11 - Perigosa (carga geral)");
    // The value written is the plain number, not the shown code: the item at position 4 reads 05
    // and writes 5.
    EXPECT_EQ(type->ValueAt(4), "5");
    EXPECT_EQ(type->ValueAt(10), "11");
    Click(form->BTNINCLUSAO);
    EXPECT_EQ(type->currentText().toStdString(), "05 - Carga Geral") << "the new manifest's default shown";
}

TEST_F(ManifestWindow, DocumentsComeFromTheNoteSearchAndTheSavedManifestIsSentOnYes) {
    const int canoas = SavedNote(2), caxias = SavedNote(3);
    // One pick for each click below. The 0 stands for a search closed without a choice: three
    // clicks leave two documents.
    std::vector<int> picks{canoas, caxias, 0};
    form->PickNote = [&] {
        // front() needs a pick left in the list, so a test must not click more often than it has
        // supplied picks.
        const int id = picks.front();
        picks.erase(picks.begin());
        return id;
    };
    Click(form->BTNINCLUSAO);
    for (int i = 0; i < 3; ++i) Click(form->BTNINCLUSAONFEDESCARREGA);
    db::Query& m = form->Engine.QRYMANIFESTO;
    EXPECT_EQ(m.FieldByName("QTDE_NFE").AsInteger(), 2);
    ASSERT_TRUE(form->BTNEXCLUSAONFEDESCARREGA->isEnabled());

    // the first document leaves the grid at once, and the totals follow
    dialogs.answers.push_back(ui::MsgButton::Yes);
    // The first note picked goes and the second stays, so the 20.0 expected below is the value of
    // the remaining one alone.
    Click(form->BTNEXCLUSAONFEDESCARREGA);
    EXPECT_EQ(m.FieldByName("QTDE_NFE").AsInteger(), 1);
    EXPECT_DOUBLE_EQ(m.FieldByName("VALOR_CARGA").AsFloat(), 20.0);

    UseManifestAuthority();
    // The answer is built from the message received, so that it fits the manifest actually sent.
    authority->Script("MDFeRecepcaoSinc", [](const AuthorityRequest& r) {
        return AuthorityReply::Answer(test::SyncAnswer(r.message, 100, "Autorizado o uso do MDF-e"));
    });
    // saved, not sent
    dialogs.answers.assign({ui::MsgButton::No});
    Click(form->BTNGRAVAR);
    EXPECT_EQ(LastMessage(), "Confirma enviar ?");
    EXPECT_EQ(Page(), form->TabSheetEMISSAO);
    // The document removed before this first save does not count among the active rows.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM MANIFESTO_NFEDESCARREGA WHERE ATIVO = 'S'"), "1");
    // The authority was ready to answer, so the empty list is due to the No.
    EXPECT_TRUE(authority->Requests().empty());
    EXPECT_EQ(Enabled(), (Names{"BTNALTERACAO", "BTNCONSULTA", "BTNDICATIPOCARGA", "BTNEXCLUSAO", "BTNINCLUSAO", "BTNSAIR"}));

    // edited, a saved document removed and another added, saved again and sent: the number stays,
    // the answer is stored and printed
    const std::string number = Scalar("SELECT NUMERO FROM MANIFESTO");
    Click(form->BTNALTERACAO);
    picks = {canoas};
    Click(form->BTNINCLUSAONFEDESCARREGA);
    db::Query& documents = form->Engine.QRYMANIFESTO_NFEDESCARREGA;
    // The removal acts on the current row, so the query is first placed on the document saved
    // earlier.
    ASSERT_TRUE(documents.Locate("ID_NOTA", {db::Value(int64_t(caxias))}));
    // RecNo counts from 1 and the grid's rows from 0. The position is taken before the removal,
    // while the query still stands on that document.
    const int saved = documents.RecNo() - 1;
    dialogs.answers.push_back(ui::MsgButton::Yes);
    Click(form->BTNEXCLUSAONFEDESCARREGA);
    EXPECT_TRUE(form->DBGridNFEDESCARREGA->isRowHidden(saved)) << "a removed row leaves the grid";
    EXPECT_EQ(m.FieldByName("QTDE_NFE").AsInteger(), 1);
    // Answers are taken in order: the Yes is for sending, the two No for what is asked after it.
    dialogs.answers.assign({ui::MsgButton::Yes, ui::MsgButton::No, ui::MsgButton::No});
    Click(form->BTNGRAVAR);
    EXPECT_EQ(Scalar("SELECT NUMERO FROM MANIFESTO"), number);
    EXPECT_EQ(Scalar("SELECT NPROT FROM MANIFESTO"), test::kProt);
    // The earlier document is no longer active, and the one added in its place is.
    EXPECT_EQ(Scalar("SELECT ID_NOTA FROM MANIFESTO_NFEDESCARREGA WHERE ATIVO = 'S'"), std::to_string(canoas));
    EXPECT_EQ(previews.shown.size(), 1u);
    for (const AuthorityRequest& r : authority->Requests()) EXPECT_TRUE(r.problems.empty()) << r.Problems();

    // The button stays enabled after the authorisation, as Click requires; the refusal comes when
    // it is pressed.
    Click(form->BTNALTERACAO);
    EXPECT_EQ(LastMessage(), "Não pode Alterar pois o Manifesto já foi Autorizado!");
    EXPECT_FALSE(form->Engine.IsEditing());
}

TEST_F(ManifestWindow, AFailedSendsStatusWindowGoesWithTheForm) {
    const int canoas = SavedNote(2);
    form->PickNote = [&] { return canoas; };
    Click(form->BTNINCLUSAO);
    Click(form->BTNINCLUSAONFEDESCARREGA);
    UseManifestAuthority();
    // The connection is dropped without an answer, so the send ends as a communication failure and
    // not as a rejection.
    authority->Script("MDFeRecepcaoSinc", [](const AuthorityRequest&) { return AuthorityReply::Dropped(); });
    // saved and sent; the communication fails and the user does not try again
    dialogs.answers.assign({ui::MsgButton::Yes, ui::MsgButton::No});
    Click(form->BTNGRAVAR);
    // rfind with position 0 matches only at the start, so this asks whether the message begins
    // with the text.
    EXPECT_EQ(LastMessage().rfind("Foi detectado Erro de COMUNICAÇÃO", 0), 0u) << LastMessage();
    // The status window is reached through dfe and not through the form, so the reference can
    // still be asked after the form is closed.
    registry::TFormStatus1& status = dfe->FormStatus1();
    ASSERT_TRUE(status.isVisible());
    EXPECT_EQ(status.lblStatus->text().toStdString(), "Enviando Manifesto");
    // the form's own status line says the send failed, at which step and why, on one line
    const std::string why = status.MemoResposta->toPlainText().simplified().toStdString();
    // simplified() has turned the line breaks into single blanks, which lets the same text be
    // compared with the one-line label below.
    EXPECT_EQ(why.rfind("Falha na comunicação com o servidor", 0), 0u) << why;
    EXPECT_EQ(form->LabelSTATUS_ENVIO->text().toStdString(), "Falha no envio (Enviando Manifesto): " + why);
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheetEMISSAO);
    // The manifest was saved before the send failed, so nothing is being edited and the window can
    // close, taking the status window with it.
    Click(form->BTNSAIR);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(status.isVisible());
}

TEST_F(ManifestWindow, TheSearchLoadsTheChosenManifest) {
    // Saved through another engine than the form's own, so the form can know the manifest only by
    // loading it.
    SavedManifest({SavedNote(2)});
    const int id = engine58->ManifestId();
    // Starts at a value that is no series id, so a search never asked for shows up in the
    // comparison.
    int askedSeries = -1;
    form->PickManifest = [&](int series) {
        askedSeries = series;
        return id;
    };
    Click(form->BTNCONSULTA);
    EXPECT_EQ(askedSeries, 2);
    EXPECT_EQ(form->Engine.ManifestId(), id);
    EXPECT_EQ(form->Engine.QRYMANIFESTO_NFEDESCARREGA.FieldByName("CALC_NOME_MUNICIPIO").AsString(), "CANOAS");
    EXPECT_TRUE(form->BTNALTERACAO->isEnabled());
}

}  // namespace
}  // namespace qk
