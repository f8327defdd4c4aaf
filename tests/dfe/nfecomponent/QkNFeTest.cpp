/*
 * Drives a TQkNFe through the configuration object it hands out by reference, then reads the
 * effect back from the component: defaults and normalising setters, a save and load through an ini
 * file, static rules on status codes and versions, and look-ups of service addresses, schema files
 * and note paths. A setting has to be in place before the look-up that depends on it, and later
 * expectations within a test build on the settings made earlier. Tests that need the services
 * table and the schemas share the fixture; the others build their own component.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Binary.h"
#include "support/TempDir.h"

using namespace qk;

namespace {

// The component with the shipped services table and the official schemas.
class NFeComponent : public ::testing::Test {
protected:
    void SetUp() override {
        conf().Arquivos().setPathSchemas(test::SchemaDir("nfe").string());
        // Names a file that no test creates, so the addresses expected below cannot come from an
        // ini file on disk.
        conf().Arquivos().setIniServicos(dir.str() + "absent.ini");
    }
    TConfiguracoesNFe& conf() { return nfe.Configuracoes(); }

    // Declared before the component, so the folder is removed only after the component has been
    // destroyed.
    test::TempDir dir;
    TQkNFe nfe;
};

}  // namespace

TEST(ConfiguracoesNFe, DefaultsAndSetters) {
    TQkNFe nfe;
    TConfiguracoesNFe& conf = nfe.Configuracoes();
    EXPECT_EQ(conf.IniSection, "NFe");
    EXPECT_EQ(conf.WebServices().ResourceName, "QkNFeServicos");
    // ApplicationFolder() already ends in a separator, which is why the file name is appended
    // directly.
    EXPECT_EQ(conf.Arquivos().IniServicos(), ApplicationFolder() + "QkNFeServicos.ini");
    // Where the build installs the NF-e package beside the program, with the
    // cancellation detail the cancellation event looks for there.
    EXPECT_EQ(conf.Arquivos().PathSchemas(), ApplicationFolder() + "Schemas/NFe/");
    EXPECT_TRUE(std::filesystem::exists(test::ProgramDir() / "Schemas/NFe/e110111_v1.00.xsd"));
    TGeralConfNFe& g = conf.Geral();
    EXPECT_EQ(g.ModeloDF(), moNFe);
    // The numeric code is derived from the model: 55 here, and 65 once the model is switched to
    // moNFCe below.
    EXPECT_EQ(g.ModeloDFCodigo(), 55);
    EXPECT_EQ(g.VersaoDF, ve400);
    EXPECT_FALSE(g.AtualizarXMLCancelado);
    EXPECT_EQ(g.IdCSC(), "");
    EXPECT_EQ(g.CSC(), "");
    EXPECT_EQ(g.VersaoQRCode, veqr200);
    EXPECT_TRUE(g.CamposFatObrigatorios);
    EXPECT_EQ(g.ForcarGerarTagRejeicao938, fgtNunca);
    TArquivosConfNFe& a = conf.Arquivos();
    // The flags are joined, so a single one that defaults to true fails the line without telling
    // which.
    EXPECT_FALSE(a.EmissaoPathNFe || a.SalvarEvento || a.SalvarApenasNFeProcessadas || a.NormatizarMunicipios);
    EXPECT_TRUE(a.PathNFe.empty() && a.PathInu.empty() && a.PathEvento.empty() && a.PathArquivoMunicipios.empty());

    g.setModeloDF(moNFCe);
    EXPECT_EQ(g.ModeloDFCodigo(), 65);
    // The configuration is a reference into the component, so the change of model shows in the
    // component's own name at once.
    EXPECT_EQ(nfe.GetModelName(), "NFCe");
    // The identifier is trimmed, read as a number and padded to six digits: "7" gives "000007",
    // and text that is no number counts as zero, giving "000000". The default stays empty because
    // this happens in the setter.
    const std::pair<std::string, std::string> ids[] = {{"7", "000007"}, {"abc", "000000"}, {" 123456 ", "123456"}};
    for (const auto& [given, stored] : ids) {
        g.setIdCSC(given);
        EXPECT_EQ(g.IdCSC(), stored) << given;
    }
    g.setCSC("  SEGREDO  ");
    EXPECT_EQ(g.CSC(), "SEGREDO");
}

TEST(ConfiguracoesNFe, DocumentKeysRoundTripWithTheCodeScrambled) {
    test::TempDir dir;
    const std::string path = dir.str() + "nfe.ini";
    {
        TQkNFe saved;
        TConfiguracoesNFe& conf = saved.Configuracoes();
        // The key must be set before saving, and the same one before loading, or the code would
        // not come back readable. Each value set below differs from its default, so a setting that
        // was not saved or not loaded shows up as a failure.
        conf.IniScrambleKey = "k";
        conf.Geral().setModeloDF(moNFCe);
        conf.Geral().VersaoDF = ve310;
        conf.Geral().AtualizarXMLCancelado = true;
        conf.Geral().setIdCSC("2");
        conf.Geral().setCSC("CODIGO-CSC");
        conf.Geral().VersaoQRCode = veqr100;
        conf.Geral().CamposFatObrigatorios = false;
        conf.Geral().ForcarGerarTagRejeicao938 = fgtSempre;
        conf.Arquivos().EmissaoPathNFe = true;
        conf.Arquivos().SalvarEvento = true;
        conf.Arquivos().SalvarApenasNFeProcessadas = true;
        conf.Arquivos().NormatizarMunicipios = true;
        conf.Arquivos().PathNFe = dir.str() + "nfe";
        conf.Arquivos().PathInu = dir.str() + "inu";
        conf.Arquivos().PathEvento = dir.str() + "evento";
        conf.Arquivos().PathArquivoMunicipios = dir.str() + "mun";
        IniFile ini(path);
        conf.SaveToIni(ini);
    }
    IniFile ini(path);
    // Searches the raw file, since a reading through the component would unscramble the code and
    // hide a plain copy.
    EXPECT_EQ(test::ReadFile(path).find("CODIGO-CSC"), std::string::npos);
    // Pins the stored form: scrambled with the key first, Base64 last, which keeps the result
    // printable on one ini line.
    EXPECT_EQ(ini.ReadString("NFe", "CSC", ""), EncodeBase64(ScrambleText("CODIGO-CSC", "k")));
    // Enumerations are stored as numbers, 3 for fgtSempre and 1 for moNFCe. The default of -1
    // tells a missing key from a stored zero.
    EXPECT_EQ(ini.ReadInteger("NFe", "TagNT2018005", -1), 3);
    EXPECT_EQ(ini.ReadInteger("NFe", "ModeloDF", -1), 1);

    TQkNFe loaded;
    TConfiguracoesNFe& conf = loaded.Configuracoes();
    conf.IniScrambleKey = "k";
    conf.LoadFromIni(ini);
    EXPECT_EQ(conf.Geral().ModeloDF(), moNFCe);
    EXPECT_EQ(conf.Geral().VersaoDF, ve310);
    EXPECT_TRUE(conf.Geral().AtualizarXMLCancelado);
    // Saved as "2" and already padded by the setter, so the padded form is what returns.
    EXPECT_EQ(conf.Geral().IdCSC(), "000002");
    EXPECT_EQ(conf.Geral().CSC(), "CODIGO-CSC");
    EXPECT_EQ(conf.Geral().VersaoQRCode, veqr100);
    EXPECT_FALSE(conf.Geral().CamposFatObrigatorios);
    EXPECT_EQ(conf.Geral().ForcarGerarTagRejeicao938, fgtSempre);
    EXPECT_TRUE(conf.Arquivos().EmissaoPathNFe && conf.Arquivos().SalvarEvento &&
                conf.Arquivos().SalvarApenasNFeProcessadas && conf.Arquivos().NormatizarMunicipios);
    EXPECT_EQ(conf.Arquivos().PathNFe, dir.str() + "nfe");
    EXPECT_EQ(conf.Arquivos().PathInu, dir.str() + "inu");
    EXPECT_EQ(conf.Arquivos().PathEvento, dir.str() + "evento");
    EXPECT_EQ(conf.Arquivos().PathArquivoMunicipios, dir.str() + "mun");
}

TEST(QkNFeStatus, CodesAndRules) {
    for (int cStat : {100, 110, 150, 301, 302, 303}) {
        EXPECT_TRUE(TQkNFe::IsConfirmedStatus(cStat)) << cStat;
        EXPECT_TRUE(TQkNFe::IsProcessedStatus(cStat)) << cStat;
    }
    // 101 and 135 count as cancelled below, yet not as confirmed: the two groups stay apart.
    for (int cStat : {101, 135, 204, 0}) EXPECT_FALSE(TQkNFe::IsConfirmedStatus(cStat)) << cStat;
    for (int cStat : {101, 135, 151, 155}) EXPECT_TRUE(TQkNFe::IsCancelledStatus(cStat)) << cStat;
    EXPECT_FALSE(TQkNFe::IsCancelledStatus(100));

    // Arguments are layout version, model and the state's numeric code. At 3.10 the answer depends
    // on model and state together: for state 13 the NF-e uses the service and the NFC-e does not,
    // while for state 35 the NFC-e does. At 3.00 it is not used.
    EXPECT_TRUE(TQkNFe::UsesAuthorisationService(4.00, moNFe, 35));
    EXPECT_TRUE(TQkNFe::UsesAuthorisationService(3.10, moNFe, 13));
    EXPECT_FALSE(TQkNFe::UsesAuthorisationService(3.10, moNFCe, 13));
    EXPECT_TRUE(TQkNFe::UsesAuthorisationService(3.10, moNFCe, 35));
    EXPECT_FALSE(TQkNFe::UsesAuthorisationService(3.00, moNFe, 35));

    // The configured version is fitted to the layout: at 3.10 a request for veqr200 falls to
    // veqr000, at 4.00 veqr000 is raised to veqr100, and higher choices are kept.
    EXPECT_EQ(TQkNFe::EffectiveQRCodeVersion(veqr200, 3.10), veqr000);
    EXPECT_EQ(TQkNFe::EffectiveQRCodeVersion(veqr000, 4.00), veqr100);
    EXPECT_EQ(TQkNFe::EffectiveQRCodeVersion(veqr100, 4.00), veqr100);
    EXPECT_EQ(TQkNFe::EffectiveQRCodeVersion(veqr200, 4.00), veqr200);

    TQkNFe nfe;
    int changes = 0;
    nfe.OnStatusChange = [&] { ++changes; };
    // Three calls but two notifications: setting the status it already has is silent.
    nfe.SetStatus(stNFeStatusServico);
    nfe.SetStatus(stNFeStatusServico);
    nfe.SetStatus(stIdle);
    EXPECT_EQ(changes, 2);
    EXPECT_THROW(nfe.SendEmail("a@b", "s", {}, {}, {}, nullptr, "", {}), EQkDFeException);
    EXPECT_EQ(nfe.Status(), stIdle);
    EXPECT_EQ(changes, 4);  // to 9 and back, also when the send fails
    EXPECT_EQ(nfe.GetNameSpaceURI(), "http://www.portalfiscal.inf.br/nfe");
    EXPECT_EQ(nfe.SSL().NameSpaceURI, "http://www.portalfiscal.inf.br/nfe");
}

TEST_F(NFeComponent, ServiceLookUpByStateAndEmissionType) {
    conf().WebServices().setUF("AC");
    conf().WebServices().Ambiente = taProducao;
    double version = 0;
    std::string url, service, action;
    // Version, address and action are handed back through the reference arguments. AC resolves to
    // the address of a shared authority.
    nfe.LookupNFeServiceParams(srvNfeStatusServico, version, url, service, action);
    EXPECT_EQ(url, "https://nfe.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx");
    EXPECT_DOUBLE_EQ(version, 4.0);
    // The text form keeps two decimals, which the number 4.0 alone would not show.
    EXPECT_EQ(nfe.GetServiceVersionText(srvNfeStatusServico), "4.00");

    struct Case {
        TpcnTipoEmissao type;
        TpcnTipoAmbiente environment;
        std::string url;
    };
    const Case cases[] = {
        {teSVCAN, taProducao, "https://www.sefazvirtual.fazenda.gov.br/NFeAutorizacao4/NFeAutorizacao4.asmx"},
        {teSVCAN, taHomologacao, "https://hom.sefazvirtual.fazenda.gov.br/NFeAutorizacao4/NFeAutorizacao4.asmx"},
        {teSVCRS, taProducao, "https://nfe.svrs.rs.gov.br/ws/NfeAutorizacao/NFeAutorizacao4.asmx"},
        {teContingencia, taProducao, "https://nfe.svrs.rs.gov.br/ws/NfeAutorizacao/NFeAutorizacao4.asmx"},
    };
    conf().WebServices().setUF("SP");  // not used by the contingency authorities
    for (const Case& c : cases) {
        conf().Geral().FormaEmissao = c.type;
        conf().WebServices().Ambiente = c.environment;
        // This row is the last one, so switching the state here leaves SP in force for the rows
        // before it.
        if (c.type == teContingencia) conf().WebServices().setUF("PA");
        nfe.LookupNFeServiceParams(srvNfeAutorizacao, version, url, service, action);
        EXPECT_EQ(url, c.url) << c.type;
    }
}

TEST_F(NFeComponent, SchemaNamesAndFiles) {
    EXPECT_EQ(nfe.GetSchemaNameOfService("NfeStatusServico"), "consStatServ");
    // This entry of the table is a page address rather than a web service, so it has no schema and
    // the name comes back empty.
    EXPECT_EQ(nfe.GetSchemaNameOfService("URL-QRCode"), "");
    const std::string schemas = conf().Arquivos().PathSchemas();
    EXPECT_EQ(nfe.GetSchemaFileOfLayout(srvNfeStatusServico, 4.00), schemas + "consStatServ_v4.00.xsd");
    // names compare without regard to case and keep their spelling on disk
    EXPECT_EQ(nfe.GetSchemaFileOfLayout(srvNfeAutorizacao, 4.00), schemas + "nfe_v4.00.xsd");
    EXPECT_EQ(nfe.GetEventSchemaFileName(schEnvCCe, 1.00), schemas + "e110110_v1.00.xsd");
    // Version zero means no version was found, and gives an empty name instead of one ending in
    // "_v0.00".
    EXPECT_EQ(nfe.GetEventSchemaFileName(schEnvCCe, 0), "");
    // the EPEC detail: the model's own file when there is one, else the published one
    EXPECT_EQ(nfe.GetEventSchemaFileName(schEnvEPEC, 1.00), schemas + "e110140_v1.00.xsd");
    // An empty folder covers the case with neither file: the answer is then the model's own name.
    // With both files written, the model's own wins over the published one.
    test::TempDir own;
    conf().Arquivos().setPathSchemas(own.str());
    const std::string ownSchemas = conf().Arquivos().PathSchemas();
    EXPECT_EQ(nfe.GetEventSchemaFileName(schEnvEPEC, 1.00), ownSchemas + "e110140NFe_v1.00.xsd");
    test::WriteFile(own.path() / "e110140_v1.00.xsd", "<xs:schema/>");
    test::WriteFile(own.path() / "e110140NFe_v1.00.xsd", "<xs:schema/>");
    EXPECT_EQ(nfe.GetEventSchemaFileName(schEnvEPEC, 1.00), ownSchemas + "e110140NFe_v1.00.xsd");
}

TEST_F(NFeComponent, NoteFolderAndFileNames) {
    NotaFiscal& nota = nfe.NotasFiscais().Add();
    // The inner try checks the text and throws again, so that EXPECT_THROW still sees the type. A
    // note without an Id has nothing to build a name from.
    EXPECT_THROW(
        {
            try {
                nota.GetFileName();
            } catch (const EQkDFeException& e) {
                EXPECT_STREQ(e.what(), "ID Inválido. Impossível Salvar XML");
                throw;
            }
        },
        EQkDFeException);
    nota.NFe.infNFe.Id = "NFe35240111222333000181550010000000011000000010";
    // The "NFe" prefix of the Id is dropped, leaving the 44 digits of the access key before the
    // suffix.
    EXPECT_EQ(nota.GetFileName(), "35240111222333000181550010000000011000000010-nfe.xml");
    conf().Arquivos().setPathSalvar(dir.str() + "docs");
    // PathNFe is still empty, so the general folder applies, returned with a closing separator.
    EXPECT_EQ(nota.GetFolder(), dir.str() + "docs/");
    EXPECT_EQ(nota.GetFullFileName(), dir.str() + "docs/" + nota.GetFileName());
    EXPECT_EQ(nota.GetFullFileName("a.xml", dir.str() + "outra"), dir.str() + "outra/a.xml");
    // A name that already carries a full path wins over the folder passed with it.
    EXPECT_EQ(nota.GetFullFileName("/x/a.xml", dir.str() + "outra"), "/x/a.xml");
    // Once set, PathNFe replaces the general folder, and the issuer's CNPJ is added as a
    // subfolder. The folder is worked out at each call, so the same note now gives another path.
    conf().Arquivos().PathNFe = dir.str() + "nfe";
    conf().Arquivos().SepararPorCNPJ = true;
    nota.NFe.Emit.CNPJCPF = "11222333000181";
    EXPECT_EQ(nota.GetFolder(), dir.str() + "nfe/11222333000181/");
}
