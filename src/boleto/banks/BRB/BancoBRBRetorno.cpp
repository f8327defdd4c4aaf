// BRB's return codes and its CNAB 400 return file.

#include "boleto/banks/BRB/BancoBRB.h"

#include "boleto/Boleto.h"
#include "boleto/layout/Retorno.h"
#include "boleto/layout/RetornoNomes.h"
#include "platform/text/Strings.h"

#include <array>

namespace qk::boleto {

namespace {

using namespace layout::nomes_retorno;

// Codes stand as two characters because CodOcorrenciaToTipo looks them up through TwoDigits, so 6
// has to be written "06". Both "06" and "09" read as paid, and a code with no row ends as
// RetornoOutrasOcorrencias.
constexpr auto kBrbCodigosLidos = std::to_array<OcorrenciaRow>({
    {K::RetornoBaixadoPorDevolucao, "00", {}},
    {K::RetornoRegistroConfirmado, "02", {}},
    {K::RetornoLiquidadoSemRegistro, "05", {}},
    {K::RetornoLiquidado, "06", {}},
    {K::RetornoLiquidado, "09", {}},
});
constexpr OcorrenciaTable kBrbLidos{.comum = kBrbCodigosLidos};

constexpr auto kBrbHeaderRetorno = std::to_array<HF>({
    QK_RETORNO_HEADER_TEXT("numero do banco", 77, 3, banco),
    QK_RETORNO_HEADER_DATE("data do arquivo", 95, Kind::Date8, dataArquivo),
});

// Rows need not follow the order of the line, since each carries its own start and width. The
// nosso número has no row here: BrbPassoRetorno cuts it from the raw line.
constexpr auto kBrbDetalheRetorno = std::to_array<DF>({
    QK_RETORNO_TEXT("seu numero", 93, 13, d.titulo->SeuNumero = v),
    QK_RETORNO_TEXT("numero do documento", 129, 12, d.titulo->NumeroDocumento = v),
    QK_RETORNO_TEXT("ocorrencia", 109, 2, d.ocorrencia = v),
    QK_RETORNO_DATE("data da ocorrencia", 111, Kind::Date8, DataOcorrencia = v),
    QK_RETORNO_DATE("vencimento", 149, Kind::Date8, SetVencimento(v)),
    QK_RETORNO_AMOUNT("valor do titulo", 157, 13, SetValorDocumento(v)),
    QK_RETORNO_AMOUNT("IOF", 219, 13, ValorIOF = v),
    QK_RETORNO_AMOUNT("abatimento", 232, 13, ValorAbatimento = v),
    QK_RETORNO_AMOUNT("desconto", 245, 13, ValorDesconto = v),
    QK_RETORNO_AMOUNT("juros de mora", 206, 13, ValorMoraJuros = v),
    QK_RETORNO_AMOUNT("outros creditos", 284, 13, ValorOutrosCreditos = v),
    QK_RETORNO_AMOUNT("valor recebido", 258, 13, ValorRecebido = v),
    QK_RETORNO_AMOUNT("tarifa", 180, 13, ValorDespesaCobranca = v),
    QK_RETORNO_DATE("data da baixa", 300, Kind::Date8, DataBaixa = v),
});

// A code that is not a number is no write-off: it reads as another occurrence.
void BrbPassoRetorno(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    TQkTitulo& t = *d.titulo;
    // The fallback is -1 and not 0 because 0 is a real code: it would become "00" and mark the
    // title RetornoBaixadoPorDevolucao. "06" gives 6 and goes to the lookup, while "XX" gives -1
    // and goes to the else branch.
    const int64_t codigo = detail::NumberOr(d.ocorrencia, -1);
    if (codigo >= 0) {
        banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, static_cast<int>(codigo));
    } else {
        t.OcorrenciaOriginal.Tipo = K::RetornoOutrasOcorrencias;
        t.OcorrenciaOriginal.Descricao = std::string(OccurrenceDescription(K::RetornoOutrasOcorrencias));
    }
    // Places 71 to 82, as many as the twelve characters TextoNossoNumero prints.
    t.SetNossoNumero(Trim(detail::TextOf(detail::Cut(linha, 71, 12))));
}

const layout::Record<RetornoHeader> kBrbHeaderRetornoRecord{"header de retorno", 400, kBrbHeaderRetorno, false};
const layout::Record<RetornoDetalhe> kBrbDetalheRetornoRecord{"detalhe de retorno", 400, kBrbDetalheRetorno, false,
                                                              true};
// A title's detail is known by "1" in its first place. The step relies on d.ocorrencia, so the
// record's fields have to be read before it runs.
const std::array<layout::RetornoRegistro, 1> kBrbRegistrosRetorno{{
    {.pos = 1, .marca = "1", .record = &kBrbDetalheRetornoRecord, .passo = &BrbPassoRetorno},
}};
const layout::RetornoLayout kBrbRetorno400{
    .length = 400,
    .header = &kBrbHeaderRetornoRecord,
    .posRetorno = 3,
    .marcaRetorno = "RETORNO",
    .detalhes = kBrbRegistrosRetorno,
    .outroBanco = &layout::OutroBancoComEspaco};

} // namespace

// Zero is let through, as "00" has a row; negatives stop before TwoDigits. Code 2 becomes "02" and
// gives RetornoRegistroConfirmado, while 3 has no row and gives the fallback.
OccurrenceKind TQkBancoBRB::CodOcorrenciaToTipo(int codigo) const {
    if (codigo < 0) return K::RetornoOutrasOcorrencias;
    return KindOfCode(kBrbLidos, LayoutArquivo(), TwoDigits(codigo), K::RetornoOutrasOcorrencias);
}

void TQkBancoBRB::LerRetorno400(const layout::ArquivoRetorno& arquivo) { LerArquivoRetorno(arquivo, kBrbRetorno400); }

} // namespace qk::boleto
