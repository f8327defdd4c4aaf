#pragma once
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text/DateTime.h"

namespace qk {

// A failed sending; the text is the mailer's last error line.
class EQkMailException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The steps the mailer reports while it sends, by their fixed numbers.
enum class MailStatus {
    Start = 0,
    Headers = 1,
    Connect = 2,
    Login = 3,
    StartSending = 4,
    Recipients = 5,
    Attachments = 6,
    Data = 9,
    Logout = 10,
    Done = 11,
    Error = 12,
};

struct MailAddress {
    std::string Address;
    std::string Name;
};

struct MailAttachment {
    std::filesystem::path File;
    std::string Name;  // shown to the recipient; the file's own name when empty
};

// The mailer: one message over SMTP, with implicit TLS (SSL), STARTTLS (TLS),
// login when a user name is given, HTML or plain body and attachments. Server
// certificates are verified. With neither SSL nor TLS set, STARTTLS is still
// used where the server offers it. Sending blocks the calling thread.
class TQkMail {
public:
    TQkMail();

    std::string FromName;
    std::string From;
    std::string Username;
    std::string Password;
    std::string Host = "127.0.0.1";
    std::string Port = "25";
    bool SetSSL = false;
    bool SetTLS = false;
    // Asks the recipient's program for a reading confirmation.
    bool ReadingConfirmation = false;
    // Kept for the callers that choose it; Send itself always blocks.
    bool UseThread = false;
    int Attempts = 3;
    // One of the character-set names of Charsets(); the texts are converted to
    // it where the text layer knows it, otherwise sent as UTF-8.
    std::string DefaultCharset = "UTF_8";
    int TimeoutSeconds = 60;
    // PEM file of the certificates to trust; empty for the system's store.
    std::filesystem::path TrustedCertificates;

    std::string Subject;
    bool IsHTML = false;
    std::string Body;
    // Plain text beside an HTML body, for programs that show no HTML.
    std::string AltBody;

    std::vector<MailAddress> To, Cc, Bcc;
    std::vector<MailAttachment> Attachments;
    MailAddress ReplyTo;

    std::function<void(MailStatus)> OnMailProcess;
    std::string LastError;

    // Forgets the message (recipients, texts, attachments); the account stays.
    void Clear();
    void AddAddress(const std::string& address, const std::string& name = {});
    void AddCC(const std::string& address, const std::string& name = {});
    void AddBCC(const std::string& address, const std::string& name = {});
    void AddAttachment(const std::filesystem::path& file, const std::string& name = {});

    // Raises EQkMailException (after the Error status) when the message could
    // not be handed to the server.
    void Send();

    // The whole message as it goes after DATA.
    std::string BuildMessage(const qk::DateTime& utcNow) const;

    // The 108 character-set names offered to the user, in their fixed order.
    static const std::vector<std::string>& Charsets();
    // The MIME name of a character set: "ISO_8859_1" -> "ISO-8859-1".
    static std::string MimeCharset(const std::string& name);
    // A name as a user reads it in a list: the standard name, and what the
    // usual ones are for.
    static std::string CharsetCaption(const std::string& name);

private:
    void Report(MailStatus s);
    std::string Encode(const std::string& utf8) const;
    std::string EffectiveCharset() const;
};

}  // namespace qk
