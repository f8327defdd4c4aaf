#pragma once
// A remittance's data: the values of one BOLETO_REMESSA row with its bank's
// settings, as the remittance screen hands them to the engine; the boleto set
// from them, and the bank form's check of its bank's settings.

#include "boleto/BancoRow.h"
#include "boleto/Titulo.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qk::boleto {

struct RemessaDados {
    std::string CODIGO_BACEN, CEDENTE_CODIGO, CEDENTE_NOME, CEDENTE_DOCUMENTO, CEDENTE_AGENCIA_NUMERO,
        CEDENTE_AGENCIA_DIGITO, CEDENTE_CONTA_NUMERO, CEDENTE_CONTA_DIGITO, CEDENTE_ENDERECO, CEDENTE_ENDER_NUMERO,
        CEDENTE_ENDER_COMPLEMENTO, CEDENTE_ENDER_BAIRRO, CEDENTE_CEP, CEDENTE_CIDADE, CEDENTE_UF;
    // from the bank's BANCO row
    std::string CONVENIO, CODIGO_TRANSMISSAO, MODALIDADE, OPERACAO, LAYOUT_REMESSA;
};

// What a remittance copies from its bank when it is opened: its column, the
// bank's, what it is, and where the engine takes it.
struct CopiaDoBanco {
    const char* remessa;
    const char* banco;
    const char* oQue;
    std::string RemessaDados::* dado;
};
inline constexpr CopiaDoBanco kCopiasDoBanco[] = {
    {"CEDENTE_CODIGO", "CEDENTE_CODIGO", "código do cedente", &RemessaDados::CEDENTE_CODIGO},
    {"CEDENTE_AGENCIA_NUMERO", "AGENCIA_NUMERO", "agência", &RemessaDados::CEDENTE_AGENCIA_NUMERO},
    {"CEDENTE_AGENCIA_DIGITO", "AGENCIA_DIGITO", "dígito da agência", &RemessaDados::CEDENTE_AGENCIA_DIGITO},
    {"CEDENTE_CONTA_NUMERO", "CONTA_NUMERO", "conta", &RemessaDados::CEDENTE_CONTA_NUMERO},
    {"CEDENTE_CONTA_DIGITO", "CONTA_DIGITO", "dígito da conta", &RemessaDados::CEDENTE_CONTA_DIGITO},
};

// The row as the bank form saves it: every value trimmed.
RemessaDados Aparados(RemessaDados r);

// Whether the settings' layout ("400", "240"; anything else: none chosen) writes CNAB 240: the one
// chosen where the bank writes it, else the one the bank writes (CNAB 400 where it writes both).
bool EscreveCnab240(const BancoRow& row, std::string_view layout);

// A setting of the needs table as the row holds it.
const std::string& ValorDoCampo(const RemessaDados& r, CampoBanco campo);

// The BANCO column that holds a setting of the needs table.
const char* ColunaDoCampo(CampoBanco campo);

// What the bank's row asks of a setting, or nullptr.
const NecessidadeBanco* NecessidadeDoCampo(const BancoRow& row, CampoBanco campo);
// A setting's value as the bank's layouts carry it: a number whose leading zeros make it longer than
// the widest its layout (`c240`) takes is that number in that width (Cecred's convênio 0012345 is
// 012345); any other value as it is.
std::string NoTamanhoDoBanco(const BancoRow& row, CampoBanco campo, bool c240, const std::string& valor);
// Whether the bank form shows a setting for the bank: the agency digit always,
// the others (the beneficiary code too) where the bank's barcode, boleto, files
// or return check carry them. What the form hides for a bank never reaches its
// boletos or files.
bool CampoDoBanco(const BancoRow& row, CampoBanco campo);

// A bank's setting that its layout would refuse: the BANCO column and the words.
struct RecusaBanco {
    std::string coluna, mensagem;
};
// The defaults the bank gives each of its titles.
struct PadroesTitulo {
    std::string carteira, especie, geracao;
};
// The first setting of the bank (its number, branch, account, what its layout
// needs, the title defaults and the remittance layout) that would refuse every title.
std::optional<RecusaBanco> RecusaDoBanco(const RemessaDados& r, const PadroesTitulo& padroes);

// The check of the settings a boleto holds (as `r`, its layout's code width
// `larguraCodigo`), as the engine makes it of every barcode, printed box and
// record before it leaves, whoever set them: every setting the bank's outputs
// need present (neither blank nor zeros), within its digits and widths and in its
// list (the form's words). It throws naming the title, the setting, what the row
// holds and where to correct it.
// Where a refusal of the bank's settings sends the user: the bank's form, and, where titles already
// carry its copy of the bank, to take the corrected data to them when the remittance or boleto is made.
enum class Correcao { NosTitulos, SoNoBanco };
// `oQue`, when given, names what to correct ("o Código Geração").
std::string OndeCorrigir(Correcao correcao, const std::string& oQue = {});
void ChecaDados(const BancoRow& row, const RemessaDados& r, const TQkTitulo& t, int larguraCodigo,
                Correcao correcao = Correcao::NosTitulos);

// The species a bank's details code in the layout named ("400", "240"; else the one it writes, CNAB 400
// where it writes both), which its writers code and alone take; empty where that layout carries none.
std::span<const EspecieRow> EspeciesDoBanco(const BancoRow& row, const std::string& layout);

// The generation codes the bank's layout accepts, as the bank form and the
// remittance name them ("0, 1, 2").
std::string CodigosGeracaoDoBanco(std::string_view aceitos);

// The late-interest code of an amount per day that the bank accepts: "A" where
// the layout takes it, else "1".
std::string CodigoMoraValorDia(const TQkBancoClass& banco);

} // namespace qk::boleto
