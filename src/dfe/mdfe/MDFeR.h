#pragma once
// The manifest reader: the XML text of one manifest (a bare MDFe, the
// processed mdfeProc or the portal's procMDFe), layout 1.00 or 3.00, back into
// a TMDFe. It reads every element the writer writes into the model field of
// the same name and fills the protocol when the text carries one.

#include "dfe/mdfe/MDFe.h"
#include "dfe/runtime/Leitor.h"

namespace qk::mdfe {

class TMDFeR {
public:
    explicit TMDFeR(TMDFe& mdfe) : MDFe(mdfe) {}
    TMDFeR(const TMDFeR&) = delete;
    TMDFeR& operator=(const TMDFeR&) = delete;

    TLeitor Leitor;  // the caller puts the document text in Arquivo
    TMDFe& MDFe;     // not owned; expected fresh (lists are appended to)

    // Reads Leitor.Arquivo into MDFe; true. Raises "Não encontrei o atributo:
    // Id" or "...: versao" when infMDFe lacks them, and the conversion error
    // of a malformed date.
    bool ReadXml();
};

}  // namespace qk::mdfe
