/*
 * Turns a document family's configuration into a working component: settings are copied into the
 * security facade, and service endpoints and schema files are looked up by version. An endpoint
 * look-up loads the services table on first use, searches a section for the highest version not
 * above the request, follows "Usar" redirections, and finally lets the installed schemas decide
 * the version reported. The table and the schema file list are cached in the object between calls.
 * Failures in saving pass through the log handler, which can turn an exception into a plain
 * return; look-up and mail errors are thrown directly.
 */
#include "dfe/runtime/QkDFe.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "dfe/runtime/LibXml2.h"
#include "platform/file/ReplacingFile.h"
#include "platform/ini/ScratchFolder.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

namespace fs = std::filesystem;

namespace {

// The default factory, used by the public constructor; the owner it receives is still under
// construction.
std::unique_ptr<TConfiguracoes> PlainConfiguracoes(TQkDFe& owner) { return std::make_unique<TConfiguracoes>(&owner); }

// The body lines as one text, and the same without markup.
std::string JoinLines(const std::vector<std::string>& lines) {
    // Every line gets a CRLF, the last one included.
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Drops everything from "<" to the next ">" and keeps a ">" met outside a tag: "<b>Total</b> x >
// y" becomes "Total x > y". Entities are not decoded.
std::string WithoutMarkup(std::string_view html) {
    std::string text;
    bool inTag = false;
    for (char c : html) {
        if (c == '<')
            inTag = true;
        else if (c == '>' && inTag)
            inTag = false;
        else if (!inTag)
            text += c;
    }
    return text;
}

bool Contains(const std::vector<std::string>& names, std::string_view name) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SameText(n, name); });
}

}  // namespace

// Only the label is changed, the bytes are not converted: a text headed by encoding="ISO-8859-1"
// loses that declaration and the white space after it, then gets the UTF-8 one.
std::string WithUtf8Declaration(const std::string& xml) {
    const std::string head = LowerCase(Utf8Copy(xml, 1, 50));
    const std::size_t encoding = head.find("encoding");
    // "utf-8" is searched from "encoding" onwards, so its appearance earlier in the head does not
    // count.
    if (encoding != std::string::npos && head.find("utf-8", encoding) != std::string::npos) return xml;
    std::string body = xml;
    if (StartsWith(TrimLeft(body), "<?xml")) {
        const std::size_t end = body.find("?>");
        // A declaration with no "?>" is left in the body, since its end is unknown.
        if (end != std::string::npos) body = TrimLeft(body.substr(end + 2));
    }
    return std::string(xml::kUtf8Declaration) + body;
}

TQkDFe::TQkDFe() : TQkDFe(&PlainConfiguracoes) {}

// The facade is created before the factory runs, so SSL() already refers to an object if the
// configuration reaches back through its owner. The settings are copied once, as they stand here;
// this constructor does not carry over later changes to the configuration.
TQkDFe::TQkDFe(ConfigFactory createConfiguracoes) : ssl_(std::make_unique<TDFeSSL>()) {
    configuracoes_ = createConfiguracoes(*this);
    const TConfiguracoes& conf = *configuracoes_;
    TDFeSSL& ssl = *ssl_;
    ssl.setURLPFX(conf.Certificados().URLPFX());
    ssl.setArquivoPFX(conf.Certificados().ArquivoPFX());
    ssl.setDadosPFX(conf.Certificados().DadosPFX());
    ssl.NameSpaceURI = GetNameSpaceURI();
    ssl.setNumeroSerie(conf.Certificados().NumeroSerie());
    ssl.setSenha(conf.Certificados().Senha());
    ssl.ProxyHost = conf.WebServices().ProxyHost();
    ssl.ProxyPass = conf.WebServices().ProxyPass();
    ssl.ProxyPort = conf.WebServices().ProxyPort();
    ssl.ProxyUser = conf.WebServices().ProxyUser();
    ssl.TimeOut = conf.WebServices().TimeOut();
    ssl.TimeOutPorThread = conf.WebServices().TimeOutPorThread();
    ssl.setSSLCryptLib(conf.Geral().SSLCryptLib());
    ssl.setSSLHttpLib(conf.Geral().SSLHttpLib());
    ssl.setSSLXmlSignLib(conf.Geral().SSLXmlSignLib());
}

TQkDFe::~TQkDFe() = default;

// --- files, mail and errors ----------------------------------------------------

bool TQkDFe::SaveXmlFile(const std::string& fileName, const std::string& xml, const std::string& folder, bool) {
    try {
        const fs::path path(fileName);
        // Catches an empty name and one that ends in a separator. The throw lands in the handler
        // below, so this error is offered to the log like the others.
        if (path.filename().empty()) throw EQkDFeException("Nome de arquivo não informado");
        std::string target = path.parent_path().string();
        if (target.empty()) target = folder;
        if (target.empty()) target = configuracoes_->Arquivos().PathSalvar();
        target = WithPathDelimiter(target);
        // The marker is removed before the declaration check, so it takes no room in the 50
        // characters examined.
        const std::string text = WithUtf8Declaration(Replace(xml, "<-><->", ""));
        fs::create_directories(target);
        // Only the last path component is joined, because target already holds the folder part of
        // fileName.
        ReplacingFile file(fs::path(target) / path.filename());
        file.Write(text);
        file.Commit();
        return true;
    } catch (const std::exception& e) {
        // Throws unless the log handler took the error, so the return below is reached only for a
        // handled failure.
        RaiseError("Erro ao salvar.", e);
        return false;
    }
}

// Fills the mailer linked by the host and sends one message. Without a mailer it throws directly,
// bypassing the log handler.
void TQkDFe::SendEmail(const std::string& to, const std::string& subject, const std::vector<std::string>& body,
                       const std::vector<std::string>& cc, const std::vector<std::string>& attachmentFiles,
                       const std::string* attachment, const std::string& attachmentName,
                       const std::vector<std::string>& replyTo) {
    if (!MAIL) throw EQkDFeException("Componente QkMail não associado");
    TQkMail& mail = *MAIL;
    mail.Clear();
    mail.AddAddress(to);
    mail.Subject = subject;
    // An empty body leaves Body, AltBody and IsHTML as Clear left them.
    if (!body.empty()) {
        const std::string html = JoinLines(body);
        mail.IsHTML = true;
        mail.Body = html;
        mail.AltBody = WithoutMarkup(html);
    }
    mail.Attachments.clear();
    // Declared outside the block so the folder object lives until Send has returned; the
    // attachment is handed over by path, and a narrower scope would destroy the folder object
    // first.
    std::unique_ptr<ScratchFolder> scratch;
    if (attachment) {
        scratch = std::make_unique<ScratchFolder>(fs::path(), "qkdfe-");
        // Any folder part of attachmentName is dropped, so the file is created directly inside the
        // scratch folder.
        const fs::path file = scratch->Path() / fs::path(attachmentName).filename();
        ReplacingFile out(file);
        out.Write(*attachment);
        out.Commit();
        mail.AddAttachment(file, attachmentName);
    }
    for (const std::string& file : attachmentFiles) mail.AddAttachment(file);
    for (const std::string& address : cc) mail.AddCC(address);
    if (!replyTo.empty()) mail.ReplyTo = {replyTo.front(), ""};
    mail.Send();
}

// Can return normally when the handler takes the line, so callers need a failure result of their
// own, as SaveXmlFile has.
void TQkDFe::RaiseError(const std::string& message) {
    if (!WriteLog("ERRO: " + message)) throw EQkDFeException(message);
}

// The exception raised is EQkDFeException whatever the type of the cause; only the cause's text
// survives, on a second line.
void TQkDFe::RaiseError(const std::string& message, const std::exception& cause) {
    RaiseError(message + "\r\n" + cause.what());
}

// With no handler set the result is false, which makes RaiseError throw.
bool TQkDFe::WriteLog(const std::string& line) {
    bool handled = false;
    if (!line.empty() && OnGerarLog) OnGerarLog(line, handled);
    return handled;
}

// --- services table --------------------------------------------------------------

void TQkDFe::LoadServicesIni(bool onlyIfNotLoaded) {
    // A forced reload parses Params again, but LoadParams runs only while Params is empty; lines
    // already there, including ones the host changed, are used as they are.
    if (onlyIfNotLoaded && iniParamsLoaded_) return;
    TWebServicesConf& webServices = configuracoes_->WebServices();
    if (webServices.Params().empty()) webServices.LoadParams();
    iniParams_.SetText(Join(webServices.Params(), "\r\n"));
    iniParamsLoaded_ = true;
}

// The value is cleared before the section is tested, so a missing section gives an empty value and
// leaves version as the caller passed it.
void TQkDFe::LookupKeyByVersion(const std::string& section, const std::string& service, std::string& value,
                                double& version) {
    value.clear();
    LoadServicesIni(true);
    if (!iniParams_.SectionExists(section)) return;
    const std::string prefix = UpperCase(service + "_");
    double best = 0;
    std::string bestKey;
    // The exact version is tried first and counts only with a non-empty value; for 4.00 the key is
    // the upper-case service name followed by "_4.00".
    if (!iniParams_.ReadString(section, prefix + FormatVersion(version), "").empty()) {
        best = version;
        bestKey = prefix + FormatVersion(version);
    } else {
        // Keeps the highest version not above the request: for 4.00, keys at 2.00, 3.10 and 5.00
        // give 3.10. A suffix that does not parse counts as 0 and cannot win.
        for (const std::string& key : iniParams_.ReadSection(section)) {
            const std::string upper = UpperCase(key);
            if (!StartsWith(upper, prefix)) continue;
            const double found = ParseVersion(upper.substr(prefix.size()));
            if (found > best && found <= version) {
                best = found;
                bestKey = key;
            }
        }
    }
    // Zero tells the caller that no versioned key matched; the bare service key is then read, and
    // may itself be empty.
    version = best;
    value = iniParams_.ReadString(section, best > 0 ? bestKey : service, "");
}

// The version goes in as the highest acceptable one and comes out as the one to use. Model and
// state must not be empty, as they form the section name.
void TQkDFe::LookupServiceParams(const std::string& model, const std::string& uf, TpcnTipoAmbiente environment,
                                 const std::string& service, double& version, std::string& url,
                                 std::string& wsdlService, std::string& soapAction) {
    if (model.empty()) throw EQkDFeException("ModeloDFe não pode ser vazio");
    if (uf.empty()) throw EQkDFeException("UF não pode ser vazia");
    const std::string& resource = configuracoes_->WebServices().ResourceName;
    // For example "NFe_SP_P" in production; any other environment value selects the "H" section.
    std::string section = model + "_" + uf + "_" + (environment == taProducao ? "P" : "H");
    double working = version;

    // The URL decides the version found; the WSDL and SOAP sections are
    // searched at that version without changing it.
    auto lookup = [&] {
        LookupKeyByVersion(section, service, url, working);
        // After a bare-key URL working is 0, so the requested version limits this search instead.
        // The section's "WSDL" entry holds the name of another section, not the value itself.
        double wsdlVersion = working > 0 ? working : version;
        LookupKeyByVersion(iniParams_.ReadString(section, "WSDL", ""), service, wsdlService, wsdlVersion);
        double soapVersion = working > 0 ? working : version;
        LookupKeyByVersion(iniParams_.ReadString(section, "SoapAction", ""), service, soapAction, soapVersion);
    };
    lookup();

    // Each pass either throws or moves to another section, and a section seen before ends the
    // loop, so A to B and back to A is reported rather than followed for ever. Names are compared
    // without regard to case.
    std::vector<std::string> visited;
    while (url.empty()) {
        if (!section.empty()) {
            if (Contains(visited, section))
                throw EQkDFeException("Redirecionamento circular detectado: Sessão \"" + section + "\" no arquivo \"" +
                                      resource + "\"");
            visited.push_back(section);
        }
        if (!iniParams_.SectionExists(section))
            throw EQkDFeException("Sessão \"" + section + "\", não encontrada no arquivo \"" + resource + "\"");
        const std::string redirect = iniParams_.ReadString(section, "Usar", "");
        if (redirect.empty())
            throw EQkDFeException("URL para o serviço \"" + service + "\" não encontrada na sessão \"" + section +
                                  "\" no arquivo \"" + resource + "\"");
        section = redirect;
        // The failed look-up left working at what it found, often 0, so the limit is restored
        // before searching the new section.
        working = version;
        lookup();
    }

    // Only the version is wanted here; the path is discarded. The schema search starts from the
    // requested version, not the URL's: with a request of 4.00, a URL key at 3.10 and a 4.00
    // schema installed, the caller gets 4.00 with the 3.10 URL. If no schema fits, the URL's
    // version stands.
    const std::string stem = GetSchemaNameOfService(service);
    if (!stem.empty()) {
        double schemaVersion = version;
        FindSchemaFile(stem, schemaVersion);
        if (schemaVersion > 0) working = schemaVersion;
    }
    // When neither search found a version, the caller's value stays unchanged.
    if (working > 0) version = working;
}

void TQkDFe::LookupServiceParams(const std::string& model, const std::string& uf, TpcnTipoAmbiente environment,
                                 const std::string& service, double& version, std::string& url) {
    std::string wsdlService, soapAction;
    LookupServiceParams(model, uf, environment, service, version, url, wsdlService, soapAction);
}

double TQkDFe::LookupServiceVersion(const std::string& model, const std::string& uf, TpcnTipoAmbiente environment,
                                    const std::string& service, double version) {
    std::string url;
    // The by-value parameter serves as the in-out argument, so it holds the version found when
    // returned.
    LookupServiceParams(model, uf, environment, service, version, url);
    return version;
}

std::string TQkDFe::LookupServiceUrl(const std::string& model, const std::string& uf, TpcnTipoAmbiente environment,
                                     const std::string& service, double version) {
    std::string url;
    // Here the version found goes into the local copy and is lost to the caller.
    LookupServiceParams(model, uf, environment, service, version, url);
    return url;
}

// --- schema files ----------------------------------------------------------------

std::string TQkDFe::FindSchemaFile(const std::string& stem, double& version) {
    if (stem.empty()) return {};
    const std::string folder = configuracoes_->Arquivos().PathSchemas();
    // The list belongs to one folder; a changed PathSchemas empties it and forces a new scan.
    // Otherwise files added later are not noticed while the list is non-empty.
    if (folder != SchemaFilesFolder) {
        SchemaFiles.clear();
        SchemaFilesFolder = folder;
    }
    if (SchemaFiles.empty()) {
        // With the error code a folder that cannot be opened yields no entries instead of
        // throwing, and so ends in the message below.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.is_regular_file() && SameText(entry.path().extension().string(), ".xsd"))
                SchemaFiles.push_back(entry.path().filename().string());
        if (SchemaFiles.empty())
            throw EQkDFeException("Nenhum arquivo de Schema encontrado na pasta: \r\n" + folder);
        // Directory order is unspecified; sorting makes the choice between equal matches
        // repeatable.
        std::sort(SchemaFiles.begin(), SchemaFiles.end());
    }

    // Names compare without regard to case, as the file system of the
    // schemas' origin does; the result keeps the name as it is on disk.
    const std::string wanted =
        version != 0 ? stem + SchemaVersionSeparator + FormatVersion(version) + ".xsd" : stem + ".xsd";
    std::string result;
    const auto exact = std::find_if(SchemaFiles.begin(), SchemaFiles.end(),
                                    [&](const std::string& name) { return SameText(name, wanted); });
    if (exact != SchemaFiles.end()) {
        result = *exact;
    } else if (version > 0) {
        // Reached only for a versioned request; version 0 accepts nothing but the exact name. With
        // 2.00 and 3.10 installed, a request for 4.00 gives 3.10.
        const std::string prefix = UpperCase(stem + SchemaVersionSeparator);
        double best = 0;
        for (const std::string& name : SchemaFiles) {
            if (!StartsWith(UpperCase(name), prefix)) continue;
            const double found = ParseVersion(ExtractSchemaVersion(name));
            if (found > best && found <= version) {
                best = found;
                result = name;
            }
        }
        // Becomes 0 when nothing fits, which LookupServiceParams reads as no schema version.
        version = best;
    }
    // Joined without a separator, so PathSchemas must end with its delimiter.
    return result.empty() ? result : folder + result;
}

// Takes what lies between the first separator and ".xsd": "enviNFe_v4.00.xsd" gives "4.00".
// Without a separator the result is empty.
std::string TQkDFe::ExtractSchemaVersion(const std::string& fileName) const {
    const std::size_t at = fileName.find(SchemaVersionSeparator);
    if (at == std::string::npos) return {};
    const std::size_t start = at + SchemaVersionSeparator.size();
    const std::size_t end = fileName.find(".xsd", start);
    return fileName.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string TQkDFe::FormatVersion(double version) const { return version > 0 ? FormatDecimal(version, 2) : ""; }

// Unreadable text gives 0, which both version searches reject because a match must exceed a best
// that starts at 0.
double TQkDFe::ParseVersion(const std::string& text) const {
    double value = 0;
    return TryParseDecimal(text, value) ? value : 0;
}

}  // namespace qk
