// The manifest component: its settings and their INI keys, the built-in
// services table, the QR text (its contingency signature judged by openssl),
// schema names, status codes, the printer link, and the manifest collection:
// loading, file names, signing (judged by xmlsec1) and saving.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "MDFeSamples.h"
#include "dfe/mdfe/Manifestos.h"
#include "dfe/mdfe/QkMDFe.h"
#include "platform/ini/IniFile.h"
#include "platform/file/ReplacingFile.h"
#include "platform/mail/QkMail.h"
#include "support/LocalSmtpServer.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"

namespace qk::mdfe {
namespace {

namespace fs = std::filesystem;
using namespace samples;

// Holds a component set for São Paulo in the test environment, with its own temporary folder for
// everything that gets written. The tests change the settings through conf and then ask the
// component or its manifest collection for a result. Signatures, schemas and mail are judged by
// outside means: openssl, xmlsec1, the schema files and a local mail server. Those that sign must
// call UseCertificate first, and those that expect a file from signing must switch Salvar back on.
class Component : public ManifestTest {
protected:
    void SetUp() override {
        ManifestTest::SetUp();
        // Needed even by tests that validate nothing: a service lookup fails when the schema
        // folder holds no schema, as AServicesFileTakesThePlaceOfTheTable shows.
        conf().Arquivos().setPathSchemas(SchemaFolder());
        conf().Arquivos().setPathSalvar(dir.str() + "docs");
        // Saving is off by default so that generating or signing leaves no files behind; the
        // signing test turns it on where the file is the point.
        conf().Arquivos().Salvar = false;
        conf().WebServices().setUF("SP");
        conf().WebServices().Ambiente = taHomologacao;
    }
    TConfiguracoesMDFe& conf() { return mdfe.Configuracoes(); }

    // Makes a fresh certificate and hands it to the component as a password protected PFX. The
    // certificate is kept in the fixture because the QR test later needs its PEM file to verify
    // the signature.
    void UseCertificate() {
        certificate = test::MakeCertificate(dir.path(), "emitente");
        conf().Geral().setSSLLib(libOpenSSL);
        conf().Certificados().setArquivoPFX(test::MakePfx(certificate, "senha", false).string());
        conf().Certificados().setSenha("senha");
    }

    // Declared before the component, so it is destroyed after it: the folder still exists while
    // the component is being torn down.
    test::TempDir dir;
    test::TestCertificate certificate;
    TQkMDFe mdfe;
};

TEST_F(Component, SettingsDefaultsAndTheirIniKeys) {
    // A separate component is used because SetUp has already changed the settings of the fixture's
    // own one.
    TQkMDFe fresh;
    TConfiguracoesMDFe& c = fresh.Configuracoes();
    EXPECT_EQ(c.Geral().VersaoDF, ve300);
    EXPECT_FALSE(c.Arquivos().EmissaoPathMDFe);
    EXPECT_FALSE(c.Arquivos().SalvarApenasMDFeProcessados);
    EXPECT_FALSE(c.Arquivos().NormatizarMunicipios);
    EXPECT_EQ(c.Arquivos().PathMDFe, "");
    EXPECT_EQ(c.Arquivos().PathEvento, "");
    EXPECT_EQ(c.Arquivos().PathArquivoMunicipios, "");
    EXPECT_EQ(c.WebServices().ResourceName, "QkMDFeServicos");

    IniFile ini(dir.str() + "mdfe.ini");
    c.SaveToIni(ini);
    // The layout is stored as the position of the enumerator, not as a version number: ve300 is
    // saved as 1, and the 0 written below is read back as ve100.
    EXPECT_EQ(ini.ReadString("MDFe", "VersaoDF", ""), "1");
    EXPECT_EQ(ini.ReadString("MDFe", "SalvarApenasMDFeProcessados", ""), "0");
    EXPECT_TRUE(ini.SectionExists("MDFe"));

    ini.WriteInteger("MDFe", "VersaoDF", 0);
    ini.WriteBool("MDFe", "EmissaoPathMDFe", true);
    ini.WriteString("MDFe", "PathEvento", "/eventos");
    TQkMDFe other;
    other.Configuracoes().LoadFromIni(ini);
    EXPECT_EQ(other.Configuracoes().Geral().VersaoDF, ve100);
    EXPECT_TRUE(other.Configuracoes().Arquivos().EmissaoPathMDFe);
    EXPECT_EQ(other.Configuracoes().Arquivos().PathEvento, "/eventos");
    EXPECT_EQ(other.Configuracoes().Arquivos().PathMDFe, "");  // absent: kept
}

TEST_F(Component, BuiltInTableServesEveryStateThroughTheVirtualAuthority) {
    // Both variables are filled by the lookup. The version belongs to the service and not to the
    // manifest: distribution answers 1.0 where the reception answers 3.0.
    double version = 0;
    std::string url;
    mdfe.LookupServiceOfLayout(lmRecepcaoSinc, version, url);
    EXPECT_EQ(url, "https://mdfe-homologacao.svrs.rs.gov.br/ws/MDFeRecepcaoSinc/MDFeRecepcaoSinc.asmx");
    EXPECT_DOUBLE_EQ(version, 3.0);
    EXPECT_EQ(mdfe.GetServiceVersionText(lmConsulta), "3.00");

    conf().WebServices().setUF("PR");  // its test section is written "[MDFe_PR_H] "
    // State and environment together choose the section, so changing either setting between two
    // calls is enough to redirect the next lookup.
    mdfe.LookupServiceOfLayout(lmConsulta, version, url);
    EXPECT_EQ(url, "https://mdfe-homologacao.svrs.rs.gov.br/ws/MDFeConsulta/MDFeConsulta.asmx");
    conf().WebServices().Ambiente = taProducao;
    mdfe.LookupServiceOfLayout(lmDistDFeInt, version, url);
    EXPECT_EQ(url, "https://mdfe.svrs.rs.gov.br/ws/MDFeDistribuicaoDFe/MDFeDistribuicaoDFe.asmx");
    EXPECT_DOUBLE_EQ(version, 1.0);

    // The switched-off asynchronous reception has no key in the shipped table.
    const std::string message = test::MessageOf([&] { mdfe.LookupServiceOfLayout(lmRecepcao, version, url); });
    EXPECT_NE(message.find("\"MDFeRecepcao\" não encontrada"), std::string::npos) << message;
}

TEST_F(Component, AServicesFileTakesThePlaceOfTheTable) {
    const std::string file = dir.str() + "servicos.ini";
    // For SP in the test environment the lookup starts at MDFe_SP_H, follows Usar to MDFe_SVRS_H
    // and there finds the service name joined to its version, MDFeRecepcao_3.00. The built-in
    // table has no entry for this service, so an answer can come only from the file.
    test::WriteFile(file,
                    "[MDFe_SP_H]\r\nUsar=MDFe_SVRS_H\r\n[MDFe_SVRS_H]\r\n"
                    "MDFeRecepcao_3.00=https://127.0.0.1/ws/mdferecepcao/MDFeRecepcao.asmx\r\n"
                    "URL-QRCode=https://portal/mdfe/qrCode?modo=1\r\n");
    conf().Arquivos().setIniServicos(file);
    double version = 0;
    std::string url;
    mdfe.LookupServiceOfLayout(lmRecepcao, version, url);
    EXPECT_EQ(url, "https://127.0.0.1/ws/mdferecepcao/MDFeRecepcao.asmx");
    const std::string key = AccessKey(58, 1);
    EXPECT_EQ(mdfe.GetQRCodeURL(35, taHomologacao, "MDFe" + key, teNormal, 3.0),
              "https://portal/mdfe/qrCode?modo=1chMDFe=" + key + "&tpAmb=2");

    conf().Arquivos().setPathSchemas(dir.str() + "empty");
    fs::create_directories(dir.str() + "empty");
    // The service is still listed in the file, but the lookup also needs a schema in the folder.
    // The message shows the folder with a slash at its end, which the setting did not have.
    const std::string message = test::MessageOf([&] { mdfe.LookupServiceOfLayout(lmRecepcao, version, url); });
    EXPECT_EQ(message, "Nenhum arquivo de Schema encontrado na pasta: \r\n" + dir.str() + "empty/");
}

TEST_F(Component, QRCodeTextAndItsContingencySignature) {
    const std::string key = AccessKey(58, 1);
    // The Id is passed with its "MDFe" prefix here and without it in the contingency call below;
    // both must lead to the bare key in the address.
    EXPECT_EQ(mdfe.GetQRCodeURL(35, taHomologacao, "MDFe" + key, teNormal, 3.0),
              "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=" + key + "&tpAmb=2");

    UseCertificate();
    // Contingency issue adds a sign parameter, which is why the certificate had to be loaded
    // first. Normal issue ends after tpAmb and needs none.
    const std::string url = mdfe.GetQRCodeURL(35, taHomologacao, key, teContingencia, 3.0);
    const std::string prefix = "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=" + key + "&tpAmb=2&sign=";
    ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
    test::WriteFile(dir.path() / "sign.b64", url.substr(prefix.size()) + "\n");
    // The file holds the 44 digits and no newline, because the signature covers the key alone. One
    // more byte, or the rest of the address, would make the check fail.
    test::WriteFile(dir.path() / "key.txt", key);
    // The signature is decoded just as it was cut from the address, so plain base64 is expected
    // there. The public key is taken from the certificate file and verifies a SHA-1 signature over
    // the key.
    const test::CommandResult check = test::RunCommand(
        "cd " + test::Shell(dir.str()) + " && openssl base64 -d -A -in sign.b64 -out sign.bin && "
        "openssl x509 -in " + test::Shell(certificate.certPem.string()) + " -pubkey -noout > pub.pem && "
        "openssl dgst -sha1 -verify pub.pem -signature sign.bin key.txt");
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_NE(check.output.find("Verified OK"), std::string::npos) << check.output;
}

TEST_F(Component, SchemaNamesAndStatusCodes) {
    EXPECT_EQ(mdfe.GetEventSchemaFileName(schevEncMDFe, 3.0), SchemaFolder() + "/evEncMDFe_v3.00.xsd");
    // A version of zero matches no schema, and the answer is an empty name rather than an error.
    // An unknown service name below is answered in the same way.
    EXPECT_EQ(mdfe.GetEventSchemaFileName(schevCancMDFe, 0), "");
    EXPECT_EQ(mdfe.GetSchemaFileName(lmEvento, 3.0), SchemaFolder() + "/eventoMDFe_v3.00.xsd");
    EXPECT_EQ(mdfe.GetSchemaNameOfService("NaoExiste"), "");
    struct Row {
        int cStat;
        bool confirmed, processed, cancelled;
    };
    // The three questions are independent. 100 and 150 are confirmed and processed, 110 is
    // processed without being confirmed, 101 and 155 count only as cancelled, and 132 belongs to
    // none of the groups.
    for (const Row& r : {Row{100, true, true, false}, Row{150, true, true, false}, Row{110, false, true, false},
                         Row{132, false, false, false}, Row{101, false, false, true}, Row{155, false, false, true}}) {
        SCOPED_TRACE(r.cStat);
        EXPECT_EQ(TQkMDFe::IsConfirmedStatus(r.cStat), r.confirmed);
        EXPECT_EQ(TQkMDFe::IsProcessedStatus(r.cStat), r.processed);
        EXPECT_EQ(TQkMDFe::IsCancelledStatus(r.cStat), r.cancelled);
    }
}

// Stands in for a printer and records what it is asked to do, so the tests can count the links and
// see which manifest arrived.
class Printer : public TQkMDFePrinter {
public:
    TQkMDFe* QkMDFe() const override { return component; }
    void setQkMDFe(TQkMDFe* c) override {
        ++links;
        component = c;
        // The printer links back to the component that is linking it. This ends only because the
        // component ignores a printer it already has; otherwise the two setters would call each
        // other without end. A null component gets no call back.
        if (c) c->SetDAMDFE(this);
    }
    void ImprimirDAMDFe(const TMDFe* m) override { printed = m; }
    void ImprimirDAMDFePDF(const TMDFe*) override {}
    std::string PathPDF() const override { return "/tmp"; }
    TQkMDFe* component = nullptr;
    const TMDFe* printed = nullptr;
    int links = 0;
};

TEST_F(Component, PrinterLinkBothWaysAndPrinting) {
    Manifesto& m = mdfe.Manifestos().Add();
    EXPECT_EQ(test::MessageOf([&] { m.Print(); }), "Componente DAMDFE não associado.");
    EXPECT_EQ(test::MessageOf([&] { m.SendByEmail("a@b.c", "x", {}, false); }), "Componente QkMail não associado");
    Printer printer;
    mdfe.SetDAMDFE(&printer);
    mdfe.SetDAMDFE(&printer);
    // Two assignments of the same printer, plus the call back from the printer itself, must still
    // count as one link.
    EXPECT_EQ(printer.links, 1);
    EXPECT_EQ(printer.component, &mdfe);
    m.Print();
    EXPECT_EQ(printer.printed, &m.MDFe);
    // Unlinking clears both sides. It is also required before the test ends, since the printer is
    // a local variable and the component in the fixture outlives it.
    mdfe.SetDAMDFE(nullptr);
    EXPECT_EQ(printer.component, nullptr);
    EXPECT_EQ(mdfe.DAMDFE(), nullptr);
}

TEST_F(Component, StatusChangesAreReportedOnce) {
    int calls = 0;
    mdfe.OnStatusChange = [&] { ++calls; };
    mdfe.SetStatus(msConsulta);
    mdfe.SetStatus(msConsulta);
    mdfe.SetStatus(msIdle);
    // Three calls but two changes: the repeated msConsulta is silent, and the return to msIdle
    // counts.
    EXPECT_EQ(calls, 2);
}

// --- the collection -------------------------------------------------------------

class Collection : public Component {
protected:
    // Works in a component of its own, so the collection under test stays empty while its input is
    // being made.
    std::string Generated(int number) {
        TQkMDFe other;
        Manifesto& m = other.Manifestos().Add();
        FillRoad(m.MDFe);
        m.MDFe.Ide.nMDF = number;
        return m.GenerateXml();
    }
    // Cuts off the XML declaration, which may stand only at the very start of a document. Without
    // this the texts could not be placed one after the other or inside a processed frame.
    static std::string Body(const std::string& xml) { return xml.substr(xml.find("<MDFe")); }
    static std::string Protocol() {
        return "<protMDFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb><verAplic>V</verAplic><chMDFe>K</chMDFe>"
               "<dhRecbto>2024-03-15T10:31:00-03:00</dhRecbto><nProt>935240000012345</nProt><digVal>d</digVal>"
               "<cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo></infProt></protMDFe>";
    }
    TManifestos& list() { return mdfe.Manifestos(); }
};

TEST_F(Collection, ANewManifestTakesThePresets) {
    // Set before Add, because a new manifest takes its presets from the settings at the moment it
    // is created.
    conf().Geral().FormaEmissao = teContingencia;
    Manifesto& m = list().Add();
    EXPECT_EQ(m.MDFe.Ide.mod, "58");
    EXPECT_DOUBLE_EQ(m.MDFe.infMDFe.versao, 3.0);
    EXPECT_EQ(m.MDFe.Ide.verProc, "QkMDFe");
    EXPECT_EQ(m.MDFe.Ide.tpAmb, taHomologacao);
    EXPECT_EQ(m.MDFe.Ide.tpEmis, teContingencia);
    EXPECT_EQ(m.StatusCode(), 0);
    EXPECT_FALSE(m.Confirmed());
    EXPECT_FALSE(m.Processed());
}

TEST_F(Collection, LoadingManifestsProcessedOnesAndNone) {
    const std::string first = Body(Generated(1));
    const std::string second = Body(Generated(2));
    // One string may carry several manifests, and the line break between them must not end up in
    // either item. The checks on the endings below show where the text was divided.
    ASSERT_TRUE(list().LoadFromString(first + "\r\n" + second));
    ASSERT_EQ(list().Count(), 2);
    EXPECT_EQ(list().Items(0).MDFe.Ide.nMDF, 1);
    EXPECT_EQ(list().Items(1).MDFe.Ide.nMDF, 2);
    EXPECT_TRUE(list().Items(0).XmlText().ends_with("</MDFe>"));
    EXPECT_TRUE(list().Items(1).XmlText().ends_with("</MDFe>"));

    // Both names of the outer element are accepted. The item keeps the text with its frame, and
    // the protocol inside makes it confirmed through status 100.
    for (const char* root : {"mdfeProc", "procMDFe"}) {
        SCOPED_TRACE(root);
        list().Clear();
        const std::string processed = std::string("<") + root + " versao=\"3.00\">" + first + Protocol() + "</" +
                                      root + ">";
        ASSERT_TRUE(list().LoadFromString(processed));
        ASSERT_EQ(list().Count(), 1);
        EXPECT_TRUE(list().Items(0).XmlText().ends_with(std::string("</") + root + ">"));
        EXPECT_EQ(list().Items(0).MDFe.procMDFe.nProt, "935240000012345");
        EXPECT_TRUE(list().Items(0).Confirmed());
    }

    // A manifest followed by a processed one stays two manifests.
    list().Clear();
    ASSERT_TRUE(list().LoadFromString(first + "<mdfeProc versao=\"3.00\">" + second + Protocol() + "</mdfeProc>"));
    EXPECT_EQ(list().Count(), 2);

    list().Clear();
    // a text that is no manifest is refused, saying why
    EXPECT_EQ(test::MessageOf([&] { list().LoadFromString("<retConsSitMDFe/>"); }),
              "O texto não é um MDF-e: não há o elemento MDFe.");
    // The refusal must leave the collection as it was, with no half loaded item in it.
    EXPECT_EQ(list().Count(), 0);
    list().Add();
    EXPECT_TRUE(list().LoadFromString(""));  // the collection already had one
}

TEST_F(Collection, LoadingAFileNamesOnlyTheItemsItAdded) {
    const std::string path = dir.str() + "dois.xml";
    test::WriteFile(path, Body(Generated(1)) + Body(Generated(2)));
    Manifesto& before = list().Add();
    before.FileName = "/antes.xml";
    ASSERT_TRUE(list().LoadFromFile(path));
    // One manifest was there before and the file brings two. Only the two new ones take the file's
    // path; the older item must keep its own name, or saving it later would go to the wrong file.
    ASSERT_EQ(list().Count(), 3);
    EXPECT_EQ(list().Items(0).FileName, "/antes.xml");
    EXPECT_EQ(list().Items(1).FileName, path);
    EXPECT_EQ(list().Items(2).FileName, path);
}

TEST_F(Collection, FileNamesFollowTheKey) {
    Manifesto& m = list().Add();
    // A new manifest has no key, and the file name is built from the key, so asking for one is an
    // error until GenerateXml has run.
    EXPECT_EQ(test::MessageOf([&] { m.GetFileName(); }), "ID Inválido. Impossível Salvar XML");
    FillRoad(m.MDFe);
    m.GenerateXml();
    const std::string key = m.Key();
    ASSERT_EQ(key.size(), 44u);
    const std::string full = m.GetFullFileName();
    EXPECT_TRUE(full.ends_with("/" + key + "-mdfe.xml")) << full;
    EXPECT_EQ(full.rfind(dir.str() + "docs/", 0), 0u) << full;
    // A name that already carries a path wins, and the folder argument is then ignored. With an
    // empty name the folder is used together with the name derived from the key.
    EXPECT_EQ(m.GetFullFileName("/outro/nome.xml", "/ignorada"), "/outro/nome.xml");
    EXPECT_EQ(m.GetFullFileName("", "/pasta"), "/pasta/" + key + "-mdfe.xml");

    // Saved, then rewritten under another key: the file keeps its folder.
    ASSERT_TRUE(m.SaveXml("", dir.str() + "salvos"));
    EXPECT_TRUE(fs::exists(dir.str() + "salvos/" + key + "-mdfe.xml"));
    // The number is part of the key, so writing the manifest again gives a new key. FileName has
    // to follow it, while staying in "salvos" and not falling back to the configured folder.
    m.MDFe.Ide.nMDF = 124;
    m.GenerateXml();
    EXPECT_NE(m.Key(), key);
    EXPECT_EQ(m.FileName, dir.str() + "salvos/" + m.Key() + "-mdfe.xml");
}

TEST_F(Collection, SigningVerifiesCarriesTheQRCodeAndIsSaved) {
    UseCertificate();
    conf().Arquivos().Salvar = true;
    Manifesto& m = list().Add();
    FillRoad(m.MDFe);
    // Signing needs no earlier GenerateXml. It writes the manifest, adds the QR code, reads the
    // signature back into the model and, with Salvar on, stores the file.
    m.Sign();
    ASSERT_FALSE(m.SignedXml().empty());
    EXPECT_EQ(m.SignedXml(), m.XmlText());
    EXPECT_FALSE(m.MDFe.signature.DigestValue.empty());
    EXPECT_EQ(m.MDFe.signature.URI, "#" + m.MDFe.infMDFe.Id);
    EXPECT_NE(m.XmlText().find("<qrCodMDFe><![CDATA[https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=" +
                               m.Key() + "&tpAmb=2]]></qrCodMDFe>"),
              std::string::npos);

    const fs::path saved = m.GetFullFileName();
    ASSERT_TRUE(fs::exists(saved)) << saved;
    // No DTD tells xmlsec1 which attribute is an identifier, so Id on infMDFe has to be named.
    // Without that, the reference "#MDFe..." in the signature could not be resolved. The saved
    // file is checked, not the text in memory.
    const test::CommandResult verify = test::RunCommand(
        "xmlsec1 --verify --id-attr:Id infMDFe --trusted-pem " + test::Shell(test::TestCaPem().string()) + " " +
        test::Shell(saved.string()));
    EXPECT_EQ(verify.status, 0) << verify.output;
    const SchemaCheck check = ValidateWithSchema(ReadWholeFile(saved));
    EXPECT_TRUE(check.valid) << check.output;

    // Only processed manifests saved: signing writes nothing.
    conf().Arquivos().SalvarApenasMDFeProcessados = true;
    Manifesto& other = list().Add();
    FillRoad(other.MDFe);
    // A different number gives a different key and so a different file name. Otherwise the file
    // stored by the first part of the test could be mistaken for this one.
    other.MDFe.Ide.nMDF = 999;
    other.Sign();
    EXPECT_FALSE(fs::exists(other.GetFullFileName()));

    // A certificate of another company does not sign.
    Manifesto& foreign = list().Add();
    FillRoad(foreign.MDFe);
    foreign.MDFe.Emit.CNPJCPF = "11444777000161";
    // MessageOf answers "(nothing raised)" when the call throws nothing, so any other text means
    // that Sign refused. The signed text must then stay empty.
    EXPECT_NE(test::MessageOf([&] { foreign.Sign(); }), "(nothing raised)");
    EXPECT_TRUE(foreign.SignedXml().empty());
}

// Writes the DAMDFE "PDF" as the real printer names it.
class PdfPrinter : public Printer {
public:
    explicit PdfPrinter(std::string folder) : folder_(std::move(folder)) {}
    void ImprimirDAMDFePDF(const TMDFe* m) override {
        // The digits of the Id are the key, which gives the name the mail looks for. The folder is
        // joined without a separator, so it has to end with one.
        test::WriteFile(folder_ + OnlyDigits(m->infMDFe.Id) + "-mdfe.pdf", "%PDF-1.4 manifesto");
    }
    std::string PathPDF() const override { return folder_; }

private:
    std::string folder_;
};

TEST_F(Collection, MailCarriesTheXmlAndTheDamdfe) {
    PdfPrinter printer(dir.str());
    mdfe.SetDAMDFE(&printer);
    Manifesto& m = list().Add();
    FillRoad(m.MDFe);
    m.GenerateXml();

    test::LocalSmtpServer server;
    TQkMail mail;
    mail.Host = "127.0.0.1";
    mail.Port = std::to_string(server.Port());
    mail.From = "transportes@exemplo.com.br";
    mail.Attempts = 1;
    mdfe.MAIL = &mail;
    std::vector<TMDFeStatus> statuses;
    // Records the status at each change. Sending must report msEmail and then return to msIdle, so
    // the component is not left marked as busy.
    mdfe.OnStatusChange = [&] { statuses.push_back(mdfe.Status()); };
    // The last argument asks for the PDF as well. That is what makes the printer link necessary
    // here; the text of the manifest is attached in any case.
    m.SendByEmail("cliente@exemplo.com.br", "Manifesto", {"Segue o manifesto"}, true);

    const auto mails = server.Messages();
    ASSERT_EQ(mails.size(), 1u);
    const auto parts = test::DecodeMimeParts(mails[0].data);
    ASSERT_GE(parts.size(), 3u);
    bool xml = false, pdf = false;
    for (const auto& part : parts) {
        // The attachments are recognised by the file name in their headers, because their position
        // among the parts is not fixed by the test. The decoded content must match completely,
        // which also catches damage from the transfer encoding.
        if (part.headers.find(m.Key() + "-mdfe.xml") != std::string::npos) xml = part.content == m.XmlText();
        if (part.headers.find(m.Key() + "-mdfe.pdf") != std::string::npos) pdf = part.content == "%PDF-1.4 manifesto";
    }
    EXPECT_TRUE(xml);
    EXPECT_TRUE(pdf);
    EXPECT_EQ(statuses, (std::vector<TMDFeStatus>{msEmail, msIdle}));
    // The printer is local to this test and the component is not, so the link has to be cut while
    // both still exist.
    mdfe.SetDAMDFE(nullptr);
}

}  // namespace
}  // namespace qk::mdfe
