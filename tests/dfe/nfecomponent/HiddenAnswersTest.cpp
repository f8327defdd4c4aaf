// Each service of the NF-e component run as the program runs it against the
// stand-in authority, with a better status hidden in the authority's answer
// (a comment, CDATA, an instruction or escaped markup, at each place around
// the real status), the answer as it comes and escaped whole: the service
// takes the status the authority gave.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ServiceOverHttps.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/nfecomponent/services/AdministrarCSCNFCe.h"
#include "dfe/nfecomponent/services/DistribuicaoDFe.h"
#include "dfe/nfecomponent/services/NFeConsulta.h"
#include "dfe/nfecomponent/services/NFeConsultaCadastro.h"
#include "dfe/nfecomponent/services/NFeInutilizacao.h"
#include "dfe/nfecomponent/services/WebServices.h"
#include "support/AuthorityAnswers.h"
#include "support/HiddenMarkupCases.h"

using namespace qk;
using test::AuthorityReply;

namespace {

const std::string kAnswerNs = "http://www.portalfiscal.inf.br/nfe";
// The consultation asks for this key and its answer carries the same one; the event row also uses
// it on both sides.
const std::string kHiddenKey = "35240611222333000181550010000001231000001236";

// One service: where the stand-in serves it, its answer with a given status,
// the status the authority refuses with and the one hidden in the answer,
// and a run of it as the program runs it, giving the status it took.
struct HiddenAnswerRow {
    // Also becomes the test's name once its spaces are dropped, so it must stay unique and hold
    // only letters, digits, underscores and spaces.
    const char* name;
    // Passed to both Endpoints and Script, so the address the component calls and the scripted
    // answer meet under one name.
    const char* service;
    std::vector<std::vector<std::string>> endpoints;
    // Called with the real status only; the hidden one is worked into the finished text
    // afterwards.
    std::function<std::string(int)> answer;
    int real;
    int hidden;
    // Runs many times on one TQkNFe within a test, so it must clear whatever an earlier run could
    // leave behind. The expectations inside it therefore hold for each altered answer too, not
    // just the plain one.
    std::function<int(TQkNFe&)> run;
};

// In each row the real status is a refusal and the hidden one a success. For the consultation, a
// reader fooled by the hidden markup would return 100 where 217 is expected, and Execute might
// succeed where false is expected.
const HiddenAnswerRow kServicesWithHiddenAnswers[] = {
    {"consultation", "NfeConsultaProtocolo4", {{"[NFe_SP_H]", "NfeConsultaProtocolo_4.00"}},
     [](int c) {
         return "<retConsSitNFe xmlns=\"" + kAnswerNs + "\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>QK</verAplic>" +
                test::StatusElement(c) + "<xMotivo>Rejeição: NF-e não consta na base de dados da SEFAZ</xMotivo><cUF>35</cUF>"
                "<dhRecbto>2026-12-15T10:20:30-03:00</dhRecbto><chNFe>" + kHiddenKey + "</chNFe></retConsSitNFe>";
     },
     217, 100,
     [](TQkNFe& nfe) {
         TNFeConsulta& consultation = nfe.WebServices().Consultation();
         consultation.SetAccessKey(kHiddenKey);
         EXPECT_FALSE(consultation.Execute());
         EXPECT_EQ(consultation.ProtocolNumber, "");
         return consultation.cStat;
     }},
    {"events", "NFeRecepcaoEvento4", {{"[NFe_SP_H]", "RecepcaoEvento_4.00"}},
     [](int c) { return test::BatchAnswer(test::RetEvento(kHiddenKey, "110111", c, "Rejeição: Duplicidade de Evento")); },
     573, 135,
     [](TQkNFe& nfe) {
         // Without this, events would pile up from run to run and GetItem(0) below would read the
         // first run's event.
         nfe.EventoNFe().Evento.Clear();
         TInfEvento& event = nfe.EventoNFe().Evento.AddNew().InfEvento;
         event.tpEvento = teCancelamento;
         event.chNFe = kHiddenKey;
         event.CNPJ = "11222333000181";
         event.dhEvento = DateTime::FromDateTime(2026, 12, 15, 10, 0, 0);
         event.detEvento.nProt = "135240000000001";
         event.detEvento.xJust = "Pedido cancelado pelo cliente";
         // The sending succeeds even though the event is refused: 573 belongs to the event's own
         // answer, which is why the status is read from RetInfEvento and not from this result.
         EXPECT_TRUE(nfe.SendEvents(42));
         const TRetInfEvento& answer = nfe.EventoNFe().Evento.GetItem(0).RetInfEvento;
         EXPECT_EQ(answer.XML, "");  // no processed event of a refusal
         return answer.cStat;
     }},
    {"number voiding", "NfeInutilizacao4", {{"[NFe_SP_H]", "NfeInutilizacao_4.00"}},
     [](int c) {
         return "<retInutNFe xmlns=\"" + kAnswerNs + "\" versao=\"4.00\"><infInut><tpAmb>2</tpAmb><verAplic>QK"
                "</verAplic>" + test::StatusElement(c) + "<xMotivo>Rejeição: Um número da faixa já foi utilizado</xMotivo>"
                "<cUF>35</cUF><dhRecbto>2026-12-15T10:20:30-03:00</dhRecbto></infInut></retInutNFe>";
     },
     241, 102,
     [](TQkNFe& nfe) {
         TNFeInutilizacao& voiding = nfe.WebServices().Voiding();
         voiding.CNPJ = "11222333000181";
         voiding.Modelo = 55;
         voiding.Serie = 1;
         voiding.Ano = 2026;
         voiding.NumeroInicial = 10;
         voiding.NumeroFinal = 12;
         voiding.SetJustificativa("Numeração pulada por falha do sistema");
         // The voiding service belongs to nfe and outlives the run, so the field is emptied first;
         // the check after Execute then speaks of this run alone.
         voiding.XmlProcInut.clear();
         EXPECT_FALSE(voiding.Execute());
         EXPECT_EQ(voiding.XmlProcInut, "");
         return voiding.cStat;
     }},
    {"registry", "CadConsultaCadastro4", {{"[NFe_SP_H]", "NfeConsultaCadastro_4.00"}},
     [](int c) {
         return "<retConsCad xmlns=\"" + kAnswerNs + "\" versao=\"2.00\"><infCons><verAplic>SP_CAD</verAplic>" +
                test::StatusElement(c) + "<xMotivo>Rejeição: CNPJ da consulta não cadastrado</xMotivo><UF>SP</UF><CNPJ>"
                "11222333000181</CNPJ><dhCons>2024-06-12T08:00:00-03:00</dhCons><cUF>35</cUF></infCons></retConsCad>";
     },
     259, 111,
     [](TQkNFe& nfe) {
         // Built anew for each run, so no status from an earlier answer can be mistaken for this
         // one.
         TNFeConsultaCadastro service(nfe);
         service.CNPJ = "11222333000181";
         EXPECT_FALSE(service.Execute());
         return service.cStat;
     }},
    {"security code", "CscNFCe", {{"[NFCe_SP_H]", "AdministrarCSCNFCe_1.00"}},
     [](int c) {
         return "<retAdmCscNFCe xmlns=\"" + kAnswerNs + "\" versao=\"1.00\"><tpAmb>2</tpAmb><indOp>1</indOp>" +
                test::StatusElement(c) + "<xMotivo>Rejeição: Código de identificação do CSC inválido</xMotivo></retAdmCscNFCe>";
     },
     462, 150,
     [](TQkNFe& nfe) {
         // This row's address is listed under [NFCe_SP_H], so the model is switched before the
         // service is created and run.
         nfe.Configuracoes().Geral().setModeloDF(moNFCe);
         TAdministrarCSCNFCe service(nfe);
         service.RaizCNPJ = "11222333";
         service.indOp = indOp1;
         EXPECT_FALSE(service.Execute());
         return service.AnswerReader().cStat;
     }},
    {"distribution", "NFeDistribuicaoDFe", {{"[NFe_AN_H]", "NFeDistribuicaoDFe_1.01"}},
     [](int c) { return test::DistributionAnswer(c, "Rejeição: Consumo Indevido", {}); }, 656, 138,
     [](TQkNFe& nfe) {
         // The address sits under [NFe_AN_H], not the São Paulo section, although the author's
         // state is 35.
         TDistribuicaoDFe service(nfe);
         service.cUFAutor = 35;
         service.CNPJCPF = "11222333000181";
         service.ultNSU = "100";
         EXPECT_FALSE(service.Execute());
         return service.AnswerReader().cStat;
     }},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// row type; without it a failure would show the row as raw bytes.
void PrintTo(const HiddenAnswerRow& row, std::ostream* out) { *out << row.name; }

class HiddenAnswers : public test::ServiceOverHttps, public ::testing::WithParamInterface<HiddenAnswerRow> {};

}  // namespace

TEST_P(HiddenAnswers, TheServiceTakesTheStatusTheAuthorityGave) {
    const HiddenAnswerRow& row = GetParam();
    Endpoints(row.endpoints, row.service);
    // Comes after Endpoints so that the load picks up the addresses just given for this row.
    nfe.LoadServicesIni(false);
    const std::string refused = row.answer(row.real);
    authority->Script(row.service, AuthorityReply::Answer(refused));
    // The unaltered answer goes first and stops the test on a mismatch: if the service cannot read
    // the real status here, the altered answers would prove nothing.
    ASSERT_EQ(row.run(nfe), row.real) << "the plain answer";
    ASSERT_EQ(authority->Requests().back().Problems(), "");
    // The helper hands each altered text to the lambda, which scripts it in place of the last
    // answer and runs the service again. For the events row each run must still give 573, never
    // the hidden 135.
    test::ExpectTheRealStatusWhateverIsHidden(refused, row.real, row.hidden, [&](const std::string& sent) {
        authority->Script(row.service, AuthorityReply::Hostile(sent));
        return row.run(nfe);
    });
}

// The empty first argument leaves the suite without a prefix. The generator turns "number voiding"
// into "numbervoiding", since GoogleTest rejects names with spaces.
INSTANTIATE_TEST_SUITE_P(, HiddenAnswers, ::testing::ValuesIn(kServicesWithHiddenAnswers), [](const auto& info) {
    std::string name = info.param.name;
    std::erase(name, ' ');
    return name;
});
