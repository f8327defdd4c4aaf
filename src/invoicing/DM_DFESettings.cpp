// The five settings groups of the fiscal data module: each re-reads its INI
// file and pushes every value into the components, so that what a settings
// form saved counts at the next fiscal action.

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "app/DM.h"
#include "app/Funcoes.h"
#include "app/SettingsFiles.h"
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
    // Zero and negative values leave here, before the cast: -1 cast to unsigned would become a
    // wait of weeks. Of the rest, 5 gives 5000, 999 gives 999000, and 1000 stays 1000, which is
    // one second.
    if (value <= 0) return 0;
    return value < 1000 ? std::uint32_t(value) * 1000u : std::uint32_t(value);
}

// A logo names a file that exists, or there is none.
std::string ExistingFile(const std::string& file) {
    // The error_code overload keeps a bad or unreachable path from throwing. Such a path counts as
    // no logo, so a moved picture does not stop the settings from loading.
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
    // A yes-or-no key chooses between two values of an enumeration: checked gives infDescricao,
    // unchecked infNenhum.
    p.ExibeInforAdicProduto = ini.Bool("cbxExibirInfAdicProduto") ? infDescricao : infNenhum;
}

// Taken by the base report class, so that the A4 printer and the receipt report can share it
// although each passes its own settings file.
void ApplyMargins(TQkDFeReport& p, const Settings& ini) {
    p.MargemInferior = ini.Float("fspeMargemInf");
    p.MargemSuperior = ini.Float("fspeMargemSup");
    p.MargemDireita = ini.Float("fspeMargemDir");
    p.MargemEsquerda = ini.Float("fspeMargemEsq");
}

}  // namespace

// Folders must come before printers: LoadPrinterSettings hands PdfFolder to the report components,
// and LoadFolderSettings is what fills it. In the other order the printers would keep the folder
// of the previous load.
void TDM_DFE::LoadAllSettings() {
    LoadCertificateSettings();
    LoadWebServiceSettings();
    LoadFolderSettings();
    LoadEmailSettings();
    LoadPrinterSettings();
}

// One certificate serves both components, so a change of company has to run this again before
// anything is signed for the new one. The section name is built from the company's document
// number.
void TDM_DFE::LoadCertificateSettings() {
    // each company keeps its own certificate
    const std::string section = app::CertificateSettingsName(Company("DOCUMENTO"));
    const MemIniFile file = MemIniFile::Snapshot(Ini(section));
    const Settings ini(file, section, app::kCertificateFile);
    // Both components expose the same certificate type, and the loop gives them the same values. A
    // key added here reaches notes and manifests alike.
    for (TCertificadosConf* cert : {&QkNFe1.Configuracoes().Certificados(), &QkMDFe1.Configuracoes().Certificados()}) {
        cert->setArquivoPFX(ini.Text("edtArquivoPFX"));
        cert->setNumeroSerie(ini.Text("edtNumeroSerie"));
        // Passwords and the token go through ReadSecret rather than ini.Text. MissingSendSettings
        // reads the token the same way, so the check and the load see the same value.
        cert->setSenha(app::ReadSecret(ini, "edtSenha"));
        cert->VerificarValidade = ini.Bool("chkVerificarValidadeCertificado");
    }
    TConfiguracoesNFe& conf = QkNFe1.Configuracoes();
    // The token and its ID go to the NF-e component alone, outside the loop above, because they
    // belong to the consumer note's QR code and manifests have none.
    conf.Geral().setIdCSC(ini.Text("edtIdToken"));
    conf.Geral().setCSC(app::ReadSecret(ini, "edtToken"));
}

// Throws one text that names everything missing, and returns quietly when nothing is. Call it
// before starting a send, so that the user can fix all the gaps in one visit to the settings.
void TDM_DFE::RequireSendSettings(int model) {
    if (std::string missing = MissingSendSettings(model); !missing.empty()) throw std::runtime_error(missing);
}

std::string TDM_DFE::MissingSendSettings(int model) {
    // read as the next fiscal action will read them, the component untouched
    const std::string section = app::CertificateSettingsName(Company("DOCUMENTO"));
    const MemIniFile file = MemIniFile::Snapshot(Ini(section));
    const Settings ini(file, section, app::kCertificateFile);
    // Trimmed first, so a field holding just spaces counts as missing.
    const auto blank = [&](const char* key) { return Trim(ini.Text(key)).empty(); };
    const bool noToken = Trim(app::ReadSecret(ini, "edtToken")).empty();
    std::string missing;
    // Either a PFX file or a serial number is enough; the certificate is reported when both are
    // blank.
    if (blank("edtArquivoPFX") && blank("edtNumeroSerie")) missing += "\r\n- o Certificado Digital (Arquivo PFX e Senha)";
    // The next two checks apply to model 65 alone. For example, model 65 with a serial number and
    // a token but a blank edtIdToken returns a text with the single item "o ID CSC", while model
    // 55 with the same settings returns an empty string.
    if (model == 65 && noToken) missing += "\r\n- o Código de Segurança do Contribuinte (CSC)";
    if (model == 65 && blank("edtIdToken")) missing += "\r\n- o ID CSC";
    // An empty result means ready to send; RequireSendSettings relies on that.
    if (missing.empty()) return {};
    return std::string(model == 65 ? "A NFC-e" : "A NF-e") + " não pode ser emitida: faltam nas configurações" +
           missing + "\r\n\r\nInforme em F8 - Configurações > Certificado Digital.";
}

// The keys common to notes and manifests are applied by ApplyWebServiceKeys, once for each
// component and from the same snapshot. What differs between the two is set here around those
// calls.
void TDM_DFE::LoadWebServiceSettings() {
    const std::string section = "ConfigWS";
    const MemIniFile file = MemIniFile::Snapshot(Ini(section));
    const Settings ini(file, section, app::kWebServiceFile);
    TConfiguracoesNFe& conf = QkNFe1.Configuracoes();
    TGeralConfNFe& geral = conf.Geral();
    ApplyWebServiceKeys(geral, conf.WebServices(), file);
    // These values are fixed, not read from the file, and each load puts them back. A caller that
    // issues another model, such as the consumer note, must therefore set the model after this
    // load, or it returns to moNFe.
    geral.VersaoDF = ve400;
    geral.setModeloDF(moNFe);
    geral.VersaoQRCode = veqr200;
    geral.ForcarGerarTagRejeicao938 = fgtSempre;
    geral.AtualizarXMLCancelado = ini.Bool("cbxAtualizarXMLCancelado");
    geral.CamposFatObrigatorios = ini.Bool("cbxCamposFatObrigatorio");

    mdfe::TConfiguracoesMDFe& manifests = QkMDFe1.Configuracoes();
    ApplyWebServiceKeys(manifests.Geral(), manifests.WebServices(), file);
    // Manifests follow their own layout version, separate from the 4.00 of the notes.
    manifests.Geral().VersaoDF = mdfe::ve300;
}

// Works on the base configuration classes, which is why notes and manifests can both pass through
// it. It wraps the reader received from the caller in a new Settings instead of taking another
// snapshot, so both components get values from the same moment.
void TDM_DFE::ApplyWebServiceKeys(TGeralConf& geral, TWebServicesConf& ws, const IniReader& file) const {
    const Settings ini(file, "ConfigWS", app::kWebServiceFile);
    // Both choices run on OpenSSL and libcurl here; the first one reads a
    // certificate by serial from the PKCS#11 tokens.
    switch (ini.Integer("RadioGroupBIBLIOTECA")) {
        // An index other than 0 or 1 leaves the library that was already set.
        case 0: geral.setSSLLib(libWinCrypt); break;
        case 1: geral.setSSLLib(libOpenSSL); break;
        default: break;
    }
    geral.FormaEmissao = teNormal;
    geral.ValidarDigest = ini.Bool("cbxValidarDigest");
    geral.RetirarAcentos = ini.Bool("cbxRetirarAcentos");
    const int sslType = ini.Integer("cbSSLType");
    // The range is checked before the cast, so a number outside the enumeration never becomes a
    // TSSLType. In that case the component keeps its current protocol.
    if (sslType >= LT_all && sslType <= LT_SSHv2) ws.setSSLType(TSSLType(sslType));
    // Without a cbUF key in the file, the state comes from the company's own record.
    ws.setUF(ini.Has("cbUF") ? ini.Text("cbUF") : Company("UF_CIDADE"));
    // the radio index, one below the tpAmb code
    ws.Ambiente = ini.Integer("rgTipoAmb") == 0 ? taProducao : taHomologacao;
    // This field is in seconds whatever its size, unlike the two waits below that pass through
    // WaitMilliseconds. 30 gives 30000 here, but 5000 would give 5000000, where WaitMilliseconds
    // would leave 5000 alone.
    ws.setTimeOut(ini.Integer("edtTimeoutWebServices") * 1000);
    ws.AjustaAguardaConsultaRet = ini.Bool("cbxAjustarAut");
    ws.AguardarConsultaRet = WaitMilliseconds(ini.Integer("edtAguardar"));
    ws.setTentativas(ini.Integer("edtTentativas"));
    ws.setIntervaloTentativas(WaitMilliseconds(ini.Integer("edtIntervalo")));
    // As with the library choice, an unknown index keeps the detection mode in force.
    switch (ini.Integer("RadioGroupFUSOHORARIO")) {
        case 0: ws.TimeZoneConf.setModoDeteccao(tzSistema); break;
        case 1: ws.TimeZoneConf.setModoDeteccao(tzManual); break;
        default: break;
    }
    // Caught on the spot, because an exception leaving this method would skip the proxy lines
    // below, the manifest component's turn and every settings group that LoadAllSettings runs
    // afterwards.
    try {
        ws.TimeZoneConf.setTimeZoneStr(ini.Text("edTimeZoneStr"));
    } catch (const std::exception&) {
        // a malformed offset falls back to this computer's own
        ws.TimeZoneConf.setTimeZoneStr(pcnAuxiliar::GetSystemUtcOffset());
    }
    // Cleared on each load, so no proxy set earlier on the component outlives a reload.
    ws.setProxyHost("");
    ws.setProxyPort("");
    ws.setProxyUser("");
    ws.setProxyPass("");
}

// Of the five groups this one alone passes basePath_ to Settings, and it reads its folders with
// Path instead of Text. A new folder key should follow that pattern.
void TDM_DFE::LoadFolderSettings() {
    const std::string section = "ConfigPath";
    const MemIniFile file = MemIniFile::Snapshot(Ini(section));
    const Settings ini(file, section, app::kFolderFile, basePath_);
    TConfiguracoesNFe& conf = QkNFe1.Configuracoes();
    TArquivosConfNFe& files = conf.Arquivos();
    mdfe::TConfiguracoesMDFe& manifestConf = QkMDFe1.Configuracoes();
    mdfe::TArquivosConfMDFe& manifestFiles = manifestConf.Arquivos();

    // Both folders end in a delimiter, so a file name can be appended directly. They are members
    // because other methods use them; after a change to PdfFolder the printer settings must be
    // loaded again, since the reports hold their own copy of the path.
    XmlFolder = WithPathDelimiter(ini.Path("edtPathXML"));
    PdfFolder = WithPathDelimiter(ini.Path("edtPathPDF"));
    // One checkbox drives several switches, so it is read once and handed to each.
    const bool saveAll = ini.Bool("cbxSalvarGeral");
    conf.Geral().Salvar = saveAll;
    conf.WebServices().Salvar = saveAll;
    manifestConf.Geral().Salvar = saveAll;
    // The two components name this option differently, which keeps it out of the shared loop
    // below.
    const bool byIssueDate = ini.Bool("cbxEmissaoPathNFe");
    files.EmissaoPathNFe = byIssueDate;
    manifestFiles.EmissaoPathMDFe = byIssueDate;
    const std::string events = ini.Path("edtPathEvento");
    files.PathEvento = events;
    manifestFiles.PathEvento = events;
    // The casts give both pointers the same base type, which the braced list needs to be deduced.
    // Only members of TArquivosConf can be set inside the loop.
    for (TArquivosConf* both : {static_cast<TArquivosConf*>(&files), static_cast<TArquivosConf*>(&manifestFiles)}) {
        both->Salvar = ini.Bool("cbxSalvarArquivos");
        both->setPathSalvar(ini.Path("edtPathLogs"));
        both->setSepararPorMes(ini.Bool("cbxPastaMensal"));
        both->AdicionarLiteral = ini.Bool("cbxAdicionaLiteral");
        both->SepararPorCNPJ = ini.Bool("cbxSepararPorCNPJ");
        both->SepararPorModelo = ini.Bool("cbxSepararPorModelo");
        both->DownloadDFe.PathDownload = ini.Path("edtPathXMLDown");
    }
    files.SalvarEvento = ini.Bool("cbxSalvaPathEvento");
    files.SalvarApenasNFeProcessadas = ini.Bool("cbxSalvarDFesProcessados");
    files.PathNFe = ini.Path("edtPathDFe");
    files.PathInu = ini.Path("edtPathInu");
    // Each kind of document is validated against its own schemas, hence two folders where most of
    // the other paths are shared.
    files.setPathSchemas(ini.Path("edtPathSchemasNFe"));
    manifestFiles.setPathSchemas(ini.Path("edtPathSchemasMDFe"));
}

void TDM_DFE::LoadEmailSettings() {
    const MemIniFile file = MemIniFile::Snapshot(Ini("ConfigEmail"));
    const Settings ini(file, "ConfigEmail", app::kEmailFile);
    // Cleared first, so that a read that throws leaves the copy to the sender switched off instead
    // of at its previous value.
    CopyToSender = false;
    CopyToSender = ini.Bool("cbEmailCopiaRemetente");
    // Fixed at a single attempt; the file has no say in it.
    QkMail1.Attempts = 1;
    QkMail1.FromName = ini.Text("edEmailNome");
    QkMail1.From = ini.Text("edEmailEndereco");
    QkMail1.Username = ini.Text("edEmailUsuario");
    QkMail1.Password = app::ReadSecret(ini, "edEmailSenha");
    QkMail1.Host = ini.Text("edEmailHost");
    QkMail1.Port = IntToStr(ini.Integer("edEmailPorta"));
    QkMail1.SetSSL = ini.Bool("cbEmailSsl");
    QkMail1.SetTLS = ini.Bool("cbEmailTls");
    QkMail1.ReadingConfirmation = ini.Bool("cbEmailConfirmation");
    QkMail1.UseThread = ini.Bool("cbEmailThread");
    // The settings form keeps the list's position; older files hold the name.
    // Anything the mailer does not know leaves it on UTF-8.
    std::string charset = ini.Text("cbEmailCodificacao");
    const std::vector<std::string>& names = TQkMail::Charsets();
    // At most three digits are taken as a position, which keeps std::stoul far from overflow. "2"
    // becomes names[2]; a position past the end becomes empty and then falls to UTF_8 below. Text
    // with other characters is taken as the name itself.
    if (!charset.empty() && charset.size() <= 3 && IsDigits(charset)) {
        const size_t index = std::stoul(charset);
        charset = index < names.size() ? names[index] : std::string();
    }
    // The comparison is exact, so a name spelled in another case also ends as UTF_8.
    QkMail1.DefaultCharset =
        std::find(names.begin(), names.end(), charset) != names.end() ? charset : std::string("UTF_8");
}

// Reads both printer files and the decimals first, then sets up the A4 report, the manifest report
// and the receipt printer that was chosen. It needs PdfFolder, so LoadFolderSettings must have run
// before.
void TDM_DFE::LoadPrinterSettings() {
    const MemIniFile danfeFile = MemIniFile::Snapshot(Ini("ConfigDANFe"));
    const MemIniFile danfceFile = MemIniFile::Snapshot(Ini("ConfigDANFCe"));
    const Settings danfe(danfeFile, "ConfigDANFe", kDanfeFile);
    const Settings danfce(danfceFile, "ConfigDANFCe", kDanfceFile);

    // The decimals printed follow the largest of the active units.
    TCasasDecimais decimals;
    {
        // The block ends the query's life before the components are touched; only the two numbers
        // in decimals leave it.
        app::TDM& dm = registry::Dm();
        db::Query q(dm.CONEXAO, dm.Trans, "QRYBUSCACONFIG", "DM_DFE");
        q.KeepPrepared = true;
        // One setting serves the whole note, so the largest wins: with units of 0 and 3 quantity
        // decimals, each quantity prints with 3, and none is cut short.
        q.SQL.Add("SELECT MAX(DECIMAIS_QUANTIDADE) MAIORDECQTDE, MAX(DECIMAIS_VALORUNITARIO) MAIORDECVLRUNIT");
        q.SQL.Add("FROM UNIDADE_MEDIDA");
        q.SQL.Add("WHERE ATIVO = 'S' ");
        q.Open();
        decimals.Formato = tdetInteger;
        decimals.setqCom(q.FieldByName("MAIORDECQTDE").AsInteger());
        decimals.setvUnCom(q.FieldByName("MAIORDECVLRUNIT").AsInteger());
        q.Close();
    }
    // A price with no decimals is raised to 2, while quantities may stay at 0. Units that all have
    // zeros therefore print 5 pieces at 10,00.
    if (decimals.vUnCom() == 0) decimals.setvUnCom(2);
    // Read back through the getters, so the reports receive what the setters kept.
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
    // 1 puts the receipt stub at the foot of the page; any other value puts it at the top.
    rl.PosCanhoto = danfe.Integer("rgLocalCanhoto") == 1 ? prRodape : prCabecalho;
    rl.ExibeResumoCanhoto = danfe.Bool("cbxExibeResumo");
    // The default covers 0 as well as any unknown index, so the report is left with a font in
    // every case.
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

    // Only the printer of the chosen model is configured: 0 is the report, 1 the ESC/POS receipt
    // printer, and another number sets up neither. The pointers are tested because a component may
    // not exist.
    DanfceModel = danfce.Integer("rgModeloDANFeNFCE");
    if (DanfceModel == 0 && QkNFeDANFCeFortes1) ApplyDanfceSettings(*QkNFeDANFCeFortes1, true, danfce, qCom, vUnCom);
    if (DanfceModel == 1 && QkNFeDANFeESCPOS1) ApplyDanfceSettings(*QkNFeDANFeESCPOS1, false, danfce, qCom, vUnCom);
    if (DanfceModel == 1) ApplyPosPrinterSettings();
}

// One routine for both receipt printers. reportEngine is true for the page report and false for
// ESC/POS, and it decides the preview, PDF folder, printer name and margins; the remaining options
// are the same for both.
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
    // Margins belong to a laid-out page, so the ESC/POS printer does not receive them.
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
