// Banestes's CNAB 240 remittance: its headers, segments P, Q, R and S for
// every title, and a batch trailer that totals the titles by carteira.

#include "boleto/banks/Banestes/BancoBanestes.h"

#include "boleto/Boleto.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/cnab/Cnab240.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <array>
#include <stdexcept>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;

std::string Banestes240Emissao(const TQkCedente& c) {
    switch (c.ResponEmissao) {
    case TQkResponEmissao::tbCliEmite: return "2";
    case TQkResponEmissao::tbBancoEmite: return "1";
    default: return "4";
    }
}

std::string Banestes240Protesto(const TQkTitulo& t) {
    switch (t.CodigoNegativacao) {
    case 1: return "1";
    case 2: return "2";
    case 3: return "3";
    case 6: return "9";
    default: return "0";
    }
}

// The kinds of discount whose code is "0" or "7" carry no date.
bool SemData(int tipo) { return tipo == 0 || tipo == 7; }

// The batch trailer's groups: carteira "01", carteira "13" (or 3), and the others, over the file's titles.
enum class Grupo { Um, Treze, Outros };
Grupo GrupoDe(const TQkTitulo& t) {
    if (t.Carteira() == "01") return Grupo::Um;
    if (t.Carteira() == "13" || layout::detail::NumberOr(Trim(t.Carteira()), -1) == 3) return Grupo::Treze;
    return Grupo::Outros;
}
int Quantos(const Remessa& r, Grupo g) {
    int n = 0;
    for (const auto& t : r.boleto.ListadeBoletos())
        if (GrupoDe(*t) == g) ++n;
    return n;
}
Money Soma(const Remessa& r, Grupo g) {
    Money total;
    for (const auto& t : r.boleto.ListadeBoletos())
        if (GrupoDe(*t) == g) total += t->ValorDocumento();
    return total;
}

// The beneficiary in both headers, from position AT (33 in the file header,
// 34 in the batch's): no convenio, a zero branch, the account and a zero digit.
#define QK_BANESTES_EMPRESA(AT)                                                                               \
    QK_R_BLANKS(AT, 20), QK_R_CONST("agencia", AT + 20, 5, "00000"), QK_R_BLANKS(AT + 25, 1),       \
        QK_R_CONTA("conta", AT + 26, 12, "na remessa CNAB 240"),                                    \
        QK_R_CONST("digito", AT + 38, 1, "0")

constexpr auto kBanestes240FileHeaderRows = std::to_array<RemessaField>({
    QK_BANESTES_EMPRESA(33),
    QK_R_CONST("digito", 72, 1, "0"),
    QK_R_CONST("nome do banco", 103, 30, "BANESTES"),
    QK_R_CONST("reservado", 172, 7, "REMESSA"),
    QK_R_BLANKS(179, 62),
});

constexpr auto kBanestes240LotHeaderRows = std::to_array<RemessaField>({
    QK_BANESTES_EMPRESA(34),
    QK_R_BLANKS(73, 1),
});
#undef QK_BANESTES_EMPRESA

constexpr auto kBanestes240SegmentoPRows = std::to_array<RemessaField>({
    QK_R_CONST("agencia", 18, 5, "00000"),
    QK_R_BLANKS(23, 1),
    QK_R_CONST("digito", 36, 1, "0"),
    Propria(QK_R_FIELD(Number, "nosso numero", 38, 10, T(r).NossoNumero() + r.banco.CalcularDigitoNossoNumero(T(r)))),
    Propria(QK_R_BLANKS(48, 10)),
    QK_R_CONST("tipo de documento", 60, 1, " "),
    QK_R_CONST("agencia cobradora", 101, 6, "000000"),
    // 100 days or more do not fit: refused
    QK_R_FIELD(Number, "dias de protesto", 222, 2, std::to_string(T(r).DiasDeProtesto())),
    QK_R_FIELD(Number, "dias para baixa", 225, 3,
               T(r).BaixaAposVencimento() ? std::to_string(DaysBetween(T(r).Vencimento(), T(r).DataBaixa)) : std::string()),
});

constexpr auto kBanestes240SegmentoQRows = std::to_array<RemessaField>({
    QK_R_TEXT("tipo de inscricao do sacado", 18, 1, T(r).Sacado.Pessoa == TQkPessoa::pJuridica ? "2" : "1"),
    QK_R_TEXT("endereco do sacado", 74, 40, T(r).Sacado.Logradouro),
    // the digits: a hyphen would push the last one out
    QK_R_FIELD(Number, "CEP do sacado", 129, 8, OnlyDigits(T(r).Sacado.CEP)),
    QK_R_BLANKS(213, 6),
    QK_R_CONST("zeros", 219, 4, "0000"),
    QK_R_BLANKS(223, 18),
});

constexpr auto kBanestes240SegmentoRRows = std::to_array<RemessaField>({
    QK_R_DATE8("data do desconto 2", 19, SemData(T(r).TipoDesconto2) ? DateTime() : T(r).DataDesconto2),
    Propria(QK_R_CONST("desconto 3", 42, 24, "000000000000000000000000")),
    QK_R_BLANKS(90, 10),
    QK_R_MENSAGENS2(100, 40),
    QK_R_BLANKS(180, 20),
    QK_R_CONST("zeros", 200, 16, "0000000000000000"),
    QK_R_BLANKS(216, 1),
    QK_R_CONST("zeros", 217, 15, "000000000000000"),
});

constexpr auto kBanestes240LotTrailerRows = std::to_array<RemessaField>({
    QK_R_FIELD(Number, "registros do lote", 18, 6, std::to_string(r.lote->registros + 2)),
    QK_R_FIELD(Number, "titulos", 24, 6, std::to_string(Quantos(r, Grupo::Outros))),
    QK_R_AMOUNT("valor", 30, 17, Soma(r, Grupo::Outros)),
    QK_R_CONST("zeros", 47, 29, "00000000000000000000000000000"),
    QK_R_FIELD(Number, "titulos da carteira 13", 76, 6, std::to_string(Quantos(r, Grupo::Treze))),
    QK_R_AMOUNT("valor da carteira 13", 82, 17, Soma(r, Grupo::Treze)),
    QK_R_CONST("zeros", 99, 3, "000"),
    QK_R_FIELD(Number, "titulos da carteira 01", 102, 6, std::to_string(Quantos(r, Grupo::Um))),
    QK_R_AMOUNT("valor da carteira 01", 108, 17, Soma(r, Grupo::Um)),
    QK_R_CONST("zeros", 125, 3, "000"),
    QK_R_BLANKS(128, 113),
});


} // namespace

// The code as the title gives it, blank when it gives none.
std::string TQkBancoBanestes::TextoCodigoMora(const TQkTitulo& t) const { return t.CodigoMora().substr(0, 1); }

std::string TQkBancoBanestes::TextoCodigoDesconto(const TQkTitulo& t) const {
    return TipoDescontoToCodigo(t.TipoDesconto);
}

std::string TQkBancoBanestes::TextoCodigoMulta(const TQkTitulo& t) const { return t.CodigoMulta == 0 ? "1" : "2"; }

std::string TQkBancoBanestes::TextoDataMulta(const DateFieldArgs& a) const {
    return DataNoFormato(a, a.titulo.DataMulta);
}

std::string TQkBancoBanestes::CodigoCaracTitulo(const TQkTitulo& t) const {
    const int64_t c = layout::detail::NumberOr(Trim(t.Carteira()), -1);
    if (c == 1 || c == 11) return "1";
    if (c == 13) return "3";
    return t.Carteira().empty() ? std::string(" ") : t.Carteira().substr(0, 1);
}

std::string TQkBancoBanestes::TextoDataMoraJuros(const DateFieldArgs& a) const {
    return DataNoFormato(a, a.titulo.CodigoMora() == "3" ? DateTime() : a.titulo.DataMoraJuros);
}


std::string TQkBancoBanestes::CodigoProtesto240(const TQkTitulo& t) const { return Banestes240Protesto(t); }

// The second discount by its kind, with or without an amount.
std::string TQkBancoBanestes::CodigoDesconto2R240(const TQkTitulo& t) const { return TipoDescontoToCodigo(t.TipoDesconto2); }

std::string TQkBancoBanestes::CodigoResponEmissao(const TQkTitulo&) const { return Banestes240Emissao(Cedente()); }

std::string TQkBancoBanestes::CodigoTipoAvalista(const TQkTitulo& t) const {
    return CodigoPessoa(t.Sacado.SacadoAvalista.Pessoa, "0");
}

// Segment P's discount date.
std::string TQkBancoBanestes::TextoDataDesconto(const DateFieldArgs& a) const { return DataNoFormato(a, SemData(a.titulo.TipoDesconto) ? DateTime() : a.titulo.DataDesconto); }

// The CNAB 240 records of the class, laid over the base ones for the slots it overrides.
namespace {
// Every title writes the standard segment S.
constexpr layout::Camada240 kBanestes240SegmentosS[] = {{layout::cnab240::kSegmentS}};
} // namespace

constexpr layout::Registros240 TQkBancoBanestes::kRegistros240{
    .headerArquivo = {layout::cnab240::kFileHeader, kBanestes240FileHeaderRows},
    .headerLote = {layout::cnab240::kLotHeader, kBanestes240LotHeaderRows},
    .p = {layout::cnab240::kSegmentP, kBanestes240SegmentoPRows},
    .q = {layout::cnab240::kSegmentQ, kBanestes240SegmentoQRows},
    .r = {layout::cnab240::kSegmentR, kBanestes240SegmentoRRows},
    .s = kBanestes240SegmentosS,
    .trailerLote = {layout::cnab240::kLotTrailer, kBanestes240LotTrailerRows},
};

// Built where its table is.
template const FabricaDoLayout Fabrica<TQkBancoBanestes>;

} // namespace qk::boleto
