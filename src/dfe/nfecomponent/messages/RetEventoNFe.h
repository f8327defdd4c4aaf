#pragma once
// Reader of an event text: the request part of a processed event ("evento")
// and the authority's answer ("retEnvEvento" or a lone "retEvento") with one
// item per answered event. Used for the event service's answers, for the
// events inside a consultation answer and for events loaded for printing.

#include <cstdint>
#include <string>

#include "dfe/runtime/ObjectList.h"
#include "dfe/nfecomponent/messages/EventoNFe.h"
#include "dfe/runtime/Leitor.h"
#include "dfe/runtime/Signature.h"
#include "dfe/runtime/pcnConversao.h"

namespace qk {

class TRetInfEventoCollectionItem {
public:
    TRetInfEvento RetInfEvento;
};

class TRetInfEventoCollection : public TQkObjectList<TRetInfEventoCollectionItem> {
public:
    TRetInfEventoCollectionItem& AddNew() { return New(); }
    TRetInfEventoCollectionItem& GetItem(int index) { return Items(index); }
};

class TRetEventoNFe {
public:
    TLeitor Leitor;
    std::int64_t idLote = 0;
    std::string versao;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    std::string verAplic;
    int cStat = 0;
    int cOrgao = 0;
    std::string xMotivo;
    TRetInfEventoCollection retEvento;
    TInfEvento InfEvento;
    TSignature Signature;
    std::string XML;  // the event's text, kept by the callers that store it

    // True when an event or an answer was read; never raises.
    bool ReadXml();
};

class TRetEventoNFeCollectionItem {
public:
    TRetEventoNFe RetEventoNFe;
};

class TRetEventoNFeCollection : public TQkObjectList<TRetEventoNFeCollectionItem> {
public:
    TRetEventoNFeCollectionItem& GetItem(int index) { return Items(index); }
};

}  // namespace qk
