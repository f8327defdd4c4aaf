#pragma once
// The taxpayer registry consultation (ConsCad): by state registration, else
// CNPJ, else CPF.

#include <string>

#include "dfe/runtime/Gerador.h"

namespace qk {

class TConsCad {
public:
    TGerador Gerador;
    std::string UF;
    std::string IE;
    std::string CNPJ;
    std::string CPF;
    std::string Versao;

    bool GenerateXml();
};

}  // namespace qk
