#pragma once
// The authorisation services of a stand-in authority that remember what they
// authorised: a batch of one NF-e is answered with a receipt (or at once for
// a synchronous NFC-e), the receipt tells the outcome, a consultation by key
// gives the protocol of a note held, and a note sent again gets the
// duplicate rejection.
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "support/StandInAuthority.h"

namespace qk::test {

class AuthorityLedger {
public:
    struct Outcome {
        int cStat = 100;
        std::string xMotivo = "Autorizado o uso da NF-e";
    };
    // Installs the responders of NFeAutorizacao4, NFeRetAutorizacao4 and
    // NFeConsultaProtocolo4 on the authority.
    explicit AuthorityLedger(StandInAuthority& authority);

    // What the next notes receive; a denial keeps its protocol number.
    Outcome Next;
    // Polls answered "Lote em processamento" before the outcome.
    int PollsInProcess = 0;
    // The first authorisation request is recorded, then the line is dropped without an answer.
    bool DropFirstAnswer = false;

    // The protocol number of a key held, "" when none.
    std::string ProtocolOf(const std::string& key) const;
    int Authorisations() const;  // requests that reached the ledger, duplicates included

private:
    struct Held {
        Outcome outcome;
        std::string protocol;
        std::string digest;  // of the signed note received
    };
    AuthorityReply Authorise(const AuthorityRequest& r);
    AuthorityReply Poll(const AuthorityRequest& r);
    AuthorityReply Consult(const AuthorityRequest& r);
    std::string ProtNFe(const std::string& key, const Held& h) const;

    mutable std::mutex mutex_;
    std::map<std::string, Held> held_;               // by key
    std::map<std::string, std::string> receipts_;    // receipt -> key
    std::map<std::string, int> polls_;               // receipt -> polls so far
    std::map<std::string, bool> duplicateOfReceipt_; // receipt -> the batch was a resend
    int authorisations_ = 0;
    int protocolCounter_ = 0;
};

}  // namespace qk::test
