// The five settings groups of the fiscal data module: each re-reads its INI
// file and pushes every value into the components, so that what a settings
// form saved counts at the next fiscal action.

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "app/DM.h"
#include "app/Funcoes.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "dfe/runtime/pcnConversao.h"
#include "invoicing/DM_DFE.h"
#include "invoicing/PrintSettingsFiles.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/Settings.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "registry/RegistryCommon.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/mdfe/QkMDFe.h"
#include "dfe/print/QkNFeDANFeRL.h"
#include "dfe/print/QkMDFeDAMDFeRL.h"
#include "dfe/print/QkNFeDANFCeFortes.h"
#include "dfe/print/QkNFeDANFeESCPOS.h"
#include "platform/mail/QkMail.h"

namespace qk::invoicing {

namespace {

// The seconds-or-milliseconds rule of the waits: below 1000 a count of
// seconds, from 1000 up milliseconds.
std::uint32_t WaitMilliseconds(int value) {
    if (value <= 0) return 0;
    return value < 1000 ? std::uint32_t(value) * 1000u : std::uint32_t(value);
}

// A logo names a file that exists, or there is none.
std::string ExistingFile(const std::string& file) {
    std::error_code error;
    return !file.empty() && std::filesystem::is_regular_file(file, error) ? file : std::string();
}

// The options the A4 and the receipt printers read alike from their files.
void ApplySharedPrintOptions(TQkDFeDANFeReport& p, const Settings& ini) {
    p.ImprimeTotalLiquido = ini.Bool("cbxImpValLiq");
    p.MostraStatus = ini.Bool("cbxMostraStatus");
    p.ExpandeLogoMarca = ini.Bool("cbxExpandirLogo");
    p.ImprimeNomeFantasia = ini.Bool("cbxImprimirNomeFantasia");
    p.ImprimeCodigoEan = ini.Bool("cbxExibirEAN");
    p.QuebraLinhaEmDetalhamentos = ini.Bool("cbxQuebrarLinhasDetalhesItens");
    p.ExibeInforAdicProduto = ini.Bool("cbxExibirInfAdicProduto") ? infDescricao : infNenhum;
}

void ApplyMargins(TQkDFeReport& p, const Settings& ini) {
    p.MargemInferior = ini.Float("fspeMargemInf");
    p.MargemSuperior = ini.Float("fspeMargemSup");
    p.MargemDireita = ini.Float("fspeMargemDir");
    p.MargemEsquerda = ini.Float("fspeMargemEsq");
}

}  // namespace

void TDM_DFE::LoadAllSettings() {
    LoadCertificateSettings();
    LoadWebServiceSettings();
    LoadFolderSettings();
    LoadEmailSettings();
    LoadPrinterSettings();
}

void TDM_DFE::LoadCertificateSettings() {
    // each company keeps its own certificate
    const std::string section = "ConfigCD_" + Company("DOCUMENTO");
    const MemIniFile ini = MemIniFile::Snapshot(Ini(section));
    for (TCertificadosConf* cert : {&QkNFe1.Configuracoes().Certificados(), &QkMDFe1.Configuracoes().Certificados()}) {
        cert->setArquivoPFX(ini.ReadString(section, "edtArquivoPFX", ""));
        cert->setNumeroSerie(ini.ReadString(section, "edtNumeroSerie", ""));
        cert->setSenha(Funcoes::ReadScrambledIni(ini, section, "edtSenha", ""));
        cert->VerificarValidade = ini.ReadBool(section, "chkVerificarValidadeCertificado", true);
    }
    TConfiguracoesNFe& conf = QkNFe1.Configuracoes();
    conf.Geral().setIdCSC(ini.ReadString(section, "edtIdToken", ""));
    conf.Geral().setCSC(ini.ReadString(section, "edtToken", ""));
}

void TDM_DFE::RequireSendSettings(int model) {
    if (std::string missing = MissingSendSettings(model); !missing.empty()) throw std::runtime_error(missing);
}

std::string TDM_DFE::MissingSendSettings(int model) {
    // read as the next fiscal action will read them, the component untouched
    const std::string section = "ConfigCD_" + Company("DOCUMENTO");
    const MemIniFile ini = MemIniFile::Snapshot(Ini(section));
    const auto blank = [&](const char* key) { return Trim(ini.ReadString(section, key, "")).empty(); };
    std::string missing;
    if (blank("edtArquivoPFX") && blank("edtNumeroSerie")) missing += "\r\n- o Certificado Digital (Arquivo PFX e Senha)";
    if (model == 65 && blank("edtToken")) missing += "\r\n- o Código de Segurança do Contribuinte (CSC)";
    if (model == 65 && blank("edtIdToken")) missing += "\r\n- o ID CSC";
    if (missing.empty()) return {};
    return std::string(model == 65 ? "A NFC-e" : "A NF-e") + " não pode ser emitida: faltam nas configurações" +
           missing + "\r\n\r\nInforme em F8 - Configurações > Certificado Digital.";
}

void TDM_DFE::LoadWebServiceSettings() {
    const std::string section = "ConfigWS";
    const MemIniFile ini = MemIniFile::Snapshot(Ini(section));
    TConfiguracoesNFe& conf = QkNFe1.Configuracoes();
    TGeralConfNFe& geral = conf.Geral();
    ApplyWebServiceKeys(geral, conf.WebServices(), ini);
    geral.VersaoDF = ve400;
    geral.setModeloDF(moNFe);
    geral.VersaoQRCode = veqr200;
    geral.ForcarGerarTagRejeicao938 = fgtSempre;
    geral.AtualizarXMLCancelado = ini.ReadBool(section, "cbxAtualizarXMLCancelado", true);
    geral.CamposFatObrigatorios = ini.ReadBool(section, "cbxCamposFatObrigatorio", true);

    mdfe::TConfiguracoesMDFe& manifests = QkMDFe1.Configuracoes();
    ApplyWebServiceKeys(manifests.Geral(), manifests.WebServices(), ini);
    manifests.Geral().VersaoDF = mdfe::ve300;
}

void TDM_DFE::ApplyWebServiceKeys(TGeralConf& geral, TWebServicesConf& ws, const IniReader& ini) const {
    const std::string section = "ConfigWS";
    // Both choices run on OpenSSL and libcurl here; the first one reads a
    // certificate by serial from the PKCS#11 tokens.
    switch (ini.ReadInteger(section, "RadioGroupBIBLIOTECA", 0)) {
        case 0: geral.setSSLLib(libWinCrypt); break;
        case 1: geral.setSSLLib(libOpenSSL); break;
        default: break;
    }
    geral.FormaEmissao = teNormal;
    geral.ValidarDigest = ini.ReadBool(section, "cbxValidarDigest", false);
    geral.RetirarAcentos = ini.ReadBool(section, "cbxRetirarAcentos", true);
    const int sslType = ini.ReadInteger(section, "cbSSLType", LT_TLSv1_2);
    if (sslType >= LT_all && sslType <= LT_SSHv2) ws.setSSLType(TSSLType(sslType));
    ws.setUF(ini.ReadString(section, "cbUF", Company("UF_CIDADE")));
    // the radio index, one below the tpAmb code
    ws.Ambiente = ini.ReadInteger(section, "rgTipoAmb", 1) == 0 ? taProducao : taHomologacao;
    ws.setTimeOut(ini.ReadInteger(section, "edtTimeoutWebServices", 20) * 1000);
    ws.AjustaAguardaConsultaRet = ini.ReadBool(section, "cbxAjustarAut", false);
    ws.AguardarConsultaRet = WaitMilliseconds(ini.ReadInteger(section, "edtAguardar", 0));
    ws.setTentativas(ini.ReadInteger(section, "edtTentativas", 5));
    ws.setIntervaloTentativas(WaitMilliseconds(ini.ReadInteger(section, "edtIntervalo", 0)));
    switch (ini.ReadInteger(section, "RadioGroupFUSOHORARIO", 0)) {
        case 0: ws.TimeZoneConf.setModoDeteccao(tzSistema); break;
        case 1: ws.TimeZoneConf.setModoDeteccao(tzManual); break;
        default: break;
    }
    try {
        ws.TimeZoneConf.setTimeZoneStr(ini.ReadString(section, "edTimeZoneStr", "-03:00"));
    } catch (const std::exception&) {
        // a malformed offset falls back to this computer's own
        ws.TimeZoneConf.setTimeZoneStr(pcnAuxiliar::GetSystemUtcOffset());
    }
    ws.setProxyHost("");
    ws.setProxyPort("");
    ws.setProxyUser("");
    ws.setProxyPass("");
}

void TDM_DFE::LoadFolderSettings() {
    const std::string section = "ConfigPath";
    const MemIniFile ini = MemIniFile::Snapshot(Ini(section));
    TConfiguracoesNFe& conf = QkNFe1.Configuracoes();
    TArquivosConfNFe& files = conf.Arquivos();
    mdfe::TConfiguracoesMDFe& manifestConf = QkMDFe1.Configuracoes();
    mdfe::TArquivosConfMDFe& manifestFiles = manifestConf.Arquivos();
    const std::string& base = basePath_;

    XmlFolder = WithPathDelimiter(ini.ReadString(section, "edtPathXML", base + "ArqsXMLoriginal"));
    PdfFolder = WithPathDelimiter(ini.ReadString(section, "edtPathPDF", base + "ArqsPDF"));
    const bool saveAll = ini.ReadBool(section, "cbxSalvarGeral", true);
    conf.Geral().Salvar = saveAll;
    conf.WebServices().Salvar = saveAll;
    manifestConf.Geral().Salvar = saveAll;
    const bool byIssueDate = ini.ReadBool(section, "cbxEmissaoPathNFe", true);
    files.EmissaoPathNFe = byIssueDate;
    manifestFiles.EmissaoPathMDFe = byIssueDate;
    const std::string events = ini.ReadString(section, "edtPathEvento", base + "ArqsXMLEvento");
    files.PathEvento = events;
    manifestFiles.PathEvento = events;
    for (TArquivosConf* both : {static_cast<TArquivosConf*>(&files), static_cast<TArquivosConf*>(&manifestFiles)}) {
        both->Salvar = ini.ReadBool(section, "cbxSalvarArquivos", true);
        both->setPathSalvar(ini.ReadString(section, "edtPathLogs", base + "LogsXML"));
        both->setSepararPorMes(ini.ReadBool(section, "cbxPastaMensal", true));
        both->AdicionarLiteral = ini.ReadBool(section, "cbxAdicionaLiteral", false);
        both->SepararPorCNPJ = ini.ReadBool(section, "cbxSepararPorCNPJ", false);
        both->SepararPorModelo = ini.ReadBool(section, "cbxSepararPorModelo", false);
        both->DownloadDFe.PathDownload = ini.ReadString(section, "edtPathXMLDown", base + "ArqsXMLDown");
    }
    files.SalvarEvento = ini.ReadBool(section, "cbxSalvaPathEvento", true);
    files.SalvarApenasNFeProcessadas = ini.ReadBool(section, "cbxSalvarDFesProcessados", false);
    files.PathNFe = ini.ReadString(section, "edtPathDFe", base + "ArqsXMLAutorizados");
    files.PathInu = ini.ReadString(section, "edtPathInu", base + "ArqsXMLInut");
    files.setPathSchemas(ini.ReadString(section, "edtPathSchemasNFe", ""));
    manifestFiles.setPathSchemas(ini.ReadString(section, "edtPathSchemasMDFe", ""));
}

void TDM_DFE::LoadEmailSettings() {
    const std::string section = "ConfigEmail";
    const MemIniFile ini = MemIniFile::Snapshot(Ini(section));
    CopyToSender = false;
    CopyToSender = ini.ReadBool(section, "cbEmailCopiaRemetente", false);
    QkMail1.Attempts = 1;
    QkMail1.FromName = ini.ReadString(section, "edEmailNome", "");
    QkMail1.From = ini.ReadString(section, "edEmailEndereco", "");
    QkMail1.Username = ini.ReadString(section, "edEmailUsuario", "");
    QkMail1.Password = Funcoes::ReadScrambledIni(ini, section, "edEmailSenha", "");
    QkMail1.Host = ini.ReadString(section, "edEmailHost", "");
    QkMail1.Port = IntToStr(ini.ReadInteger(section, "edEmailPorta", 0));
    QkMail1.SetSSL = ini.ReadBool(section, "cbEmailSsl", false);
    QkMail1.SetTLS = ini.ReadBool(section, "cbEmailTls", false);
    QkMail1.ReadingConfirmation = ini.ReadBool(section, "cbEmailConfirmation", false);
    QkMail1.UseThread = ini.ReadBool(section, "cbEmailThread", false);
    // The settings form keeps the list's position; older files hold the name.
    // Anything the mailer does not know leaves it on UTF-8.
    std::string charset = ini.ReadString(section, "cbEmailCodificacao", "");
    const std::vector<std::string>& names = TQkMail::Charsets();
    if (!charset.empty() && charset.size() <= 3 && IsDigits(charset)) {
        const size_t index = std::stoul(charset);
        charset = index < names.size() ? names[index] : std::string();
    }
    QkMail1.DefaultCharset =
        std::find(names.begin(), names.end(), charset) != names.end() ? charset : std::string("UTF_8");
}

void TDM_DFE::LoadPrinterSettings() {
    const MemIniFile danfeFile = MemIniFile::Snapshot(Ini("ConfigDANFe"));
    const MemIniFile danfceFile = MemIniFile::Snapshot(Ini("ConfigDANFCe"));
    const Settings danfe(danfeFile, "ConfigDANFe", kDanfeFile);
    const Settings danfce(danfceFile, "ConfigDANFCe", kDanfceFile);

    // The decimals printed follow the largest of the active units.
    TCasasDecimais decimals;
    {
        app::TDM& dm = registry::Dm();
        db::Query q(dm.CONEXAO, dm.Trans, "QRYBUSCACONFIG", "DM_DFE");
        q.KeepPrepared = true;
        q.SQL.Add("SELECT MAX(DECIMAIS_QUANTIDADE) MAIORDECQTDE, MAX(DECIMAIS_VALORUNITARIO) MAIORDECVLRUNIT");
        q.SQL.Add("FROM UNIDADE_MEDIDA");
        q.SQL.Add("WHERE ATIVO = 'S' ");
        q.Open();
        decimals.Formato = tdetInteger;
        decimals.setqCom(q.FieldByName("MAIORDECQTDE").AsInteger());
        decimals.setvUnCom(q.FieldByName("MAIORDECVLRUNIT").AsInteger());
        q.Close();
    }
    if (decimals.vUnCom() == 0) decimals.setvUnCom(2);
    const int qCom = decimals.qCom();
    const int vUnCom = decimals.vUnCom();


    TQkNFeDANFeRL& rl = DANFeRL;
    rl.MostraPreview = danfe.Bool("cbxMostrarPreview");
    rl.setPathPDF(PdfFolder);
    rl.Logo = ExistingFile(danfe.Text("edtLogoTipoNFe"));
    rl.Sistema = kVendorText;
    rl.Impressora = danfe.Text("cbxImpressoraNFe");
    rl.setNumCopias(danfe.Integer("edtQtdeCopiaNFe"));
    rl.ImprimeTributos = trbNormal;
    rl.ImprimeDescPorPercentual = false;
    rl.FormularioContinuo = false;
    ApplyMargins(rl, danfe);
    rl.CasasDecimais.setqCom(qCom);
    rl.CasasDecimais.setvUnCom(vUnCom);
    ApplySharedPrintOptions(rl, danfe);
    rl.PosCanhoto = danfe.Integer("rgLocalCanhoto") == 1 ? prRodape : prCabecalho;
    rl.ExibeResumoCanhoto = danfe.Bool("cbxExibeResumo");
    switch (danfe.Integer("rgTipoFonte")) {
        case 1: rl.Fonte.Nome = nfCourierNew; break;
        case 2: rl.Fonte.Nome = nfArial; break;
        default: rl.Fonte.Nome = nfTimesNewRoman; break;
    }
    rl.Fonte.TamanhoFonteRazaoSocial = danfe.Integer("speFonteRazao");
    rl.Fonte.TamanhoFonteEndereco = danfe.Integer("speFonteEndereco");
    rl.Fonte.TamanhoFonteDemaisCampos = danfe.Integer("speFonteCampos");
    rl.LarguraCodProd = danfe.Integer("speLargCodProd");
    rl.ExibeCampoFatura = danfe.Bool("cbxExibirCampoFatura");
    rl.AltLinhaComun = danfe.Integer("speAlturaCampos");
    rl.ImprimeValor = iuComercialETributavel;
    rl.ImprimeDetalhamentoEspecifico = danfe.Bool("cbxImpDetEspNFe");
    rl.ExibeDadosDocReferenciados = danfe.Bool("cbxImpDocsReferenciados");
    rl.LogoemCima = danfe.Bool("cbxExibirLogoEmCima");
    rl.ExibeCampoDePagamento = eipAdicionais;

    // The DAMDFE previews as the DANFE does, into the same folder.
    DAMDFeRL.MostraPreview = danfe.Bool("cbxMostrarPreview");
    DAMDFeRL.setPathPDF(PdfFolder);
    DAMDFeRL.Sistema = kVendorText;

    DanfceModel = danfce.Integer("rgModeloDANFeNFCE");
    if (DanfceModel == 0 && QkNFeDANFCeFortes1) ApplyDanfceSettings(*QkNFeDANFCeFortes1, true, danfce, qCom, vUnCom);
    if (DanfceModel == 1 && QkNFeDANFeESCPOS1) ApplyDanfceSettings(*QkNFeDANFeESCPOS1, false, danfce, qCom, vUnCom);
    if (DanfceModel == 1) ApplyPosPrinterSettings();
}

void TDM_DFE::ApplyDanfceSettings(TQkNFeDANFCEClass& p, bool reportEngine, const Settings& ini, int qCom,
                                  int vUnCom) {
    // the receipt printer prints at once: no preview, no PDF, its own port
    p.MostraPreview = reportEngine && ini.Bool("cbxMostrarPreview");
    p.setPathPDF(reportEngine ? PdfFolder : std::string());
    p.ImprimeTributos = trbNenhum;
    p.Logo = ExistingFile(ini.Text("edtLogotipoNFCe"));
    p.Sistema = kVendorText;
    p.Impressora = reportEngine ? ini.Text("cbxImpressoraNFCe") : std::string();
    p.setNumCopias(ini.Integer("edtQtdeCopiaNFCe"));
    p.FormularioContinuo = false;
    if (reportEngine) ApplyMargins(p, ini);
    p.CasasDecimais.Formato = tdetInteger;
    p.CasasDecimais.setqCom(qCom);
    p.CasasDecimais.setvUnCom(vUnCom);
    ApplySharedPrintOptions(p, ini);
    p.ImprimeQRCodeLateral = ini.Bool("cbxImprimirQRCodeLateralNFCe");
    p.ImprimeDescAcrescItem = ini.Bool("cbxImprimirDescAcresItemNFCe");
    p.setImprimeEmUmaLinha(ini.Bool("cbxImprimirItem1LinhaNFCe"));
    p.ImprimeLogoLateral = ini.Bool("cbxImprimirLogoLateralNFCe");
}

}  // namespace qk::invoicing
