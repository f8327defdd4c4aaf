// The e-mails of the fiscal data module: a plain mail of reports and files,
// and the mail of a note with its XML, its DANFE and the template of
// ConfigEmailDanfe.

#include <QApplication>
#include <QCursor>

#include "app/FormConfigEmail.h"
#include "app/Funcoes.h"
#include "dfe/nfecomponent/NotasFiscais.h"
#include "invoicing/DM_DFE.h"
#include "invoicing/PrintSettingsFiles.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"
#include "platform/ui/Dialogs.h"
#include "dfe/nfecomponent/QkNFe.h"
#include "dfe/print/QkNFeDANFEClass.h"
#include "platform/mail/QkMail.h"

namespace qk::invoicing {

namespace {

// The hourglass while a mail leaves, restored however it ends.
class BusyCursor {
public:
    // A wait cursor needs a QApplication. Under a plain QCoreApplication, or with no application
    // at all, the cast gives null and nothing is set.
    BusyCursor() {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~BusyCursor() {
        // Repeats the constructor's test so that each cursor set is matched by one restore on Qt's
        // override stack.
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor a second time, so copying is barred.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// A main address and the copies: the first address found is the main one.
struct Recipients {
    std::string main;
    std::vector<std::string> cc;
    // Adding A, then B, gives main A and cc {B}. If cc was filled directly while main stayed
    // empty, the next address added still becomes the main one.
    void Add(const std::string& address) {
        if (main.empty()) main = address;
        else cc.push_back(address);
    }
};

}  // namespace

// Returns at once when a user name is configured; otherwise the user is asked and the settings are
// read again.
void TDM_DFE::EnsureEmailSettings() {
    LoadEmailSettings();
    if (!QkMail1.Username.empty()) return;
    // A form supplied through this hook replaces the built-in one.
    if (ShowEmailSettingsForm) {
        ShowEmailSettingsForm();
    } else {
        app::TFormConfigEmail form(basePath_);
        form.ShowModal();
    }
    // The form's outcome is not read. Reloading shows whether a user name was saved, and without
    // one the caller's mail stops with the exception below.
    LoadEmailSettings();
    if (QkMail1.Username.empty()) throw std::runtime_error("Configurações de E-mail / SMTP não informadas!");
}

bool TDM_DFE::SendEmail(const std::string& recipients, const std::vector<std::string>& attachments) {
    QkMail1.Clear();
    if (QkMail1.Username.empty()) EnsureEmailSettings();

    const std::string companyName = Company("NOME");
    std::string company = Company("CONTATO_EMAIL1");
    // The second contact address stands in only when the first is empty. Whichever is found
    // receives the mail too and becomes the reply address.
    if (company.empty()) company = Company("CONTATO_EMAIL2");
    QkMail1.Clear();
    if (!company.empty()) {
        QkMail1.AddAddress(company, companyName);
        QkMail1.ReplyTo = {company, companyName};
    }
    // one recipient is taken as typed; in a list only the valid ones count
    if (recipients.find(';') == std::string::npos) {
        QkMail1.AddAddress(recipients);
    } else {
        // A part that fails the check is dropped without a message; the others still get the mail.
        for (const std::string& part : Funcoes::SplitText(recipients, ';')) {
            const std::string address = Trim(part);
            if (Funcoes::IsValidEmail(address)) QkMail1.AddAddress(address);
        }
    }
    if (CopyToSender) QkMail1.AddCC(QkMail1.From);

    QkMail1.Subject = "E-mail de " + companyName;
    // The body is HTML, so the line breaks the reader sees come from the br tags, not from the CR
    // LF beside them.
    QkMail1.IsHTML = true;
    std::string body = "Relatório enviado pelo Sistema de Gestão e Automação Comercial<br>\r\n";
    body += "De: " + companyName + "<br>\r\n";
    body += "<br>\r\n";
    body += "Para: " + recipients + "<br>\r\n";
    if (!attachments.empty()) body += "Arquivo(s) em anexo: " + IntToStr(int64_t(attachments.size())) + "<br>\r\n";
    QkMail1.Body = body;
    for (const std::string& file : attachments) QkMail1.AddAttachment(file);

    // The cursor is set before events are processed, so it can show before Send blocks the thread.
    BusyCursor busy;
    QCoreApplication::processEvents();
    // A failed send is shown to the user and returned as false. Missing SMTP settings are
    // different: EnsureEmailSettings throws past this method.
    try {
        QkMail1.Send();
    } catch (const std::exception& e) {
        ui::Dialogs().Show({"ERRO", std::string("Erro ao tentar enviar e-mail\r\r") + e.what(), ui::MsgKind::Error});
        return false;
    }
    ui::Dialogs().Show({"EMAIL", "Email enviado com sucesso", ui::MsgKind::Information});
    return true;
}

void TDM_DFE::EmailNFe(const std::string& extraAddress, const std::vector<std::string>& attachments) {
    TNotasFiscais& notes = QkNFe1.NotasFiscais();
    // Nothing is sent or reported when no note is held; otherwise only the first note is mailed.
    if (notes.Count() == 0) return;
    LoadEmailSettings();
    LoadPrinterSettings();
    NotaFiscal& note = notes.GetItem(0);
    // the receipt printer never renders the mail's PDF
    TQkNFePrinter* printer = note.NFe.Ide.modelo == 65 ? QkNFeDANFCeFortes1 : QkNFeDANFeRL1;
    try {
        Recipients to;
        const std::string& destination = note.NFe.Dest.email;
        // A single address is trimmed but not checked. From a list the valid ones go straight to
        // cc and main stays empty, so the first Add below fills it: a list of A and B plus company
        // address C, with no sender copy, gives main C and cc {A, B}.
        if (destination.find(';') == std::string::npos) {
            to.main = Trim(destination);
        } else {
            for (const std::string& part : Funcoes::SplitText(destination, ';')) {
                const std::string address = Trim(part);
                if (Funcoes::IsValidEmail(address)) to.cc.push_back(address);
            }
        }
        // The order of these Adds decides the main address while none is set: sender first, then
        // company, then the extra one.
        if (CopyToSender && !QkMail1.From.empty()) to.Add(QkMail1.From);
        const std::string company = Company("CONTATO_EMAIL1");
        if (!company.empty()) to.Add(company);
        const std::string extra = Trim(extraAddress);
        if (!extra.empty() && Funcoes::IsValidEmail(extra)) to.Add(extra);
        if (to.main.empty() && to.cc.empty()) throw std::runtime_error("Nenhum endereço de destinatário selecionado");

        const IniFile file(Ini("ConfigEmailDanfe"));
        const Settings ini(file, "ConfigEmailDanfe", kEmailDanfeFile);
        // Subject and body are filled from the first note held, the same one that is mailed.
        const std::string subject = FillPlaceholders(ini.Text("edtEmailAssuntoNFe"));
        const std::string body = FillPlaceholders(Funcoes::UnescapeMemoText(ini.Text("mmEmailMsgNFe")));
        // CR LF becomes LF first, so splitting at LF leaves no stray CR at the end of a line.
        std::vector<std::string> lines = Split(Replace(body, "\r\n", "\n"), '\n', TrailingSeparator::Ends);

        // With no report object for the model, the component keeps its current printer and
        // SendEmail is told so by the false flag below.
        if (printer) {
            QkNFe1.SetDANFE(printer);
            if (PdfFolder.empty()) LoadFolderSettings();
        }
        note.SendEmail(to.main, subject, lines, printer != nullptr, to.cc, attachments);
        ShowStatus(true, "E-mail enviado com sucesso", "");
    } catch (const std::exception& e) {
        // Every standard exception of the block, the missing recipient included, reaches the
        // caller as a runtime_error with this prefix. The settings loads above the try keep their
        // own messages.
        throw std::runtime_error(std::string("Erro ao enviar email\r\n") + e.what());
    }
}

bool TDM_DFE::IsAutoEmailNFeEnabled() const {
    // The file is read on each call, so a changed check box takes effect without reloading the
    // settings.
    const IniFile file(Ini("ConfigEmailDanfe"));
    return Settings(file, "ConfigEmailDanfe", kEmailDanfeFile).Bool("CheckBoxENVIARDANFEPOREMAILAUTOMATICAMENTE");
}

std::string TDM_DFE::FillPlaceholders(const std::string& text) const {
    // Blank text gives an empty string, and with no note held the text comes back with its
    // placeholders intact.
    if (Trim(text).empty()) return "";
    const TNotasFiscais& notes = QkNFe1.NotasFiscais();
    if (notes.Count() == 0) return text;
    const TNFe& nfe = notes.GetItem(0).NFe;
    // Values are formatted before any replacement: series 1 becomes 001 and number 123 becomes
    // 000000123. In the time format, nn stands for minutes.
    const std::pair<const char*, std::string> values[] = {
        {"[EmitNome]", nfe.Emit.xNome},
        {"[EmitFantasia]", nfe.Emit.xFant},
        {"[EmitCNPJCPF]", nfe.Emit.CNPJCPF},
        {"[EmitIE]", nfe.Emit.IE},
        {"[DestNome]", nfe.Dest.xNome},
        {"[DestCNPJCPF]", nfe.Dest.CNPJCPF},
        {"[DestIE]", nfe.Dest.IE},
        {"[ChaveNFe]", nfe.procNFe.chNFe},
        {"[SerieNF]", FormatFloat("000", double(nfe.Ide.serie))},
        {"[NumeroNF]", FormatFloat("000000000", double(nfe.Ide.nNF))},
        {"[ValorNF]", FormatFloat("0.00", nfe.Total.ICMSTot.vNF)},
        {"[dtEmissao]", FormatDateTime("dd/mm/yyyy", nfe.Ide.dEmi)},
        {"[dtSaida]", FormatDateTime("dd/mm/yyyy", nfe.Ide.dSaiEnt)},
        {"[hrSaida]", FormatDateTime("hh:nn:ss", nfe.Ide.hSaiEnt)},
        {"[naturezaOperacao]", nfe.Ide.natOp},
        {"[versaoProc]", nfe.Ide.verProc},
        {"[ES]", nfe.Ide.tpNF == tpNF0 ? "ENTRADA" : "SAIDA"},
    };
    std::string out = text;
    // Letter case is ignored, so [CHAVENFE] matches too, and an unknown name in brackets stays as
    // typed. Replacements run in table order on the growing text, so a value holding a later
    // placeholder has that one filled as well.
    for (const auto& [placeholder, value] : values) out = ReplaceIgnoringCase(out, placeholder, value);
    return out;
}

}  // namespace qk::invoicing
