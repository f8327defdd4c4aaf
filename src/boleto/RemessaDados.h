#pragma once
// A remittance's data: the values of one BOLETO_REMESSA row with its bank's
// settings, as the remittance screen hands them to the engine; the boleto set
// from them, and the bank form's check of its bank's settings.

#include "boleto/BancoRow.h"
#include "boleto/Titulo.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qk::boleto {

// The settings a remittance and its boletos are made of, one row per column: the BANCO column that
// holds it (none: the shop's, from the column `empresa` of its row), the BOLETO_REMESSA column the
// remittance keeps its copy in (none: read from the bank whenever the boleto is set up), what a copy
// the remittance renews from its bank is (`oQue`), and the setting of the needs table it is.
#define QK_COLUNAS_DA_REMESSA(X)                                                                             \
    X(CODIGO_BACEN, .banco = "CODIGO_BACEN", .remessa = "CODIGO_BACEN")                                       \
    X(CEDENTE_CODIGO, .banco = "CEDENTE_CODIGO", .remessa = "CEDENTE_CODIGO", .oQue = "código do cedente",     \
      .campo = CampoBanco::CodigoCedente)                                                                     \
    X(CEDENTE_NOME, .remessa = "CEDENTE_NOME", .empresa = "NOME")                                             \
    X(CEDENTE_DOCUMENTO, .remessa = "CEDENTE_DOCUMENTO", .empresa = "DOCUMENTO")                              \
    X(CEDENTE_AGENCIA_NUMERO, .banco = "AGENCIA_NUMERO", .remessa = "CEDENTE_AGENCIA_NUMERO", .oQue = "agência") \
    X(CEDENTE_AGENCIA_DIGITO, .banco = "AGENCIA_DIGITO", .remessa = "CEDENTE_AGENCIA_DIGITO",                 \
      .oQue = "dígito da agência", .campo = CampoBanco::Posto)                                                \
    X(CEDENTE_CONTA_NUMERO, .banco = "CONTA_NUMERO", .remessa = "CEDENTE_CONTA_NUMERO", .oQue = "conta")      \
    X(CEDENTE_CONTA_DIGITO, .banco = "CONTA_DIGITO", .remessa = "CEDENTE_CONTA_DIGITO",                       \
      .oQue = "dígito da conta")                                                                              \
    X(CEDENTE_ENDERECO, .remessa = "CEDENTE_ENDERECO", .empresa = "ENDERECO")                                 \
    X(CEDENTE_ENDER_NUMERO, .remessa = "CEDENTE_ENDER_NUMERO", .empresa = "ENDER_NUMERO")                     \
    X(CEDENTE_ENDER_COMPLEMENTO, .remessa = "CEDENTE_ENDER_COMPLEMENTO", .empresa = "ENDER_COMPLEMENTO")      \
    X(CEDENTE_ENDER_BAIRRO, .remessa = "CEDENTE_ENDER_BAIRRO", .empresa = "ENDER_BAIRRO")                     \
    X(CEDENTE_CEP, .remessa = "CEDENTE_CEP", .empresa = "CEP")                                                \
    X(CEDENTE_CIDADE, .remessa = "CEDENTE_CIDADE", .empresa = "NOME_CIDADE")                                  \
    X(CEDENTE_UF, .remessa = "CEDENTE_UF", .empresa = "UF_CIDADE")                                            \
    X(CONVENIO, .banco = "CONVENIO", .campo = CampoBanco::Convenio)                                           \
    X(CODIGO_TRANSMISSAO, .banco = "CODIGO_TRANSMISSAO", .campo = CampoBanco::CodigoTransmissao)              \
    X(MODALIDADE, .banco = "MODALIDADE", .campo = CampoBanco::Modalidade)                                     \
    X(OPERACAO, .banco = "OPERACAO", .campo = CampoBanco::Operacao)                                           \
    X(LAYOUT_REMESSA, .banco = "LAYOUT_REMESSA")

struct RemessaDados {
#define QK_MEMBRO_DA_REMESSA(NOME, ...) std::string NOME;
    QK_COLUNAS_DA_REMESSA(QK_MEMBRO_DA_REMESSA)
#undef QK_MEMBRO_DA_REMESSA
};

struct ColunaDaRemessa {
    std::string RemessaDados::* dado = nullptr;
    const char* banco = nullptr;
    const char* remessa = nullptr;
    const char* empresa = nullptr;
    const char* oQue = nullptr;
    std::optional<CampoBanco> campo{};
};
inline constexpr ColunaDaRemessa kColunasDaRemessa[] = {
#define QK_LINHA_DA_REMESSA(NOME, ...) {.dado = &RemessaDados::NOME, __VA_ARGS__},
    QK_COLUNAS_DA_REMESSA(QK_LINHA_DA_REMESSA)
#undef QK_LINHA_DA_REMESSA
};

// What a remittance copies from its bank when it is opened and renews from it: its column, the
// bank's, what it is, and where the engine takes it.
inline constexpr auto kCopiasDoBanco = [] {
    constexpr std::size_t copias = [] {
        std::size_t n = 0;
        for (const ColunaDaRemessa& c : kColunasDaRemessa) n += c.oQue != nullptr;
        return n;
    }();
    std::array<ColunaDaRemessa, copias> out{};
    std::size_t n = 0;
    for (const ColunaDaRemessa& c : kColunasDaRemessa)
        if (c.oQue) out[n++] = c;
    return out;
}();

// The defaults a bank gives each of its titles, which each title keeps a copy of: the BANCO column,
// the BOLETO_TITULO one, what it is, and where the check takes it.
struct PadroesTitulo {
    std::string carteira, especie, geracao;
};
struct ColunaDoPadrao {
    const char* banco;
    const char* titulo;
    const char* oQue;
    std::string PadroesTitulo::* dado;
};
inline constexpr ColunaDoPadrao kPadroesDoBanco[] = {
    {"CODIGO_GERACAO", "CODIGO_GERACAO", "código de geração", &PadroesTitulo::geracao},
    {"CODIGO_CARTEIRA", "CARTEIRA", "carteira", &PadroesTitulo::carteira},
    {"CODIGO_ESPECIE", "ESPECIE_DOCUMENTO", "espécie do documento", &PadroesTitulo::especie},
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
// 012345); one whose bank reads its length (`semZeros`) in its significant digits, zero-filled to the
// fewest the bank takes (Banco da Amazônia's convênio 0004297 is 4297, 0000429 is 0429); any other as it is.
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
// The first setting of the bank (its number, branch, account, what its layout
// needs, the title defaults and the remittance layout) that would refuse every title.
std::optional<RecusaBanco> RecusaDoBanco(const RemessaDados& r, const PadroesTitulo& padroes);
// The same for the bank of its factory row, whatever number the settings name.
std::optional<RecusaBanco> RecusaDoBanco(const BancoRow& row, const RemessaDados& r, const PadroesTitulo& padroes);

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
