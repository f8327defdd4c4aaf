/*
 * Owns the fiscal components, their printers and the mail sender, and runs number voidings and
 * sample prints on them. A voiding goes from the service call to the caller's recorder, then to
 * the status window and the preview. A sample print builds an invented note from the company's
 * data, links a printer by model and prints. These paths share the one `QkNFe1`: both clear its
 * loaded notes and leave their printer linked, so each path sets what it needs before printing.
 */
#include "invoicing/DM_DFE.h"

#include <QWidget>
#include <filesystem>
#include <stdexcept>

#include "app/DM.h"
#include "app/SettingsFiles.h"
#include "dfe/mdfe/QkMDFe.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/print/QkMDFeDAMDFeRL.h"
#include "dfe/print/QkNFeDANFCeFortes.h"
#include "dfe/print/QkNFeDANFeESCPOS.h"
#include "dfe/print/QkNFeDANFeRL.h"
#include "platform/mail/QkMail.h"
#include "platform/ini/IniFile.h"
#include "dfe/nfecomponent/messages/InutNFe.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/services/WebServices.h"
#include "dfe/runtime/QkDFeUtil.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "dfe/runtime/pcnConversao.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/Application.h"
#include "registry/FormStatus1.h"
#include "registry/RegistryCommon.h"

namespace qk::invoicing {

// Points to the first module built. Later ones do not replace it, and a module's destructor clears
// it only if it points to that module.
TDM_DFE* DM_DFE = nullptr;

struct TDM_DFE::Owned {
    TQkNFe nfe;
    mdfe::TQkMDFe mdfe;
    TQkNFeDANFeRL danfe;
    TQkMDFeDAMDFeRL damdfe;
    TQkNFeDANFCeFortes danfce;
    pos::TQkPosPrinter posPrinter;
    TQkNFeDANFeESCPOS danfceEscpos;
    TQkMail mail;
};

namespace {

const char* const kSampleText = "MODELO DE NOTA FISCAL ELETRONICA";

struct SampleItem {
    const char* code;
    const char* description;
    Money value;
};
// One unit of each is sold, so the raw amounts 19900 and 20100 make a note total of raw 40000.
constexpr SampleItem kSampleItems[] = {
    {"0001", "MODELO UM DE PRODUTO...", Money::FromRaw(19900)},
    {"0002", "MODELO DOIS DE PRODUTO...", Money::FromRaw(20100)},
};

// Gives the fallback for text that is not a number: a series of "A" becomes 1 in the sample note,
// and "12" stays 12.
int AsIntegerOr(const std::string& text, int fallback) {
    int64_t v = 0;
    return TryParseInt(text, v) ? int(v) : fallback;
}

}  // namespace

// `owned_` has to be built first, because the reference members bind to objects inside it. The
// base path is the argument if given, else that of the application module, else empty.
TDM_DFE::TDM_DFE(std::string basePath)
    : owned_(std::make_unique<Owned>()),
      QkNFe1(owned_->nfe),
      QkMDFe1(owned_->mdfe),
      DANFeRL(owned_->danfe),
      QkNFeDANFeRL1(&DANFeRL),
      DAMDFeRL(owned_->damdfe),
      QkMDFeDAMDFeRL1(&DAMDFeRL),
      DANFCeFortes(owned_->danfce),
      QkPosPrinter1(owned_->posPrinter),
      DANFeESCPOS(owned_->danfceEscpos),
      QkNFeDANFCeFortes1(&DANFCeFortes),
      QkNFeDANFeESCPOS1(&DANFeESCPOS),
      QkMail1(owned_->mail),
      basePath_(!basePath.empty() ? std::move(basePath) : app::DM ? app::DM->BasePath : std::string()),
      status_(std::make_unique<registry::TFormStatus1>()) {
    if (!DM_DFE) DM_DFE = this;
    DANFeRL.MostraPreview = true;
    // The manifest printer takes its data from the component it is linked to, and the receipt
    // printer below needs its device in the same way.
    DAMDFeRL.setQkMDFe(&QkMDFe1);
    DANFeESCPOS.PosPrinter = &QkPosPrinter1;
    // Both document components send through the same mail object, so settings made on it apply to
    // both.
    QkNFe1.MAIL = &QkMail1;
    QkNFe1.Configuracoes().Geral().setFormatoAlerta("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    QkNFe1.OnStatusChange = [this] { QkNFe1StatusChange(); };
    QkMDFe1.MAIL = &QkMail1;
    QkMDFe1.Configuracoes().Geral().setFormatoAlerta("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    QkMDFe1.OnStatusChange = [this] { QkMDFe1StatusChange(); };
    SetUpManifestComponent();
}

// Returns blank text when there is no application module, no open user query or no row, so a
// preview can be built without a logged-in company. The module is tested before the query is
// touched.
std::string TDM_DFE::Company(const char* column) {
    if (!app::DM) return "";
    db::Query& user = registry::Dm().QRYUSUARIO;
    return user.Active() && !user.IsEmpty() ? user.FieldByName(column).AsString() : std::string();
}

// Reads the settings file on each call, so a folder changed in the settings counts from the next
// print on.
std::string TDM_DFE::PathPDF() const {
    const IniFile file(Ini("ConfigPath"));
    const Settings folders(file, "ConfigPath", app::kFolderFile, basePath_);
    // a blank folder is the default one too
    std::string folder = Trim(folders.Path("edtPathPDF"));
    // Trimming comes first, so a folder of spaces also falls back to the default.
    if (folder.empty()) folder = folders.DefaultPath("edtPathPDF");
    return WithPathDelimiter(folder);
}

TDM_DFE::~TDM_DFE() {
    if (DM_DFE == this) DM_DFE = nullptr;
}

void TDM_DFE::ShowStatus(bool success, const std::string& title, const std::string& detail) {
    registry::TFormStatus1& form = *status_;
    // Starts from red with an empty response, so a failure needs no step of its own and the detail
    // of an earlier result cannot remain under a new title.
    form.ShowStatusRed();
    form.SetResponseText("");
    if (success) form.ShowStatusGreen();
    form.SetStatusText(title);
    if (!detail.empty()) form.SetResponseText(detail);
    statusBusyOnly_ = false;
    // shown beside the work, never taking the keys from the window that does it
    form.show();
    form.raise();
}

// Reads the answer held by the component, so it describes the latest voiding request. Each line
// ends in CR LF, the last one too.
std::string TDM_DFE::VoidingAnswerText() const {
    const TNFeInutilizacao& v = QkNFe1.WebServices().Voiding();
    const std::string lines[] = {
        v.StatusMessage,
        "Versao: " + v.verAplic,
        "TpAmb: " + pcnConversao::TpAmbToStr(v.tpAmb),
        "VerAplic: " + v.verAplic,
        "CStat: " + IntToStr(v.cStat),
        "XMotivo: " + v.xMotivo,
        "CUF: " + IntToStr(v.cUF),
        "DhRecbto: " + FormatDateTime("c", v.dhRecbto),
        "NProt: " + v.ProtocolNumber,
        "Arquivo: " + v.ProcInutFileName,
        "XML: " + v.XmlProcInut,
    };
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

bool TDM_DFE::VoidNumberRange(const std::string& justification, int year, int model, int series, int first,
                              int last, const GrantedHandler& recordGranted) {
    // This and the justification check run outside the `try`: an exception from them reaches the
    // caller and does not appear in the status window.
    LoadPrinterSettings();
    CheckJustification(justification, "Motivo da Inutilização deve possuir no minimo 15 (quinze) caracteres.",
                       "Motivo da Inutilização deve possuir no MAXIMO 255 caracteres.");

    // A reference to the component's own request object, which is why the answer can be read from
    // it after the call.
    TNFeInutilizacao& voiding = QkNFe1.WebServices().Voiding();
    try {
        QkNFe1.NotasFiscais().Clear();
        // Raises unless the authority answers 102.
        QkNFe1.WebServices().VoidNumberRange(Company("DOCUMENTO"), justification, year, model, series, first,
                                             last);
    } catch (const std::exception& e) {
        // Nothing was granted, so the recorder is not called and the error text becomes the
        // window's title.
        ShowStatus(false, e.what(), "");
        return false;
    }

    // The range is voided at the authority from here on: the caller records
    // it before the answer is shown or printed, so that a failure there can
    // never leave a granted voiding unrecorded.
    if (recordGranted) recordGranted(voiding.XmlProcInut);
    // From here an error changes only what is shown.
    try {
        ShowStatus(true, voiding.StatusMessage, VoidingAnswerText());
        // The saved voiding is previewed on the A4 DANFE printer, when there
        // is one that prints voidings.
        if (QkNFeDANFeRL1 && QkNFeDANFeRL1->PrintsVoidings() && !voiding.ProcInutFileName.empty() &&
            std::filesystem::exists(voiding.ProcInutFileName)) {
            // PreviewVoiding prints what InutNFe holds, so the file has to be loaded first.
            QkNFe1.InutNFe().LoadFromFile(voiding.ProcInutFileName);
            PreviewVoiding();
        }
    } catch (const std::exception& e) {
        ShowStatus(false, e.what(), "");
    }
    // True even after a failed preview, since the result tells whether the range was voided and
    // not whether it was shown.
    return true;
}

// Reprints a voiding from its stored XML, without contacting the authority or needing the saved
// file.
void TDM_DFE::PrintVoiding(const std::string& processedXml) {
    QkNFe1.InutNFe().LoadFromString(processedXml);
    PreviewVoiding();
}

void TDM_DFE::PreviewVoiding() {
    // Linked on each call because a sample print may have left another printer on the component.
    QkNFe1.SetDANFE(QkNFeDANFeRL1);
    if (QkNFeDANFeRL1) QkNFeDANFeRL1->setMostraPreview(true);
    QkNFe1.PrintNumberVoiding();
}

// Fills the component's single note in memory; nothing here signs or sends it. Any notes loaded
// before are dropped.
void TDM_DFE::BuildSampleNote(const SampleNote& sample) {
    TNotasFiscais& notes = QkNFe1.NotasFiscais();
    notes.Clear();
    TNFe& nfe = notes.Add().NFe;
    const DateTime now = DateTime::Now();

    TIde& ide = nfe.Ide;
    ide.cUF = pcnAuxiliar::UFAbbreviationToCode(Company("UF_CIDADE"));
    ide.natOp = kSampleText;
    ide.modelo = sample.model;
    ide.serie = AsIntegerOr(sample.series, 1);
    ide.nNF = 1;
    ide.dEmi = now;
    ide.dSaiEnt = now;
    ide.hSaiEnt = now;
    ide.tpNF = tpNF1;
    ide.idDest = idDest1;
    ide.tpEmis = teNormal;
    // Marks the sample as belonging to the test environment.
    ide.tpAmb = taHomologacao;
    ide.finNFe = finNFe1;
    ide.indFinal = indFinal1;
    ide.indPres = indPres1;
    ide.procEmi = procEmi0;
    ide.tpImp = sample.model == 65 ? tiNFCe : tiRetrato;
    ide.cMunFG = AsIntegerOr(Company("ID_CIDADE"), 0);
    ide.verProc = registry::Dm().AppVersion;

    TEmit& issuer = nfe.Emit;
    issuer.CNPJCPF = Company("DOCUMENTO");
    issuer.xNome = Company("NOME");
    issuer.xFant = Company("FANTASIA");
    issuer.IE = Company("IE");
    issuer.EnderEmit.xLgr = Company("ENDERECO");
    issuer.EnderEmit.nro = Company("ENDER_NUMERO");
    issuer.EnderEmit.xCpl = Company("ENDER_COMPLEMENTO");
    issuer.EnderEmit.xBairro = Company("ENDER_BAIRRO");
    issuer.EnderEmit.cMun = AsIntegerOr(Company("ID_CIDADE"), 0);
    issuer.EnderEmit.xMun = Company("NOME_CIDADE");
    issuer.EnderEmit.UF = Company("UF_CIDADE");
    issuer.EnderEmit.CEP = AsIntegerOr(OnlyDigits(Company("CEP")), 0);
    issuer.EnderEmit.cPais = 1058;
    issuer.EnderEmit.xPais = "BRASIL";
    issuer.EnderEmit.fone = Company("CONTATO_FONE1");

    // The access key is computed from the fields above and this random code, so state, date,
    // issuer, series and number must be final by now. Changing one later would leave a key that
    // does not match the note.
    ide.cNF = QkDFeUtil::GenerateRandomCode(ide.nNF);
    const std::string key = QkDFeUtil::GenerateAccessKey(ide.cUF, ide.dEmi, issuer.CNPJCPF, ide.serie, ide.nNF,
                                                         1, ide.cNF, ide.modelo);
    // The last character of the key is its check digit: '7' becomes 7.
    ide.cDV = key.back() - '0';
    nfe.infNFe.Id = "NFe" + key;

    // For model 65, a confession of "A", a line break and "B" adds ";A;B" to this text.
    nfe.InfAdic.infCpl = kSampleText;
    // the receipt printer breaks its lines at ";"
    if (sample.model == 65 && !sample.confession.empty())
        nfe.InfAdic.infCpl += ";" + Replace(sample.confession, "\r\n", ";");

    // Only the model 55 sample names a recipient; for other models the group keeps its defaults.
    if (sample.model == 55) {
        TDest& dest = nfe.Dest;
        dest.CNPJCPF = "00000000191";
        dest.xNome = "NOME DO DESTINATÁRIO MODELO";
        dest.EnderDest.xLgr = "ENDEREÇO DO DESTINATÁRIO MODELO";
        dest.EnderDest.xMun = "MUNICÍPIO DO DESTINATÁRIO MODELO";
        dest.EnderDest.UF = "RS";
    }

    int number = 0;
    Money total;
    for (const SampleItem& s : kSampleItems) {
        TProd& prod = nfe.Det.New().Prod;
        // Items count from 1, so the two get 1 and 2.
        prod.nItem = ++number;
        prod.cProd = s.code;
        prod.xProd = s.description;
        prod.CFOP = "5102";
        prod.qCom = Money::FromInt(1);
        prod.vUnCom = s.value.ToDouble();
        prod.vProd = s.value;
        total += s.value;
    }
    nfe.Total.ICMSTot.vProd = total;
    // Equal to the product total because the sample sets no discount, freight or tax.
    nfe.Total.ICMSTot.vNF = total;

    // Comes last because the XML is made from the fields filled above. Index 0 is the one note
    // added after the clearing.
    notes.GetItem(0).GenerateXml();
}

void TDM_DFE::PrintSampleNote(const SampleNote& sample) {
    BuildSampleNote(sample);
    // The print raises the component's own error while no printer is linked.
    QkNFe1.SetDANFE(sample.model == 65 ? QkNFeDANFCeFortes1 : QkNFeDANFeRL1);
    // Set just before printing, so the folder is the one currently configured.
    DANFeRL.setPathPDF(PathPDF());
    QkNFe1.NotasFiscais().Print();
}

}  // namespace qk::invoicing
