#pragma once
// What the boleto tests share: a beneficiary and the FEBRABAN digit rules,
// computed here without the program's calculator.

#include "boleto/Boleto.h"
#include "boleto/Titulo.h"
#include "support/PdfTools.h"

#include <string>
#include <string_view>

namespace qk::test {

inline DateTime D(int y, int m, int d) { return DateTime::FromDate(y, m, d); }
inline Money M(const char* s) { return Money::Parse(s); }

// Where the standard layout prints a boleto's barcode on its A4 page.
inline constexpr PageBand kBandaCodigoBarras{0.6, 0.9};

// A beneficiary at branch 0123-4, account 0000012345-6, code 123456789.
void FillCedente(boleto::TQkCedente& c);
// A Mercantil beneficiary, and a title of carteira 9 for a payer in Belo Horizonte.
void ConfigureMercantil(boleto::TQkBoleto& b);
boleto::TQkTitulo& AddTitle(boleto::TQkBoleto& b, const std::string& nn, DateTime venc, Money valor,
                            const std::string& doc);

// 11 - (sum mod 11) over weights 2..9 from the right; 0, 10 and 11 give 1.
// The title's record named `nome` in the CNAB 400 table of the layout's class, numbered `sequencia`,
// where its condition holds for the title; "" where it does not.
std::string RegistroDoTitulo400(boleto::TQkBancoClass& layout, const boleto::TQkTitulo& t, std::string_view nome,
                                int sequencia);

int Mod11Barcode(const std::string& digits43);
// Weights 2, 1 from the right, products above 9 counted by their digits; 10 - (sum mod 10).
int Mod10(const std::string& digits);
// 11 - (sum mod 11) over weights 2..9 from the right; remainders 0 and 1 give 0.
int Mod11NossoNumero(const std::string& digits);

} // namespace qk::test
