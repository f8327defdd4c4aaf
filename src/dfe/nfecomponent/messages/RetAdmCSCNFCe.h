#pragma once
// Reader of the NFC-e security code administration answer (retAdmCscNFCe)
// with the codes it returns (dadosCsc).

#include <string>

#include "dfe/runtime/ObjectList.h"
#include "dfe/runtime/Leitor.h"
#include "dfe/runtime/pcnConversao.h"

namespace qk {

class TRetdadosCscCollectionItem {
public:
    int idCsc = 0;
    std::string codigoCsc;
};

class TRetdadosCscCollection : public TQkObjectList<TRetdadosCscCollectionItem> {
public:
    TRetdadosCscCollectionItem& GetItem(int index) { return Items(index); }
    TRetdadosCscCollectionItem& AddNew() { return New(); }
};

class TRetAdmCSCNFCe {
public:
    TLeitor Leitor;
    std::string versao;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    TpcnIndOperacao indOp = indOp1;
    int cStat = 0;
    std::string xMotivo;
    TRetdadosCscCollection dadosCsc;

    // False without retAdmCscNFCe or when the reading failed; never raises.
    // An answer without codes still gives one empty item.
    bool ReadXml();
};

}  // namespace qk
