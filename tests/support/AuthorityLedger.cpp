/*
 * Answers authorisation, receipt and consultation requests from one shared memory of notes keyed
 * by their 44-digit access key. The outcome of a new note is settled when it is submitted; a later
 * poll or consultation only reads it back. An asynchronous submission leaves a receipt that leads
 * the poll to the key, while a synchronous one gets its result at once. The three responders and
 * the public getters take the same mutex, so each sees whole updates.
 */
#include "support/AuthorityLedger.h"

#include <regex>

namespace qk::test {

namespace {

constexpr const char* kNs = "http://www.portalfiscal.inf.br/nfe";
// One fixed time for every answer keeps the texts the same from run to run.
constexpr const char* kWhen = "2026-12-15T10:20:30-03:00";

// Returns the first capture group of the first match, or an empty string without a match, so each
// pattern needs its own group.
std::string Find(const std::string& text, const std::string& pattern) {
    std::smatch m;
    return std::regex_search(text, m, std::regex(pattern)) ? std::string(m[1]) : std::string();
}

std::string Head(int cStat, const std::string& xMotivo) {
    return "<tpAmb>2</tpAmb><verAplic>QK-AUTORIDADE-1.0</verAplic><cStat>" + std::to_string(cStat) +
           "</cStat><xMotivo>" + xMotivo + "</xMotivo>";
}

}  // namespace

// The responders capture this, so the ledger must outlive any request the authority passes to
// them.
AuthorityLedger::AuthorityLedger(StandInAuthority& authority) {
    authority.Script("NFeAutorizacao4", [this](const AuthorityRequest& r) { return Authorise(r); });
    authority.Script("NFeRetAutorizacao4", [this](const AuthorityRequest& r) { return Poll(r); });
    authority.Script("NFeConsultaProtocolo4", [this](const AuthorityRequest& r) { return Consult(r); });
}

std::string AuthorityLedger::ProtocolOf(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = held_.find(key);
    return it == held_.end() ? std::string() : it->second.protocol;
}

int AuthorityLedger::Authorisations() const {
    std::lock_guard lock(mutex_);
    return authorisations_;
}

// An empty protocol leaves the nProt element out altogether rather than writing it empty.
std::string AuthorityLedger::ProtNFe(const std::string& key, const Held& h) const {
    return "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>QK-AUTORIDADE-1.0</verAplic><chNFe>" + key +
           "</chNFe><dhRecbto>" + kWhen + "</dhRecbto>" +
           (h.protocol.empty() ? std::string() : "<nProt>" + h.protocol + "</nProt>") +
           "<digVal>" + h.digest + "</digVal><cStat>" + std::to_string(h.outcome.cStat) +
           "</cStat><xMotivo>" + h.outcome.xMotivo + "</xMotivo></infProt></protNFe>";
}

AuthorityReply AuthorityLedger::Authorise(const AuthorityRequest& r) {
    const std::string key = Find(r.message, "Id=\"NFe(\\d{44})\"");
    const bool synchronous = Find(r.message, "<indSinc>(\\d)</indSinc>") == "1";
    std::lock_guard lock(mutex_);
    // Counts before looking at the key, so resends and a dropped first request are included.
    const bool first = authorisations_++ == 0;
    bool duplicate = held_.count(key) > 0;
    if (!duplicate) {
        // Next is copied here, so changing it later affects only notes not yet held.
        Held h{Next, {}, Find(r.message, "<DigestValue>([^<]+)</DigestValue>")};
        // Only these outcomes get a number: the first is 143260000100001, the next
        // 143260000100002.
        if (h.outcome.cStat == 100 || h.outcome.cStat == 150 || h.outcome.cStat == 110 || h.outcome.cStat == 301 ||
            h.outcome.cStat == 302)
            h.protocol = "143260000" + std::to_string(100000 + ++protocolCounter_);
        held_[key] = h;
    }
    // A resend is answered 204 with no protocol and the digest of the note first held; the entry
    // in held_ keeps its original outcome for consultations.
    const Held answer = duplicate ? Held{{204, "Rejeição: Duplicidade de NF-e"}, {}, held_[key].digest} : held_[key];
    std::string message;
    if (synchronous) {
        message = std::string("<retEnviNFe xmlns=\"") + kNs + "\" versao=\"4.00\">" + Head(104, "Lote processado") +
                  "<cUF>43</cUF><dhRecbto>" + kWhen + "</dhRecbto>" + ProtNFe(key, answer) + "</retEnviNFe>";
    } else {
        // Numbered by the receipts given so far: 431000000001000, then 431000000001001.
        const std::string receipt = "43100000000" + std::to_string(1000 + int(receipts_.size()));
        receipts_[receipt] = key;
        // Must be kept per receipt, since by polling time the key is held for first sendings and
        // resends alike.
        duplicateOfReceipt_[receipt] = duplicate;
        message = std::string("<retEnviNFe xmlns=\"") + kNs + "\" versao=\"4.00\">" +
                  Head(103, "Lote recebido com sucesso") + "<cUF>43</cUF><dhRecbto>" + kWhen +
                  "</dhRecbto><infRec><nRec>" + receipt + "</nRec><tMed>1</tMed></infRec></retEnviNFe>";
    }
    // Dropped only after the note is stored, so a consultation finds it and a resend gets 204.
    if (first && DropFirstAnswer) return AuthorityReply::Dropped();
    return AuthorityReply::Answer(message);
}

AuthorityReply AuthorityLedger::Poll(const AuthorityRequest& r) {
    const std::string receipt = Find(r.message, "<nRec>(\\d+)</nRec>");
    std::lock_guard lock(mutex_);
    const std::string head = std::string("<retConsReciNFe xmlns=\"") + kNs + "\" versao=\"4.00\">";
    // Counted per receipt: with PollsInProcess at 2, the first two polls get 105 and the third the
    // outcome.
    if (polls_[receipt]++ < PollsInProcess)
        return AuthorityReply::Answer(head + "<tpAmb>2</tpAmb><verAplic>QK-AUTORIDADE-1.0</verAplic><nRec>" + receipt +
                                      "</nRec><cStat>105</cStat><xMotivo>Lote em processamento</xMotivo><cUF>43</cUF>"
                                      "<dhRecbto>" + kWhen + "</dhRecbto></retConsReciNFe>");
    const std::string key = receipts_[receipt];
    const Held answer =
        duplicateOfReceipt_[receipt] ? Held{{204, "Rejeição: Duplicidade de NF-e"}, {}, held_[key].digest} : held_[key];
    return AuthorityReply::Answer(head + "<tpAmb>2</tpAmb><verAplic>QK-AUTORIDADE-1.0</verAplic><nRec>" + receipt +
                                  "</nRec><cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>43</cUF><dhRecbto>" +
                                  kWhen + "</dhRecbto>" + ProtNFe(key, answer) + "</retConsReciNFe>");
}

// Ignores PollsInProcess, so a note is found here even while its receipt still answers 105.
AuthorityReply AuthorityLedger::Consult(const AuthorityRequest& r) {
    const std::string key = Find(r.message, "<chNFe>(\\d{44})</chNFe>");
    std::lock_guard lock(mutex_);
    const std::string head = std::string("<retConsSitNFe xmlns=\"") + kNs + "\" versao=\"4.00\">";
    auto it = held_.find(key);
    if (it == held_.end())
        return AuthorityReply::Answer(head + Head(217, "Rejeição: NF-e não consta na base de dados da SEFAZ") +
                                      "<cUF>43</cUF><dhRecbto>" + kWhen + "</dhRecbto><chNFe>" + key +
                                      "</chNFe></retConsSitNFe>");
    return AuthorityReply::Answer(head + Head(it->second.outcome.cStat, it->second.outcome.xMotivo) + "<cUF>43</cUF><dhRecbto>" +
                                  kWhen + "</dhRecbto><chNFe>" + key + "</chNFe>" + ProtNFe(key, it->second) +
                                  "</retConsSitNFe>");
}

}  // namespace qk::test
