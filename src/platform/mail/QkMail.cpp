/*
 * Builds a MIME e-mail from the object's fields and sends it over SMTP with libcurl. Send() checks
 * the fields, builds the message and the recipient list once, then makes one or more attempts,
 * each with a new curl handle and a new Exchange. During a transfer ReadMessage feeds the bytes to
 * curl, while OnDebug turns the outgoing commands into progress reports and remembers the server's
 * last reply. A standard exception on the way is stored as text in LastError, reported, and leaves
 * Send() as EQkMailException.
 */
#include "platform/mail/QkMail.h"

#include <curl/curl.h>

#include <ctime>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <random>
#include <string_view>

#include "platform/text/Binary.h"
#include "platform/text/Encoding.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

namespace {

// The names offered for choosing, in the spelling DefaultCharset takes. Being listed does not mean
// a text is written in that set: Convertible() decides that.
const std::vector<std::string> kCharsets = {
    "ARMASCII",    "BIG5",        "BIG5_HKSCS",   "C99",          "CP1125",     "CP1133",     "CP1250",
    "CP1251",      "CP1252",      "CP1253",       "CP1254",       "CP1255",     "CP1256",     "CP1257",
    "CP1258",      "CP1361",      "CP737",        "CP775",        "CP852",      "CP853",      "CP855",
    "CP857",       "CP858",       "CP860",        "CP861",        "CP862",      "CP863",      "CP864",
    "CP865",       "CP866",       "CP869",        "CP874",        "CP895",      "CP932",      "CP936",
    "CP949",       "CP950",       "EUC_JP",       "EUC_KR",       "EUC_TW",     "GB18030",    "GB1988_80",
    "GB2312",      "GB2312_80",   "GEORGIAN_AC",  "GEORGIAN_PS",  "HZ",         "ISO_2022_CN", "ISO_2022_CNE",
    "ISO_2022_JP", "ISO_2022_JP1", "ISO_2022_JP2", "ISO_2022_KR", "ISO_8859_1", "ISO_8859_10", "ISO_8859_13",
    "ISO_8859_14", "ISO_8859_15", "ISO_8859_16",  "ISO_8859_2",   "ISO_8859_3", "ISO_8859_4", "ISO_8859_5",
    "ISO_8859_6",  "ISO_8859_7",  "ISO_8859_8",   "ISO_8859_9",   "ISO_IR_14",  "ISO_IR_149", "ISO_IR_165",
    "JAVA",        "JIS_X0201",   "JIS_X0208",    "JIS_X0212",    "KOI8_R",     "KOI8_RU",    "KOI8_T",
    "KOI8_U",      "MAC",         "MACAR",        "MACCE",        "MACCRO",     "MACCYR",     "MACGR",
    "MACHEB",      "MACICE",      "MACRO",        "MACTH",        "MACTU",      "MACUK",      "MULELAO",
    "NEXTSTEP",    "ROMAN8",      "SHIFT_JIS",    "TCVN",         "TIS620",     "UCS_2",      "UCS_2LE",
    "UCS_4",       "UCS_4LE",     "UTF_16",       "UTF_16LE",     "UTF_32",     "UTF_32LE",   "UTF_7",
    "UTF_7mod",    "UTF_8",       "VISCII",
};

// The character sets the texts can be written in; any other is sent as UTF-8
// and declared so, rather than mislabelled.
bool Convertible(const std::string& name) { return name == "UTF_8" || name == "CP1252" || name == "ISO_8859_1"; }

struct Reason {
    CURLcode code;
    std::string_view text;
};

constexpr Reason kReasons[] = {
    {CURLE_COULDNT_RESOLVE_HOST, "Servidor SMTP não encontrado"},
    {CURLE_COULDNT_CONNECT, "Não foi possível conectar ao servidor SMTP"},
    {CURLE_OPERATION_TIMEDOUT, "Tempo de espera esgotado na comunicação com o servidor SMTP"},
    {CURLE_LOGIN_DENIED, "Usuário ou senha recusados pelo servidor SMTP"},
    {CURLE_USE_SSL_FAILED, "O servidor SMTP não aceitou iniciar TLS"},
    {CURLE_SSL_CONNECT_ERROR, "Falha ao estabelecer a conexão segura (SSL/TLS)"},
    {CURLE_PEER_FAILED_VERIFICATION, "O certificado do servidor SMTP não é confiável"},
    {CURLE_SEND_ERROR, "Erro ao enviar dados ao servidor SMTP"},
    {CURLE_RECV_ERROR, "Erro ao receber dados do servidor SMTP"},
    {CURLE_WEIRD_SERVER_REPLY, "Resposta inválida do servidor SMTP"},
    {CURLE_GOT_NOTHING, "O servidor SMTP não respondeu"},
    {CURLE_READ_ERROR, "Erro ao ler a mensagem a enviar"},
};

std::string ReasonText(CURLcode code) {
    for (const auto& r : kReasons)
        if (r.code == code) return std::string(r.text);
    // Codes outside the table show their number: CURLE_URL_MALFORMAT gives "Erro 3 ao enviar o
    // e-mail".
    return "Erro " + IntToStr(code) + " ao enviar o e-mail";
}

// A failed connection may be the network's moment; a refusal is final.
bool WorthRetrying(CURLcode code) {
    return code == CURLE_COULDNT_CONNECT || code == CURLE_OPERATION_TIMEDOUT || code == CURLE_GOT_NOTHING ||
           code == CURLE_RECV_ERROR || code == CURLE_SEND_ERROR;
}

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80 || c == '\r' || c == '\n') return false;
    return true;
}

std::string Base64Lines(std::string_view bytes) {
    std::string b64 = EncodeBase64(bytes), out;
    // 100 bytes become 136 base64 characters, hence one line of 76 and one of 60. Whatever is not
    // empty ends in CR LF, so a boundary can follow directly.
    for (size_t i = 0; i < b64.size(); i += 76) out += b64.substr(i, 76) + "\r\n";
    return out;
}

// What the transfer callbacks share with Send.
struct Exchange {
    // Owned by Send() and must outlive the transfer.
    const std::string* message = nullptr;
    size_t sent = 0;
    std::string lastReply;
    std::function<void(MailStatus)> report;
    bool recipientsReported = false;
    bool logoutReported = false;
    // The first exception thrown while reporting, parked here because it must not pass through
    // curl's C code; Send() rethrows it.
    std::exception_ptr failure;
};

size_t ReadMessage(char* buffer, size_t size, size_t count, void* user) {
    auto* x = static_cast<Exchange*>(user);
    // A message of 40000 bytes read through a 16384-byte buffer goes out as 16384, 16384 and 7232
    // bytes; the next call returns 0, which tells curl that the upload is complete.
    size_t n = std::min(size * count, x->message->size() - x->sent);
    x->message->copy(buffer, n, x->sent);
    x->sent += n;
    return n;
}

// The SMTP commands going out tell the steps of the conversation.
int OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    auto* x = static_cast<Exchange*>(user);
    // data has no terminating zero, so size sets the length.
    std::string line(data, size);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    try {
        if (type == CURLINFO_HEADER_IN) {
            // Blank lines are skipped so that the last real reply survives for the error text.
            if (!line.empty()) x->lastReply = line;
        } else if (type == CURLINFO_HEADER_OUT) {
            // Nine characters are enough for "MAIL FROM", the longest command looked for below.
            std::string cmd = UpperCase(line.substr(0, 9));
            if (StartsWith(cmd, "EHLO") || StartsWith(cmd, "HELO")) {
                // Reported twice when STARTTLS is used, as the client greets the server again once
                // the connection is encrypted.
                x->report(MailStatus::Connect);
            } else if (StartsWith(cmd, "AUTH")) {
                x->report(MailStatus::Login);
            } else if (StartsWith(cmd, "MAIL FROM")) {
                x->report(MailStatus::StartSending);
            } else if (StartsWith(cmd, "RCPT TO")) {
                // There is one RCPT TO for each recipient, but the step is reported once.
                if (!x->recipientsReported) x->report(MailStatus::Recipients);
                x->recipientsReported = true;
            } else if (StartsWith(cmd, "DATA")) {
                x->report(MailStatus::Data);
            } else if (StartsWith(cmd, "QUIT")) {
                if (!x->logoutReported) x->report(MailStatus::Logout);
                x->logoutReported = true;
            }
        }
    } catch (...) {
        // The transfer runs on after this; a later exception does not replace the first.
        if (!x->failure) x->failure = std::current_exception();
    }
    return 0;
}

std::string AngleAddress(const std::string& address) { return "<" + Trim(address) + ">"; }

std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw EQkMailException("Arquivo anexo não encontrado: " + file.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Mail headers need the English names whatever the system's language, so they are not taken from
// the locale.
constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string MailDate(const DateTime& utc) {
    // DayOfWeek() counts from 1 for Sunday. The start of 1970, a Thursday, gives "Thu, 01 Jan 1970
    // 00:00:00 +0000"; the zone is fixed, so the time passed in must be UTC.
    return std::string(kDays[utc.DayOfWeek() - 1]) + ", " + PadLeft(IntToStr(utc.Day()), 2, '0') + " " +
           kMonths[utc.Month() - 1] + " " + IntToStr(utc.Year()) + " " + FormatDateTime("hh:nn:ss", utc) +
           " +0000";
}

std::string NewBoundary(const char* kind) {
    static std::mt19937_64 random{std::random_device{}()};
    static std::mutex guard;
    std::lock_guard lock(guard);
    // "_" is not in the base64 alphabet and "=" only ends it, so no encoded line can look like a
    // boundary. A 64-bit number has up to 20 digits, or 40 hex characters, which keeps a boundary
    // within the 70 characters MIME allows.
    return std::string("=_QK52_") + kind + "_" + BytesToHex(std::to_string(random()));
}

}  // namespace

TQkMail::TQkMail() = default;

const std::vector<std::string>& TQkMail::Charsets() { return kCharsets; }

std::string TQkMail::MimeCharset(const std::string& name) {
    // "CP1252" becomes "windows-1252", while "ISO_8859_1" takes the line below and becomes
    // "ISO-8859-1".
    if (StartsWith(name, "CP125")) return "windows-" + name.substr(2);
    return Replace(name, "_", "-");
}

std::string TQkMail::CharsetCaption(const std::string& name) {
    static constexpr std::pair<std::string_view, std::string_view> kUsual[] = {
        {"UTF_8", "Unicode (recomendado)"},
        {"ISO_8859_1", "Europa Ocidental (Latin-1)"},
        {"ISO_8859_15", "Europa Ocidental (Latin-9, com o símbolo do euro)"},
        {"CP1252", "Europa Ocidental (Windows)"},
    };
    std::string caption = MimeCharset(name);
    for (auto [usual, meaning] : kUsual)
        if (name == usual) caption += " - " + std::string(meaning);
    return caption;
}

// Both the charset label and Encode() go through this, so an unsupported choice changes the two
// together.
std::string TQkMail::EffectiveCharset() const { return Convertible(DefaultCharset) ? DefaultCharset : "UTF_8"; }

std::string TQkMail::Encode(const std::string& utf8) const {
    return EffectiveCharset() == "UTF_8" ? utf8 : Utf8ToCp1252(utf8);
}

// Empties what belongs to one message. Server, login, sender and ReadingConfirmation stay, so the
// object can go on to the next mail.
void TQkMail::Clear() {
    Subject.clear();
    Body.clear();
    AltBody.clear();
    IsHTML = false;
    To.clear();
    Cc.clear();
    Bcc.clear();
    Attachments.clear();
    ReplyTo = {};
    LastError.clear();
}

void TQkMail::AddAddress(const std::string& address, const std::string& name) { To.push_back({address, name}); }
void TQkMail::AddCC(const std::string& address, const std::string& name) { Cc.push_back({address, name}); }
void TQkMail::AddBCC(const std::string& address, const std::string& name) { Bcc.push_back({address, name}); }
void TQkMail::AddAttachment(const std::filesystem::path& file, const std::string& name) {
    Attachments.push_back({file, name});
}

void TQkMail::Report(MailStatus s) {
    if (OnMailProcess) OnMailProcess(s);
}

// Headers come first, then the text as one part or as a plain and HTML pair; with attachments,
// that text becomes the first part of an outer multipart. Attachments are read whole into memory,
// and one that cannot be opened raises.
std::string TQkMail::BuildMessage(const DateTime& utcNow) const {
    const std::string charset = MimeCharset(EffectiveCharset());
    // RFC 2047 words of whole characters, each short enough for a header line.
    auto word = [&](const std::string& utf8) -> std::string {
        if (IsAscii(utf8)) return utf8;
        std::string out, piece;
        size_t pos = 0;
        while (pos < utf8.size()) {
            size_t start = pos;
            char32_t cp;
            // Moves pos past one whole character, so a word never ends in the middle of one.
            NextUtf8(utf8, pos, cp);
            piece.append(utf8, start, pos - start);
            // A piece closes at 36 bytes or more, so a last character of four bytes makes it 39 at
            // most. That is 52 base64 characters, or 64 with the UTF-8 wrapping, under the 75 that
            // RFC 2047 allows for a word.
            if (piece.size() >= 36 || pos >= utf8.size()) {
                // The line break and blank fold the header; mail readers drop the gap between
                // neighbouring encoded words, so the text joins up again.
                if (!out.empty()) out += "\r\n ";
                out += "=?" + charset + "?B?" + EncodeBase64(Encode(piece)) + "?=";
                piece.clear();
            }
        }
        return out;
    };
    auto mailbox = [&](const MailAddress& a) {
        return a.Name.empty() ? AngleAddress(a.Address) : word(a.Name) + " " + AngleAddress(a.Address);
    };
    auto list = [&](const std::vector<MailAddress>& v) {
        std::vector<std::string> items;
        for (auto& a : v) items.push_back(mailbox(a));
        // The blank after the line break marks the next address as a continuation of the same
        // header.
        return Join(items, ",\r\n ");
    };

    std::string m;
    m += "Date: " + MailDate(utcNow) + "\r\n";
    m += "From: " + mailbox({From, FromName}) + "\r\n";
    if (!To.empty()) m += "To: " + list(To) + "\r\n";
    // Bcc gets no header, which would show those addresses to the other recipients; Send() puts
    // them in the envelope alone.
    if (!Cc.empty()) m += "Cc: " + list(Cc) + "\r\n";
    if (!ReplyTo.Address.empty()) m += "Reply-To: " + mailbox(ReplyTo) + "\r\n";
    m += "Subject: " + word(Subject) + "\r\n";
    // Without an "@" the start position is the end of the string, which gives an empty domain and
    // "localhost" below.
    std::string domain = From.substr(From.find('@') == std::string::npos ? From.size() : From.find('@') + 1);
    // Ten characters are cut off, the length of "=_QK52_id_", leaving the random digits. They tell
    // apart messages built in the same second.
    m += "Message-ID: <" + FormatDateTime("yyyymmddhhnnsszzz", utcNow) + "." +
         NewBoundary("id").substr(10) + "@" + (domain.empty() ? "localhost" : Trim(domain)) + ">\r\n";
    if (ReadingConfirmation) m += "Disposition-Notification-To: " + AngleAddress(From) + "\r\n";
    m += "X-Mailer: QK52\r\nMIME-Version: 1.0\r\n";

    // The part carries its own headers and is base64 throughout, so accents and long lines pass
    // through servers unchanged.
    auto textPart = [&](const std::string& text, const char* subtype) {
        return std::string("Content-Type: text/") + subtype + "; charset=\"" + charset +
               "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + Base64Lines(Encode(text));
    };
    std::string body;
    // The plain text goes first because readers show the last alternative they can display.
    // AltBody is ignored when IsHTML is off.
    if (IsHTML && !AltBody.empty()) {
        std::string b = NewBoundary("alt");
        body = "Content-Type: multipart/alternative; boundary=\"" + b + "\"\r\n\r\n--" + b + "\r\n" +
               textPart(AltBody, "plain") + "--" + b + "\r\n" + textPart(Body, "html") + "--" + b + "--\r\n";
    } else {
        body = textPart(Body, IsHTML ? "html" : "plain");
    }
    // body opens with its own Content-Type header, so it continues the headers in m; a blank line
    // between them would end the headers too early.
    if (Attachments.empty()) return m + body;

    std::string b = NewBoundary("mix");
    m += "Content-Type: multipart/mixed; boundary=\"" + b + "\"\r\n\r\nThis is a multi-part message in MIME format.\r\n";
    m += "--" + b + "\r\n" + body;
    for (auto& a : Attachments) {
        std::string name = a.Name.empty() ? a.File.filename().string() : a.Name;
        std::string encoded = word(name);
        m += "--" + b + "\r\nContent-Type: application/octet-stream; name=\"" + encoded +
             "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" + encoded +
             "\"\r\n\r\n" + Base64Lines(ReadWholeFile(a.File));
    }
    // The two dashes after the boundary close the multipart; without them a reader would expect
    // another part.
    m += "--" + b + "--\r\n";
    return m;
}

void TQkMail::Send() {
    static std::once_flag once;
    // curl's global setup must run once per process, and call_once makes threads that send at the
    // same moment wait for it.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    LastError.clear();
    try {
        Report(MailStatus::Start);
        if (Trim(Host).empty()) throw EQkMailException("Servidor SMTP não informado");
        if (Trim(From).empty()) throw EQkMailException("Remetente não informado");
        if (To.empty() && Cc.empty() && Bcc.empty()) throw EQkMailException("Nenhum destinatário informado");
        Report(MailStatus::Headers);
        if (!Attachments.empty()) Report(MailStatus::Attachments);
        // Built once, before the attempts, so a repeated transfer carries the same Message-ID and
        // date.
        const std::string message = BuildMessage(DateTime::FromDate(1970, 1, 1).AddSeconds(std::time(nullptr)));

        std::unique_ptr<curl_slist, ListDeleter> rcpt;
        for (auto* v : {&To, &Cc, &Bcc})
            for (auto& a : *v) {
                curl_slist* grown = curl_slist_append(rcpt.get(), AngleAddress(a.Address).c_str());
                if (!grown) throw std::bad_alloc();
                // Appending usually returns the same head, so the old pointer is let go without
                // freeing; reset alone would free the list just extended. On failure above, rcpt
                // still owns the list.
                rcpt.release();
                rcpt.reset(grown);
            }

        // Zero or a negative setting still makes one attempt.
        const int attempts = Attempts < 1 ? 1 : Attempts;
        for (int attempt = 1;; ++attempt) {
            std::unique_ptr<CURL, EasyDeleter> c(curl_easy_init());
            if (!c) throw EQkMailException("Falha ao iniciar o envio de e-mail");
            // New for each attempt, so the message is read from its start and the once-only
            // reports can be made again.
            Exchange x;
            x.message = &message;
            x.report = [this](MailStatus s) { Report(s); };
            // smtps encrypts from the first byte; smtp starts in the clear and may change over
            // through STARTTLS, as set below.
            std::string url = std::string(SetSSL ? "smtps://" : "smtp://") + Trim(Host) + ":" + Trim(Port);
            std::string from = AngleAddress(From);
            curl_easy_setopt(c.get(), CURLOPT_URL, url.c_str());
            curl_easy_setopt(c.get(), CURLOPT_MAIL_FROM, from.c_str());
            // curl keeps the pointer and does not copy the list, so rcpt has to live until the
            // transfer is over.
            curl_easy_setopt(c.get(), CURLOPT_MAIL_RCPT, rcpt.get());
            curl_easy_setopt(c.get(), CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(c.get(), CURLOPT_READFUNCTION, &ReadMessage);
            curl_easy_setopt(c.get(), CURLOPT_READDATA, &x);
            curl_easy_setopt(c.get(), CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
            // Keeps curl from using signals for its timeouts, which would disturb a program with
            // several threads.
            curl_easy_setopt(c.get(), CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(c.get(), CURLOPT_FORBID_REUSE, 1L);
            curl_easy_setopt(c.get(), CURLOPT_CONNECTTIMEOUT, 30L);
            // Limits the whole transfer, upload included, so large attachments on a slow line need
            // a higher value; 0 means no limit to curl.
            curl_easy_setopt(c.get(), CURLOPT_TIMEOUT, static_cast<long>(TimeoutSeconds));
            curl_easy_setopt(c.get(), CURLOPT_SSL_VERIFYPEER, 1L);
            // 2 demands that the certificate names this host, besides the check of its issuer
            // above.
            curl_easy_setopt(c.get(), CURLOPT_SSL_VERIFYHOST, 2L);
            if (!TrustedCertificates.empty()) curl_easy_setopt(c.get(), CURLOPT_CAINFO, TrustedCertificates.c_str());
            // Without either box the login still goes under STARTTLS wherever the
            // server offers it; only a server without it hears it in the clear.
            if (!SetSSL)
                curl_easy_setopt(c.get(), CURLOPT_USE_SSL, static_cast<long>(SetTLS ? CURLUSESSL_ALL : CURLUSESSL_TRY));
            if (!Username.empty()) {
                curl_easy_setopt(c.get(), CURLOPT_USERNAME, Username.c_str());
                curl_easy_setopt(c.get(), CURLOPT_PASSWORD, Password.c_str());
            }
            // curl calls the debug function only in verbose mode; without this there would be no
            // progress steps and no lastReply.
            curl_easy_setopt(c.get(), CURLOPT_VERBOSE, 1L);
            curl_easy_setopt(c.get(), CURLOPT_DEBUGFUNCTION, &OnDebug);
            curl_easy_setopt(c.get(), CURLOPT_DEBUGDATA, &x);

            CURLcode rc = curl_easy_perform(c.get());
            // This must also happen while x is alive: OnDebug still writes to it during the close,
            // and failure and logoutReported are read next.
            c.reset();  // QUIT goes out as the connection closes
            // An exception from the progress handler comes before curl's result, even when that is
            // CURLE_OK.
            if (x.failure) std::rethrow_exception(x.failure);
            if (rc == CURLE_OK) {
                // Covers a close in which no QUIT was seen, so that Logout still comes before
                // Done.
                if (!x.logoutReported) Report(MailStatus::Logout);
                Report(MailStatus::Done);
                return;
            }
            if (attempt < attempts && WorthRetrying(rc)) continue;
            std::string text = ReasonText(rc);
            // Replies starting with 4 or 5 are SMTP refusals and explain the failure; a leftover
            // "250 OK" would only confuse.
            if (!x.lastReply.empty() && x.lastReply[0] >= '4' && x.lastReply[0] <= '5')
                text += ": " + x.lastReply;
            throw EQkMailException(text);
        }
    } catch (const std::exception& e) {
        LastError = e.what();
        Report(MailStatus::Error);
        // A bare throw keeps the original exception object; other standard exceptions are wrapped,
        // so the caller can catch one type.
        if (dynamic_cast<const EQkMailException*>(&e)) throw;
        throw EQkMailException(LastError);
    }
}

}  // namespace qk
