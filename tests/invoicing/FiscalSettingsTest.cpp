// The fiscal data module's settings groups read from the files the settings
// forms write, and its small services: status texts, service status at the
// stand-in authority, consult links, saving a note and the document e-mails
// to a local SMTP server.

#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Funcoes.h"
#include "dfe/mdfe/Manifestos.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "invoicing/DM_DFE.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Strings.h"
#include "registry/FormStatus1.h"
#include "FiscalFixture.h"
#include "support/MailAccount.h"
#include "support/LocalSmtpServer.h"
#include "support/PdfTools.h"
#include "support/TempDir.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/mdfe/QkMDFe.h"
#include "dfe/print/QkNFeDANFeRL.h"
#include "dfe/print/QkMDFeDAMDFeRL.h"
#include "platform/mail/QkMail.h"

using namespace qk;
using test::FiscalService;
using test::FiscalSettings;
namespace fs = std::filesystem;

// Every value checked here has to come from the loader, because the web-service file gives none.
// The state is the exception: with no cbUF stored it is taken from the company's own record, which
// is RS in this fixture.
TEST_F(FiscalSettings, EmptyWebServiceFileGivesTheDefaults) {
    // Model and emission form are set to values other than the ones expected at the end, so those
    // checks prove that LoadAllSettings resets them. Without these two lines they would also pass
    // on a component nobody had touched.
    Conf().Geral().setModeloDF(moNFCe);
    Conf().Geral().FormaEmissao = teContingencia;
    dfe->LoadAllSettings();
    const TWebServicesConf& ws = Conf().WebServices();
    EXPECT_EQ(Conf().Geral().SSLLib(), libWinCrypt);
    EXPECT_EQ(Conf().Geral().SSLHttpLib(), httpWinHttp);
    EXPECT_EQ(Conf().Geral().SSLXmlSignLib(), xsLibXml2);
    EXPECT_EQ(ws.SSLType(), LT_TLSv1_2);
    EXPECT_EQ(ws.UF(), "RS");  // the company's
    EXPECT_EQ(ws.Ambiente, taHomologacao);
    EXPECT_EQ(ws.TimeOut(), 20000);
    EXPECT_EQ(ws.AguardarConsultaRet, 0u);
    EXPECT_EQ(ws.Tentativas(), 5);
    EXPECT_EQ(ws.IntervaloTentativas(), 1000u);
    EXPECT_EQ(ws.TimeZoneConf.ModoDeteccao(), tzSistema);
    // whatever the previous action left
    EXPECT_EQ(Conf().Geral().ModeloDF(), moNFe);
    EXPECT_EQ(Conf().Geral().FormaEmissao, teNormal);
    EXPECT_EQ(Conf().Geral().ForcarGerarTagRejeicao938, fgtSempre);
}

// Each row stores one key in a new ConfigWS file, loads it and checks the one setting it drives.
// The table holds the conversions between what the form stores and what the component receives.
TEST_F(FiscalSettings, WebServiceKeys) {
    // The check is a function and not an expected value because the rows compare different members
    // of different types: numbers, enum values and texts.
    struct Case {
        const char* key;
        std::string value;
        std::function<void(const TWebServicesConf&)> check;
        // Rows about the zone text also need the manual mode stored beside it; the other rows
        // leave that key out and keep the system's zone.
        bool manualZone = false;
    };
    // Small waiting times are multiplied by 1000 and large ones are kept: 3 becomes 3000 but 1500
    // stays 1500, and for the interval 2 becomes 2000 while 1200 stays 1200. Zero attempts falls
    // back to 5. A zone text that is no offset, such as "3 horas", gives the system's offset.
    const Case cases[] = {
        {"edtAguardar", "3", [](auto& ws) { EXPECT_EQ(ws.AguardarConsultaRet, 3000u); }},
        {"edtAguardar", "1500", [](auto& ws) { EXPECT_EQ(ws.AguardarConsultaRet, 1500u); }},
        {"edtIntervalo", "2", [](auto& ws) { EXPECT_EQ(ws.IntervaloTentativas(), 2000u); }},
        {"edtIntervalo", "1200", [](auto& ws) { EXPECT_EQ(ws.IntervaloTentativas(), 1200u); }},
        {"edtTentativas", "0", [](auto& ws) { EXPECT_EQ(ws.Tentativas(), 5); }},
        {"rgTipoAmb", "0", [](auto& ws) { EXPECT_EQ(ws.Ambiente, taProducao); }},
        {"rgTipoAmb", "1", [](auto& ws) { EXPECT_EQ(ws.Ambiente, taHomologacao); }},
        {"edtTimeoutWebServices", "7", [](auto& ws) { EXPECT_EQ(ws.TimeOut(), 7000); }},
        {"cbUF", "SP", [](auto& ws) { EXPECT_EQ(ws.UF(), "SP"); }},
        {"cbUF", "XX", [](auto& ws) { EXPECT_EQ(ws.UF(), "RS"); }},  // unknown: the previous one stays
        {"RadioGroupFUSOHORARIO", "1", [](auto& ws) { EXPECT_EQ(ws.TimeZoneConf.ModoDeteccao(), tzManual); }},
        {"edTimeZoneStr", "-02:00", [](auto& ws) { EXPECT_EQ(ws.TimeZoneConf.TimeZoneStr(), "-02:00"); }, true},
        {"edTimeZoneStr", "3 horas",
         [](auto& ws) { EXPECT_EQ(ws.TimeZoneConf.TimeZoneStr(), pcnAuxiliar::GetSystemUtcOffset()); }, true},
    };
    for (const Case& c : cases) {
        // The rows share one component, so the file is removed and the defaults are loaded before
        // the next key is written. The row with XX depends on this: it follows the one with SP and
        // expects RS, the state that this first load puts back.
        fs::remove(dir.path() / "ConfigWS.ini");
        dfe->LoadWebServiceSettings();  // back to the defaults
        Settings("ConfigWS", [&](IniFile& ini, const std::string& s) {
            ini.WriteString(s, c.key, c.value);
            if (c.manualZone) ini.WriteInteger(s, "RadioGroupFUSOHORARIO", 1);
        });
        dfe->LoadWebServiceSettings();
        // The checks run inside lambdas that do not know their row, so the trace adds the key and
        // value to a failure message.
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        c.check(Conf().WebServices());
    }
    // From here the file is no longer removed between loads, and the order matters. Position 1
    // selects OpenSSL, then position 7 must leave OpenSSL in place and not go back to libWinCrypt,
    // the default without the key.
    Settings("ConfigWS", [](IniFile& ini, const std::string& s) { ini.WriteInteger(s, "RadioGroupBIBLIOTECA", 1); });
    dfe->LoadWebServiceSettings();
    EXPECT_EQ(Conf().Geral().SSLLib(), libOpenSSL);
    Settings("ConfigWS", [](IniFile& ini, const std::string& s) { ini.WriteInteger(s, "RadioGroupBIBLIOTECA", 7); });
    dfe->LoadWebServiceSettings();
    EXPECT_EQ(Conf().Geral().SSLLib(), libOpenSSL);
}

TEST_F(FiscalSettings, FoldersBesideTheProgramByDefault) {
    dfe->LoadFolderSettings();
    // BasePath already ends with a separator, so folder names are appended to it directly here and
    // in the note-saving test.
    const std::string base = dm->BasePath;
    EXPECT_EQ(dfe->XmlFolder, base + "ArqsXMLoriginal/");
    EXPECT_EQ(dfe->PdfFolder, base + "ArqsPDF/");
    EXPECT_EQ(Conf().Arquivos().PathSalvar(), base + "LogsXML/");
    // PathInu is expected without the closing slash that the other folders carry. Code that
    // appends a file name to it has to add its own separator.
    EXPECT_EQ(Conf().Arquivos().PathInu, base + "ArqsXMLInut");
    EXPECT_TRUE(Conf().Arquivos().SepararPorMes());
    EXPECT_EQ(dfe->PathPDF(), dfe->PdfFolder);

    Settings("ConfigPath", [&](IniFile& ini, const std::string& s) {
        // Stored without a closing slash on purpose: the loader adds it, so "xml" comes back as
        // "xml/" and file names can be appended to XmlFolder directly.
        ini.WriteString(s, "edtPathXML", base + "xml");
        ini.WriteBool(s, "cbxPastaMensal", false);
        // This one key governs two flags, the component's general saving and the saving done by
        // its web services; both are checked below.
        ini.WriteBool(s, "cbxSalvarGeral", false);
    });
    dfe->LoadFolderSettings();
    EXPECT_EQ(dfe->XmlFolder, base + "xml/");
    EXPECT_FALSE(Conf().Arquivos().SepararPorMes());
    EXPECT_FALSE(Conf().Geral().Salvar);
    EXPECT_FALSE(Conf().WebServices().Salvar);
}

// The certificate file is named after the company's document, so two companies on one installation
// keep separate certificates and passwords. Both files exist before the first load, which shows
// that the choice depends on the current company and not on which file is there.
TEST_F(FiscalSettings, EachCompanyHasItsCertificateFile) {
    for (const char* document : {"11222333000181", "19131243000197"}) {
        Settings(std::string("ConfigCD_") + document, [&](IniFile& ini, const std::string& s) {
            ini.WriteString(s, "edtArquivoPFX", std::string("/certificados/") + document + ".pfx");
            // The password is stored scrambled, yet the component must receive it in clear, as the
            // Senha checks show.
            Funcoes::WriteScrambledIni(ini, s, "edtSenha", std::string("senha-") + document);
            // The identifier is padded with zeros to six digits on loading: "2" becomes "000002".
            ini.WriteString(s, "edtIdToken", "2");
        });
    }
    dfe->LoadCertificateSettings();
    EXPECT_EQ(Conf().Certificados().ArquivoPFX(), "/certificados/11222333000181.pfx");
    EXPECT_EQ(Conf().Certificados().Senha(), "senha-11222333000181");
    EXPECT_TRUE(Conf().Certificados().VerificarValidade);
    EXPECT_EQ(Conf().Geral().IdCSC(), "000002");

    // The document changes in the database first, then the company user is reopened, and only then
    // are the settings loaded, since the file name is built from the current company's document.
    Exec("UPDATE PESSOA SET DOCUMENTO = '19131243000197' WHERE ID = 1");
    ReopenCompanyUser();
    dfe->LoadCertificateSettings();
    EXPECT_EQ(Conf().Certificados().ArquivoPFX(), "/certificados/19131243000197.pfx");
    EXPECT_EQ(Conf().Certificados().Senha(), "senha-19131243000197");
    // none configured: no certificate is loaded
    Exec("UPDATE PESSOA SET DOCUMENTO = '11444777000161' WHERE ID = 1");
    ReopenCompanyUser();
    // The previous load left another company's certificate path in the component. An empty text
    // here shows that this path is not used for a company without a file, and that the missing
    // file raises no error.
    EXPECT_EQ(dfe->GetCertificateExpiryText(), "");
}

// Both forms lie under the same key, edtToken, with nothing beside them to say which one it is.
// The loader has to tell them apart by itself, and a plain code must come through without being
// unscrambled.
TEST_F(FiscalSettings, TheSecurityCodeReachesTheComponentAsTyped) {
    const std::string code = "A1B2C3D4-E5F6-4789-9ABC-DEF012345678";
    // scrambled, as its settings form keeps it, or plain, as older files hold it
    const std::function<void(IniFile&, const std::string&)> writes[] = {
        [&](IniFile& ini, const std::string& s) { Funcoes::WriteScrambledIni(ini, s, "edtToken", code); },
        [&](IniFile& ini, const std::string& s) { ini.WriteString(s, "edtToken", code); },
    };
    for (const auto& write : writes) {
        // The second round writes the plain code over the scrambled one in the same file, so the
        // load meets one form at a time.
        Settings("ConfigCD_11222333000181", write);
        dfe->LoadCertificateSettings();
        EXPECT_EQ(Conf().Geral().CSC(), code);
    }
}

TEST_F(FiscalSettings, EmailAccount) {
    // Set to true although the file written below has no key for the copy, so the load must bring
    // it back to false and not leave what an earlier account had.
    dfe->CopyToSender = true;
    Settings("ConfigEmail", [](IniFile& ini, const std::string& s) {
        ini.WriteString(s, "edEmailEndereco", "loja@exemplo.com.br");
        ini.WriteString(s, "edEmailUsuario", "loja");
        Funcoes::WriteScrambledIni(ini, s, "edEmailSenha", "segredo");
        ini.WriteString(s, "edEmailHost", "127.0.0.1");
        // The port is stored as a number, but the mailer keeps it as text, hence the comparison
        // with "2525".
        ini.WriteInteger(s, "edEmailPorta", 2525);
        ini.WriteBool(s, "cbEmailTls", true);
        ini.WriteString(s, "cbEmailCodificacao", "ISO_8859_1");
    });
    dfe->LoadEmailSettings();
    EXPECT_FALSE(dfe->CopyToSender);
    EXPECT_EQ(dfe->QkMail1.Password, "segredo");
    EXPECT_EQ(dfe->QkMail1.Port, "2525");
    EXPECT_TRUE(dfe->QkMail1.SetTLS);
    EXPECT_EQ(dfe->QkMail1.Attempts, 1);
    EXPECT_EQ(dfe->QkMail1.DefaultCharset, "ISO_8859_1");
    // An unknown charset name does not keep the ISO_8859_1 loaded just before; it falls back to
    // UTF_8.
    Settings("ConfigEmail", [](IniFile& ini, const std::string& s) { ini.WriteString(s, "cbEmailCodificacao", "KOI9"); });
    dfe->LoadEmailSettings();
    EXPECT_EQ(dfe->QkMail1.DefaultCharset, "UTF_8");
    // The settings form keeps the list's position.
    for (auto [stored, charset] : {std::pair{"8", "CP1252"}, {"53", "ISO_8859_1"}, {"108", "UTF_8"}, {"-1", "UTF_8"}}) {
        // The same key may therefore hold a name or a position written as text. Position 53 gives
        // ISO_8859_1 and 8 gives CP1252, while -1, a list with nothing chosen, gives UTF_8.
        Settings("ConfigEmail", [&](IniFile& ini, const std::string& s) { ini.WriteString(s, "cbEmailCodificacao", stored); });
        dfe->LoadEmailSettings();
        EXPECT_EQ(dfe->QkMail1.DefaultCharset, charset) << stored;
    }
}

// The printer has one number of decimals for all items, so it takes the largest among the active
// units, held within limits: quantity at most 4, unit value at least 2.
TEST_F(FiscalSettings, PrinterDecimalsFollowTheActiveUnits) {
    struct Case {
        const char* update;
        int qCom, vUnCom;
    };
    // With units 1 and 2, ID + 1 gives 2 and 3, so quantity prints 3; ID * 3 gives 3 and 6, so the
    // unit value prints 6. Seven decimals are cut to 4 and zero is raised to 2. In the last row
    // unit 1 would ask for 3 decimals, but it is inactive, so unit 2 decides with 2.
    const Case cases[] = {
        {"UPDATE UNIDADE_MEDIDA SET DECIMAIS_QUANTIDADE = NULL, DECIMAIS_VALORUNITARIO = NULL", 0, 2},
        {"UPDATE UNIDADE_MEDIDA SET DECIMAIS_QUANTIDADE = ID + 1, DECIMAIS_VALORUNITARIO = ID * 3", 3, 6},
        {"UPDATE UNIDADE_MEDIDA SET DECIMAIS_QUANTIDADE = 7, DECIMAIS_VALORUNITARIO = 0", 4, 2},
        // an inactive unit does not count
        {"UPDATE UNIDADE_MEDIDA SET ATIVO = IIF(ID = 1, 'N', 'S'), DECIMAIS_QUANTIDADE = 4 - ID", 2, 2},
    };
    for (const Case& c : cases) {
        // The updates build on each other in the same database. The last row sets no unit-value
        // decimals and expects 2 because the row before it left them at zero, so reordering the
        // rows changes the results.
        Exec(c.update);
        dfe->LoadPrinterSettings();
        EXPECT_EQ(dfe->DANFeRL.CasasDecimais.qCom(), c.qCom) << c.update;
        EXPECT_EQ(dfe->DANFeRL.CasasDecimais.vUnCom(), c.vUnCom) << c.update;
    }
}

TEST_F(FiscalSettings, DanfePrinterFromItsFile) {
    dfe->LoadPrinterSettings();
    // A reference to the live printer: the checks after each later load see the new values without
    // fetching it again.
    const TQkNFeDANFeRL& rl = dfe->DANFeRL;
    EXPECT_EQ(rl.MargemInferior, 8.0);
    EXPECT_EQ(rl.MargemDireita, 5.0);
    EXPECT_EQ(rl.MargemEsquerda, 6.0);
    EXPECT_EQ(rl.LarguraCodProd, 40);
    EXPECT_EQ(rl.Fonte.TamanhoFonteRazaoSocial, 12);
    EXPECT_EQ(rl.ImprimeValor, iuComercialETributavel);
    EXPECT_EQ(rl.ExibeCampoDePagamento, eipAdicionais);
    EXPECT_EQ(rl.Logo, "");
    EXPECT_EQ(dfe->DanfceModel, 0);
    EXPECT_EQ(dfe->GetDanfePrintFormatCode(), "1");

    const fs::path logo = dir.path() / "logo.png";
    // Loading only needs the file to exist, so three letters of text serve as the logo; nothing is
    // printed in this test.
    test::WriteFile(logo, "png");
    Settings("ConfigDANFe", [&](IniFile& ini, const std::string& s) {
        ini.WriteString(s, "edtLogoTipoNFe", logo.string());
        ini.WriteInteger(s, "rgLocalCanhoto", 1);
        ini.WriteInteger(s, "rgTipoFonte", 2);
        // The print format code is the stored position plus one: position 1 gives "2" below, and
        // without the key the code was "1".
        ini.WriteInteger(s, "rgNfeTpImp", 1);
        ini.WriteFloat(s, "fspeMargemSup", 12.5);
        ini.WriteBool(s, "cbxExibirInfAdicProduto", false);
    });
    // A model of -1, nothing chosen, is handed on as it is and not replaced by the default 0, so
    // users of DanfceModel must expect it.
    Settings("ConfigDANFCe", [](IniFile& ini, const std::string& s) { ini.WriteInteger(s, "rgModeloDANFeNFCE", -1); });
    dfe->LoadPrinterSettings();
    EXPECT_EQ(rl.Logo, logo.string());
    EXPECT_EQ(rl.PosCanhoto, prRodape);
    EXPECT_EQ(rl.Fonte.Nome, nfArial);
    EXPECT_EQ(rl.MargemSuperior, 12.5);
    EXPECT_EQ(rl.ExibeInforAdicProduto, infNenhum);
    EXPECT_EQ(dfe->DanfceModel, -1);
    EXPECT_EQ(dfe->GetDanfePrintFormatCode(), "2");
    // Only the picture goes; its path is still in ConfigDANFe. The loader therefore has to look
    // for the file on every load and not just copy the stored text.
    fs::remove(logo);
    dfe->LoadPrinterSettings();
    EXPECT_EQ(rl.Logo, "");  // a logo that is gone prints none
}

TEST_F(FiscalSettings, DamdfePrinterLinkedToTheManifestsAndSetFromTheDanfeFile) {
    // The link is checked from both ends: the component must know its printer to print through it,
    // and the printer must know the component to find the manifests it holds.
    EXPECT_EQ(dfe->QkMDFe1.DAMDFE(), dfe->QkMDFeDAMDFeRL1);
    EXPECT_EQ(dfe->QkMDFeDAMDFeRL1->QkMDFe(), &dfe->QkMDFe1);
    Settings("ConfigDANFe", [](IniFile& ini, const std::string& s) { ini.WriteBool(s, "cbxMostrarPreview", false); });
    // The folder is set before the load because LoadPrinterSettings copies it into the printer. It
    // needs its closing slash, as the PDF's name is appended to it directly.
    dfe->PdfFolder = (dir.path() / "pdfs").string() + "/";
    dfe->LoadPrinterSettings();
    TQkMDFeDAMDFeRL& printer = *dfe->QkMDFeDAMDFeRL1;
    EXPECT_FALSE(printer.MostraPreview);
    EXPECT_EQ(printer.PathPDF(), dfe->PdfFolder);
    EXPECT_EQ(printer.Sistema, invoicing::TDM_DFE::kVendorText);

    // The component's manifest goes through it into the PDF folder.
    const std::string key = "35240311222333000181580010000001231102030405";
    mdfe::TMDFe& m = dfe->QkMDFe1.Manifestos().Add().MDFe;
    // The Id carries the prefix "MDFe" before the 44 digits; the PDF is named by the digits alone,
    // as the ArquivoPDF check shows.
    m.infMDFe.Id = "MDFe" + key;
    m.Ide.mod = "58";
    m.Emit.xNome = "EMPRESA DO MANIFESTO";
    printer.MostraStatus = false;
    // No single manifest is passed, so the printer takes those held by the linked component.
    // Finding the issuer's name in the PDF proves that the link works in practice.
    printer.ImprimirDAMDFePDF(nullptr);
    EXPECT_EQ(printer.ArquivoPDF(), dfe->PdfFolder + key + "-mdfe.pdf");
    const std::string text = test::PdfText(printer.ArquivoPDF());
    EXPECT_NE(text.find("EMPRESA DO MANIFESTO"), std::string::npos) << text;
    // The manifest was never given an authorization, so its PDF has to say that it was not sent.
    EXPECT_NE(text.find("MDF-E NÃO ENVIADO PARA SEFAZ"), std::string::npos);
}

TEST_F(FiscalSettings, StatusTextsOfTheComponent) {
    // Only the component's status is set. The text reaches the label and the window opens through
    // the module's handling of the status change, the way it happens during a real transmission.
    dfe->QkNFe1.SetStatus(stNFeConsulta);
    EXPECT_EQ(Label(), "Consultando NFe...");
    EXPECT_FALSE(Green());
    EXPECT_TRUE(dfe->FormStatus1().isVisible());
    dfe->QkNFe1.SetStatus(stDistDFeInt);
    EXPECT_EQ(Label(), "Enviando Distribuição de Documentos...");
    dfe->QkNFe1.SetStatus(stIdle);  // idle leaves the last text
    EXPECT_EQ(Label(), "Enviando Distribuição de Documentos...");
    dfe->HideStatus();
    EXPECT_FALSE(dfe->FormStatus1().isVisible());
    // StatusText is static and can be asked without touching the window, which stays hidden here.
    EXPECT_EQ(invoicing::TDM_DFE::StatusText(stNFeInutilizacao), "Enviando pedido de Inutilização...");
    EXPECT_EQ(invoicing::TDM_DFE::StatusText(TNFeComponentStatus(10)), "Enviando Carta de Correção...");
}

TEST_F(FiscalSettings, EnvironmentTextAndConsultLinks) {
    // No load follows this write, so GetEnvironmentText has to read the file itself. The stored
    // position 0 is shown with the tax authority's own numbering, as 1 - PRODUÇÃO.
    Settings("ConfigWS", [](IniFile& ini, const std::string& s) {
        ini.WriteString(s, "cbUF", "SP");
        ini.WriteInteger(s, "rgTipoAmb", 0);
    });
    EXPECT_EQ(dfe->GetEnvironmentText(), "UF Destino: SP\r\n\r\nAmbiente Autorizador:\r\n1 - PRODUÇÃO");
    // In a 44-digit access key the first two digits are the state and digits 21 and 22 the model.
    // The link is chosen from these: model 55 goes to the national portal, model 65 to the page of
    // its state.
    const std::string key55 = "35241211222333000181550010000000011000000019";
    EXPECT_EQ(dfe->GetPortalConsultUrl(key55),
              "https://www.nfe.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=completa&tipoConteudo="
              "7PhJ+gAVw2g=&nfe=" + key55);
    // the page of the key's own state, not of the configured one
    const std::string key65 = "43241211222333000181650010000000011000000019";
    EXPECT_EQ(dfe->GetPortalConsultUrl(key65), "https://www.sefaz.rs.gov.br/nfce/consulta?chaveNFe=" + key65);
    const std::string key65sp = "35241211222333000181650010000000011000000019";
    EXPECT_EQ(dfe->GetPortalConsultUrl(key65sp), "https://www.nfce.fazenda.sp.gov.br/consulta?chaveNFe=" + key65sp);
    // A key of model 58 is no note, and gets an empty link instead of a wrong page.
    EXPECT_EQ(dfe->GetPortalConsultUrl("35241211222333000181580010000000011000000019"), "");
}

TEST_F(FiscalSettings, SavedNoteGoesToTheXmlFolder) {
    EXPECT_FALSE(dfe->SaveNFeXml());  // nothing held
    // Only now does the component hold a note; the call before it shows that saving with an empty
    // list returns false and does not raise.
    dfe->BuildSampleNote({55, "1", ""});
    ASSERT_TRUE(dfe->SaveNFeXml());
    const std::string key = dfe->QkNFe1.NotasFiscais().GetItem(0).NumID();
    const fs::path file = dm->BasePath + "ArqsXMLoriginal/" + key + "-nfe.xml";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_NE(test::ReadFile(file).find("<infNFe"), std::string::npos);
}


TEST_F(FiscalService, ServiceStatusGreenOnlyWhenRunning) {
    // The replies are given out in order: 107, in operation, answers the NF-e question and 108,
    // paused, the NFC-e one. Only 107 may turn the label green.
    authority->Script("NfeStatusServico4",
                      std::vector<test::AuthorityReply>{
                          test::AuthorityReply::Answer(test::StandInAuthority::StatusAnswer(107, "Serviço em Operação")),
                          test::AuthorityReply::Answer(
                              test::StandInAuthority::StatusAnswer(108, "Serviço Paralisado Momentaneamente")),
                      });
    dfe->ShowNFeServiceStatus();
    EXPECT_EQ(Label(), "Serviço em Operação");
    EXPECT_TRUE(Green());
    EXPECT_TRUE(dfe->FormStatus1().isVisible()) << "the answer asked for stays shown";
    EXPECT_NE(Memo().find("[STATUS]"), std::string::npos);
    EXPECT_NE(Memo().find("CStat=107\n"), std::string::npos);
    // The memo shows the answer's fields as names and values; TpAmb 2 is the test environment and
    // CUF 35 is São Paulo.
    EXPECT_NE(Memo().find("TpAmb=2\n"), std::string::npos);
    EXPECT_NE(Memo().find("CUF=35\n"), std::string::npos);

    dfe->ShowNFCeServiceStatus();
    EXPECT_EQ(Label(), "Serviço Paralisado Momentaneamente");
    EXPECT_FALSE(Green());
    // Exactly one request per question: a paused service is reported and not asked again.
    ASSERT_EQ(authority->Requests().size(), 2u);
    for (const test::AuthorityRequest& r : authority->Requests()) EXPECT_EQ(r.Problems(), "");
    // the next action starts from NF-e again
    dfe->LoadAllSettings();
    EXPECT_EQ(Conf().Geral().ModeloDF(), moNFe);
    EXPECT_FALSE(dfe->GetCertificateExpiryText().empty());
}

namespace {

// The mailer pointed at a local SMTP server that wants a login.
struct FiscalMail : FiscalSettings {
    // The base class goes first, since the settings folder and the data module come from it. The
    // account is written with the port of the running server, so it cannot be a fixed text.
    void SetUp() override {
        FiscalSettings::SetUp();
        smtp.RequireLogin("loja", "segredo");
        Settings("ConfigEmail", [&](IniFile& ini, const std::string&) { test::WriteMailAccount(ini, smtp.Port()); });
        dfe->BuildSampleNote({55, "1", ""});
        TNFe& nfe = dfe->QkNFe1.NotasFiscais().GetItem(0).NFe;
        nfe.Dest.xNome = "CLIENTE DE TESTE";
        // Two addresses in one field, separated by a semicolon, so that the sending tests can see
        // them split into two recipients.
        nfe.Dest.email = "a@cliente.com.br;b@cliente.com.br";
    }
    // Gives a reference into the component's list, so call it again after the list is cleared or
    // loaded anew; an older reference is then no longer valid.
    TNFe& Note() { return dfe->QkNFe1.NotasFiscais().GetItem(0).NFe; }
    test::LocalSmtpServer smtp;
};

}  // namespace

TEST_F(FiscalMail, EveryPlaceholderIsFilled) {
    TNFe& nfe = Note();
    nfe.Ide.serie = 7;
    // Number and series are printed with leading zeros, nine digits and three: 1234 becomes
    // 000001234 and 7 becomes 007.
    nfe.Ide.nNF = 1234;
    // tpNF0 marks an incoming note, which [ES] shows as ENTRADA; the placeholder stands twice in
    // the text to show that each occurrence is replaced.
    nfe.Ide.tpNF = tpNF0;
    nfe.Ide.dEmi = DateTime::FromDate(2024, 12, 5);
    nfe.Ide.dSaiEnt = DateTime::FromDate(2024, 12, 6);
    nfe.Ide.hSaiEnt = DateTime::FromDateTime(2024, 12, 6, 14, 30, 5);
    nfe.Emit.xNome = "EMITENTE";
    nfe.Emit.xFant = "FANTASIA";
    nfe.Emit.IE = "123";
    nfe.Dest.CNPJCPF = "00000000191";
    nfe.Dest.IE = "ISENTO";
    // Money keeps four decimals in its raw number: 12345000 is 1234.5000 and is written 1234,50.
    nfe.Total.ICMSTot.vNF = Money::FromRaw(12345000);
    nfe.procNFe.chNFe = "43241211222333000181550010000000011000000019";
    nfe.Ide.verProc = "1.2.3";
    nfe.Ide.natOp = "VENDA";
    // [emitfantasia] is in small letters on purpose, because placeholders are matched without
    // regard to case.
    const std::string filled = dfe->FillPlaceholders(
        "[EmitNome]|[emitfantasia]|[EmitCNPJCPF]|[EmitIE]|[DestNome]|[DestCNPJCPF]|[DestIE]|[ChaveNFe]|[SerieNF]|"
        "[NumeroNF]|[ValorNF]|[dtEmissao]|[dtSaida]|[hrSaida]|[naturezaOperacao]|[versaoProc]|[ES]|[ES]");
    EXPECT_EQ(filled, "EMITENTE|FANTASIA|11222333000181|123|CLIENTE DE TESTE|00000000191|ISENTO|"
                      "43241211222333000181550010000000011000000019|007|000001234|1234,50|05/12/2024|06/12/2024|"
                      "14:30:05|VENDA|1.2.3|ENTRADA|ENTRADA");
    EXPECT_EQ(dfe->FillPlaceholders("   "), "");
    dfe->QkNFe1.NotasFiscais().Clear();
    // Without a note there is nothing to fill in, so the text comes back with its placeholders and
    // no error is raised.
    EXPECT_EQ(dfe->FillPlaceholders("[EmitNome]"), "[EmitNome]");
}

TEST_F(FiscalMail, NoteGoesToTheCompanyWithTheRecipientsInCopy) {
    Exec("UPDATE PESSOA SET CONTATO_EMAIL1 = 'contato@loja.com.br' WHERE ID = 1");
    ReopenCompanyUser();
    Settings("ConfigEmailDanfe", [](IniFile& ini, const std::string& s) {
        ini.WriteString(s, "edtEmailAssuntoNFe", "NF-e [NumeroNF] - [EmitNome]");
        // The message has a line break, which a value in an ini file cannot hold, so it is escaped
        // before it is stored.
        ini.WriteString(s, "mmEmailMsgNFe", Funcoes::EscapeMemoText("Olá [DestNome]\r\nSegue a nota."));
    });
    // With no address given, the message goes to the company's own contact address and the note's
    // two recipients are added as copies. All three receive it, while the To header names the
    // company alone.
    dfe->EmailNFe("", {});
    ASSERT_EQ(smtp.Messages().size(), 1u);
    const test::ReceivedMail& mail = smtp.Messages()[0];
    EXPECT_EQ(mail.recipients,
              (std::vector<std::string>{"contato@loja.com.br", "a@cliente.com.br", "b@cliente.com.br"}));
    EXPECT_EQ(mail.Header("To"), "<contato@loja.com.br>");
    EXPECT_NE(mail.Header("Subject").find("000000001"), std::string::npos);
    std::vector<std::string> names;
    // Searching on from at + 1 steps past the match just found; without it the loop would find the
    // same attachment for ever.
    for (size_t at = mail.data.find("filename="); at != std::string::npos; at = mail.data.find("filename=", at + 1))
        names.push_back(mail.data.substr(at, mail.data.find('\n', at) - at));
    const std::string key = dfe->QkNFe1.NotasFiscais().GetItem(0).NumID();
    // Stops the test before names[1] is read if an attachment is missing. The XML comes first and
    // the PDF second.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(names[0].find(key + "-nfe.xml"), std::string::npos);
    EXPECT_NE(names[1].find(".pdf"), std::string::npos);
    EXPECT_EQ(Label(), "E-mail enviado com sucesso");
    EXPECT_TRUE(Green());
}

TEST_F(FiscalMail, AConsumerNoteGoesWithItsReceipt) {
    TNotasFiscais& notes = dfe->QkNFe1.NotasFiscais();
    // The sample note must go first, so that the loaded consumer note becomes item 0, the one
    // Note() returns.
    notes.Clear();
    notes.LoadFromFile((test::SourceDir() / "tests/fixtures/nfe/nfce-uma-linha.xml").string());
    Note().Dest.email = "cliente@padaria.com.br";
    dfe->EmailNFe("", {});
    const std::vector<test::ReceivedMail> messages = smtp.Messages();
    ASSERT_EQ(messages.size(), 1u);
    std::vector<std::string> names;
    std::string pdf;
    // The parts are decoded here because the PDF's content is checked as well as its name. Parts
    // without a file name, such as the message text, are passed over.
    for (const test::MimePart& part : test::DecodeMimeParts(messages[0].data)) {
        if (part.headers.find("filename=") == std::string::npos) continue;
        names.push_back(part.headers.substr(part.headers.find("filename=")));
        if (part.headers.find(".pdf") != std::string::npos) pdf = part.content;
    }
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(names[1].find("41240448773102000176650020000011871000000005-nfe.pdf"), std::string::npos) << names[1];
    const fs::path file = dir.path() / "recibo.pdf";
    test::WriteFile(file, pdf);
    EXPECT_NE(test::PdfText(file).find("DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR"), std::string::npos);
}

TEST_F(FiscalMail, NoteWithoutAnyAddressIsRefused) {
    Note().Dest.email = "";
    // Neither source gives an address: the note's field is empty and the typed text is not valid.
    // The refusal comes before anything is sent, so the server must have received no message.
    EXPECT_EQ(Failure([&] { dfe->EmailNFe("não é endereço", {}); }),
              "Erro ao enviar email\r\nNenhum endereço de destinatário selecionado");
    EXPECT_TRUE(smtp.Messages().empty());
    // the sender's copy is an address of its own
    Settings("ConfigEmail", [](IniFile& ini, const std::string& s) { ini.WriteBool(s, "cbEmailCopiaRemetente", true); });
    // The changed key takes effect without a load in the test, so EmailNFe reads the account
    // itself. The other keys written in SetUp are still in the file, which is why the login works.
    dfe->EmailNFe("", {});
    ASSERT_EQ(smtp.Messages().size(), 1u);
    EXPECT_EQ(smtp.Messages()[0].recipients, std::vector<std::string>{"loja@exemplo.com.br"});
}

TEST_F(FiscalMail, PlainMailRecipients) {
    const fs::path file = dir.path() / "relatorio.txt";
    test::WriteFile(file, "relatório");
    // one recipient is taken as typed
    EXPECT_TRUE(dfe->SendEmail("contador@escritorio.com.br", {file.string()}));
    // in a list only the valid ones
    EXPECT_TRUE(dfe->SendEmail("um@escritorio.com.br;sem arroba;dois@escritorio.com.br", {}));
    ASSERT_EQ(smtp.Messages().size(), 2u);
    EXPECT_EQ(smtp.Messages()[0].recipients, std::vector<std::string>{"contador@escritorio.com.br"});
    EXPECT_EQ(smtp.Messages()[0].authUser, "loja");
    EXPECT_EQ(smtp.Messages()[1].recipients,
              (std::vector<std::string>{"um@escritorio.com.br", "dois@escritorio.com.br"}));
    EXPECT_EQ(dialogs.shown.back().title, "EMAIL");
    EXPECT_EQ(dialogs.shown.back().text, "Email enviado com sucesso");
    // a refused login is told in its own box and gives false
    Settings("ConfigEmail", [](IniFile& ini, const std::string& s) {
        // Only the password changes; user, host and port stay as SetUp wrote them, so the failure
        // can only come from the login.
        Funcoes::WriteScrambledIni(ini, s, "edEmailSenha", "errada");
    });
    dfe->LoadEmailSettings();
    EXPECT_FALSE(dfe->SendEmail("contador@escritorio.com.br", {}));
    EXPECT_EQ(dialogs.shown.back().title, "ERRO");
    // Just the fixed beginning is compared; the text after it is left open.
    EXPECT_TRUE(StartsWith(dialogs.shown.back().text, "Erro ao tentar enviar e-mail\r\r"));
}

TEST_F(FiscalMail, MissingAccountAsksForItOnce) {
    fs::remove(dir.path() / "ConfigEmail.ini");
    int shown = 0;
    dfe->ShowEmailSettingsForm = [&] { ++shown; };
    // The form is offered once, and here it stores nothing. The settings are then looked at again
    // and the call fails, instead of offering the form over and over.
    EXPECT_EQ(Failure([&] { dfe->EnsureEmailSettings(); }), "Configurações de E-mail / SMTP não informadas!");
    EXPECT_EQ(shown, 1);
    dfe->ShowEmailSettingsForm = [&] {
        ++shown;
        // A user name alone is enough for the account to count as configured. The Username check
        // shows that the file is read again after the form closes.
        Settings("ConfigEmail", [](IniFile& ini, const std::string& s) { ini.WriteString(s, "edEmailUsuario", "x"); });
    };
    dfe->EnsureEmailSettings();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(dfe->QkMail1.Username, "x");
}

// The first-run wizard asks before any settings file exists.
TEST_F(FiscalService, TheWizardsServiceStatusUsesItsOwnCertificate) {
    // With the company's certificate file gone, the query can only succeed with the certificate
    // passed to it.
    fs::remove(dir.path() / "ConfigCD_11222333000181.ini");
    authority->Script("NfeStatusServico4",
                      test::AuthorityReply::Answer(test::StandInAuthority::StatusAnswer(107, "Serviço em Operação")));
    TDFeSSL certificate;
    certificate.setArquivoPFX(authority->ClientPfx().string());
    certificate.setSenha(authority->ClientPassword());
    const auto [cStat, reason] = dfe->QueryServiceStatus(certificate, "SP", false);
    EXPECT_EQ(cStat, 107);
    EXPECT_EQ(reason, "Serviço em Operação");
    EXPECT_FALSE(dfe->FormStatus1().isVisible()) << "the window of the check goes when it ends";
    ASSERT_EQ(authority->Requests().size(), 1u);
    EXPECT_EQ(authority->Requests()[0].Problems(), "");
}

// The manifests' component takes the certificate, web-service and folder
// settings of the notes, on its own layout.
TEST_F(FiscalSettings, TheManifestComponentTakesTheSameSettings) {
    mdfe::TConfiguracoesMDFe& m = dfe->QkMDFe1.Configuracoes();
    // As with the notes, contingency is set beforehand to prove that the load returns the
    // manifests to normal emission.
    m.Geral().FormaEmissao = teContingencia;
    Settings("ConfigCD_11222333000181", [](IniFile& ini, const std::string& s) {
        ini.WriteString(s, "edtArquivoPFX", "/certificados/loja.pfx");
        Funcoes::WriteScrambledIni(ini, s, "edtSenha", "segredo");
        ini.WriteBool(s, "chkVerificarValidadeCertificado", false);
    });
    Settings("ConfigWS", [](IniFile& ini, const std::string& s) {
        ini.WriteString(s, "cbUF", "SP");
        ini.WriteInteger(s, "rgTipoAmb", 0);
        ini.WriteInteger(s, "edtTimeoutWebServices", 7);
        ini.WriteInteger(s, "edtAguardar", 3);
        ini.WriteInteger(s, "RadioGroupBIBLIOTECA", 1);
    });
    Settings("ConfigPath", [&](IniFile& ini, const std::string& s) {
        ini.WriteString(s, "edtPathSchemasMDFe", dir.str() + "esquemas-mdfe");
        ini.WriteString(s, "edtPathEvento", dir.str() + "eventos");
        ini.WriteBool(s, "cbxSalvarGeral", false);
        // The key is named for the notes, but it also drives the manifests' EmissaoPathMDFe,
        // checked below.
        ini.WriteBool(s, "cbxEmissaoPathNFe", false);
    });
    dfe->LoadAllSettings();
    EXPECT_EQ(m.Certificados().ArquivoPFX(), "/certificados/loja.pfx");
    EXPECT_EQ(m.Certificados().Senha(), "segredo");
    EXPECT_FALSE(m.Certificados().VerificarValidade);
    EXPECT_EQ(m.Geral().VersaoDF, mdfe::ve300);
    EXPECT_EQ(m.Geral().FormaEmissao, teNormal);
    EXPECT_EQ(m.Geral().SSLLib(), libOpenSSL);
    EXPECT_EQ(m.WebServices().UF(), "SP");
    EXPECT_EQ(m.WebServices().Ambiente, taProducao);
    EXPECT_EQ(m.WebServices().TimeOut(), 7000);
    EXPECT_EQ(m.WebServices().AguardarConsultaRet, 3000u);
    // The schemas folder gains a closing slash on loading and the events folder in the next line
    // does not.
    EXPECT_EQ(m.Arquivos().PathSchemas(), dir.str() + "esquemas-mdfe/");
    EXPECT_EQ(m.Arquivos().PathEvento, dir.str() + "eventos");
    EXPECT_FALSE(m.Geral().Salvar);
    EXPECT_FALSE(m.Arquivos().EmissaoPathMDFe);
    // the notes keep their own schemas
    EXPECT_NE(Conf().Arquivos().PathSchemas(), m.Arquivos().PathSchemas());

    EXPECT_FALSE(dfe->SaveMDFeXml());  // nothing held
    // Both components write to the same status label, so a manifest's progress is shown where a
    // note's is. A status without a text, such as msDistribuicao, gives an empty string.
    dfe->QkMDFe1.SetStatus(mdfe::msEvento);
    EXPECT_EQ(Label(), "Enviando Evento...");
    EXPECT_EQ(invoicing::TDM_DFE::StatusText(mdfe::msDistribuicao), "");
}
