#pragma once
// A processed event returned inside another answer, kept as its text. Its
// own reader comes with the event service.

#include <string>

#include "dfe/nfe/ObjectList.h"
#include "dfe/runtime/Leitor.h"

namespace qk {

class TRetEventoNFe {
public:
    TLeitor Leitor;
    std::string XML;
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
