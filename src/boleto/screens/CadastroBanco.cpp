#include "boleto/screens/CadastroBanco.h"

namespace qk::boleto {

void BankSettingsFromRow(RemessaDados& r, const db::Dataset& banco) {
    r.CONVENIO = Text(banco, "CONVENIO");
    r.CODIGO_TRANSMISSAO = Text(banco, "CODIGO_TRANSMISSAO");
    r.MODALIDADE = Text(banco, "MODALIDADE");
    r.OPERACAO = Text(banco, "OPERACAO");
    r.LAYOUT_REMESSA = Text(banco, "LAYOUT_REMESSA");
}

}  // namespace qk::boleto
