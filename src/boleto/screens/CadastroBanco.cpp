#include "boleto/screens/CadastroBanco.h"

namespace qk::boleto {

namespace {
// The BANCO columns of the declared settings, those the remittance copies too when `copiadas`.
std::string Colunas(bool copiadas) {
    std::string colunas;
    for (const ColunaDaRemessa& c : kColunasDaRemessa)
        if (c.banco && (copiadas || !c.remessa)) colunas += (colunas.empty() ? "" : ", ") + std::string(c.banco);
    return colunas;
}
}  // namespace

void BankSettingsFromRow(RemessaDados& r, const db::Dataset& banco) {
    for (const ColunaDaRemessa& c : kColunasDaRemessa)
        if (c.banco && !c.remessa) r.*c.dado = Text(banco, c.banco);
}

std::string BankSettingsColumns() { return Colunas(false); }

void AllBankSettingsFromRow(RemessaDados& r, const db::Dataset& banco) {
    for (const ColunaDaRemessa& c : kColunasDaRemessa)
        if (c.banco) r.*c.dado = Text(banco, c.banco);
}

std::string AllBankSettingsColumns() { return Colunas(true); }

}  // namespace qk::boleto
