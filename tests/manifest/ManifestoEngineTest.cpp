// A manifest from its rows to the stored authorisation, on the embedded
// database, against the stand-in authority over HTTPS.

#include <gtest/gtest.h>

#include <string>

#include "ManifestFixture.h"
#include "app/Funcoes.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Binary.h"
#include "registry/FormStatus1.h"
#include "support/LocalSmtpServer.h"
#include "support/MailAccount.h"

#include <QLabel>

namespace qk {
namespace {

using manifest::ManifestCheckError;
using test::AuthorityReply;
using test::AuthorityRequest;
using test::ConsultAnswer;
using test::EventAnswer;
using test::kProt;
using test::Manifests;
using test::SyncAnswer;
using test::TextOf;

// A number is only proposed when the manifest is created and is taken when it is saved. Series 2
// starts at 7 here, so 8 is proposed; the test then moves the counter and expects the save to take
// the next one instead.
TEST_F(Manifests, ANewManifestTakesItsDefaultsAndIsNumberedOnSave) {
    engine58->NewManifest();
    db::Query& m = engine58->QRYMANIFESTO;
    EXPECT_EQ(m.FieldByName("NUMERO").AsInteger(), 8);
    EXPECT_EQ(m.FieldByName("CODIGO_UF").AsString(), "43");
    EXPECT_EQ(m.FieldByName("TPEMIT").AsInteger(), 2);
    EXPECT_EQ(m.FieldByName("UNID_CARGA").AsString(), "01");
    EXPECT_EQ(engine58->QRYMANIFESTO_MUNCARREGA.FieldByName("ID_CIDADE").AsInteger(), 4314902);
    // the automatic vehicle, whose owner document of 13 characters is neither CPF nor CNPJ
    db::Query& v = engine58->QRYMANIFESTO_MODALRODO;
    EXPECT_EQ(v.FieldByName("PLACA").AsString(), "ABC1D23");
    EXPECT_TRUE(v.FieldByName("PROP_CPF").IsNull());
    EXPECT_TRUE(v.FieldByName("PROP_CNPJ").IsNull());
    EXPECT_EQ(engine58->QRYMANIFESTO_CONDUTOR.FieldByName("CPF").AsString(), "52998224725");

    // CheckManifest reports a problem by throwing, and the exception carries the page of the form
    // at fault along with the text. FAIL is reached only when nothing was thrown; an exception of
    // another type would escape this handler and fail the test as well.
    try {
        engine58->CheckManifest();
        FAIL() << "a manifest without documents passed";
    } catch (const ManifestCheckError& e) {
        EXPECT_EQ(e.page, ManifestCheckError::Page::Documents);
        EXPECT_STREQ(e.what(), "Notas Fiscais não informadas!");
    }

    // another manifest saved meanwhile takes the proposed number
    Exec("UPDATE SERIE SET ULTIMO_NUMERO = 8 WHERE ID = 2");
    const int canoas = SavedNote(2), caxias = SavedNote(3);
    const std::string canoasKey = Scalar("SELECT NFE_CHAVE FROM NOTA WHERE ID = " + std::to_string(canoas));
    // Only the first note is given a protocol, so the two AddNFe calls below take different paths:
    // a silent one and one with a warning.
    Exec("UPDATE NOTA SET NFE_PROTOCOLO = '143260000000001' WHERE ID = " + std::to_string(canoas));
    dialogs.shown.clear();
    engine58->AddNFe(canoas);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{}) << "an authorised note goes without a word";
    // A second AddNFe of the same note throws, and Failure hands back the message. The refused
    // call must leave no trace, which the count of 2 further down confirms.
    EXPECT_EQ(Failure([&] { engine58->AddNFe(canoas); }), "Nota Fiscal já foi incluída no Manifesto!");
    dialogs.shown.clear();
    engine58->AddNFe(caxias);
    // a note never authorised is taken, with a warning: the authority would refuse its key
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, ui::MsgKind::Warning);
    const std::string caxiasKey = Scalar("SELECT NFE_CHAVE FROM NOTA WHERE ID = " + std::to_string(caxias));
    EXPECT_NE(dialogs.shown[0].text.find("A NF-e " + caxiasKey + " ainda NÃO foi autorizada!"), std::string::npos)
        << dialogs.shown[0].text;
    // The two keys must differ, or the warning checked above could be naming the wrong note.
    EXPECT_NE(canoasKey, caxiasKey);
    // The totals on the manifest row follow the documents as they are added, before any save: two
    // notes of 20,00 give a count of 2 and a cargo value of 40,00.
    EXPECT_EQ(m.FieldByName("QTDE_NFE").AsInteger(), 2);
    EXPECT_DOUBLE_EQ(m.FieldByName("VALOR_CARGA").AsFloat(), 40.0);
    // shown with two decimals and a decimal comma
    EXPECT_EQ(m.FieldByName("VALOR_CARGA").DisplayText(), "40,00");
    EXPECT_EQ(engine58->QRYMANIFESTO_NFEDESCARREGA.FieldByName("VALOR_NFE").DisplayText(), "20,00");
    engine58->SaveManifest();
    // The counter was moved to 8 after this manifest proposed 8, so the save reads it again and
    // takes 8 + 1 = 9. Keeping the proposal would give two manifests the same number.
    EXPECT_EQ(m.FieldByName("NUMERO").AsInteger(), 9);
    EXPECT_EQ(Scalar("SELECT ULTIMO_NUMERO FROM SERIE WHERE ID = 2"), "9");
    const std::string key = m.FieldByName("CHAVE").AsString();
    ASSERT_EQ(key.size(), 44u);
    // Offsets count from 0 in the 44-digit key: the state takes 0-1, year and month 2-5, the
    // issuer's CNPJ 6-19, the model 20-21, the series 22-24 and the number 25-33, padded with
    // zeros to nine digits.
    EXPECT_EQ(key.substr(20, 2), "58");
    EXPECT_EQ(key.substr(25, 9), "000000009");
    // modulus 11 over the 43 digits, weights 2..9 from the right
    int sum = 0;
    // The walk starts at index 42, the last digit before the check digit, with weight 2; after
    // weight 9 it goes back to 2.
    for (int i = 42, w = 2; i >= 0; --i, w = w == 9 ? 2 : w + 1) sum += (key[i] - '0') * w;
    // Remainders 0 and 1 give the digit 0, since 11 minus them would not fit in one digit;
    // otherwise the digit is 11 minus the remainder, so a remainder of 4 gives 7.
    const int digit = sum % 11 < 2 ? 0 : 11 - sum % 11;
    EXPECT_EQ(key.back() - '0', digit);
    // The document rows must be stored under the id that the manifest has after its save, or this
    // count would be 0.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM MANIFESTO_NFEDESCARREGA WHERE ID_MANIFESTO = " +
                     std::to_string(engine58->ManifestId())),
              "2");

    // saving again keeps number and key
    engine58->EditManifest();
    engine58->SaveManifest();
    EXPECT_EQ(m.FieldByName("CHAVE").AsString(), key);
    EXPECT_EQ(Scalar("SELECT ULTIMO_NUMERO FROM SERIE WHERE ID = 2"), "9");
}

// Covers the undoing of a save that fails halfway: the number, the manifest row and the rows on
// screen must all be as before, so that the user can correct the mistake and save again.
TEST_F(Manifests, AFailedSaveKeepsTheRowsAndTakesNoNumber) {
    const int note = SavedNote(2);
    engine58->NewManifest();
    engine58->AddNFe(note);
    // a vehicle row the database refuses: its plate is required
    engine58->QRYMANIFESTO_MODALRODO.Edit();
    // Clearing the plate and posting is accepted by the data set in memory; the refusal comes only
    // when SaveManifest writes the row to the database.
    engine58->QRYMANIFESTO_MODALRODO.FieldByName("PLACA").Clear();
    engine58->QRYMANIFESTO_MODALRODO.Post();
    EXPECT_FALSE(Failure([&] { engine58->SaveManifest(); }).empty());
    db::Query& m = engine58->QRYMANIFESTO;
    EXPECT_TRUE(m.IsEditing());
    // An id of zero or below marks a manifest that is not stored yet. Had the failed save left a
    // real id behind, the next save could take the row for an existing one.
    EXPECT_LE(m.FieldByName("ID").AsInteger(), 0);
    EXPECT_EQ(Scalar("SELECT ULTIMO_NUMERO FROM SERIE WHERE ID = 2"), "7");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM MANIFESTO"), "0");
    EXPECT_EQ(engine58->QRYMANIFESTO_NFEDESCARREGA.RecordCount(), 1);

    engine58->QRYMANIFESTO_MODALRODO.Edit();
    engine58->QRYMANIFESTO_MODALRODO.FieldByName("PLACA").SetAsString("ABC1D23");
    engine58->QRYMANIFESTO_MODALRODO.Post();
    engine58->SaveManifest();
    // The repaired manifest gets 8, the number right after the untouched 7, so the failed attempt
    // leaves no gap in the series.
    EXPECT_EQ(m.FieldByName("NUMERO").AsInteger(), 8);
    // One vehicle row shows that the retry wrote it once and that nothing remained from the first
    // attempt.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM MANIFESTO_MODALRODO"), "1");
}

// The key has no room for the letters of an alphanumeric CNPJ: the save says
// so and takes no number.
TEST_F(Manifests, AnAlphanumericIssuerIsRefusedByNameAndTakesNoNumber) {
    const int note = SavedNote(2);
    // Person 1 is the issuer here: the message expected below quotes this document. The change
    // comes before the company user is reopened and the manifest is begun.
    Exec("UPDATE PESSOA SET DOCUMENTO = '12ABC34501DE35' WHERE ID = 1");
    ReopenCompanyUser();
    engine58->NewManifest();
    engine58->AddNFe(note);
    EXPECT_EQ(Failure([&] { engine58->SaveManifest(); }),
              "A chave de acesso não admite o CNPJ alfanumérico do emitente: 12ABC34501DE35");
    EXPECT_EQ(Scalar("SELECT ULTIMO_NUMERO FROM SERIE WHERE ID = 2"), "7");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM MANIFESTO"), "0");
    EXPECT_EQ(engine58->QRYMANIFESTO.FieldByName("CHAVE").AsString(), "");
}

// The answer has to be queued before RemoveCurrentNFe is called, because the question is asked
// inside it. The removal acts on the row where the cursor stands, hence the call to First.
TEST_F(Manifests, RemovingADocumentAsksToDeleteAndRecomputesTheTotals) {
    const int a = SavedNote(2), b = SavedNote(3);
    engine58->NewManifest();
    engine58->AddNFe(a);
    engine58->AddNFe(b);
    dialogs.answers.push_back(ui::MsgButton::Yes);
    engine58->QRYMANIFESTO_NFEDESCARREGA.First();
    engine58->RemoveCurrentNFe();
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text, "Deseja mesmo Excluir ?");
    EXPECT_EQ(engine58->QRYMANIFESTO.FieldByName("QTDE_NFE").AsInteger(), 1);
    EXPECT_DOUBLE_EQ(engine58->QRYMANIFESTO.FieldByName("VALOR_CARGA").AsFloat(), 20.0);
    // removed, it can come back
    engine58->AddNFe(a);
    EXPECT_EQ(engine58->QRYMANIFESTO.FieldByName("QTDE_NFE").AsInteger(), 2);
}

TEST_F(Manifests, AnAuthorisedManifestIsStoredAndCannotBeAlteredOrDeleted) {
    UseManifestAuthority();
    SavedManifest({SavedNote(2), SavedNote(2), SavedNote(3)});
    const int id = engine58->ManifestId();
    // The reply is scripted before the send and built from the message that arrives, so the answer
    // can refer to the manifest actually sent.
    authority->Script("MDFeRecepcaoSinc", [](const AuthorityRequest& r) {
        return AuthorityReply::Answer(SyncAnswer(r.message, 100, "Autorizado o uso do MDF-e"));
    });
    engine58->BuildMDFe();
    // This refers to the manifest held by the component, which BuildMDFe has just filled; it is
    // examined before the send.
    const mdfe::TMDFe& built = component->Manifestos().Items(0).MDFe;
    // two documents of Canoas under one unloading place, then Caxias
    ASSERT_EQ(built.infDoc.infMunDescarga.Count(), 2);
    EXPECT_EQ(built.infDoc.infMunDescarga.Items(0).infNFe.Count(), 2);
    EXPECT_EQ(built.infDoc.infMunDescarga.Items(1).xMunDescarga, "CAXIAS DO SUL");
    EXPECT_EQ(built.prodPred.infLocalCarrega.CEP, 0) << "three documents carry no places";
    EXPECT_TRUE(built.rodo.veicTracao.prop.xNome.empty());

    engine58->SendMDFe(id);
    for (const AuthorityRequest& r : authority->Requests()) EXPECT_TRUE(r.problems.empty()) << r.Problems();
    EXPECT_EQ(Scalar("SELECT NPROT FROM MANIFESTO"), kProt);
    EXPECT_EQ(Stored("CSTAT"), 100);
    EXPECT_NE(Scalar("SELECT ARQ_XML FROM MANIFESTO").find("<mdfeProc"), std::string::npos);
    ExpectSchemaValidAndSigned(Scalar("SELECT ARQ_XML FROM MANIFESTO"), "mdfe/procMDFe_v3.00.xsd", "infMDFe");
    EXPECT_EQ(previews.shown.size(), 1u) << "the authorised manifest's DAMDFE";

    // The manifest is loaded again from the database, so the two refusals below rest on the stored
    // authorisation and not on what the send left in memory.
    engine58->LoadManifest(id);
    EXPECT_EQ(Failure([&] { engine58->EditManifest(); }), "Não pode Alterar pois o Manifesto já foi Autorizado!");
    EXPECT_EQ(Failure([&] { engine58->DeactivateManifest(); }), "Não pode Excluir pois o Manifesto já foi Autorizado!");
    // Deleting a manifest is a matter of its ATIVO flag, so a refused deletion must leave it at S.
    EXPECT_EQ(Scalar("SELECT ATIVO FROM MANIFESTO"), "S");
}

// A denial comes with a protocol number that must not make the manifest
// authorised; a rejected message leaves the row as it was.
TEST_F(Manifests, ADenialKeepsItsCodeButNoProtocolAndARejectionNothing) {
    UseManifestAuthority();
    SavedManifest({SavedNote(2)});
    const int id = engine58->ManifestId();
    dialogs.shown.clear();  // the warning that its note is not authorised
    // A storedStatus of 0 means that the row must stay as it was; it also selects the empty reason
    // expected in XMOTIVO.
    struct Case {
        int cStat;
        const char* reason;
        int storedStatus;
    };
    // The order of the cases matters, since both use the same row. The rejection 539 goes first
    // and must leave it blank; after the denial, which stores 110, its expectation of 0 could not
    // hold.
    for (const Case c : {Case{539, "Rejeicao: Duplicidade de MDF-e", 0}, Case{110, "Uso Denegado", 110}}) {
        // The case is captured by value, so the handler stays valid after this turn of the loop
        // ends.
        authority->Script("MDFeRecepcaoSinc", [c](const AuthorityRequest& r) {
            return AuthorityReply::Answer(SyncAnswer(r.message, c.cStat, c.reason));
        });
        engine58->BuildMDFe();
        engine58->SendMDFe(id);
        EXPECT_EQ(Scalar("SELECT NPROT FROM MANIFESTO"), "") << c.cStat;
        EXPECT_EQ(Stored("CSTAT"), c.storedStatus) << c.cStat;
        EXPECT_EQ(Scalar("SELECT XMOTIVO FROM MANIFESTO"), c.storedStatus ? c.reason : "") << c.cStat;
        EXPECT_EQ(dfe->FormStatus1().lblStatus->text().toStdString(), c.reason) << c.cStat;
        // what the form's status line says of the send, stored or not
        EXPECT_EQ(engine58->SendFailure(), "Envio recusado: " + std::to_string(c.cStat) + " - " + c.reason);
    }
    // another manifest is not told of this one's send
    engine58->LoadManifest(0);
    // The failure text belongs to the manifest that was sent and not to the engine as a whole, so
    // loading another one empties it.
    EXPECT_EQ(engine58->SendFailure(), "");
    for (const AuthorityRequest& r : authority->Requests()) EXPECT_TRUE(r.problems.empty()) << r.Problems();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text;
    EXPECT_TRUE(previews.shown.empty()) << "a denial prints nothing";
}

TEST_F(Manifests, AfterALostAnswerARetryConsultsInsteadOfSendingAgain) {
    UseManifestAuthority();
    SavedManifest({SavedNote(2)});
    std::string digest;
    // The request is received but the connection is dropped without a reply. The digest of the
    // message is kept first, because the consult must later describe that same message.
    authority->Script("MDFeRecepcaoSinc", [&](const AuthorityRequest& r) {
        digest = TextOf(r.message, "DigestValue");
        return AuthorityReply::Dropped();
    });
    // The digest is captured by reference: it is still empty when this handler is scripted and is
    // filled by the reception before the consult arrives.
    authority->Script("MDFeConsulta", [&](const AuthorityRequest& r) {
        return AuthorityReply::Answer(ConsultAnswer(TextOf(r.message, "chMDFe"), digest));
    });
    engine58->BuildMDFe();
    // Both answers are queued beforehand because the lost send and its retry take place inside the
    // single SendMDFe call below.
    dialogs.answers.assign({ui::MsgButton::Yes, ui::MsgButton::No});
    engine58->SendMDFe(engine58->ManifestId());
    int receptions = 0, consults = 0;
    for (const AuthorityRequest& r : authority->Requests()) {
        receptions += r.service == "MDFeRecepcaoSinc";
        consults += r.service == "MDFeConsulta";
    }
    // One reception and one consult show that the retry did not send the manifest twice; the
    // protocol stored below comes from the consult answer.
    EXPECT_EQ(receptions, 1);
    EXPECT_EQ(consults, 1);
    EXPECT_EQ(Scalar("SELECT NPROT FROM MANIFESTO"), kProt);
}

// The events go to the authority about the consulted manifest; a closing
// needs a whole municipality code before anything is asked.
TEST_F(Manifests, CancelAndCloseAreSentForTheConsultedManifest) {
    UseManifestAuthority();
    SavedManifest({SavedNote(2)});
    const int id = engine58->ManifestId();
    const std::string key = engine58->QRYMANIFESTO.FieldByName("CHAVE").AsString();
    authority->Script("MDFeConsulta", [](const AuthorityRequest& r) {
        return AuthorityReply::Answer(ConsultAnswer(TextOf(r.message, "chMDFe"), "abc="));
    });
    authority->Script("MDFeRecepcaoEvento", [](const AuthorityRequest& r) {
        return AuthorityReply::Answer(EventAnswer(r.message, 135));
    });
    // Telling the authority and marking the row are two steps: the cancellation must be accepted
    // first, and MarkCancelled then records the situation and the reason.
    ASSERT_TRUE(dfe->CancelMDFe(key, "Carga desistida pelo cliente"));
    engine58->MarkCancelled(id, "Carga desistida pelo cliente");
    EXPECT_EQ(Scalar("SELECT SITUACAO FROM MANIFESTO"), "C");
    EXPECT_EQ(Scalar("SELECT CANCELA_MOTIVO FROM MANIFESTO"), "Carga desistida pelo cliente");
    ASSERT_TRUE(dfe->CloseMDFe(key, 4304606));
    // The code has six digits instead of seven, so it is refused before any request goes out.
    EXPECT_EQ(Failure([&] { dfe->CloseMDFe(key, 430460); }), "Código da Cidade é inválido!");
    std::vector<std::string> events;
    for (const AuthorityRequest& r : authority->Requests()) {
        EXPECT_TRUE(r.problems.empty()) << r.Problems();
        if (r.service == "MDFeRecepcaoEvento") events.push_back(r.message);
    }
    ASSERT_EQ(events.size(), 2u) << "the refused city asks nothing";
    // This test sends no manifest, so the protocol in the cancellation comes from the consult
    // answer and not from an earlier authorisation.
    EXPECT_EQ(TextOf(events[0], "nProt"), kProt);
    EXPECT_EQ(TextOf(events[0], "xJust"), "Carga desistida pelo cliente");
    EXPECT_EQ(TextOf(events[1], "cMun"), "4304606");
    // The state is the first two digits of the municipality code: 4304606 gives 43.
    EXPECT_EQ(TextOf(events[1], "cUF"), "43");
}

// With the automatic mail set, the authorised manifest goes to the company's
// address with its processed XML and its DAMDFE; a copy list when given.
TEST_F(Manifests, AnAuthorisedManifestIsMailedWithItsXmlAndDamdfe) {
    test::LocalSmtpServer smtp;
    smtp.RequireLogin("loja", "segredo");
    Exec("UPDATE PESSOA SET CONTATO_EMAIL1 = 'loja@exemplo.com.br' WHERE ID = 1");
    ReopenCompanyUser();
    {
        IniFile ini(dir / "ConfigEmail.ini");
        test::WriteMailAccount(ini, smtp.Port());
        IniFile(dir / "ConfigEmailDanfe.ini")
            .WriteBool("ConfigEmailDanfe", "CheckBoxENVIARDANFEPOREMAILAUTOMATICAMENTE", true);
        IniFile(dir / "ConfigPath.ini").WriteString("ConfigPath", "edtPathPDF", (dir / "pdf").string());
    }
    UseManifestAuthority();
    SavedManifest({SavedNote(2)});
    const std::string key = engine58->QRYMANIFESTO.FieldByName("CHAVE").AsString();
    authority->Script("MDFeRecepcaoSinc", [](const AuthorityRequest& r) {
        return AuthorityReply::Answer(SyncAnswer(r.message, 100, "Autorizado o uso do MDF-e"));
    });
    engine58->BuildMDFe();
    engine58->SendMDFe(engine58->ManifestId());
    ASSERT_EQ(smtp.Messages().size(), 1u) << dialogs.Texts().size();
    const test::ReceivedMail mail = smtp.Messages().front();
    EXPECT_EQ(mail.recipients, std::vector<std::string>{"loja@exemplo.com.br"});
    // The subject holds a character outside ASCII, so it travels as a Base64 encoded word in
    // UTF-8. The number is 8 because this is the first manifest saved after 7.
    EXPECT_EQ(mail.Header("Subject"), "=?UTF-8?B?" + EncodeBase64("Manifesto Nº 8") + "?=");
    std::vector<std::string> names;
    for (const test::MimePart& part : test::DecodeMimeParts(mail.data)) {
        if (part.headers.find(key + "-mdfe.xml") != std::string::npos) {
            names.push_back("xml");
            EXPECT_NE(part.content.find("<mdfeProc"), std::string::npos);
        }
        if (part.headers.find(key + "-mdfe.pdf") != std::string::npos) {
            names.push_back("pdf");
            EXPECT_EQ(part.content.substr(0, 5), "%PDF-");
        }
    }
    // Comparing the whole list requires each attachment exactly once, with the XML before the PDF.
    EXPECT_EQ(names, (std::vector<std::string>{"xml", "pdf"}));

    // The component still holds the authorised manifest, so it can be mailed again; the given
    // address is added after the company's own and does not replace it.
    dfe->EmailMDFe("contador@escritorio.com.br");
    ASSERT_EQ(smtp.Messages().size(), 2u);
    EXPECT_EQ(smtp.Messages().back().recipients,
              (std::vector<std::string>{"loja@exemplo.com.br", "contador@escritorio.com.br"}));
    component->Manifestos().Clear();
    dfe->EmailMDFe("contador@escritorio.com.br");
    EXPECT_EQ(smtp.Messages().size(), 2u) << "nothing held, nothing sent";
}

}  // namespace
}  // namespace qk
