#pragma once
// Reader of the batch result (retConsReci + suffix) with one protocol item per
// processed document.

#include <string>

#include "dfe/runtime/ObjectList.h"
#include "dfe/runtime/RetAnswer.h"
#include "dfe/runtime/Leitor.h"
#include "platform/text/DateTime.h"

namespace qk {

class TProtDFeCollectionItem {
public:
    std::string Id;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    std::string verAplic;
    std::string chDFe;
    DateTime dhRecbto;
    std::string nProt;
    std::string digVal;
    int cStat = 0;
    std::string xMotivo;
    int cMsg = 0;
    std::string xMsg;
    std::string XMLprotDFe;  // the whole protocol element
};

class TProtDFeCollection : public TQkObjectList<TProtDFeCollectionItem> {
public:
    TProtDFeCollectionItem& GetItem(int index) { return Items(index); }
};

class TRetConsReciDFe : public TRetAnswer {
public:
    explicit TRetConsReciDFe(std::string tagSuffix) : TagSuffix(std::move(tagSuffix)) {}

    TLeitor Leitor;
    std::string nRec;
    int cMsg = 0;
    std::string xMsg;
    std::string TagSuffix;
    TProtDFeCollection ProtDFe;

    // The protocols are read only for a processed batch (cStat 104).
    bool ReadXml();
};

}  // namespace qk
