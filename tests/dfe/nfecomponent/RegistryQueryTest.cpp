// The taxpayer registry consultation against the stand-in authority: the
// registrations of the answer, the states that want the message wrapped, and
// the state taken from the services when none is given.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServiceOverHttps.h"
#include "dfe/nfecomponent/services/NFeConsultaCadastro.h"
#include "platform/text/Strings.h"

using namespace qk;
using test::AuthorityReply;
using test::StandInAuthority;

namespace {

const std::string kNs = "http://www.portalfiscal.inf.br/nfe";

// The two values that vary between the items of an answer; the remaining fields are fixed in
// RegistryAnswer.
struct Registration {
    std::string cnpj;
    std::string name;
};

// Builds the authority's answer with one infCad for each registration, and none for an empty list.
// Texts go in unescaped, so they must not contain markup characters. The caller has to pass a
// state and a cUF that belong together, such as "SP" with 35.
std::string RegistryAnswer(int cStat, const std::string& xMotivo, const std::string& uf, int cUF,
                           const std::vector<Registration>& found) {
    std::string items;
    for (const Registration& r : found)
        items += "<infCad><IE>110042490114</IE><CNPJ>" + r.cnpj + "</CNPJ><UF>" + uf + "</UF><cSit>1</cSit>"
                 "<indCredNFe>1</indCredNFe><indCredCTe>4</indCredCTe><xNome>" + r.name + "</xNome>"
                 "<xRegApur>NORMAL - REGIME PERIÓDICO DE APURAÇÃO</xRegApur><CNAE>4751201</CNAE>"
                 "<dIniAtiv>2010-03-01</dIniAtiv><dUltSit>2010-03-01</dUltSit><ender><xLgr>RUA DAS FLORES</xLgr>"
                 "<nro>100</nro><xBairro>CENTRO</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun>"
                 "<CEP>1001000</CEP></ender></infCad>";
    return "<retConsCad xmlns=\"" + kNs + "\" versao=\"2.00\"><infCons><verAplic>SP_CAD_1.0</verAplic><cStat>" +
           std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><UF>" + uf +
           "</UF><CNPJ>11222333000181</CNPJ><dhCons>2024-06-12T08:00:00-03:00</dhCons><cUF>" + std::to_string(cUF) +
           "</cUF>" + items + "</infCons></retConsCad>";
}

class RegistryQuery : public test::ServiceOverHttps {
protected:
    RegistryQuery() {
        Endpoints({{"[NFe_SP_H]", "NfeConsultaCadastro_4.00"}, {"[NFe_MT_H]", "NfeConsultaCadastro_4.00"}},
                  "CadConsultaCadastro4");
        // Collects the log lines for later searching and leaves the bool argument untouched.
        nfe.OnGerarLog = [this](const std::string& line, bool&) { log.push_back(line); };
    }
    TNFeConsultaCadastro service{nfe};
    std::vector<std::string> log;
};

}  // namespace

// One service object runs all three cases in turn, so the counts of 1, 3 and 1 also prove that
// each answer replaces the previous one instead of adding to it.
TEST_F(RegistryQuery, TheAnswerStatusAndRegistrations) {
    struct Case {
        int cStat;
        std::string xMotivo;
        std::vector<Registration> found;
        bool result;
        int items;  // what the reader holds: one empty item when none was found
    };
    const Case cases[] = {
        {111, "Consulta cadastro com uma ocorrência", {{"11222333000181", "EMPRESA UM LTDA"}}, true, 1},
        {112, "Consulta cadastro com mais de uma ocorrência",
         {{"11222333000181", "EMPRESA UM LTDA"}, {"1222333000106", "EMPRESA DOIS LTDA"}, {"99888777000166", "TRES SA"}},
         true, 3},
        {259, "Rejeição: CNPJ da consulta não cadastrado como contribuinte na UF", {}, false, 1},
    };
    // Given with punctuation; the request is expected to carry the bare digits.
    service.CNPJ = "11.222.333/0001-81";
    for (const Case& c : cases) {
        // The answer has to be scripted before Execute, which sends the request and reads the
        // reply in one go.
        authority->Script("CadConsultaCadastro4",
                          AuthorityReply::Answer(RegistryAnswer(c.cStat, c.xMotivo, "SP", 35, c.found)));
        // A refusal such as 259 returns false without throwing, and the fields checked below are
        // filled from the answer all the same.
        EXPECT_EQ(service.Execute(), c.result) << c.cStat;
        EXPECT_EQ(service.cStat, c.cStat);
        EXPECT_EQ(service.xMotivo, c.xMotivo);
        EXPECT_EQ(service.StatusMessage, c.xMotivo);
        EXPECT_EQ(service.versao, "2.00");
        EXPECT_EQ(service.verAplic, "SP_CAD_1.0");
        EXPECT_EQ(service.cUF, 35);
        EXPECT_EQ(service.dhCons, DateTime::FromDateTime(2024, 6, 12, 8, 0, 0));
        TRetConsCad& answer = service.AnswerReader();
        EXPECT_EQ(answer.CNPJ, "11222333000181");
        // Asserted rather than expected, because the loop below indexes the items by the number
        // sent.
        ASSERT_EQ(answer.InfCad.Count(), c.items) << c.cStat;
        for (std::size_t i = 0; i < c.found.size(); ++i) {
            const TInfCadCollectionItem& item = answer.InfCad.GetItem(static_cast<int>(i));
            // The second registration of the 112 case is sent with 13 digits, "1222333000106", and
            // must be read as "01222333000106".
            EXPECT_EQ(item.CNPJ, PadLeft(c.found[i].cnpj, 14, '0'));
            EXPECT_EQ(item.xNome, c.found[i].name);
            EXPECT_EQ(item.CNAE, 4751201);
            EXPECT_EQ(item.cMun, 3550308);
            EXPECT_EQ(item.CEP, 1001000);
            EXPECT_EQ(item.dIniAtiv, DateTime::FromDate(2010, 3, 1));
        }
        if (c.found.empty()) { EXPECT_EQ(answer.InfCad.GetItem(0).xNome, ""); }
    }

    const std::vector<test::AuthorityRequest> requests = authority->Requests();
    // Guards the indexing below; one request for each case.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].Problems(), "");
    // The registry message keeps its own version whatever the service's.
    EXPECT_EQ(service.ServiceVersion, "4.00");
    // The state was never set on the service, yet SP appears in the message.
    EXPECT_NE(requests[0].message.find("versao=\"2.00\"><infCons><xServ>CONS-CAD</xServ><UF>SP</UF><CNPJ>"
                                       "11222333000181</CNPJ></infCons>"),
              std::string::npos)
        << requests[0].message;
    // The log holds lines from the whole test, so the one of the first case is searched for. It
    // must match entirely, including the blank before each line break and the date turned from
    // 2024-06-12 into 12/06/2024.
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "Versão Layout: 2.00 \r\nVersão Aplicativo: SP_CAD_1.0 \r\nStatus Código: 111 \r\nStatus "
                        "Descrição: Consulta cadastro com uma ocorrência \r\nUF: SP \r\nConsulta: 12/06/2024 08:00:00 \r\n"),
              log.end());
}

TEST_F(RegistryQuery, MatoGrossoWantsTheMessageInsideConsultaCadastro) {
    authority->Script("CadConsultaCadastro4",
                      AuthorityReply::Answer(RegistryAnswer(111, "Consulta cadastro com uma ocorrência", "MT", 51,
                                                            {{"11222333000181", "EMPRESA UM LTDA"}})));
    // Given in lower case to show that the state is normalised: both the choice of the wrapped
    // shape and the UF of the message need "MT".
    service.UF = "mt";
    service.IE = "131234567";
    ASSERT_TRUE(service.Execute());
    const test::AuthorityRequest request = OnlyRequest();
    EXPECT_EQ(request.Problems(), "");
    EXPECT_NE(request.http.body.find("<consultaCadastro xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/"
                                     "CadConsultaCadastro4\"><nfeDadosMsg><ConsCad "),
              std::string::npos)
        << request.http.body;
    EXPECT_NE(request.message.find("<UF>MT</UF><IE>131234567</IE>"), std::string::npos);
    // The wrapper is added around the usual element, whose name stays as it was.
    EXPECT_EQ(service.BodyElement, "nfeDadosMsg");
    EXPECT_EQ(service.cUF, 51);

    // Every other state takes the usual shape.
    service.UF = "SP";
    authority->Script("CadConsultaCadastro4",
                      AuthorityReply::Answer(RegistryAnswer(111, "Consulta cadastro com uma ocorrência", "SP", 35,
                                                            {{"11222333000181", "EMPRESA UM LTDA"}})));
    ASSERT_TRUE(service.Execute());
    // Two requests are recorded by now, so the latest is picked.
    EXPECT_EQ(authority->Requests().back().Problems(), "");
    EXPECT_EQ(authority->Requests().back().http.body.find("consultaCadastro"), std::string::npos);
}

TEST_F(RegistryQuery, AnEmptyStateTakesTheServicesStateAndKeepsIt) {
    authority->Script("CadConsultaCadastro4",
                      AuthorityReply::Answer(RegistryAnswer(111, "Consulta cadastro com uma ocorrência", "SP", 35,
                                                            {{"11222333000181", "EMPRESA UM LTDA"}})));
    // With just a CPF given, the message carries that as its key, after the state filled in from
    // the services.
    service.CPF = "12345678909";
    ASSERT_TRUE(service.Execute());
    EXPECT_EQ(service.UF, "SP");
    EXPECT_EQ(OnlyRequest().Problems(), "");
    EXPECT_NE(OnlyRequest().message.find("<UF>SP</UF><CPF>12345678909</CPF>"), std::string::npos);

    // The state was stored in the service by Execute, so a later change of the configuration does
    // not reach it: the element still says 35 for SP, not 51 for MT.
    nfe.Configuracoes().WebServices().setUF("MT");
    EXPECT_EQ(service.BuildCUFElement(), "<cUF>35</cUF>");
}

TEST_F(RegistryQuery, OlderLayoutsCarryTheAskedStateInTheHeader) {
    nfe.Configuracoes().Geral().VersaoDF = ve310;
    // The key carries the version 3.10 to agree with VersaoDF, and gives PR an entry, which the
    // fixture sets up just for SP and MT.
    Endpoints({{"[NFe_PR_H]", "NfeConsultaCadastro_3.10"}}, "CadConsultaCadastro4");
    authority->Script("CadConsultaCadastro4",
                      AuthorityReply::Answer(RegistryAnswer(111, "Consulta cadastro com uma ocorrência", "PR", 41,
                                                            {{"11222333000181", "EMPRESA UM LTDA"}})));
    service.UF = "PR";
    service.IE = "1234567890";
    ASSERT_TRUE(service.Execute());
    const test::AuthorityRequest request = OnlyRequest();
    EXPECT_EQ(request.Problems(), "");
    // The header takes 41 from the state asked about, PR, and 3.10 from the service.
    EXPECT_NE(request.http.body.find("<cUF>41</cUF><versaoDados>3.10</versaoDados>"), std::string::npos)
        << request.http.body;
    // The message inside still says 2.00, so the two versions differ within one request.
    EXPECT_NE(request.message.find("<ConsCad xmlns=\"" + kNs + "\" versao=\"2.00\">"), std::string::npos);
}
