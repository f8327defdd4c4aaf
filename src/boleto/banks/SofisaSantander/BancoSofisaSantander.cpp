/*
 * Builds Banco Sofisa's CNAB 400 remittance and reads its CNAB 400 and 240 returns, as a variant
 * of the Santander class. The constant tables describe the records by column, and the small
 * helpers compute the field values that need a decision. The factory row is entered under 637, but
 * the object it makes carries Santander's number and keeps 637 as its correspondent. CNAB 400
 * returns go through an adjusted copy of Santander's layout, while CNAB 240 returns go to the
 * engine's base reader.
 */
#include "boleto/banks/SofisaSantander/BancoSofisaSantander.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/banks/FamiliaSantander400.h"
#include "boleto/banks/Santander/BancoSantander240.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/layout/Retorno.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Strings.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;


// Days from the due date to the fine, when it comes after; a count the field cannot hold is refused.
std::string SofisaDiasMulta(const TQkTitulo& t) {
    // A missing date, or a fine starting on or before the due date, counts as zero days. A title
    // due on the 10th with its fine on the 12th gives "2".
    if (t.DataMulta.IsEmpty() || t.Vencimento().IsEmpty() || !(t.DataMulta > t.Vencimento())) return "0";
    return std::to_string(DaysBetween(t.Vencimento(), t.DataMulta));
}

// The index is zero-based, and past the fifth line the result is empty because the message record
// has five slots.
std::string SofisaLinha(const Remessa& r, size_t i) { return i < 5 ? LinhaDe(T(r).Mensagem, i) : std::string(); }

// No base record lies beneath this one, so its rows must cover the line themselves. Each starts
// where the last ends: 1+11=12, 12+15=27, and so on to 395+6, which closes column 400.
constexpr auto kSofisaHeader = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 11, "01REMESSA01"),
    QK_R_CONST("servico", 12, 15, "COBRANCA"),
    QK_R_DO_CEDENTE(CodigoTransmissao, Text, "codigo de transmissao", 27, 20, C(r).CodigoTransmissao),
    QK_R_TEXT("nome do beneficiario", 47, 30, C(r).Nome),
    QK_R_CONST("banco", 77, 3, "637"),
    QK_R_CONST("nome do banco", 80, 15, "BANCO SOFISA SA"),
    QK_R_DATE6("data de gravacao", 95, r.boleto.Agora().Date()),
    QK_R_BLANKS(101, 294),
    QK_R_CONST("sequencial", 395, 6, "000001"),
});

// Santander's detail with Sofisa's nosso número, fine and collecting branch.
constexpr auto kSofisaDetalheRows = std::to_array<RemessaField>({
    QK_R_DO_CEDENTE(CodigoTransmissao, Text, "codigo de transmissao", 18, 20, Trim(C(r).CodigoTransmissao)),
    QK_R_ZEROS(63, 11),
    QK_R_NUMBER("nosso numero", 74, 12, Ultimos(T(r).NossoNumero(), 12)),
    QK_R_TEXT("digito do nosso numero", 86, 1, r.banco.CalcularDigitoNossoNumero(T(r))),
    QK_R_BLANKS(87, 3),
    QK_R_TEXT("codigo da multa", 90, 1, T(r).PercentualMulta > 0 ? "2" : "0"),
    QK_R_NUMBER("percentual de multa", 91, 13,
                T(r).PercentualMulta > 0 ? std::to_string(std::llrint(T(r).PercentualMulta * 100)) : ""),
    QK_R_NUMBER("dias da multa", 104, 2, SofisaDiasMulta(T(r))),
    QK_R_BLANKS(106, 2),
    QK_R_NUMBER("carteira", 108, 1, TQkBancoSofisaSantander::CarteiraSofisa(T(r))),
    QK_SANTANDER400_AGENCIA_COBRADORA(TQkBancoSofisaSantander::CarteiraSofisa(T(r)) == "5"),
    QK_R_BLANKS(382, 10),
    QK_R_CONST("zero", 394, 1, "0"),
});

// Five texts of 69 columns run from 3 to 347, then 47 blanks reach 394, just before the sequence
// number.
constexpr auto kSofisaMensagem = std::to_array<RemessaField>({
    QK_R_CONST("identificacao", 1, 2, "20"),
    QK_R_TEXT("mensagem 1", 3, 69, SofisaLinha(r, 0)),
    QK_R_TEXT("mensagem 2", 72, 69, SofisaLinha(r, 1)),
    QK_R_TEXT("mensagem 3", 141, 69, SofisaLinha(r, 2)),
    QK_R_TEXT("mensagem 4", 210, 69, SofisaLinha(r, 3)),
    QK_R_TEXT("mensagem 5", 279, 69, SofisaLinha(r, 4)),
    QK_R_BLANKS(348, 47),
    QK_R_SEQ,
});


// Santander's return, under either of the bank's numbers.
const layout::RetornoLayout& SofisaRetorno() {
    // Built once, on the first call, and shared by later reads. The changes are made to a copy, so
    // Santander's own layout keeps its values.
    static const layout::RetornoLayout kSofisaRetorno = [] {
        layout::RetornoLayout l = TQkBancoSantander::Retorno400();
        l.numeroAlternativo = 637;
        l.outroBanco = &layout::OutroBancoComEspaco;
        return l;
    }();
    return kSofisaRetorno;
}

// Fixes the bank's wording so that the function has the two-parameter form the factory row stores
// in recusaPropria.
std::optional<RecusaBanco> RecusaModalidadeSofisa(const RemessaDados& r, const PadroesTitulo& padroes) {
    return RecusaModalidadeDaCarteira(r, padroes, "do Sofisa");
}

} // namespace

extern const BancoRow kBancoSantander;

// The detail is laid over Santander's base, while the message record stands alone and is written
// only for a title that has a message.
constexpr layout::Registro400 kSofisaTitulo[] = {
    {.registro = {.base = santander400::kDetalhe, .campos = kSofisaDetalheRows}},
    {.registro = {.campos = kSofisaMensagem, .nome = "mensagem"}, .quando = [](const Remessa& r) { return !T(r).Mensagem.empty(); }},
};
// Its own header and message, Santander's detail, the base trailer.
constexpr layout::Registros400 TQkBancoSofisaSantander::kRegistros400{.header = {.campos = kSofisaHeader},
                                                                      .titulo = kSofisaTitulo};
// Pairs with the extern template in the header, which stops other units from instantiating the
// table. Without this line they would have nothing to link to.
template const layout::Tabela400 layout::kTabela400<TQkBancoSofisaSantander::kRegistros400>;

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoSofisa{
    .tipo = TQkTipoCobranca::cobBancoSofisaSantander, .numero = 637, .make = &Fabrica<TQkBancoSofisaSantander>,
    .remessa400 = true, .retorno400 = true, .retorno240 = true, .nomeNaTela = "Sofisa",
    .necessidades = kNecessidadesSantander, .carteiras = kCarteirasCodigoDeUmDigito,
    .recusaPropria = &RecusaModalidadeSofisa, .modalidadeDaCarteira = &ModalidadeDaCarteiraSantander,
    .especies400 = kSantanderEspecies400, .tamanhoCarteira = 4};

// The Santander constructor runs first, so these assignments replace what it set. The twelve-digit
// limit equals the width of the nosso número field in the detail.
TQkBancoSofisaSantander::TQkBancoSofisaSantander(const OrigemDoLayout& origem) : TQkBancoSantander(origem) {
    Numero = kBancoSantander.numero; // its files are Santander's, Sofisa the correspondent
    Digito = 7;
    Nome = "Banco Sofisa";
    RecusaCnab240 = kCnab240NaoPermitido;
    NumeroCorrespondente = 637;
    TamanhoMaximoNossoNum = 12;
    LayoutVersaoArquivo = 0;
    LayoutVersaoLote = 0;
    DensidadeGravacao.clear();
}

// Santander's carteiras: 101 is code 5, 102 code 4, 201 code 6; a carteira of more digits has no code.
std::string TQkBancoSofisaSantander::CarteiraSofisa(const TQkTitulo& t) {
    const int64_t n = layout::detail::NumberOr(t.Carteira(), 0);
    // Either form matches, so "101" and "5" both give "5". The -1 fallback keeps a table entry
    // without a numeric carteira from matching zero.
    for (const CarteiraCodificada& k : kCarteirasSantander)
        if (n == k.codigo || n == layout::detail::NumberOr(k.carteira, -1)) return std::to_string(k.codigo);
    // A single digit outside the table passes unchanged, while a number such as 12 reaches the
    // exception, which names the title.
    if (n >= 0 && n <= 9) return std::to_string(n);
    throw std::runtime_error(NomeDoTitulo(t) + ": carteira inválida para o Banco Sofisa: " + t.Carteira());
}

// Without a branch digit only the beneficiary code is printed, with no branch before it.
std::string TQkBancoSofisaSantander::TextoAgenciaCodigoCedente(const TQkTitulo& t) const {
    if (Cedente().AgenciaDigito.empty()) return Cedente().CodigoCedente;
    return TQkBancoSantander::TextoAgenciaCodigoCedente(t);
}

// Only CNAB 400 codes: the bank writes no other layout.
OccurrenceKind TQkBancoSofisaSantander::CodOcorrenciaRemessaToTipo(int codigo) const {
    return TQkBancoClass::CodOcorrenciaRemessaToTipo(codigo);
}

// Takes columns 95 to 106 of the return line. Trimming drops the padding of a shorter number, and
// a blank field gives an empty string.
std::string TQkBancoSofisaSantander::NossoNumeroRetorno400(std::string_view linha) const {
    return Trim(layout::detail::TextOf(layout::detail::Cut(linha, 95, 12)));
}

void TQkBancoSofisaSantander::LerRetorno400(const layout::ArquivoRetorno& arquivo) {
    LerArquivoRetorno(arquivo, SofisaRetorno());
}

// Reading CNAB 240 is allowed even though the constructor sets a refusal for writing it, which
// agrees with the factory row.
void TQkBancoSofisaSantander::LerRetorno240(const layout::ArquivoRetorno& arquivo) {
    TQkBancoClass::LerRetorno240(arquivo);
}

} // namespace qk::boleto
