#pragma once
// The beneficiary the boleto benchmarks write and read for.

#include "boleto/Boleto.h"
#include "boleto/TipoCobranca.h"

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

// Cresol SC/RS collects as bank 237 and has no number of its own: the benchmarks name it by this key.
constexpr int kBenchCresolSCRS = -237;

// The beneficiary of the second group's banks, as the bank test configures it.
inline void ConfigureBenchBank(qk::boleto::TQkBoleto& b, int banco) {
    b.Banco().SetTipoCobranca(banco == kBenchCresolSCRS ? qk::boleto::TQkTipoCobranca::cobBancoCresolSCRS
                                                        : qk::boleto::TipoCobrancaFromBankNumber(banco));
    qk::boleto::TQkCedente& c = b.Cedente();
    c.Nome = "Mercado de Bancada";
    // Banese keys a branch of two digits
    c.SetAgencia(banco == 748 ? "0100" : banco == 47 ? "12" : "123");
    c.AgenciaDigito = banco == 748 ? "02" : "4";
    c.SetConta("12345");
    c.ContaDigito = "6";
    // each bank's code and modalidade of the widths its bank form takes
    c.CodigoCedente = banco == 748 ? "12345" : banco == 41 ? "123456789" : "123456";
    c.Modalidade = banco == 246 ? "121" : banco == 33 || banco == 637 ? "101" : "1";
    // the transmission code and the operação the banks that ask them need
    c.CodigoTransmissao = "123400001234567";
    c.Operacao = "1234567";
    c.SetCNPJCPF("11222333000181");
    // the banks that number titles by convênio, at the places each carries whole
    c.Convenio = banco == 70 || banco == 3 ? "1234" : banco == 97 || banco == 85 ? "123456" : banco == 399 ? "12345" : "1234567";
}

inline void PrepareBenchTitle(qk::boleto::TQkTitulo& t, int banco, int i) {
    t.SetCarteira(banco == 104 ? "SR" : banco == 399 ? "CSB" : "1");
    t.SetNossoNumero(std::to_string(i % 99999 + 1));
    t.DataDocumento = qk::DateTime::FromDate(2026, 12, 1);
    // Sicredi's duplicata is DMI, HSBC's DP: neither codes DM
    t.EspecieDoc = banco == 748 ? "DMI" : banco == 399 ? "DP" : "DM";
}

// A title of the benchmarks' files: due dates over 300 days, amounts that change, an accented payer.
inline qk::boleto::TQkTitulo& AddBenchTitle(qk::boleto::TQkBoleto& b, int i) {
    qk::boleto::TQkTitulo& t = b.AddNewTitulo();
    t.SetVencimento(qk::DateTime::FromDate(2027, 1, 1).AddDays(i % 300));
    t.SetValorDocumento(qk::Money::FromRaw(123450000 + int64_t(i) * 100));
    t.NumeroDocumento = "NF-" + std::to_string(i);
    t.Sacado.NomeSacado = "AÇOUGUE DO JOÃO LTDA";
    t.Sacado.Pessoa = qk::boleto::TQkPessoa::pJuridica;
    t.Sacado.CNPJCPF = "11222333000181";
    t.Sacado.Cidade = "Belo Horizonte";
    return t;
}
