#pragma once
// The NF-e / NFC-e reader: the XML text of one document (bare NFe or the
// processed nfeProc with its protocol), of layout 4.00 or earlier, back into
// a TNFe. It reads every element the writer writes into the model field of
// the same name and fills the protocol when the text carries one.

#include "dfe/nfe/NFe.h"
#include "dfe/runtime/Leitor.h"

namespace qk {

class TNFeR {
public:
    explicit TNFeR(TNFe& nfe) : NFe(nfe) {}
    TNFeR(const TNFeR&) = delete;
    TNFeR& operator=(const TNFeR&) = delete;

    TLeitor Leitor;  // the caller puts the document text in Arquivo
    TNFe& NFe;       // not owned

    // Reads Leitor.Arquivo into NFe; Arquivo holds the same text afterwards.
    // Raises "Não encontrei o atributo: Id" or "...: versao" when infNFe lacks
    // them, and the conversion error of a malformed date or number that the
    // layout requires.
    bool ReadXml();
};

}  // namespace qk
