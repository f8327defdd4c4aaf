#pragma once
// Reader of a voiding answer (retInutNFe), or of the request part (infInut)
// of a voiding loaded from a file.

#include <string>

#include "dfe/runtime/RetAnswer.h"
#include "dfe/runtime/Leitor.h"
#include "platform/text/DateTime.h"

namespace qk {

class TRetInutNFe : public TRetAnswer {
public:
    TLeitor Leitor;
    std::string Id;
    std::string xJust;
    int ano = 0;
    std::string CNPJ;  // or the CPF of a voiding in state 51
    int mod = 0;
    int serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    DateTime dhRecbto;
    std::string nProt;

    // False when neither group is there or the reading failed; never raises.
    bool ReadXml();
};

// The range of a voiding from the group cut last; in state 51 the document
// may be a CPF.
void ReadVoidingRange(TLeitor& leitor, int cUF, int& ano, std::string& document, int& model, int& serie,
                      int& first, int& last);

}  // namespace qk
