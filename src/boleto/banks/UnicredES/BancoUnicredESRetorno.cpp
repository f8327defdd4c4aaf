// Unicred ES's CNAB 400 return file: its own header and detail, a nosso número
// of 17 digits, one reason per detail and the beneficiary on the first detail.

#include "boleto/banks/UnicredES/BancoUnicredES.h"

#include "boleto/Boleto.h"
#include "boleto/layout/Retorno.h"
#include "boleto/cnab/Retorno400.h"
#include "boleto/layout/RetornoNomes.h"
#include "platform/text/Strings.h"

#include <array>

namespace qk::boleto {

namespace {

using namespace layout::nomes_retorno;

constexpr auto kUnicredESHeaderRetorno =
    layout::Overlay<layout::retorno400::kHeader, TQkBancoUnicredES::kHeaderRetorno400>();

constexpr auto kUnicredESDetalheRetorno = std::to_array<DF>({
    QK_RETORNO_TEXT("seu numero", 280, 26, d.titulo->SeuNumero = v),
    QK_RETORNO_TEXT("numero do documento", 117, 10, d.titulo->NumeroDocumento = v),
    QK_RETORNO_CODE("ocorrencia", 109, 2, ocorrencia),
    QK_RETORNO_TEXT("motivo", 327, 2, d.motivos = v),
    QK_RETORNO_DATE("data da ocorrencia", 111, Kind::Date6, DataOcorrencia = v),
    QK_RETORNO_DATE("vencimento", 147, Kind::Date6, SetVencimento(v)),
    QK_RETORNO_AMOUNT("valor do titulo", 153, 13, SetValorDocumento(v)),
    QK_RETORNO_AMOUNT("abatimento", 228, 13, ValorAbatimento = v),
    QK_RETORNO_AMOUNT("desconto", 241, 13, ValorDesconto = v),
    QK_RETORNO_AMOUNT("juros de mora", 267, 13, ValorMoraJuros = v),
    QK_RETORNO_AMOUNT("valor recebido", 306, 13, ValorRecebido = v),
    QK_RETORNO_AMOUNT("valor pago", 254, 13, ValorPago = v),
    QK_RETORNO_AMOUNT("tarifa", 182, 7, ValorDespesaCobranca = v),
    QK_RETORNO_TEXT("banco cobrador", 166, 3, d.bancoCobrador = v),
    QK_RETORNO_TEXT("agencia cobradora", 169, 4, d.agenciaCobradora = v),
    QK_RETORNO_DATE("data do credito", 176, Kind::Date6, DataCredito = v),
});

// The one reason of a detail is kept as written (blanks as "00") and described by
// its code alone; one that is not a number is no reason the bank lists.
void UnicredESPassoDetalhe(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    TQkTitulo& t = *d.titulo;
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, static_cast<int>(detail::NumberOr(d.ocorrencia, 0)));
    const std::string motivo = Trim(d.motivos).empty() ? std::string("00") : d.motivos;
    t.CodigosMotivo.push_back(motivo);
    t.DescricoesMotivo.push_back(banco.CodigoMotivoRejeicaoDescricao(
        t.OcorrenciaOriginal.Tipo, static_cast<int>(detail::NumberOr(motivo, -1))));
    t.SetNossoNumero(detail::TextOf(detail::Cut(linha, 46, 17)));
    t.Liquidacao.Banco = static_cast<int>(detail::NumberOr(d.bancoCobrador, -1));
    t.Liquidacao.Agencia = d.agenciaCobradora;
    t.Liquidacao.Origem.clear();
}

// The first detail carries the beneficiary, unless the file has none: then the
// second line is the trailer and says nothing of it.
void UnicredESCedente(TQkBancoClass& banco, const RetornoHeader& h, std::string_view linha2, TQkCedente& novo) {
    using detail::Cut;
    using detail::TextOf;
    const TQkBoleto& boleto = banco.Boleto();
    const bool semDetalhes = Cut(linha2, 1, 1) == "9";
    const bool pessoa = detail::NumberOr(Cut(linha2, 2, 2), 0) == 1;
    const std::string agencia = Trim(TextOf(Cut(linha2, 18, banco.TamanhoAgencia)));
    const std::string conta = Trim(TextOf(Cut(linha2, 23, 8)));
    if (!semDetalhes) banco.ConferirDadosRetorno({agencia, conta, false, {}});
    if (!boleto.LeCedenteRetorno && !layout::MesmoCodigo(h.codigoEmpresa, banco.Cedente().CodigoCedente))
        throw std::runtime_error("Código da Empresa do arquivo inválido");
    if (semDetalhes) {
        if (boleto.LeCedenteRetorno) {
            novo.CodigoCedente = h.codigoEmpresa;
            novo.Nome = h.nomeEmpresa;
        }
        return;
    }
    if (!boleto.LeCedenteRetorno) return;
    novo.SetTipoInscricao(pessoa ? TQkPessoaCedente::pFisica : TQkPessoaCedente::pJuridica);
    try {
        novo.SetCNPJCPF(TextOf(pessoa ? Cut(linha2, 7, 11) : Cut(linha2, 4, 14)));
    } catch (const std::runtime_error&) {
        // a document the beneficiary refuses leaves the one it had
    }
    novo.CodigoCedente = h.codigoEmpresa;
    novo.Nome = h.nomeEmpresa;
    novo.SetAgencia(agencia);
    novo.SetConta(conta);
    novo.ContaDigito = TextOf(Cut(linha2, 31, 1));
}

const layout::Record<RetornoHeader> kUnicredESHeaderRetornoRecord{"header de retorno", 400, kUnicredESHeaderRetorno,
                                                                  false};
// the bank reads an amount that is not a number as zero
const layout::Record<RetornoDetalhe> kUnicredESDetalheRetornoRecord{"detalhe de retorno", 400,
                                                                    kUnicredESDetalheRetorno, false, true};
const std::array<layout::RetornoRegistro, 1> kUnicredESRegistrosRetorno{{
    {.pos = 1, .marca = "1", .record = &kUnicredESDetalheRetornoRecord, .passo = &UnicredESPassoDetalhe},
}};
const layout::RetornoLayout kUnicredESRetorno400{.length = 400,
                                                 .header = &kUnicredESHeaderRetornoRecord,
                                                 .detalhes = kUnicredESRegistrosRetorno,
                                                 .cedente = &UnicredESCedente,
                                                 .tamanhoNossoNumero = 17,
                                                 .outroBanco = &layout::OutroBancoComEspaco};

} // namespace

void TQkBancoUnicredES::LerRetorno400(const layout::ArquivoRetorno& arquivo) {
    LerArquivoRetorno(arquivo, kUnicredESRetorno400);
}

} // namespace qk::boleto
