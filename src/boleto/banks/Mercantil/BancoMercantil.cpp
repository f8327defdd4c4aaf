/*
 * Writes a title for bank 389 in two forms: the 400-character records of a CNAB 400 remittance and
 * the 25-character free field of the barcode. Both are constexpr tables whose fields give a
 * position, a width and either a constant or a function that reads the value from the Remessa. The
 * fifteen-character nosso número ties them together: MontarCampoNossoNumero joins it from the
 * beneficiary and the title, takes its last digit from CalcularDigitoNossoNumero, and serves the
 * detail record, the free field and the printed text. Several field functions call back into the
 * bank object through r.banco.
 */
#include "boleto/banks/Mercantil/BancoMercantil.h"

#include "boleto/Banco.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/Boleto.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "boleto/TipoCobranca.h"
#include "platform/text/Strings.h"

#include <array>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;


// The cast is unchecked, so r.banco must really be a TQkBancoMercantil; that holds while
// kMercantilDetail is used through this bank's own kRegistros400. The reference is not const
// because building the nosso número runs the digit calculator, which changes the bank object.
TQkBancoMercantil& MercantilBank(const Remessa& r) { return static_cast<TQkBancoMercantil&>(r.banco); }

// Positions count from 1 and each field starts where the one before it ends: servico at 12 with 15
// characters puts agencia at 27, and the last six characters end at 400. Widening a field means
// moving those after it. The width of agencia also matters outside the header, because
// MontarCampoNossoNumero looks it up by the cedente tag to size the agency part of the nosso
// número.
constexpr auto kMercantilHeader = std::to_array<RemessaField>({
    {.name = "identificacao", .pos = 1, .size = 11, .kind = Kind::Constant, .constant = "01REMESSA01"},
    {.name = "servico", .pos = 12, .size = 15, .kind = Kind::Constant, .constant = "COBRANCA"},
    {.name = "agencia", .pos = 27, .size = 4, .kind = Kind::Text,
     .text = [](const Remessa& r) { return OnlyDigits(C(r).Agencia()); }, .cedente = layout::DoCedente::Agencia},
    {.name = "CNPJ/CPF do cedente", .pos = 31, .size = 15, .kind = Kind::Number,
     .text = [](const Remessa& r) { return OnlyDigits(C(r).CNPJCPF()); }},
    {.name = "branco", .pos = 46, .size = 1, .kind = Kind::Blanks},
    {.name = "nome do cedente", .pos = 47, .size = 30, .kind = Kind::Text,
     .text = [](const Remessa& r) { return C(r).Nome; }},
    {.name = "numero do banco", .pos = 77, .size = 3, .kind = Kind::Constant, .constant = "389"},
    {.name = "nome do banco", .pos = 80, .size = 15, .kind = Kind::Constant, .constant = "BANCO MERCANTIL"},
    {.name = "data de gravacao", .pos = 95, .size = 6, .kind = Kind::Date6,
     .date = [](const Remessa& r) { return r.boleto.Agora().Date(); }},
    {.name = "brancos", .pos = 101, .size = 281, .kind = Kind::Blanks},
    {.name = "versao", .pos = 382, .size = 8, .kind = Kind::Constant, .constant = "01600"},
    {.name = "numero da remessa", .pos = 390, .size = 5, .kind = Kind::Number,
     .text = [](const Remessa& r) { return std::to_string(r.numeroRemessa); }},
    {.name = "sequencial", .pos = 395, .size = 6, .kind = Kind::Constant, .constant = "000001"},
});

// EXPR is pasted into the body of a lambda, so it can use r, and a comma outside parentheses would
// split it into two macro arguments. The fine's percentage goes through the same path as the
// values in money, which is why it is turned into Money first.
#define QK_CENTS(NAME, POS, SIZE, EXPR) \
    RemessaField{.name = NAME, .pos = POS, .size = SIZE, .kind = Kind::Amount, .amount = [](const Remessa& r) { return EXPR; }}

// The fields run without gaps from 1 to 400, as in the header. The title's value is written twice,
// in 10 characters at 98 and in 13 at 127, both from ValorDocumento, so the two agree. The fine's
// date is the day after the due date, 10 March giving 11 March, and is filled even when the
// percentage is zero and the code is "000"; with no due date it stays empty.
constexpr auto kMercantilDetail = std::to_array<RemessaField>({
    {.name = "identificacao", .pos = 1, .size = 1, .kind = Kind::Constant, .constant = "1"},
    {.name = "codigo da multa", .pos = 2, .size = 3, .kind = Kind::Text,
     .text = [](const Remessa& r) { return std::string(T(r).PercentualMulta > 0 ? "092" : "000"); }},
    QK_CENTS("percentual da multa", 5, 13, Money::FromDouble(T(r).PercentualMulta)),
    {.name = "data da multa", .pos = 18, .size = 6, .kind = Kind::Date6,
     .date = [](const Remessa& r) { return T(r).Vencimento().IsEmpty() ? DateTime() : T(r).Vencimento().AddDays(1); }},
    {.name = "brancos", .pos = 24, .size = 5, .kind = Kind::Blanks},
    {.name = "codigo do cedente", .pos = 29, .size = 9, .kind = Kind::Number,
     .text = [](const Remessa& r) { return C(r).CodigoCedente; }, .cedente = layout::DoCedente::CodigoCedente},
    // zeros on the left, an invoice's instalment ("1001/2") as it is; one that does not fit names another title
    {.name = "seu numero", .pos = 38, .size = 25, .kind = Kind::Text,
     .text = [](const Remessa& r) {
         const std::string& s = T(r).SeuNumero;
         // The length is counted in characters and not in bytes, so an accented letter takes one
         // of the 25 places. The check comes before the padding, and a longer number raises an
         // error that carries the text instead of being cut.
         if (Utf8Length(s) > 25) throw layout::FieldTooLong("detalhe", "seu numero", 25, s);
         // "1001/2" has six characters, so nineteen zeros go before it.
         return PadLeft(s, 25, '0');
     }},
    {.name = "nosso numero", .pos = 63, .size = 15, .kind = Kind::Text,
     .text = [](const Remessa& r) { return MercantilBank(r).MontarCampoNossoNumero(T(r)); }},
    {.name = "brancos", .pos = 78, .size = 5, .kind = Kind::Blanks},
    {.name = "CNPJ/CPF do cedente", .pos = 83, .size = 15, .kind = Kind::Number,
     .text = [](const Remessa& r) { return OnlyDigits(C(r).CNPJCPF()); }},
    QK_CENTS("valor do titulo", 98, 10, T(r).ValorDocumento()),
    {.name = "constante", .pos = 108, .size = 1, .kind = Kind::Constant, .constant = "1"},
    {.name = "ocorrencia", .pos = 109, .size = 2, .kind = Kind::Text,
     .text = [](const Remessa& r) { return layout::ComandoRemessa(r); }},
    {.name = "numero do documento", .pos = 111, .size = 10, .kind = Kind::Text,
     .text = [](const Remessa& r) { return T(r).NumeroDocumento; }},
    {.name = "vencimento", .pos = 121, .size = 6, .kind = Kind::Date6,
     .date = [](const Remessa& r) { return T(r).Vencimento(); }},
    QK_CENTS("valor do titulo", 127, 13, T(r).ValorDocumento()),
    {.name = "banco", .pos = 140, .size = 3, .kind = Kind::Constant, .constant = "389"},
    {.name = "agencia cobradora", .pos = 143, .size = 5, .kind = Kind::Constant, .constant = "00000"},
    {.name = "especie", .pos = 148, .size = 2, .kind = Kind::Text,
     .text = [](const Remessa& r) { return r.banco.CodigoEspecieDoc(T(r)); }},
    {.name = "aceite", .pos = 150, .size = 1, .kind = Kind::Text,
     .text = [](const Remessa& r) { return r.banco.CodigoAceiteSN(T(r)); }},
    {.name = "data do documento", .pos = 151, .size = 6, .kind = Kind::Date6,
     .date = [](const Remessa& r) { return T(r).DataDocumento; }},
    {.name = "instrucao 1", .pos = 157, .size = 2, .kind = Kind::NumberRight,
     .text = [](const Remessa& r) { return Trim(T(r).Instrucao1); }},
    {.name = "instrucao 2", .pos = 159, .size = 2, .kind = Kind::NumberRight,
     .text = [](const Remessa& r) { return Trim(T(r).Instrucao2); }},
    QK_CENTS("juros de mora", 161, 13, T(r).ValorMoraJuros),
    {.name = "data do desconto", .pos = 174, .size = 6, .kind = Kind::Date6,
     .date = [](const Remessa& r) { return T(r).DataDesconto; }},
    QK_CENTS("valor do desconto", 180, 13, T(r).ValorDesconto),
    {.name = "zeros", .pos = 193, .size = 13, .kind = Kind::Constant, .constant = "0000000000000"},
    {.name = "zeros", .pos = 206, .size = 13, .kind = Kind::Constant, .constant = "0000000000000"},
    {.name = "tipo do sacado", .pos = 219, .size = 2, .kind = Kind::Text,
     .text = [](const Remessa& r) { return r.banco.CodigoTipoSacado(T(r)); }},
    {.name = "CNPJ/CPF do sacado", .pos = 221, .size = 14, .kind = Kind::Number,
     .text = [](const Remessa& r) { return OnlyDigits(T(r).Sacado.CNPJCPF); }},
    {.name = "nome do sacado", .pos = 235, .size = 40, .kind = Kind::Text,
     .text = [](const Remessa& r) { return T(r).Sacado.NomeSacado; }},
    {.name = "endereco do sacado", .pos = 275, .size = 40, .kind = Kind::Text,
     .text = [](const Remessa& r) { return T(r).Sacado.Logradouro + T(r).Sacado.Numero; }},
    {.name = "bairro do sacado", .pos = 315, .size = 12, .kind = Kind::Text,
     .text = [](const Remessa& r) { return T(r).Sacado.Bairro; }},
    {.name = "CEP do sacado", .pos = 327, .size = 8, .kind = Kind::NumberRight,
     .text = [](const Remessa& r) { return OnlyDigits(T(r).Sacado.CEP); }},
    {.name = "cidade do sacado", .pos = 335, .size = 15, .kind = Kind::Text,
     .text = [](const Remessa& r) { return T(r).Sacado.Cidade; }},
    {.name = "UF do sacado", .pos = 350, .size = 2, .kind = Kind::Text,
     .text = [](const Remessa& r) { return T(r).Sacado.UF; }},
    {.name = "sacador avalista", .pos = 352, .size = 30, .kind = Kind::Text,
     .text = [](const Remessa& r) { return T(r).Sacado.SacadoAvalista.NomeAvalista; }},
    {.name = "brancos", .pos = 382, .size = 12, .kind = Kind::Blanks},
    {.name = "moeda", .pos = 394, .size = 1, .kind = Kind::Constant, .constant = "1"},
    {.name = "sequencial", .pos = 395, .size = 6, .kind = Kind::Number,
     .text = [](const Remessa& r) { return std::to_string(r.sequencia); }},
});
#undef QK_CENTS


} // namespace

namespace {
// The free field and the detail carry the beneficiary code in nine digits.
constexpr NecessidadeBanco kNecessidadesMercantil[] = {
    {.campo = CampoBanco::CodigoCedente, .rotulo = "Código do Cedente", .minimo = 1},
};
} // namespace

// The detail codes DM alone, whatever the espécie.
constexpr EspecieRow kMercantilEspecies[] = {{"DM", "01"}};

constexpr layout::Registro400 kMercantilTitulo[] = {{.registro = {.campos = kMercantilDetail}}};
// Being constexpr, the member is initialised at compile time, so code that runs during the
// start-up of another source file already finds it complete.
constexpr layout::Registros400 TQkBancoMercantil::kRegistros400{.header = {.campos = kMercantilHeader}, .titulo = kMercantilTitulo};

// The nosso número's field, the beneficiary code zero-filled on the right and whether a discount applies.
constexpr auto kMercantilCampoLivre = std::to_array<layout::RemessaField>({
    QK_L_EXATO("nosso numero", 1, 15, static_cast<TQkBancoMercantil&>(r.banco).MontarCampoNossoNumero(layout::T(r))),
    QK_L_DO_CEDENTE(CodigoCedente, "codigo do cedente", 16, 9, PadRight(layout::C(r).CodigoCedente, largura, '0')),
    QK_L_EXATO("desconto", 25, 1, layout::T(r).ValorDesconto > Money() ? "2" : "0"),
});
// The three fields take 1 to 15, 16 to 24 and 25. A change of width that breaks this stops the
// build here, before a wrong barcode can be printed.
static_assert(layout::Tiles(kMercantilCampoLivre, 25));
constexpr layout::CampoLivre TQkBancoMercantil::kCampoLivre{kMercantilCampoLivre};

// The factory's row: the files the bank writes and reads, and what its beneficiary needs.
extern constexpr BancoRow kBancoMercantil{
    .tipo = TQkTipoCobranca::cobBancoMercantil, .numero = 389, .make = &Fabrica<TQkBancoMercantil>,
    .remessa400 = true, .retorno400 = true, .retorno240 = true, .nomeNaTela = "Banco Mercantil do Brasil",
    .necessidades = kNecessidadesMercantil,
    .especies400 = kMercantilEspecies, .tamanhoCarteira = 2};

TQkBancoMercantil::TQkBancoMercantil(const OrigemDoLayout& origem) : TQkBancoClass(origem) {
    Digito = 1;
    Nome = "Banco Mercantil";
    // The same six is the width to which the number is padded below. A longer number would not be
    // cut there and would push the field past its fifteen characters.
    TamanhoMaximoNossoNum = 6;
    // The tables go in by position: the first two entries are left empty, and the last two share
    // the standard commands.
    Codigos.remessa = {{}, {}, kRemessaControleSustacao, kRemessaPadrao, kRemessaPadrao};
}

// A modality of two characters is used as it stands, so "05" stays "05", while an empty one or "5"
// gives way to "22". The fallback has two characters because the nosso número counts on that
// width.
std::string TQkBancoMercantil::Modalidade() const {
    const std::string& m = Cedente().Modalidade;
    return Trim(m).size() == 2 ? m : "22";
}

// The calculator is a member that keeps its state between titles, so Reset must come before the
// new Digits, and Digit is read after Calculate. With agency "1234", modality "22", carteira "06"
// and number "000123" it works on "12342206000123".
std::string TQkBancoMercantil::CalcularDigitoNossoNumero(const TQkTitulo& t) {
    CalcDigito.Reset();
    CalcDigito.Digits = Cedente().Agencia() + Modalidade() + t.Carteira() + PadRight(t.NossoNumero(), 6, '0');
    CalcDigito.Calculate();
    return std::to_string(CalcDigito.Digit);
}

// Four characters of agency, two of modality, two of carteira, six of number and the digit make
// fifteen, the width of the field in both the detail and the free field. The number is padded here
// exactly as in CalcularDigitoNossoNumero, so the digit belongs to the number that is written;
// change both together.
std::string TQkBancoMercantil::MontarCampoNossoNumero(const TQkTitulo& t) {
    return PadRight(Cedente().Agencia(), layout::LarguraDe(kMercantilHeader, layout::DoCedente::Agencia), '0') + Modalidade() + t.Carteira() + PadRight(t.NossoNumero(), 6, '0') +
           CalcularDigitoNossoNumero(t);
}

// The printed form leaves out the four characters of the agency and keeps the eleven that follow:
// "12342206000123" and its digit print as "2206000123" and the digit. A different agency width in
// the header would shift this cut.
std::string TQkBancoMercantil::TextoNossoNumero(const TQkTitulo& t) {
    return Utf8Copy(MontarCampoNossoNumero(t), 5, 11);
}

// The parts are joined as registered, as in "1234-5/678", without the zeros that fill the code in
// the free field.
std::string TQkBancoMercantil::TextoAgenciaCodigoCedente(const TQkTitulo&) const {
    return Cedente().Agencia() + "-" + Cedente().AgenciaDigito + "/" + Cedente().CodigoCedente;
}

// Uses the same table as kCampoLivre, so the width checked at compile time is that of the table
// written here.
std::string TQkBancoMercantil::CampoLivre(const TQkTitulo& t) {
    return EscreveCampoLivre(kMercantilCampoLivre, t);
}

} // namespace qk::boleto
