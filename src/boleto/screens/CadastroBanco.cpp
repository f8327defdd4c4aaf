/*
 * Reads a bank's settings into RemessaDados and builds the column lists of the matching SELECTs,
 * both from kColunasDaRemessa, so a setting declared there is selected and read alike. An entry
 * with a `remessa` column is one the remittance keeps its own copy of, and only the "all" variants
 * read it from the bank.
 */
#include "boleto/screens/CadastroBanco.h"

#include <algorithm>
#include <vector>

#include "platform/text/Strings.h"

namespace qk::boleto {

namespace {
// A SELECT's list of columns, each once.
struct Colunas {
    std::vector<std::string> nomes;
    void Mais(const char* coluna) {
        // Keeps the first position and drops repeats: FRASE_OBS feeds two title columns but must
        // be selected once.
        if (std::ranges::find(nomes, coluna) == nomes.end()) nomes.emplace_back(coluna);
    }
    std::string Lista() const { return Join(nomes, ", "); }
};
// The BANCO columns of the declared settings, those the remittance copies too when `copiadas`.
Colunas DosAjustes(bool copiadas) {
    Colunas colunas;
    for (const ColunaDaRemessa& c : kColunasDaRemessa)
        if (c.banco && (copiadas || !c.remessa)) colunas.Mais(c.banco);
    return colunas;
}
}  // namespace

void BankSettingsFromRow(RemessaDados& r, const db::Dataset& banco) {
    for (const ColunaDaRemessa& c : kColunasDaRemessa)
        if (c.banco && !c.remessa) r.*c.dado = Text(banco, c.banco);
}

std::string BankSettingsColumns() { return DosAjustes(false).Lista(); }

void AllBankSettingsFromRow(RemessaDados& r, const db::Dataset& banco) {
    for (const ColunaDaRemessa& c : kColunasDaRemessa)
        if (c.banco) r.*c.dado = Text(banco, c.banco);
}

std::string BankColumnsForATitle(bool copiadas) {
    Colunas colunas = DosAjustes(copiadas);
    for (const PadraoDoTitulo& p : kPadroesDoTitulo) colunas.Mais(p.banco);
    for (const ColunaDoPadrao& p : kPadroesDoBanco) colunas.Mais(p.banco);
    colunas.Mais("CODIGO_BACEN");
    return colunas.Lista();
}

}  // namespace qk::boleto
