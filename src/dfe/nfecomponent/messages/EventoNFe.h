#pragma once
// The NF-e events (cancellation, correction letter, the recipient's
// manifestations, EPEC and the others): each event of a batch with its
// detail and, once answered, the authority's answer to it. The batch writes
// the envEvento request and loads an event back from its XML.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dfe/runtime/ObjectList.h"
#include "dfe/nfe/pcnConversaoNFe.h"
#include "dfe/runtime/RetInfEvento.h"
#include "dfe/runtime/Gerador.h"
#include "dfe/runtime/Signature.h"
#include "dfe/runtime/pcnConversao.h"
#include "platform/text/DateTime.h"
#include "platform/text/Money.h"

namespace qk {

// The fixed text of the correction letter's usage condition.
extern const std::string_view kCCeUsageConditions;
// The fixed usage condition of an interested party allowed to pass the
// download on (tpAutorizacao 1).
extern const std::string_view kAtorInteressadoUsageConditions;

// The description an event type is written with; empty for a type without one.
std::string EventDescription(TpcnTipoEvento type);

// The recipient of an EPEC.
class TDestinatario {
public:
    std::string UF;
    std::string CNPJCPF;
    std::string idEstrangeiro;
    std::string IE;
};

struct TItemPedido {
    int numItem = 0;
    Money qtdeItem;
};

struct TAutXML {
    std::string CNPJCPF;
};

class TDetEvento {
public:
    std::string descEvento;
    std::string xCorrecao;
    const std::string& xCondUso() const { return xCondUso_; }
    // An empty value stores the correction letter's fixed text.
    void SetUsageConditions(const std::string& value);
    std::string nProt;
    std::string xJust;
    int cOrgaoAutor = 0;
    TpcnTipoAutor tpAutor = tpAutor1;
    std::string verAplic;
    DateTime dhEmi;
    TpcnTipoNFe tpNF = tpNF1;
    std::string IE;
    TDestinatario dest;
    Money vNF;
    Money vICMS;
    Money vST;
    std::vector<TItemPedido> itemPedido;
    std::string idPedidoCancelado;
    std::string chNFeRef;
    DateTime dhEntrega;
    std::string nDoc;
    std::string xNome;
    double latGPS = 0;
    double longGPS = 0;
    std::string hashComprovante;
    DateTime dhHashComprovante;
    std::string nProtEvento;
    std::vector<TAutXML> autXML;
    TpcnTpAutorizacao tpAutorizacao = tpAutorizacao0;

private:
    std::string xCondUso_;
};

class TInfEvento {
public:
    std::string Id;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    std::string CNPJ;  // the author's CNPJ or CPF
    int cOrgao = 0;
    std::string chNFe;
    DateTime dhEvento;
    TpcnTipoEvento tpEvento = teNaoMapeado;
    int nSeqEvento = 0;
    std::string versaoEvento;
    TDetEvento detEvento;

    // cOrgao, else the key's state code (0 when the key does not start with digits).
    int GetOrgaoCode() const;
    std::string GetEventTypeCode() const;
    std::string GetEventDescription() const;
};


class TInfEventoCollectionItem {
public:
    TInfEvento InfEvento;
    TSignature Signature;
    TRetInfEvento RetInfEvento;
    std::string XML;  // the event's text when loaded
};

class TInfEventoCollection : public TQkObjectList<TInfEventoCollectionItem> {
public:
    TInfEventoCollectionItem& AddNew() { return New(); }
    TInfEventoCollectionItem& GetItem(int index) { return Items(index); }
};

class TEventoNFe {
public:
    TGerador Gerador;
    std::int64_t idLote = 0;
    TInfEventoCollection Evento;
    std::string Versao;

    // Writes envEvento into Gerador.ArquivoFormatoXML; true when no alert was
    // raised. Each event's Id is computed and stored on the way.
    bool GenerateXml();
    // Appends one event read from an evento, a procEventoNFe or an answer;
    // the reader's result.
    bool LoadFromString(const std::string& xml);
};

}  // namespace qk
