// A saved note sent to the stand-in authority over HTTPS with the client
// certificate, followed to its protocol, and what the protocol leaves in the
// database: the processed XML, the accounts and the stock movements.

#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "dfe/nfecomponent/NotasFiscais.h"
#include "platform/ini/IniFile.h"
#include "invoicing/DuePostings.h"
#include "invoicing/NoteFixture.h"
#include "platform/report/Output.h"
#include "registry/FormStatus1.h"
#include "support/AuthorityLedger.h"
#include "support/TestCertificates.h"
#include "support/StandInAuthority.h"

using namespace qk;

namespace {

// Each test saves a note, sends it and compares the database with the ledger, which acts as the
// authority's own record of what it authorised. A test changes the ledger before sending to obtain
// a denial, a rejection or a lost answer.
struct NoteSend : test::NoteFixture {
    void SetUp() override {
        NoteFixture::SetUp();
        UseSendingAuthority();
        report::SetPreviewPort(&prints);
        AddConsumer();
    }
    // The port is cleared before this object goes, as it points to a member of it, and the ledger
    // is released ahead of the base fixture's own clean-up.
    void TearDown() override {
        report::SetPreviewPort(nullptr);
        ledger.reset();
        NoteFixture::TearDown();
    }

    // The key of the note the engine has loaded, not of a given ID, so it must be read before
    // another note is saved or loaded.
    std::string Key() { return engine->QRYNOTA.FieldByName("NFE_CHAVE").AsString(); }
    std::string Column(int id, const std::string& column) {
        return Scalar("SELECT " + column + " FROM NOTA WHERE ID = " + std::to_string(id));
    }
    // Takes what follows FROM, a table alone or with its condition, so one helper serves both
    // whole-table and per-note counts.
    int Count(const std::string& sql) { return std::stoi(Scalar("SELECT COUNT(*) FROM " + sql)); }

    // Keeps the count of all prints but the text of the last one only, with a line break after
    // each piece so that two neighbours cannot run together and match a search by accident.
    struct Prints : report::PreviewPort {
        void Show(report::PreparedReport& r) override {
            ++count;
            texts.clear();
            for (const auto& page : r.pages)
                for (const std::string& t : page.Texts()) texts += t + "\n";
        }
        int count = 0;
        std::string texts;  // of the last one
    } prints;
};

}  // namespace

TEST_F(NoteSend, AReceiptFollowedToItsProtocolStoresTheSignedProcessedNote) {
    ledger->PollsInProcess = 1;
    const int id = SavedNote();
    engine->SendNote(id);
    // If a dialog did appear, the status line and the answer shown in the window are printed with
    // the failure, which tells at once what the authority replied.
    EXPECT_TRUE(dialogs.shown.empty()) << dfe->FormStatus1().lblStatus->text().toStdString() << "\n" << dfe->FormStatus1().MemoResposta->toPlainText().toStdString();
    EXPECT_EQ(Column(id, "NFE_PROTOCOLO"), ledger->ProtocolOf(Key()));
    EXPECT_EQ(Column(id, "NFE_CSTAT"), "100");
    EXPECT_EQ(Column(id, "SITUACAO"), "N");
    EXPECT_EQ(prints.count, 1);
    for (const auto& r : authority->Requests()) EXPECT_EQ(r.Problems(), "") << r.service;

    const std::string xml = Column(id, "NFE_XML");
    ExpectSchemaValidAndSigned(xml);

    // one receivable per instalment, one exit per item, the month's balances rebuilt
    EXPECT_EQ(Count("CONTA WHERE ID_NOTA = " + std::to_string(id) + " AND PR = 'R' AND ATIVO = 'S'"), 2);
    EXPECT_EQ(Count("ESTOQUE_MOVIMENTO WHERE ATIVO = 'S' AND ES = 'S'"), 2);
    // Both items of the note have a balance row, one each.
    EXPECT_EQ(Count("ESTOQUE_SALDO WHERE ID_ITEM IN (1, 2)"), 2);
    // posting again changes values, not the number of rows
    engine->PostAuthorizedNote(id, 100, "Autorizado o uso da NF-e", Column(id, "NFE_PROTOCOLO"), "2026-12-15 10:20",
                               xml);
    // Without the PR condition used above, so an extra account of any other kind would be noticed
    // too.
    EXPECT_EQ(Count("CONTA WHERE ID_NOTA = " + std::to_string(id) + " AND ATIVO = 'S'"), 2);
    EXPECT_EQ(Count("ESTOQUE_MOVIMENTO WHERE ATIVO = 'S'"), 2);
}

// hung up after the request rather than timed out: a short time-out would
// also lose the consultation on a loaded machine
TEST_F(NoteSend, AnAnswerLostOnTheLineIsRecoveredByConsultation) {
    // The authority does authorise the note and only its answer is lost. Sending it again would be
    // wrong, so the Yes given here has to lead to a consultation.
    ledger->DropFirstAnswer = true;
    dialogs.answers = {ui::MsgButton::Yes};
    const int id = SavedNote();
    engine->SendNote(id);
    // Exactly one question: the consultation settles the matter, and nothing further is asked.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "ATENÇÃO");
    EXPECT_EQ(ledger->Authorisations(), 1);
    int consultations = 0;
    // The comparison adds 1 for a consultation and 0 for any other request.
    for (const auto& r : authority->Requests()) consultations += r.service == "NFeConsultaProtocolo4";
    EXPECT_EQ(consultations, 1);
    EXPECT_EQ(Column(id, "NFE_PROTOCOLO"), ledger->ProtocolOf(Key()));
    // The recovered protocol goes through the same postings as a direct one, so both instalments
    // have their account.
    EXPECT_EQ(Count("CONTA WHERE ID_NOTA = " + std::to_string(id)), 2);
}

TEST_F(NoteSend, DenialsAreStoredWithoutAccountsStockOrPrintAndRejectionsStayUnauthorised) {
    // Every code gets a note of its own, and the ledger is told the outcome before that note is
    // sent.
    for (int cStat : {110, 301, 302}) {
        ledger->Next = {cStat, "Uso Denegado"};
        const int id = SavedNote();
        engine->SendNote(id);
        EXPECT_EQ(Column(id, "SITUACAO"), "D") << cStat;
        EXPECT_EQ(Column(id, "NFE_CSTAT"), std::to_string(cStat));
        // A denial has a protocol and a stored XML just as an authorisation does. What sets it
        // apart is the situation D and the absence of postings.
        EXPECT_EQ(Column(id, "NFE_PROTOCOLO"), ledger->ProtocolOf(Key()));
        EXPECT_NE(Column(id, "NFE_XML"), "");
    }
    // Whole tables are counted, so a row left by any of the three notes would show.
    EXPECT_EQ(Count("CONTA"), 0);
    EXPECT_EQ(Count("ESTOQUE_MOVIMENTO"), 0);
    EXPECT_EQ(prints.count, 0);

    // A rejection gives no protocol and leaves the situation at N, unlike a denial, so the note is
    // not marked as finished.
    ledger->Next = {225, "Rejeição: Falha no Schema XML da NFe"};
    const int id = SavedNote();
    engine->SendNote(id);
    EXPECT_EQ(Column(id, "NFE_PROTOCOLO"), "");
    EXPECT_EQ(Column(id, "SITUACAO"), "N");
    EXPECT_EQ(Count("CONTA"), 0);
    EXPECT_EQ(dfe->FormStatus1().lblStatus->text().toStdString(), "Rejeição: Falha no Schema XML da NFe");
}

// The engine reports each step of the exchange through the status port, in
// the order the exchange takes; an authorised note's window goes at the end.
TEST_F(NoteSend, EachStepOfTheExchangeIsReportedInOrder) {
    const std::string rejection = "Rejeição: Falha no Schema XML da NFe";
    struct Case {
        int cStat;  // 0: the ledger's authorisation
        const char* reason;
        // Holds only what follows the protocol's step. The steps before it are the same for all
        // cases, and the rejection, which has no protocol, is handled in the loop.
        std::vector<std::string> after;  // after the protocol's step, when there is one
    };
    const Case cases[] = {
        {0, "", {test::StatusTaker::kHidden}},
        {110, "Uso Denegado", {"x Nota Fiscal Denegada: Uso Denegado"}},
        {225, "Rejeição: Falha no Schema XML da NFe", {}},
    };
    for (const Case& c : cases) {
        // For the first case the ledger is left alone and authorises as it does by default.
        if (c.cStat) ledger->Next = {c.cStat, c.reason};
        const int id = SavedNote();
        // Cleared after the note is saved, so that only the steps of the sending itself are
        // compared.
        status->steps.clear();
        engine->SendNote(id);
        const std::vector<std::string> titles = status->Titles();
        // The lines below index the first two titles and copy them, which needs them to exist.
        // Every case has at least one step more.
        ASSERT_GE(titles.size(), 3u) << c.cStat;
        EXPECT_EQ(titles[0], "x Enviando Nota") << c.cStat;
        // Searching backwards from position 0 tests for a prefix. The receipt's number, which
        // follows it, is not known beforehand.
        EXPECT_EQ(titles[1].rfind("x Consultando Recibo ", 0), 0u) << titles[1];
        // For that reason the first two are copied from what was reported, after being checked
        // above, and the rest is built from the case. For 110 the full list is the sending, the
        // receipt, the protocol and the denial.
        std::vector<std::string> expected(titles.begin(), titles.begin() + 2);
        if (c.cStat == 225) {
            expected.push_back("x " + rejection);
            EXPECT_NE(status->steps.back().detail.find("Status: 225"), std::string::npos);
        } else {
            expected.push_back("ok Gravando Protocolo " + ledger->ProtocolOf(Key()));
        }
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        // Comparing whole lists also catches a step that is missing, repeated or out of place.
        EXPECT_EQ(titles, expected) << c.cStat;
    }
}

// A failure before any request left is told as itself, with no question of
// the connection; a failure in transit asks, and answered Não the send ends
// with its window closed.
TEST_F(NoteSend, AFailureBeforeTheRequestIsToldAsItselfAndOneInTransitAsksAndClosesItsWindow) {
    // An empty folder: no schema can be found, so the note cannot be validated and the sending
    // stops before the line is used.
    const std::string schemas = (dir / "sem-schemas").string();
    std::filesystem::create_directories(schemas);
    const int id = SavedNote();
    dfe->QkNFe1.Configuracoes().Arquivos().setPathSchemas(schemas);
    const std::string told = test::MessageOf([&] { engine->SendNote(id); });
    EXPECT_NE(told.find("Nenhum arquivo de Schema encontrado"), std::string::npos) << told;
    // The text after the arrows is evaluated only when the expectation fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text;
    EXPECT_FALSE(dfe->FormStatus1().isVisible());
    EXPECT_EQ(authority->Requests().size(), 0u);

    const int other = SavedNote();
    // With the authority stopped its port refuses the connection, which is a failure in transit
    // and, unlike the one above, raises the question.
    authority->Stop();
    dialogs.answers = {ui::MsgButton::No};
    status->steps.clear();
    // The answer given to the question is what SendNote returns, so a caller can tell that the
    // user gave up.
    EXPECT_EQ(engine->SendNote(other), ui::MsgButton::No);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find("Erro de COMUNICAÇÃO"), std::string::npos);
    // the transport said what failed, in words, with the address
    ASSERT_GE(status->steps.size(), 2u);
    // The last step is the closing of the window, so the error stands one before it. The size was
    // checked first because the subtraction is unsigned and would wrap on a shorter list.
    const std::string detail = status->steps[status->steps.size() - 2].detail;
    EXPECT_NE(detail.find("A conexão com o servidor foi recusada"), std::string::npos) << detail;
    EXPECT_NE(detail.find("Endereço: https://127.0.0.1:"), std::string::npos) << detail;
    EXPECT_EQ(detail.find("Erro Interno"), std::string::npos) << detail;
    EXPECT_EQ(status->steps.back().title, test::StatusTaker::kHidden) << "the window closed";
    EXPECT_FALSE(dfe->FormStatus1().isVisible());
    // Started again so that the clean-up finds the authority running, as in the other tests.
    authority->Restart();
}

// A failure in the postings keeps the authorisation; posting again completes them.
TEST_F(NoteSend, AFailedPostingKeepsTheProtocol) {
    const int id = SavedNote();
    // the recipient's person is gone: its receivables cannot be written
    Exec("UPDATE NOTA_DESTINATARIO SET ID_PESSOA = 999 WHERE ID_NOTA = " + std::to_string(id));
    // Loaded again so that the engine works with the changed recipient and not with the one it
    // read before.
    engine->LoadNote(id);
    EXPECT_NE(Failure([&] {
                  engine->PostAuthorizedNote(id, 100, "Autorizado o uso da NF-e", "143260000999999",
                                             "2026-12-15 10:20", "<nfeProc/>");
              }),
              "");
    // The protocol survives although the postings fail, so it is written apart from them. The
    // postings themselves go together: the accounts fail, and no stock movement or link from an
    // instalment to an account remains.
    EXPECT_EQ(Column(id, "NFE_PROTOCOLO"), "143260000999999");
    EXPECT_EQ(Count("CONTA"), 0);
    EXPECT_EQ(Count("ESTOQUE_MOVIMENTO"), 0);
    EXPECT_EQ(engine->QRYNOTA_PARCELA.FieldByName("ID_CONTA").AsInteger(), 0);

    // the next start tells it, and it stays due
    const std::string named = "Modelo 55 Série 1 Número " + Column(id, "NUMERO");
    dialogs.shown.clear();
    // The recipient is still missing, so this attempt fails as well. It warns instead of raising
    // an error, and the pending row stays for the next start.
    invoicing::FinishAndTellDuePostings(*dm, *dfe);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, ui::MsgKind::Warning);
    // Here a colon and the cause follow the note's name. After a successful attempt the name is
    // looked for without the colon.
    EXPECT_NE(dialogs.shown[0].text.find("\r\n" + named + ": "), std::string::npos) << dialogs.shown[0].text;
    EXPECT_EQ(Count("CONTA"), 0);
    EXPECT_EQ(Count("NOTA_LANCAMENTO_PENDENTE WHERE ID_NOTA = " + std::to_string(id)), 1);

    // mended, the one after makes them
    Exec("UPDATE NOTA_DESTINATARIO SET ID_PESSOA = 2 WHERE ID_NOTA = " + std::to_string(id));
    dialogs.shown.clear();
    invoicing::FinishAndTellDuePostings(*dm, *dfe);
    ASSERT_EQ(dialogs.Texts().size(), 1u);
    EXPECT_NE(dialogs.Texts()[0].find("\r\n" + named), std::string::npos) << dialogs.Texts()[0];
    EXPECT_EQ(Count("CONTA WHERE ID_NOTA = " + std::to_string(id)), 2);
    EXPECT_EQ(Count("ESTOQUE_MOVIMENTO"), 2);
    // The pending row goes once the postings are made, so a later start has nothing to repeat for
    // this note.
    EXPECT_EQ(Count("NOTA_LANCAMENTO_PENDENTE"), 0);

    // the engine's own posting again updates them
    engine->LoadNote(id);
    // Called with the same protocol after the postings exist: the counts stay at two, as the
    // accounts and movements are found and updated rather than added.
    engine->PostAuthorizedNote(id, 100, "Autorizado o uso da NF-e", "143260000999999", "2026-12-15 10:20",
                               "<nfeProc/>");
    EXPECT_EQ(Count("CONTA WHERE ID_NOTA = " + std::to_string(id)), 2);
    EXPECT_EQ(Count("ESTOQUE_MOVIMENTO"), 2);
    EXPECT_EQ(Count("NOTA_LANCAMENTO_PENDENTE"), 0);
}

TEST_F(NoteSend, APresentationPrintsPlaceholdersForTheIssuerWhileTheStoredXmlKeepsTheCompany) {
    // Set before the note is saved, so building, sending and printing all run in this mode, and
    // the stored XML shows that only the printed page is affected.
    dm->PresentationMode = true;
    const int id = SavedNote();
    engine->SendNote(id);
    ASSERT_EQ(prints.count, 1);
    EXPECT_NE(prints.texts.find("12.345.678/9012-34"), std::string::npos) << prints.texts;
    EXPECT_NE(prints.texts.find("12345678901"), std::string::npos);
    // Both directions are checked: the placeholders must be printed and the company's own numbers
    // must not appear anywhere on the page.
    EXPECT_EQ(prints.texts.find("11.222.333/0001-81"), std::string::npos);
    EXPECT_EQ(prints.texts.find("0960000019"), std::string::npos);
    const std::string xml = Column(id, "NFE_XML");
    // The XML carries the numbers without punctuation, so it is searched for the bare digits
    // inside their tags.
    EXPECT_NE(xml.find("<CNPJ>11222333000181</CNPJ>"), std::string::npos);
    EXPECT_NE(xml.find("<IE>0960000019</IE>"), std::string::npos);
}

TEST_F(NoteSend, AConsumerReceiptIsAuthorisedInTheExchangeThatSendsIt) {
    Exec("INSERT INTO SERIE (ID, DATA_CADASTRO, ATIVO, ID_USUARIO, NUMERO_CAIXA, MODELO, SERIE, ULTIMO_NUMERO, "
         "SUGERE_CFOP, PRAZO_ACEITA, PRAZO_ACEITA_ENTRADA, PRAZO_CONFISSAO_DIVIDA, ACESSO_CADGERAL) "
         "VALUES (2, '2024-01-01 10:00', 'S', 1, 1, 65, 1, 0, 5102, 'N', 'N', 'N', 'N')");
    Exec("INSERT INTO FORMA_PAGAMENTO (ID, DATA_CADASTRO, ATIVO, CODIGO_NFE, NOME) VALUES (1, '2024-01-01 10:00', "
         "'S', '01', 'DINHEIRO')");
    // An engine of its own on series 2, the model 65 series inserted above. The fixture's engine
    // stays on series 1, so its Key() would not give this receipt's key.
    invoicing::NotaEngine receipt(*dm, *dfe, 2);
    NewNoteWith(receipt, {{1, 2, 5}});
    receipt.QRYNOTA.FieldByName("CODIGO_CONSFINAL").SetAsString("1");
    receipt.QRYNOTA.FieldByName("CODIGO_PRESENCA").SetAsString("1");
    // Pays the item in full: a quantity of 2 at 5 makes 10.
    Payment(receipt, 1, "01", 10);
    // the receipt printer chosen in the settings is the one that prints it
    const std::filesystem::path port = PrintReceiptsToFile();
    receipt.SaveNote();
    // Unlike the notes from SavedNote, this one is saved and built step by step, because the
    // payment and the consumer fields have to be set before the save.
    receipt.BuildNFe();
    const int id = receipt.NoteId();
    receipt.SendNote(id);
    EXPECT_TRUE(std::filesystem::exists(port)) << "printed on the ESC/POS printer";
    EXPECT_TRUE(dialogs.shown.empty()) << dfe->FormStatus1().lblStatus->text().toStdString() << "\n"
                                       << dfe->FormStatus1().MemoResposta->toPlainText().toStdString();
    const std::string key = receipt.QRYNOTA.FieldByName("NFE_CHAVE").AsString();
    EXPECT_EQ(Column(id, "NFE_PROTOCOLO"), ledger->ProtocolOf(key));
    EXPECT_EQ(Column(id, "NFE_CSTAT"), "100");
    int polls = 0;
    for (const auto& r : authority->Requests()) {
        polls += r.service == "NFeRetAutorizacao4";
        EXPECT_EQ(r.Problems(), "") << r.service;
    }
    // A model 55 note is followed through its receipt. Here the protocol comes in the answer to
    // the sending itself, so no poll may be made.
    EXPECT_EQ(polls, 0);
}
