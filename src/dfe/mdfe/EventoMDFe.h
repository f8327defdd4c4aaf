#pragma once
// The manifest's events (cancellation, closing, a driver's or a document's
// inclusion, payments and the service's confirmation): each event with its
// detail and, once answered, the authority's answer to it. The event list
// writes the eventoMDFe message of its first event.

#include <cstdint>
#include <string>

#include "dfe/mdfe/MDFe.h"
#include "dfe/runtime/ObjectList.h"
#include "dfe/runtime/Gerador.h"
#include "dfe/runtime/Signature.h"
#include "dfe/runtime/pcnConversao.h"
#include "platform/text/DateTime.h"

namespace qk::mdfe {

// The six-digit code of an event type; "" when the type has none.
std::string EventCodeOf(TpcnTipoEvento type);
// The description an event type is written with; "" for a type without one.
std::string EventDescriptionOf(TpcnTipoEvento type);

class TInfDocEventoItem {
public:
    int cMunDescarga = 0;
    std::string xMunDescarga;
    std::string chNFe;
};

class TInfDocEventoCollection : public TQkObjectList<TInfDocEventoItem> {};

class TInfViagens {
public:
    int qtdViagens = 0;
    int nroViagem = 0;
};

class TDetEvento {
public:
    std::string descEvento;  // as read; the writer writes the type's own
    std::string nProt;
    DateTime dtEnc;
    int cUF = 0;
    int cMun = 0;
    std::string xJust;
    std::string xNome;
    std::string CPF;
    int cMunCarrega = 0;
    std::string xMunCarrega;
    TInfDocEventoCollection infDoc;
    TInfViagens infViagens;
    TinfPagCollection infPag;
};

class TInfEvento {
public:
    std::string Id;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    std::string CNPJCPF;
    std::string chMDFe;
    DateTime dhEvento;
    std::string dhEventoOffset;  // as read; empty: the state's of cOrgao
    TpcnTipoEvento tpEvento = teNaoMapeado;
    int nSeqEvento = 0;
    std::string versaoEvento;
    TDetEvento detEvento;

    // The stored code, else the key's state code (0 when not digits).
    int cOrgao() const;
    void setCOrgao(int value) { cOrgao_ = value; }
    std::string EventCodeText() const { return EventCodeOf(tpEvento); }
    std::string EventDescription() const { return EventDescriptionOf(tpEvento); }

private:
    int cOrgao_ = 0;
};

// The authority's answer to one event.
class TRetInfEvento {
public:
    std::string Id;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    std::string verAplic;
    int cOrgao = 0;
    int cStat = 0;
    std::string xMotivo;
    std::string chMDFe;
    TpcnTipoEvento tpEvento = teNaoMapeado;
    std::string xEvento;
    int nSeqEvento = 0;
    DateTime dhRegEvento;
    std::string nProt;
    std::string XML;  // the answer's infEvento; the processed event once filed
    std::string NomeArquivo;
};

class TInfEventoCollectionItem {
public:
    TInfEvento InfEvento;
    TRetInfEvento RetInfEvento;
    TSignature signature;
    std::string XML;  // the event's text when loaded
};

class TInfEventoCollection : public TQkObjectList<TInfEventoCollectionItem> {
public:
    TInfEventoCollectionItem& AddNew() { return New(); }
};

class TEventoMDFe {
public:
    TGerador Gerador;
    std::int64_t idLote = 0;
    TInfEventoCollection Evento;
    std::string versao = "3.00";

    // Writes eventoMDFe for the first event into Gerador.ArquivoFormatoXML and
    // stores its Id; true when no alert was raised.
    bool GenerateXml();
    // Appends the event of an eventoMDFe or a procEventoMDFe text: the event
    // as sent, its signature and, when the text has it, the authority's
    // answer. False, with nothing appended, for a text without an event.
    bool LoadFromString(const std::string& xml);
    // As LoadFromString, from a file; a file without an event is refused
    // with a message naming it.
    void LoadFromFile(const std::string& path);
};

}  // namespace qk::mdfe
