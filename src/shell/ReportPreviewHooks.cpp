/*
 * Decides what the send and save buttons of a report preview do. The preview's title or job title
 * is matched against the access keys of the loaded notes: a match is mailed as a note with its
 * boleto slips, anything else as a PDF written to the folder. Saving runs in two steps, a proposed
 * name before and a message after. Mail work goes through PreviewMail, which FiscalPreviewMail
 * passes to the fiscal module and the picker forms.
 */
#include "shell/ReportPreviewHooks.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "boleto/screens/FormBoletoRemessa.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "invoicing/DM_DFE.h"
#include "platform/text/Strings.h"
#include "platform/ui/Browser.h"
#include "platform/ui/Dialogs.h"
#include "registry/FormSelecionaPessoa.h"
#include "registry/InputPrompt.h"

namespace qk::shell {

std::string SafeFileName(const std::string& text) {
    std::string out;
    // Read as unsigned so that the bytes of accented letters are not negative and taken for
    // control characters. "NF 1/2: a..b" becomes "NF 1_2_ a_b".
    for (unsigned char c : text)
        out += (c < 32 || std::string_view("/\\:*?\"<>|").find(char(c)) != std::string_view::npos) ? '_' : char(c);
    out = Replace(out, "..", "_");
    return Trim(out);
}

ReportPreviewHooks::ReportPreviewHooks(TQkNFe& component, std::function<std::string()> folder, PreviewMail* mail)
    : component_(component), folder_(std::move(folder)), mail_(mail) {}

std::string ReportPreviewHooks::Folder() const {
    const std::string folder = folder_();
    // With the error code a folder that cannot be made does not raise here; its path is returned
    // all the same.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

const TNFe* ReportPreviewHooks::PreviewedNote(const report::PreparedReport& pages) const {
    const std::string title = OnlyDigits(pages.Title), job = OnlyDigits(pages.JobTitle);
    for (int i = 0; i < component_.NotasFiscais().Count(); ++i) {
        const TNFe& nfe = component_.NotasFiscais().GetItem(i).NFe;
        const std::string key = OnlyDigits(nfe.infNFe.Id);
        // The length test keeps a note without a key from matching a report without digits in its
        // titles, since two empty strings are equal. The pointer returned leads into the
        // component's list and lasts no longer than the note there.
        if (key.size() == 44 && (title == key || job == key)) return &nfe;
    }
    return nullptr;
}

void ReportPreviewHooks::OnSend(report::PreviewSession& s) {
    if (!mail_) return;
    mail_->EnsureEmailSettings();
    auto confirm = [](const std::string& question, const std::string& recipients) {
        return ui::Confirm(question + (recipients.empty() ? "" : "\r\nDestinatário: " + recipients));
    };
    const TNFe* nfe = PreviewedNote(s.Pages);
    if (!nfe) {
        const std::string recipients = mail_->PickRecipients();
        if (!confirm("Confirma Enviar E-mail ?", recipients)) return;
        const std::string file = Folder() + SafeFileName(s.Pages.JobTitle) + ".pdf";
        // An older PDF of the same name is removed first; the error code keeps a failed removal
        // from raising.
        std::error_code ec;
        std::filesystem::remove(file, ec);
        report::SavePDF(s.Pages, file);
        mail_->SendEmail(recipients, {file});
        return;
    }
    std::string recipients = nfe->Dest.email;
    const std::string key = OnlyDigits(nfe->infNFe.Id);
    // Cancel clears the note's address, so the next line offers the picker, just as for a note
    // that had no address.
    if (!recipients.empty() && !mail_->EditRecipients(recipients)) recipients.clear();
    if (recipients.empty()) recipients = mail_->PickRecipients();
    if (!confirm("Confirma Enviar DANFe por E-mail ?", recipients)) return;
    std::vector<std::string> attachments;
    // A note without slips gives an empty path, which must not become an attachment.
    if (std::string boleto = mail_->BoletoPdf(key); !boleto.empty()) attachments.push_back(boleto);
    mail_->EmailNFe(recipients, attachments);
}

void ReportPreviewHooks::BeforeSave(report::PreviewSession& s) {
    const std::string folder = Folder();
    std::string key = OnlyDigits(s.Pages.Title);
    // The title is tried first, then the job title. With a valid key in either, the key becomes
    // both job title and file name, and the title is emptied.
    if (!pcnAuxiliar::IsValidAccessKey(key)) key = OnlyDigits(s.Pages.JobTitle);
    if (pcnAuxiliar::IsValidAccessKey(key)) {
        s.Pages.Title.clear();
        s.Pages.JobTitle = key;
        s.SaveFileName = folder + key;
        return;
    }
    if (!s.Pages.JobTitle.empty()) s.SaveFileName = folder + SafeFileName(s.Pages.JobTitle);
    else if (!s.Pages.Title.empty()) s.SaveFileName = folder + SafeFileName(s.Pages.Title);
    // A lone title moves to the job title; when both are filled, both stay.
    if (s.Pages.JobTitle.empty() && !s.Pages.Title.empty()) {
        s.Pages.JobTitle = s.Pages.Title;
        s.Pages.Title.clear();
    }
}

void ReportPreviewHooks::AfterSave(report::PreviewSession& s) {
    std::error_code ec;
    // No name or no file on disk means nothing was saved, so no message appears.
    if (s.SaveFileName.empty() || !std::filesystem::exists(s.SaveFileName, ec)) return;
    // The file is saved whatever becomes of its folder: told as the success it is.
    std::string told = "Arquivo salvo: " + s.SaveFileName;
    // A folder that fails to open adds its error to the message and does not hide that the file
    // was saved.
    try {
        ui::BrowserPort->OpenUrl("file://" + std::filesystem::path(s.SaveFileName).parent_path().string());
    } catch (const std::exception& e) {
        told += std::string("\r\r") + e.what();
    }
    ui::ShowMessage(told);
}

void FiscalPreviewMail::EnsureEmailSettings() { dfe_.EnsureEmailSettings(); }

void FiscalPreviewMail::SendEmail(const std::string& recipients, const std::vector<std::string>& files) {
    // the mailer tells its own outcome in a box
    dfe_.SendEmail(recipients, files);
}

void FiscalPreviewMail::EmailNFe(const std::string& recipients, const std::vector<std::string>& attachments) {
    dfe_.EmailNFe(recipients, attachments);
}

std::string FiscalPreviewMail::PickRecipients() {
    registry::TFormSelecionaPessoaEmail picker;
    if (picker.ShowModal() != ui::ModalResult::Ok) return {};
    return Trim(picker.QRY.FieldByName("CONTATO_EMAIL1").AsString());
}

bool FiscalPreviewMail::EditRecipients(std::string& recipients) {
    return registry::QtInputQuery("Enviar NF-e por E-mail", "Informe o E-mail do Destinatário:", recipients);
}

std::string FiscalPreviewMail::BoletoPdf(const std::string& key) {
    boleto::TFormBoletoRemessa service;
    std::string file;
    // The form serves without being shown; file stays empty unless this call fills it.
    service.GerarPDFBoletosNFe(key, file);
    return file;
}

}  // namespace qk::shell
