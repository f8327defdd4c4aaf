#include "boleto/screens/CadastroBanco.h"

namespace qk::boleto {

void BankSettingsFromRow(RemessaDados& r, const db::Dataset& banco) {
    for (const ColunaDaRemessa& c : kColunasDaRemessa)
        if (c.banco && !c.remessa) r.*c.dado = Text(banco, c.banco);
}

std::string BankSettingsColumns() {
    std::string colunas;
    for (const ColunaDaRemessa& c : kColunasDaRemessa)
        if (c.banco && !c.remessa) colunas += (colunas.empty() ? "" : ", ") + std::string(c.banco);
    return colunas;
}

void AllBankSettingsFromRow(RemessaDados& r, const db::Dataset& banco) {
    for (const ColunaDaRemessa& c : kColunasDaRemessa)
        if (c.banco) r.*c.dado = banco.FieldByName(c.banco).AsString();
}

}  // namespace qk::boleto
