// The MDF-e services against the stand-in authority over HTTPS with the
// company certificate: every request is judged there (header, namespaces,
// the message and its modal or event detail against the official schemas,
// signatures and key digits) and answered with schema-valid answers.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "MDFeSamples.h"
#include "dfe/mdfe/EventoMDFe.h"
#include "dfe/mdfe/Manifestos.h"
#include "dfe/mdfe/QkMDFe.h"
#include "dfe/mdfe/services/MDFeServices.h"
#include "platform/file/ReplacingFile.h"
#include "platform/text/Binary.h"
#include "platform/zip/Inflate.h"
#include "support/HiddenMarkupCases.h"
#include "support/StandInAuthority.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"

namespace qk::mdfe {
namespace {

namespace fs = std::filesystem;
using namespace samples;
using test::AuthorityReply;
using test::AuthorityRequest;
using test::StandInAuthority;

// Held as a std::string so that string literals can be joined to it with + in the builders below.
const std::string kNs(kNamespaceMDFe);
// The authorisation number that the scripted answers hand out and the tests look for again. It is
// a plain pointer, so a chain of + that starts with a literal next to it has to wrap it in
// std::string first.
constexpr const char* kProt = "935240000012345";

// tMed is the wait in seconds that the answer asks for. The status test sends 3 and expects 3000
// in the configuration, so the service turns it into milliseconds. The reason text stays the same
// for any cStat.
std::string Status(int cStat, int tMed = 1) {
    return "<retConsStatServMDFe xmlns=\"" + kNs + "\" versao=\"3.00\"><tpAmb>2</tpAmb><verAplic>SVRS202401</verAplic>"
           "<cStat>" + std::to_string(cStat) + "</cStat><xMotivo>Servico em Operacao</xMotivo><cUF>35</cUF>"
           "<dhRecbto>2026-12-15T10:20:30-03:00</dhRecbto><tMed>" + std::to_string(tMed) +
           "</tMed></retConsStatServMDFe>";
}

// The protocol element declares no namespace of its own and takes that of the answer around it.
// cStat here is the manifest's own status, apart from the status of the enclosing answer.
// Rejections pass an empty digest, authorisations the digest of the signature.
std::string Protocol(const std::string& key, const std::string& digest, int cStat = 100,
                     const std::string& reason = "Autorizado o uso do MDF-e") {
    return "<protMDFe versao=\"3.00\"><infProt Id=\"MDFe" + std::string(kProt) + "\"><tpAmb>2</tpAmb>"
           "<verAplic>SVRS202401</verAplic><chMDFe>" + key + "</chMDFe><dhRecbto>2026-12-15T10:20:30-03:00</dhRecbto>"
           "<nProt>" + kProt + "</nProt><digVal>" + digest + "</digVal><cStat>" + std::to_string(cStat) +
           "</cStat><xMotivo>" + reason + "</xMotivo></infProt></protMDFe>";
}

// The reason text says authorised whatever cStat is, so a caller that scripts a refusal such as
// 204 tells it by the code alone. An empty protocol gives an answer with a status and nothing to
// store.
std::string SyncAnswer(int cStat, const std::string& protocol) {
    return "<retMDFe xmlns=\"" + kNs + "\" versao=\"3.00\"><tpAmb>2</tpAmb><cUF>35</cUF><verAplic>SVRS202401"
           "</verAplic><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo>" +
           protocol + "</retMDFe>";
}

// The receipt number is the same literal that ReceiptAnswer repeats, so a send scripted with this
// answer can be followed by a poll scripted with that one.
std::string BatchReceived() {
    return "<retEnviMDFe xmlns=\"" + kNs + "\" versao=\"3.00\"><tpAmb>2</tpAmb><cUF>35</cUF><verAplic>SVRS202401"
           "</verAplic><cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo><infRec><nRec>351000000000001"
           "</nRec><dhRecbto>2026-12-15T10:20:30-03:00</dhRecbto><tMed>1</tMed></infRec></retEnviMDFe>";
}

// There are two levels of status. cStat says how far the batch is, 105 for still in process and
// 104 for processed, while the fate of the manifest is inside the protocol. A batch answered with
// 104 can therefore hold a manifest refused with 204.
std::string ReceiptAnswer(int cStat, const std::string& protocol = {}) {
    return "<retConsReciMDFe xmlns=\"" + kNs + "\" versao=\"3.00\"><tpAmb>2</tpAmb><verAplic>SVRS202401</verAplic>"
           "<nRec>351000000000001</nRec><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" +
           (cStat == 105 ? "Lote em processamento" : "Lote processado") + "</xMotivo><cUF>35</cUF>" + protocol +
           "</retConsReciMDFe>";
}

// The registration half of an event, shared by the direct answer to an event and by the processed
// events inside a consult. Its Id is made from the event's own protocol number, not from the
// manifest key.
std::string EventItem(const std::string& key, const std::string& type, int cStat, const std::string& nProt) {
    return "<infEvento Id=\"ID" + nProt + "\"><tpAmb>2</tpAmb><verAplic>SVRS202401</verAplic><cOrgao>35</cOrgao>"
           "<cStat>" + std::to_string(cStat) + "</cStat><xMotivo>Evento registrado e vinculado a MDF-e</xMotivo>"
           "<chMDFe>" + key + "</chMDFe><tpEvento>" + type + "</tpEvento><xEvento>Evento</xEvento>"
           "<nSeqEvento>1</nSeqEvento><dhRegEvento>2026-12-15T11:00:00-03:00</dhRegEvento><nProt>" + nProt +
           "</nProt></infEvento>";
}

// The type in the answer is fixed at 110111 even when another kind of event was sent. The test
// that sends seven kinds gets this same answer for each of them.
std::string EventAnswer(const std::string& key, int cStat) {
    return "<retEventoMDFe xmlns=\"" + kNs + "\" versao=\"3.00\">" + EventItem(key, "110111", cStat, "935240000099999") +
           "</retEventoMDFe>";
}

// The inside text goes in as it stands after cUF: a protocol, a protocol followed by processed
// events, or nothing.
std::string ConsultAnswer(int cStat, const std::string& inside) {
    return "<retConsSitMDFe xmlns=\"" + kNs + "\" versao=\"3.00\"><tpAmb>2</tpAmb><verAplic>SVRS202401</verAplic>"
           "<cStat>" + std::to_string(cStat) + "</cStat><xMotivo>Situacao " + std::to_string(cStat) +
           "</xMotivo><cUF>35</cUF>" + inside + "</retConsSitMDFe>";
}

// A processed event of the manifest as the consult answer carries it.
std::string ProcEvent(const std::string& key, const std::string& type, const std::string& nProt) {
    // The event Id is "ID", the six-digit type, the 44-digit key and a two-digit sequence. The 01
    // must agree with the nSeqEvento of 1 written below.
    const std::string id = "ID" + type + key + "01";
    // Two elements of the same name are nested here and only the inner one declares the namespace.
    // The filing test relies on this to tell whether the saved text is the inner event or the
    // wrapper. The detail is that of a closing, whatever type is passed.
    return "<procEventoMDFe versao=\"3.00\"><procEventoMDFe versao=\"3.00\" xmlns=\"" + kNs +
           "\"><eventoMDFe versao=\"3.00\"><infEvento Id=\"" + id +
           "\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chMDFe>" + key +
           "</chMDFe><dhEvento>2026-12-15T10:59:00-03:00</dhEvento><tpEvento>" + type +
           "</tpEvento><nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"3.00\"><evEncMDFe><descEvento>Encerramento"
           "</descEvento><nProt>" + std::string(kProt) + "</nProt><dtEnc>2026-12-15</dtEnc><cUF>33</cUF><cMun>3304557"
           "</cMun></evEncMDFe></detEvento></infEvento></eventoMDFe><retEventoMDFe versao=\"3.00\">" +
           EventItem(key, type, 135, nProt) + "</retEventoMDFe></procEventoMDFe></procEventoMDFe>";
}

// Gives the text of the first element with this tag whose content is plain text, and an empty
// string if there is none. Entities are left undecoded and the tag goes into the pattern
// unescaped, so it must be a simple name.
std::string TextOf(const std::string& xml, const std::string& tag) {
    std::smatch m;
    return std::regex_search(xml, m, std::regex("<" + tag + "[^>]*>([^<]*)</" + tag + ">")) ? m[1].str() : "";
}

// The fixture for the service tests. Each test gets its own folder, authority and component, so
// that scripted answers, recorded requests and manifests do not pass from one test to the next.
class Services : public ManifestTest {
protected:
    // Saving is off by default and each test that looks at files turns on what it needs. The base
    // class runs first, and the authority's folder is created before the authority that is given
    // it.
    void SetUp() override {
        ManifestTest::SetUp();
        fs::create_directories(dir.path() / "autoridade");
        authority = std::make_unique<StandInAuthority>(dir.path() / "autoridade");
        TConfiguracoesMDFe& c = conf();
        c.Arquivos().setPathSchemas(SchemaFolder());
        c.Arquivos().setPathSalvar(dir.str() + "salvar");
        c.Arquivos().PathMDFe = dir.str() + "mdfe";
        c.Arquivos().PathEvento = dir.str() + "eventos";
        c.Arquivos().Salvar = false;
        c.Geral().setSSLLib(libOpenSSL);
        c.Geral().Salvar = false;
        c.WebServices().Salvar = false;
        c.WebServices().setUF("SP");
        c.WebServices().Ambiente = taHomologacao;
        // generous: a loaded machine must not turn a slow answer into a failure
        c.WebServices().setTimeOut(15000);
        // The authority supplies both sides of the TLS connection: the client certificate with its
        // password here, and below the CA file by which the component can accept the server's
        // certificate.
        c.Certificados().setArquivoPFX(authority->ClientPfx().string());
        c.Certificados().setSenha(authority->ClientPassword());
        mdfe.SSL().ArquivoCA = authority->CaFile().string();
        // The lines form an INI section that takes the place of the real service addresses. Its
        // name goes with the SP and taHomologacao set above, so changing either of those means
        // changing this name too.
        std::vector<std::string> lines{"[MDFe_SP_H]"};
        // On the left is the key the component looks up, with its layout version, and on the right
        // the name the authority knows the service by. They differ in places:
        // MDFeConsultaProtocolo_3.00 leads to MDFeConsulta. Script and RequestsTo take the name on
        // the right. Only the distribution is at version 1.00.
        for (const auto& [key, service] : std::vector<std::pair<std::string, std::string>>{
                 {"MDFeStatusServico_3.00", "MDFeStatusServico"},
                 {"MDFeRecepcaoSinc_3.00", "MDFeRecepcaoSinc"},
                 {"MDFeRecepcao_3.00", "MDFeRecepcao"},
                 {"MDFeRetRecepcao_3.00", "MDFeRetRecepcao"},
                 {"MDFeConsultaProtocolo_3.00", "MDFeConsulta"},
                 {"MDFeConsNaoEnc_3.00", "MDFeConsNaoEnc"},
                 {"RecepcaoEvento_3.00", "MDFeRecepcaoEvento"},
                 {"MDFeDistDFeInt_1.00", "MDFeDistribuicaoDFe"}})
            lines.push_back(key + "=" + authority->Url(service));
        lines.push_back("URL-QRCode=https://127.0.0.1/mdfe/qrCode");
        // The addresses are handed over before LoadServicesIni is called, so that they are in
        // place when it loads the services.
        c.WebServices().setParams(lines);
        mdfe.LoadServicesIni(false);
        // Records the component's status at each change. It is attached at the end of the set-up,
        // so statuses holds only what the test itself brings about.
        mdfe.OnStatusChange = [this] { statuses.push_back(mdfe.Status()); };
    }
    TConfiguracoesMDFe& conf() { return mdfe.Configuracoes(); }
    TWebServices& ws() { return mdfe.WebServices(); }

    // Adds a filled and signed manifest to the component's own list, where the services find it.
    // The reference points into that list and must not be used after Clear. A second call without
    // Clear leaves two manifests, which the synchronous send refuses.
    Manifesto& Signed(int number = 123) {
        Manifesto& m = mdfe.Manifestos().Add();
        FillRoad(m.MDFe);
        m.MDFe.Ide.nMDF = number;
        m.Sign();
        return m;
    }
    // A copy of the requests made so far, in the order recorded, so index 0 is the first one sent
    // to that service. Later requests do not appear in it; call again after another Execute.
    std::vector<AuthorityRequest> RequestsTo(const std::string& service) const {
        std::vector<AuthorityRequest> out;
        for (const auto& r : authority->Requests())
            if (r.service == service) out.push_back(r);
        return out;
    }
    // Looks at every request recorded so far, whatever service it went to, and reports the
    // problems of each. It also passes when nothing was sent, so tests that need a request count
    // them separately.
    void ExpectSound() const {
        for (const AuthorityRequest& r : authority->Requests()) EXPECT_TRUE(r.problems.empty()) << r.Problems();
    }
    // Answers the synchronous reception with the digest it received.
    void AuthoriseWithDigestReceived(const std::string& digest = {}) {
        // The digest is captured by value because the lambda runs when the request arrives, after
        // this function has returned.
        authority->Script("MDFeRecepcaoSinc", [digest](const AuthorityRequest& r) {
            const std::size_t id = r.message.find("Id=\"MDFe");
            // The marker Id="MDFe is 8 characters long, so the 44-digit key starts at id + 8.
            // Without the marker the key stays empty, since adding 8 to npos would wrap round and
            // cut a piece from the start of the message.
            const std::string key = id == std::string::npos ? std::string() : r.message.substr(id + 8, 44);
            // With no digest given, the one found in the received message is returned, as an
            // authority would do. A digest passed in replaces it and makes the protocol disagree
            // with the manifest.
            return AuthorityReply::Answer(
                SyncAnswer(100, Protocol(key, digest.empty() ? TextOf(r.message, "DigestValue") : digest)));
        });
    }

    // Declared first and so destroyed last: the folder outlives the authority and the component
    // that were given paths inside it.
    test::TempDir dir;
    std::unique_ptr<StandInAuthority> authority;
    TQkMDFe mdfe;
    std::vector<TMDFeStatus> statuses;
};

// The list of statuses is compared whole, so the service must go busy once and return to idle
// once, with nothing in between. The flag set first lets the answer change the wait: a tMed of 3
// becomes 3000 milliseconds.
TEST_F(Services, StatusServiceAndTheWaitItSets) {
    conf().WebServices().AjustaAguardaConsultaRet = true;
    authority->Script("MDFeStatusServico", AuthorityReply::Answer(Status(107, 3)));
    ASSERT_TRUE(ws().StatusServico.Execute());
    EXPECT_EQ(ws().StatusServico.cStat, 107);
    EXPECT_EQ(ws().StatusServico.tMed, 3);
    EXPECT_EQ(conf().WebServices().AguardarConsultaRet, 3000u);
    EXPECT_EQ(statuses, (std::vector<TMDFeStatus>{msStatusServico, msIdle}));
    const auto requests = RequestsTo("MDFeStatusServico");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].message.find("<consStatServMDFe"), std::string::npos) << requests[0].message;
    ExpectSound();
}

// A dropped connection and a server error must read alike to the user, each service under its own
// heading. Calling rfind with position 0 and comparing with 0 is a prefix test, which leaves the
// technical detail after the text open. The component must be idle again although the call raised.
TEST_F(Services, TransportFailuresGiveEachServiceItsText) {
    for (const AuthorityReply& reply : {AuthorityReply::Dropped(), AuthorityReply::ServerError()}) {
        authority->Script("MDFeStatusServico", reply);
        authority->Script("MDFeConsNaoEnc", reply);
        const std::string status = test::MessageOf([&] { ws().StatusServico.Execute(); });
        EXPECT_EQ(status.rfind("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.", 0),
                  0u)
            << status;
        ws().ConsultaMDFeNaoEnc.CNPJCPF = "11222333000181";
        const std::string open = test::MessageOf([&] { ws().ConsultaMDFeNaoEnc.Execute(); });
        EXPECT_EQ(open.rfind("WebService Consulta MDF-e nao Encerradas:\r\n- Inativo ou Inoperante", 0), 0u) << open;
        EXPECT_EQ(mdfe.Status(), msIdle);
    }
}

// Follows an authorised manifest from the send to the disk: the protocol is read, its digest
// agrees with the signature, both are joined into mdfeProc, and the result is valid against the
// schema and saved.
TEST_F(Services, SynchronousSendStoresTheProcessedManifest) {
    conf().Geral().Salvar = true;
    conf().Arquivos().Salvar = true;
    Manifesto& m = Signed();
    // Taken before the send, so that it can be compared with the digest that comes back through
    // the authority.
    const std::string digest = m.MDFe.signature.DigestValue;
    AuthoriseWithDigestReceived();
    TMDFeRecepcao& send = ws().Recepcao;
    send.BatchId = "1";
    send.Synchronous = true;
    ASSERT_TRUE(send.Execute()) << send.StatusMessage;
    ExpectSound();
    EXPECT_EQ(send.Protocol, kProt);
    EXPECT_EQ(m.MDFe.procMDFe.digVal, digest);
    EXPECT_EQ(m.MDFe.procMDFe.nProt, kProt);
    EXPECT_TRUE(m.Confirmed());
    // The declaration <?xml version="1.0" encoding="UTF-8"?> is 38 characters long, so the
    // processed document must begin directly after it, with no line break or second declaration.
    EXPECT_EQ(m.XmlText().find("<mdfeProc"), 38u) << m.XmlText().substr(0, 80);
    const SchemaCheck check = ValidateWithSchema(m.XmlText(), "procMDFe_v3.00.xsd");
    EXPECT_TRUE(check.valid) << check.output;
    // The message kept here starts at its root element, without an XML declaration.
    EXPECT_EQ(send.UncompressedData.rfind("<MDFe xmlns", 0), 0u);
    // The leading 1 of the file name is the BatchId set above.
    EXPECT_TRUE(fs::exists(dir.str() + "salvar/1-env-lot.xml"));
    const fs::path stored = m.GetFullFileName();
    ASSERT_TRUE(fs::exists(stored));
    EXPECT_NE(ReadWholeFile(stored).find("<protMDFe"), std::string::npos);
    // Only the first status is checked here, and idle at the end; what lies between them is left
    // open.
    EXPECT_EQ(statuses.front(), msRecepcao);
    EXPECT_EQ(mdfe.Status(), msIdle);
}

// Three refusals at different moments: the first comes after the answer, the other two before any
// request. The order matters, because the request count is taken after the first and must not have
// grown by the end.
TEST_F(Services, SynchronousSendRefusals) {
    TMDFeRecepcao& send = ws().Recepcao;
    send.BatchId = "1";
    send.Synchronous = true;

    // A digest that is not the manifest's raises and stores nothing.
    Manifesto& m = Signed();
    // Kept to show that the text stays exactly as it was signed when the digest is refused,
    // although the authority answered 100.
    const std::string signedText = m.XmlText();
    AuthoriseWithDigestReceived("AAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    EXPECT_EQ(test::MessageOf([&] { send.Execute(); }), "DigestValue do documento " + m.Key() + " não confere.");
    EXPECT_EQ(m.XmlText(), signedText);
    EXPECT_EQ(m.MDFe.procMDFe.nProt, "");

    // Two manifests are refused before anything is sent.
    const std::size_t before = authority->Requests().size();
    // The manifest from the first part is still in the list, so this one makes two, the number the
    // message gives.
    Signed(124);
    EXPECT_EQ(test::MessageOf([&] { send.Execute(); }),
              "ERRO: Conjunto de MDF-e transmitidos (máximo de 1 MDF-e) excedido. Quantidade atual: 2");
    // Ends the life of the manifest m refers to and brings the list back to empty, so that the
    // next refusal is about the environment and not the count.
    mdfe.Manifestos().Clear();

    // A manifest of the other environment.
    Manifesto& production = Signed();
    // Changed on the manifest after signing, while the configuration stays at taHomologacao. The
    // service must notice the difference before it sends.
    production.MDFe.Ide.tpAmb = taProducao;
    EXPECT_EQ(test::MessageOf([&] { send.Execute(); }),
              "Ambiente do XML (tpAmb) é diferente do configurado no Componente (Configuracoes.WebServices.Ambiente)");
    // One comparison covers both refusals above: neither the two manifests nor the wrong
    // environment reached the authority.
    EXPECT_EQ(authority->Requests().size(), before);
    EXPECT_EQ(mdfe.Status(), msIdle);
}

// Synchronous is left unset, so the manifest goes to MDFeRecepcao and the answer brings only a
// receipt. The protocol arrives through the poll, which has to find the manifest in the list by
// its key.
TEST_F(Services, BatchSendAndPollingStoreTheProtocols) {
    conf().WebServices().setIntervaloTentativas(0);
    Manifesto& m = Signed();
    authority->Script("MDFeRecepcao", AuthorityReply::Answer(BatchReceived()));
    // The replies are used in turn, one for each request. The 105 makes the service ask again and
    // the 104 ends the polling, hence the two requests expected below.
    authority->Script("MDFeRetRecepcao",
                      std::vector{AuthorityReply::Answer(ReceiptAnswer(105)),
                                  AuthorityReply::Answer(ReceiptAnswer(104, Protocol(m.Key(), m.MDFe.signature.DigestValue)))});
    ws().Recepcao.BatchId = "1";
    ASSERT_TRUE(ws().Recepcao.Execute());
    EXPECT_EQ(ws().Recepcao.ReceiptNumber, "351000000000001");
    TMDFeRetRecepcao& poll = ws().RetRecepcao;
    // The receipt number is carried over by hand from the send to the poll.
    poll.ReceiptNumber = ws().Recepcao.ReceiptNumber;
    ASSERT_TRUE(poll.Execute()) << poll.StatusMessage;
    EXPECT_EQ(RequestsTo("MDFeRetRecepcao").size(), 2u);
    EXPECT_EQ(poll.Protocol, kProt);
    EXPECT_TRUE(m.Confirmed());
    EXPECT_TRUE(ValidateWithSchema(m.XmlText(), "procMDFe_v3.00.xsd").valid);
    ExpectSound();
    EXPECT_EQ(mdfe.Status(), msIdle);
}

// Two ways for a poll to end without a confirmed manifest: the batch stays in process until the
// attempts run out, or it is processed and the manifest is rejected. Both return false and do not
// raise.
TEST_F(Services, PollingGivesUpAndListsTheManifestsNotConfirmed) {
    conf().WebServices().setTentativas(2);
    conf().WebServices().setIntervaloTentativas(0);
    Manifesto& m = Signed();
    // A single scripted reply is given again for every request, so the batch never leaves 105 in
    // this part.
    authority->Script("MDFeRetRecepcao", AuthorityReply::Answer(ReceiptAnswer(105)));
    TMDFeRetRecepcao& poll = ws().RetRecepcao;
    poll.ReceiptNumber = "351000000000001";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(poll.Execute());
    // With the interval set to 0 the service still waits between polls. Three requests have two
    // pauses between them, so at least 2000 milliseconds means a second each on average.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    // Tentativas of 2 gives three requests: the first one and two repeats.
    EXPECT_EQ(RequestsTo("MDFeRetRecepcao").size(), 3u);

    // The batch is processed, yet the manifest inside is rejected with 204 and carries no digest.
    // The status of the protocol decides, not the 104 around it.
    authority->Script("MDFeRetRecepcao", AuthorityReply::Answer(ReceiptAnswer(
                                             104, Protocol(m.Key(), "", 204, "Rejeicao: Duplicidade de MDF-e"))));
    EXPECT_FALSE(poll.Execute());
    EXPECT_EQ(m.StatusCode(), 204);
    EXPECT_FALSE(m.Confirmed());
    // The rejection is kept in the status only; the signed text is not wrapped with a protocol
    // that authorises nothing.
    EXPECT_EQ(m.XmlText().find("<mdfeProc"), std::string::npos);
    // The list names each manifest by its number, here the default 123 of Signed, then its own
    // code and reason.
    EXPECT_NE(poll.StatusMessage.find("Manifesto(s) não confirmado(s):\r\n123->204-Rejeicao: Duplicidade de MDF-e\r\n"),
              std::string::npos)
        << poll.StatusMessage;
    ExpectSound();
}

// One manifest and one consult object go through authorised, closed, cancelled and not found. Each
// step builds on the last, because the protocol stored by the first answer must survive the later
// ones, so the steps cannot be reordered.
TEST_F(Services, ConsultsByStateOfTheManifest) {
    Manifesto& m = Signed();
    const std::string key = m.Key();
    const std::string prot = Protocol(key, m.MDFe.signature.DigestValue);
    TMDFeConsulta& consult = ws().Consulta;
    consult.SetAccessKey(key);

    authority->Script("MDFeConsulta", AuthorityReply::Answer(ConsultAnswer(100, prot)));
    ASSERT_TRUE(consult.Execute());
    EXPECT_EQ(consult.Protocol, kProt);
    EXPECT_EQ(m.StatusCode(), 100);
    EXPECT_TRUE(ValidateWithSchema(m.XmlText(), "procMDFe_v3.00.xsd").valid);

    // Closed: the consult tells the closing's number, the manifest keeps its authorisation's.
    authority->Script("MDFeConsulta", AuthorityReply::Answer(ConsultAnswer(
                                          132, prot + ProcEvent(key, "110112", "935240000077777"))));
    ASSERT_TRUE(consult.Execute());
    // The consult reports the number of the latest step, the closing, while the manifest below
    // still holds kProt, on which its processed document rests.
    EXPECT_EQ(consult.Protocol, "935240000077777");
    EXPECT_EQ(m.MDFe.procMDFe.nProt, kProt);
    EXPECT_EQ(m.StatusCode(), 132);
    EXPECT_NE(m.XmlText().find("<nProt>" + std::string(kProt) + "</nProt>"), std::string::npos);
    EXPECT_EQ(consult.ProcEventoMDFe->Count(), 1);
    // The consult also gathers the processed manifest and its events under one MDFeDFe root, the
    // manifest first.
    EXPECT_EQ(consult.MDFeDFeXml.rfind("<MDFeDFe><procMDFe versao=\"3.00\">", 0), 0u) << consult.MDFeDFeXml;
    EXPECT_NE(consult.MDFeDFeXml.find("<procEventoMDFe"), std::string::npos);

    // Cancelled: the status changes, the stored protocol and text do not.
    const std::string before = m.XmlText();
    authority->Script("MDFeConsulta", AuthorityReply::Answer(ConsultAnswer(101, prot)));
    ASSERT_TRUE(consult.Execute());
    EXPECT_EQ(m.StatusCode(), 101);
    EXPECT_EQ(m.XmlText(), before);

    // A manifest the authority does not know gives false with the code left in cStat, not an
    // exception.
    authority->Script("MDFeConsulta", AuthorityReply::Answer(ConsultAnswer(217, "")));
    EXPECT_FALSE(consult.Execute());
    EXPECT_EQ(consult.cStat, 217);
    ExpectSound();
    const auto requests = RequestsTo("MDFeConsulta");
    ASSERT_FALSE(requests.empty());
    EXPECT_NE(requests[0].message.find("<chMDFe>" + key + "</chMDFe>"), std::string::npos);
    // The last digit of a key is a check digit, so for the same 43 digits before it any other
    // value is wrong. A 9 is turned into 8 and anything else into 9, which makes the digit differ
    // in every case.
    const std::string wrong = key.substr(0, 43) + (key.back() == '9' ? "8" : "9");
    EXPECT_EQ(test::MessageOf([&] { consult.SetAccessKey(wrong); }), "Chave \"" + wrong + "\" inválida.");
    // A refused key leaves the earlier one in place, so the consult still refers to the same
    // manifest.
    EXPECT_EQ(consult.AccessKey(), key);
}

// The same property takes either document, with its punctuation. After the punctuation is dropped,
// 11 digits go out as CPF and 14 as CNPJ.
TEST_F(Services, OpenManifestsByCpfAndByCnpj) {
    const std::string key = AccessKey(58, 9);
    authority->Script("MDFeConsNaoEnc",
                      AuthorityReply::Answer("<retConsMDFeNaoEnc xmlns=\"" + kNs + "\" versao=\"3.00\"><tpAmb>2</tpAmb>"
                                             "<verAplic>SVRS202401</verAplic><cStat>111</cStat><xMotivo>Consulta nao "
                                             "encerrados localizou MDF-e</xMotivo><cUF>35</cUF><infMDFe><chMDFe>" +
                                             key + "</chMDFe><nProt>" + kProt + "</nProt></infMDFe></retConsMDFeNaoEnc>"));
    TMDFeConsultaMDFeNaoEnc& open = ws().ConsultaMDFeNaoEnc;
    for (const char* document : {"111.444.777-35", "11.222.333/0001-81"}) {
        SCOPED_TRACE(document);
        open.CNPJCPF = document;
        ASSERT_TRUE(open.Execute());
        // Still 1 on the second pass, so each answer replaces the list of the one before and does
        // not add to it.
        ASSERT_EQ(open.InfMDFe().Count(), 1);
        EXPECT_EQ(open.InfMDFe().Items(0).chMDFe, key);
        EXPECT_EQ(open.InfMDFe().Items(0).nProt, kProt);
    }
    const auto requests = RequestsTo("MDFeConsNaoEnc");
    ASSERT_EQ(requests.size(), 2u);
    // The requests follow the order of the loop above: index 0 is the CPF and index 1 the CNPJ.
    EXPECT_NE(requests[0].message.find("<CPF>11144477735</CPF>"), std::string::npos) << requests[0].message;
    EXPECT_NE(requests[1].message.find("<CNPJ>11222333000181</CNPJ>"), std::string::npos) << requests[1].message;
    EXPECT_NE(requests[0].message.find("CONSULTAR NÃO ENCERRADOS"), std::string::npos);
    ExpectSound();
}

// Adds what the event tests share to the fixture. A single event is answered by the authority
// through SendEvents, which may first consult the manifest for a protocol number.
class Events : public Services {
protected:
    // Leaves the sequence, the issuer's document and the protocol number unset. SendEvents can
    // take them from a signed manifest in the list with the same key; a test with no such manifest
    // sets the issuer and the protocol itself. The reference ends when the event list is cleared.
    TInfEvento& Cancellation(const std::string& key) {
        TInfEvento& e = mdfe.EventoMDFe().Evento.AddNew().InfEvento;
        e.chMDFe = key;
        e.tpEvento = teCancelamento;
        e.dhEvento = DateTime::FromDateTime(2026, 12, 15, 10, 59, 0);
        e.detEvento.xJust = "CARGA DEVOLVIDA AO REMETENTE";
        return e;
    }
};

TEST_F(Events, ACancellationOfAnAuthorisedManifestIsFiledWithoutAConsult) {
    conf().Arquivos().Salvar = true;
    Manifesto& m = Signed();
    // Stands for a manifest authorised earlier. With the number already here, SendEvents has no
    // need to ask the consult, which is checked below by the absence of requests.
    m.MDFe.procMDFe.nProt = kProt;
    TInfEvento& e = Cancellation(m.Key());
    authority->Script("MDFeRecepcaoEvento", AuthorityReply::Answer(EventAnswer(m.Key(), 135)));
    ASSERT_TRUE(mdfe.SendEvents(1));
    EXPECT_TRUE(RequestsTo("MDFeConsulta").empty());
    // The reference was taken before the send, so these checks show that SendEvents filled the
    // missing fields in the caller's own event.
    EXPECT_EQ(e.nSeqEvento, 1);
    EXPECT_EQ(e.CNPJCPF, "11222333000181");
    EXPECT_EQ(e.detEvento.nProt, kProt);
    const TRetInfEvento& answer = mdfe.EventoMDFe().Evento.Items(0).RetInfEvento;
    EXPECT_EQ(answer.cStat, 135);
    EXPECT_EQ(answer.nProt, "935240000099999");
    ASSERT_FALSE(answer.NomeArquivo.empty());
    // The file is named by the digits of the event Id: "ID" is dropped, leaving the type, the key
    // and the sequence before the suffix.
    EXPECT_TRUE(answer.NomeArquivo.ends_with(OnlyDigits(e.Id) + "-procEventoMDFe.xml")) << answer.NomeArquivo;
    const SchemaCheck check = ValidateWithSchema(ReadWholeFile(answer.NomeArquivo), "procEventoMDFe_v3.00.xsd");
    EXPECT_TRUE(check.valid) << check.output;
    ExpectSound();
    EXPECT_EQ(statuses.front(), msEvento);
}

// The empty list and the pair of events are refused with no request made. After that the codes are
// tried on one event: 136 counts as registered, just as 135 does, while 573 raises.
TEST_F(Events, AnswerCodesAndTheOneEventRule) {
    const std::string key = AccessKey(58, 7);
    EXPECT_EQ(test::MessageOf([&] { mdfe.SendEvents(1); }), "ERRO: Nenhum Evento adicionado ao Lote");
    Cancellation(key).detEvento.nProt = kProt;
    Cancellation(key).detEvento.nProt = kProt;
    EXPECT_EQ(test::MessageOf([&] { mdfe.SendEvents(1); }),
              "ERRO: Conjunto de Eventos transmitidos (máximo de 1) excedido. Quantidade atual: 2");
    EXPECT_TRUE(authority->Requests().empty());

    mdfe.EventoMDFe().Evento.Clear();
    TInfEvento& e = Cancellation(key);
    // No manifest with this key is in the list, so the issuer and the protocol number are given
    // here.
    e.CNPJCPF = "11222333000181";
    e.detEvento.nProt = kProt;
    authority->Script("MDFeRecepcaoEvento", AuthorityReply::Answer(EventAnswer(key, 136)));
    EXPECT_TRUE(mdfe.SendEvents(2));
    authority->Script("MDFeRecepcaoEvento", AuthorityReply::Answer(EventAnswer(key, 573)));
    // The text "(nothing raised)" is what MessageOf gives when the call ends normally, so the
    // comparison asks for an exception without fixing its wording.
    EXPECT_NE(test::MessageOf([&] { mdfe.SendEvents(3); }), "(nothing raised)");
    ExpectSound();
}

}  // namespace
}  // namespace qk::mdfe

namespace qk::mdfe {
namespace {

// The limit is checked after signing and before posting. An answer is scripted all the same, so
// that a message let through would be recorded and the empty request list has something to prove.
TEST_F(Services, AMessageAbove1024KbytesIsNotSent) {
    Manifesto& m = mdfe.Manifestos().Add();
    FillRoad(m.MDFe);
    // This field alone is 1024 * 1024 = 1048576 characters, exactly 1024 Kbytes, so whatever else
    // the manifest holds takes it over the limit.
    m.MDFe.infAdic.infCpl = std::string(1024 * 1024, 'A');
    m.Sign();
    authority->Script("MDFeRecepcao", AuthorityReply::Answer(BatchReceived()));
    ws().Recepcao.BatchId = "1";
    const std::string message = test::MessageOf([&] { ws().Recepcao.Execute(); });
    // The prefix stops after the first two digits of the size, so the test does not depend on how
    // much the rest of the sample adds.
    EXPECT_EQ(message.rfind("Tamanho do XML de Dados superior a 1024 Kbytes. Tamanho atual: 10", 0), 0u) << message;
    EXPECT_TRUE(message.ends_with(" Kbytes")) << message;
    EXPECT_TRUE(authority->Requests().empty());
    EXPECT_EQ(mdfe.Status(), msIdle);
}

TEST_F(Services, AReadyMessageIsPostedWithItsOwnVersion) {
    authority->Script("MDFeStatusServico", AuthorityReply::Answer(Status(107)));
    TMDFeEnvioWebService& generic = ws().EnvioWebService;
    generic.XmlToSend = "<consStatServMDFe xmlns=\"" + kNs + "\" versao=\"3.00\"><tpAmb>2</tpAmb>"
                        "<xServ>STATUS</xServ></consStatServMDFe>";
    generic.UrlToSend = authority->Url("MDFeStatusServico");
    generic.SoapAction = "http://www.portalfiscal.inf.br/mdfe/wsdl/MDFeStatusServico";
    ASSERT_TRUE(generic.Execute());
    EXPECT_NE(generic.ResponseData.find("<retConsStatServMDFe"), std::string::npos) << generic.ResponseData;
    const AuthorityRequest request = RequestsTo("MDFeStatusServico").at(0);
    EXPECT_NE(request.http.body.find("<versaoDados>3.00</versaoDados>"), std::string::npos) << request.http.body;
    ExpectSound();

    authority->Script("MDFeStatusServico", AuthorityReply::Dropped());
    const std::string message = test::MessageOf([&] { generic.Execute(); });
    // This service has no name of its own for its errors, so the SOAP action stands in the
    // heading.
    EXPECT_EQ(message.rfind("WebService: http://www.portalfiscal.inf.br/mdfe/wsdl/MDFeStatusServico\r\n- Inativo ou "
                            "Inoperante tente novamente.",
                            0),
              0u)
        << message;
    EXPECT_EQ(mdfe.Status(), msIdle);
}

// The distribution answer: each document gzipped and in Base64 under its schema.
std::string DistributionAnswer(const std::vector<std::pair<std::string, std::string>>& documents) {
    std::string lot;
    // Numbers the documents from 1. Fourteen zeros and one digit make the 15-digit NSU, which
    // holds for up to nine documents. An empty list leaves it at 0 with an empty lot.
    int nsu = 0;
    for (const auto& [schema, xml] : documents)
        lot += "<docZip NSU=\"" + std::string(14, '0') + std::to_string(++nsu) + "\" schema=\"" + schema + "\">" +
               EncodeBase64(GzipBytes(xml)) + "</docZip>";
    // The status is 138 whether or not there are documents, and the last and highest NSU are
    // equal, so the answer announces nothing further to fetch.
    return "<retDistDFeInt xmlns=\"" + kNs + "\" versao=\"1.00\"><tpAmb>2</tpAmb><verAplic>SVRS202401</verAplic>"
           "<cStat>138</cStat><xMotivo>Documento localizado</xMotivo><dhResp>2026-12-15T10:20:30-03:00</dhResp>"
           "<ultNSU>00000000000000" + std::to_string(nsu) + "</ultNSU><maxNSU>00000000000000" + std::to_string(nsu) +
           "</maxNSU><loteDistDFeInt>" + lot + "</loteDistDFeInt></retDistDFeInt>";
}

// A reduced manifest with a date, an issuer and a protocol but no signature. The key is put in
// unchecked, which lets a test pass something that is not a key. The escaped ampersand in the name
// shows whether the reader decodes it.
std::string DistributedManifest(const std::string& key) {
    return "<mdfeProc xmlns=\"" + kNs + "\" versao=\"3.00\"><MDFe><infMDFe Id=\"MDFe" + key +
           "\" versao=\"3.00\"><ide><dhEmi>2026-12-10T08:00:00-03:00</dhEmi></ide><emit><CNPJ>11222333000181</CNPJ>"
           "<IE>110042490114</IE><xNome>TRANSPORTES &amp; CIA</xNome></emit></infMDFe></MDFe>" +
           Protocol(key, "abc=") + "</mdfeProc>";
}

// Four documents arrive: a manifest, an event, a summary and a manifest with a path where its key
// belongs. All four are listed, but only the first two get a file.
TEST_F(Services, DistributionSavesProcessedManifestsAndEventsUnderSafeNames) {
    conf().Arquivos().Salvar = true;
    const std::string key = "35261211222333000181580010000001231000001239";
    const std::string eventId = "110111" + key + "01";
    const std::string event = "<procEventoMDFe xmlns=\"" + kNs + "\" versao=\"3.00\"><eventoMDFe versao=\"3.00\">"
                              "<infEvento Id=\"ID" + eventId + "\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>"
                              "11222333000181</CNPJ><chMDFe>" + key + "</chMDFe><dhEvento>2026-12-11T09:00:00-03:00"
                              "</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento></infEvento>"
                              "</eventoMDFe></procEventoMDFe>";
    const std::string summary = "<resMDFe xmlns=\"" + kNs + "\" versao=\"1.00\"><chMDFe>" + key + "</chMDFe></resMDFe>";
    // If this were used as a file name, it would climb out of the save folder and end in /tmp. It
    // must stay without a name.
    const std::string escaping = DistributedManifest("../../../../../../../../../../tmp/qk52-escape0000");
    authority->Script("MDFeDistribuicaoDFe", AuthorityReply::Answer(DistributionAnswer({
                                                 {"procMDFe_v3.00.xsd", DistributedManifest(key)},
                                                 {"procEventoMDFe_v3.00.xsd", event},
                                                 {"resMDFe_v1.00.xsd", summary},
                                                 {"procMDFe_v3.00.xsd", escaping},
                                             })));
    TDistribuicaoDFe& dist = ws().DistribuicaoDFe;
    dist.CNPJCPF = "11222333000181";
    dist.ultNSU = "0";
    ASSERT_TRUE(dist.Execute()) << dist.StatusMessage;
    ExpectSound();
    // The names come from the contents, the key for a manifest and the Id digits for an event, in
    // the order the documents arrived.
    EXPECT_EQ(dist.FileNames(), (std::vector<std::string>{key + "-mdfe.xml", eventId + "-procEventoMDFe.xml"}));
    const TdocZipCollection& docs = dist.RetDistDFeInt().docZip;
    ASSERT_EQ(docs.Count(), 4);
    EXPECT_EQ(docs.Items(0).resDFe.xNome, "TRANSPORTES & CIA");
    ASSERT_FALSE(docs.Items(0).NomeArquivo.empty());
    EXPECT_TRUE(docs.Items(0).NomeArquivo.ends_with(key + "-mdfe.xml"));
    EXPECT_NE(ReadWholeFile(docs.Items(0).NomeArquivo).find("<mdfeProc"), std::string::npos);
    EXPECT_TRUE(fs::exists(docs.Items(1).NomeArquivo)) << docs.Items(1).NomeArquivo;
    EXPECT_TRUE(docs.Items(2).NomeArquivo.empty());
    EXPECT_TRUE(docs.Items(3).NomeArquivo.empty());
    // Looks at the very place the path would lead to, beyond the empty name checked above.
    EXPECT_FALSE(fs::exists("/tmp/qk52-escape0000-mdfe.xml"));

    const AuthorityRequest request = RequestsTo("MDFeDistribuicaoDFe").at(0);
    // The ultNSU of 0 given above is padded to 15 digits in the message.
    EXPECT_NE(request.message.find("<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"), std::string::npos)
        << request.message;
    EXPECT_NE(request.http.body.find("<versaoDados>1.00</versaoDados>"), std::string::npos) << request.http.body;

    // Removes the query by NSU, so that the next request is built from the key alone. The issuer's
    // document is set again because it belongs to the new query.
    dist.Clear();
    dist.CNPJCPF = "11222333000181";
    // The blanks around the key must be trimmed before it is sent, as the request checked below
    // shows.
    dist.chMDFe = " " + key + " ";
    authority->Script("MDFeDistribuicaoDFe", AuthorityReply::Answer(DistributionAnswer({})));
    ASSERT_TRUE(dist.Execute());
    EXPECT_NE(RequestsTo("MDFeDistribuicaoDFe").at(1).message.find("<consChMDFe><chMDFe>" + key + "</chMDFe>"),
              std::string::npos);
    ExpectSound();

    authority->Script("MDFeDistribuicaoDFe", AuthorityReply::Dropped());
    const std::string message = test::MessageOf([&] { dist.Execute(); });
    EXPECT_EQ(message.rfind("WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.", 0), 0u)
        << message;
    EXPECT_EQ(mdfe.Status(), msIdle);
}

}  // namespace
}  // namespace qk::mdfe

namespace qk::mdfe {
namespace {

// Every kind gets the same fully filled detail, and the service has to pick the fields that belong
// to the type. The authority judges each request by the schema of its event, so a field too many
// or too few shows in ExpectSound.
TEST_F(Events, EveryEventKindIsSentWithItsDetail) {
    const std::string key = AccessKey(58, 7);
    authority->Script("MDFeRecepcaoEvento", AuthorityReply::Answer(EventAnswer(key, 135)));
    for (TpcnTipoEvento type : {teCancelamento, teEncerramento, teInclusaoCondutor, teEvento110115, teEvento110116,
                                teEvento110117, teEvento110118}) {
        SCOPED_TRACE(EventCodeOf(type));
        // Only one event may be sent at a time, so the last one is removed first. This also starts
        // the sequence again, hence the 01 at the end of every Id.
        mdfe.EventoMDFe().Evento.Clear();
        TInfEvento& e = Cancellation(key);
        // Replaces the cancellation type that the helper has set, leaving the other common fields
        // as they are.
        e.tpEvento = type;
        e.CNPJCPF = "11222333000181";
        TDetEvento& d = e.detEvento;
        d.nProt = kProt;
        d.dtEnc = DateTime::FromDate(2026, 12, 15);
        d.cUF = 33;
        d.cMun = 3304557;
        d.xNome = "JOSE DA SILVA";
        d.CPF = "11144477735";
        d.cMunCarrega = 3550308;
        d.xMunCarrega = "SAO PAULO";
        TInfDocEventoItem& doc = d.infDoc.New();
        doc.cMunDescarga = 3304557;
        doc.xMunDescarga = "RIO DE JANEIRO";
        // Built with 55 and not with the 58 used for the manifest keys, because it goes into
        // chNFe.
        doc.chNFe = AccessKey(55, 3);
        d.infViagens.qtdViagens = 2;
        d.infViagens.nroViagem = 1;
        TinfPagCollectionItem& pag = d.infPag.New();
        pag.xNome = "CONTRATANTE";
        pag.CNPJCPF = "11444777000161";
        // The amounts agree with each other: one component of 50, a contract of 50 and one
        // instalment of 50.
        pag.Comp.New().vComp = Money::FromDouble(50);
        pag.vContrato = Money::FromDouble(50);
        // Payment by instalments goes with at least one entry in infPrazo, which is filled next.
        pag.indPag = ipgPrazo;
        TInfPrazoCollectionItem& prazo = pag.infPrazo.New();
        prazo.nParcela = 1;
        prazo.dVenc = DateTime::FromDate(2027, 1, 15);
        prazo.vParcela = Money::FromDouble(50);
        pag.infBanc.PIX = "fiscal@teste.com.br";
        ASSERT_TRUE(mdfe.SendEvents(1));
        EXPECT_EQ(mdfe.EventoMDFe().Evento.Items(0).InfEvento.Id, "ID" + EventCodeOf(type) + key + "01");
    }
    // One request for each of the seven kinds, with no repeats and none dropped.
    EXPECT_EQ(RequestsTo("MDFeRecepcaoEvento").size(), 7u);
    ExpectSound();
}

}  // namespace
}  // namespace qk::mdfe

namespace qk::mdfe {
namespace {

// The counterpart of the test with a stored protocol: the manifest is signed but has no number, so
// SendEvents consults it first and puts the number it finds into the event.
TEST_F(Events, ACancellationWithoutAStoredProtocolAsksTheConsult) {
    Manifesto& m = Signed();
    Cancellation(m.Key());
    // The digest is the manifest's own, so the protocol can be accepted for it during the consult.
    authority->Script("MDFeConsulta", AuthorityReply::Answer(ConsultAnswer(
                                          100, Protocol(m.Key(), m.MDFe.signature.DigestValue))));
    authority->Script("MDFeRecepcaoEvento", AuthorityReply::Answer(EventAnswer(m.Key(), 135)));
    ASSERT_TRUE(mdfe.SendEvents(1));
    EXPECT_EQ(RequestsTo("MDFeConsulta").size(), 1u);
    EXPECT_EQ(mdfe.EventoMDFe().Evento.Items(0).InfEvento.detEvento.nProt, kProt);
    // Checked in the message that was sent, not only in the event object, so the number was there
    // before the XML was built.
    EXPECT_NE(RequestsTo("MDFeRecepcaoEvento").at(0).message.find("<nProt>" + std::string(kProt) + "</nProt>"),
              std::string::npos);
    ExpectSound();
}

// The answer would take 3000 milliseconds against a limit of 1000, lowered from the 15000 of the
// set-up. Running out of time must read like a lost connection.
TEST_F(Services, ATimeOutGivesTheServiceText) {
    conf().WebServices().setTimeOut(1000);
    authority->Script("MDFeStatusServico", AuthorityReply::Slow(Status(107), 3000));
    const std::string message = test::MessageOf([&] { ws().StatusServico.Execute(); });
    EXPECT_EQ(message.rfind("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.", 0), 0u)
        << message;
    EXPECT_EQ(mdfe.Status(), msIdle);
}

}  // namespace
}  // namespace qk::mdfe

namespace qk::mdfe {
namespace {

// The consult returns two events for a key, one with a proper Id and one with a path for an Id.
// Only the first may become a file. No manifest is in the list, so the events are filed from the
// answer alone.
TEST_F(Services, ConsultFilesTheEventsOnlyUnderTheirIds) {
    conf().Arquivos().Salvar = true;
    const std::string key = AccessKey(58, 5);
    std::string forged = ProcEvent(key, "110112", "935240000066666");
    // The offset of 4 passes over Id=" and lands on the value, so the letters ID are replaced
    // together with the digits after them.
    const std::size_t id = forged.find("Id=\"ID") + 4;
    forged.replace(id, forged.find('"', id) - id, "../../x");
    authority->Script("MDFeConsulta", AuthorityReply::Answer(ConsultAnswer(
                                          132, Protocol(key, "shHI+bq9QGIv3TsHli6twB7e30w=") +
                                                   ProcEvent(key, "110112", "935240000077777") + forged)));
    TMDFeConsulta& consult = ws().Consulta;
    consult.SetAccessKey(key);
    consult.ExtractEvents = true;
    ASSERT_TRUE(consult.Execute());
    std::vector<fs::path> files;
    // Searches the subfolders too, so the test does not depend on how the event folder is arranged
    // and would find a stray file anywhere below it.
    for (const auto& entry : fs::recursive_directory_iterator(dir.str() + "eventos"))
        if (entry.is_regular_file()) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename().string(), "110112" + key + "01-procEventoMDFe.xml");
    // The event itself, out of the answer's wrapper.
    const std::string saved = ReadWholeFile(files[0]);
    // The answer nests two elements of this name; one in the file means that the wrapper was left
    // behind.
    EXPECT_EQ(Count(saved, "<procEventoMDFe"), 1) << saved;
    EXPECT_NE(saved.find("<procEventoMDFe versao=\"3.00\" xmlns=\"" + kNs + "\"><eventoMDFe"), std::string::npos)
        << saved;
    EXPECT_NE(saved.find("935240000077777"), std::string::npos);
    ExpectSound();
}

}  // namespace
}  // namespace qk::mdfe

namespace qk::mdfe {
namespace {

// Each MDF-e service run as the program runs it, with a better status hidden
// in the authority's answer (a comment, CDATA, an instruction or escaped
// markup, at each place around the real status), the answer as it comes and
// escaped whole: the service takes the status the authority gave.
TEST_F(Events, EachServiceTakesTheStatusTheAuthorityGaveWhateverIsHiddenInTheAnswer) {
    const std::string key = AccessKey(58, 7);
    // Keeps the poll short, since its row is run again for every hidden variant.
    conf().WebServices().setTentativas(1);
    conf().WebServices().setIntervaloTentativas(0);
    // the manifest the receipt answers for, signed as each run signs it again
    const std::string polled = Signed().Key();
    // Only the key was wanted. It is the same each time Signed is called with the default number,
    // so the receipt answer built from it fits the manifest that each run signs.
    mdfe.Manifestos().Clear();
    const std::string openAnswer = "<retConsMDFeNaoEnc xmlns=\"" + kNs + "\" versao=\"3.00\"><tpAmb>2</tpAmb>"
                                   "<verAplic>SVRS202401</verAplic><cStat>112</cStat><xMotivo>Consulta nao "
                                   "encerrados nao localizou MDF-e</xMotivo><cUF>35</cUF></retConsMDFeNaoEnc>";
    // One service under test. The run function must set up everything it needs, because it is
    // called many times and after other rows have left their state in the shared component.
    struct Row {
        const char* name;
        const char* service;
        std::string refused;  // the answer, with the real status
        int real;
        int hidden;
        std::function<int()> run;  // the status the program took
    };
    const Row rows[] = {
        {"send", "MDFeRecepcaoSinc", SyncAnswer(204, ""), 204, 100,
         [&] {
             // Without this, the second run would have two manifests in the list and be refused
             // before anything was sent.
             mdfe.Manifestos().Clear();
             Manifesto& m = Signed();
             TMDFeRecepcao& send = ws().Recepcao;
             send.BatchId = "1";
             send.Synchronous = true;
             EXPECT_FALSE(send.Execute());
             EXPECT_FALSE(m.Confirmed());
             return send.cStat;
         }},
        {"events", "MDFeRecepcaoEvento", EventAnswer(key, 573), 573, 135,
         [&] {
             mdfe.Manifestos().Clear();
             mdfe.EventoMDFe().Evento.Clear();
             TInfEvento& e = Cancellation(key);
             e.CNPJCPF = "11222333000181";
             e.detEvento.nProt = kProt;
             // Counted first to show that the exception follows one real request, and so comes
             // from the answer and not from a check made before sending.
             const std::size_t sent = authority->Requests().size();
             EXPECT_THROW(mdfe.SendEvents(1), std::exception);  // not registered
             EXPECT_EQ(authority->Requests().size(), sent + 1);
             const TRetInfEvento& answer = mdfe.EventoMDFe().Evento.Items(0).RetInfEvento;
             // A refused event leaves no processed document behind.
             EXPECT_EQ(answer.XML, "");
             return ws().EnvEvento.cStat;
         }},
        {"consultation", "MDFeConsulta", ConsultAnswer(217, ""), 217, 100,
         [&] {
             // Takes away the manifest left by another row, so that the consult has only the
             // answer to go by.
             mdfe.Manifestos().Clear();
             TMDFeConsulta& consult = ws().Consulta;
             consult.SetAccessKey(key);
             EXPECT_FALSE(consult.Execute());
             EXPECT_EQ(consult.Protocol, "");
             return consult.cStat;
         }},
        {"status", "MDFeStatusServico", Replace(Status(108), "Servico em Operacao", "Servico Paralisado"), 108, 107,
         [&] {
             // The return value is not looked at, since this row is about the code that was read.
             ws().StatusServico.Execute();
             return ws().StatusServico.cStat;
         }},
        {"receipt poll", "MDFeRetRecepcao",
         ReceiptAnswer(104, Protocol(polled, "", 204, "Rejeicao: Duplicidade de MDF-e")), 204, 100,
         [&] {
             mdfe.Manifestos().Clear();
             Manifesto& m = Signed();
             TMDFeRetRecepcao& poll = ws().RetRecepcao;
             poll.ReceiptNumber = "351000000000001";
             EXPECT_FALSE(poll.Execute());
             EXPECT_FALSE(m.Confirmed());
             EXPECT_EQ(m.XmlText().find("<mdfeProc"), std::string::npos);
             // The manifest's own status is returned, not that of the poll: the batch says 104 and
             // the refusal, 204, is in the protocol.
             return m.StatusCode();
         }},
        {"open manifests", "MDFeConsNaoEnc", openAnswer, 112, 111,
         [&] {
             TMDFeConsultaMDFeNaoEnc& open = ws().ConsultaMDFeNaoEnc;
             open.CNPJCPF = "11222333000181";
             open.Execute();
             EXPECT_EQ(open.InfMDFe().Count(), 0);
             return open.cStat;
         }},
        {"distribution", "MDFeDistribuicaoDFe",
         Replace(DistributionAnswer({}), test::StatusElement(138), test::StatusElement(656)), 656, 138,
         [&] {
             TDistribuicaoDFe& dist = ws().DistribuicaoDFe;
             // Starts each run from the same query, with nothing left from the run before.
             dist.Clear();
             dist.CNPJCPF = "11222333000181";
             dist.ultNSU = "0";
             EXPECT_FALSE(dist.Execute());
             return dist.RetDistDFeInt().cStat;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        authority->Script(row.service, AuthorityReply::Answer(row.refused));
        // The plain answer must give the real status before anything is hidden in it; otherwise a
        // failure further on would say nothing about the hiding.
        ASSERT_EQ(row.run(), row.real) << "the plain answer";
        ExpectSound();
        // The helper makes the variants of the answer and calls back with each one. The callback
        // scripts it, runs the service again and returns the status taken, which must remain the
        // real one and never the hidden one.
        test::ExpectTheRealStatusWhateverIsHidden(row.refused, row.real, row.hidden, [&](const std::string& sent) {
            authority->Script(row.service, AuthorityReply::Hostile(sent));
            return row.run();
        });
    }
}

}  // namespace
}  // namespace qk::mdfe
