#pragma once
// The main window's answers to every report preview: the send button mails
// the report (a note's DANFE with its XML and boleto slips, or any other
// report as a PDF), and saving proposes a PDF in the PDF folder named after
// the note's access key or the report's job title.

#include <functional>
#include <string>
#include <vector>

#include "platform/report/Output.h"

namespace qk {
class TNFe;
class TQkNFe;
}
namespace qk::invoicing {
class TDM_DFE;
}

namespace qk::shell {

// What the send button needs from the mail and boleto screens.
class PreviewMail {
public:
    virtual ~PreviewMail() = default;
    // Opens the e-mail settings when the SMTP host is missing; raises when still missing.
    virtual void EnsureEmailSettings() = 0;
    virtual void SendEmail(const std::string& recipients, const std::vector<std::string>& files) = 0;
    // The note's XML and DANFE go with the attachments.
    virtual void EmailNFe(const std::string& recipients, const std::vector<std::string>& attachments) = 0;
    // The person e-mail picker; empty when given up.
    virtual std::string PickRecipients() = 0;
    // The input box "Enviar NF-e por E-mail"; false for Cancel.
    virtual bool EditRecipients(std::string& recipients) = 0;
    // The boleto slips of the note as one PDF; empty when it has none.
    virtual std::string BoletoPdf(const std::string& key) = 0;
};

class ReportPreviewHooks final : public report::PreviewEvents {
public:
    // folder gives the PDF folder (ending in its separator); mail may be
    // null: the send button is then hidden.
    ReportPreviewHooks(TQkNFe& component, std::function<std::string()> folder, PreviewMail* mail);

    bool CanSend() const override { return mail_ != nullptr; }
    void OnSend(report::PreviewSession& session) override;
    void BeforeSave(report::PreviewSession& session) override;
    void AfterSave(report::PreviewSession& session) override;

    // The loaded note the preview shows: one whose key the title or the job
    // title holds; none for any other report.
    const TNFe* PreviewedNote(const report::PreparedReport& pages) const;

private:
    std::string Folder() const;

    TQkNFe& component_;
    std::function<std::string()> folder_;
    PreviewMail* mail_;
};

// The fiscal module's mailer behind the send button, with the person
// e-mail picker and the recipients' input box.
class FiscalPreviewMail final : public PreviewMail {
public:
    explicit FiscalPreviewMail(invoicing::TDM_DFE& dfe) : dfe_(dfe) {}

    void EnsureEmailSettings() override;
    void SendEmail(const std::string& recipients, const std::vector<std::string>& files) override;
    void EmailNFe(const std::string& recipients, const std::vector<std::string>& attachments) override;
    std::string PickRecipients() override;
    bool EditRecipients(std::string& recipients) override;
    std::string BoletoPdf(const std::string& key) override;

private:
    invoicing::TDM_DFE& dfe_;
};

// The text with every character a file name cannot hold (path separators,
// "..", reserved marks, control characters) replaced by "_".
std::string SafeFileName(const std::string& text);

}  // namespace qk::shell
