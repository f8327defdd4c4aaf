// Safra's CNAB 240 remittance: headers, segment P for every title, Q and R for
// a registration, and the batch totals by the beneficiary's collection kind.

#include "boleto/banks/Safra/BancoSafra.h"

#include "boleto/Boleto.h"
#include "boleto/banks/Fabrica.h"
#include "boleto/cnab/Cnab240.h"
#include "boleto/cnab/Cnab400.h"
#include "boleto/cnab/RemessaCampos.h"
#include "boleto/layout/RemessaNomes.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

#include <array>

namespace qk::boleto {

namespace {

using namespace layout::nomes_remessa;


// "1", "2" or "9"; a payer or guarantor of no kind is written "9".
std::string SafraAvalista(const TQkSacadoAvalista& a) { return a.CNPJCPF.empty() ? "0" : CodigoPessoa(a.Pessoa, "9"); }


std::string SafraDiasBaixa(const TQkTitulo& t) {
    return t.DataBaixa.IsEmpty() ? std::string() : std::to_string(DaysBetween(t.Vencimento(), t.DataBaixa));
}

std::string SafraCep(const Remessa& r) {
    const std::string d = OnlyDigits(T(r).Sacado.CEP);
    if (d.size() > 8) throw layout::FieldTooLong("segmento Q", "CEP do pagador", 8, d);
    return d;
}

// The collection kind the batch counts a title in: its count and sum, or none.
bool SafraDoTipo(const Remessa& r, const char* codigo) {
    return static_cast<const TQkBancoSafra&>(r.banco).TipoCobranca() == codigo;
}
std::string SafraQtde(const Remessa& r, const char* codigo) {
    return std::to_string(SafraDoTipo(r, codigo) ? r.lote->titulos : 0);
}
Money SafraValor(const Remessa& r, const char* codigo) { return SafraDoTipo(r, codigo) ? r.lote->valorTotal : Money(); }

// The agency as typed, filled on the right to the row's places; one longer only by leading zeros is
// written at the width, one longer than that refused, never cut.
std::string SafraAgencia(const Remessa& r, int largura) {
    const std::string& a = C(r).Agencia();
    return a.size() <= static_cast<size_t>(largura) ? a : r.banco.AgenciaInteira(static_cast<size_t>(largura), "na remessa CNAB 240");
}
#define QK_SAFRA_AGENCIA(NAME, POS) QK_R_DO_CEDENTE(Agencia, NumberRight, NAME, POS, 5, SafraAgencia(r, largura))

// The beneficiary in both headers: code, branch and account with their digits,
// from position AT (33 in the file header, 34 in the batch's).
#define QK_SAFRA_EMPRESA(AT)                                                                                  \
    QK_R_DO_CEDENTE(CodigoCedente, Number, "codigo do beneficiario", AT, 20, Trim(C(r).CodigoCedente)),      \
        QK_SAFRA_AGENCIA("agencia", AT + 20),                                                                 \
        QK_R_DIGITO_AGENCIA(Text, "digito da agencia", AT + 25, 1, PrimeiroOu(C(r).AgenciaDigito, ' ')),            \
        QK_R_CONTA("conta", AT + 26, 12, "na remessa CNAB 240"),                                     \
        QK_R_DIGITO_CONTA(Text, "digito da conta", AT + 38, 1, PrimeiroOu(C(r).ContaDigito, ' ')),                \
        QK_R_BLANKS(AT + 39, 1)

constexpr auto kSafraFileHeaderRows = std::to_array<RemessaField>({
    QK_SAFRA_EMPRESA(33),
    QK_R_CONST("nome do banco", 103, 30, "BANCO SAFRA S/A"),
    QK_R_BLANKS(172, 69),
});

constexpr auto kSafraLotHeaderRows = std::to_array<RemessaField>({
    QK_SAFRA_EMPRESA(34),
    QK_R_DATE8("data do credito", 200, r.boleto.DataCreditoLanc),
});
#undef QK_SAFRA_EMPRESA

constexpr auto kSafraSegmentoPRows = std::to_array<RemessaField>({
    QK_SAFRA_AGENCIA("agencia", 18),
    QK_R_DIGITO_AGENCIA(Text, "digito da agencia", 23, 1, PrimeiroOu(C(r).AgenciaDigito, ' ')),
    QK_R_CONTA("conta", 24, 12, "na remessa CNAB 240"),
    QK_R_DIGITO_CONTA(Text, "digito da conta", 36, 1, PrimeiroOu(C(r).ContaDigito, ' ')),
    QK_R_TEXT("cadastramento", 59, 1, r.banco.TituloRegistrado(T(r)) ? "1" : "2"),
    QK_R_CONST("distribuicao", 62, 1, "2"),
    QK_R_TEXT("numero do documento", 63, 15, T(r).NumeroDocumento.empty() ? T(r).NossoNumero() : T(r).NumeroDocumento),
    QK_SAFRA_AGENCIA("agencia cobradora", 101),
    QK_R_NUMBER("dias de protesto", 222, 2, r.banco.CodigosInstrucao(T(r)).substr(1)),
    QK_R_TEXT("codigo de baixa", 224, 1, PrimeiroOu(Trim(T(r).Instrucao2), ' ')),
    QK_R_NUMBER("dias para baixa", 225, 3, SafraDiasBaixa(T(r))),
});
#undef QK_SAFRA_AGENCIA

constexpr auto kSafraSegmentoQRows = std::to_array<RemessaField>({
    QK_R_TEXT("tipo de inscricao do pagador", 18, 1, CodigoPessoa(T(r).Sacado.Pessoa, "9")),
    QK_R_TEXT("nome do pagador", 34, 40, Trim(T(r).Sacado.NomeSacado)),
    QK_R_TEXT("endereco do pagador", 74, 40,
              LogradouroNumeroComplemento(T(r).Sacado)),
    QK_R_TEXT("bairro do pagador", 114, 15, Trim(T(r).Sacado.Bairro)),
    QK_R_NUMBER("CEP do pagador", 129, 5, SafraCep(r).substr(0, 5)),
    QK_R_NUMBER("sufixo do CEP", 134, 3, SafraCep(r).size() > 5 ? SafraCep(r).substr(5) : std::string()),
    QK_R_TEXT("cidade do pagador", 137, 15, Trim(T(r).Sacado.Cidade)),
    QK_R_TEXT("nosso numero", 213, 20, T(r).NossoNumero()),
});

constexpr auto kSafraLotTrailerRows = std::to_array<RemessaField>({
    QK_R_NUMBER("registros do lote", 18, 6, std::to_string(r.lote->registros + 2)),
    QK_R_NUMBER("titulos em cobranca simples", 24, 6, SafraQtde(r, "1")),
    QK_R_AMOUNT("valor em cobranca simples", 30, 17, SafraValor(r, "1")),
    QK_R_NUMBER("titulos em cobranca vinculada", 47, 6, SafraQtde(r, "5")),
    QK_R_AMOUNT("valor em cobranca vinculada", 53, 17, SafraValor(r, "5")),
    QK_R_NUMBER("titulos em cobranca caucionada", 70, 6, SafraQtde(r, "3")),
    QK_R_AMOUNT("valor em cobranca caucionada", 76, 17, SafraValor(r, "3")),
    QK_R_NUMBER("titulos em cobranca descontada", 93, 6, SafraQtde(r, "4")),
    QK_R_AMOUNT("valor em cobranca descontada", 99, 17, SafraValor(r, "4")),
});



} // namespace

std::string TQkBancoSafra::CodigoTipoAvalista(const TQkTitulo& t) const {
    return SafraAvalista(t.Sacado.SacadoAvalista);
}


// A registration writes P, Q and R; any other command P alone.
bool TQkBancoSafra::TemSegmentoQ240(const TQkTitulo& t) const {
    return TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo) == "01";
}
bool TQkBancoSafra::TemSegmentoR240(const TQkTitulo& t) const { return TemSegmentoQ240(t); }

std::string TQkBancoSafra::CodigoProtesto240(const TQkTitulo& t) const { return CodigosInstrucao(t).substr(0, 1); }

// Segment P's twenty places; CNAB 400 writes the number as every bank does.
NossoNumeroDigito TQkBancoSafra::NossoNumeroRemessa(const TQkTitulo& t) {
    if (LayoutArquivo() != TQkLayoutRemessa::c240) return TQkBancoClass::NossoNumeroRemessa(t);
    return {t.NossoNumero(), ""};
}

// Segment P 61 carries the collection kind.
std::string TQkBancoSafra::CodigoResponEmissao(const TQkTitulo&) const { return TipoCobranca(); }

// Segment P 58 carries the carteira's first digit.
std::string TQkBancoSafra::CodigoCaracTitulo(const TQkTitulo& t) const { return PrimeiroOu(t.Carteira(), ' '); }

// Segment P 127: a daily amount in cents, a monthly rate as every bank writes it, none without interest.
std::string TQkBancoSafra::TextoValorMoraJuros(int tamanho, const TQkTitulo& t) const {
    if (t.ValorMoraJuros <= Money()) return {};
    return TextoCodigoMora(t) == "2" ? TQkBancoClass::TextoValorMoraJuros(tamanho, t) : CentsText(t.ValorMoraJuros);
}

// The CNAB 240 records of the class, laid over the base ones for the slots it overrides.
// Segment R's fine: "1" a fixed amount, "2" a percentage; its own date only.
std::string TQkBancoSafra::TextoCodigoMulta(const TQkTitulo& t) const { return CodigoDaMulta(t); }
std::string TQkBancoSafra::TextoDataMulta(const DateFieldArgs& a) const { return DataNoFormato(a, DataDaMultaCobrada(a.titulo)); }

constexpr layout::Registros240 TQkBancoSafra::kRegistros240{
    .headerArquivo = {layout::cnab240::kFileHeader, kSafraFileHeaderRows, {}, true},
    .headerLote = {layout::cnab240::kLotHeader, kSafraLotHeaderRows, {}, true},
    .p = {layout::cnab240::kSegmentP, kSafraSegmentoPRows},
    .q = {layout::cnab240::kSegmentQ, kSafraSegmentoQRows},
    .r = {layout::cnab240::kSegmentR, layout::cnab240::kSegmentRMultaMensagensRows},
    .trailerLote = {layout::cnab240::kLotTrailer, kSafraLotTrailerRows},
};

// Built where its table is.
template const FabricaDoLayout Fabrica<TQkBancoSafra>;

} // namespace qk::boleto
