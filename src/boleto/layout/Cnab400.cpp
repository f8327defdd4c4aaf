/*
 * Lays out 400-position records as tables of rows: a header and trailer for writing, a header and
 * detail line for reading. On writing, WriteRecord walks the rows in order and takes each value
 * from the row's constant or from its function over the Remessa. On reading, ReadRecord cuts the
 * row's positions from the line and passes the converted value to the row's function, which stores
 * it in the target. WriteRemessa wraps the writing so that a refusal can name the title.
 */
#include "boleto/layout/Cnab400.h"

#include "boleto/Boleto.h"
#include "platform/text/Strings.h"

#include <array>

namespace qk::boleto::layout {

// Only FieldTooLong is caught; FieldNotDigits and FieldNotExact are its siblings under FieldError
// and pass through unchanged. With a title the replacement is a plain runtime_error, so a handler
// for FieldError no longer matches it.
std::string WriteRemessa(const RemessaRecord& rec, const Remessa& r) {
    try {
        // The bytes stay at the UTF-8 default, so text widths count characters and a record with
        // accented letters takes more than 400 bytes.
        return WriteRecord(rec, r);
    } catch (const FieldTooLong& e) {
        // With no title there is no number to add, and the bare throw keeps the exception's own
        // type.
        if (!r.titulo) throw;
        throw std::runtime_error("Título " + r.titulo->NumeroDocumento + ": " + e.what());
    }
}

namespace {

using K = Kind;

// The rows must follow one another without gap or overlap up to 400, or AppendRecord throws
// logic_error: the last starts at 395 and takes 6 places, so the next would be 401. The system
// identification is padded on the left first because Text fills on the right: "AB" is written as "
// AB", not "AB ".
const auto kHeader = std::to_array<RemessaField>({
    {.name = "identificacao", .pos = 1, .size = 11, .kind = K::Constant, .constant = "01REMESSA01"},
    {.name = "servico", .pos = 12, .size = 15, .kind = K::Constant, .constant = "COBRANCA"},
    {.name = "codigo da empresa", .pos = 27, .size = 20, .kind = K::Number,
     .text = [](const Remessa& r) { return r.boleto.Cedente().CodigoCedente; }},
    {.name = "nome da empresa", .pos = 47, .size = 30, .kind = K::Text,
     .text = [](const Remessa& r) { return r.boleto.Cedente().Nome; }},
    {.name = "numero do banco", .pos = 77, .size = 3, .kind = K::Number,
     .text = [](const Remessa& r) { return std::to_string(r.banco.Numero); }},
    {.name = "nome do banco", .pos = 80, .size = 15, .kind = K::Text,
     .text = [](const Remessa& r) { return r.banco.Nome; }},
    {.name = "data de gravacao", .pos = 95, .size = 6, .kind = K::Date6,
     .date = [](const Remessa&) { return DateTime::Today(); }},
    {.name = "brancos", .pos = 101, .size = 7, .kind = K::Blanks},
    {.name = "identificacao do sistema", .pos = 108, .size = 3, .kind = K::Text,
     .text = [](const Remessa& r) { return PadLeft(r.banco.IdentificacaoSistema, 3, ' '); }},
    {.name = "numero da remessa", .pos = 111, .size = 7, .kind = K::Number,
     .text = [](const Remessa& r) { return std::to_string(r.numeroRemessa); }},
    {.name = "brancos", .pos = 118, .size = 277, .kind = K::Blanks},
    {.name = "sequencial", .pos = 395, .size = 6, .kind = K::Constant, .constant = "000001"},
});

// The sequence number is zero-filled, so 7 becomes "000007"; from 1000000 on it no longer fits and
// is refused as too long.
const auto kTrailer = std::to_array<RemessaField>({
    {.name = "identificacao", .pos = 1, .size = 1, .kind = K::Constant, .constant = "9"},
    {.name = "brancos", .pos = 2, .size = 393, .kind = K::Blanks},
    {.name = "sequencial", .pos = 395, .size = 6, .kind = K::Number,
     .text = [](const Remessa& r) { return std::to_string(r.sequencia); }},
});

// The record holds only a span over the rows, so the table has to outlive it.
const RemessaRecord kHeaderRecord{"header", 400, kHeader};
const RemessaRecord kTrailerRecord{"trailer", 400, kTrailer};

using HF = Field<RetornoHeader>;
// Reading cuts each row at its own position, so these rows may leave gaps. Rows that name no kind
// default to Blanks, which for reading means text: control bytes turn into blanks instead of being
// refused.
const auto kRetHeader = std::to_array<HF>({
    {.name = "codigo da empresa", .pos = 27, .size = 20,
     .readText = [](RetornoHeader& h, const std::string& v) { h.codigoEmpresa = Trim(v); }},
    {.name = "nome da empresa", .pos = 47, .size = 30,
     .readText = [](RetornoHeader& h, const std::string& v) { h.nomeEmpresa = Trim(v); }},
    {.name = "numero do banco", .pos = 77, .size = 3,
     .readText = [](RetornoHeader& h, const std::string& v) { h.bancoNumero = v; }},
    {.name = "data do arquivo", .pos = 95, .size = 6, .kind = K::Date6,
     .readDate = [](RetornoHeader& h, DateTime d) { h.dataArquivo = d; }},
    {.name = "numero do arquivo", .pos = 109, .size = 5,
     .readText = [](RetornoHeader& h, const std::string& v) { h.numeroArquivo = v; }},
    {.name = "data do credito", .pos = 380, .size = 6, .kind = K::Date6,
     .readDate = [](RetornoHeader& h, DateTime d) { h.dataCredito = d; }},
});
// The false is `upper`, which ReadRecord does not consult; `unreadableZero` stays false, so an
// amount that is not digits raises MalformedLine.
const Record<RetornoHeader> kRetHeaderRecord{"header de retorno", 400, kRetHeader, false};

using DF = Field<RetornoDetalhe>;
// Two implied decimals come from the field's default: "0000000012345" is stored as 123.45. The
// title must exist before the line is read, since the functions write through `titulo`.
#define QK_AMOUNT(NAME, POS, MEMBER)                                                                    \
    DF{.name = NAME, .pos = POS, .size = 13, .kind = K::Amount,                                         \
       .readAmount = [](RetornoDetalhe& d, Money v) { d.titulo->MEMBER = v; }}

// The functions run in table order, and positions may repeat: the 13 places at 254 fill both
// ValorRecebido and ValorPago. A refused amount stops the line midway, leaving the values of
// earlier rows already stored.
const auto kRetDetail = std::to_array<DF>({
    {.name = "tipo de inscricao", .pos = 2, .size = 2,
     .readText = [](RetornoDetalhe& d, const std::string& v) { d.tipoInscricao = v; }},
    {.name = "inscricao", .pos = 4, .size = 14,
     .readText = [](RetornoDetalhe& d, const std::string& v) { d.inscricao = v; }},
    {.name = "seu numero", .pos = 38, .size = 25,
     .readText = [](RetornoDetalhe& d, const std::string& v) { d.titulo->SeuNumero = v; }},
    {.name = "ocorrencia", .pos = 109, .size = 2,
     .readText = [](RetornoDetalhe& d, const std::string& v) { d.ocorrencia = v; }},
    {.name = "data da ocorrencia", .pos = 111, .size = 6, .kind = K::Date6,
     .readDate = [](RetornoDetalhe& d, DateTime v) { d.titulo->DataOcorrencia = v; }},
    {.name = "numero do documento", .pos = 117, .size = 10,
     .readText = [](RetornoDetalhe& d, const std::string& v) { d.titulo->NumeroDocumento = v; }},
    {.name = "vencimento", .pos = 147, .size = 6, .kind = K::Date6,
     .readDate = [](RetornoDetalhe& d, DateTime v) { d.titulo->SetVencimento(v); }},
    {.name = "valor do titulo", .pos = 153, .size = 13, .kind = K::Amount,
     .readAmount = [](RetornoDetalhe& d, Money v) { d.titulo->SetValorDocumento(v); }},
    {.name = "banco cobrador", .pos = 166, .size = 3,
     .readText = [](RetornoDetalhe& d, const std::string& v) { d.bancoCobrador = v; }},
    {.name = "agencia cobradora", .pos = 169, .size = 4,
     .readText = [](RetornoDetalhe& d, const std::string& v) { d.agenciaCobradora = v; }},
    QK_AMOUNT("despesas de cobranca", 176, ValorDespesaCobranca),
    QK_AMOUNT("outras despesas", 189, ValorOutrasDespesas),
    QK_AMOUNT("IOF", 215, ValorIOF),
    QK_AMOUNT("abatimento", 228, ValorAbatimento),
    QK_AMOUNT("desconto", 241, ValorDesconto),
    QK_AMOUNT("valor recebido", 254, ValorRecebido),
    QK_AMOUNT("valor pago", 254, ValorPago),
    QK_AMOUNT("juros de mora", 267, ValorMoraJuros),
    QK_AMOUNT("outros creditos", 280, ValorOutrosCreditos),
    {.name = "aceite", .pos = 295, .size = 1,
     .readText = [](RetornoDetalhe& d, const std::string& v) { d.aceite = v; }},
    {.name = "data do credito", .pos = 296, .size = 6, .kind = K::Date6,
     .readDate = [](RetornoDetalhe& d, DateTime v) { d.titulo->DataCredito = v; }},
    {.name = "motivos", .pos = 319, .size = 10,
     .readText = [](RetornoDetalhe& d, const std::string& v) { d.motivos = v; }},
    {.name = "registro", .pos = 1, .size = 1},
});
#undef QK_AMOUNT
const Record<RetornoDetalhe> kRetDetailRecord{"detalhe de retorno", 400, kRetDetail, false};

} // namespace

const RemessaRecord& BaseHeader400() { return kHeaderRecord; }
const RemessaRecord& BaseTrailer400() { return kTrailerRecord; }
const Record<RetornoHeader>& ReturnHeader400() { return kRetHeaderRecord; }
const Record<RetornoDetalhe>& ReturnDetail400() { return kRetDetailRecord; }

} // namespace qk::boleto::layout
