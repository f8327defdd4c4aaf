// The manifest search: its filters on the embedded database, the checks of
// the event actions, and the consult, events and preview against the
// stand-in authority over HTTPS.

#include <gtest/gtest.h>
#include "platform/ui/DBGrid.h"
#include <QFontMetrics>
#include <QApplication>

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ManifestFixture.h"
#include "manifest/FormSelecionaManifesto.h"
#include "platform/ui/DateEdit.h"
#include "platform/report/Output.h"
#include "registry/FormStatus1.h"
#include "support/PdfTools.h"

#include <QSpinBox>

namespace qk {
namespace {

using manifest::TFormSelecionaManifesto;
using test::AuthorityReply;
using test::AuthorityRequest;

// Differs from test::kProt, so a test can tell whether the protocol stored is the authorisation's
// or the event's. EventAnswer uses the same number.
constexpr const char* kEventProt = "943240000099999";

// The consult of a manifest the authority holds cancelled (101) or closed
// (132): the authorisation's protocol and the event's own.
std::string EventConsultAnswer(const std::string& key, int cStat, const char* eventCode) {
    const std::string reason = cStat == 101 ? "Cancelamento de MDF-e homologado" : "Encerramento de MDF-e homologado";
    // Three codes travel in this answer: the outer cStat (101 or 132) is the manifest's present
    // situation, the one in infProt stays 100 for the original authorisation, and the event's own
    // is 135. Code that reads the wrong level would take a cancelled manifest for an authorised
    // one.
    return "<retConsSitMDFe xmlns=\"" + test::kNs + "\" versao=\"3.00\"><tpAmb>2</tpAmb><verAplic>RS202401</verAplic>"
           "<cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" + reason + "</xMotivo><cUF>43</cUF>"
           "<protMDFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb><verAplic>RS202401</verAplic><chMDFe>" + key +
           "</chMDFe><dhRecbto>2026-12-15T10:20:30-03:00</dhRecbto><nProt>" + test::kProt +
           "</nProt><digVal>abc=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo></infProt>"
           "</protMDFe><procEventoMDFe versao=\"3.00\"><retEventoMDFe versao=\"3.00\"><infEvento><tpAmb>2</tpAmb>"
           "<verAplic>RS202401</verAplic><cOrgao>43</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado "
           "a MDF-e</xMotivo><chMDFe>" + key + "</chMDFe><tpEvento>" + eventCode + "</tpEvento><xEvento>Evento"
           "</xEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>2026-12-16T09:00:00-03:00</dhRegEvento><nProt>" +
           kEventProt + "</nProt></infEvento></retEventoMDFe></procEventoMDFe></retConsSitMDFe>";
}

// Adds to the manifest fixture an authorised manifest, the dialog opened on it, and a count of
// requests that starts after the authorisation, so that the tests can state what an action sent
// and not what the preparation did.
struct ManifestSearch : test::Manifests {
    // A manifest of the series sent and authorised, its XML in the XML folder.
    int AuthorisedManifest() {
        // The authority's addresses and certificate must be in place before the manifest is built
        // and sent.
        UseManifestAuthority();
        SavedManifest({SavedNote(2)});
        const int id = engine58->ManifestId();
        // The answer is made when the request arrives, because the key and digest it repeats do
        // not exist before the manifest is built and signed.
        authority->Script("MDFeRecepcaoSinc", [](const AuthorityRequest& r) {
            return AuthorityReply::Answer(test::SyncAnswer(r.message, 100, "Autorizado o uso do MDF-e"));
        });
        engine58->BuildMDFe();
        dfe->SaveMDFeXml();
        engine58->SendMDFe(id);
        // Checks the preparation itself: without a stored protocol the actions under test would
        // refuse the manifest for another reason.
        EXPECT_EQ(Scalar("SELECT NPROT FROM MANIFESTO WHERE ID = " + std::to_string(id)), test::kProt);
        // Drops the previews shown so far and marks the request count, so the tests see only what
        // comes after the authorisation.
        previews.shown.clear();
        sent = authority->Requests().size();
        return id;
    }
    // The dialog of series 2 in that mode, on that manifest.
    std::unique_ptr<TFormSelecionaManifesto> Opened(int mode, int manifestId) {
        // The mode decides what the action button offers: 0 cancels, 1 closes, 3 adds a driver,
        // and 2 hides it. The search then fills the list and Locate puts it on the manifest, which
        // is the row the actions work on. Locate is checked with EXPECT because ASSERT cannot be
        // used in a function that returns a value.
        auto form = std::make_unique<TFormSelecionaManifesto>(2);
        form->SetActionMode(mode);
        form->BTNBUSCAClick();
        EXPECT_TRUE(form->QRY.Locate("ID", {db::Value(int64_t(manifestId))}));
        return form;
    }
    std::string Row(int id, const char* column) {
        return Scalar("SELECT " + std::string(column) + " FROM MANIFESTO WHERE ID = " + std::to_string(id));
    }
    // The requests since the manifest was authorised.
    std::vector<AuthorityRequest> NewRequests() const {
        std::vector<AuthorityRequest> all = authority->Requests();
        // The start is held to the size of the list, so a shorter list than the mark gives an
        // empty result and not a range past its end.
        return {all.begin() + std::min(sent, all.size()), all.end()};
    }
    int Requests(const std::string& service) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const AuthorityRequest& r : NewRequests()) n += r.service == service;
        return n;
    }
    // How many requests had been received when counting began. A test may move it forward to count
    // afresh, as the consult test does after each case.
    std::size_t sent = 0;
    std::string Status() const { return dfe->FormStatus1().lblStatus->text().toStdString(); }
    // A later call replaces the answers of an earlier one, which lets a test go from 136 to 135 on
    // the same manifest. The consult answers that the manifest is authorised, whatever the cStat.
    void AnswerEvents(int cStat) {
        authority->Script("MDFeConsulta", [](const AuthorityRequest& r) {
            return AuthorityReply::Answer(test::ConsultAnswer(test::TextOf(r.message, "chMDFe"), "abc="));
        });
        // The code is captured by value because the script runs after this function has returned.
        authority->Script("MDFeRecepcaoEvento", [cStat](const AuthorityRequest& r) {
            return AuthorityReply::Answer(test::EventAnswer(r.message, cStat));
        });
    }
};

TEST_F(ManifestSearch, NumbersDatesAndTheSeriesNarrowTheList) {
    // The third field is the number and the second the series number, not the series ID: the
    // dialog opened on series ID 2 lists the rows with SERIE 1. Row 6 has number 10 in series 2,
    // so a search that ignored the series would show 10 twice.
    for (const auto& [id, series, number, date] :
         std::vector<std::tuple<int, int, int, const char*>>{{1, 1, 9, "2026-12-01"}, {2, 1, 10, "2026-12-02"},
                                                             {3, 1, 11, "2026-12-02"}, {4, 1, 12, "2026-12-03"},
                                                             {5, 1, 13, "2026-12-04"}, {6, 2, 10, "2026-12-02"}})
        Exec("INSERT INTO MANIFESTO (ID, DATA_CADASTRO, ATIVO, SERIE, NUMERO, MODAL, DATA_EMISSAO, HORA_EMISSAO, "
             "TPEMIT, TPEMIS, UFINI, UFFIM, QTDE_CTE, QTDE_NFE, QTDE_MDFE, VALOR_CARGA, PESOBRUTO_CARGA, UNID_CARGA, "
             "DATA_INIVIAGEM, SITUACAO) VALUES (" + std::to_string(id) + ", '2026-12-01 10:00', 'S', " +
             std::to_string(series) + ", " + std::to_string(number) + ", 1, '" + date + "', '10:00', 2, 1, 'RS', "
             "'RS', 0, 1, 0, 10, 1, '01', '" + date + "', 'N')");
    // Number 13 becomes inactive and must not appear in any of the searches below.
    Exec("UPDATE MANIFESTO SET ATIVO = 'N' WHERE ID = 5");

    // Zero stands for a number not filled in and an empty text for a date not filled in; the
    // numbers are expected in the order of the list.
    struct Case {
        int first, last;
        const char* from;
        const char* to;
        std::vector<int> numbers;
    };
    // A first value alone means exactly that value, not "from there on": 10 with no last gives
    // only 10, and 02/12 with no end gives only that day's 11 and 10. Reversed limits give an
    // empty list. The last case shows that both filters apply together: 11 to 12 on 03/12 leaves
    // only 12.
    const Case cases[] = {
        {0, 0, "", "", {12, 11, 10, 9}},
        {10, 0, "", "", {10}},
        {10, 10, "", "", {10}},
        {10, 12, "", "", {12, 11, 10}},
        {10, 5, "", "", {}},
        {0, 0, "02/12/2026", "", {11, 10}},
        {0, 0, "02/12/2026", "02/12/2026", {11, 10}},
        {0, 0, "02/12/2026", "03/12/2026", {12, 11, 10}},
        {0, 0, "03/12/2026", "01/12/2026", {}},
        {11, 12, "03/12/2026", "", {12}},
    };
    TFormSelecionaManifesto form(2);
    EXPECT_FALSE(form.BTNCONSULTARDOCUMENTOWS->isHidden());
    // columns named as words, the title never cut
    EXPECT_EQ(form.DBGrid1->Columns()[0].Title, "Série");
    EXPECT_EQ(form.DBGrid1->Columns()[1].Title, "Número");
    // The window may not be made narrower than its title's text in the application font.
    EXPECT_GT(form.minimumWidth(), QFontMetrics(QApplication::font()).horizontalAdvance(form.windowTitle()));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last) + " " + c.from + ".." + c.to);
        form.SpinEditNUMINI->setValue(c.first);
        form.SpinEditNUMFIM->setValue(c.last);
        form.DateEditINI->setText(c.from);
        form.DateEditFIM->setText(c.to);
        form.BTNBUSCAClick();
        std::vector<int> numbers;
        // Rows are read in list order, so the comparison also proves that the highest number comes
        // first.
        for (form.QRY.First(); !form.QRY.Eof(); form.QRY.Next())
            numbers.push_back(form.QRY.FieldByName("NUMERO").AsInteger());
        EXPECT_EQ(numbers, c.numbers);
    }
    // Number 12 is row 4. Its SITUACAO is 'N' throughout; only the missing or present protocol
    // changes the text from "Não enviado" to "Normal".
    ASSERT_TRUE(form.QRY.Locate("NUMERO", {db::Value(int64_t(12))}));
    EXPECT_EQ(form.QRY.FieldByName("CALC_SITUACAO").AsString(), "Não enviado") << "no protocol: never sent";
    Exec("UPDATE MANIFESTO SET NPROT = '958260000000001' WHERE ID = 4");
    // The list is searched again because the update was made outside the form's query.
    form.BTNBUSCAClick();
    ASSERT_TRUE(form.QRY.Locate("NUMERO", {db::Value(int64_t(12))}));
    EXPECT_EQ(form.QRY.FieldByName("CALC_SITUACAO").AsString(), "Normal");
    Exec("UPDATE MANIFESTO SET NPROT = NULL WHERE ID = 4");

    // without a series: every series, and no consult
    TFormSelecionaManifesto loose(0);
    EXPECT_TRUE(loose.BTNCONSULTARDOCUMENTOWS->isHidden());
    loose.BTNBUSCAClick();
    // Six rows less the inactive one, with both series included.
    EXPECT_EQ(loose.QRY.RecordCount(), 5);
    // Hiding the button is not the only guard: its handler refuses by itself when called without a
    // series.
    EXPECT_EQ(Failure([&] { loose.BTNCONSULTARDOCUMENTOWSClick(); }), "Consulta Desativada neste momento!");
}

TEST_F(ManifestSearch, TheActionsRefuseAManifestWithoutProtocolOrAlreadyEnded) {
    TFormSelecionaManifesto form(2);
    form.SetActionMode(0);
    EXPECT_TRUE(form.BTNSELECIONAR->isHidden());
    EXPECT_EQ(form.BTNCANCELAR->text().toStdString(), "Sair");
    EXPECT_EQ(form.BTNACAOMDFE->text().toStdString(), "Cancelar MDF-e");
    // No manifest exists yet, so the list is empty and there is no current row. The three event
    // actions then report a missing protocol, while the consult and the preview ask for a
    // selection.
    form.BTNBUSCAClick();
    const char* const none = "O Manifesto selecionado NÃO possui Protocolo de Autorização!";
    EXPECT_EQ(Failure([&] { form.CancelManifest(); }), none);
    EXPECT_EQ(Failure([&] { form.CloseManifest(); }), none);
    EXPECT_EQ(Failure([&] { form.AddDriver(); }), none);
    EXPECT_EQ(Failure([&] { form.BTNCONSULTARDOCUMENTOWSClick(); }), "Selecione um Manifesto !");
    EXPECT_EQ(Failure([&] { form.BTNPREVIEWMDFEClick(); }), "Selecione um Manifesto!");

    const int id = AuthorisedManifest();
    for (const auto& [situation, message] : {std::pair{"C", "O Manifesto selecionado Está Cancelado !"},
                                             std::pair{"E", "O Manifesto selecionado Está Encerrado !"}}) {
        // The update has no condition because this is the only manifest. The dialog is opened
        // after it, so its query reads the new situation.
        Exec(std::string("UPDATE MANIFESTO SET SITUACAO = '") + situation + "'");
        auto opened = Opened(1, id);
        EXPECT_EQ(Failure([&] { opened->CloseManifest(); }), message);
        // The dialog is in closing mode, yet cancelling is refused too: the check belongs to the
        // action and does not depend on the mode.
        EXPECT_EQ(Failure([&] { opened->CancelManifest(); }), message);
    }
    // The refusals come before any contact with the authority.
    EXPECT_TRUE(NewRequests().empty());
}

TEST_F(ManifestSearch, ACancellationNeedsFifteenCharactersAndMarksTheManifest) {
    const int id = AuthorisedManifest();
    AnswerEvents(135);
    auto form = Opened(0, id);
    std::string reason;
    // Replaces the input box. The lambda holds reason by reference, so each step below only
    // changes that variable; returning true means the user confirmed.
    form->InputQuery = [&](const std::string&, const std::string& prompt, std::string& value) {
        EXPECT_EQ(prompt, "Informe o Motivo / Justificativa do Cancelamento:\r\nNo mínimo 15 (QUINZE) caracteres.");
        value = reason;
        return true;
    };
    reason = "   Carga errada 1   ";  // 14 characters once trimmed
    EXPECT_EQ(Failure([&] { form->CancelManifest(); }),
              "Motivo / Justitificativa deve ter mais de 15 (QUINZE) caracteres!");
    // One character over the limit of 255.
    reason = std::string(256, 'a');
    EXPECT_EQ(Failure([&] { form->CancelManifest(); }), "Motivo / Justitificativa NÃO pode ter mais de 255 caracteres!");
    EXPECT_TRUE(NewRequests().empty());

    // an event the authority registers without linking it changes nothing
    AnswerEvents(136);
    // In UTF-8 this text takes 17 bytes once trimmed, as ç and ã have two each, but 15 characters.
    // Exactly 15 is enough.
    reason = " Devolução total ";  // 15 characters, accents counted as one
    EXPECT_EQ(Failure([&] { form->CancelManifest(); }), "");
    EXPECT_EQ(Row(id, "SITUACAO"), "N");

    AnswerEvents(135);
    EXPECT_EQ(Failure([&] { form->CancelManifest(); }), "");
    EXPECT_EQ(Row(id, "SITUACAO"), "C");
    // The row keeps the trimmed reason with its accents; only the text sent loses them.
    EXPECT_EQ(Row(id, "CANCELA_MOTIVO"), "Devolução total");
    // The event's protocol does not replace the authorisation's.
    EXPECT_EQ(Row(id, "NPROT"), test::kProt);
    EXPECT_EQ(Status(), "Evento registrado e vinculado a MDF-e");
    // After the event the list is read again and stays on the same manifest, now shown as
    // cancelled.
    EXPECT_EQ(form->QRY.FieldByName("ID").AsInteger(), id);
    EXPECT_EQ(form->QRY.FieldByName("CALC_SITUACAO").AsString(), "Cancelado");
    std::vector<std::string> events;
    // Covers the requests of both confirmed attempts, so two events are expected: the one answered
    // 136 was sent as well, although it changed nothing here.
    for (const AuthorityRequest& r : NewRequests()) {
        EXPECT_TRUE(r.problems.empty()) << r.Problems();
        if (r.service == "MDFeRecepcaoEvento") events.push_back(test::TextOf(r.message, "xJust"));
    }
    // the authority receives the text without accents
    EXPECT_EQ(events, (std::vector<std::string>{"Devolucao total", "Devolucao total"}));

    // a cancelled box ends without a word
    form->InputQuery = [](const std::string&, const std::string&, std::string&) { return false; };
    // Back to 'N' and searched again; otherwise the action would stop at "Está Cancelado" and
    // never reach the input box.
    Exec("UPDATE MANIFESTO SET SITUACAO = 'N'");
    form->BTNBUSCAClick();
    const std::size_t before = authority->Requests().size();
    EXPECT_EQ(Failure([&] { form->CancelManifest(); }), "");
    EXPECT_EQ(authority->Requests().size(), before);
}

TEST_F(ManifestSearch, ClosingStoresTheCityAndAnAddedDriverIsReportedAsRegistered) {
    const int id = AuthorisedManifest();
    AnswerEvents(135);
    auto form = Opened(1, id);
    EXPECT_EQ(form->BTNACAOMDFE->text().toStdString(), "Encerrar MDF-e");
    // An empty City is what the picker gives when the user chooses none.
    form->PickClosingCity = [] { return TFormSelecionaManifesto::City{}; };
    form->CloseManifest();
    EXPECT_EQ(Requests("MDFeRecepcaoEvento"), 0) << "no city, no event";
    // The pair is the city's ID and its country's, stored in ENCERRA_ID_CIDADE and
    // ENCERRA_ID_PAIS.
    form->PickClosingCity = [] { return TFormSelecionaManifesto::City{4304606, 1058}; };
    form->CloseManifest();
    EXPECT_EQ(Row(id, "SITUACAO"), "E");
    EXPECT_EQ(Row(id, "ENCERRA_ID_CIDADE"), "4304606");
    EXPECT_EQ(Row(id, "ENCERRA_ID_PAIS"), "1058");
    EXPECT_EQ(Status(), "Evento registrado e vinculado a MDF-e");

    // Reopens the manifest in the database before the next dialog reads it, so the driver is added
    // to one that is not closed.
    Exec("UPDATE MANIFESTO SET SITUACAO = 'N'");
    auto drivers = Opened(3, id);
    EXPECT_EQ(drivers->BTNACAOMDFE->text().toStdString(), "Incluir Condutor");
    drivers->PickNaturalPerson = [] { return 2; };  // a company
    EXPECT_EQ(Failure([&] { drivers->AddDriver(); }), "Deve selecionar Pessoa Física!");
    drivers->PickNaturalPerson = [] { return 4; };
    dfe->HideStatus();
    drivers->AddDriver();
    EXPECT_EQ(Status(), "Evento registrado e vinculado a MDF-e");
    for (const std::string& text : dialogs.Texts()) EXPECT_EQ(text.find("acho que"), std::string::npos) << text;
    // The event must be the last request that AddDriver sends, since the driver's name and CPF are
    // looked for in it.
    const AuthorityRequest last = authority->Requests().back();
    EXPECT_EQ(test::TextOf(last.message, "xNome"), "JOAO MOTORISTA");
    EXPECT_EQ(test::TextOf(last.message, "CPF"), "52998224725");
    // Person 4 is an automatic driver, so saving the manifest already stored one row for this CPF.
    // Adding the same person by event must not insert a second.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM MANIFESTO_CONDUTOR WHERE CPF = '52998224725' AND ID_MANIFESTO = " +
                     std::to_string(id)),
              "1")
        << "only the driver saved with the manifest";
}

// A consult that finds the manifest cancelled or closed at the authority
// ends its situation here, and the protocol kept is the authorisation's.
TEST_F(ManifestSearch, AConsultStoresTheSituationTheAuthorityHolds) {
    const int id = AuthorisedManifest();
    struct Case {
        int cStat;
        const char* event;
        const char* situation;
    };
    // Each case ties the code of the consult to its event type and to the situation expected: 101
    // with 110111 gives 'C', 132 with 110112 gives 'E'.
    for (const Case c : {Case{101, "110111", "C"}, Case{132, "110112", "E"}}) {
        SCOPED_TRACE(c.cStat);
        // The first case leaves the manifest at 'C'; without this the second would not start from
        // an open one.
        Exec("UPDATE MANIFESTO SET SITUACAO = 'N'");
        // The case is copied into the script, because the loop variable ends with each turn while
        // the authority keeps the script.
        authority->Script("MDFeConsulta", [c](const AuthorityRequest& r) {
            return AuthorityReply::Answer(EventConsultAnswer(test::TextOf(r.message, "chMDFe"), c.cStat, c.event));
        });
        auto form = Opened(2, id);
        EXPECT_TRUE(form->BTNACAOMDFE->isHidden());
        // the manifest has its protocol: No to the question asks nothing
        dialogs.answers.assign({ui::MsgButton::No});
        form->BTNCONSULTARDOCUMENTOWSClick();
        EXPECT_EQ(Requests("MDFeConsulta"), 0);
        dialogs.answers.assign({ui::MsgButton::Yes});
        form->BTNCONSULTARDOCUMENTOWSClick();
        EXPECT_EQ(Row(id, "SITUACAO"), c.situation);
        EXPECT_EQ(Row(id, "NPROT"), test::kProt);
        // The code kept is the outer one, 101 or 132, and not the 100 inside the authorisation's
        // protocol.
        EXPECT_EQ(Row(id, "CSTAT"), std::to_string(c.cStat));
        EXPECT_NE(Row(id, "ARQ_XML").find("<mdfeProc"), std::string::npos) << "the stored processed XML stays";
        // The status names the event's protocol even though NPROT still holds the authorisation's.
        EXPECT_EQ(Status(), "Gravando Protocolo " + std::string(kEventProt));
        EXPECT_EQ(form->QRY.FieldByName("ID").AsInteger(), id);
        // Moves the mark so that the next case again counts its consults from zero.
        sent = authority->Requests().size();
    }
}

// Puts each text drawn on its own line, page after page. A phrase is therefore found only if it
// was drawn as a single text.
std::string PagesText(const report::PreparedReport& r) {
    std::string all;
    for (const auto& page : r.pages)
        for (const auto& t : page.texts) all += t.text + "\n";
    return all;
}

TEST_F(ManifestSearch, ThePreviewPrintsTheStoredXmlOrAManifestNeverAuthorisedMarkedAsNotSent) {
    const int id = AuthorisedManifest();
    auto form = Opened(2, id);
    form->BTNPREVIEWMDFEClick();
    ASSERT_EQ(previews.shown.size(), 1u);
    // The preview loads the manifest into the shared component and must empty it again, or the
    // next send would find it there.
    EXPECT_EQ(dfe->QkMDFe1.Manifestos().Count(), 0);
    EXPECT_EQ(PagesText(previews.shown[0]).find("NÃO ENVIADO"), std::string::npos);

    // saved and never authorised: its DAMDFE from its rows, said not to be sent
    Exec("UPDATE MANIFESTO SET ARQ_XML = NULL, NPROT = NULL, CSTAT = NULL");
    // The new search rereads the row, and Locate must follow it because the list was filled again.
    form->BTNBUSCAClick();
    ASSERT_TRUE(form->QRY.Locate("ID", {db::Value(int64_t(id))}));
    form->BTNPREVIEWMDFEClick();
    ASSERT_EQ(previews.shown.size(), 2u);
    EXPECT_NE(PagesText(previews.shown[1]).find("MDF-E NÃO ENVIADO PARA SEFAZ"), std::string::npos)
        << PagesText(previews.shown[1]);
    // its QR code is the one its XML carries: this manifest's key in the environment it was sent to
    const std::filesystem::path pdf = dir / "damdfe_nao_enviado.pdf";
    // The QR code is read back from a real PDF, which proves that it can be scanned and not just
    // that its text was passed on.
    report::SavePDF(previews.shown[1], pdf.string());
    const std::vector<std::string> codes = test::PdfBarcodes(pdf, 1, 300);
    const std::string qr = "QR-Code:";
    // Each code read starts with its kind, so the prefix picks the QR code out of any other bar
    // codes on the page.
    const auto drawn = std::find_if(codes.begin(), codes.end(), [&](const std::string& c) { return c.starts_with(qr); });
    ASSERT_NE(drawn, codes.end()) << "no QR code on the DAMDFE";
    // The address must hold this manifest's key followed by tpAmb=2, the homologation environment
    // set for the component.
    EXPECT_NE(drawn->find("?chMDFe=" + Row(id, "CHAVE") + "&tpAmb=2"), std::string::npos) << *drawn;
    EXPECT_EQ(dfe->QkMDFe1.Manifestos().Count(), 0) << "nothing lingers for the next send";
    EXPECT_EQ(authority->Requests().size(), sent) << "a preview sends nothing";

    // a search of every series cannot tell which series builds it: it says where to preview it
    TFormSelecionaManifesto loose(0);
    loose.BTNBUSCAClick();
    ASSERT_TRUE(loose.QRY.Locate("ID", {db::Value(int64_t(id))}));
    // Only part of the message is compared, so its other words may change without breaking the
    // test.
    EXPECT_NE(Failure([&] { loose.BTNPREVIEWMDFEClick(); }).find("ainda NÃO foi autorizado"), std::string::npos);
}

}  // namespace
}  // namespace qk
