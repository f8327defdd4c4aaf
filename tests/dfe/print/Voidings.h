#pragma once
// The granted voiding of numbers 15 to 20 of series 2 that the print tests share.

#include <string>

#include "dfe/nfecomponent/messages/RetInutNFe.h"

namespace qk::test {

inline void GrantedVoiding(TRetInutNFe& v, int model, TpcnTipoAmbiente environment, const std::string& reason) {
    v.Id = "ID411241234567800019965002000000015000000020";
    v.tpAmb = environment;
    v.cUF = 41;
    v.ano = 24;
    v.mod = model;
    v.serie = 2;
    v.nNFIni = 15;
    v.nNFFin = 20;
    v.cStat = 102;
    v.xMotivo = "Inutilizacao de numero homologado";
    v.nProt = "141240000054321";
    v.dhRecbto = DateTime::FromDateTime(2024, 4, 13, 8, 0, 1);
    v.xJust = reason;
}

}  // namespace qk::test
