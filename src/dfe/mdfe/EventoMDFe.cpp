// The eventoMDFe writer: the common members of the first event, then the
// detail group of its type.

#include "dfe/mdfe/EventoMDFe.h"

#include <cstdio>
#include <exception>

#include "dfe/mdfe/MDFeW.h"
#include "dfe/runtime/CodeTable.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Strings.h"

namespace qk::mdfe {

namespace {

using T = TipoCampo;

// By event code; "000000" is the CT-e authorised notice.
constexpr auto kDescriptions = std::to_array<codes::CodeText>({
    {"110111", "Cancelamento"},
    {"110110", "Carta de Correcao"},
    {"110112", "Encerramento"},
    {"210200", "Confirmacao da Operacao"},
    {"110114", "Inclusao Condutor"},
    {"210210", "Ciencia da Operacao"},
    {"110115", "Inclusao DF-e"},
    {"210220", "Desconhecimento da Operacao"},
    {"110116", "Pagamento Operacao MDF-e"},
    {"210240", "Operacao nao Realizada"},
    {"110117", "Confirmacao Servico Transporte"},
    {"110113", "EPEC"},
    {"110140", "EPEC"},
    {"110118", "Alteracao Pagamento Servico MDFe"},
    {"110160", "Registro Multimodal"},
    {"310112", "Encerramento Fisco"},
    {"310620", "Registro de Passagem"},
    {"510620", "Registro de Passagem BRId"},
    {"610600", "CT-e Autorizado para NF-e"},
    {"610611", "MDF-e Cancelado"},
    {"310611", "MDF-e Cancelado"},
    {"610501", "Registro de Passagem para NF-e Cancelado"},
    {"610610", "MDF-e Autorizado"},
    {"310610", "MDF-e Autorizado"},
    {"610550", "Registro de Passagem para NF-e RFID"},
    {"990900", "Vistoria SUFRAMA"},
    {"610601", "CT-e Cancelado"},
    {"990910", "Confirmacao de Internalizacao da Mercadoria na SUFRAMA"},
    {"000000", "CT-e Autorizado"},
});

// Writes one event into a TGerador it does not own. It keeps references to the generator, the
// event and the version text, so all three must outlive it; GenerateXml uses it as a temporary
// within one statement. The event is not const because Write stores the Id in it.
class EventWriter {
public:
    // `signed`: a signed event read back, whose Id is kept.
    EventWriter(TGerador& g, TInfEvento& e, const std::string& versao, bool isSigned)
        : g_(g), e_(e), versao_(versao), signed_(isSigned) {}

    // Composes the Id, then writes the common fields and the detail group in message order. The
    // eventoMDFe group is left open on purpose: the signature belongs after infEvento but inside
    // eventoMDFe, so GenerateXml adds it and closes the group.
    void Write() {
        g_.WriteGroup("eventoMDFe " + NamespaceAndVersion());
        char seq[16];
        // The precision pads the sequence number to at least two digits: 1 becomes "01" and 12
        // stays "12".
        std::snprintf(seq, sizeof seq, "%.2d", e_.nSeqEvento);
        // "ID", a six-digit event code, the 44 digits of the key and two digits of sequence make 2
        // + 6 + 44 + 2 = 54 characters, the length checked below.
        const std::string composed = "ID" + e_.EventCodeText() + OnlyDigits(e_.chMDFe) + seq;
        // A signature refers to the signed element by its Id, so changing the Id of a signed event
        // would invalidate it. A mismatch with the fields is therefore only reported, and the
        // stored Id is written.
        if (!signed_ || e_.Id.empty())
            e_.Id = composed;
        else if (e_.Id != composed)
            g_.WriteAlert("EP04", "ID", "O Id " + e_.Id + " do evento assinado não corresponde aos seus campos (" +
                                            composed + ")");
        g_.WriteGroup("infEvento Id=\"" + e_.Id + "\"");
        // Catches an Id with a part missing: a type without a code, for example, leaves 48
        // characters instead of 54.
        if (e_.Id.size() < 54) g_.WriteAlert("EP04", "ID", "ID de Evento inválido");
        Common();
        g_.WriteGroup("detEvento versaoEvento=\"" + versao_ + "\"");
        Detail();
        g_.WriteGroup("/detEvento");
        g_.WriteGroup("/infEvento");
    }

private:
    std::string NamespaceAndVersion() const {
        return "xmlns=\"" + std::string(kNamespaceMDFe) + "\" versao=\"" + versao_ + "\"";
    }

    // Writes the fields that every event type shares, in the order of the message. Invalid numbers
    // are still written, with an alert beside them, so the caller gets the full text and learns of
    // the problem from the alert list.
    void Common() {
        g_.WriteField(T::Inteiro, "EP05", "cOrgao", 1, 2, 1, e_.cOrgao());
        g_.WriteField(T::Texto, "EP06", "tpAmb", 1, 1, 1, pcnConversao::TpAmbToStr(e_.tpAmb),
                      "Identificação do Ambiente");
        std::string document = OnlyDigits(e_.CNPJCPF);
        const int series = pcnAuxiliar::ExtractSeriesFromKey(e_.chMDFe);
        // Series 910 to 969 in the key mark an issuer identified by a CPF. A 14-digit document is
        // then a CPF with three digits in front, and dropping those leaves the 11 digits: "000"
        // plus 11 digits becomes those 11 digits, which take the CPF branch below.
        if (document.size() == 14 && series >= 910 && series <= 969) document = document.substr(3, 11);
        if (document.size() == 11) {
            g_.WriteField(T::Texto, "EP07", "CPF", 11, 11, 1, document, "CPF");
            if (!pcnAuxiliar::IsValidCpf(document)) g_.WriteAlert("HP11", "CPF", GeradorMsg::ConteudoInvalido, "CPF");
        } else if (document.size() == 14) {
            g_.WriteField(T::Texto, "EP07", "CNPJ", 14, 14, 1, document, "CNPJ(MF)");
            if (!pcnAuxiliar::IsValidCnpj(document))
                g_.WriteAlert("HP10", "CNPJ", GeradorMsg::ConteudoInvalido, "CNPJ");
        }
        g_.WriteField(T::Texto, "EP08", "chMDFe", 44, 44, 1, e_.chMDFe, "Chave do DFe");
        if (!pcnAuxiliar::IsValidAccessKey(e_.chMDFe)) g_.WriteAlert("EP08", "chMDFe", "Chave de MDFe inválida");
        std::string when = pcnAuxiliar::FormatXmlDateTime(e_.dhEvento);
        // The offset is added only when the version text is exactly "3.00". An offset that came
        // with a read event wins, so its time is written back as it was; otherwise the offset
        // follows from the state of cOrgao() and the event's date.
        if (versao_ == "3.00")
            when += !e_.dhEventoOffset.empty()
                        ? e_.dhEventoOffset
                        : pcnAuxiliar::GetUtcOffsetForUF(pcnAuxiliar::UFCodeToAbbreviation(e_.cOrgao()), e_.dhEvento);
        g_.WriteField(T::Texto, "EP09", "dhEvento", 1, 25, 1, when);
        g_.WriteField(T::Texto, "EP10", "tpEvento", 6, 6, 1, e_.EventCodeText());
        g_.WriteField(T::Inteiro, "EP11", "nSeqEvento", 1, 2, 1, e_.nSeqEvento);
    }

    // Takes the text from the event type, not from detEvento.descEvento, so a description read
    // from a document does not reach the output. The caller supplies the length limits of its
    // group.
    void Description(std::string_view id, int min, int max) {
        g_.WriteField(T::Texto, id, "descEvento", min, max, 1, e_.EventDescription());
    }
    void Protocol(std::string_view id) { g_.WriteField(T::Texto, id, "nProt", 15, 15, 1, e_.detEvento.nProt); }

    // Writes the group that belongs to the event type, reading only the TDetEvento fields which
    // that type needs. A type without a case leaves detEvento empty.
    void Detail() {
        const TDetEvento& d = e_.detEvento;
        // Used as the upper length limit where the limit is simply the type's own description,
        // such as 30 characters for "Confirmacao Servico Transporte".
        const auto describedUpTo = static_cast<int>(e_.EventDescription().size());
        switch (e_.tpEvento) {
            case teCancelamento:
                g_.WriteGroup("evCancMDFe");
                Description("EP02", 5, 12);
                Protocol("EP03");
                g_.WriteField(T::Texto, "EP04", "xJust", 15, 255, 1, d.xJust);
                g_.WriteGroup("/evCancMDFe");
                break;
            case teEncerramento:
                g_.WriteGroup("evEncMDFe");
                Description("EP02", 5, 12);
                Protocol("EP03");
                g_.WriteField(T::Data, "EP04", "dtEnc", 10, 10, 1, d.dtEnc);
                g_.WriteField(T::Inteiro, "EP05", "cUF", 2, 2, 1, d.cUF);
                g_.WriteField(T::Inteiro, "EP06", "cMun", 7, 7, 1, d.cMun);
                g_.WriteGroup("/evEncMDFe");
                break;
            case teInclusaoCondutor:
                // The one detail group here that carries no protocol number.
                g_.WriteGroup("evIncCondutorMDFe");
                Description("EP02", 5, 17);
                g_.WriteGroup("condutor");
                g_.WriteField(T::Texto, "EP04", "xNome", 1, 60, 1, d.xNome);
                g_.WriteField(T::Texto, "EP05", "CPF", 11, 11, 1, d.CPF);
                g_.WriteGroup("/condutor");
                g_.WriteGroup("/evIncCondutorMDFe");
                break;
            case teEvento110115:
                g_.WriteGroup("evIncDFeMDFe");
                Description("HP02", 5, 13);
                Protocol("HP03");
                g_.WriteField(T::Inteiro, "HP04", "cMunCarrega", 7, 7, 1, d.cMunCarrega);
                g_.WriteField(T::Texto, "HP05", "xMunCarrega", 2, 60, 1, d.xMunCarrega);
                for (int i = 0; i < d.infDoc.Count(); ++i) {
                    const TInfDocEventoItem& doc = d.infDoc.Items(i);
                    g_.WriteGroup("infDoc");
                    g_.WriteField(T::Inteiro, "HP07", "cMunDescarga", 7, 7, 1, doc.cMunDescarga);
                    g_.WriteField(T::Texto, "HP08", "xMunDescarga", 2, 60, 1, doc.xMunDescarga);
                    g_.WriteField(T::Texto, "HP09", "chNFe", 44, 44, 1, doc.chNFe);
                    g_.WriteGroup("/infDoc");
                }
                g_.WriteGroup("/evIncDFeMDFe");
                break;
            case teEvento110116:
                g_.WriteGroup("evPagtoOperMDFe");
                Description("HP02", 5, 24);
                Protocol("HP03");
                g_.WriteGroup("infViagens", "#");
                g_.WriteField(T::Inteiro, "#", "qtdViagens", 5, 5, 1, d.infViagens.qtdViagens);
                g_.WriteField(T::Inteiro, "#", "nroViagem", 5, 5, 1, d.infViagens.nroViagem);
                g_.WriteGroup("/infViagens");
                // Every payment row is written for this event, whereas the payment change below
                // writes just the first one.
                for (int i = 0; i < d.infPag.Count(); ++i) WriteInfPagGroup(g_, d.infPag.Items(i), false);
                g_.WriteGroup("/evPagtoOperMDFe");
                break;
            case teEvento110117:
                g_.WriteGroup("evConfirmaServMDFe");
                Description("HP02", 5, describedUpTo);
                Protocol("HP03");
                g_.WriteGroup("/evConfirmaServMDFe");
                break;
            case teEvento110118:
                g_.WriteGroup("evAlteracaoPagtoServMDFe");
                Description("HP02", 5, describedUpTo);
                Protocol("HP03");
                // The count is tested first because Items(0) needs a row to exist.
                if (d.infPag.Count() > 0) WriteInfPagGroup(g_, d.infPag.Items(0), false);
                g_.WriteGroup("/evAlteracaoPagtoServMDFe");
                break;
            default:
                break;
        }
    }

    TGerador& g_;
    TInfEvento& e_;
    const std::string& versao_;
    bool signed_;
};

}  // namespace

std::string EventCodeOf(TpcnTipoEvento type) {
    // The conversion reports a type it cannot map by throwing; turning that into an empty string
    // lets callers build texts without handling exceptions.
    try {
        return pcnConversao::TpEventoToStr(type);
    } catch (const std::exception&) {
        return {};
    }
}

std::string EventDescriptionOf(TpcnTipoEvento type) {
    // Goes from type to code to text, so a type without a code is looked up with an empty string,
    // which matches no entry in the table.
    return std::string(codes::DescriptionOfCode(kDescriptions, EventCodeOf(type)));
}

int TInfEvento::cOrgao() const {
    if (cOrgao_ != 0) return cOrgao_;
    // The length and digit tests come before std::stoi, which throws on text that is not a number.
    // A key starting with "35" gives 35.
    if (chMDFe.size() < 2 || !pcnAuxiliar::IsNumeric(chMDFe.substr(0, 2))) return 0;
    return std::stoi(chMDFe.substr(0, 2));
}

// Starts from an empty text and alert list, so it can be called repeatedly. Only the first event
// is written, however many the list holds.
bool TEventoMDFe::GenerateXml() {
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ListaDeAlertas.clear();
    // Here false comes with an empty alert list, so a caller cannot rely on finding an alert after
    // every failure.
    if (Evento.Count() == 0) return false;
    TInfEventoCollectionItem& first = Evento.Items(0);
    // A signature value marks the event as signed and makes the writer keep its Id.
    EventWriter(Gerador, first.InfEvento, versao, !first.signature.SignatureValue.empty()).Write();
    if (!first.signature.URI.empty()) {
        // The signature is produced by its own generator, so the indentation setting is handed
        // over to make both parts look alike.
        first.signature.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
        first.signature.GenerateXml();
        // Inserted as raw text because it is already finished markup.
        Gerador.WriteRawText(first.signature.Gerador.ArquivoFormatoXML);
    }
    Gerador.WriteGroup("/eventoMDFe");
    return Gerador.ListaDeAlertas.empty();
}

}  // namespace qk::mdfe
