#pragma once
// The beneficiary the boleto benchmarks write and read for.

#include "boleto/Boleto.h"

inline void ConfigureBenchBoleto(qk::boleto::TQkBoleto& b) {
    b.Banco().SetTipoCobranca(qk::boleto::TQkTipoCobranca::cobBancoMercantil);
    qk::boleto::TQkCedente& c = b.Cedente();
    c.Nome = "Mercado de Bancada";
    c.SetAgencia("987");
    c.AgenciaDigito = "4";
    c.SetConta("12345");
    c.ContaDigito = "6";
    c.CodigoCedente = "555";
    c.SetCNPJCPF("11222333000181");
}
