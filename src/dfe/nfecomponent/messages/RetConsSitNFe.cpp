/*
 * Splits a consultation answer into its own status, the protocol, the cancellation and the events.
 * The top values are read first, because cStat then decides which groups are looked for: 100 leads
 * to the protocol only, 101 to both protocol and cancellation. Events are looked for whatever the
 * status is.
 */
#include "dfe/nfecomponent/messages/RetConsSitNFe.h"

#include <array>
#include <exception>


namespace qk {

namespace {

// Answers that carry the authorisation protocol.
constexpr std::array<int, 10> kWithProtocol{100, 101, 104, 110, 150, 151, 155, 301, 302, 303};
// Answers of a cancelled note.
constexpr std::array<int, 3> kWithCancellation{101, 151, 155};

template <std::size_t N>
bool In(const std::array<int, N>& codes, int cStat) {
    for (int code : codes)
        if (code == cStat) return true;
    return false;
}

}  // namespace

void TRetCancNFe::ReadInfCanc(TLeitor& leitor) {
    ReadAnswerValues(leitor, "infCanc");
    chNFe = leitor.ReadField(TipoCampo::Texto, "chNFe").AsString();
    dhRecbto = leitor.ReadField(TipoCampo::DataHora, "dhRecbto").AsDateTime();
    nProt = leitor.ReadField(TipoCampo::Texto, "nProt").AsString();
}

bool TRetConsSitNFe::ReadXml() {
    try {
        if (Leitor.ExtractGroup(1, "retConsSitNFe").empty()) return false;
        ReadAnswerValues(Leitor, "retConsSitNFe");
        // These have to be read before the protNFe cut below, which moves the reader to another
        // group.
        nRec = Leitor.ReadField(TipoCampo::Texto, "nRec").AsString();
        dhRecbto = Leitor.ReadField(TipoCampo::DataHora, "dhRecbto").AsDateTime();
        chNFe = Leitor.ReadField(TipoCampo::Texto, "chNFe").AsString();

        if (In(kWithProtocol, cStat)) {
            XMLprotNFe = Leitor.ExtractGroup(1, "protNFe");
            protNFe.Versao = Leitor.ReadAttribute("versao", "protNFe");
            if (!Leitor.ExtractGroup(2, "infProt").empty()) {
                protNFe.tpAmb = static_cast<int>(ReadTpAmb(Leitor, static_cast<TpcnTipoAmbiente>(protNFe.tpAmb)));
                ReadProtocolValues(Leitor, protNFe, protNFe.chNFe, "chNFe");
            }
        }

        // Zero marks that no cancellation was read. TNFeConsulta tests for a value above it, so
        // one left from an earlier read must not remain.
        retCancNFe.cStat = 0;
        if (In(kWithCancellation, cStat) && !Leitor.ExtractGroup(1, "infCanc").empty()) {
            retCancNFe.ReadInfCanc(Leitor);
        }

        // A new list drops the events of an earlier read.
        procEventoNFe = std::make_unique<TRetEventoNFeCollection>();
        for (int i = 1;; ++i) {
            const std::string event = Leitor.ExtractGroup(1, "procEventoNFe", {}, i);
            if (event.empty()) break;
            TRetEventoNFe& item = procEventoNFe->New().RetEventoNFe;
            // The event is only stored here, not parsed; its fields keep their defaults until the
            // item's own ReadXml runs.
            item.Leitor.setArquivo(event);
            item.XML = event;
        }
        return true;
    } catch (const std::exception&) {
        return false;  // a reader only tells whether it could read
    }
}

}  // namespace qk
