/*
 * Supplies what surrounds the event writer: the fixed legal texts, the descriptions of the event
 * types and the way back from XML to an event. The accessors of TInfEvento derive the receiving
 * body's code, the type code and the description from stored fields; the writer draws on all
 * three, the loader on the first. LoadFromString lets TRetEventoNFe parse the text and copies the
 * outcome into a new item of the batch.
 */
#include "dfe/nfecomponent/messages/EventoNFe.h"

#include <array>

#include "dfe/nfecomponent/messages/RetEventoNFe.h"
#include "dfe/runtime/CodeTable.h"
#include "platform/text/Format.h"

namespace qk {

// Default of SetUsageConditions, spelled without accents. The extern declaration in the header
// gives this const external linkage, so the include must stay.
const std::string_view kCCeUsageConditions =
    "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de 1970 e "
    "pode ser utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, desde que o erro nao "
    "esteja relacionado com: I - as variaveis que determinam o valor do imposto tais como: base de calculo, "
    "aliquota, diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a correcao de dados "
    "cadastrais que implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida.";

// The writer gives this text a field of at most 255 characters.
const std::string_view kAtorInteressadoUsageConditions =
    "O emitente ou destinatário da NF-e, declara que permite o transportador declarado no campo CNPJ/CPF deste "
    "evento a autorizar os transportadores subcontratados ou redespachados a terem acesso ao download da NF-e";

namespace {

// Texts may repeat: teEPEC and teEPECNFe are both EPEC, so the table works from type to text and
// not back.
struct DescriptionRow {
    TpcnTipoEvento value;
    std::string_view description;
};

// The types without a row have no description.
constexpr auto kDescriptions = std::to_array<DescriptionRow>({
    {teCCe, "Carta de Correcao"},
    {teCancelamento, "Cancelamento"},
    {teManifDestConfirmacao, "Confirmacao da Operacao"},
    {teManifDestCiencia, "Ciencia da Operacao"},
    {teManifDestDesconhecimento, "Desconhecimento da Operacao"},
    {teManifDestOperNaoRealizada, "Operacao nao Realizada"},
    {teEncerramento, "Encerramento"},
    {teEPEC, "EPEC"},
    {teInclusaoCondutor, "Inclusao Condutor"},
    {teMultiModal, "Registro Multimodal"},
    {teRegistroPassagem, "Registro de Passagem"},
    {teRegistroPassagemBRId, "Registro de Passagem BRId"},
    {teEPECNFe, "EPEC"},
    {teRegistroCTe, "CT-e Autorizado para NF-e"},
    {teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado"},
    {teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID"},
    {teCTeCancelado, "CT-e Cancelado"},
    {teMDFeCancelado, "MDF-e Cancelado"},
    {teVistoriaSuframa, "Vistoria SUFRAMA"},
    {tePedProrrog1, "Pedido de Prorrogacao"},
    {tePedProrrog2, "Pedido de Prorrogacao"},
    {teCanPedProrrog1, "Cancelamento de Pedido de Prorrogacao"},
    {teCanPedProrrog2, "Cancelamento de Pedido de Prorrogacao"},
    {teEventoFiscoPP1, "Evento Fisco"},
    {teEventoFiscoPP2, "Evento Fisco"},
    {teEventoFiscoCPP1, "Evento Fisco"},
    {teEventoFiscoCPP2, "Evento Fisco"},
    {teRegistroPassagemNFe, "Registro de Passagem NF-e"},
    {teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA"},
    {teCTeAutorizado, "CT-e Autorizado"},
    {teMDFeAutorizado, "MDF-e Autorizado"},
    {teMDFeAutorizado2, "MDF-e Autorizado"},
    {teMDFeCancelado2, "MDF-e Cancelado"},
    {teCancelamentoPorSubstituicao, "Cancelamento por substituicao"},
    {teEvento110180, "Comprovante de Entrega do CT-e"},
    {teComprEntregaNFe, "Comprovante de Entrega da NF-e"},
    {teCancComprEntregaNFe, "Cancelamento Comprovante de Entrega da NF-e"},
    {teAtorInteressadoNFe, "Ator interessado na NF-e"},
});

}  // namespace

std::string EventDescription(TpcnTipoEvento type) { return codes::DescriptionOf(type, kDescriptions); }

void TDetEvento::SetUsageConditions(const std::string& value) {
    xCondUso_ = value.empty() ? std::string(kCCeUsageConditions) : value;
}

int TInfEvento::GetOrgaoCode() const {
    // Zero means not set. A key starting with 35 then gives 35; an empty key gives an empty
    // substring, which does not parse, and so 0.
    if (cOrgao != 0) return cOrgao;
    std::int64_t code = 0;
    return TryParseInt(chNFe.substr(0, 2), code) ? static_cast<int>(code) : 0;
}

std::string TInfEvento::GetEventTypeCode() const { return pcnConversao::TpEventoToStr(tpEvento); }

std::string TInfEvento::GetEventDescription() const { return EventDescription(tpEvento); }

bool TEventoNFe::LoadFromString(const std::string& xml) {
    TRetEventoNFe reader;
    reader.Leitor.setArquivo(xml);
    const bool result = reader.ReadXml();

    // The item is appended whatever the reader returned, so after false the batch still holds one
    // more item, with the text in XML and whatever was read.
    TInfEventoCollectionItem& item = Evento.AddNew();
    item.XML = xml;
    TInfEvento& event = item.InfEvento;
    const TInfEvento& read = reader.InfEvento;
    // The reader is local, so all that should outlive the call is copied here; a new TInfEvento
    // field needs its own line.
    event.Id = read.Id;
    // Stores the resolved code, so an XML without cOrgao gets the state of its key.
    event.cOrgao = read.GetOrgaoCode();
    event.tpAmb = read.tpAmb;
    event.CNPJ = read.CNPJ;
    event.chNFe = read.chNFe;
    event.dhEvento = read.dhEvento;
    event.tpEvento = read.tpEvento;
    event.nSeqEvento = read.nSeqEvento;
    event.versaoEvento = read.versaoEvento;
    // The whole detail, the recipient and every interested party included.
    event.detEvento = read.detEvento;
    item.Signature.Assign(reader.Signature);

    // Only the first answer is kept; without one, RetInfEvento stays at its defaults.
    if (reader.retEvento.Count() > 0) item.RetInfEvento = reader.retEvento.GetItem(0).RetInfEvento;
    return result;
}

}  // namespace qk
