/*
 * Reads 400-byte returns of beneficiaries with a six- or seven-digit convênio. The rows copy
 * fields into the header, the title and `RetornoDetalhe`; a step then turns the occurrence and
 * reason codes left there into the title's occurrence, settlement and reasons, so it must run
 * after the rows. The seven-digit form is a complete `RetornoLayout`, while the six-digit one is
 * offered as a record and a beneficiary step.
 */
#include "boleto/layout/RetornoConvenio.h"

#include "boleto/BancoClass.h"
#include "boleto/Boleto.h"
#include "platform/text/Strings.h"

#include <array>
#include <stdexcept>

namespace qk::boleto::layout {

namespace {

using HF = Field<RetornoHeader>;

// Stores the value as the reader passes it, without the `Trim` of `QK_RETORNO_HEADER_TEXT`, which
// is why `CedenteConvenio` trims.
#define QK_HEADER(NAME, POS, SIZE, KIND, MEMBER)                                                             \
    HF{.name = NAME, .pos = POS, .size = SIZE, .kind = KIND,                                                 \
       .readText = [](RetornoHeader& h, const std::string& v) { h.MEMBER = v; }}
// `SET` is pasted after `d.titulo->`, so it can be an assignment or a setter call on `v`, and the
// title must exist before the row is read.
#define QK_DETALHE_TEXT(NAME, POS, SIZE, SET)                                                                \
    RetornoField{.name = NAME, .pos = POS, .size = SIZE, .kind = Kind::Text,                                 \
                 .readText = [](RetornoDetalhe& d, const std::string& v) { d.titulo->SET; }}

// Both codes are read from every file, six places at 41 and seven at 150; the beneficiary step
// decides which one counts.
constexpr auto kHeaderRetorno = std::to_array<HF>({
    QK_HEADER("agencia", 27, 4, Kind::Text, agencia),
    QK_HEADER("digito da agencia", 31, 1, Kind::Text, agenciaDigito),
    QK_HEADER("conta", 32, 8, Kind::Text, conta),
    QK_HEADER("digito da conta", 40, 1, Kind::Text, contaDigito),
    QK_HEADER("nome do cedente", 47, 30, Kind::Text, nomeEmpresa),
    QK_HEADER("numero do banco", 77, 3, Kind::Number, banco),
    HF{.name = "data do arquivo", .pos = 95, .size = 6, .kind = Kind::Date6,
       .readDate = [](RetornoHeader& h, DateTime d) { h.dataArquivo = d; }},
    QK_HEADER("codigo do cedente", 41, 6, Kind::Text, codigoEmpresa),
    QK_HEADER("numero do arquivo", 101, 7, Kind::Text, numeroArquivo),
    QK_HEADER("convenio de sete digitos", 150, 7, Kind::Text, convenio),
});
#undef QK_HEADER

// The fields both readers share; seu número, reasons and nosso número are the step's.
#define QK_DETALHE_COMUM                                                                                      \
    QK_DETALHE_TEXT("carteira", 107, 2, SetCarteira(Trim(v))),                                                \
        QK_RETORNO_CODE("ocorrencia", 109, 2, ocorrencia),                                                   \
        QK_RETORNO_DATE("data da ocorrencia", 111, Kind::Date6, DataOcorrencia = v),                         \
        QK_DETALHE_TEXT("numero do documento", 117, 10, NumeroDocumento = v),                                \
        QK_RETORNO_DATE("vencimento", 147, Kind::Date6, SetVencimento(v)),                                   \
        QK_RETORNO_AMOUNT("valor do titulo", 153, 13, SetValorDocumento(v)),                                 \
        QK_RETORNO_DATE("data do credito", 176, Kind::Date6, DataCredito = v),                               \
        QK_RETORNO_AMOUNT("tarifa", 182, 7, ValorDespesaCobranca = v),                                       \
        QK_RETORNO_AMOUNT("outras despesas", 189, 13, ValorOutrasDespesas = v),                              \
        QK_RETORNO_AMOUNT("IOF", 215, 13, ValorIOF = v), QK_RETORNO_AMOUNT("abatimento", 228, 13, ValorAbatimento = v), \
        QK_RETORNO_AMOUNT("desconto", 241, 13, ValorDesconto = v),                                           \
        QK_RETORNO_AMOUNT("valor recebido", 254, 13, ValorRecebido = v),                                     \
        QK_RETORNO_AMOUNT("juros de mora", 267, 13, ValorMoraJuros = v),                                     \
        QK_RETORNO_AMOUNT("outros creditos", 280, 13, ValorOutrosCreditos = v)

constexpr auto kDetalheSeis6 = std::to_array<RetornoField>({
    QK_DETALHE_TEXT("seu numero", 38, 25, SeuNumero = v),
    QK_RETORNO_CODE("motivo", 81, 2, motivos),
    QK_DETALHE_COMUM,
});
// The reason is read as Text, so one that is not a number still reaches `OcorrenciaConvenio`,
// which looks it up as 0 but keeps it as written.
constexpr auto kDetalheSete7 = std::to_array<RetornoField>({
    QK_DETALHE_TEXT("seu numero", 39, 25, SeuNumero = v),
    RetornoField{.name = "motivo", .pos = 87, .size = 2, .kind = Kind::Text,
                 .readText = [](RetornoDetalhe& d, const std::string& v) { d.motivos = v; }},
    QK_DETALHE_COMUM,
});
#undef QK_DETALHE_COMUM
#undef QK_DETALHE_TEXT

const Record<RetornoHeader> kHeaderRetornoRecord{"header de retorno", 400, kHeaderRetorno, false};
// With these flags letters stay as sent and an amount that cannot be read becomes 0.
const Record<RetornoDetalhe> kDetalheSeisRecord6{"detalhe de retorno", 400, kDetalheSeis6, false, true};
const Record<RetornoDetalhe> kDetalheSeteRecord7{"detalhe de retorno", 400, kDetalheSete7, false, true};

} // namespace

// `sete` selects the seven-digit form's treatment of codes; `motivosDe85` also takes a reason from
// occurrences 85 and up.
void OcorrenciaConvenio(TQkBancoClass& banco, RetornoDetalhe& d, bool sete, bool motivosDe85) {
    TQkTitulo& t = *d.titulo;
    // An occurrence that is not a number becomes 0, which matches neither range below, so it
    // brings no settlement and no reason.
    const int c = static_cast<int>(detail::NumberOr(d.ocorrencia, 0));
    // Comes first because both descriptions below are looked up by the `Tipo` of this occurrence.
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, c);
    if ((c >= 5 && c <= 8) || c == 15 || c == 46) {
        // Occurrence "06" is kept as "06" in the seven-digit form and as "6" in the other.
        t.CodigoLiquidacao = sete ? d.ocorrencia : std::to_string(c);
        t.DescricaoLiquidacao = banco.TipoOcorrenciaToDescricao(t.OcorrenciaOriginal.Tipo);
    }
    // Codes 5 to 8 bring both a settlement and a reason, while 15 and 46 bring a settlement alone.
    if ((c >= 2 && c <= 10) || (motivosDe85 && c >= 85)) {
        // a reason of the short reader that is not a number refuses the line
        const int64_t m = sete ? detail::NumberOr(d.motivos, 0) : detail::NumberOr(d.motivos, -1);
        // By now the title already holds its occurrence and perhaps its settlement, so a caller
        // that catches this has a partly filled title.
        if (m < 0) throw std::runtime_error("motivo inválido: " + d.motivos);
        // The two lists grow together, so a code and its description share an index.
        t.CodigosMotivo.push_back(d.motivos);
        t.DescricoesMotivo.push_back(banco.CodigoMotivoRejeicaoDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(m)));
    }
}

namespace {
void CedenteConvenio(TQkBancoClass& banco, const RetornoHeader& h, TQkCedente& novo, const std::string& codigo) {
    // Runs whether or not the beneficiary is to be copied; without `LeCedenteRetorno`, `novo` is
    // left untouched.
    banco.ConferirDadosRetorno({Trim(h.agencia), Trim(h.conta), false, {}});
    if (!banco.Boleto().LeCedenteRetorno) return;
    novo.Nome = Trim(h.nomeEmpresa);
    novo.SetAgencia(Trim(h.agencia));
    novo.SetConta(Trim(h.conta));
    novo.AgenciaDigito = h.agenciaDigito;
    novo.ContaDigito = h.contaDigito;
    novo.CodigoCedente = novo.Convenio = codigo;
}
} // namespace

void CedenteConvenio6(TQkBancoClass& banco, const RetornoHeader& h, std::string_view, TQkCedente& novo) {
    CedenteConvenio(banco, h, novo, h.codigoEmpresa);
}
void CedenteConvenio7(TQkBancoClass& banco, const RetornoHeader& h, std::string_view, TQkCedente& novo) {
    CedenteConvenio(banco, h, novo, h.convenio);
}

namespace {
// Passes false for `motivosDe85`, so an occurrence of 85 or more gets no reason here. The nosso
// número is cut straight from the line, ten bytes at 71, as no row reads it.
void PassoSete(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    OcorrenciaConvenio(banco, d, true, false);
    d.titulo->SetNossoNumero(std::string(detail::Cut(linha, 71, 10)));
}
// a seven-digit convênio's file marks its details "7" or "1"
const std::array<RetornoRegistro, 2> kRegistrosSete{{
    {.pos = 1, .marca = "7", .record = &kDetalheSeteRecord7, .passo = &PassoSete},
    {.pos = 1, .marca = "1", .record = &kDetalheSeteRecord7, .passo = &PassoSete},
}};
// The defaults supply the rest: return mark "2" at 2, trailer "9" at 1, and the bank's own nosso
// número maximum. Both detail marks open a new title.
const RetornoLayout kRetornoSete{
    .length = 400, .header = &kHeaderRetornoRecord, .detalhes = kRegistrosSete, .cedente = &CedenteConvenio7};
} // namespace

const RetornoLayout& RetornoConvenio7() { return kRetornoSete; }
const Record<RetornoHeader>& HeaderConvenio400() { return kHeaderRetornoRecord; }
const Record<RetornoDetalhe>& DetalheConvenio6() { return kDetalheSeisRecord6; }
const Record<RetornoDetalhe>& DetalheConvenio7() { return kDetalheSeteRecord7; }

} // namespace qk::boleto::layout
