// The fiscal data module's number-range voiding against the stand-in
// authority over HTTPS, alone and behind the series form, and the sample
// document of the series' layout preview.

#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dfe/nfecomponent/services/NFeInutilizacao.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/services/WebServices.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "dfe/nfecomponent/messages/InutNFe.h"
#include "invoicing/DFeFiscalServices.h"
#include "invoicing/DM_DFE.h"
#include "platform/report/Output.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "registry/FormSerie.h"
#include "registry/FormStatus1.h"
#include "registry/MasterDataFixture.h"
#include "support/StandInAuthority.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/print/QkNFeDANFCeFortes.h"

using namespace qk;
using test::AuthorityReply;
using test::StandInAuthority;

namespace {

// Runs the voiding of note numbers from the fiscal module to a local HTTPS authority and back. The
// fixture starts the authority, points the module's settings at it and catches report previews. A
// test scripts a reply with Answer, calls VoidNumberRange or presses the series form's button, and
// then compares the status window, the authority's request log, the previews and the stored row. A
// scripted reply serves further requests until another replaces it, and the request log grows
// through a test, so expected counts are running totals. The last test builds and prints the
// layout's sample note and needs no reply.
const char* const kGranted = "Inutilização de número homologado";
const char* const kJustification = "NUMERACAO PULADA POR FALHA";

// The company of the fixture (CNPJ 11222333000181) with the fiscal module set
// for SP homologation at the stand-in authority, saving what it exchanges.
struct FiscalModule : test::MasterDataFixture {
    void SetUp() override {
        MasterDataFixture::SetUp();
        // The folder is made before the authority is constructed on it.
        std::filesystem::create_directories(dir.path() / "autoridade");
        authority = std::make_unique<StandInAuthority>(dir.path() / "autoridade");
        dfe = std::make_unique<invoicing::TDM_DFE>();
        TConfiguracoesNFe& conf = dfe->QkNFe1.Configuracoes();
        conf.Arquivos().setPathSchemas(test::SchemaDir("nfe").string());
        conf.Arquivos().setPathSalvar(dir.str() + "salvar");
        conf.Arquivos().PathInu = dir.str() + "inu";
        conf.Geral().setSSLLib(libOpenSSL);
        conf.WebServices().setUF("SP");
        conf.WebServices().Ambiente = taHomologacao;
        conf.WebServices().setTimeOut(3000);
        // The section name ends in SP and H, matching the state and environment set above. The
        // address is in place before LoadServicesIni is called, so the voiding request goes to the
        // local authority.
        conf.WebServices().setParams({"[NFe_SP_H]", "NfeInutilizacao_4.00=" + authority->Url("NfeInutilizacao4")});
        dfe->QkNFe1.LoadServicesIni(false);
        conf.Certificados().setArquivoPFX(authority->ClientPfx().string());
        conf.Certificados().setSenha(authority->ClientPassword());
        // The authority's certificate is checked against its own CA file, while the PFX above
        // identifies the module as the client.
        dfe->QkNFe1.SSL().ArquivoCA = authority->CaFile().string();
        // A granted voiding is previewed: the pages come here, not to a window.
        report::SetPreviewPort(&previews);
    }
    // The preview port points at a member of this fixture, so it is cleared first. The module goes
    // next, while the authority it talks to still exists; the authority is destroyed later with
    // the fixture.
    void TearDown() override {
        report::SetPreviewPort(nullptr);
        dfe.reset();
        MasterDataFixture::TearDown();
    }

    // The authority's answer to a voiding of first..last of NF-e series 1.
    void Answer(int cStat, const std::string& xMotivo, int first = 10, int last = 10) {
        authority->Script(
            "NfeInutilizacao4",
            AuthorityReply::Answer(
                "<retInutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut><tpAmb>2</tpAmb>"
                "<verAplic>QK-AUTORIDADE-1.0</verAplic><cStat>" + IntToStr(cStat) + "</cStat><xMotivo>" + xMotivo +
                "</xMotivo><cUF>35</cUF><ano>26</ano><CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1</serie>"
                "<nNFIni>" + IntToStr(first) + "</nNFIni><nNFFin>" + IntToStr(last) + "</nNFFin>"
                "<dhRecbto>2026-12-15T10:20:30-03:00</dhRecbto><nProt>135260000000099</nProt></infInut>"
                "</retInutNFe>"));
    }
    // A reference to the module's own service object, so it shows the state left by the latest
    // voiding.
    TNFeInutilizacao& Voiding() { return dfe->QkNFe1.WebServices().Voiding(); }
    std::string Label() { return dfe->FormStatus1().lblStatus->text().toStdString(); }
    std::string Memo() { return dfe->FormStatus1().MemoResposta->toPlainText().toStdString(); }
    // Success is told by the word "green" in the label's style sheet; a refusal has to leave it
    // out.
    bool Green() { return dfe->FormStatus1().lblStatus->styleSheet().contains("green"); }

    // Keeps a copy of each report, so its pages can be read after the printing call has returned.
    struct Previews : report::PreviewPort {
        void Show(report::PreparedReport& p) override { shown.push_back(p); }
        std::vector<report::PreparedReport> shown;
    } previews;
    std::unique_ptr<StandInAuthority> authority;
    std::unique_ptr<invoicing::TDM_DFE> dfe;
};

}  // namespace

// Lengths in letters once the accents are removed, as the authority counts
// what it receives: what passes here is never refused there for its length.
TEST_F(FiscalModule, JustificationLengthLimits) {
    Answer(102, kGranted);
    struct Case {
        std::string justification;
        const char* raised;  // the module's own refusal; "" when it lets the text through
    };
    const char* const kShort = "Motivo da Inutilização deve possuir no minimo 15 (quinze) caracteres.";
    const char* const kLong = "Motivo da Inutilização deve possuir no MAXIMO 255 caracteres.";
    // Both limits are tried from each side: 14 and 15, 255 and 256. The accented texts tell
    // letters from bytes: counted in bytes, 254 J plus Ç would be 256 and too long, and NUMERAÇAO
    // PULA would be 15 and long enough.
    const Case cases[] = {
        {std::string(14, 'J'), kShort},
        {std::string(15, 'J'), ""},
        {std::string(255, 'J'), ""},
        {std::string(256, 'J'), kLong},
        {std::string(254, 'J') + "Ç", ""},  // 255 letters in 256 bytes
        {"NUMERAÇAO PULA", kShort},           // 14 letters in 15 bytes
        {"NUMERAÇÃO PULADA", ""},
    };
    // Rises only for texts that are let through, so over the seven cases it runs 0, 1, 2, 2, 3, 3,
    // 4. A refused text must not cause a request.
    size_t requests = 0;
    for (const Case& c : cases) {
        bool result = false;
        // Failure gives the message of what was raised, or an empty text. When the call raises,
        // result is not assigned and stays false, which the check on result below relies on.
        EXPECT_EQ(Failure([&] { result = dfe->VoidNumberRange(c.justification, 2026, 55, 1, 10, 10); }), c.raised)
            << c.justification;
        const bool sent = std::string(c.raised).empty();
        if (sent) ++requests;
        EXPECT_EQ(authority->Requests().size(), requests) << c.justification;
        EXPECT_EQ(result, sent) << c.justification;
    }
    // Left by the last case, which was sent and granted.
    EXPECT_EQ(Label(), kGranted);
    EXPECT_TRUE(Green());
    for (const test::AuthorityRequest& r : authority->Requests()) EXPECT_EQ(r.Problems(), "");
}

TEST_F(FiscalModule, AGrantedRangeIsHandedOverBeforeItIsShown) {
    Answer(102, kGranted, 10, 12);
    // Gives the list a note, so that the count of 0 below shows the voiding emptied it.
    dfe->QkNFe1.NotasFiscais().Add();
    std::vector<std::string> handed;
    std::string labelBefore;
    EXPECT_TRUE(dfe->VoidNumberRange(kJustification, 2026, 55, 1, 10, 12, [&](const std::string& xml) {
        handed.push_back(xml);
        // Read inside the callback, to fix what the window showed at the moment the XML was handed
        // over.
        labelBefore = Label();
    }));
    // One call for the whole range, not one for each of its three numbers.
    ASSERT_EQ(handed.size(), 1u);
    // only the exchange itself was shown by then, not its answer
    EXPECT_EQ(labelBefore, "Enviando pedido de Inutilização...");
    EXPECT_EQ(handed[0], Voiding().XmlProcInut);
    EXPECT_NE(handed[0].find("<ProcInutNFe"), std::string::npos);
    EXPECT_EQ(dfe->QkNFe1.NotasFiscais().Count(), 0);
    EXPECT_EQ(Voiding().CNPJ, "11222333000181");

    EXPECT_TRUE(dfe->FormStatus1().isVisible());
    EXPECT_TRUE(Green());
    EXPECT_EQ(Label(), kGranted);
    const std::string expected = std::string(kGranted) + "\nVersao: QK-AUTORIDADE-1.0\nTpAmb: 2\nVerAplic: "
                                 "QK-AUTORIDADE-1.0\nCStat: 102\nXMotivo: " + kGranted + "\nCUF: 35\nDhRecbto: "
                                 "15/12/2026 10:20:30\nNProt: 135260000000099\nArquivo: " + Voiding().ProcInutFileName +
                                 "\nXML: " + Voiding().XmlProcInut;
    // Only the beginning is compared, so the memo may go on after the XML.
    EXPECT_EQ(Memo().substr(0, expected.size()), expected);
    EXPECT_TRUE(std::filesystem::exists(Voiding().ProcInutFileName));
    // The saved voiding is previewed on the A4 printer.
    ASSERT_EQ(previews.shown.size(), 1u);
    std::string texts;
    // The line break closes each text, so looking for "10 a 12" with its break cannot match a
    // longer number such as 123.
    for (const auto& t : previews.shown[0].pages.at(0).Texts()) texts += t + "\n";
    EXPECT_NE(texts.find("10 a 12\n"), std::string::npos) << texts;
    EXPECT_NE(texts.find("135260000000099 15/12/2026 10:20:30\n"), std::string::npos) << texts;

    ASSERT_EQ(authority->Requests().size(), 1u);
    EXPECT_EQ(authority->Requests()[0].Problems(), "");
}

TEST_F(FiscalModule, RefusalsAreShownInRedAndGiveFalse) {
    struct Case {
        const char* what;
        std::string document;
        int cStat;
        const char* label;
        // Total since the start of the test. It stays at 2 in the last case because the bad check
        // digit is caught before anything is sent.
        size_t requests;
    };
    const Case cases[] = {
        {"authority refusal", "11222333000181", 241, "Rejeição: Um número da faixa já foi utilizado", 1},
        {"already voided", "11222333000181", 563, "Rejeição: Já existe pedido de Inutilização com a mesma faixa", 2},
        {"invalid CNPJ", "11222333000180", 102, "CNPJ: 11222333000180, inválido.", 2},
    };
    for (const Case& c : cases) {
        Exec("UPDATE PESSOA SET DOCUMENTO = '" + c.document + "' WHERE ID = 1");
        // Opens the company data again after the update, so the module works with the changed
        // CNPJ.
        ReopenCompanyUser();
        // For the invalid CNPJ the scripted status is the granting 102. Were the request sent
        // after all, the voiding would succeed and the test would fail.
        Answer(c.cStat, c.label);
        bool handed = false;
        EXPECT_FALSE(dfe->VoidNumberRange(kJustification, 2026, 55, 1, 10, 10,
                                          [&](const std::string&) { handed = true; }))
            << c.what;
        EXPECT_FALSE(handed) << c.what;
        EXPECT_EQ(Label(), c.label) << c.what;
        EXPECT_EQ(Memo(), "") << c.what;
        EXPECT_FALSE(Green()) << c.what;
        EXPECT_EQ(authority->Requests().size(), c.requests) << c.what;
    }
}

// The series form on the real fiscal module through its fiscal services: 10
// to 10 voids one number and the row keeps the authority's processed voiding.
TEST_F(FiscalModule, SeriesFormVoidsOneNumberAndRecordsIt) {
    // The series stands at 9, so the number voided below is the next one.
    Exec("INSERT INTO SERIE (ID, DATA_CADASTRO, ATIVO, ID_USUARIO, NUMERO_CAIXA, MODELO, SERIE, ULTIMO_NUMERO, "
         "PRAZO_ACEITA, PRAZO_ACEITA_ENTRADA, PRAZO_CONFISSAO_DIVIDA, ACESSO_CADGERAL) "
         "VALUES (1, '2024-01-01 10:00', 'S', 1, 1, 55, 1, 9, 'S', 'S', 'S', 'S')");
    invoicing::DFeFiscalServices fiscal(*dfe);
    const ScopedPort<registry::FiscalServices> fiscalPort(registry::FiscalPort, &fiscal);
    auto form = std::make_unique<registry::TFormSerie>();
    std::deque<std::string> answers;
    // Hands out the prepared answers in the order the form asks: first number, last number,
    // justification. The queue must hold one for each question, as front() on an empty deque is
    // undefined.
    form->InputQuery = [&](const std::string&, const std::string&, std::string& value) {
        value = answers.front();
        answers.pop_front();
        return true;
    };

    Answer(102, kGranted);
    answers = {"10", "10", kJustification};
    form->BTNINUTILIZARClick();
    ASSERT_EQ(authority->Requests().size(), 1u);
    EXPECT_EQ(authority->Requests()[0].Problems(), "");
    EXPECT_NE(authority->Requests()[0].message.find("<nNFIni>10</nNFIni><nNFFin>10</nNFFin>"), std::string::npos);
    EXPECT_EQ(Scalar("SELECT NUMERO_INI || '-' || NUMERO_FIM || ' ' || JUSTIFICATIVA FROM SERIE_INUTILIZA"),
              "10-10 " + std::string(kJustification));
    // The row holds the same processed XML that the service object kept.
    EXPECT_EQ(Scalar("SELECT ARQ_XML FROM SERIE_INUTILIZA"), Voiding().XmlProcInut);
    EXPECT_EQ(form->QRYSERIE_INUTILIZA.FieldByName("CALC_XMLOK").AsString(), "OK");
    EXPECT_TRUE(Green());

    // the stored voiding is loaded and previewed on the A4 printer
    previews.shown.clear();
    form->BTNPREVIEWINUTILIZAClick();
    ASSERT_EQ(previews.shown.size(), 1u);
    std::string texts;
    for (const auto& t : previews.shown[0].pages.at(0).Texts()) texts += t + "\n";
    EXPECT_NE(texts.find("10 a 10\n"), std::string::npos) << texts;
    // Filled from the stored XML when the preview loads it.
    EXPECT_EQ(dfe->QkNFe1.InutNFe().nNFIni, 10);
    EXPECT_EQ(dfe->QkNFe1.InutNFe().nNFFin, 10);

    // refused: nothing is recorded
    Answer(241, "Rejeição: Um número da faixa já foi utilizado", 11, 11);
    answers = {"11", "11", kJustification};
    form->BTNINUTILIZARClick();
    // The request did go out, so the missing row comes from the authority's refusal and not from a
    // check in the form.
    EXPECT_EQ(authority->Requests().size(), 2u);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SERIE_INUTILIZA"), "1");
    EXPECT_FALSE(Green());

    // The form's InputQuery refers to answers, which was declared later and would be destroyed
    // first. Ending the form here keeps that reference valid for as long as the form lives.
    form.reset();
}

TEST_F(FiscalModule, SampleNoteOfTheLayoutPreview) {
    struct Case {
        invoicing::TDM_DFE::SampleNote sample;
        int series;
        std::string infCpl;
        std::string recipient;
    };
    // The series is given as text: "7" becomes 7, while "X" is no number and becomes 1. Line
    // breaks in the extra text turn into semicolons after the fixed sentence. The model 65 sample
    // has no recipient.
    const Case cases[] = {
        {{55, "7", ""}, 7, "MODELO DE NOTA FISCAL ELETRONICA", "NOME DO DESTINATÁRIO MODELO"},
        {{65, "X", "LINHA UM\r\nLINHA DOIS"}, 1, "MODELO DE NOTA FISCAL ELETRONICA;LINHA UM;LINHA DOIS", ""},
    };
    for (const Case& c : cases) {
        dfe->BuildSampleNote(c.sample);
        // Still one on the second pass, so building a sample replaces the one before.
        ASSERT_EQ(dfe->QkNFe1.NotasFiscais().Count(), 1);
        NotaFiscal& note = dfe->QkNFe1.NotasFiscais().GetItem(0);
        const TNFe& nfe = note.NFe;
        EXPECT_EQ(nfe.Ide.modelo, c.sample.model);
        EXPECT_EQ(nfe.Ide.serie, c.series);
        EXPECT_EQ(nfe.Ide.nNF, 1);
        // Not the 35 of SP, the state the web services are set to.
        EXPECT_EQ(nfe.Ide.cUF, 43);
        EXPECT_EQ(nfe.Ide.natOp, "MODELO DE NOTA FISCAL ELETRONICA");
        EXPECT_EQ(nfe.Emit.CNPJCPF, "11222333000181");
        EXPECT_EQ(nfe.Emit.xNome, "LOJA EXEMPLO");
        EXPECT_EQ(nfe.Emit.EnderEmit.xMun, "PORTO ALEGRE");
        EXPECT_EQ(nfe.InfAdic.infCpl, c.infCpl);
        EXPECT_EQ(nfe.Dest.xNome, c.recipient);
        ASSERT_EQ(nfe.Det.Count(), 2);
        EXPECT_EQ(nfe.Det.Items(1).Prod.xProd, "MODELO DOIS DE PRODUTO...");
        EXPECT_EQ(nfe.Total.ICMSTot.vNF, Money::FromInt(4));
        // The access key joins fields of fixed width, so each is checked by position: state at 0,
        // CNPJ at 6, model at 20, series at 22, number at 25.
        const std::string key = note.NumID();
        EXPECT_TRUE(pcnAuxiliar::IsValidAccessKey(key)) << key;
        EXPECT_EQ(key.substr(0, 2), "43");
        EXPECT_EQ(key.substr(6, 14), "11222333000181");
        EXPECT_EQ(key.substr(20, 2), IntToStr(c.sample.model));
        // Padded to three digits, so series 7 reads 007.
        EXPECT_EQ(key.substr(22, 3), PadLeft(IntToStr(c.series), 3, '0'));
        // The note number in nine digits, 000000001, followed by the one-digit emission type, 1.
        EXPECT_EQ(key.substr(25, 10), "0000000011");
        EXPECT_NE(note.Xml.find("<natOp>MODELO DE NOTA FISCAL ELETRONICA</natOp>"), std::string::npos);
    }
    // model 55 previews on the A4 printer the module owns
    struct Taker : report::PreviewPort {
        void Show(report::PreparedReport& p) override { shown.push_back(p); }
        std::vector<report::PreparedReport> shown;
    } taker;
    report::SetPreviewPort(&taker);
    dfe->PrintSampleNote({55, "1", ""});
    // The port is cleared before the assertions, since a failing ASSERT leaves the test at once
    // and taker is a local object the port must not outlive.
    report::SetPreviewPort(nullptr);
    ASSERT_EQ(taker.shown.size(), 1u);
    std::string texts;
    for (const auto& t : taker.shown[0].pages.at(0).Texts()) texts += t + "\n";
    EXPECT_NE(texts.find("MODELO DOIS DE PRODUTO..."), std::string::npos) << texts;
    // model 65 goes to the receipt printer the module owns (its preview is
    // in the receipt printers' tests: this fixture's services have no NFC-e)
    EXPECT_EQ(dfe->QkNFeDANFCeFortes1, &dfe->DANFCeFortes);
}
