/*
 * Sends mail with TQkMail to a LocalSmtpServer on the loopback address and judges both ends: what
 * the server recorded of the envelope, login, commands and message, and what the mailer reported
 * through OnMailProcess, LastError and its exception. MailerFor fills in the common account, and a
 * test sets login, TLS, character set and texts before it calls Send. The failure cases expect
 * EQkMailException, and where a certificate is refused they also check that no login command was
 * sent.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>

#include "platform/mail/QkMail.h"
#include "platform/text/Binary.h"
#include "platform/text/Encoding.h"
#include "support/LocalSmtpServer.h"
#include "support/TempDir.h"

namespace qk {
namespace {

using test::LocalSmtpServer;

// Sets no recipient, login or TLS, so each test adds what it needs. With a single attempt, a test
// that expects a failure sees one conversation and not a series of them.
TQkMail MailerFor(const LocalSmtpServer& server) {
    TQkMail m;
    m.Host = "127.0.0.1";
    m.Port = std::to_string(server.Port());
    m.From = "loja@exemplo.com.br";
    m.FromName = "Loja São João";
    m.Attempts = 1;
    m.TimeoutSeconds = 20;
    return m;
}

// Plain integers let a whole run of steps be compared with a literal list and printed when it
// differs.
std::vector<int> Statuses(std::vector<MailStatus>& seen) {
    std::vector<int> v;
    for (auto s : seen) v.push_back(int(s));
    return v;
}

TEST(QkMail, MessageWithAttachmentReachesTheServerAsWritten) {
    LocalSmtpServer server;
    server.RequireLogin("usuario", "s3nha");
    test::TempDir dir;
    std::string binary("PDF\0\x01\x02\xff fim", 13);
    test::WriteFile(dir / "nota.pdf", binary);

    TQkMail m = MailerFor(server);
    m.Username = "usuario";
    m.Password = "s3nha";
    m.AddAddress("cliente@exemplo.com.br", "Cliente");
    m.AddCC("copia@exemplo.com.br");
    m.AddBCC("oculto@exemplo.com.br");
    m.Subject = "Nota Fiscal Eletrônica nº 123 - emissão de março";
    m.IsHTML = true;
    m.Body = "<b>Olá</b>, segue a nota.";
    m.AltBody = "Olá, segue a nota.";
    m.ReadingConfirmation = true;
    m.AddAttachment(dir / "nota.pdf", "DANFE 123.pdf");
    std::vector<MailStatus> seen;
    m.OnMailProcess = [&](MailStatus s) { seen.push_back(s); };
    m.Send();

    auto mails = server.Messages();
    ASSERT_EQ(mails.size(), 1u);
    const auto& mail = mails[0];
    EXPECT_EQ(mail.authUser, "usuario");
    EXPECT_EQ(mail.authPassword, "s3nha");
    EXPECT_EQ(mail.mailFrom, "loja@exemplo.com.br");
    // The envelope decides who receives the mail, so it has to name the blind recipient too, in
    // the order To, CC, BCC, although the message text must not.
    EXPECT_EQ(mail.recipients,
              (std::vector<std::string>{"cliente@exemplo.com.br", "copia@exemplo.com.br", "oculto@exemplo.com.br"}));
    EXPECT_EQ(mail.data.find("oculto@"), std::string::npos) << "a blind copy is not in the headers";
    EXPECT_NE(mail.Header("To").find("<cliente@exemplo.com.br>"), std::string::npos);
    EXPECT_NE(mail.Header("From").find("<loja@exemplo.com.br>"), std::string::npos);
    // ReadingConfirmation asks for the receipt to go to the sender, so the address is the one in
    // From.
    EXPECT_EQ(mail.Header("Disposition-Notification-To"), "<loja@exemplo.com.br>");
    EXPECT_NE(mail.Header("Subject").find("=?UTF-8?B?"), std::string::npos);

    auto parts = test::DecodeMimeParts(mail.data);
    // The order matters: the plain text comes before the HTML because in a multipart/alternative
    // the preferred form stands last, and the attachment follows both.
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].content, "Olá, segue a nota.");
    EXPECT_NE(parts[0].headers.find("text/plain; charset=\"UTF-8\""), std::string::npos);
    EXPECT_EQ(parts[1].content, "<b>Olá</b>, segue a nota.");
    EXPECT_NE(parts[1].headers.find("text/html"), std::string::npos);
    EXPECT_EQ(parts[2].content, binary);
    // The recipient sees the name given to AddAttachment and not the file's name on disk,
    // nota.pdf.
    EXPECT_NE(parts[2].headers.find("filename=\"DANFE 123.pdf\""), std::string::npos);

    // The steps in the order the conversation takes them, each once.
    EXPECT_EQ(Statuses(seen), (std::vector<int>{0, 1, 6, 2, 3, 4, 5, 9, 10, 11}));
}

TEST(QkMail, SubjectDecodesToTheTextGiven) {
    LocalSmtpServer server;
    TQkMail m = MailerFor(server);
    m.AddAddress("a@exemplo.com.br");
    const std::string subject = "Configuração de e-mail: ação, português e acentuação em um assunto bem comprido";
    m.Subject = subject;
    m.Body = "x";
    m.Send();
    std::string header = server.Messages().at(0).Header("Subject");
    std::string decoded;
    // A long subject may be split into several encoded words. Each turn finds a "=?UTF-8?B?" mark,
    // skips its 10 characters and decodes up to the closing "?=", which cannot occur inside Base64
    // since that has no question mark. What lies between two words is dropped, as a mail reader
    // does with the folding there.
    for (size_t pos = 0; (pos = header.find("=?UTF-8?B?", pos)) != std::string::npos;) {
        pos += 10;
        auto end = header.find("?=", pos);
        decoded += DecodeBase64(header.substr(pos, end - pos));
        pos = end;
    }
    EXPECT_EQ(decoded, subject);
}

TEST(QkMail, CharacterSetOfTheTexts) {
    struct Case {
        const char* charset;
        const char* declared;
        std::string bodyBytes;
    };
    // The first name is the mailer's own, the second the one declared in the message. Utf8ToCp1252
    // serves for ISO-8859-1 as well because "ç" and "ã" have the same byte in both sets.
    const Case cases[] = {
        {"UTF_8", "UTF-8", "Ação"},
        {"ISO_8859_1", "ISO-8859-1", Utf8ToCp1252("Ação")},
        {"CP1252", "windows-1252", Utf8ToCp1252("Ação")},
        // a set the texts cannot be written in goes as UTF-8, declared so
        {"KOI8_R", "UTF-8", "Ação"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charset);
        // A new server for each row makes message 0 the one this row sent.
        LocalSmtpServer server;
        TQkMail m = MailerFor(server);
        m.DefaultCharset = c.charset;
        m.AddAddress("a@exemplo.com.br");
        m.Subject = "Teste";
        m.Body = "Ação";
        m.Send();
        auto parts = test::DecodeMimeParts(server.Messages().at(0).data);
        // With no AltBody and no attachment the message is a single part.
        ASSERT_EQ(parts.size(), 1u);
        EXPECT_EQ(parts[0].content, c.bodyBytes);
        EXPECT_NE(parts[0].headers.find(std::string("charset=\"") + c.declared + "\""), std::string::npos);
    }
}

TEST(QkMail, RefusedLoginEndsInTheErrorStatusAndNothingIsDelivered) {
    LocalSmtpServer server;
    server.RequireLogin("usuario", "certa");
    TQkMail m = MailerFor(server);
    m.Username = "usuario";
    m.Password = "errada";
    m.AddAddress("a@exemplo.com.br");
    m.Body = "x";
    std::vector<MailStatus> seen;
    m.OnMailProcess = [&](MailStatus s) { seen.push_back(s); };
    // EXPECT_THROW would not give access to the exception, whose text has to equal LastError.
    try {
        m.Send();
        FAIL() << "the refused login must raise";
    } catch (const EQkMailException& e) {
        EXPECT_EQ(std::string(e.what()), m.LastError);
        EXPECT_NE(m.LastError.find("Usuário ou senha recusados pelo servidor SMTP"), std::string::npos) << m.LastError;
        EXPECT_NE(m.LastError.find("535"), std::string::npos) << "the server's own answer is kept";
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), MailStatus::Error);
    // Error must be the last status and Done must not come at all, since a caller may watch only
    // the callback.
    EXPECT_TRUE(std::find(seen.begin(), seen.end(), MailStatus::Done) == seen.end());
    EXPECT_TRUE(server.Messages().empty());
}

TEST(QkMail, StartTlsIsNeverDroppedForAServerWithoutIt) {
    LocalSmtpServer server;
    TQkMail m = MailerFor(server);
    // This server was given no certificate and offers no STARTTLS, so the request cannot be met
    // and Send has to give up.
    m.SetTLS = true;
    m.AddAddress("a@exemplo.com.br");
    m.Body = "x";
    EXPECT_THROW(m.Send(), EQkMailException);
    EXPECT_NE(m.LastError.find("TLS"), std::string::npos) << m.LastError;
    EXPECT_TRUE(server.Messages().empty());
    // rfind with position 0 matches only at the start of the command. Without a MAIL command not
    // even the sender's address was given over the open connection.
    for (auto& c : server.Commands()) EXPECT_FALSE(c.rfind("MAIL", 0) == 0) << "nothing was sent in clear";
}

// Looks at the start of each command only, so a verb that turns up inside an argument does not
// count.
bool SentBy(const std::vector<std::string>& commands, const std::string& verb) {
    return std::any_of(commands.begin(), commands.end(), [&](const std::string& c) { return c.rfind(verb, 0) == 0; });
}

// The default account ticks neither box: a server that offers STARTTLS gets
// the login under it all the same.
TEST(QkMail, WithNeitherBoxTheLoginGoesUnderStartTlsWhereTheServerOffersIt) {
    test::TempDir dir;
    const auto identity = test::MakeSelfSignedIdentity(dir.path());
    LocalSmtpServer server(identity);
    server.RequireLogin("usuario", "segredo");
    TQkMail m = MailerFor(server);
    // The certificate is self-signed, so no authority vouches for it; the mailer accepts it only
    // because it is named here.
    m.TrustedCertificates = identity.certificate;
    m.Username = "usuario";
    m.Password = "segredo";
    m.AddAddress("a@exemplo.com.br");
    m.Body = "x";
    m.Send();
    ASSERT_EQ(server.Messages().size(), 1u);
    EXPECT_TRUE(server.Messages()[0].tls);
    EXPECT_EQ(server.Messages()[0].authPassword, "segredo");
    EXPECT_TRUE(SentBy(server.CommandsInTheClear(), "STARTTLS"));
    EXPECT_FALSE(SentBy(server.CommandsInTheClear(), "AUTH")) << "the password never went in the clear";
    // Needed beside the check above: a mailer that never logged in would also send no AUTH in the
    // clear. Together they show that the login was sent, and only after TLS had begun.
    EXPECT_TRUE(SentBy(server.Commands(), "AUTH"));
}

TEST(QkMail, AServerWhoseCertificateFailsIsRefusedBeforeTheLogin) {
    test::TempDir dir;
    // A certificate that is not the server's. The untrusted rows give it to the mailer, so they
    // fail on a mismatch and not on an empty setting.
    const auto stranger = test::MakeSelfSignedIdentity(dir.path());
    struct Case {
        const char* name;
        const char* host;  // the name the certificate is for; "" : 127.0.0.1
        bool trusted;
        bool tlsBox;
    };
    // The first row matters most for the default account: encryption that was not asked for must
    // still check the certificate and not fall back to an open login. In the last row the
    // certificate is trusted, so only its host name can cause the refusal.
    const Case cases[] = {
        {"not trusted, no box ticked", "", false, false},
        {"not trusted, TLS box", "", false, true},
        {"trusted but for another host", "outro.exemplo.com.br", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir certs;
        const auto identity = test::MakeSelfSignedIdentity(certs.path(), c.host);
        LocalSmtpServer server(identity);
        server.RequireLogin("usuario", "segredo");
        TQkMail m = MailerFor(server);
        if (c.trusted) m.TrustedCertificates = identity.certificate;
        else m.TrustedCertificates = stranger.certificate;
        m.SetTLS = c.tlsBox;
        m.Username = "usuario";
        m.Password = "segredo";
        m.AddAddress("a@exemplo.com.br");
        m.Body = "x";
        EXPECT_THROW(m.Send(), EQkMailException);
        EXPECT_EQ(m.LastError, "O certificado do servidor SMTP não é confiável");
        EXPECT_FALSE(SentBy(server.Commands(), "AUTH"));
        EXPECT_TRUE(server.Messages().empty());
    }
}

TEST(QkMail, FailuresBeforeTheServerIsReached) {
    // Finds a port where nobody listens. Binding with port 0 lets the system choose a free one,
    // getsockname tells which, and closing the socket without a listen leaves connections to it
    // refused.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    const std::string closedPort = std::to_string(ntohs(a.sin_port));
    ::close(fd);

    struct Case {
        const char* name;
        std::function<void(TQkMail&)> setUp;
        const char* error;
    };
    // A host of one blank counts as not given. The first row allows 3 attempts and must still end
    // in the one error text.
    const Case cases[] = {
        {"no server listening", [&](TQkMail& m) { m.Port = closedPort; m.Attempts = 3; },
         "Não foi possível conectar ao servidor SMTP"},
        {"no host", [](TQkMail& m) { m.Host = " "; }, "Servidor SMTP não informado"},
        {"no recipient", [](TQkMail& m) { m.To.clear(); }, "Nenhum destinatário informado"},
        {"missing attachment", [](TQkMail& m) { m.AddAttachment("/nao/existe.pdf"); },
         "Arquivo anexo não encontrado: /nao/existe.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TQkMail m;
        m.Port = "25";
        m.From = "loja@exemplo.com.br";
        m.AddAddress("a@exemplo.com.br");
        m.Attempts = 1;
        // Runs after the defaults so that a row can undo any of them. It stands outside
        // EXPECT_THROW, so AddAttachment must accept a path that does not exist; the error is due
        // from Send.
        c.setUp(m);
        std::vector<MailStatus> seen;
        m.OnMailProcess = [&](MailStatus s) { seen.push_back(s); };
        EXPECT_THROW(m.Send(), EQkMailException);
        EXPECT_EQ(m.LastError, c.error);
        // A failure found before any connection still has to reach the callback, so a caller that
        // watches only the statuses learns of it.
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), MailStatus::Error);
    }
}

TEST(QkMail, CharsetNamesAndClear) {
    const auto& names = TQkMail::Charsets();
    // The count, both ends and one place in the middle fix the order as well as the content: a
    // name added before index 53 would move ISO_8859_1.
    EXPECT_EQ(names.size(), 108u);
    EXPECT_EQ(names.at(53), "ISO_8859_1");
    EXPECT_EQ(names.front(), "ARMASCII");
    EXPECT_EQ(names.back(), "VISCII");

    TQkMail m;
    m.Host = "smtp.exemplo.com.br";
    m.Username = "u";
    m.AddAddress("a@b.com");
    m.AddAttachment("x.pdf");
    m.Subject = "s";
    // Clear empties what belongs to one message and leaves the account, so the same mailer can go
    // on to the next message without being set up again.
    m.Clear();
    EXPECT_TRUE(m.To.empty());
    EXPECT_TRUE(m.Attachments.empty());
    EXPECT_TRUE(m.Subject.empty());
    EXPECT_EQ(m.Host, "smtp.exemplo.com.br") << "the account stays";
    EXPECT_EQ(m.Username, "u");
}

}  // namespace
}  // namespace qk
