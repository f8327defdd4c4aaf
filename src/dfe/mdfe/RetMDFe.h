#pragma once
// Readers of the authority's MDF-e answers: the batch receipt (retEnviMDFe),
// the event answer and the processed event (retEventoMDFe, procEventoMDFe),
// the consult answer (retConsSitMDFe, which the synchronous reception reads
// too) and the open-manifest list (retConsMDFeNaoEnc). The caller puts the
// text in Leitor; ReadXml answers false when the root is missing or the text
// cannot be read.

#include <memory>
#include <string>

#include "dfe/mdfe/EventoMDFe.h"
#include "dfe/mdfe/ProcMDFe.h"
#include "dfe/runtime/ObjectList.h"
#include "dfe/runtime/Leitor.h"
#include "dfe/runtime/RetAnswer.h"
#include "dfe/runtime/Signature.h"
#include "dfe/runtime/pcnConversao.h"
#include "platform/text/DateTime.h"

namespace qk::mdfe {

class TInfREC {
public:
    std::string nRec;
    DateTime dhRecbto;
    int tMed = 0;
};

class TretEnvMDFe : public TRetAnswer {
public:
    TLeitor Leitor;
    TInfREC infRec;

    bool ReadXml();
};

class TRetInfEventoCollectionItem {
public:
    TRetInfEvento RetInfEvento;
};
class TRetInfEventoCollection : public TQkObjectList<TRetInfEventoCollectionItem> {};

class TRetEventoMDFe {
public:
    TLeitor Leitor;
    std::string versao;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    int cStat = 0;
    std::string xMotivo;
    TRetInfEventoCollection retEvento;
    TInfEvento InfEvento;  // the event as sent, from a procEventoMDFe
    std::string XML;
    TSignature signature;

    // Appends to retEvento and to the event's lists; true for a
    // procEventoMDFe or an answer.
    bool ReadXml();
};

class TRetEventoMDFeCollectionItem {
public:
    TRetEventoMDFe RetEventoMDFe;
};
class TRetEventoMDFeCollection : public TQkObjectList<TRetEventoMDFeCollectionItem> {};

class TRetConsSitMDFe : public TRetAnswer {
public:
    TLeitor Leitor;
    std::string chMDFe;
    TProcMDFe protMDFe;
    std::unique_ptr<TRetEventoMDFeCollection> procEventoMDFe;  // made by ReadXml
    std::string XMLprotMDFe;

    bool ReadXml();
};

class TRetInfMDFeCollectionItem {
public:
    std::string chMDFe;
    std::string nProt;
};
class TRetInfMDFeCollection : public TQkObjectList<TRetInfMDFeCollectionItem> {};

class TRetConsMDFeNaoEnc : public TRetAnswer {
public:
    TLeitor Leitor;
    std::unique_ptr<TRetInfMDFeCollection> InfMDFe;  // made by ReadXml

    bool ReadXml();
};

}  // namespace qk::mdfe
