#pragma once
// The voiding of a range of NF-e numbers (inutNFe): writes the request and
// reads back a request, an answer or a processed voiding.

#include <filesystem>
#include <memory>
#include <string>

#include "dfe/nfecomponent/messages/RetInutNFe.h"
#include "dfe/runtime/Gerador.h"
#include "dfe/runtime/Leitor.h"
#include "dfe/runtime/Signature.h"
#include "dfe/runtime/pcnConversao.h"

namespace qk {

class TinutNFe {
public:
    TGerador Gerador;
    TpcnTipoAmbiente tpAmb = taHomologacao;
    int cUF = 0;
    int ano = 0;
    std::string CNPJ;  // a CPF in state 51
    int modelo = 0;
    int serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    std::string xJust;
    std::string ID;
    std::string Versao;
    std::string XML;  // the text last loaded
    TLeitor Leitor;
    TRetInutNFe RetInutNFe;
    TSignature Signature;

    // A year above 2000 is kept as its last two digits from here on.
    bool GenerateXml();
    // Raises the file error when the file cannot be read.
    bool LoadFromFile(const std::filesystem::path& fileName);
    bool LoadFromString(const std::string& xml);
};

}  // namespace qk
