/*
 * Fills the opening values that answers share from the group the reader cut last, so the caller
 * must extract the root group first.
 */
#include "dfe/runtime/RetAnswer.h"

namespace qk {

TpcnTipoAmbiente ReadTpAmb(TLeitor& leitor, TpcnTipoAmbiente current) {
    bool ok = false;
    const TpcnTipoAmbiente value =
        pcnConversao::StrToTpAmb(ok, leitor.ReadField(TipoCampo::Texto, "tpAmb").AsString());
    // A missing or unknown code keeps the environment already set, for instance by ClearAnswer.
    return ok ? value : current;
}

void TRetAnswer::ReadAnswerValues(TLeitor& leitor, std::string_view root) {
    versao = leitor.ReadAttribute("versao", root);
    tpAmb = ReadTpAmb(leitor, tpAmb);
    verAplic = leitor.ReadField(TipoCampo::Texto, "verAplic").AsString();
    cStat = leitor.ReadField(TipoCampo::Inteiro, "cStat").AsInteger();
    xMotivo = leitor.ReadField(TipoCampo::Texto, "xMotivo").AsString();
    cUF = leitor.ReadField(TipoCampo::Inteiro, "cUF").AsInteger();
}

}  // namespace qk
