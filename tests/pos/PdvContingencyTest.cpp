// A till's receipts at the stand-in authority over HTTPS: sent at payment,
// turned offline when the authority is down (its port refusing connections),
// and the offline ones sent once when it is back; answers lost on the way are
// recovered by consulting, never by a second authorisation.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TillFixture.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "support/AuthorityLedger.h"
#include "support/PreviewTaker.h"
#include "support/TestCertificates.h"

using namespace qk;
namespace fs = std::filesystem;

namespace {

struct PdvContingency : test::TillFixture {
    void SetUp() override {
        TillFixture::SetUp();
        UseSendingAuthority();
        port = PrintReceiptsToFile();
        till->OnEmissionModeChanged = [this] { ++modeChanges; };
    }

    int LastNote() { return std::stoi(Scalar("SELECT MAX(ID) FROM NOTA")); }
    int Requests(const std::string& service) {
        int n = 0;
        for (const auto& r : authority->Requests()) n += r.service == service;
        return n;
    }
    // The questions shown, by title.
    int Shown(const std::string& title) {
        int n = 0;
        for (const auto& m : dialogs.shown) n += m.title == title;
        return n;
    }
    void ExpectSchemaValidNote(const std::string& xml) {
        ExpectSchemaValidAndSigned(xml, "nfe/nfe_v4.00.xsd");
    }

    test::PreviewTaker previews;
    fs::path port;
    int modeChanges = 0;
};

}  // namespace

TEST_F(PdvContingency, AReceiptPaidWhileTheAuthorityAnswersIsAuthorisedStoredAndPrinted) {
    Sell({"100", "200"});
    const int id = LastNote();
    EXPECT_TRUE(dialogs.shown.empty()) << Memo();
    EXPECT_EQ(Column(id, "NFE_PROTOCOLO"), ledger->ProtocolOf(Column(id, "NFE_CHAVE")));
    EXPECT_EQ(Column(id, "CODIGO_EMISSAO"), "1");
    EXPECT_EQ(Column(id, "NATUREZA_OPERACAO"), "VENDA A VISTA");
    EXPECT_EQ(Count("ESTOQUE_MOVIMENTO WHERE ATIVO = 'S'"), 2);
    EXPECT_TRUE(fs::exists(port));
    EXPECT_FALSE(till->SaleInProgress());
    EXPECT_EQ(till->EmissionMode, "1");
    // the status of the synchronous answer
    EXPECT_TRUE(Green());
    EXPECT_FALSE(dfe->FormStatus1().isVisible()) << "the window of the exchange goes when the sale is done";
    EXPECT_NE(Memo().find("TpAmb=2"), std::string::npos) << Memo();
    EXPECT_NE(Memo().find("DigVal="), std::string::npos);
}

// Typed by its code or scanned, the product's registered GTIN is the receipt's.
TEST_F(PdvContingency, AReceiptCarriesTheRegisteredGtinHoweverTheItemWasEntered) {
    Sell({"200", "7891234567895", "100"});
    const std::string xml = Column(LastNote(), "NFE_XML");
    ExpectSchemaValidAndSigned(xml);
    std::vector<std::string> eans;
    for (size_t at = xml.find("<cEAN>"); at != std::string::npos; at = xml.find("<cEAN>", at + 1))
        eans.push_back(xml.substr(at + 6, xml.find('<', at + 6) - at - 6));
    EXPECT_EQ(eans, (std::vector<std::string>{"7891234567895", "7891234567895", "SEM GTIN"}));
}

// The acceptance path: the authority down, the sale goes offline on "Não",
// three more sales follow offline, then the authority is back.
TEST_F(PdvContingency, AnOutageTurnsTheSaleOfflineAndThePendingNotesAreSentOnceWhenItIsBack) {
    authority->Stop();
    dialogs.answers = {ui::MsgButton::No};
    Sell({"100", "200"});
    const int first = LastNote();
    ASSERT_EQ(Shown("ATENÇÃO"), 1);
    EXPECT_EQ(dialogs.shown[0].defaultButton, ui::MsgButton::Cancel);
    EXPECT_NE(dialogs.shown[0].text.find("Conexao à\u00A0Internet"), std::string::npos);
    EXPECT_NE(dialogs.shown[0].text.find("Contingência OFFLINE."), std::string::npos);
    EXPECT_EQ(authority->Requests().size(), 0u) << "nothing reached a stopped authority";

    // same number and numeric code; the emission digit and the check digit change
    const std::string key = Column(first, "NFE_CHAVE");
    const std::string normal = pos::PdvTill::KeyForEmission(key, '1');
    EXPECT_EQ(key[34], '9');
    EXPECT_NE(key[43], normal[43]);
    EXPECT_EQ(key.substr(35, 8), Column(first, "CODIGO_NOTA"));
    EXPECT_TRUE(pcnAuxiliar::IsValidAccessKey(key));
    EXPECT_EQ(Column(first, "DIGITO_VERIFICA"), key.substr(43));
    EXPECT_EQ(Column(first, "CODIGO_EMISSAO"), "9");
    EXPECT_EQ(Column(first, "MOTIVO_CONTINGENCIA"), pos::kStandardContingencyReason);
    EXPECT_EQ(Column(first, "NFE_PROTOCOLO"), "");
    const std::string xml = Column(first, "NFE_XML");
    ExpectSchemaValidNote(xml);
    EXPECT_NE(xml.find("<tpEmis>9</tpEmis>"), std::string::npos);
    EXPECT_NE(xml.find("Id=\"NFe" + key + "\""), std::string::npos);
    // written without accents, as every text of the note
    EXPECT_NE(xml.find("<xJust>Contingencia OFFLINE ativada devido a problema de conexao a internet.</xJust>"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(port) && fs::file_size(port) > 0) << "the DANFCe is printed at once";
    EXPECT_EQ(till->EmissionMode, "9");
    EXPECT_EQ(modeChanges, 1) << "the screen marks the offline item";

    // a sale started in normal mode and paid after the till went offline
    // carries the contingency moment and reason all the same
    till->SetNormalEmission();
    till->StartSale();
    till->AddItem("100", Money::FromInt(1));
    till->SetOfflineEmission();
    till->Sale().AddPayment(1, "01", Money::FromInt(5), Money());
    till->FinishSale();
    for (const char* code : {"200", "100"}) Sell({code});
    const int last = LastNote();
    EXPECT_EQ(last, first + 3);
    for (int id = first + 1; id <= last; ++id) {
        EXPECT_EQ(Column(id, "CODIGO_EMISSAO"), "9") << id;
        EXPECT_NE(Column(id, "HORA_CONTINGENCIA"), "") << id;
        const std::string offline = Column(id, "NFE_XML");
        EXPECT_NE(offline.find("<dhCont>"), std::string::npos) << id;
        EXPECT_NE(offline.find("<xJust>"), std::string::npos) << id;
        EXPECT_EQ(Column(id, "NFE_CHAVE")[34], '9');
    }
    ExpectSchemaValidNote(Column(last, "NFE_XML"));
    EXPECT_EQ(Shown("ATENÇÃO"), 1) << "offline sales are not sent";
    EXPECT_EQ(authority->Requests().size(), 0u);
    // a note issued offline is a sale made: its stock moves when it is issued
    EXPECT_EQ(Count("ESTOQUE_MOVIMENTO WHERE ATIVO = 'S'"), 5);

    // a pending note of another series is not this till's
    Exec("INSERT INTO SERIE (ID, DATA_CADASTRO, ATIVO, ID_USUARIO, NUMERO_CAIXA, MODELO, SERIE, ULTIMO_NUMERO, "
         "SUGERE_CFOP, PRAZO_ACEITA, PRAZO_ACEITA_ENTRADA, PRAZO_CONFISSAO_DIVIDA, ACESSO_CADGERAL) VALUES (4, "
         "'2024-01-01 10:00', 'S', 1, 2, 65, 5, 0, 5102, 'N', 'N', 'N', 'N')");
    {
        pos::PdvTill other(*dm, *dfe, 4);
        other.SetOfflineEmission();
        other.StartSale();
        other.AddItem("100", Money::FromInt(1));
        other.Sale().AddPayment(1, "01", Money::FromInt(5), Money());
        other.FinishSale();
    }

    authority->Restart();
    dialogs.shown.clear();
    dialogs.answers = {ui::MsgButton::Yes};
    till->SendPendingOfflineNotes();
    ASSERT_GE(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Confirmação");
    EXPECT_EQ(dialogs.shown[0].text, "Notas Pendentes encontradas: 4\r\n\r\nConfirma Enviar agora ?");
    EXPECT_EQ(dialogs.shown.size(), 1u) << dialogs.shown.back().text;
    EXPECT_EQ(ledger->Authorisations(), 4) << "one authorisation for each note";
    EXPECT_EQ(Requests("NFeAutorizacao4"), 4);
    for (int id = first; id <= last; ++id) {
        EXPECT_EQ(Column(id, "NFE_PROTOCOLO"), ledger->ProtocolOf(Column(id, "NFE_CHAVE"))) << id;
        EXPECT_EQ(Column(id, "NFE_CSTAT"), "100") << id;
        ExpectSchemaValidAndSigned(Column(id, "NFE_XML"));
    }
    EXPECT_EQ(ledger->ProtocolOf(normal), "") << "the first key was never authorised";
    EXPECT_EQ(Column(last + 1, "NFE_PROTOCOLO"), "");
    // once: the authorisation finds each movement and moves nothing again (the other till's note too)
    EXPECT_EQ(Count("ESTOQUE_MOVIMENTO WHERE ATIVO = 'S'"), 6);
    EXPECT_EQ(Count("ESTOQUE_MOVIMENTO"), 6);
    for (const auto& r : authority->Requests()) EXPECT_EQ(r.Problems(), "") << r.service;

    dialogs.shown.clear();
    EXPECT_EQ(Failure([&] { till->SendPendingOfflineNotes(); }), "Nenhuma Nota Fiscal pendente foi encontrada!");
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(ledger->Authorisations(), 4);
    EXPECT_EQ(Count("ESTOQUE_MOVIMENTO WHERE ATIVO = 'S'"), 6);
}

// The authority records the note and the line drops before its answer.
TEST_F(PdvContingency, AnAnswerLostAfterTheNoteWasRecordedIsConsultedNeverAuthorisedTwice) {
    for (ui::MsgButton answer : {ui::MsgButton::Yes, ui::MsgButton::No}) {
        ledger = std::make_unique<test::AuthorityLedger>(*authority);
        ledger->DropFirstAnswer = true;
        const size_t before = authority->Requests().size();
        dialogs.shown.clear();
        dialogs.answers = {answer};
        till->SetNormalEmission();
        fs::remove(port);
        Sell({"100"});
        const int id = LastNote();
        const std::string key = Column(id, "NFE_CHAVE");
        EXPECT_EQ(Shown("ATENÇÃO"), 1);
        EXPECT_TRUE(fs::exists(port) && fs::file_size(port) > 0) << "the authorised receipt is printed " << int(answer);
        EXPECT_EQ(ledger->Authorisations(), 1) << int(answer);
        EXPECT_EQ(key[34], '1') << "the authorised note keeps its key";
        EXPECT_EQ(Column(id, "CODIGO_EMISSAO"), "1");
        EXPECT_EQ(Column(id, "NFE_PROTOCOLO"), ledger->ProtocolOf(key));
        EXPECT_NE(Column(id, "NFE_PROTOCOLO"), "");
        EXPECT_NE(test::ReadFile(port).find(Column(id, "NFE_PROTOCOLO")), std::string::npos) << int(answer);
        int consultations = 0;
        const auto requests = authority->Requests();
        for (size_t k = before; k < requests.size(); ++k) consultations += requests[k].service == "NFeConsultaProtocolo4";
        EXPECT_EQ(consultations, 1);
    }
    EXPECT_EQ(Count("ESTOQUE_MOVIMENTO WHERE ATIVO = 'S'"), 2);
}

// A pending note whose answer is lost stays pending on "Não" or Cancel, the
// others go on; the next run finds it authorised without sending it again.
TEST_F(PdvContingency, APendingNoteLeftByTheOperatorStaysPendingAndTheLoopGoesOn) {
    till->SetOfflineEmission();
    for (int k = 0; k < 3; ++k) Sell({"100"});
    const int last = LastNote();
    ledger->DropFirstAnswer = true;
    dialogs.answers = {ui::MsgButton::Yes, ui::MsgButton::Cancel};
    till->SendPendingOfflineNotes();
    ASSERT_EQ(Shown("ATENÇÃO"), 1);
    EXPECT_NE(dialogs.shown.back().text.find("manter esta NFC-e pendente"), std::string::npos);
    EXPECT_EQ(Column(last - 2, "NFE_PROTOCOLO"), "");
    EXPECT_EQ(Column(last - 2, "CODIGO_EMISSAO"), "9");
    EXPECT_NE(Column(last - 1, "NFE_PROTOCOLO"), "");
    EXPECT_NE(Column(last, "NFE_PROTOCOLO"), "");
    EXPECT_EQ(ledger->Authorisations(), 3);
    EXPECT_EQ(till->EmissionMode, "9");

    dialogs.shown.clear();
    dialogs.answers = {ui::MsgButton::Yes};
    till->SendPendingOfflineNotes();
    EXPECT_EQ(dialogs.shown[0].text, "Notas Pendentes encontradas: 1\r\n\r\nConfirma Enviar agora ?");
    EXPECT_EQ(ledger->Authorisations(), 3) << "found by consultation";
    EXPECT_EQ(Column(last - 2, "NFE_PROTOCOLO"), ledger->ProtocolOf(Column(last - 2, "NFE_CHAVE")));
    EXPECT_EQ(Count("ESTOQUE_MOVIMENTO WHERE ATIVO = 'S'"), 3);
}

// The protocol came and its postings failed: the note is authorised and is
// never turned into a second, offline one.
TEST_F(PdvContingency, AFailureAfterTheProtocolWasStoredNeverRekeysTheNote) {
    Exec("CREATE EXCEPTION E_ESTOQUE_BLOQUEADO 'estoque bloqueado'");
    Exec("CREATE TRIGGER T_ESTOQUE_BLOQUEADO FOR ESTOQUE_MOVIMENTO BEFORE INSERT AS BEGIN "
         "EXCEPTION E_ESTOQUE_BLOQUEADO; END");
    dialogs.answers = {ui::MsgButton::No};
    Sell({"100"});
    const int id = LastNote();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find("já está autorizada"), std::string::npos) << dialogs.shown[0].text;
    const std::string key = Column(id, "NFE_CHAVE");
    EXPECT_EQ(key[34], '1');
    EXPECT_EQ(Column(id, "NFE_PROTOCOLO"), ledger->ProtocolOf(key));
    EXPECT_EQ(till->EmissionMode, "1");
    EXPECT_EQ(modeChanges, 0);
    EXPECT_EQ(ledger->Authorisations(), 1);
}

// Turned offline and stopped before its XML was stored: the pending send
// builds it again from the note's rows, under its offline key.
TEST_F(PdvContingency, APendingNoteWithoutItsXmlIsBuiltAgainFromItsRows) {
    till->SetOfflineEmission();
    Sell({"100", "200"});
    const int id = LastNote();
    const std::string key = Column(id, "NFE_CHAVE");
    Exec("UPDATE NOTA SET NFE_XML = NULL WHERE ID = " + std::to_string(id));
    dialogs.answers = {ui::MsgButton::Yes};
    till->SendPendingOfflineNotes();
    EXPECT_EQ(Shown("ATENÇÃO"), 0) << Memo();
    EXPECT_EQ(Column(id, "NFE_CHAVE"), key);
    EXPECT_EQ(Column(id, "NFE_PROTOCOLO"), ledger->ProtocolOf(key));
    EXPECT_NE(Column(id, "NFE_PROTOCOLO"), "");
    ExpectSchemaValidAndSigned(Column(id, "NFE_XML"));
    EXPECT_EQ(ledger->Authorisations(), 1);
}

// The pending notes go through the till's engine, which holds the sale being
// typed: they wait until that sale is paid or cancelled.
TEST_F(PdvContingency, ASaleInProgressIsKeptWhenThePendingNotesAreAskedFor) {
    till->SetOfflineEmission();
    Sell({"100"});
    const int pending = LastNote();
    till->SetNormalEmission();
    till->StartSale();
    till->AddItem("200", Money::FromInt(1));
    dialogs.answers = {ui::MsgButton::Yes};
    EXPECT_NE(Failure([&] { till->SendPendingOfflineNotes(); }).find("Venda em andamento"), std::string::npos);
    EXPECT_TRUE(till->SaleInProgress());
    EXPECT_EQ(till->ItemCount(), 1);
    EXPECT_EQ(Column(pending, "NFE_PROTOCOLO"), "");
    EXPECT_EQ(ledger->Authorisations(), 0);

    till->CancelSale();
    till->SendPendingOfflineNotes();
    EXPECT_EQ(Column(pending, "NFE_PROTOCOLO"), ledger->ProtocolOf(Column(pending, "NFE_CHAVE")));
}

// A setting missing is named before the sale is stored: no question of
// communication, no contingency, the sale still on the till. (Taken away
// while the sale was typed: a till without it begins no sale.)
TEST_F(PdvContingency, AMissingCscIsNamedBeforeTheSaleIsStoredAndOffersNoContingency) {
    const std::string cd = "ConfigCD_" + dm->QRYUSUARIO.FieldByName("DOCUMENTO").AsString();
    till->StartSale();
    till->AddItem("100", Money::FromInt(1));
    {
        IniFile certificate(dir / (cd + ".ini"));
        certificate.DeleteKey(cd, "edtToken");
        certificate.DeleteKey(cd, "edtIdToken");
    }
    std::string refusal;
    try {
        till->CheckReadyForPayment();
    } catch (const std::runtime_error& e) {
        refusal = e.what();
    }
    EXPECT_NE(refusal.find("Código de Segurança do Contribuinte (CSC)"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("ID CSC"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("F8 - Configurações > Certificado Digital"), std::string::npos) << refusal;
    EXPECT_EQ(refusal.find("Certificado Digital (Arquivo PFX"), std::string::npos) << "the certificate is there";
    till->Sale().AddPayment(1, "01", Money::FromInt(5), Money());
    EXPECT_THROW(till->FinishSale(), std::runtime_error);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown[0].text;
    EXPECT_TRUE(till->SaleInProgress());
    EXPECT_EQ(Count("NOTA"), 0);
    EXPECT_EQ(till->EmissionMode, "1");
    EXPECT_EQ(modeChanges, 0);
    EXPECT_TRUE(authority->Requests().empty());
    till->CancelSale();
}

// The operator leaves a failed send: the sale is stored and the till says
// that its receipt was not issued.
TEST_F(PdvContingency, ASaleLeftUnsentIsToldNotIssued) {
    authority->Stop();
    dialogs.answers = {ui::MsgButton::Cancel};
    std::string told;
    try {
        Sell({"100"});
    } catch (const std::runtime_error& e) {
        told = e.what();
    }
    const int id = LastNote();
    EXPECT_NE(told.find("NFC-e Nº " + Column(id, "NUMERO") + " NÃO foi emitida"), std::string::npos) << told;
    EXPECT_FALSE(till->Issued(id));
    EXPECT_EQ(Column(id, "CODIGO_EMISSAO"), "1");
    EXPECT_EQ(till->EmissionMode, "1");
}
