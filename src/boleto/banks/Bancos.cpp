// The banks the engine serves: each row is declared beside its bank's class,
// and named here once so that every bank's file is linked with the engine.

#include "boleto/Banco.h"

namespace qk::boleto {

// A namespace-scope const has internal linkage by default, so extern is what makes these names
// refer to the objects in the banks' own files. Those definitions need external linkage too, as
// kBancoBanese gets from its extern constexpr; otherwise the link fails.
extern const BancoRow kBancoMercantil, kBancoSicredi, kBancoBradesco, kBancoBrasil, kBancoBrasilWS, kBancoAmazonia,
    kBancoBanestes, kBancoCecred, kBancoBanese, kBancoCitiBank, kBancoBrasilAPI, kBancoCaixa, kBancoCaixaSicob,
    kBancoItau, kBancoBanrisul, kBancoInter, kBancoSantander, kBancoSicoob, kBancoCresolSCRS, kBancoUniprimeNortePR,
    kBancoBradescoMoneyPlus, kBancoDaycoval, kBancoABCBrasil, kBancoHSBC, kBancoPine, kBancoAlfa, kBancoRendimento,
    kBancoBS2, kBancoC6, kBancoSofisa, kBancoCredisis, kBancoUnicredRS, kBancoSafra, kBancoNordeste, kBancoBRB,
    kBancoUniprime, kBancoCresol, kBancoUnicredES;

// Returns a view, not a copy, in the order of the table. A new bank needs both its declaration
// above and its entry here: a name that is only declared is neither returned nor pulled in by the
// linker.
std::span<const BancoRow* const> BancosRegistrados() {
    // Static storage keeps the returned span valid after the call, and constexpr addresses make
    // the table ready before any dynamic initialisation runs.
    static constexpr const BancoRow* kBancos[] = {
        &kBancoMercantil,
        &kBancoSicredi,
        &kBancoBradesco,
        &kBancoBrasil,
        &kBancoBrasilWS,
        &kBancoAmazonia,
        &kBancoBanestes,
        &kBancoCecred,
        &kBancoBanese,
        &kBancoCitiBank,
        &kBancoBrasilAPI,
        &kBancoCaixa,
        &kBancoCaixaSicob,
        &kBancoItau,
        &kBancoBanrisul,
        &kBancoInter,
        &kBancoSantander,
        &kBancoSicoob,
        &kBancoCresolSCRS,
        &kBancoUniprimeNortePR,
        &kBancoBradescoMoneyPlus,
        &kBancoDaycoval,
        &kBancoABCBrasil,
        &kBancoHSBC,
        &kBancoPine,
        &kBancoAlfa,
        &kBancoRendimento,
        &kBancoBS2,
        &kBancoC6,
        &kBancoSofisa,
        &kBancoCredisis,
        &kBancoUnicredRS,
        &kBancoSafra,
        &kBancoNordeste,
        &kBancoBRB,
        &kBancoUniprime,
        &kBancoCresol,
        &kBancoUnicredES,
    };
    return kBancos;
}

} // namespace qk::boleto
