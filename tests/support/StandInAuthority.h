#pragma once
// A stand-in for a tax authority's SOAP web services, for tests: HTTPS on
// 127.0.0.1 that demands a client certificate of the test CA, checks every
// request as an authority does (SOAP 1.2 content type, envelope and service
// namespace, the message against its official schema, or against rules
// written by hand for the messages that have none published, the signatures,
// the access keys' check digits) and answers from a script the test chooses.
//
//   StandInAuthority auth(dir.path());
//   auth.Script("NfeStatusServico4", AuthorityReply::Answer(StandInAuthority::StatusAnswer(107, "Serviço em Operação")));
//   ssl.setArquivoPFX(auth.ClientPfx().string()); ssl.setSenha(auth.ClientPassword());
//   ... post to auth.Url("NfeStatusServico4"), trusting auth.CaFile() ...
//   EXPECT_TRUE(auth.Requests().at(0).problems.empty());

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/LocalHttpServer.h"

namespace qk::test {

// One request as the authority received and judged it.
struct AuthorityRequest {
    std::string service;        // the last segment of the path, "NfeStatusServico4"
    RecordedRequest http;       // as it came over the wire
    std::string message;        // the message inside the body element, as its own document
    std::vector<std::string> problems;  // what an authority would refuse; empty for a sound request
    std::string Problems() const;       // the problems, one a line
};

struct AuthorityReply {
    enum class Envelope { Soap12, Soap11 };

    // The answer message (retConsStatServ, retEnviNFe...): checked against its
    // official schema when scripted. Empty for the failures below.
    std::string message;
    Envelope envelope = Envelope::Soap12;
    bool latin1 = false;   // sent in ISO-8859-1, as some authorities still do
    int delayMs = 0;       // wait this long before answering
    bool hangUp = false;   // drop the connection without an answer
    int httpStatus = 200;  // 500 answers a SOAP fault
    bool schemaChecked = true;  // false: a hostile answer, sent as it stands

    // An answer that breaks its schema on purpose (markup hidden in it).
    static AuthorityReply Hostile(std::string message);

    static AuthorityReply Answer(std::string message);
    static AuthorityReply Slow(std::string message, int delayMs);
    static AuthorityReply Dropped();
    static AuthorityReply ServerError();
};

class StandInAuthority {
public:
    enum class ServerCertificate {
        Trusted,    // issued by the test CA for 127.0.0.1
        Untrusted,  // self-signed
        WrongHost,  // issued by the test CA for another host name
    };
    using Responder = std::function<AuthorityReply(const AuthorityRequest&)>;

    // Certificates and keys go into `folder`.
    explicit StandInAuthority(const std::filesystem::path& folder,
                              ServerCertificate serverCertificate = ServerCertificate::Trusted);
    ~StandInAuthority();
    StandInAuthority(const StandInAuthority&) = delete;
    StandInAuthority& operator=(const StandInAuthority&) = delete;

    // The answer to every later request to the service; a list answers
    // successive requests, its last reply repeating. Service names are the
    // last segment of the service's path, in any case.
    void Script(const std::string& service, AuthorityReply reply);
    void Script(const std::string& service, std::vector<AuthorityReply> replies);
    void Script(const std::string& service, Responder responder);

    // "https://127.0.0.1:<port>/ws/<service>".
    std::string Url(const std::string& service) const;
    std::uint16_t Port() const;
    // The client certificate (issued by the test CA) and its key, as a PFX.
    const std::filesystem::path& ClientPfx() const { return clientPfx_; }
    std::string ClientPassword() const { return "qk52-teste"; }
    // The test CA, to trust the authority's certificate by.
    std::filesystem::path CaFile() const;
    std::vector<AuthorityRequest> Requests() const;
    // A real outage: connections to the port are refused until Restart().
    void Stop();
    void Restart();

    // A valid retConsStatServ 4.00.
    static std::string StatusAnswer(int cStat, const std::string& xMotivo, int cUF = 35, int tpAmb = 2,
                                    const std::string& dhRecbto = "2026-12-15T10:20:30-03:00", int tMed = 1);
    // Raises with the schema's complaints when `xml` does not validate against
    // the official schema of its root element (or the rules by hand of a
    // message without one).
    static void CheckAgainstSchema(const std::string& xml);

private:
    CannedReply Handle(const RecordedRequest& request);

    std::filesystem::path clientPfx_;
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<AuthorityReply>> scripts_;
    std::map<std::string, Responder> responders_;
    std::map<std::string, size_t> served_;
    std::vector<AuthorityRequest> requests_;
    std::unique_ptr<LocalHttpServer> server_;
};

}  // namespace qk::test
