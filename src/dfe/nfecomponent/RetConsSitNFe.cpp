/*
 * Reads the answer to a note consultation in stages: the general values, the authorisation
 * protocol, an old-style cancellation and the registered events. The general cStat decides whether
 * the protocol and cancellation are looked for, while events are collected whatever it says. A
 * true result means only that the text was readable, so callers still have to check cStat.
 */
#include "dfe/nfecomponent/RetConsSitNFe.h"

#include <array>
#include <exception>

#include "dfe/nfecomponent/RetInutNFe.h"

namespace qk {

namespace {

// Answers that carry the authorisation protocol.
constexpr std::array<int, 10> kWithProtocol{100, 101, 104, 110, 150, 151, 155, 301, 302, 303};
// Answers of a cancelled note.
constexpr std::array<int, 3> kWithCancellation{101, 151, 155};

// The array size is deduced, so lists of different lengths share this search.
template <std::size_t N>
bool In(const std::array<int, N>& codes, int cStat) {
    for (int code : codes)
        if (code == cStat) return true;
    return false;
}

}  // namespace

bool TRetConsSitNFe::ReadXml() {
    try {
        if (Leitor.ExtractGroup(1, "retConsSitNFe").empty()) return false;
        versao = Leitor.ReadAttribute("versao", "retConsSitNFe");
        tpAmb = ReadTpAmb(Leitor, tpAmb);
        verAplic = Leitor.ReadField(TipoCampo::Texto, "verAplic").AsString();
        nRec = Leitor.ReadField(TipoCampo::Texto, "nRec").AsString();
        cStat = Leitor.ReadField(TipoCampo::Inteiro, "cStat").AsInteger();
        xMotivo = Leitor.ReadField(TipoCampo::Texto, "xMotivo").AsString();
        cUF = Leitor.ReadField(TipoCampo::Inteiro, "cUF").AsInteger();
        dhRecbto = Leitor.ReadField(TipoCampo::DataHora, "dhRecbto").AsDateTime();
        chNFe = Leitor.ReadField(TipoCampo::Texto, "chNFe").AsString();

        // The general values had to be read first, since infProt repeats tags such as cStat and
        // verAplic. Codes 101, 151 and 155 are in both lists, so a cancelled note can fill the
        // protocol and the cancellation.
        if (In(kWithProtocol, cStat)) {
            // The element's text is kept even when it has no infProt to read values from.
            XMLprotNFe = Leitor.ExtractGroup(1, "protNFe");
            if (!Leitor.ExtractGroup(2, "infProt").empty()) {
                // The protocol holds its environment as an int, hence the casts into the enum and
                // back.
                protNFe.tpAmb = static_cast<int>(ReadTpAmb(Leitor, static_cast<TpcnTipoAmbiente>(protNFe.tpAmb)));
                protNFe.verAplic = Leitor.ReadField(TipoCampo::Texto, "verAplic").AsString();
                protNFe.chNFe = Leitor.ReadField(TipoCampo::Texto, "chNFe").AsString();
                protNFe.dhRecbto = Leitor.ReadField(TipoCampo::DataHora, "dhRecbto").AsDateTime();
                protNFe.nProt = Leitor.ReadField(TipoCampo::Texto, "nProt").AsString();
                protNFe.digVal = Leitor.ReadField(TipoCampo::Texto, "digVal").AsString();
                protNFe.cStat = Leitor.ReadField(TipoCampo::Inteiro, "cStat").AsInteger();
                protNFe.xMotivo = Leitor.ReadField(TipoCampo::Texto, "xMotivo").AsString();
                protNFe.cMsg = Leitor.ReadField(TipoCampo::Inteiro, "cMsg").AsInteger();
                protNFe.xMsg = Leitor.ReadField(TipoCampo::Texto, "xMsg").AsString();
            }
        }

        // Clearing the code keeps a reused reader from reporting the cancellation of an earlier
        // answer. The other cancellation fields are not cleared, so 0 here means that they must
        // not be relied on.
        retCancNFe.cStat = 0;
        if (In(kWithCancellation, cStat) && !Leitor.ExtractGroup(1, "infCanc").empty()) {
            retCancNFe.tpAmb = ReadTpAmb(Leitor, retCancNFe.tpAmb);
            retCancNFe.verAplic = Leitor.ReadField(TipoCampo::Texto, "verAplic").AsString();
            retCancNFe.cStat = Leitor.ReadField(TipoCampo::Inteiro, "cStat").AsInteger();
            retCancNFe.xMotivo = Leitor.ReadField(TipoCampo::Texto, "xMotivo").AsString();
            retCancNFe.cUF = Leitor.ReadField(TipoCampo::Inteiro, "cUF").AsInteger();
            retCancNFe.chNFe = Leitor.ReadField(TipoCampo::Texto, "chNFe").AsString();
            retCancNFe.dhRecbto = Leitor.ReadField(TipoCampo::DataHora, "dhRecbto").AsDateTime();
            retCancNFe.nProt = Leitor.ReadField(TipoCampo::Texto, "nProt").AsString();
        }

        // A new collection replaces the old one, so events do not pile up over repeated reads;
        // references to earlier items end here.
        procEventoNFe = std::make_unique<TRetEventoNFeCollection>();
        for (int i = 1;; ++i) {
            const std::string event = Leitor.ExtractGroup(1, "procEventoNFe", {}, i);
            if (event.empty()) break;
            TRetEventoNFe& item = procEventoNFe->New().RetEventoNFe;
            // The event is not interpreted: its text is loaded into its own reader for later and
            // also kept whole.
            item.Leitor.setArquivo(event);
            item.XML = event;
        }
        return true;
    } catch (const std::exception&) {
        return false;  // a reader only tells whether it could read
    }
}

}  // namespace qk
