/*
 * Turns return lines into header data and titles by means of tables: each row ties a position to a
 * member, a record wraps the rows, and a layout ties a detail marker to its record and step. A
 * detail's rows must be read before its step runs, because the step works from the occurrence,
 * reason and carteira they left and then cuts the nosso número from the raw line. The header goes
 * to a function that fills the beneficiary. CNAB 240 has only records and copy helpers here, built
 * over the common ones.
 */
#include "boleto/cnab/RetornoConvenio.h"

#include "boleto/BancoClass.h"
#include "boleto/Boleto.h"
#include "boleto/cnab/Retorno240.h"
#include "platform/text/Strings.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace qk::boleto::layout {

namespace {

using HF = Field<RetornoHeader>;


// Both places of the convênio are read, 41-46 into codigoEmpresa and 150-156 into convenio.
// CedenteConvenio6 uses the first and CedenteConvenio7 the second, so one header record serves
// both layouts.
constexpr auto kHeaderRetorno = std::to_array<HF>({
    QK_RETORNO_HEADER("agencia", 27, 4, Kind::Text, agencia),
    QK_RETORNO_HEADER("digito da agencia", 31, 1, Kind::Text, agenciaDigito),
    QK_RETORNO_HEADER("conta", 32, 8, Kind::Text, conta),
    QK_RETORNO_HEADER("digito da conta", 40, 1, Kind::Text, contaDigito),
    QK_RETORNO_HEADER("nome do cedente", 47, 30, Kind::Text, nomeEmpresa),
    QK_RETORNO_HEADER("numero do banco", 77, 3, Kind::Number, banco),
    HF{.name = "data do arquivo", .pos = 95, .size = 6, .kind = Kind::Date6,
       .readDate = [](RetornoHeader& h, DateTime d) { h.dataArquivo = d; }},
    QK_RETORNO_HEADER("codigo do cedente", 41, 6, Kind::Text, codigoEmpresa),
    QK_RETORNO_HEADER("numero do arquivo", 101, 7, Kind::Text, numeroArquivo),
    QK_RETORNO_HEADER("convenio de sete digitos", 150, 7, Kind::Text, convenio),
});

// The inscription and convênio as written: a bank cuts its document and
// convênio from them by position.
constexpr auto kHeaderConvenio240Rows = std::to_array<HF>({
    QK_RETORNO_HEADER("numero do banco", 1, 3, Kind::Number, banco),
    QK_RETORNO_HEADER("inscricao", 19, 14, Kind::Text, inscricao),
    QK_RETORNO_HEADER("convenio", 33, 20, Kind::Text, convenio),
});
// The common file header with the three rows above laid over it; a change to the common table
// reaches this one too.
constexpr auto kHeaderConvenio240 = Overlay<retorno240::kHeaderArquivo, kHeaderConvenio240Rows>();

// The fields both readers share; seu número, reasons and nosso número are the step's.
#define QK_DETALHE_COMUM                                                                                      \
    QK_RETORNO_TEXT("carteira", 107, 2, d.titulo->SetCarteira(Trim(v))),                                                \
        QK_RETORNO_CODE("ocorrencia", 109, 2, ocorrencia),                                                   \
        QK_RETORNO_DATE("data da ocorrencia", 111, Kind::Date6, DataOcorrencia = v),                         \
        QK_RETORNO_TEXT("numero do documento", 117, 10, d.titulo->NumeroDocumento = v),                                \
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

// No row reads the nosso número: seu número ends at 62 and PassoConvenio6 cuts 63 to 73 from the
// raw line.
constexpr auto kDetalheSeis6 = std::to_array<RetornoField>({
    QK_RETORNO_TEXT("seu numero", 38, 25, d.titulo->SeuNumero = v),
    QK_RETORNO_CODE("motivo", 81, 2, motivos),
    QK_DETALHE_COMUM,
});
// Seu número starts one position later than in the six-digit table, 39 to 63. The reason is stored
// as the text read, which leaves it to OcorrenciaConvenio to decide what a non-number means.
constexpr auto kDetalheSete7 = std::to_array<RetornoField>({
    QK_RETORNO_TEXT("seu numero", 39, 25, d.titulo->SeuNumero = v),
    RetornoField{.name = "motivo", .pos = 87, .size = 2, .kind = Kind::Text,
                 .readText = [](RetornoDetalhe& d, const std::string& v) { d.motivos = v; }},
    QK_DETALHE_COMUM,
});
#undef QK_DETALHE_COMUM

// The carteira where the common segment has the title's characteristic; a
// blank due date keeps the title's.
constexpr auto kSegmentoTConvenioRows = std::to_array<RetornoField>({
    QK_RETORNO_TEXT("carteira", 58, 1, d.titulo->SetCarteira(Trim(v))),
    QK_RETORNO_TEXT("numero do documento", 59, 15, d.titulo->NumeroDocumento = v),
    QK_RETORNO_DATE("vencimento", 74, Kind::Date8, SetVencimento(v.IsEmpty() ? d.titulo->Vencimento() : v)),
});
constexpr auto kSegmentoTConvenio = Overlay<retorno240::kSegmentoT, kSegmentoTConvenioRows>();

const Record<RetornoHeader> kHeaderRetornoRecord{"header de retorno", 400, kHeaderRetorno, false};
const Record<RetornoDetalhe> kDetalheSeisRecord6{"detalhe de retorno", 400, kDetalheSeis6, false, true};
const Record<RetornoDetalhe> kDetalheSeteRecord7{"detalhe de retorno", 400, kDetalheSete7, false, true};
const Record<RetornoHeader> kHeaderConvenio240Record{"header de retorno", 240, kHeaderConvenio240, false};
const Record<RetornoDetalhe> kSegmentoTConvenioRecord{"segmento T", 240, kSegmentoTConvenio, false, true};

} // namespace

// Needs `d.titulo` set and the occurrence and reason already read from the line. An occurrence
// that gives no number counts as 0, which matches neither the settlement nor the reason codes
// below.
void OcorrenciaConvenio(TQkBancoClass& banco, RetornoDetalhe& d, bool sete, bool motivosDe85) {
    TQkTitulo& t = *d.titulo;
    const int c = static_cast<int>(detail::NumberOr(d.ocorrencia, 0));
    // Comes first: both descriptions below are looked up by the Tipo of the occurrence filled
    // here.
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, c);
    if ((c >= 5 && c <= 8) || c == 15 || c == 46) {
        // Occurrence "06" is kept as "06" for the seven-digit reader and becomes "6" for the
        // other.
        t.CodigoLiquidacao = sete ? d.ocorrencia : std::to_string(c);
        t.DescricaoLiquidacao = banco.TipoOcorrenciaToDescricao(t.OcorrenciaOriginal.Tipo);
    }
    // blanks are no reason
    if (((c >= 2 && c <= 10) || (motivosDe85 && c >= 85)) && !Trim(d.motivos).empty()) {
        // a reason of the short reader that is not a number refuses the line
        const int64_t m = sete ? detail::NumberOr(d.motivos, 0) : detail::NumberOr(d.motivos, -1);
        // The occurrence and any settlement are already on the title when this throws.
        if (m < 0) throw std::runtime_error("motivo inválido: " + d.motivos);
        // The code is kept as read, and each code is pushed together with its description, so the
        // same index in both lists speaks of the same reason.
        t.CodigosMotivo.push_back(d.motivos);
        t.DescricoesMotivo.push_back(banco.CodigoMotivoRejeicaoDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(m)));
    }
}

// Trims before looking for zeros, since a blank in front would end the search: " 001234 " gives
// "1234", "000" gives "0" and blanks give an empty string.
std::string ConvenioSemZeros(std::string_view convenio) {
    const std::string c = Trim(std::string(convenio));
    const size_t first = c.find_first_not_of('0');
    return first == std::string::npos ? (c.empty() ? c : "0") : c.substr(first);
}

std::string ConvenioLido(std::string_view campo) {
    std::string convenio = Trim(std::string(campo));
    // A blank field passes and returns empty, leaving the caller to decide; "12A4" is refused.
    // Leading zeros stay in the result.
    if (!convenio.empty() && !IsDigits(convenio))
        throw MalformedLine(1, "o convênio do arquivo não é um número: " + convenio);
    return convenio;
}

// Inscription type "1" makes a person, and any other value, blank included, a company. The type is
// set before the document, as in CopiaCedenteConta240.
void CopiaCedente240(const RetornoHeader& h, const std::string& documento, std::string_view convenio, TQkCedente& novo) {
    novo.SetTipoInscricao(Trim(h.tipoInscricao) == "1" ? TQkPessoaCedente::pFisica : TQkPessoaCedente::pJuridica);
    novo.Nome = Trim(h.nomeEmpresa);
    novo.SetCNPJCPF(documento);
    novo.Convenio = ConvenioSemZeros(convenio);
    novo.SetAgencia(Trim(h.agencia));
    novo.AgenciaDigito = Trim(h.agenciaDigito);
    novo.SetConta(Trim(h.conta));
    novo.ContaDigito = Trim(h.contaDigito);
}

void CopiaCedenteConta240(const RetornoHeader& h, bool pessoa, const std::string& documento, TQkCedente& novo) {
    novo.Nome = h.nomeEmpresa;
    // the document is judged by the file's kind, not by the one the beneficiary had
    novo.SetTipoInscricao(pessoa ? TQkPessoaCedente::pFisica : TQkPessoaCedente::pJuridica);
    novo.SetCNPJCPF(documento);
    novo.SetAgencia(h.agencia);
    // the header has no agency digit: the beneficiary keeps its own
    novo.SetConta(h.conta);
    novo.ContaDigito = h.contaDigito;
    // Joined with no separator: account "12345" and digit "6" give the code "123456".
    novo.CodigoCedente = h.conta + h.contaDigito;
}

namespace {
// The agency and account are compared even when the beneficiary is not to be taken; `novo` then
// stays as it was. The convênio checks come before the first assignment, so a refusal there leaves
// `novo` unchanged.
void CedenteConvenio(TQkBancoClass& banco, const RetornoHeader& h, TQkCedente& novo, const std::string& codigo) {
    banco.ConferirDadosRetorno({Trim(h.agencia), Trim(h.conta), false, {}});
    if (!banco.Boleto().LeCedenteRetorno) return;
    // the convênio becomes the beneficiary's code for every later boleto: digits only
    const std::string convenio = ConvenioLido(codigo);
    // a header without one (blanks or zeros) leaves the beneficiary's; one that has none is refused
    const bool semConvenio = convenio.find_first_not_of('0') == std::string::npos;
    // A field of "0000000" passes if the beneficiary already has a convênio such as "1234567", and
    // is refused if its own is blank or zeros too.
    if (semConvenio && Trim(novo.Convenio).find_first_not_of('0') == std::string::npos)
        throw MalformedLine(1, "o convênio do arquivo está em branco ou zerado, e o beneficiário não tem um");
    novo.Nome = Trim(h.nomeEmpresa);
    novo.SetAgencia(Trim(h.agencia));
    novo.SetConta(Trim(h.conta));
    novo.AgenciaDigito = h.agenciaDigito;
    novo.ContaDigito = h.contaDigito;
    // One assignment sets both members, so code and convênio stay equal; without a convênio in the
    // file neither is touched.
    if (!semConvenio) novo.CodigoCedente = novo.Convenio = codigo;
}
} // namespace

// The unnamed second line is not needed here; the parameter is there to fit the layout's `cedente`
// slot.
void CedenteConvenio6(TQkBancoClass& banco, const RetornoHeader& h, std::string_view, TQkCedente& novo) {
    CedenteConvenio(banco, h, novo, h.codigoEmpresa);
}
void CedenteConvenio7(TQkBancoClass& banco, const RetornoHeader& h, std::string_view, TQkCedente& novo) {
    CedenteConvenio(banco, h, novo, h.convenio);
}

namespace {
// The file writes the nosso número zero-filled to its field: zeros in front of
// a shorter maximum are no digits of it.
void NossoNumeroDoCampo(TQkBancoClass& banco, TQkTitulo& t, std::string_view campo) {
    std::string nn(campo);
    if (IsDigits(nn)) {
        // The title's carteira and the bank's current beneficiary decide the maximum, so both must
        // be set by now. A negative answer is raised to 0 before the cast, which would otherwise
        // make it a huge size.
        const size_t max = static_cast<size_t>(
            std::max(0, banco.TamanhoMaximoNossoNumero(t.Carteira(), nn, banco.Cedente().Convenio)));
        // A field of zeros alone finds no other digit; the minimum turns that "not found" into the
        // field's length.
        const size_t zeros = std::min(nn.find_first_not_of('0'), nn.size());
        // Removes no more than the excess and no digit but a leading zero. With "00001234567", a
        // maximum of 7 leaves "1234567" and one of 10 leaves "0001234567"; "12345678901" with a
        // maximum of 7 stays whole.
        nn.erase(0, std::min(zeros, nn.size() > max ? nn.size() - max : 0));
    }
    // A field with anything but digits arrives here uncut.
    t.SetNossoNumero(nn);
}
} // namespace

// Reasons are taken for occurrences 2 to 10 only, as the last argument leaves out those from 85
// up.
void PassoConvenio6(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    OcorrenciaConvenio(banco, d, false, false);
    NossoNumeroDoCampo(banco, *d.titulo, detail::Cut(linha, 63, 11));
}
void PassoConvenio7(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    OcorrenciaConvenio(banco, d, true, false);
    NossoNumeroDoCampo(banco, *d.titulo, detail::Cut(linha, 71, 10));
}

namespace {
// The marker is looked for at position 1, and a matching line goes through the record and then the
// step.
const std::array<RetornoRegistro, 1> kRegistrosSeis{{
    {.pos = 1, .marca = "1", .record = &kDetalheSeisRecord6, .passo = &PassoConvenio6},
}};
const RetornoLayout kRetornoSeis{
    .length = 400, .header = &kHeaderRetornoRecord, .detalhes = kRegistrosSeis, .cedente = &CedenteConvenio6};
// a seven-digit convênio's file marks its details "7" or "1"
const std::array<RetornoRegistro, 2> kRegistrosSete{{
    {.pos = 1, .marca = "7", .record = &kDetalheSeteRecord7, .passo = &PassoConvenio7},
    {.pos = 1, .marca = "1", .record = &kDetalheSeteRecord7, .passo = &PassoConvenio7},
}};
// Shares the header record with the six-digit layout; the details and the beneficiary function
// differ.
const RetornoLayout kRetornoSete{
    .length = 400, .header = &kHeaderRetornoRecord, .detalhes = kRegistrosSete, .cedente = &CedenteConvenio7};
} // namespace

const RetornoLayout& RetornoConvenio6() { return kRetornoSeis; }
const RetornoLayout& RetornoConvenio7() { return kRetornoSete; }
const Record<RetornoHeader>& HeaderConvenio400() { return kHeaderRetornoRecord; }
const Record<RetornoDetalhe>& DetalheConvenio6() { return kDetalheSeisRecord6; }
const Record<RetornoDetalhe>& DetalheConvenio7() { return kDetalheSeteRecord7; }
const Record<RetornoHeader>& HeaderConvenio240() { return kHeaderConvenio240Record; }
const Record<RetornoDetalhe>& SegmentoTConvenio240() { return kSegmentoTConvenioRecord; }

} // namespace qk::boleto::layout
