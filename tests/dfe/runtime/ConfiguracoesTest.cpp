/*
 * Exercises the settings tree TConfiguracoes, with its branches for general options, web services,
 * certificates, files and the technical contact. A tree can stand alone or belong to a TQkDFe, in
 * which case its setters also pass certificate, proxy, timeout and library choices on to the
 * TDFeSSL facade. The tests cover defaults, setters that correct values, the link to the facade,
 * copying, and saving to and loading from an INI file. For the INI part, section name and scramble
 * key must be set before saving or loading.
 */
#include <gtest/gtest.h>

#include <string>

#include "dfe/runtime/Configuracoes.h"
#include "dfe/runtime/QkDFe.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Binary.h"
#include "support/TempDir.h"

using namespace qk;

// Guards the values a program gets when it sets nothing. A changed default alters the behaviour of
// every installation that relies on it, so it should fail here first.
TEST(Configuracoes, DefaultsOfEveryBranch) {
    TConfiguracoes conf;
    const TGeralConf& g = conf.Geral();
    EXPECT_EQ(g.SSLLib(), libNone);
    EXPECT_EQ(g.SSLCryptLib(), cryNone);
    EXPECT_EQ(g.SSLHttpLib(), httpNone);
    EXPECT_EQ(g.SSLXmlSignLib(), xsNone);
    EXPECT_EQ(g.FormaEmissao, teNormal);
    // The code is not the position in the enumeration: teNormal gives 1.
    EXPECT_EQ(g.FormaEmissaoCodigo(), 1);
    EXPECT_TRUE(g.Salvar);
    EXPECT_TRUE(g.ExibirErroSchema);
    EXPECT_EQ(g.FormatoAlerta(), "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    EXPECT_TRUE(g.RetirarAcentos);
    EXPECT_TRUE(g.RetirarEspacos);
    EXPECT_FALSE(g.IdentarXML);
    EXPECT_TRUE(g.ValidarDigest);

    const TWebServicesConf& w = conf.WebServices();
    EXPECT_EQ(w.ResourceName, "QkServicos");
    EXPECT_FALSE(w.Visualizar);
    // State and code go together: SP is 35.
    EXPECT_EQ(w.UF(), "SP");
    EXPECT_EQ(w.UFCodigo(), 35);
    EXPECT_EQ(w.Ambiente, taHomologacao);
    EXPECT_EQ(w.AmbienteCodigo(), 2);
    EXPECT_EQ(w.ProxyHost(), "");
    EXPECT_EQ(w.ProxyPort(), "");
    EXPECT_EQ(w.ProxyUser(), "");
    EXPECT_EQ(w.ProxyPass(), "");
    EXPECT_EQ(w.AguardarConsultaRet, 0u);
    EXPECT_EQ(w.Tentativas(), 5);
    EXPECT_EQ(w.IntervaloTentativas(), 1000u);
    EXPECT_FALSE(w.AjustaAguardaConsultaRet);
    EXPECT_FALSE(w.Salvar);
    EXPECT_TRUE(w.Params().empty());
    EXPECT_EQ(w.TimeOut(), 5000);
    EXPECT_FALSE(w.TimeOutPorThread());
    EXPECT_EQ(w.QuebradeLinha, "|");
    EXPECT_EQ(w.TimeZoneConf.ModoDeteccao(), tzSistema);
    EXPECT_EQ(w.SSLType(), LT_all);

    const TCertificadosConf& c = conf.Certificados();
    EXPECT_EQ(c.URLPFX(), "");
    EXPECT_EQ(c.ArquivoPFX(), "");
    EXPECT_EQ(c.DadosPFX(), "");
    EXPECT_EQ(c.NumeroSerie(), "");
    EXPECT_EQ(c.Senha(), "");
    EXPECT_TRUE(c.VerificarValidade);

    TArquivosConf& a = conf.Arquivos();
    // The default folders hang on the application folder and end in a slash.
    EXPECT_EQ(a.PathSalvar(), ApplicationFolder() + "Docs/");
    EXPECT_EQ(a.PathSchemas(), ApplicationFolder() + "Schemas/");
    EXPECT_EQ(a.IniServicos(), ApplicationFolder() + "QkServicos.ini");
    EXPECT_TRUE(a.Salvar);
    // One expectation for all the separation switches: any single one being on makes it fail.
    EXPECT_FALSE(a.AdicionarLiteral || a.SepararPorCNPJ || a.SepararPorIE || a.SepararPorModelo ||
                 a.SepararPorAno || a.SepararPorMes() || a.SepararPorDia());
    EXPECT_TRUE(a.OrdenacaoPath.empty());
    EXPECT_EQ(a.DownloadDFe.PathDownload, "");
    EXPECT_FALSE(a.DownloadDFe.SepararPorNome);

    EXPECT_EQ(conf.RespTec().IdCSRT, 0);
    EXPECT_EQ(conf.RespTec().CSRT, "");
    EXPECT_EQ(conf.IniSection, "");
    EXPECT_EQ(conf.IniScrambleKey, "");
}

TEST(Configuracoes, BackendPresetAndTheDerivedLibrary) {
    TConfiguracoes conf;
    TGeralConf& g = conf.Geral();
    // SSLLib is worked out from the three backends. cryWinCrypt with httpWinHttp but no signing
    // library matches no preset, hence libCustom; adding xsLibXml2 completes libWinCrypt, and
    // exchanging the HTTP library breaks it again.
    g.setSSLCryptLib(cryWinCrypt);
    g.setSSLHttpLib(httpWinHttp);
    EXPECT_EQ(g.SSLLib(), libCustom);
    g.setSSLXmlSignLib(xsLibXml2);
    EXPECT_EQ(g.SSLLib(), libWinCrypt);
    g.setSSLHttpLib(httpOpenSSL);
    EXPECT_EQ(g.SSLLib(), libCustom);

    // A library preset and the three backends that it must select.
    struct Preset {
        TSSLLib lib;
        TSSLCryptLib crypt;
        TSSLHttpLib http;
        TSSLXmlSignLib sign;
    };
    const Preset presets[] = {
        {libOpenSSL, cryOpenSSL, httpOpenSSL, xsLibXml2},
        {libCapicom, cryCapicom, httpWinINet, xsMsXmlCapicom},
        {libCapicomDelphiSoap, cryCapicom, httpIndy, xsMsXmlCapicom},
        {libWinCrypt, cryWinCrypt, httpWinHttp, xsLibXml2},
        {libNone, cryNone, httpNone, xsNone},
    };
    for (const Preset& p : presets) {
        g.setSSLLib(p.lib);
        // Checked in both directions: the preset sets the backends, and the backends lead back to
        // the preset.
        EXPECT_EQ(g.SSLLib(), p.lib);
        EXPECT_EQ(g.SSLCryptLib(), p.crypt);
        EXPECT_EQ(g.SSLHttpLib(), p.http);
        EXPECT_EQ(g.SSLXmlSignLib(), p.sign);
    }
    // libCustom stands for no set of its own. It is reported as chosen even though the three
    // backends still match libOpenSSL.
    g.setSSLLib(libOpenSSL);
    g.setSSLLib(libCustom);  // leaves the backends
    EXPECT_EQ(g.SSLLib(), libCustom);
    EXPECT_EQ(g.SSLCryptLib(), cryOpenSSL);
}

TEST(Configuracoes, SettersThatCorrectOrIgnoreValues) {
    TConfiguracoes conf;
    TWebServicesConf& w = conf.WebServices();
    // Lower case is corrected, while an unknown state is ignored without an error and the previous
    // one stays. A caller who needs to know has to read the value back.
    w.setUF("sp");
    EXPECT_EQ(w.UF(), "SP");
    w.setUF("XX");
    EXPECT_EQ(w.UF(), "SP");
    w.setUF("PR");
    EXPECT_EQ(w.UF(), "PR");
    EXPECT_EQ(w.UFCodigo(), 41);

    // Given value and value kept: 0 and -3 leave 5, while anything from 1 up is taken as it is.
    const std::pair<int, int> tries[] = {{0, 5}, {-3, 5}, {1, 1}, {9, 9}};
    for (auto [given, kept] : tries) {
        w.setTentativas(given);
        EXPECT_EQ(w.Tentativas(), kept) << given;
    }
    // 500 is raised to 1000, the smallest interval kept; 1001 passes unchanged.
    const std::pair<std::uint32_t, std::uint32_t> intervals[] = {{500, 1000}, {1000, 1000}, {1001, 1001}};
    for (auto [given, kept] : intervals) {
        w.setIntervaloTentativas(given);
        EXPECT_EQ(w.IntervaloTentativas(), kept) << given;
    }
    w.Ambiente = taProducao;
    EXPECT_EQ(w.AmbienteCodigo(), 1);

    TGeralConf& g = conf.Geral();
    // The codes have gaps, so they need a mapping and cannot be computed from the enumeration.
    const std::pair<TpcnTipoEmissao, int> codes[] = {{teNormal, 1}, {teFSDA, 5}, {teSVCAN, 6}, {teOffLine, 9}};
    for (auto [type, code] : codes) {
        g.FormaEmissao = type;
        EXPECT_EQ(g.FormaEmissaoCodigo(), code);
    }
    // A format without markers would lose the message, so it is dropped and the default stays; one
    // that holds %MSG% is accepted.
    g.setFormatoAlerta("sem marcadores");
    EXPECT_EQ(g.FormatoAlerta(), "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    g.setFormatoAlerta("%MSG% apenas");
    EXPECT_EQ(g.FormatoAlerta(), "%MSG% apenas");

    TCertificadosConf& c = conf.Certificados();
    // Blanks go, inside as well as at the ends, and letters become upper case.
    c.setNumeroSerie(" 0a 1b 2c ");
    EXPECT_EQ(c.NumeroSerie(), "0A1B2C");
    c.setSenha("segredo");
    EXPECT_EQ(c.Senha(), "segredo");
    c.setSenha("outro");
    EXPECT_EQ(c.Senha(), "outro");

    TArquivosConf& a = conf.Arquivos();
    // Day folders lie inside month folders: turning the day on turns the month on, and turning the
    // month off takes the day with it.
    a.setSepararPorDia(true);
    EXPECT_TRUE(a.SepararPorMes());
    a.setSepararPorMes(false);
    EXPECT_FALSE(a.SepararPorDia());
    // The path is trimmed and gets its closing slash.
    a.setPathSalvar("  /tmp/xml  ");
    EXPECT_EQ(a.PathSalvar(), "/tmp/xml/");
}

TEST(Configuracoes, CertificateProxyTimeOutAndBackendsReachTheFacade) {
    // Here the tree belongs to a facade. Each value is set on the settings and read from ssl,
    // without any apply step in between.
    TQkDFe dfe;
    TConfiguracoes& conf = dfe.Configuracoes();
    TDFeSSL& ssl = dfe.SSL();

    // Each value is checked right after it is set, because the facade lets its sources displace
    // each other: the serial number below empties the file name.
    conf.Certificados().setArquivoPFX("/certs/empresa.pfx");
    EXPECT_EQ(ssl.ArquivoPFX(), "/certs/empresa.pfx");
    conf.Certificados().setSenha("1234");
    EXPECT_EQ(ssl.Senha(), "1234");
    conf.Certificados().setNumeroSerie("ab cd");
    EXPECT_EQ(ssl.NumeroSerie(), "ABCD");

    conf.WebServices().setProxyHost("proxy.local");
    conf.WebServices().setProxyPort("3128");
    conf.WebServices().setProxyUser("usuario");
    conf.WebServices().setProxyPass("senha");
    EXPECT_EQ(ssl.ProxyHost, "proxy.local");
    EXPECT_EQ(ssl.ProxyPort, "3128");
    EXPECT_EQ(ssl.ProxyUser, "usuario");
    EXPECT_EQ(ssl.ProxyPass, "senha");

    conf.WebServices().setTimeOut(20000);
    conf.WebServices().setTimeOutPorThread(true);
    conf.WebServices().setSSLType(LT_TLSv1_2);
    EXPECT_EQ(ssl.TimeOut, 20000);
    EXPECT_TRUE(ssl.TimeOutPorThread);
    EXPECT_EQ(ssl.SSLType, LT_TLSv1_2);

    // One preset reaches the facade as three separate backends.
    conf.Geral().setSSLLib(libOpenSSL);
    EXPECT_EQ(ssl.SSLCryptLib(), cryOpenSSL);
    EXPECT_EQ(ssl.SSLHttpLib(), httpOpenSSL);
    EXPECT_EQ(ssl.SSLXmlSignLib(), xsLibXml2);
}

TEST(Configuracoes, CopyingATreeGoesThroughTheSetters) {
    // A tree without a facade. Its values have to arrive in the facade of another tree, which a
    // plain copy of the fields would not achieve.
    TConfiguracoes source;
    source.Geral().setSSLLib(libWinCrypt);
    source.Geral().FormaEmissao = teSVCRS;
    source.WebServices().setUF("RS");
    source.WebServices().setProxyHost("h");
    source.WebServices().setParams({"[X]", "a=1"});
    source.Certificados().setSenha("pw");
    source.Arquivos().SepararPorCNPJ = true;
    source.Arquivos().OrdenacaoPath = {opCNPJ, opData};
    source.Arquivos().DownloadDFe.SepararPorNome = true;
    source.RespTec().IdCSRT = 7;

    TQkDFe dfe;
    // Goes through the setters of the target, so dfe.SSL() sees library, proxy and password at
    // once. The checks below therefore look at both the copy and the facade.
    dfe.Configuracoes().Assign(source);
    const TConfiguracoes& copy = dfe.Configuracoes();
    EXPECT_EQ(copy.Geral().SSLLib(), libWinCrypt);
    EXPECT_EQ(dfe.SSL().SSLCryptLib(), cryWinCrypt);
    EXPECT_EQ(copy.Geral().FormaEmissao, teSVCRS);
    EXPECT_EQ(copy.WebServices().UFCodigo(), 43);
    EXPECT_EQ(dfe.SSL().ProxyHost, "h");
    EXPECT_EQ(copy.WebServices().Params().size(), 2u);
    EXPECT_EQ(copy.Certificados().Senha(), "pw");
    EXPECT_EQ(dfe.SSL().Senha(), "pw");
    EXPECT_TRUE(copy.Arquivos().SepararPorCNPJ);
    EXPECT_EQ(copy.Arquivos().OrdenacaoPath, (std::vector<TTagOrdenacaoPath>{opCNPJ, opData}));
    EXPECT_TRUE(copy.Arquivos().DownloadDFe.SepararPorNome);
    EXPECT_EQ(copy.RespTec().IdCSRT, 7);
}

namespace {

// A tree with a value off its default in every key of the INI.
void FillEveryKey(TConfiguracoes& conf, const std::string& folder) {
    // Values equal to a default would hide a key that is not written or not read, so everything
    // here differs from it. A new INI key needs a line here and a check in the round trip. These
    // three backends together make libOpenSSL.
    conf.Geral().setSSLCryptLib(cryOpenSSL);
    conf.Geral().setSSLHttpLib(httpOpenSSL);
    conf.Geral().setSSLXmlSignLib(xsLibXml2);
    conf.Geral().FormaEmissao = teContingencia;
    conf.Geral().Salvar = false;
    conf.Geral().ExibirErroSchema = false;
    conf.Geral().setFormatoAlerta("%TAG%: %MSG%");
    conf.Geral().RetirarAcentos = false;
    conf.Geral().RetirarEspacos = false;
    conf.Geral().IdentarXML = true;
    conf.Geral().ValidarDigest = false;
    TWebServicesConf& w = conf.WebServices();
    w.setUF("MG");
    w.TimeZoneConf.setModoDeteccao(tzManual);
    w.TimeZoneConf.setTimeZoneStr("-04:00");
    w.setProxyHost("10.0.0.1");
    w.setProxyPort("8080");
    w.setProxyUser("proxyuser");
    w.setProxyPass("proxy-secret");
    w.Ambiente = taProducao;
    w.Salvar = true;
    w.setTimeOut(12000);
    w.setTimeOutPorThread(true);
    w.Visualizar = true;
    w.AjustaAguardaConsultaRet = true;
    w.AguardarConsultaRet = 3000;
    // Interval and attempts must be values the setters accept, above 1000 and above 0; a corrected
    // value would come back as the default and prove nothing.
    w.setIntervaloTentativas(2500);
    w.setTentativas(8);
    w.setSSLType(LT_TLSv1_2);
    w.QuebradeLinha = ";";
    TCertificadosConf& c = conf.Certificados();
    // The settings keep all four certificate sources side by side. Emptying the rivals is done by
    // TDFeSSL, and this tree has none attached.
    c.setURLPFX("https://certs.local/a.pfx");
    c.setArquivoPFX(folder + "a.pfx");
    // The explicit length of 7 is needed because the third byte is zero, where a plain literal
    // would end. It also proves that binary data survives the INI.
    c.setDadosPFX(std::string("\x30\x82\x00\x01pfx", 7));
    c.setSenha("cert-secret");
    c.setNumeroSerie("0A0B");
    c.VerificarValidade = false;
    TArquivosConf& a = conf.Arquivos();
    // Given without a closing slash, which the setter adds. PathDownload below is a plain field
    // and keeps the text as it is.
    a.setPathSalvar(folder + "docs");
    a.setPathSchemas(folder + "schemas");
    a.setIniServicos(folder + "servicos.ini");
    a.Salvar = false;
    a.AdicionarLiteral = true;
    a.SepararPorCNPJ = true;
    a.SepararPorIE = true;
    a.SepararPorModelo = true;
    a.SepararPorAno = true;
    // Also switches the month on, so SepararPorMes needs no line of its own.
    a.setSepararPorDia(true);
    a.DownloadDFe.PathDownload = folder + "down";
    a.DownloadDFe.SepararPorNome = true;
    conf.RespTec().IdCSRT = 4;
    conf.RespTec().CSRT = "csrt-secret";
}

}  // namespace

TEST(Configuracoes, IniRoundTripWithScrambledSecrets) {
    test::TempDir dir;
    const std::string path = dir.str() + "conf.ini";
    TConfiguracoes saved;
    // Section and key are not stored in the file. They have to be set before SaveToIni, and the
    // loading tree needs the same two.
    saved.IniSection = "NFe";
    saved.IniScrambleKey = "chave";
    FillEveryKey(saved, dir.str());
    {
        // The inner block ends this IniFile before the file is read back from disk.
        IniFile ini(path);
        saved.SaveToIni(ini);
    }

    // Searches the raw file, so a secret left readable under any key would be found.
    const std::string text = test::ReadFile(path);
    for (const char* secret : {"proxy-secret", "cert-secret", "csrt-secret"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    IniFile ini(path);
    // A secret is scrambled with the key and then written in Base64. Both halves of this form are
    // fixed by files already saved; changing either makes stored passwords unreadable.
    EXPECT_EQ(ini.ReadString("DFe", "Senha", ""), EncodeBase64(ScrambleText("cert-secret", "chave")));
    EXPECT_EQ(ini.ReadString("Proxy", "Senha", ""), EncodeBase64(ScrambleText("proxy-secret", "chave")));
    EXPECT_EQ(ini.ReadString("NFe", "CSRT", ""), EncodeBase64(ScrambleText("csrt-secret", "chave")));
    // The certificate bytes are only encoded in Base64 and not scrambled.
    EXPECT_EQ(ini.ReadString("DFe", "DadosPFX", ""), EncodeBase64(std::string("\x30\x82\x00\x01pfx", 7)));
    // The file holds the enumeration value, 1 for teContingencia, while FormaEmissaoCodigo gives 1
    // for teNormal. The two numberings must not be mixed.
    EXPECT_EQ(ini.ReadInteger("NFe", "FormaEmissao", -1), 1);
    EXPECT_EQ(ini.ReadString("NFe", "SalvarGer", ""), "0");
    EXPECT_EQ(ini.ReadString("DFe", "TimeZone.Str", ""), "-04:00");

    TConfiguracoes loaded;
    loaded.IniSection = "NFe";
    loaded.IniScrambleKey = "chave";
    loaded.LoadFromIni(ini);
    // Follows from the three backends loaded, so it fails if any one of them is lost.
    EXPECT_EQ(loaded.Geral().SSLLib(), libOpenSSL);
    EXPECT_EQ(loaded.Geral().FormaEmissao, teContingencia);
    EXPECT_FALSE(loaded.Geral().Salvar);
    EXPECT_FALSE(loaded.Geral().ExibirErroSchema);
    EXPECT_EQ(loaded.Geral().FormatoAlerta(), "%TAG%: %MSG%");
    EXPECT_FALSE(loaded.Geral().RetirarAcentos);
    EXPECT_FALSE(loaded.Geral().RetirarEspacos);
    EXPECT_TRUE(loaded.Geral().IdentarXML);
    EXPECT_FALSE(loaded.Geral().ValidarDigest);
    const TWebServicesConf& w = loaded.WebServices();
    EXPECT_EQ(w.UF(), "MG");
    EXPECT_EQ(w.TimeZoneConf.ModoDeteccao(), tzManual);
    EXPECT_EQ(w.TimeZoneConf.TimeZoneStr(), "-04:00");
    EXPECT_EQ(w.ProxyHost(), "10.0.0.1");
    EXPECT_EQ(w.ProxyPort(), "8080");
    EXPECT_EQ(w.ProxyUser(), "proxyuser");
    EXPECT_EQ(w.ProxyPass(), "proxy-secret");
    EXPECT_EQ(w.Ambiente, taProducao);
    EXPECT_TRUE(w.Salvar);
    EXPECT_EQ(w.TimeOut(), 12000);
    EXPECT_TRUE(w.TimeOutPorThread());
    EXPECT_TRUE(w.Visualizar);
    EXPECT_TRUE(w.AjustaAguardaConsultaRet);
    EXPECT_EQ(w.AguardarConsultaRet, 3000u);
    EXPECT_EQ(w.IntervaloTentativas(), 2500u);
    EXPECT_EQ(w.Tentativas(), 8);
    EXPECT_EQ(w.SSLType(), LT_TLSv1_2);
    EXPECT_EQ(w.QuebradeLinha, ";");
    const TCertificadosConf& c = loaded.Certificados();
    EXPECT_EQ(c.URLPFX(), "https://certs.local/a.pfx");
    EXPECT_EQ(c.ArquivoPFX(), dir.str() + "a.pfx");
    EXPECT_EQ(c.DadosPFX(), std::string("\x30\x82\x00\x01pfx", 7));
    EXPECT_EQ(c.Senha(), "cert-secret");
    EXPECT_EQ(c.NumeroSerie(), "0A0B");
    EXPECT_FALSE(c.VerificarValidade);
    TArquivosConf& a = loaded.Arquivos();
    // The closing slash was added when the path was set and must not be doubled by the load.
    EXPECT_EQ(a.PathSalvar(), dir.str() + "docs/");
    EXPECT_EQ(a.PathSchemas(), dir.str() + "schemas/");
    EXPECT_EQ(a.IniServicos(), dir.str() + "servicos.ini");
    EXPECT_FALSE(a.Salvar);
    EXPECT_TRUE(a.AdicionarLiteral && a.SepararPorCNPJ && a.SepararPorIE && a.SepararPorModelo && a.SepararPorAno &&
                a.SepararPorMes() && a.SepararPorDia());
    EXPECT_EQ(a.DownloadDFe.PathDownload, dir.str() + "down");
    EXPECT_TRUE(a.DownloadDFe.SepararPorNome);
    EXPECT_EQ(loaded.RespTec().IdCSRT, 4);
    EXPECT_EQ(loaded.RespTec().CSRT, "csrt-secret");
}

TEST(Configuracoes, SecretsWithoutAKeyAreStillScrambled) {
    test::TempDir dir;
    const std::string path = dir.str() + "conf.ini";
    // No IniScrambleKey is set on either side. The secrets must still be absent from the file as
    // plain text and come back whole.
    TConfiguracoes saved;
    saved.IniSection = "NFe";
    saved.WebServices().setProxyPass("proxy-secret");
    saved.Certificados().setSenha("cert-secret");
    saved.RespTec().CSRT = "csrt-secret";
    {
        IniFile ini(path);
        saved.SaveToIni(ini);
    }
    const std::string text = test::ReadFile(path);
    for (const char* secret : {"proxy-secret", "cert-secret", "csrt-secret"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;

    TConfiguracoes loaded;
    loaded.IniSection = "NFe";
    loaded.LoadFromIni(IniFile(path));
    EXPECT_EQ(loaded.WebServices().ProxyPass(), "proxy-secret");
    EXPECT_EQ(loaded.Certificados().Senha(), "cert-secret");
    EXPECT_EQ(loaded.RespTec().CSRT, "csrt-secret");
}

TEST(Configuracoes, WithoutASectionOnlyTheSharedKeysAreWritten) {
    test::TempDir dir;
    const std::string path = dir.str() + "conf.ini";
    {
        // IniSection stays unset, so values that belong to a program's own section, such as
        // FormaEmissao and CSRT, have no place to go. Only the shared sections are created, and no
        // section without a name.
        TConfiguracoes conf;
        IniFile ini(path);
        conf.SaveToIni(ini);
    }
    IniFile ini(path);
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"DFe", "Proxy"}));
}

TEST(Configuracoes, MissingKeysKeepTheValuesButThePasswordsAndCertificateData) {
    test::TempDir dir;
    TConfiguracoes conf;
    conf.IniSection = "NFe";
    conf.WebServices().setUF("BA");
    conf.WebServices().setProxyPass("p");
    conf.Certificados().setSenha("s");
    conf.Certificados().setDadosPFX("bytes");
    conf.RespTec().CSRT = "kept";
    // The file does not exist, which counts as a file with every key missing and is not an error.
    conf.LoadFromIni(IniFile(dir.str() + "missing.ini"));
    EXPECT_EQ(conf.WebServices().UF(), "BA");
    // The passwords and the certificate bytes are the exception: a missing key clears them, so old
    // credentials do not outlive a load. CSRT does not belong to this group and keeps its value
    // like the state does.
    EXPECT_EQ(conf.WebServices().ProxyPass(), "");
    EXPECT_EQ(conf.Certificados().Senha(), "");
    EXPECT_EQ(conf.Certificados().DadosPFX(), "");
    EXPECT_EQ(conf.RespTec().CSRT, "kept");
}
