/*
 * Checks how a model, state, environment and service name are turned into a URL, first on small
 * tables written in the tests and then on the shipped resource. The first three give a section
 * such as NFe_AA_P, whose keys carry an optional version suffix; an entry "Usar" sends the search
 * on to another section. The version argument goes in as the wanted one and comes back as the one
 * found, so it must be set again before an independent lookup. The table is loaded at the first
 * lookup and kept, so its sources have to be set before that.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dfe/runtime/QkDFe.h"
#include "dfe/runtime/Resources.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Strings.h"
#include "support/TempDir.h"

using namespace qk;

namespace {

// A component whose services table is the given lines.
class TableFixture : public ::testing::Test {
protected:
    // Call it before the first lookup: lines set later stay unread until LoadServicesIni is
    // called.
    void Use(std::vector<std::string> lines) { dfe.Configuracoes().WebServices().setParams(std::move(lines)); }

    // Returns the URL and leaves the version found in the caller's variable. A failed lookup
    // throws, and the exception goes through to the caller.
    std::string Url(const std::string& uf, const std::string& service, double& version,
                    TpcnTipoAmbiente environment = taProducao, const std::string& model = "NFe") {
        std::string url;
        dfe.LookupServiceParams(model, uf, environment, service, version, url);
        return url;
    }

    // Looks up in production at version 4.00 and returns the error text, or "no failure" when a
    // URL was found. The sections named in the expected messages therefore end in "_P".
    std::string Failure(const std::string& model, const std::string& uf, const std::string& service) {
        try {
            double version = 4.0;
            Url(uf, service, version, taProducao, model);
        } catch (const EQkDFeException& e) {
            return e.what();
        }
        return "no failure";
    }

    TQkDFe dfe;
};

}  // namespace

TEST_F(TableFixture, VersionRulesOfTheKeys) {
    // AA has a 5.00 entry above every version asked for, so simply taking the highest would fail.
    // BB mixes a versioned key and a bare one to show which comes first.
    Use({"[NFe_AA_P]", "Servico_3.10=https://aa/310", "Servico_2.00=https://aa/200", "Servico_5.00=https://aa/500",
         "Bare=https://aa/bare", "[NFe_BB_P]", "servico_4.00=https://bb/400", "Servico=https://bb/bare"});
    struct Case {
        std::string uf;
        std::string service;
        double wanted;
        std::string url;
        double reported;
    };
    // Asked for 2.50, the search passes over 5.00 and 3.10 and stops at 2.00, which is also the
    // version reported.
    const Case cases[] = {
        {"AA", "Servico", 4.00, "https://aa/310", 3.10},   // the highest not above the wanted one
        {"AA", "Servico", 3.10, "https://aa/310", 3.10},   // exact
        {"AA", "Servico", 2.50, "https://aa/200", 2.00},
        {"AA", "Bare", 4.00, "https://aa/bare", 4.00},     // bare name: the version stays as asked
        {"BB", "SERVICO", 4.00, "https://bb/400", 4.00},   // keys compare without regard to case
        {"BB", "Servico", 3.00, "https://bb/bare", 3.00},  // nothing at or below: the bare key
    };
    for (const Case& c : cases) {
        // The lookup overwrites its version argument, so it works on a copy and c.wanted remains
        // for the failure text.
        double version = c.wanted;
        EXPECT_EQ(Url(c.uf, c.service, version), c.url) << c.uf << " " << c.service << " " << c.wanted;
        EXPECT_DOUBLE_EQ(version, c.reported) << c.uf << " " << c.service << " " << c.wanted;
    }
}

TEST_F(TableFixture, RedirectionsAndTheirFailures) {
    // In production AA redirects to BB, CC to a section that does not exist, and DD has neither
    // the service nor "Usar". In the "_H" sections AA and BB point at each other.
    Use({"[NFe_AA_P]", "Usar=NFe_BB_P", "Servico_4.00=", "[NFe_BB_P]", "Servico_4.00=https://bb/400",
         "[NFe_AA_H]", "Usar=NFe_BB_H", "[NFe_BB_H]", "Usar=NFe_AA_H", "[NFe_CC_P]", "Usar=NFe_ZZ_P",
         "[NFe_DD_P]", "Outro_4.00=https://dd"});
    double version = 4.0;
    EXPECT_EQ(Url("AA", "Servico", version), "https://bb/400");  // an empty value goes on through "Usar"
    EXPECT_EQ(Failure("NFe", "XX", "Servico"), "Sessão \"NFe_XX_P\", não encontrada no arquivo \"QkServicos\"");
    // The message names the section the redirection led to, NFe_ZZ_P, not the one the lookup began
    // with.
    EXPECT_EQ(Failure("NFe", "CC", "Servico"), "Sessão \"NFe_ZZ_P\", não encontrada no arquivo \"QkServicos\"");
    EXPECT_EQ(Failure("NFe", "DD", "Servico"),
              "URL para o serviço \"Servico\" não encontrada na sessão \"NFe_DD_P\" no arquivo \"QkServicos\"");
    // An empty model or state gets its own message rather than one about a section that was not
    // found.
    EXPECT_EQ(Failure("", "AA", "Servico"), "ModeloDFe não pode ser vazio");
    EXPECT_EQ(Failure("NFe", "", "Servico"), "UF não pode ser vazia");
    try {
        double v = 4.0;
        Url("AA", "Servico", v, taHomologacao);
        // Reached only if the lookup returns. The path is NFe_AA_H, NFe_BB_H and NFe_AA_H again,
        // and the message names the section met twice.
        FAIL() << "circular redirection not detected";
    } catch (const EQkDFeException& e) {
        EXPECT_STREQ(e.what(), "Redirecionamento circular detectado: Sessão \"NFe_AA_H\" no arquivo \"QkServicos\"");
    }
}

TEST_F(TableFixture, WsdlServiceAndSoapActionComeFromTheNamedSections) {
    // WSDL and SoapAction hold section names, not values: the service is looked up again in [W]
    // and in [S].
    Use({"[NFe_AA_P]", "WSDL=W", "SoapAction=S", "Servico_3.10=https://aa", "[W]", "Servico_3.10=urn:wsdl310",
         "Servico_4.00=urn:wsdl400", "[S]", "Servico=urn:action"});
    // The URL is found at 3.10, so [W] gives its 3.10 entry although 4.00 was asked for and is
    // present there. [S] has only a bare key, which serves without a version match.
    double version = 4.0;
    std::string url, wsdl, action;
    dfe.LookupServiceParams("NFe", "AA", taProducao, "Servico", version, url, wsdl, action);
    EXPECT_EQ(url, "https://aa");
    EXPECT_EQ(wsdl, "urn:wsdl310");  // searched at the version the URL was found at
    EXPECT_EQ(action, "urn:action");
    EXPECT_DOUBLE_EQ(version, 3.10);
}

TEST_F(TableFixture, TheHostsLinesWinOverTheFileAndTheFileOverTheResource) {
    test::TempDir dir;
    test::WriteFile(dir / "servicos.ini", "[NFe_AA_P]\r\nServico_4.00=https://from-file\r\n");
    TArquivosConf& arquivos = dfe.Configuracoes().Arquivos();
    arquivos.setIniServicos(dir.str() + "servicos.ini");
    // The file and the resource are both in place before the host's lines are set, so the result
    // shows which source wins.
    dfe.Configuracoes().WebServices().ResourceName = "QkNFeServicos";

    Use({"[NFe_AA_P]", "Servico_4.00=https://from-host"});
    double version = 4.0;
    EXPECT_EQ(Url("AA", "Servico", version), "https://from-host");

    // Loaded once: a new source takes effect only through a forced reload.
    Use({});
    EXPECT_EQ(Url("AA", "Servico", version), "https://from-host");
    // The argument false forces the reload. With the host's lines now empty, the services file is
    // next in order.
    dfe.LoadServicesIni(false);
    EXPECT_EQ(Url("AA", "Servico", version), "https://from-file");

    // With no lines and no file at the given path, the shipped resource is what remains.
    Use({});
    arquivos.setIniServicos(dir.str() + "absent.ini");
    dfe.LoadServicesIni(false);
    // Set again because the lookups above write to the variable.
    version = 4.0;
    EXPECT_EQ(Url("AC", "NfeStatusServico", version), "https://nfe.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx");
}

// --- the shipped table -----------------------------------------------------------------

namespace {

// Works on the resource itself: no host lines are set and none.ini is not written, so the search
// for a source ends at ResourceName.
class ShippedTable : public ::testing::Test {
protected:
    void SetUp() override {
        dfe.Configuracoes().WebServices().ResourceName = "QkNFeServicos";
        dfe.Configuracoes().Arquivos().setIniServicos(dir.str() + "none.ini");
    }
    std::string Url(const std::string& model, const std::string& uf, TpcnTipoAmbiente environment,
                    const std::string& service, double& version) {
        std::string url;
        dfe.LookupServiceParams(model, uf, environment, service, version, url);
        return url;
    }
    test::TempDir dir;
    TQkDFe dfe;
};

}  // namespace

TEST_F(ShippedTable, StatusServiceOfACInProductionGoesThroughSVRS) {
    double version = 4.0;
    std::string url, wsdl, action;
    dfe.LookupServiceParams("NFe", "AC", taProducao, "NfeStatusServico", version, url, wsdl, action);
    EXPECT_EQ(url, "https://nfe.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx");
    EXPECT_DOUBLE_EQ(version, 4.0);
    // The section of AC holds nothing but the redirection, so the URL above must have come by way
    // of NFe_SVRS_P.
    EXPECT_EQ(dfe.IniParams().ReadString("NFe_AC_P", "Usar", ""), "NFe_SVRS_P");
    EXPECT_EQ(dfe.IniParams().ReadSection("NFe_AC_P"), std::vector<std::string>{"Usar"});
}

TEST_F(ShippedTable, BahiaNamesItsSoapSection) {
    double version = 4.0;
    std::string url, wsdl, action;
    dfe.LookupServiceParams("NFe", "BA", taHomologacao, "NfeAutorizacao", version, url, wsdl, action);
    EXPECT_EQ(url, "https://hnfe.sefaz.ba.gov.br/webservices/NFeAutorizacao4/NFeAutorizacao4.asmx");
    EXPECT_EQ(action, "http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4/nfeAutorizacaoLote");
    // The SOAP action is found while wsdl stays empty, so a lookup must not fail when one of the
    // two yields nothing.
    EXPECT_EQ(wsdl, "");
}

// Goes through kStates in both environments, so a state added there needs endpoints in the table
// as well.
TEST_F(ShippedTable, EveryStateReachesItsServicesInBothEnvironments) {
    const char* const nfeServices[] = {"NfeStatusServico", "NfeAutorizacao",  "NfeRetAutorizacao",
                                       "NfeConsultaProtocolo", "NfeInutilizacao", "RecepcaoEvento"};
    const char* const nfceKeys[] = {"URL-QRCode", "URL-ConsultaNFCe"};
    for (const auto& state : pcnAuxiliar::kStates) {
        const std::string uf(state.uf);
        for (TpcnTipoAmbiente environment : {taProducao, taHomologacao}) {
            for (const char* model : {"NFe", "NFCe"}) {
                for (const char* service : nfeServices) {
                    double version = 4.0;
                    const std::string url = Url(model, uf, environment, service, version);
                    EXPECT_TRUE(StartsWith(url, "https://")) << model << " " << uf << " " << service;
                    // A lower version here would mean that the lookup fell back to an older entry
                    // for want of one at 4.00.
                    EXPECT_DOUBLE_EQ(version, 4.0) << model << " " << uf << " " << service;
                }
            }
            for (const char* key : nfceKeys) {
                double version = 2.0;
                EXPECT_FALSE(Url("NFCe", uf, environment, key, version).empty()) << uf << " " << key;
                EXPECT_DOUBLE_EQ(version, 2.0);
            }
        }
    }
}

TEST_F(ShippedTable, NationalAndContingencyAuthorities) {
    // These authorities are passed in the place of a state: "SVC-AN" in production leads to the
    // section NFe_SVC-AN_P.
    double version = 4.0;
    EXPECT_EQ(Url("NFe", "SVC-AN", taProducao, "NfeAutorizacao", version),
              "https://www.sefazvirtual.fazenda.gov.br/NFeAutorizacao4/NFeAutorizacao4.asmx");
    version = 4.0;
    EXPECT_EQ(Url("NFe", "SVC-RS", taHomologacao, "NfeStatusServico", version),
              "https://nfe-homologacao.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx");
    version = 1.01;
    EXPECT_EQ(Url("NFe", "AN", taProducao, "NFeDistribuicaoDFe", version),
              "https://www1.nfe.fazenda.gov.br/NFeDistribuicaoDFe/NFeDistribuicaoDFe.asmx");
    version = 4.0;  // the registry consult of MA is its own older service
    EXPECT_EQ(Url("NFe", "MA", taProducao, "NfeConsultaCadastro", version),
              "https://sistemas.sefaz.ma.gov.br/wscadastro/CadConsultaCadastro2");
    // Asked for 4.00, found at 2.00: the caller learns from the returned version that it has to
    // address the older service.
    EXPECT_DOUBLE_EQ(version, 2.0);
}

TEST(ShippedTableText, StructureOfTheResource) {
    const std::string text = Resources::Read("qknfeservicos");  // names compare without regard to case
    EXPECT_TRUE(StartsWith(text, ";;;;;;;;;;;;;; ENDERECOS DA NFe ;;;;;;;;;;;;;;;;\r\n"));
    EXPECT_NE(text.find("\r\n;;;;;;;;;;;;;; ENDERECOS DA NFCe ;;;;;;;;;;;;;;;;\r\n"), std::string::npos);
    int sections = 0;
    for (const std::string& line : Split(text, '\n')) {
        // Splitting at the line feed leaves the carriage return at the end of a line, so its
        // absence reveals a bare LF. An empty piece, such as the one after the last line break, is
        // skipped.
        if (!line.empty()) { EXPECT_EQ(line.back(), '\r') << "line without CR LF: " << line; }
        // Printable ASCII and the carriage return are allowed, so a tab or an accented letter
        // fails. The unsigned type keeps bytes from 0x80 up out of the negative range.
        for (unsigned char c : line) EXPECT_TRUE(c == '\r' || (c >= 0x20 && c < 0x7F)) << line;
        if (StartsWith(line, "[")) ++sections;
    }
    // A fixed count: adding or removing a section in the table means changing this number too.
    EXPECT_EQ(sections, 127);
    MemIniFile ini(text);
    for (const std::string& section : ini.ReadSections()) {
        // A misspelt target would otherwise show only at the first lookup that reaches it.
        const std::string target = ini.ReadString(section, "Usar", "");
        if (!target.empty()) { EXPECT_TRUE(ini.SectionExists(target)) << section << " -> " << target; }
    }
    EXPECT_TRUE(ini.ReadSection("NFCe_SVAN_P").empty());
    // The error messages of the lookup speak of "QkServicos", but there is no resource of that
    // name; reading it throws instead of giving an empty text.
    EXPECT_FALSE(Resources::Exists("QkServicos"));
    EXPECT_THROW(Resources::Read("QkServicos"), EQkDFeException);
}

// Runs the generator script with the cmake found on the search path and compares the result byte
// for byte, so a resource that no longer matches the CSV files fails here.
TEST(ShippedTableText, TheResourceIsWhatTheGeneratorMakesOfTheCsvFiles) {
    test::TempDir dir;
    const std::string endpoints = (test::SourceDir() / "resources/endpoints").string();
    const std::string command = "cmake -DCSV_DIR=" + endpoints + " -DOUT_INI=" + dir.str() + "t.ini -DOUT_INC=" +
                                dir.str() + "t.inc -P " + endpoints + "/ServicesIni.cmake";
    // A result other than 0 stops the test, since the comparison below would then read a file that
    // may not exist.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(test::ReadFile(dir / "t.ini"), Resources::Read("QkNFeServicos"));
}
