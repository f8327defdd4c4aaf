#pragma once
// What the boleto engine reads from a bank's BANCO row: the remittance
// screen when it opens a remittance, the bank form when it checks the row.
#include "boleto/RemessaDados.h"
#include "platform/db/Dataset.h"

#include <string>

namespace qk::boleto {

// The settings of its BANCO row that a remittance does not copy, read whenever its boletos are set up.
void BankSettingsFromRow(RemessaDados& r, const db::Dataset& banco);
// The columns those are, for the SELECT that reads them ("CONVENIO, CODIGO_TRANSMISSAO, ...").
std::string BankSettingsColumns();
// Every setting its BANCO row holds, as the bank form checks it and a new remittance copies it.
void AllBankSettingsFromRow(RemessaDados& r, const db::Dataset& banco);

// What a new title takes from its bank's row besides its codes (`kPadroesDoBanco`) and the bank's
// number: the BANCO column, the BOLETO_TITULO one, and how the value is taken.
enum class ComoPadrao { Valor, Percentual, Dias };
struct PadraoDoTitulo {
    const char* banco;
    const char* titulo;
    ComoPadrao como = ComoPadrao::Valor;
};
inline constexpr PadraoDoTitulo kPadroesDoTitulo[] = {
    {"FRASE_OBS", "FRASE_OBS"},
    {"FRASE_OBS", "MENSAGEM"},
    {"PERC_MULTA", "PERC_MULTA", ComoPadrao::Percentual},
    {"PERC_JUROS_MES", "PERC_JUROS_MES", ComoPadrao::Percentual},
    {"PERC_DESCONTO_VENCIMENTO", "PERC_DESCONTO_VENCIMENTO", ComoPadrao::Percentual},
    {"PROTESTAR", "PROTESTAR"},
    // a title needs both day counts and no screen sets the fine's on the bank: a bank without them
    // counts from the due date itself
    {"QTDE_DIAS_PROTESTO", "QTDE_DIAS_PROTESTO", ComoPadrao::Dias},
    {"QTDE_DIAS_MULTA", "QTDE_DIAS_MULTA", ComoPadrao::Dias},
    {"CODIGO_ACEITE", "CODIGO_ACEITE"},
};

// The columns of a bank's row that a remittance's check and a new title of it read, each once, for
// the SELECT that reads them: the settings (with those a new remittance copies when `copiadas`), the
// title's defaults and codes, and the bank's number.
std::string BankColumnsForATitle(bool copiadas);

}  // namespace qk::boleto
