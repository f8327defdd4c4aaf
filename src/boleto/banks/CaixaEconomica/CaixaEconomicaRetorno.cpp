// Caixa's return files: the header and detail rows of each layout and the
// steps that read what is not a plain field.

#include "boleto/BancoClass.h"
#include "boleto/Boleto.h"
#include "boleto/banks/CaixaEconomica/CaixaEconomicaCodigos.h"
#include "boleto/layout/Retorno.h"
#include "boleto/cnab/Retorno240.h"
#include "boleto/cnab/Retorno400.h"
#include "boleto/layout/RetornoNomes.h"
#include "platform/text/Strings.h"

#include <array>
#include <stdexcept>

namespace qk::boleto::caixa {

namespace {

using namespace layout::nomes_retorno;

// A field's number; the fallback when it is not one.
int Number(const std::string& s, int fallback = 0) { return static_cast<int>(detail::NumberOr(Trim(s), fallback)); }

// Adds a reason's code and its description together, so that the two lists grow in step and an
// index means the same reason in both. The bank needs the kind as well, because the number alone
// does not select a list.
void CaixaEconomicaRetornoAddMotivo(TQkBancoClass& banco, TQkTitulo& t, OccurrenceKind tipo, const std::string& codigo, int motivo) {
    t.CodigosMotivo.push_back(codigo);
    t.DescricoesMotivo.push_back(banco.CodigoMotivoRejeicaoDescricao(tipo, motivo));
}


// ---- CNAB 400 ----

constexpr auto kCaixaEconomicaRetornoHeader400Rows = std::to_array<HF>({
    QK_RETORNO_HEADER("agencia", 27, 4, Kind::Text, agencia),
    QK_RETORNO_HEADER_TEXT("codigo do beneficiario", 31, 7, codigoEmpresa),
    QK_RETORNO_HEADER_TEXT("numero do arquivo", 390, 5, numeroArquivo),
});
// Fields not listed above come from the shared layout; the beneficiary's name that
// CaixaEconomicaRetornoCedente400 reads, for one, is filled there.
constexpr auto kCaixaEconomicaRetornoHeader400 =
    layout::Overlay<layout::retorno400::kHeader, kCaixaEconomicaRetornoHeader400Rows>();

constexpr auto kCaixaEconomicaRetornoDetalhe400Rows = std::to_array<DF>({
    QK_RETORNO_TEXT("uso da empresa", 32, 25, d.titulo->SeuNumero = v),
    QK_RETORNO_TEXT("motivo", 80, 2, d.motivos = v),
    QK_RETORNO_AMOUNT("juros", 267, 13, ValorMoraJuros = v),
    QK_RETORNO_DATE("data do credito", 294, Kind::Date6, DataCredito = v),
});
constexpr auto kCaixaEconomicaRetornoDetalhe400 =
    layout::Overlay<layout::retorno400::kDetalhe, kCaixaEconomicaRetornoDetalhe400Rows>();

// Needs d.ocorrencia and d.motivos already filled from the line's fields. A reason is recorded for
// refused entries alone.
void CaixaEconomicaRetornoPasso400(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    TQkTitulo& t = *d.titulo;
    t.SetCarteira(detail::CutText(linha, 57, 2));
    t.SetNossoNumero(detail::CutText(linha, 59, 15));
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, Number(d.ocorrencia));
    // The kind tested here was written by the call above, so the two lines can't change places.
    if (t.OcorrenciaOriginal.Tipo != OccurrenceKind::RetornoRegistroRecusado) return;
    // Zero stands for no reason, and so does text that is not a number, since Number falls back to
    // 0. The code is stored without its leading zero: "02" becomes "2".
    if (const int motivo = Number(d.motivos); motivo != 0)
        CaixaEconomicaRetornoAddMotivo(banco, t, t.OcorrenciaOriginal.Tipo, std::to_string(motivo), motivo);
}

void CaixaEconomicaRetornoCedente400(TQkBancoClass& banco, const RetornoHeader& h, std::string_view, TQkCedente& novo) {
    // The file's agency and beneficiary code go to the check before the option is looked at, so
    // the check also runs when nothing is to be copied into novo.
    banco.ConferirDadosRetorno({h.agencia, h.codigoEmpresa, true, {}});
    if (!banco.Boleto().LeCedenteRetorno) return;
    novo.Nome = h.nomeEmpresa;
    novo.SetAgencia(h.agencia);
    novo.CodigoCedente = h.codigoEmpresa;
}

// ---- CNAB 240 ----

constexpr auto kCaixaEconomicaRetornoHeader240Rows = std::to_array<HF>({
    QK_RETORNO_HEADER_SKIP(19, 34),
    QK_RETORNO_HEADER_SKIP(58, 1),
    QK_RETORNO_HEADER("conta", 59, 7, Kind::Text, conta),
    QK_RETORNO_HEADER_SKIP(71, 1),
    QK_RETORNO_HEADER_SKIP(144, 8),
    QK_RETORNO_HEADER_TEXT("versao do layout", 164, 3, versao),
});
constexpr auto kCaixaEconomicaRetornoHeader240 =
    layout::Overlay<layout::retorno240::kHeaderArquivo, kCaixaEconomicaRetornoHeader240Rows>();
constexpr auto kCaixaEconomicaRetornoHeaderLote240Rows = std::to_array<HF>({
    QK_RETORNO_HEADER_SKIP(18, 55),
});
// Columns 18 to 72 are skipped as fields; CaixaEconomicaRetornoCedente240 cuts the inscription
// type and the document from the raw line.
constexpr auto kCaixaEconomicaRetornoHeaderLote240 =
    layout::Overlay<layout::retorno240::kHeaderLote, kCaixaEconomicaRetornoHeaderLote240Rows>();

// the occurrence read as text
constexpr auto kCaixaEconomicaRetornoSegmentoTRows = std::to_array<DF>({
    QK_RETORNO_TEXT("ocorrencia", 16, 2, d.ocorrencia = v),
});
constexpr auto kCaixaEconomicaRetornoSegmentoT =
    layout::Overlay<layout::retorno240::kSegmentoTCanal, kCaixaEconomicaRetornoSegmentoTRows>();

constexpr std::array<DF, 0> kSegmentoW{};


// Completes a title once segment T's fields are in d. The occurrence code decides how the reasons
// are understood: as a settlement channel for "06", "09" and "17", as a reason for "02", "03",
// "26" and "30", and not at all for other codes.
void CaixaEconomicaRetornoPassoT(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    TQkTitulo& t = *d.titulo;
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, Number(d.ocorrencia));
    t.SetNossoNumero(detail::CutText(linha, 42, 15));
    t.SetCarteira(detail::CutText(linha, 40, 2));
    // The fallback of -1 keeps an unreadable bank apart from 0. Zero is then replaced by 104, this
    // bank's own number, while -1 and other numbers are kept as they are.
    const int cobrador = Number(d.bancoCobrador, -1);
    t.Liquidacao.Banco = cobrador == 0 ? 104 : cobrador;
    t.Liquidacao.Agencia = d.agenciaCobradora;
    t.Liquidacao.Origem.clear();
    const std::string pessoa = detail::CutText(linha, 133, 1);
    const int p = Number(pessoa);
    // Text that is not a number counts as 0 and gives pOutras; a digit from 3 to 9 leaves Pessoa
    // unchanged.
    if (p == 1) t.Sacado.Pessoa = TQkPessoa::pFisica;
    else if (p == 2) t.Sacado.Pessoa = TQkPessoa::pJuridica;
    else if (p == 0) t.Sacado.Pessoa = TQkPessoa::pOutras;
    t.Sacado.CNPJCPF = detail::CutText(linha, 134, 15);
    // The codes are compared as text, leading zero included, which is why segment T reads the
    // occurrence into a string.
    const std::string codigo = d.ocorrencia, primeiro = layout::CodigoEm(d.motivos, 0);
    if (codigo == "06" || codigo == "09" || codigo == "17") {
        t.CodigoLiquidacao = primeiro;
        t.DescricaoLiquidacao = CanalLiquidacao(Number(primeiro));
        const int forma = Number(layout::CodigoEm(d.motivos, 2));
        t.Liquidacao.FormaPagto = forma == 1 ? "Dinheiro" : forma == 2 ? "Cheque" : "";
    } else if (codigo == "02" || codigo == "03" || codigo == "26" || codigo == "30") {
        if (const int motivo = Number(primeiro); motivo != 0)
            CaixaEconomicaRetornoAddMotivo(banco, t, t.OcorrenciaOriginal.Tipo, std::to_string(motivo), motivo);
    }
}

// A reason of segment W; one that is not a number refuses the file at its line.
void PassoW(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    const std::string codigo = detail::CutText(linha, 29, 2);
    if (Trim(codigo).empty()) return; // blanks are no reason
    // The test is on the untrimmed text, so a digit with a blank beside it is refused too.
    if (!IsDigits(codigo)) throw std::runtime_error("motivo do segmento W não é um número: \"" + codigo + "\"");
    // The kind comes from the occurrence on this segment W line, not from the one stored in the
    // title.
    CaixaEconomicaRetornoAddMotivo(banco, *d.titulo, banco.CodOcorrenciaToTipo(Number(detail::CutText(linha, 16, 2))), codigo, Number(codigo));
}

void CaixaEconomicaRetornoCedente240(TQkBancoClass& banco, const RetornoHeader& h, std::string_view linha2, TQkCedente& novo) {
    const bool juridica = h.tipoInscricao != "1";
    // Both cuts end at column 33: a company takes 15 columns from 19 and keeps the last 14
    // characters, a person takes 11 from 23.
    const std::string documento =
        juridica ? Ultimos(Trim(detail::CutText(linha2, 19, 15)), 14) : Ultimos(Trim(detail::CutText(linha2, 23, 11)), 11);
    // cut by characters, each one byte of the file
    const int n = h.versao == "047" ? 6 : 5;
    // With layout version "047" the account has six characters and the digit is the seventh:
    // "1234567" gives 123456 and 7. In other versions it gives 12345 and 6, and the last character
    // is not used.
    const std::string conta = Trim(Utf8Copy(h.conta, 1, n)), digito = Utf8Copy(h.conta, n + 1, 1);
    banco.ConferirDadosRetorno({h.agencia, conta + digito, true, documento});
    if (!banco.Boleto().LeCedenteRetorno) return;
    novo.Nome = h.nomeEmpresa;
    novo.SetTipoInscricao(juridica ? TQkPessoaCedente::pJuridica : TQkPessoaCedente::pFisica);
    novo.SetCNPJCPF(documento);
    novo.SetAgencia(h.agencia);
    novo.SetConta(conta);
    novo.ContaDigito = digito;
    novo.CodigoCedente = conta + digito;
    // Column 18 of this second line has the last word on the type and replaces the one set above
    // from the header.
    novo.SetTipoInscricao(detail::CutText(linha2, 18, 1) == "1" ? TQkPessoaCedente::pFisica : TQkPessoaCedente::pJuridica);
}

// The registries below keep pointers to these records, so the records need static storage and must
// be defined first.
const layout::Record<RetornoHeader> kCaixaEconomicaRetornoHeader400Record{"header de retorno", 400, kCaixaEconomicaRetornoHeader400, false};
const layout::Record<RetornoDetalhe> kCaixaEconomicaRetornoDetalhe400Record{"detalhe de retorno", 400, kCaixaEconomicaRetornoDetalhe400, false, true};
const layout::Record<RetornoHeader> kCaixaEconomicaRetornoHeader240Record{"header de retorno", 240, kCaixaEconomicaRetornoHeader240, false};
const layout::Record<RetornoHeader> kCaixaEconomicaRetornoHeaderLote240Record{"header de lote", 240, kCaixaEconomicaRetornoHeaderLote240, false};
const layout::Record<RetornoDetalhe> kCaixaEconomicaRetornoSegmentoTRecord{"segmento T", 240, kCaixaEconomicaRetornoSegmentoT, false, true};
const layout::Record<RetornoDetalhe> kSegmentoWRecord{"segmento W", 240, kSegmentoW, false, true};

// Types "1" and "7" share the same fields and the same step.
const std::array<layout::RetornoRegistro, 2> kCaixaEconomicaRetornoRegistros400{{
    {.pos = 1, .marca = "1", .record = &kCaixaEconomicaRetornoDetalhe400Record, .passo = &CaixaEconomicaRetornoPasso400},
    {.pos = 1, .marca = "7", .record = &kCaixaEconomicaRetornoDetalhe400Record, .passo = &CaixaEconomicaRetornoPasso400},
}};
// Detail lines have "3" in column 8 and their segment letter in column 14. U and W set abreTitulo
// to false and add to the title that a T has opened, so the T has to come first.
const std::array<layout::RetornoRegistro, 3> kCaixaEconomicaRetornoRegistros240{{
    {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "T", .record = &kCaixaEconomicaRetornoSegmentoTRecord, .passo = &CaixaEconomicaRetornoPassoT},
    {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "U",
     .abreTitulo = false, .record = &layout::SegmentoUPagoELiquido()},
    {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "W",
     .abreTitulo = false, .record = &kSegmentoWRecord, .passo = &PassoW},
}};

// The 15 agrees with the width that CaixaEconomicaRetornoPasso400 cuts for the nosso número;
// change both together.
const layout::RetornoLayout kCaixaEconomicaRetornoRetorno400{.length = 400,
                                        .header = &kCaixaEconomicaRetornoHeader400Record,
                                        .detalhes = kCaixaEconomicaRetornoRegistros400,
                                        .cedente = &CaixaEconomicaRetornoCedente400,
                                        .tamanhoNossoNumero = 15};
// A "2" in column 143 marks a return file, and a "9" in column 8 marks the trailer.
const layout::RetornoLayout kCaixaEconomicaRetornoRetorno240{.length = 240,
                                        .header = &kCaixaEconomicaRetornoHeader240Record,
                                        .header2 = &kCaixaEconomicaRetornoHeaderLote240Record,
                                        .posRetorno = 143,
                                        .marcaRetorno = "2",
                                        .posTrailer = 8,
                                        .marcaTrailer = "9",
                                        .detalhes = kCaixaEconomicaRetornoRegistros240,
                                        .cedente = &CaixaEconomicaRetornoCedente240};

} // namespace

const layout::RetornoLayout& Retorno400() { return kCaixaEconomicaRetornoRetorno400; }
const layout::RetornoLayout& Retorno240() { return kCaixaEconomicaRetornoRetorno240; }

} // namespace qk::boleto::caixa
