#pragma once
// The most characters the NF-e takes in the texts its writer carries from
// the registrations and the typed note. The writer and the checks a note
// passes before it is built read them here.

namespace qk::NFeWidths {

inline constexpr int Nome = 60;            // xNome of the issuer, the recipient and the places
inline constexpr int Fantasia = 60;        // xFant
inline constexpr int Logradouro = 60;      // xLgr
inline constexpr int Numero = 60;          // nro
inline constexpr int Complemento = 60;     // xCpl
inline constexpr int Bairro = 60;          // xBairro
inline constexpr int Email = 60;           // email of the recipient and the places
inline constexpr int DescricaoProduto = 120;  // xProd
inline constexpr int InfCpl = 5000;        // infCpl

// Digits before the decimal point; the decimals are the writer's field types'.
inline constexpr int InteirosQuantidade = 11;     // qCom, four decimals
inline constexpr int InteirosValorUnitario = 11;  // vUnCom, ten decimals
inline constexpr int InteirosValor = 13;          // vProd, vFrete, vDesc, vNF..., two decimals

}  // namespace qk::NFeWidths
