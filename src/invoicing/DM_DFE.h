#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "invoicing/StatusDisplay.h"

// The components, printers and mailer are only named here: a file that uses
// one includes its header, so the thirty files that include this one do not
// each parse every printer.
namespace qk {
class IniReader;
class Settings;
class TDFeSSL;
class TGeralConf;
class TNFe;
class TQkMail;
class TQkMDFeDAMDFeRL;
class TQkNFe;
class TQkNFeDANFCEClass;
class TQkNFeDANFCeFortes;
class TQkNFeDANFeESCPOS;
class TQkNFeDANFeRL;
class TQkNFePrinter;
class TWebServicesConf;
enum TNFeComponentStatus : std::uint8_t;
enum TpcnModeloDF : std::uint8_t;
}  // namespace qk
namespace qk::mdfe {
class TQkMDFe;
enum TMDFeStatus : std::uint8_t;
}  // namespace qk::mdfe
namespace qk::pos {
class TQkPosPrinter;
}
namespace qk::registry {
class TFormStatus1;
}

namespace qk::invoicing {

// The fiscal data module: the NF-e component, its printers, the mailer and
// the status window through which every exchange with the tax authority is
// reported. Created by the program entry right after the main data module and
// alive for the whole run. It keeps no settings of its own: each fiscal
// action first re-reads the settings files into the components, so a change
// made in a settings form counts at the next action.
class TDM_DFE final : public StatusDisplay {
    // what the members below name; first, so that it is built before them
    struct Owned;
    std::unique_ptr<Owned> owned_;

public:
    // The settings files are read in basePath (ending in the path
    // separator); the main data module's base path when not given.
    explicit TDM_DFE(std::string basePath = {});
    ~TDM_DFE() override;
    TDM_DFE(const TDM_DFE&) = delete;
    TDM_DFE& operator=(const TDM_DFE&) = delete;

    TQkNFe& QkNFe1;
    // The MDF-e component: the same certificate, web-service, folder and
    // e-mail settings as QkNFe1, on the manifests' own layout.
    mdfe::TQkMDFe& QkMDFe1;
    // The A4 DANFE printer, owned here.
    TQkNFeDANFeRL& DANFeRL;
    TQkNFePrinter* QkNFeDANFeRL1;
    // The DAMDFE printer, owned here and linked to QkMDFe1.
    TQkMDFeDAMDFeRL& DAMDFeRL;
    TQkMDFeDAMDFeRL* QkMDFeDAMDFeRL1;
    // The receipt printers on the report engine and on ESC/POS, owned here,
    // and the receipt printer's driver, linked to the ESC/POS one.
    TQkNFeDANFCeFortes& DANFCeFortes;
    pos::TQkPosPrinter& QkPosPrinter1;
    TQkNFeDANFeESCPOS& DANFeESCPOS;
    TQkNFeDANFCEClass* QkNFeDANFCeFortes1;
    TQkNFeDANFCEClass* QkNFeDANFeESCPOS1;
    // The SMTP mailer of the documents' e-mails, linked to QkNFe1.
    TQkMail& QkMail1;

    // The DANFCe printer chosen in the settings: 0 report engine, 1 ESC/POS,
    // any other value none.
    int DanfceModel = 0;
    // The folders of the issued XML and of the PDF files, ending in the path
    // separator once the folder settings were applied.
    std::string XmlFolder;
    std::string PdfFolder;
    // Document e-mails go to the sender's own address too.
    bool CopyToSender = false;

    const std::string& BasePath() const { return basePath_; }
    // A column of the company-user record; empty while it is not open.
    static std::string Company(const char* column);
    // The footer text of every printer.
    static constexpr const char* kVendorText = "Automação e Gestão Comercial QK52";

    // The folder of the PDF files (ConfigPath's edtPathPDF, else the
    // program's "ArqsPDF" folder), ending in the path separator; read anew
    // each time, so a change in the settings counts at once.
    std::string PathPDF() const;

    // --- settings ------------------------------------------------------------------
    // The five groups in their order: certificate, web services, folders,
    // e-mail, printers. A missing file or key gives the group's default.
    void LoadAllSettings();
    // ConfigCD_ + the company's document: the certificate and the NFC-e code.
    void LoadCertificateSettings();
    // What a send of that model needs of the certificate settings and is not
    // there (the certificate, and for NFC-e the CSC and its id): a message
    // naming each and where it is set, or nothing. It reads the settings anew.
    std::string MissingSendSettings(int model);
    // The same, raised.
    void RequireSendSettings(int model);
    // ConfigWS: libraries, environment, state, time-outs, polling, time zone;
    // the model is NF-e and the emission normal after it, whatever came before.
    void LoadWebServiceSettings();
    // ConfigPath: XmlFolder, PdfFolder and the component's file options.
    void LoadFolderSettings();
    // ConfigEmail: the mailer's account and CopyToSender.
    void LoadEmailSettings();
    // ConfigDANFe and ConfigDANFCe: the printers and DanfceModel, with the
    // decimals of the active units of measure. The receipt printer's port is
    // not opened here: it is opened by the print that needs it.
    void LoadPrinterSettings();

    // --- status window and small services -----------------------------------------
    registry::TFormStatus1& FormStatus1() const { return *status_; }

    // Red or green, the title in the label and the detail, when given, in
    // the memo; the window is shown and brought to the front. The program
    // sets StatusPort to this module, so the engines' steps show here too.
    void ShowStatus(bool success, const std::string& title, const std::string& detail) override;
    void HideStatus() override;
    // The component's status changes: a busy state shows its text in red;
    // pending window messages run so that the window repaints meanwhile.
    void QkNFe1StatusChange();
    void QkMDFe1StatusChange();
    // The manifest component's waits turn the event loop.
    void SetUpManifestComponent();
    // The label text of a component status; empty for idle.
    static std::string StatusText(TNFeComponentStatus status);
    static std::string StatusText(mdfe::TMDFeStatus status);

    // The status service of model 55 or 65, its answer in the window: green
    // for 107, red for anything else; a failed exchange raises.
    void ShowNFeServiceStatus();
    void ShowNFCeServiceStatus();
    // The NF-e status service of a state and environment with the given
    // certificate, before any settings file exists (the first-run wizard):
    // the answer's cStat and xMotivo; a failed exchange raises.
    std::pair<int, std::string> QueryServiceStatus(const TDFeSSL& certificate, const std::string& uf,
                                                   bool production);
    // The public consult page of an access key: the national portal for a
    // model 55 key, the page of the key's state for a model 65 key, both
    // over HTTPS; empty for any other model.
    std::string GetPortalConsultUrl(const std::string& accessKey);
    // The configured certificate's expiry, "dd/mm/yyyy"; empty when none is
    // configured. A certificate that does not load raises.
    std::string GetCertificateExpiryText();
    // Three lines of the web services' state and environment.
    std::string GetEnvironmentText();
    // Saves the first note held into XmlFolder as key + "-nfe.xml".
    bool SaveNFeXml();
    // Saves the first manifest held into XmlFolder as key + "-mdfe.xml".
    bool SaveMDFeXml();
    // The manifest events of an authorised manifest, consulted first; true
    // when the authority registered the event (135, or 573 already registered).
    bool CancelMDFe(const std::string& accessKey, const std::string& justification);
    bool CloseMDFe(const std::string& accessKey, int cityCode);
    bool AddMDFeDriver(const std::string& accessKey, const std::string& cpf, const std::string& name);
    // The manifest's state at the authority, its stored XML loaded from XmlFolder first.
    void ConsultMDFe(const std::string& accessKey);
    // Previews the DAMDFE of every manifest of the XML text, marked cancelled
    // when asked; "Manifesto não foi carregado corretamente!" for a text that
    // holds none. The component holds no manifest afterwards.
    void PrintMDFeFromXml(const std::string& xml, bool cancelled);
    // The automatic mail of an authorised manifest: the NF-e's setting.
    bool IsAutoEmailMDFeEnabled() const;
    // The first manifest held, with its XML and DAMDFE PDF, to the company's
    // address, copied to the recipients when given; nothing without a manifest.
    void EmailMDFe(const std::string& recipients);
    // Links the chosen DANFCe printer to the component (none: no change).
    void SelectDanfceReport();
    // "2" for a landscape DANFE in the settings, else "1".
    std::string GetDanfePrintFormatCode() const;

    // --- e-mail ------------------------------------------------------------------------
    // Loads the e-mail settings; without a user name the settings form is
    // shown, and still without one it raises.
    void EnsureEmailSettings();
    // A report or file mail to the recipients (";" separates several; a
    // single one is taken as it is). Reports its outcome in a box; true when
    // the mail left.
    bool SendEmail(const std::string& recipients, const std::vector<std::string>& attachments);
    // The first note held, with its XML and DANFE PDF, to its recipient, the
    // company, the sender when CopyToSender and the extra address; the
    // template of ConfigEmailDanfe filled. Failures raise as
    // "Erro ao enviar email\r\n" + the cause.
    void EmailNFe(const std::string& extraAddress, const std::vector<std::string>& attachments);
    bool IsAutoEmailNFeEnabled() const;
    // The template's placeholders filled from the first note held.
    std::string FillPlaceholders(const std::string& text) const;
    // Shows the SMTP settings form modally; replaced by tests.
    std::function<void()> ShowEmailSettingsForm;

    // Receives the processed voiding XML the moment the authority grants a
    // range, before anything else is done with the answer.
    using GrantedHandler = std::function<void(const std::string& processedXml)>;

    // Voids the range for the company's CNPJ. The justification's length is
    // counted in letters once its accents are removed, as the authority
    // receives it; too short or too long raises before anything is sent. A refusal or a failed exchange is shown in red and
    // gives false. True once the authority granted the range (status 102):
    // recordGranted runs first and its failures reach the caller; nothing
    // after it can turn the grant into a false.
    bool VoidNumberRange(const std::string& justification, int year, int model, int series, int first, int last,
                         const GrantedHandler& recordGranted = {});

    // Refuses a justification shorter than 15 or longer than 255 letters,
    // counted trimmed and without accents, as the authority counts it.
    static void CheckJustification(const std::string& text, const std::string& tooShort,
                                   const std::string& tooLong);

    // --- documents addressed to the company ------------------------------------------
    // Without a key, the company's queue from its last NSU answered: the
    // summaries and full XML go into MANIFESTACAO, and the queue is asked
    // again while the answer's last NSU is below its end, at most
    // kDistributionRounds times. An empty queue (137) is not asked again for
    // an hour, as the service blocks a company that does; the position and
    // the hour are kept per company and environment. With a key, that one
    // document. The outcome is shown in the status window.
    void DownloadAddressedDocuments(const std::string& accessKey);
    static constexpr int kDistributionRounds = 10;
    // The recipient's manifestation on a key: "210200", "210210", "210220" or
    // "210240"; the last needs a justification of 15 to 255 letters. Each
    // registered event of a key held in MANIFESTACAO goes into
    // MANIFESTACAO_EVENTO.
    void SendRecipientEvent(const std::string& accessKey, const std::string& eventCode, int sequence,
                            const std::string& justification = {});

    // --- the company's own notes -------------------------------------------------------
    // Consults the note stored in XmlFolder ("Arquivo XML não encontrado!"
    // without it) at the authority; the note held takes the protocol. A failed
    // consultation is shown, never raised: the caller reads its results.
    void ConsultNFe(const std::string& accessKey);
    // Previews the stored note, or the given XML, on the printer of its model,
    // marked cancelled when asked; a model 65 without a receipt printer is
    // refused with a message.
    void PreviewNFeFromFile(const std::string& accessKey, bool cancelled);
    void PreviewNFeFromXml(const std::string& xml, bool cancelled);
    // Consults the key, then sends its cancellation with the protocol found.
    // True once the cancellation is registered; a duplicate (573) counts only
    // when a consultation returns the registered cancellation, whose event
    // then takes the first return's place.
    bool CancelNFe(const std::string& accessKey, const std::string& justification);
    // A demonstration prints no real company's documents.
    static void MaskIssuerForPresentation(TNFe& nfe);
    // Sends a correction letter for the key: every line break of the text
    // becomes ";", the author is the company's CNPJ or CPF. A batch the
    // authority does not process raises; each event's answer is then in
    // QkNFe1.EventoNFe().
    void SendCorrectionLetter(const std::string& accessKey, int sequence, const std::string& text);
    // Previews the events held by the component on the A4 printer.
    void PrintNFeEvent();

    // Previews a stored voiding (its processed XML) on the A4 DANFE printer;
    // the component raises its own error while no printer is linked.
    void PrintVoiding(const std::string& processedXml);

    // What the sample document of a series' layout preview takes from the
    // series and the company.
    struct SampleNote {
        int model = 55;           // 55 or 65
        std::string series;       // read as an integer, 1 when it is not one
        std::string confession;   // the confession text to print (model 65), empty for none
    };
    // Builds the sample document in QkNFe1 (nothing is stored or sent) and
    // prints it through the printer of its model.
    void BuildSampleNote(const SampleNote& sample);
    void PrintSampleNote(const SampleNote& sample);

private:
    struct DistributionQueue {
        std::string lastNSU;
        std::string maxNSU;
        std::string askAfter;  // "yyyy-mm-dd hh:nn:ss", empty when the queue may be asked
    };
    static DistributionQueue ReadDistributionQueue(const std::string& document, int environment);
    static void WriteDistributionQueue(const std::string& document, int environment, const DistributionQueue& queue);
    int StoreDistributedDocuments();
    std::string StoredNoteFile(const std::string& accessKey) const;
    // `name` in XmlFolder; "Arquivo XML não encontrado!" naming the file and
    // the folder sought when it is not there (a note of another station whose
    // folder is not the shared one).
    std::string XmlFileInFolder(const std::string& name) const;
    void PrintHeldNotes(bool cancelled, bool preview);
    std::string VoidingAnswerText() const;
    void PreviewVoiding();
    std::string Ini(const std::string& name) const { return basePath_ + name + ".ini"; }
    void ShowServiceStatus(TpcnModeloDF model);
    void ShowBusyStatus(const std::string& text);
    void ApplyWebServiceKeys(TGeralConf& geral, TWebServicesConf& ws, const IniReader& ini) const;
    void ApplyDanfceSettings(TQkNFeDANFCEClass& printer, bool reportEngine, const Settings& file, int qCom,
                             int vUnCom);
    // ConfigESCPOS into the receipt printer's driver, deactivated first.
    void ApplyPosPrinterSettings();

    std::string basePath_;
    std::unique_ptr<registry::TFormStatus1> status_;
    // the status window shows only a component's busy text, no answer: it
    // goes when the component is idle again
    bool statusBusyOnly_ = false;
};

// The running program's fiscal data module (null before start-up).
extern TDM_DFE* DM_DFE;

}  // namespace qk::invoicing
