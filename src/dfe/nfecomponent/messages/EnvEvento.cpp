// The envEvento writer of TEventoNFe: one "evento" per item, each with the
// common members and the elements of its own type.

#include "dfe/runtime/ConsStatServ.h"
#include "dfe/nfecomponent/messages/EventoNFe.h"
#include "dfe/nfecomponent/messages/NFeNamespace.h"
#include "dfe/runtime/pcnAuxiliar.h"
#include "platform/text/Strings.h"

namespace qk {

namespace {

using T = TipoCampo;

// The fiscal date-time with the UTC offset of the state of that IBGE code.
std::string DateTimeOfState(const DateTime& when, int ufCode) {
    // The state decides because one instant has different offsets across Brazil; the date is
    // passed too, since daylight saving time can change the offset. A date-time of 19 characters
    // plus an offset of 6, such as -03:00, gives the 25 that fields like dhEntrega demand.
    return pcnAuxiliar::FormatXmlDateTime(when) +
           pcnAuxiliar::GetUtcOffsetForUF(pcnAuxiliar::UFCodeToAbbreviation(ufCode), when);
}

// 11 digits as CPF, 14 as CNPJ, each checked; any other length writes nothing.
void WriteDocument(TGerador& g, std::string_view cnpjId, std::string_view cpfId, const std::string& digits) {
    // The length alone picks the tag, so the caller must strip punctuation first: a CPF with its
    // two dots and dash has 14 characters and would be taken for a CNPJ.
    if (digits.size() == 11) {
        g.WriteField(T::Texto, cpfId, "CPF", 11, 11, 1, digits, "CPF");
        if (!pcnAuxiliar::IsValidCpf(digits)) g.WriteAlert(cpfId, "CPF", GeradorMsg::ConteudoInvalido, "CPF");
    } else if (digits.size() == 14) {
        g.WriteField(T::Texto, cnpjId, "CNPJ", 14, 14, 1, digits, "CNPJ");
        if (!pcnAuxiliar::IsValidCnpj(digits)) g.WriteAlert(cnpjId, "CNPJ", GeradorMsg::ConteudoInvalido, "CNPJ");
    }
}

// The author of these four is the recipient, not the issuer, so the issuer's series in the key
// says nothing about the author's kind of document.
bool IsManifestation(TpcnTipoEvento type) {
    return type == teManifDestConfirmacao || type == teManifDestCiencia || type == teManifDestDesconhecimento ||
           type == teManifDestOperNaoRealizada;
}

// The author: the event's CNPJ, else the key's document field; a CPF
// issuer's key (series 910 to 969) holds the CPF behind three zeros, except
// for the recipient's manifestations.
std::string AuthorDocument(const TInfEvento& event) {
    std::string document = OnlyDigits(event.CNPJ);
    if (document.empty()) {
        const std::string key = OnlyDigits(event.chNFe);
        // Digits 7 to 20 of the key are the issuer's document, after two of state code and four of
        // year and month. A key with fewer than 20 digits leaves the document empty, and
        // WriteDocument then writes nothing.
        if (key.size() >= 20) document = key.substr(6, 14);
    }
    const int series = pcnAuxiliar::ExtractSeriesFromKey(event.chNFe);
    // The key stores such a CPF as 000 plus 11 digits, so dropping three characters makes
    // WriteDocument choose the CPF tag. Series 909 and 970 lie just outside and keep all 14.
    if (document.size() == 14 && series >= 910 && series <= 969 && !IsManifestation(event.tpEvento))
        document = document.substr(3);
    return document;
}

// Shared opening of the EPEC, proof of delivery, its cancellation and interested party events. The
// cancellation by substitution writes these members itself because it uses other field identifiers
// and a fixed author type.
void WriteAuthorGroup(TGerador& g, const TDetEvento& det) {
    g.WriteField(T::Inteiro, "P20", "cOrgaoAutor", 1, 2, 1, det.cOrgaoAutor, "Código do Órgão do Autor");
    g.WriteField(T::Texto, "P21", "tpAutor", 1, 1, 1, pcnConversao::TpAutorToStr(det.tpAutor), "Tipo do Autor");
    g.WriteField(T::Texto, "P22", "verAplic", 1, 20, 1, det.verAplic, "Versão do Aplicativo do Autor");
}

// The place of the totals depends on the model read from the key: for 55 they stand inside dest
// along with IE and vST; for any other model they follow dest, which may be absent, and neither IE
// nor vST is written.
void WriteEPECRecipient(TGerador& g, const TInfEvento& event) {
    const TDetEvento& det = event.detEvento;
    const TDestinatario& dest = det.dest;
    const std::string model = pcnAuxiliar::ExtractModelFromKey(OnlyDigits(event.chNFe));
    const bool foreign = !dest.idEstrangeiro.empty() || dest.UF == "EX";
    // Shared by both layouts so that they pick the identifier alike. Either an idEstrangeiro or
    // the state EX makes the recipient foreign, and CNPJCPF is then ignored.
    auto writeIdentifier = [&] {
        if (foreign)
            g.WriteField(T::Texto, "P30", "idEstrangeiro", 5, 20, 1, dest.idEstrangeiro, "Identificação do Estrangeiro");
        else
            WriteDocument(g, "P28", "P29", OnlyDigits(dest.CNPJCPF));
    };
    if (model == "55") {
        g.WriteGroup("dest");
        g.WriteField(T::Texto, "P27", "UF", 2, 2, 1, dest.UF, "UF do destinatário");
        writeIdentifier();
        g.WriteField(T::Texto, "P31", "IE", 2, 14, 0, dest.IE, "IE do destinatário");
        g.WriteField(T::Dec2, "P32", "vNF", 1, 15, 1, det.vNF, "Valor total da NF-e");
        g.WriteField(T::Dec2, "P33", "vICMS", 1, 15, 1, det.vICMS, "Valor total do ICMS");
        g.WriteField(T::Dec2, "P34", "vST", 1, 15, 1, det.vST, "Valor total do ICMS ST");
        g.WriteGroup("/dest");
        return;
    }
    // Outside model 55 the recipient is optional: dest needs a UF and an identifier, so a CPF
    // without a UF is left out while the totals below still go out.
    if (!dest.UF.empty() && (!dest.CNPJCPF.empty() || !dest.idEstrangeiro.empty())) {
        g.WriteGroup("dest");
        g.WriteField(T::Texto, "P27", "UF", 2, 2, 1, dest.UF, "UF do destinatário");
        writeIdentifier();
        g.WriteGroup("/dest");
    }
    g.WriteField(T::Dec2, "P32", "vNF", 1, 15, 1, det.vNF, "Valor total da NFC-e");
    g.WriteField(T::Dec2, "P33", "vICMS", 1, 15, 1, det.vICMS, "Valor total do ICMS");
}

// The elements of the event's own type, after descEvento.
void WriteTypeDetail(TGerador& g, const TInfEvento& event) {
    const TDetEvento& det = event.detEvento;
    switch (event.tpEvento) {
        case teCCe:
            g.WriteField(T::Texto, "HP20", "xCorrecao", 15, 1000, 1, det.xCorrecao, "Correção");
            // xCondUso() starts out empty and gets its text through SetUsageConditions, so a
            // correction letter needs that call, even with an empty value, before the XML is
            // written.
            g.WriteField(T::Texto, "HP20a", "xCondUso", 1, 5000, 1, det.xCondUso(), "Condições de uso");
            break;
        case teCancelamento:
            g.WriteField(T::Texto, "HP20", "nProt", 15, 15, 1, det.nProt, "Protocolo");
            g.WriteField(T::Texto, "HP21", "xJust", 15, 255, 1, det.xJust, "Justificativa");
            break;
        case teManifDestOperNaoRealizada:
            g.WriteField(T::Texto, "HP21", "xJust", 15, 255, 1, det.xJust, "Justificativa");
            break;
        case teEPECNFe:
            WriteAuthorGroup(g, det);
            // The offset comes from cOrgaoAutor, not from the key or the recipient, so that field
            // must be set for the date as well as for its own element.
            g.WriteField(T::Texto, "P23", "dhEmi", 1, 50, 1, DateTimeOfState(det.dhEmi, det.cOrgaoAutor),
                         "Data de emissão");
            g.WriteField(T::Texto, "P24", "tpNF", 1, 1, 1, pcnConversao::TpNFToStr(det.tpNF), "Tipo de Operação");
            g.WriteField(T::Texto, "P25", "IE", 2, 14, 1, det.IE, "IE do emitente");
            WriteEPECRecipient(g, event);
            break;
        case tePedProrrog1:
        case tePedProrrog2:
            g.WriteField(T::Texto, "P19", "nProt", 15, 15, 1, det.nProt, "Protocolo");
            for (const TItemPedido& item : det.itemPedido) {
                g.WriteGroup("itemPedido numItem=\"" + std::to_string(item.numItem) + "\"");
                g.WriteField(T::Dec2, "P22", "qtdeItem", 1, 15, 1, item.qtdeItem, "Quantidade do item");
                g.WriteGroup("/itemPedido");
            }
            break;
        case teCanPedProrrog1:
        case teCanPedProrrog2:
            g.WriteField(T::Texto, "P19", "idPedidoCancelado", 54, 54, 1, det.idPedidoCancelado, "Pedido cancelado");
            g.WriteField(T::Texto, "P20", "nProt", 15, 15, 1, det.nProt, "Protocolo");
            break;
        case teCancelamentoPorSubstituicao:
            g.WriteField(T::Inteiro, "HP20", "cOrgaoAutor", 1, 2, 1, det.cOrgaoAutor, "Código do Órgão do Autor");
            // The author type is the constant 1 here; det.tpAutor is not consulted.
            g.WriteField(T::Inteiro, "HP21", "tpAutor", 1, 1, 1, 1, "Tipo do Autor");
            g.WriteField(T::Texto, "HP22", "verAplic", 1, 20, 1, det.verAplic, "Versão do Aplicativo do Autor");
            g.WriteField(T::Texto, "HP23", "nProt", 15, 15, 1, det.nProt, "Protocolo");
            g.WriteField(T::Texto, "HP30", "xJust", 15, 255, 1, det.xJust, "Justificativa");
            g.WriteField(T::Texto, "HP31", "chNFeRef", 44, 44, 1, det.chNFeRef, "Chave da NF-e substituta");
            if (!pcnAuxiliar::IsValidAccessKey(det.chNFeRef))
                g.WriteAlert("HP31", "chNFeRef", "Chave de NFe Refenciada inválida");
            break;
        case teComprEntregaNFe:
            WriteAuthorGroup(g, det);
            g.WriteField(T::Texto, "P30", "dhEntrega", 25, 25, 1, DateTimeOfState(det.dhEntrega, det.cOrgaoAutor),
                         "Data da entrega");
            g.WriteField(T::Texto, "P31", "nDoc", 2, 20, 1, det.nDoc, "Documento de quem recebeu");
            g.WriteField(T::Texto, "P32", "xNome", 2, 60, 1, det.xNome, "Nome de quem recebeu");
            g.WriteField(T::Dec6, "P33", "latGPS", 1, 10, 0, det.latGPS, "Latitude");
            g.WriteField(T::Dec6, "P34", "longGPS", 1, 11, 0, det.longGPS, "Longitude");
            g.WriteField(T::Texto, "P35", "hashComprovante", 28, 28, 1, det.hashComprovante, "Hash do comprovante");
            g.WriteField(T::Texto, "P36", "dhHashComprovante", 25, 25, 1,
                         DateTimeOfState(det.dhHashComprovante, det.cOrgaoAutor), "Data do hash");
            break;
        case teCancComprEntregaNFe:
            WriteAuthorGroup(g, det);
            g.WriteField(T::Texto, "P23", "nProtEvento", 15, 15, 1, det.nProtEvento, "Protocolo do evento");
            break;
        case teAtorInteressadoNFe:
            WriteAuthorGroup(g, det);
            for (const TAutXML& item : det.autXML) {
                g.WriteGroup("autXML");
                g.WriteCNPJCPFField("P24", "P25", item.CNPJCPF, true);
                g.WriteGroup("/autXML");
            }
            g.WriteField(T::Texto, "P26", "tpAutorizacao", 1, 1, 1, pcnConversaoNFe::TpAutorizacaoToStr(det.tpAutorizacao),
                         "Tipo de autorização");
            // Only authorization 1 lets the carrier pass access on, so only then does the
            // statement go out; its text is the constant, not det.xCondUso().
            if (det.tpAutorizacao == tpAutorizacao1)
                g.WriteField(T::Texto, "P27", "xCondUso", 1, 255, 1, kAtorInteressadoUsageConditions,
                             "Condições de uso");
            break;
        // Types such as teManifDestCiencia have no elements of their own and end up with
        // descEvento alone.
        default: break;
    }
}

}  // namespace

// Each event goes through the same order: Id, common members, type detail, signature. The alerts
// of all events land in one list, so one bad event makes the result false for the batch, though
// the whole XML is written. A batch without events yields just the envelope and idLote.
bool TEventoNFe::GenerateXml() {
    OpenMessage(Gerador, MessageRootTag("envEvento", NFeNamespaceAttribute(), Versao));
    Gerador.WriteField(T::Inteiro64, "HP03", "idLote", 1, 15, 1, idLote, "Identificação do lote");
    for (int i = 0; i < Evento.Count(); ++i) {
        TInfEventoCollectionItem& item = Evento.GetItem(i);
        TInfEvento& event = item.InfEvento;
        const std::string code = event.GetEventTypeCode();
        const std::string sequence = event.nSeqEvento < 10 ? "0" + std::to_string(event.nSeqEvento)
                                                           : std::to_string(event.nSeqEvento);
        // Computed before infEvento opens, since it is an attribute there: 2 letters, 6 digits of
        // type code, 44 of key and 2 of sequence make 54, which is why sequence 1 becomes 01. As
        // event is a reference, the Id stays in the item.
        event.Id = "ID" + code + OnlyDigits(event.chNFe) + sequence;

        Gerador.WriteGroup(MessageRootTag("evento", NFeNamespaceAttribute(), Versao));
        Gerador.WriteGroup("infEvento Id=\"" + event.Id + "\"");
        if (event.Id.size() < 54) Gerador.WriteAlert("HP07", "ID", "ID de Evento inválido");
        const int orgao = event.GetOrgaoCode();
        Gerador.WriteField(T::Inteiro, "HP08", "cOrgao", 1, 2, 1, orgao, "Código do órgão de recepção do Evento");
        WriteTpAmb(Gerador, "HP09", event.tpAmb);
        WriteDocument(Gerador, "HP10", "HP11", AuthorDocument(event));
        Gerador.WriteField(T::Texto, "HP12", "chNFe", 44, 44, 1, event.chNFe, "Chave de Acesso da NF-e vinculada");
        if (!pcnAuxiliar::IsValidAccessKey(event.chNFe)) Gerador.WriteAlert("HP12", "chNFe", "Chave de NFe inválida");
        Gerador.WriteField(T::Texto, "HP13", "dhEvento", 1, 50, 1, DateTimeOfState(event.dhEvento, orgao),
                           "Data e Hora do Evento");
        Gerador.WriteField(T::Inteiro, "HP14", "tpEvento", 6, 6, 1, code, "Tipo do Evento");
        Gerador.WriteField(T::Inteiro, "HP15", "nSeqEvento", 1, 2, 1, event.nSeqEvento, "Sequencial do Evento");
        // verEvento, detEvento and evento all carry the batch's Versao; event.versaoEvento is not
        // used for writing.
        Gerador.WriteField(T::Texto, "HP16", "verEvento", 1, 4, 1, Versao, "Versão do Evento");
        Gerador.WriteGroup("detEvento versao=\"" + Versao + "\"");
        Gerador.WriteField(T::Texto, "HP19", "descEvento", 4, 60, 1, event.GetEventDescription(), "Evento");
        WriteTypeDetail(Gerador, event);
        Gerador.WriteGroup("/detEvento");
        Gerador.WriteGroup("/infEvento");
        // The signature is built by its own generator, which needs the same indentation setting,
        // then pasted as raw text after infEvento and inside evento. With an empty URI the event
        // goes out unsigned.
        if (!item.Signature.URI.empty()) {
            item.Signature.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
            item.Signature.GenerateXml();
            Gerador.WriteRawText(item.Signature.Gerador.ArquivoFormatoXML);
        }
        Gerador.WriteGroup("/evento");
    }
    Gerador.WriteGroup("/envEvento");
    return Gerador.ListaDeAlertas.empty();
}

}  // namespace qk
