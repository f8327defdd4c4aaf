#pragma once
// What the boleto targets share: the beneficiary's account as a shop registers it.

#include "boleto/Boleto.h"

namespace qk::fuzz {

inline void ContaDaLoja(boleto::TQkCedente& c) {
    c.SetAgencia("123");
    c.AgenciaDigito = "4";
    c.SetConta("12345");
    c.ContaDigito = "6";
}

}  // namespace qk::fuzz
