// The web-service template and the status service over the host's own
// transmission hook: the envelope, the steps' order, the saved files and
// every failure path. The exchange over HTTPS is in StatusServiceTest.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "dfe/nfecomponent/services/NFeStatusServico.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/nfecomponent/services/WebServices.h"
#include "platform/text/Encoding.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "SavedFiles.h"
#include "support/HiddenMarkupCases.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"

using namespace qk;

namespace {

const std::string kStatusEnvelope =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><nfeDadosMsg "
    "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\"><consStatServ "
    "xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ>"
    "</consStatServ></nfeDadosMsg></soap12:Body></soap12:Envelope>";

// Builds a bare status answer. xMotivo and xObs go in unescaped, so a caller must pass text that
// is valid inside XML. An empty xObs leaves its element out altogether. The receipt time is fixed
// at 10:11:12 on 10/06/2024, and the tests below expect exactly that time.
std::string StatusAnswer(int cStat, const std::string& xMotivo, int tMed = 1, const std::string& xObs = {}) {
    return "<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
           "<verAplic>SP_NFE_PL009_V4</verAplic><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo +
           "</xMotivo><cUF>35</cUF><dhRecbto>2024-06-10T10:11:12-03:00</dhRecbto><tMed>" + std::to_string(tMed) +
           "</tMed>" + (xObs.empty() ? "" : "<xObs>" + xObs + "</xObs>") + "</retConsStatServ>";
}

// The message goes in as given, which lets a caller pass one whose markup is already escaped. The
// lower-case "utf-8" is the text the Latin-1 case swaps for another charset name, so changing it
// here would leave that case with a wrong declaration.
std::string Soap12(const std::string& message) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg "
           "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">" + message +
           "</nfeResultMsg></soap:Body></soap:Envelope>";
}

// The component set for SP homologation, saving into a fresh folder, with
// the host's transmission hook answering from `answers` in turn.
class StatusService : public ::testing::Test {
protected:
    // The services path names a file that no test creates, so the addresses expected below do not
    // come from a file in this folder. UF and Ambiente are what put cUF 35 and tpAmb 2 into the
    // expected envelope.
    void SetUp() override {
        conf().Arquivos().setPathSchemas(test::SchemaDir("nfe").string());
        conf().Arquivos().setIniServicos(dir.str() + "absent.ini");
        conf().Arquivos().setPathSalvar(dir.str() + "salvar");
        conf().WebServices().setUF("SP");
        conf().WebServices().Ambiente = taHomologacao;
        nfe.OnStatusChange = [this] { statuses.push_back(nfe.Status()); };
        nfe.OnTransmit = [this](const std::string& dados, const std::string& url, const std::string& action,
                                const std::string&, std::string& resposta, std::int32_t& http,
                                std::int32_t& internal) {
            // Recorded before the outcome is chosen, so sent.size() counts attempts, the failed
            // ones included. The retry tests rely on this.
            sent.push_back(dados);
            urls.push_back(url);
            actions.push_back(action);
            // The n-th send gets the n-th answer, and the last answer repeats after that: with two
            // answers a third send gives min(3, 2) - 1 = 1. With no answers the subtraction wraps
            // round to a huge index, so the check for an empty list below must come before
            // answers[i].
            const std::size_t i = std::min(sent.size(), answers.size()) - 1;
            if (answers.empty() || answers[i] == "!") {
                // A failed transmission leaves http and resposta as they came and reports itself
                // through the internal code alone. The error handler test expects this same number
                // to reach the host.
                internal = 12029;
                return;
            }
            http = 200;
            resposta = answers[i];
        };
    }
    TConfiguracoesNFe& conf() { return nfe.Configuracoes(); }
    // The tests run Execute through one call of this and read the results through another, so they
    // depend on getting the same object each time.
    TNFeStatusServico& service() { return nfe.WebServices().StatusService(); }
    std::filesystem::path saved() const { return dir / "salvar"; }

    // Declared before the component, so it is destroyed after it: the folder outlives the object
    // that saves into it.
    test::TempDir dir;
    TQkNFe nfe;
    std::vector<std::string> answers;  // "!": the transmission fails
    std::vector<std::string> sent, urls, actions;
    std::vector<TNFeComponentStatus> statuses;
};

}  // namespace

TEST_F(StatusService, InOperation) {
    answers = {Soap12(StatusAnswer(107, "Serviço em Operação"))};
    ASSERT_TRUE(service().Execute());
    ASSERT_EQ(sent.size(), 1u);
    // Compared whole, so attribute order, prefixes and spacing all count. It also shows that the
    // status service at 4.00 sends no soap12:Header, unlike the service in TemplateSteps.
    EXPECT_EQ(sent[0], kStatusEnvelope);
    EXPECT_EQ(service().SoapEnvelope, kStatusEnvelope);
    EXPECT_EQ(urls[0], "https://homologacao.nfe.fazenda.sp.gov.br/ws/nfestatusservico4.asmx");
    EXPECT_EQ(actions[0], "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF");
    EXPECT_EQ(service().ServiceVersion, "4.00");

    TNFeStatusServico& s = service();
    EXPECT_EQ(s.cStat, 107);
    EXPECT_EQ(s.xMotivo, "Serviço em Operação");
    EXPECT_EQ(s.versao, "4.00");
    EXPECT_EQ(s.verAplic, "SP_NFE_PL009_V4");
    EXPECT_EQ(s.tpAmb, taHomologacao);
    EXPECT_EQ(s.cUF, 35);
    EXPECT_EQ(s.TMed, 1);
    // The expected value is the wall time as written in the answer: the -03:00 offset does not
    // shift it.
    EXPECT_EQ(s.dhRecbto, DateTime::FromDateTime(2024, 6, 10, 10, 11, 12));
    // The message is xMotivo, a line break, then xObs. This answer has no xObs, so the text ends
    // in the line break.
    EXPECT_EQ(s.StatusMessage, "Serviço em Operação\r\n");
    // AnswerBody holds the message alone, without the SOAP elements around it.
    EXPECT_EQ(s.AnswerBody, StatusAnswer(107, "Serviço em Operação"));

    // The component showed the activity while it ran; the header rule of 4.00
    // holds only for the run.
    EXPECT_EQ(statuses, (std::vector<TNFeComponentStatus>{stNFeStatusServico, stIdle}));
    EXPECT_EQ(s.HeaderElement, "nfeCabecMsg");
}

// The four answers carry the same message in different wrappings, so each must give the same
// result.
TEST_F(StatusService, ReadsTheAnswerShapesAuthoritiesSend) {
    const std::string message = StatusAnswer(107, "Serviço em Operação");
    struct Case {
        const char* shape;
        std::string answer;
    };
    // The SOAP 1.1 case also changes the result element's name, so the reader may not depend on
    // it. The escaped case needs only "<" and ">" replaced, as the message has no "&". In the
    // Latin-1 case the declaration is changed before the bytes are converted, so the two agree.
    const Case cases[] = {
        {"SOAP 1.2", Soap12(message)},
        {"SOAP 1.1", "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                     "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                     "<nfeStatusServicoNF2Result xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NfeStatusServico2\">" +
                     message + "</nfeStatusServicoNF2Result></soap:Body></soap:Envelope>"},
        {"escaped message", Soap12(Replace(Replace(message, "<", "&lt;"), ">", "&gt;"))},
        {"Latin-1", Utf8ToCp1252(Replace(Soap12(message), "utf-8", "ISO-8859-1"))},
    };
    // sent keeps growing over the cases, but with one answer in the list the hook's index stays 0:
    // on the fourth run it is min(4, 1) - 1.
    for (const Case& c : cases) {
        answers = {c.answer};
        EXPECT_TRUE(service().Execute()) << c.shape;
        EXPECT_EQ(service().cStat, 107) << c.shape;
        EXPECT_EQ(service().xMotivo, "Serviço em Operação") << c.shape;
    }
}

// A stopped service is a valid answer: Execute returns false and throws nothing, and the fields
// can still be read.
TEST_F(StatusService, NotInOperation) {
    conf().WebServices().AjustaAguardaConsultaRet = true;
    answers = {Soap12(StatusAnswer(108, "Serviço Paralisado Momentaneamente (curto prazo)", 3, "Manutenção"))};
    EXPECT_FALSE(service().Execute());
    EXPECT_EQ(service().cStat, 108);
    // With an xObs the text ends in it, and no line break follows.
    EXPECT_EQ(service().StatusMessage, "Serviço Paralisado Momentaneamente (curto prazo)\r\nManutenção");
    // The average time in the answer, 3, becomes a wait of 3000, a factor of 1000.
    // AjustaAguardaConsultaRet was switched on above for this.
    EXPECT_EQ(conf().WebServices().AguardarConsultaRet, 3000u);

    // A run clears what the one before it read.
    answers = {"!"};
    conf().Certificados().VerificarValidade = false;
    // Claiming the error line turns the exception into a false result, so the test can go on to
    // read the fields after a failed transmission.
    nfe.OnGerarLog = [](const std::string& line, bool& handled) { handled = line.starts_with("ERRO: "); };
    EXPECT_FALSE(service().Execute());
    // The 108 of the first run must not survive: a caller that reads cStat after a failure would
    // otherwise take the old status for a new one.
    EXPECT_EQ(service().cStat, 0);
    EXPECT_EQ(service().StatusMessage, "");
}

TEST_F(StatusService, SavesRequestAndAnswerUnderTheirTimestamps) {
    conf().Geral().Salvar = true;
    conf().WebServices().Salvar = true;
    answers = {Soap12(StatusAnswer(107, "Serviço em Operação"))};
    // The run is bracketed by two readings of the clock. The format has a fixed width and runs
    // from year to second, so comparing the strings as text orders them by time.
    const std::string before = FormatDateTime("yyyymmddhhnnss", DateTime::Now());
    ASSERT_TRUE(service().Execute());
    const std::string after = FormatDateTime("yyyymmddhhnnss", DateTime::Now());

    const std::vector<std::string> names = test::FileNames(saved());
    ASSERT_EQ(names.size(), 4u);
    // The whole name has to match, so "ped-sta-soap" cannot pass as "ped-sta" with something left
    // over. Group 1 is the timestamp and group 2 the kind.
    const std::regex form("([0-9]{14})-(ped-sta|ped-sta-soap|sta|sta-soap)\\.xml");
    std::vector<std::string> kinds;
    for (const std::string& name : names) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(name, m, form)) << name;
        EXPECT_GE(m[1].str(), before);
        EXPECT_LE(m[1].str(), after);
        kinds.push_back(m[2]);
    }
    // Sorted so that neither the order of the listing nor a second that ticks over between two
    // files affects the comparison.
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<std::string>{"ped-sta", "ped-sta-soap", "sta", "sta-soap"}));
    // Position 15 is just after the 14 digits and the dash, so "20240610101112-sta.xml" leaves
    // "sta.xml". Comparing the whole rest keeps "sta" from picking up "ped-sta" or "sta-soap". A
    // kind that was not saved gives an empty string, which fails the checks below.
    auto content = [&](const std::string& kind) {
        for (const std::string& name : names)
            if (name.substr(15) == kind + ".xml") return test::ReadFile(saved() / name);
        return std::string();
    };
    // The two message files are searched for their message, which leaves open what else they hold.
    // The request's envelope is compared byte for byte.
    EXPECT_NE(content("ped-sta").find(service().DadosMsg), std::string::npos);
    EXPECT_EQ(content("ped-sta-soap"), kStatusEnvelope);
    EXPECT_NE(content("sta").find(service().AnswerBody), std::string::npos);
    EXPECT_NE(content("sta-soap").find("<soap:Envelope"), std::string::npos);

    // Saving off: nothing is written.
    std::filesystem::remove_all(saved());
    conf().Geral().Salvar = false;
    conf().WebServices().Salvar = false;
    ASSERT_TRUE(service().Execute());
    EXPECT_TRUE(test::FileNames(saved()).empty());
}

TEST_F(StatusService, FailuresEndWithTheServiceMessageAndNoAnswerFile) {
    conf().Geral().Salvar = true;
    conf().WebServices().Salvar = true;
    const std::string first = "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.\r\n";
    struct Case {
        const char* what;
        std::string answer, message;
        std::size_t files;  // the request's two, and the answer's envelope when one came
    };
    // Each message is the service's own line followed by the cause. A fault counts as an answer
    // that could not be used: its text is added to the message and its envelope is saved as a
    // third file, while an empty answer leaves only the request's two.
    const Case cases[] = {
        {"transmission", "!", first + "Erro ao Transmitir", 2},
        {"empty answer", "", first + "Erro ao obter resposta do webservice.", 2},
        {"fault", "<soap:Fault>x</soap:Fault>", first + "Erro ao obter resposta do webservice.\r\n<soap:Fault>x</soap:Fault>",
         3},
    };
    for (const Case& c : cases) {
        // The folder is emptied for each case, because the count below must cover one run only.
        std::filesystem::remove_all(saved());
        statuses.clear();
        answers = {c.answer};
        EXPECT_EQ(test::MessageOf([&] { service().Execute(); }), c.message) << c.what;
        EXPECT_EQ(test::FileNames(saved()).size(), c.files) << c.what;
        // An exception must still bring the component back to idle and restore the header element.
        // Otherwise the host would go on showing an activity that is over, and the next run would
        // start with changed state.
        EXPECT_EQ(nfe.Status(), stIdle) << c.what;
        EXPECT_EQ(service().HeaderElement, "nfeCabecMsg") << c.what;
    }
}

TEST_F(StatusService, TransmitErrorHandlerRetriesOrSwallows) {
    int calls = 0;
    bool handle = false;
    nfe.OnTransmitError = [&](std::int32_t, std::int32_t internal, const std::string& url, const std::string& dados,
                              const std::string&, bool& retry, bool& handled) {
        EXPECT_EQ(internal, 12029);
        EXPECT_FALSE(url.empty());
        EXPECT_EQ(dados, kStatusEnvelope);
        // Asks for a retry on the first call only. Starting calls at 1 makes the first call count
        // as the second, so no retry is asked for.
        retry = ++calls == 1;
        handled = handle;
    };
    answers = {"!"};
    // The first send fails and the handler asks for a retry. The second fails too, with calls at
    // 2, and the error is left unhandled, so it reaches the caller after two sends.
    EXPECT_NE(test::MessageOf([&] { service().Execute(); }).find("Erro ao Transmitir"), std::string::npos);
    EXPECT_EQ(sent.size(), 2u);

    // Swallowed: the empty answer is what fails then.
    sent.clear();
    calls = 1;
    handle = true;
    EXPECT_NE(test::MessageOf([&] { service().Execute(); }).find("Erro ao obter resposta do webservice."), std::string::npos);
    EXPECT_EQ(sent.size(), 1u);

    // A retry that then succeeds.
    sent.clear();
    calls = 0;
    handle = false;
    // sent was cleared above because the hook picks its answer by sent.size(): the first send
    // takes "!" at index 0 and the retry takes the good answer at index 1.
    answers = {"!", Soap12(StatusAnswer(107, "Serviço em Operação"))};
    EXPECT_TRUE(service().Execute());
    EXPECT_EQ(sent.size(), 2u);
}

TEST_F(StatusService, HandledErrorLineMakesAFalseResult) {
    std::vector<std::string> lines;
    // Every line is collected, but only an error line is claimed. The claim is what makes Execute
    // return false instead of throwing.
    nfe.OnGerarLog = [&](const std::string& line, bool& handled) {
        lines.push_back(line);
        handled = line.starts_with("ERRO: ");
    };
    answers = {"!"};
    EXPECT_FALSE(service().Execute());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Inicio TNFeStatusServico");
    // The logged error is the text the exception would carry, with "ERRO: " in front.
    EXPECT_EQ(lines.back(), "ERRO: WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente."
                            "\r\nErro ao Transmitir");

    lines.clear();
    answers = {Soap12(StatusAnswer(107, "Serviço em Operação"))};
    EXPECT_TRUE(service().Execute());
    // A good run logs two lines: the start, and one entry with the whole answer in it.
    ASSERT_EQ(lines.size(), 2u);
    // Some entries have a blank before the line break, and it is part of the expected text.
    // Retorno and Observação are empty because the sample answer has neither value. The state is
    // shown as SP, not as the 35 received.
    EXPECT_EQ(lines[1], "Versão Layout: 4.00 \r\nAmbiente: 2\r\nVersão Aplicativo: SP_NFE_PL009_V4 \r\n"
                        "Status Código: 107\r\nStatus Descrição: Serviço em Operação\r\nUF: SP\r\n"
                        "Recebimento: 10/06/2024 10:11:12\r\nTempo Médio: 1\r\nRetorno: \r\nObservação: \r\n");
}

TEST_F(StatusService, ContingencySectionAndMissingEndpoint) {
    // With this emission form the same state's request must go to a different host.
    conf().Geral().FormaEmissao = teSVCAN;
    answers = {Soap12(StatusAnswer(107, "Serviço em Operação"))};
    ASSERT_TRUE(service().Execute());
    EXPECT_NE(urls.back().find("sefazvirtual"), std::string::npos) << urls.back();

    conf().Geral().FormaEmissao = teNormal;
    // The section for SP homologation now has an entry, but no address for this service. The list
    // is loaded again afterwards so that the run works with the new parameters.
    conf().WebServices().setParams({"[NFe_SP_H]", "Nada=1"});
    nfe.LoadServicesIni(false);
    sent.clear();
    EXPECT_EQ(test::MessageOf([&] { service().Execute(); }),
              "URL para o serviço \"NfeStatusServico\" não encontrada na sessão \"NFe_SP_H\" no arquivo \"QkNFeServicos\"");
    // The missing address ends the run before anything is sent, and its message stands without the
    // line that calls the service inoperative.
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(nfe.Status(), stIdle);
}

namespace {

// A service that defines only what a test gives it.
class TServicoTeste : public TDFeWebService {
public:
    using TDFeWebService::TDFeWebService;
    // The template puts this name at the end of its messages about a step that is not defined.
    std::string ClassName() const override { return "TServicoTeste"; }
    std::string url, action = "urn:acao";
    bool withMessage = true;
    // With no url the call goes to the base step, which throws, so the assignment after it runs
    // only when a url was given.
    void DefinirURL() override {
        if (url.empty()) TDFeWebService::DefinirURL();
        URL = url;
    }
    // Servico becomes the namespace of both the header element and the data element in the
    // envelope. The action is left to the test, so that an empty one and "*" can be tried.
    void DefinirServicoEAction() override {
        Servico = "urn:servico";
        SoapAction = action;
    }
    void DefinirDadosMsg() override {
        if (!withMessage) return TDFeWebService::DefinirDadosMsg();
        DadosMsg = "<msg/>";
    }
    std::string GerarVersaoDadosSoap() override { return "<versaoDados>1.00</versaoDados>"; }
    // The raw answer is passed on as the body before CheckResponse runs. An empty answer therefore
    // ends in the failure checked at the end of TemplateSteps.
    bool TratarResposta() override {
        AnswerBody = SoapAnswer;
        CheckResponse();
        return true;
    }
};

}  // namespace

// Supplies one missing piece at a time, so each run gets one step further. The messages show the
// order: address, action, data message, and only then a send.
TEST_F(StatusService, TemplateSteps) {
    // Built on the fixture's component, so it sends through the same hook and its requests land in
    // sent and actions.
    TServicoTeste t(nfe);
    EXPECT_EQ(test::MessageOf([&] { t.Execute(); }), "DefinirURL não implementado para: TServicoTeste");

    t.url = "https://127.0.0.1:1/ws";
    t.action = "";
    EXPECT_EQ(test::MessageOf([&] { t.Execute(); }), "SoapAction não definido para: TServicoTeste");

    t.action = "*";
    t.withMessage = false;
    EXPECT_EQ(test::MessageOf([&] { t.Execute(); }), "DefinirDadosMsg não implementado para: TServicoTeste");
    EXPECT_TRUE(sent.empty());

    // "*" sends no SOAPAction; a Header holds the state and the data version.
    t.withMessage = true;
    answers = {"<ok/>"};
    EXPECT_TRUE(t.Execute());
    EXPECT_EQ(actions.back(), "");
    EXPECT_EQ(t.SoapEnvelope.substr(t.SoapEnvelope.find("<soap12:Header>")),
              "<soap12:Header><nfeCabecMsg xmlns=\"urn:servico\"><cUF>35</cUF><versaoDados>1.00</versaoDados>"
              "</nfeCabecMsg></soap12:Header><soap12:Body><nfeDadosMsg xmlns=\"urn:servico\"><msg/></nfeDadosMsg>"
              "</soap12:Body></soap12:Envelope>");

    // Without a header element the whole Header is left out, not sent empty. The change stays on
    // this object for the runs that follow.
    t.HeaderElement.clear();
    EXPECT_TRUE(t.Execute());
    EXPECT_EQ(t.SoapEnvelope.find("Header"), std::string::npos);

    // The template's own error line is empty: the failure speaks alone.
    answers = {""};
    EXPECT_EQ(test::MessageOf([&] { t.Execute(); }), "Erro ao obter resposta do webservice.");
}

TEST_F(StatusService, ExpiredCertificateStopsBeforeSending) {
    test::CertificateSpec spec;
    // Both ends of the validity lie in the past, so the certificate ran out two days ago whenever
    // the test runs.
    spec.notBeforeDays = -30;
    spec.notAfterDays = -2;
    const test::TestCertificate certificate = test::MakeCertificate(dir.path(), "vencido", spec);
    conf().Geral().setSSLCryptLib(cryOpenSSL);
    conf().Certificados().setArquivoPFX(test::MakePfx(certificate, "senha", false).string());
    conf().Certificados().setSenha("senha");
    answers = {Soap12(StatusAnswer(107, "Serviço em Operação"))};

    const std::string expiry = FormatDateTime("dd/mm/yyyy", nfe.SSL().GetCertificateExpiry());
    // Checks first that the component reads the date from the loaded certificate, because the
    // expected message is built from that same value.
    EXPECT_EQ(expiry, FormatDateTime("dd/mm/yyyy", DateTime::Today().AddDays(-2)));
    // told as itself: nothing left, the service is not said to be down
    EXPECT_EQ(test::MessageOf([&] { service().Execute(); }), "Data de Validade do Certificado já expirou: " + expiry);
    EXPECT_TRUE(sent.empty());

    // Not checked when the settings say so.
    conf().Certificados().VerificarValidade = false;
    // The expired certificate is still loaded and only the check is off. One send in total also
    // confirms that the refused run sent nothing.
    EXPECT_TRUE(service().Execute());
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(StatusService, VirtualAuthoriserClockOutsideSummerTime) {
    // Its clock has been an hour ahead: a time far from ours, outside summer
    // time, is taken back by an hour. Elsewhere the time stands as received.
    struct Case {
        std::string url;
        DateTime expected;
    };
    // Both addresses get the same answer, stamped 10:11:12 in June 2024. For the first it must be
    // read as 09:11:12 and for the second as 10:11:12, so only the address decides.
    const Case cases[] = {
        {"https://nfe-homologacao.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx",
         DateTime::FromDateTime(2024, 6, 10, 9, 11, 12)},
        {"https://homologacao.nfe.fazenda.sp.gov.br/ws/nfestatusservico4.asmx",
         DateTime::FromDateTime(2024, 6, 10, 10, 11, 12)},
    };
    answers = {Soap12(StatusAnswer(107, "Serviço em Operação"))};
    for (const Case& c : cases) {
        // The entry's key is the service name, an underscore and the version. Setting it under the
        // section for SP homologation sends the same request to the address of each case.
        conf().WebServices().setParams({"[NFe_SP_H]", "NfeStatusServico_4.00=" + c.url});
        nfe.LoadServicesIni(false);
        ASSERT_TRUE(service().Execute()) << c.url;
        EXPECT_EQ(urls.back(), c.url);
        EXPECT_EQ(service().dhRecbto, c.expected) << c.url;
    }
}

TEST_F(StatusService, ModelFromKey) {
    const std::string nfce = "35240611222333000181650010000001231000001230";
    // The model is the two digits at index 20, after 2 digits of state, 4 of year and month, and
    // 14 of CNPJ. Here they are 65.
    EXPECT_EQ(service().ModelFromKey(nfce), moNFCe);
    // Puts 55 in the place of the model and adds blanks and a tab around the key, which must not
    // shift the position that is read.
    EXPECT_EQ(service().ModelFromKey("  " + nfce.substr(0, 20) + "55" + nfce.substr(22) + "\t"), moNFe);
    conf().Geral().setModeloDF(moNFCe);
    // When the key gives no known model, the configured one is used. That covers an empty key, an
    // unknown model such as 99 and a key too short to hold one. The setting is changed in between,
    // so a fixed default could not pass.
    EXPECT_EQ(service().ModelFromKey(""), moNFCe);
    EXPECT_EQ(service().ModelFromKey(nfce.substr(0, 20) + "99" + nfce.substr(22)), moNFCe);
    conf().Geral().setModeloDF(moNFe);
    EXPECT_EQ(service().ModelFromKey("12345"), moNFe);
}

// A status in operation hidden in an answer of a stopped service (a comment,
// CDATA, an instruction or escaped markup, ahead of the status or in a text
// before it), as it comes or escaped whole: the service reads it stopped.
TEST_F(StatusService, StatusHiddenInTheAnswerIsNotRead) {
    const std::string stopped = StatusAnswer(108, "Serviço Paralisado Momentaneamente (curto prazo)");
    for (const test::Hiding& h : test::kHidingsOfMarkup)
        for (const test::HidingPlace& p : test::kHidingPlaces) {
            if (p.inValue) continue;
            // The hidden 107 is placed relative to the real status. If it were read, Execute would
            // return true and cStat would be 107, so either check below would show it.
            const std::string message = p.put(stopped, stopped.find("<cStat>108"), h.hide("<cStat>107</cStat>"));
            for (const std::string& answer : {Soap12(message), Soap12(test::EscapedMarkup(message))}) {
                // Names the hiding, the place and the full answer when a check fails, since the
                // loops give no other sign of which combination was running.
                SCOPED_TRACE(std::string(h.name) + ", " + p.name + ": " + answer);
                answers = {answer};
                EXPECT_FALSE(service().Execute());
                EXPECT_EQ(service().cStat, 108);
            }
        }
}
