// Banrisul's return codes and texts, and its CNAB 400 and CNAB 240 return files.

#include "boleto/banks/Banrisul/Banrisul.h"

#include "boleto/Boleto.h"
#include "boleto/banks/MotivosConvenio.h"
#include "boleto/layout/Retorno.h"
#include "boleto/cnab/Retorno240.h"
#include "boleto/cnab/Retorno400.h"
#include "boleto/cnab/RetornoConvenio.h"
#include "boleto/layout/RetornoNomes.h"
#include "platform/text/Strings.h"

#include <array>
#include <stdexcept>

namespace qk::boleto {

namespace {

using namespace layout::nomes_retorno;

// Reads the bank's return files and turns their codes into occurrences and texts. Two
// RetornoLayout objects tell LerArquivoRetorno which records to recognise, where their fields lie
// and which function completes a detail. Field rows fill a RetornoDetalhe first; the step function
// then sets the title's occurrence and, from that, the texts of its reasons, cutting further
// columns from the raw line. The beneficiary functions check the header against the configured
// beneficiary or copy it into a new one. The occurrence tables, of which this one has codes
// without texts, are handed out by Tabelas.
constexpr auto kBanrisulRetornoRetornoComum = std::to_array<OcorrenciaRow>({
    {K::RetornoRegistroConfirmado, "02", {}},
    {K::RetornoRegistroRecusado, "03", {}},
    {K::RetornoLiquidado, "06", {}},
    {K::RetornoAbatimentoConcedido, "12", {}},
    {K::RetornoAbatimentoCancelado, "13", {}},
    {K::RetornoVencimentoAlterado, "14", {}},
    {K::RetornoRecebimentoInstrucaoProtestar, "19", {}},
    {K::RetornoInstrucaoCancelada, "20", {}},
    {K::RetornoEntradaEmCartorio, "23", {}},
    {K::RetornoEmTransito, "999", {}},
});

// Codes mean different things in the two formats, so this table must not be merged with
// kOcorrencias240: 04 is a settlement by public notice here and a transfer there, and 26 is a
// return from the registry office here but a rejected instruction there.
constexpr auto kOcorrencias400 = std::to_array<OcorrenciaRow>({
    {K::RetornoRegistroConfirmado, "02", "02–Confirmação de entrada"},
    {K::RetornoRegistroRecusado, "03", "03–Entrada Rejeitada"},
    {K::RetornoBaixaLiquidadoEdital, "04", "04-Baixa de Título Liquidado por Edital"},
    {K::RetornoLiquidado, "06", "06-Liquidação Normal"},
    {K::RetornoLiquidadoParcialmente, "07", "07-Liquidação Parcial"},
    {K::RetornoLiquidadoSaldoRestante, "08", "08-Baixa por Pagamento, Liquidação pelo Saldo"},
    {K::RetornoBaixadoInstAgencia, "10", "10-Baixado Conforme Instruções"},
    {K::RetornoAbatimentoConcedido, "12", "12-Concessão de Abatimento"},
    {K::RetornoAbatimentoCancelado, "13", "13-Cancelamento de Abatimento"},
    {K::RetornoVencimentoAlterado, "14", "14-Vencimento Alterado"},
    {K::RetornoLiquidadoEmCartorio, "15", "15-Pagamento em Cartório"},
    {K::RetornoDadosAlterados, "16", "16-Alteração de Dados"},
    {K::RetornoAlteracaoInstrucao, "18", "18-Alteração de Instruções"},
    {K::RetornoRecebimentoInstrucaoProtestar, "19", "19-Confirmação de Instrução Protesto"},
    {K::RetornoInstrucaoCancelada, "20", "20-Confirmação de Instrução para Sustar Protesto"},
    {K::RetornoAguardandoAutorizacaoProtestoEdital, "21", "21-Aguardando Autorização para Protesto por Edital"},
    {K::RetornoProtestoSustado, "22", "22-Protesto Sustado por Alteração de Vencimento e Prazo de Cartório"},
    {K::RetornoEntradaEmCartorio, "23", "23-Confirmação da Entrada em Cartório"},
    {K::RetornoBaixadoPorDevolucao, "25", "25-Devolução, Liquidado Anteriormente"},
    {K::RetornoDevolvidoPeloCartorio, "26", "26-Devolvido pelo Cartório - Erro de Informação"},
    {K::RetornoCobrancaCreditar, "30", "30-Cobrança a Creditar"},
    {K::RetornoTransitoPagoCartorio, "31", "31-Título em Trânsito pago em Cartório"},
    {K::RetornoReembolsoTransferenciaDescontoVendor, "32",
     "32-Reembolso e Transferência Desconto e Vendor ou Carteira em Garantia"},
    {K::RetornoReembolsoDevolucaoDescontoVendor, "33", "33-Reembolso e Devolução Desconto e Vendor"},
    {K::RetornoReembolsoNaoEfetuado, "34", "34-Reembolso não Efetuado por Falta de Saldo"},
    {K::RetornoBaixaPorProtesto, "40", "40-Baixa de Títulos Protestados"},
    {K::RetornoDespesasProtesto, "41", "41-Despesas de Aponte"},
    {K::RetornoRecebimentoInstrucaoAlterarDados, "42", "42-Alteração de Título"},
    {K::RetornoRelacaoDeTitulos, "43", "43-Relação de Títulos"},
    {K::RetornoDebitoMensalTarifasManutencaoTitulosVencidos, "44", "44-Manutenção Mensal"},
    {K::RetornoSustacaoEnvioCartorio, "45", "45-Sustação de Cartório e Envio de Título a Cartório"},
    {K::RetornoDebitoTarifas, "46", "46-Fornecimento de Formulário Pré-Impresso"},
    {K::RetornoPagadorDDA, "47", "47-Confirmação de Entrada-Pagador DDA"},
    {K::RetornoAcertoDadosRateioCredito, "68", "68-Acerto dos Dados do Rateio de Crédito"},
    {K::RetornoCancelamentoDadosRateio, "69", "69-Cancelamento dos Dados do Rateio"},
    {K::RetornoEmTransito, "999", "Outras ocorrências"},
});

// The CNAB 240 texts put an en dash after the code. A partial settlement has
// no code of its own here: it reads as the kind, with its code.
constexpr auto kOcorrencias240 = std::to_array<OcorrenciaRow>({
    {K::RetornoRegistroConfirmado, "02", "02–Entrada Confirmada"},
    {K::RetornoRegistroRecusado, "03", "03–Entrada Rejeitada"},
    {K::RetornoTransferenciaCarteira, "04", "04–Reembolso e Transf. ou Transf. de Carteira"},
    {K::RetornoReembolsoDevolucaoDescontoVendor, "05", "05–Reembolso e Devolucao Desconto e Vendor"},
    {K::RetornoLiquidado, "06", "06–Liquidação"},
    {K::RetornoLiquidadoParcialmente, "07", {}},
    {K::RetornoBaixado, "09", "09–Baixa"},
    {K::RetornoTituloEmSer, "11", "11–Títulos em Carteira (em ser)"},
    {K::RetornoAbatimentoConcedido, "12", "12–Confirmação Recebimento Instrução de Abatimento"},
    {K::RetornoAbatimentoCancelado, "13", "13–Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {K::RetornoVencimentoAlterado, "14", "14–Confirmação Recebimento Instrução Alteração de Vencimento"},
    {K::RetornoProtestoImediatoFalencia, "15", "15–Confirmação de Protesto Imediato por Falencia"},
    {K::RetornoLiquidadoAposBaixaOuNaoRegistro, "17", "17–Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {K::RetornoRecebimentoInstrucaoProtestar, "19", "19–Confirmação Recebimento Instrução de Protesto"},
    {K::RetornoInstrucaoCancelada, "20", "20–Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {K::RetornoEntradaEmCartorio, "23", "23–Remessa a Cartório"},
    {K::RetornoReservado, "24", "24–Reservado"},
    {K::RetornoBaixaPorProtesto, "25", "25–Protestado e Baixado"},
    {K::RetornoInstrucaoRejeitada, "26", "26–Instrução Rejeitada"},
    {K::RetornoDadosAlterados, "27", "27–Confirmação do Pedido de Alteração de Outros Dados"},
    {K::RetornoDebitoTarifas, "28", "28–Débito de Tarifas/Custo"},
    {K::RetornoAlteracaoDadosRejeitados, "30", "30–Alteração de Dados Rejeitada"},
    {K::RetornoEmTransito, "999", "AB – Cobrança a Creditar (em trânsito)*"},
});

// Remittance codes for CNAB 240, passed as the second list of t.remessa in Tabelas. They carry no
// text.
constexpr auto kBanrisulRetornoRemessa240 = std::to_array<OcorrenciaRow>({
    {K::RemessaCancelarInstrucaoProtestoBaixa, "18", {}},
    {K::RemessaCancelarInstrucaoProtesto, "19", {}},
    {K::RemessaOutrasOcorrencias, "31", {}},
});

// The CNAB 400 counterpart, first in that list. Its codes 10 and 16 belong to kinds that the 240
// list does not name.
constexpr auto kBanrisulRetornoRemessa = std::to_array<OcorrenciaRow>({
    {K::RemessaSustarProtesto, "10", {}},
    {K::RemessaAlterarNumeroDiasProtesto, "16", {}},
});

// Reasons for refused entries, instructions and data changes, searched by number. The numbering
// has gaps: 3, 6 and 7, for example, have no row, and DescricaoMotivoTexto passes such a result on
// to MotivoOuOutros. These texts include their own code, unlike those of the tables below.
constexpr auto kRejeicoes = std::to_array<MotivoTexto>({
    {1, "01-Código do Banco inválido"},
    {2, "02-Agencia/Conta/Numero de controle - Invalido cobranca partilhada"},
    {4, "04-Código do movimento nao permitido para a carteira"},
    {5, "05-Código do movimento inválido"},
    {8, "08-Nosso Número inválido"},
    {9, "09-Nosso Número duplicado"},
    {10, "10-Carteira inválida"},
    {15, "15-Características da cobrança incompatíveis - Analisar motivos(*)"},
    {16, "16-Data de vencimento inválida - Analisar motivos(*)"},
    {17, "17-Data de vencimento anterior a data de emissão"},
    {18, "18-Vencimento fora do prazo de operação"},
    {20, "20-Valor do título inválido (não numérico)"},
    {21, "21-Espécie de título inválida (arquivo de registro)"},
    {23, "23-Aceite inválido - verifica conteúdo válido"},
    {24, "24-Data de emissão inválida - verifica se a data é numérica e se está no formato válido"},
    {25, "25-Data de emissão posterior à data de processamento"},
    {26, "26-Código de juros de mora inválido"},
    {27, "27-Valor/Taxa de juros de mora inválido"},
    {28, "28-Código de desconto inválido"},
    {29, "29-Valor do desconto maior ou igual ao valor do título"},
    {30, "30-Desconto a conceder não confere - Analisar motivos(*)"},
    {32, "32-Valor de IOF inválido - Analisar motivos(*)"},
    {33, "33-Valor do abatimento inválido - Analisar motivos(*)"},
    {34, "34-Valor do abatimento maior ou igual ao valor do título"},
    {37, "37-Código para protesto inválido - rejeita o título se o campo for diferente de branco,0,1 ou 3"},
    {38, "38-Prazo para protesto inválido - se o código for 1 verifica se o campo é numérico"},
    {39, "39-Pedido de protesto não permitido para o título - não permite protesto para as carteiras R,S,N e X"},
    {40, "40-Título com ordem de protesto emitida (para retorno de alteração)"},
    {41, "41-Pedido de cancelamento/sustação de protesto inválido"},
    {42, "42-Código para baixa/devolução ou instrução inválido - verifica se o código é branco,0,1 ou 2"},
    {43, "43-Prazo para baixa/devolução inválido - se o código é 1 verifica se o campo prazo é numérico"},
    {44, "44-Código da moeda inválido"},
    {45, "45-Nome do Pagador inválido ou alteração do Pagador não permitida"},
    {46, "46-Tipo/número de inscrição do Pagador inválido"},
    {47, "47-Endereço não informado ou alteração de endereço não permitida"},
    {48, "48-CEP inválido ou alteração de CEP não permitida"},
    {49, "49-CEP sem praça de cobrança ou alteração de cidade não permitida"},
    {50, "50-CEP referente a um Banco correspondente"},
    {52, "52-UF inválida ou alteração de UF não permitida"},
    {53, "53-Tipo/número de inscrição do Sacador/Avalista inválido"},
    {54, "54-Sacador/Avalista não informado - para a espécie AD o nome do Sacador é obrigatório"},
    {57, "57-Código da multa inválido"},
    {58, "58-Data da multa inválida"},
    {59, "59-Valor/Percentual da multa inválido"},
    {60, "60-Movimento para título não cadastrado - alteração ou devolução"},
    {62, "62-Tipo de impressão inválido - Segmento 3S - Analisar motivos(*)"},
    {63, "63-Entrada de título já cadastrado"},
    {79, "79-Data de juros de mora inválido - valida data ou prazo na instrução de juros"},
    {80, "80-Data do documento inválida - valida data ou prazo da instrução de desconto"},
    {81, "81-CEP inválido do Sacador"},
    {83, "83-Tipo/número de inscrição do Sacador inválido"},
    {84, "84-Sacador não informado"},
    {86, "86-Seu número inválido (para retorno de alteração)"},
});
// Reasons of a write-off. The numbers overlap with other tables: 9 is an order from the bank here
// but a duplicate nosso número in kRejeicoes, so the occurrence kind has to be known before a
// number can be read.
constexpr auto kBaixas = std::to_array<MotivoTexto>({
    {9, "Comandado Banco"},
    {10, "Comandado cliente Arquivo"},
    {11, "Comandado cliente On-Line"},
    {12, "Decurso prazo - cliente"},
});
// Reasons of a fee charge. The letter reason "AA" has no row because TextoDoMotivo answers it
// before searching here.
constexpr auto kBanrisulRetornoTarifas = std::to_array<MotivoTexto>({
    {1, "Tarifa de extrato de posição"},
    {2, "Tarifa de manutenção de título vencido"},
    {3, "Tarifa de sustação e envio para cartório"},
    {4, "Tarifa de protesto"},
    {5, "Tarifa de outras instruções"},
    {6, "Tarifa de outras ocorrências(Registro/Liquidação)"},
    {7, "Tarifa de envio de duplicata ao sacado"},
    {8, "Custas de protesto"},
    {9, "Custas de Sustação de Protesto"},
    {10, "Custas do cartório distribuidor"},
    {11, "Reservado"},
});
// How a title was settled. It also serves settlements that come after a write-off or without
// registration.
constexpr auto kLiquidacoes = std::to_array<MotivoTexto>({
    {1, "Por saldo - Reservado"},
    {2, "Por conta (parcial)"},
    {3, "No próprio banco"},
    {4, "Compensação Eletrônica"},
    {5, "Compensação Convencional"},
    {6, "Por meio Eletrônico"},
    {7, "Reservado"},
    {8, "Em Cartório"},
});
// Reasons for a title still in the portfolio. Numbers 79 and 80 also exist in kRejeicoes with
// unrelated meanings.
constexpr auto kEmSer = std::to_array<MotivoTexto>({
    {70, "Título não selecionado por erro no CNPJ/CPF ou endereço"},
    {76, "Banco aguarda cópia autenticada do documento"},
    {77, "Título selecionado falta seu número"},
    {78, "Título rejeitado pelo cartório por estar irregular"},
    {79, "Título não selecionado - praça não atendida"},
    {80, "Cartório aguarda autorização para protestar por edital"},
    {90, "Protesto sustado por solicitação do cedente"},
    {91, "Protesto sustado por alteração no vencimento"},
    {92, "Aponte cobrado de título sustado"},
    {93, "Protesto sustado por alteração no prazo do protesto"},
    {95, "Entidade Pública"},
    {97, "Título em cartório"},
});

// Picks the table by occurrence kind and searches it for n, the number of motivo. The text itself
// is needed too, because reasons such as "AA" are letters and cannot be told apart by number. The
// view returned points at literals or at the constant tables, so it outlives the call. A fee
// charge with reason "03" gives n = 3 and "Tarifa de sustação e envio para cartório".
std::string_view TextoDoMotivo(OccurrenceKind tipo, const std::string& motivo, int n) {
    switch (tipo) {
    // Three kinds of refusal share one table, so a new text there shows up for all of them.
    case K::RetornoAlteracaoDadosRejeitados:
    case K::RetornoInstrucaoRejeitada:
    case K::RetornoRegistroRecusado: return codes::Column(n, kRejeicoes, &MotivoTexto::text);
    // "AA" must be compared before the search by number, and exactly: the caller has to pass the
    // reason without blanks around it.
    case K::RetornoBaixado: return motivo == "AA" ? "Baixa por pagamento" : codes::Column(n, kBaixas, &MotivoTexto::text);
    case K::RetornoDebitoTarifas: return motivo == "AA" ? "Tarifa de formulário Pré-Impresso" : codes::Column(n, kBanrisulRetornoTarifas, &MotivoTexto::text);
    case K::RetornoLiquidado:
    case K::RetornoLiquidadoAposBaixaOuNaoRegistro: return codes::Column(n, kLiquidacoes, &MotivoTexto::text);
    // A confirmed entry knows a single reason, "A4"; anything else yields an empty text.
    case K::RetornoRegistroConfirmado: return motivo == "A4" ? "Sacado DDA" : std::string_view();
    case K::RetornoTituloEmSer: return codes::Column(n, kEmSer, &MotivoTexto::text);
    // Kinds without a case have no texts for their reasons, and what the user reads is then
    // decided by MotivoOuOutros.
    default: return {};
    }
}

// ---- the CNAB 400 return ----



constexpr auto kBanrisulRetornoHeader400Rows = std::to_array<HF>({
    QK_RETORNO_HEADER("agencia e codigo do beneficiario", 27, 13, Kind::Text, codigoEmpresa),
    QK_RETORNO_HEADER_TEXT("numero do arquivo", 386, 9, numeroArquivo),
});
// Laid over the common header. Positions 27 to 39 are kept as one text because the border between
// branch and code depends on how many digits they hold; BanrisulRetornoCedente400 does the split.
constexpr auto kBanrisulRetornoHeader400 =
    layout::Overlay<layout::retorno400::kHeader, kBanrisulRetornoHeader400Rows>();

// Changes to the common detail record. The ten columns from 383 are stored whole as reasons and
// are split later, in pairs, by BanrisulRetornoMotivos. There is no row for the nosso número: the
// step function cuts it from the line.
constexpr auto kBanrisulRetornoDetalhe400Rows = std::to_array<DF>({
    QK_RETORNO_AMOUNT("outras despesas", 189, 13, ValorOutrasDespesas = v),
    QK_RETORNO_SKIP(215, 13),
    QK_RETORNO_AMOUNT("juros", 267, 13, ValorMoraJuros = v),
    QK_RETORNO_DATE("data do credito", 296, Kind::Date6, DataCredito = v),
    QK_RETORNO_CODES("motivos", 383, 10, d.motivos = v),
});
// The common detail with the rows above laid over it; kBanrisulRetornoDetalhe400Record gives it
// its length of 400.
constexpr auto kBanrisulRetornoDetalhe400 =
    layout::Overlay<layout::retorno400::kDetalhe, kBanrisulRetornoDetalhe400Rows>();

// Up to five reasons of two characters; two blanks are none.
void BanrisulRetornoMotivos(const TQkBancoClass& banco, RetornoDetalhe& d) {
    // The title's occurrence must already be set, since its kind selects the table of texts.
    TQkTitulo& t = *d.titulo;
    // The bound demands a complete pair, so a short field ends the loop early: seven characters
    // give three reasons and the last character is ignored.
    for (size_t m = 0; m < 5 && m * 2 + 2 <= d.motivos.size(); ++m) {
        const std::string motivo = layout::CodigoEm(d.motivos, m * 2);
        // A blank pair is skipped, not taken as the end, so "01  05" still gives both 01 and 05.
        if (motivo == "  ") continue;
        // The code is stored as read and its text is looked up with the blanks trimmed. Both lists
        // grow together, so an index in one matches the same index in the other.
        t.CodigosMotivo.push_back(motivo);
        t.DescricoesMotivo.push_back(banco.DescricaoMotivoTexto(t.OcorrenciaOriginal.Tipo, Trim(motivo)));
    }
}

void BanrisulRetornoPasso400(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    TQkTitulo& t = *d.titulo;
    // Ten characters from position 63, the length also declared as tamanhoNossoNumero in
    // kBanrisulRetornoRetorno400; keep the two equal.
    t.SetNossoNumero(detail::CutText(linha, 63, 10));
    const int codigo = layout::NumeroOuZero(d.ocorrencia);
    // Has to come before the reasons are read, because BanrisulRetornoMotivos uses the kind stored
    // here.
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, codigo);
    // With any other occurrence the reason columns are left unused, even though the row has
    // already loaded them into d.motivos.
    if (codigo != 3 && codigo != 16 && codigo != 18) return;
    BanrisulRetornoMotivos(banco, d);
}

void BanrisulRetornoCedente400(TQkBancoClass& banco, const RetornoHeader& h, std::string_view, TQkCedente& novo) {
    // positions 27-30 the branch, 31-39 the code; twelve digits in all are a three-digit branch
    // (cut by characters: each is one byte of the file)
    const std::string& raw = h.codigoEmpresa;
    // First split, assuming a four-digit branch. Utf8Copy counts from 1, so these are characters 1
    // to 4 and 5 to 13 of the thirteen.
    std::string agencia = Trim(Utf8Copy(raw, 1, 4)), conta = Trim(Utf8Copy(raw, 5, 9));
    // With "123456789012" the first split gives "1234" and "56789012", twelve digits in all, so it
    // is redone as "123", padded to "0123", and "456789012". Thirteen digits, as in
    // "0123456789012", keep the first split.
    if (OnlyDigits(agencia + conta).size() == 12) {
        agencia = PadLeft(Trim(Utf8Copy(raw, 1, 3)), 4, '0');
        conta = Trim(Utf8Copy(raw, 4, 9));
    }
    const TQkBoleto& boleto = banco.Boleto();
    // Two modes: without LeCedenteRetorno the file must belong to the configured beneficiary, and
    // novo is left untouched; with it nothing is compared and the header supplies the beneficiary.
    if (!boleto.LeCedenteRetorno) {
        // One difference is enough to refuse the file. A three-digit branch is compared in its
        // padded form, "0123".
        if (agencia != OnlyDigits(banco.Cedente().Agencia()) || conta != OnlyDigits(banco.Cedente().CodigoCedente))
            throw std::runtime_error("Agência\\Conta do arquivo inválido");
        return;
    }
    // 31-39 is the beneficiary's code, which the check above compares; the account, its digits, the
    // document and the convênio are not in the header and stay the beneficiary's
    novo.Nome = h.nomeEmpresa;
    // Takes the branch after the padding above, so a three-digit one is stored with four digits.
    novo.SetAgencia(agencia);
    novo.CodigoCedente = conta;
}

// ---- the CNAB 240 return ----

// The beneficiary comes from the batch header.
constexpr auto kBanrisulRetornoHeader240Rows = std::to_array<HF>({
    QK_RETORNO_HEADER_SKIP(19, 53),
});
// Positions 19 to 71 of the file header are skipped, which leaves the beneficiary's data to the
// second header.
constexpr auto kBanrisulRetornoHeader240 =
    layout::Overlay<layout::retorno240::kHeaderArquivo, kBanrisulRetornoHeader240Rows>();

// The inscription and convênio a position later than the common batch header's.
constexpr auto kBanrisulRetornoHeaderLote240Rows = std::to_array<HF>({
    QK_RETORNO_HEADER_SKIP(18, 1),
    QK_RETORNO_HEADER_TEXT("inscricao", 20, 14, inscricao),
    QK_RETORNO_HEADER_TEXT("convenio", 34, 13, convenio),
    QK_RETORNO_HEADER_SKIP(192, 8),
});
// Used as header2 in kBanrisulRetornoRetorno240. Its inscription and convênio are what
// BanrisulRetornoCedente240 checks and copies.
constexpr auto kBanrisulRetornoHeaderLote240 =
    layout::Overlay<layout::retorno240::kHeaderLote, kBanrisulRetornoHeaderLote240Rows>();

// The occurrence stays text because "AB" is a possible value and would be lost as a number.
// Position 58 is skipped since the step function reads the portfolio from it. The document number
// is written to both NumeroDocumento and SeuNumero.
constexpr auto kBanrisulRetornoSegmentoTRows = std::to_array<DF>({
    QK_RETORNO_TEXT("ocorrencia", 16, 2, d.ocorrencia = v),
    QK_RETORNO_SKIP(58, 1),
    QK_RETORNO_TEXT("numero do documento", 59, 15, d.titulo->NumeroDocumento = d.titulo->SeuNumero = Trim(v)),
    QK_RETORNO_SKIP(106, 25),
    QK_RETORNO_TEXT("nome do pagador", 149, 40, d.titulo->Sacado.NomeSacado = Trim(v)),
});
// The reasons have no row above, so d.motivos can be filled by the common segment T alone.
constexpr auto kBanrisulRetornoSegmentoT =
    layout::Overlay<layout::retorno240::kSegmentoT, kBanrisulRetornoSegmentoTRows>();

// Completes a title from segment T. The occurrence, the document number and the payer's name are
// already in place from the rows; the rest is cut here from the line.
void BanrisulRetornoPassoT(TQkBancoClass& banco, RetornoDetalhe& d, std::string_view linha) {
    TQkTitulo& t = *d.titulo;
    // "AB" is turned into 999, the code under which kOcorrencias240 keeps its row for titles in
    // transit. Other values are read as numbers, so "06" looks up 6. This must stay ahead of the
    // reasons at the end.
    banco.LerOcorrenciaRetorno(t.OcorrenciaOriginal, d.ocorrencia == "AB" ? 999 : layout::NumeroOuZero(d.ocorrencia));
    // The width comes from the bank object and blanks are trimmed, whereas the CNAB 400 step cuts
    // a fixed ten characters and keeps them as they are.
    t.SetNossoNumero(Trim(detail::CutText(linha, 38, banco.TamanhoMaximoNossoNum)));
    t.SetCarteira(detail::CutText(linha, 58, 1));
    // Position 133 tells what the fifteen columns from 134 to 148 hold. The number is aligned to
    // the right, so its start depends on its length.
    const std::string tipo = detail::CutText(linha, 133, 1);
    // A person's number has 11 digits, at 138 to 148; the four columns before it are dropped.
    if (tipo == "1") {
        t.Sacado.Pessoa = TQkPessoa::pFisica;
        t.Sacado.CNPJCPF = detail::CutText(linha, 138, 11);
    } else if (tipo == "2") {
        t.Sacado.Pessoa = TQkPessoa::pJuridica;
        t.Sacado.CNPJCPF = detail::CutText(linha, 135, 14);
    } else {
        // For any other type, a blank one included, there is no known length, so all fifteen
        // columns are kept.
        t.Sacado.Pessoa = TQkPessoa::pOutras;
        t.Sacado.CNPJCPF = detail::CutText(linha, 134, 15);
    }
    // Called for every occurrence, unlike the CNAB 400 step, which reads reasons for three codes.
    BanrisulRetornoMotivos(banco, d);
}

void BanrisulRetornoCedente240(TQkBancoClass& banco, const RetornoHeader& h, std::string_view, TQkCedente& novo) {
    // Runs in both modes, before the option is looked at. The inscription is reduced to digits for
    // the comparison.
    banco.ConferirDadosRetorno({h.agencia, h.conta, false, OnlyDigits(h.inscricao)});
    // Without this option the call ends after the check and novo keeps what it had.
    if (!banco.Boleto().LeCedenteRetorno) return;
    // Must come before the next line, which sets the convênio again from the header text; in the
    // reverse order the copy could replace it.
    layout::CopiaCedente240(h, OnlyDigits(h.inscricao), h.convenio, novo);
    novo.Convenio = h.convenio; // with its zeros
}

// This record and the next one are both typed on RetornoHeader, so the beneficiary function
// receives a single h carrying the batch header's fields.
const layout::Record<RetornoHeader> kBanrisulRetornoHeader240Record{"header de arquivo", 240, kBanrisulRetornoHeader240, false};
const layout::Record<RetornoHeader> kBanrisulRetornoHeaderLote240Record{"header de lote", 240, kBanrisulRetornoHeaderLote240, false};
const layout::Record<RetornoDetalhe> kBanrisulRetornoSegmentoTRecord{"segmento T", 240, kBanrisulRetornoSegmentoT, false, true};
// A detail line has "3" at position 8 and its segment letter at 14. T opens the title and runs a
// step; U opens none and adds its amounts to the one already open, so a T has to come before its
// U.
const std::array<layout::RetornoRegistro, 2> kBanrisulRetornoRegistros240{{
    {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "T", .record = &kBanrisulRetornoSegmentoTRecord, .passo = &BanrisulRetornoPassoT},
    {.pos = 8, .marca = "3", .pos2 = 14, .marca2 = "U", .abreTitulo = false, .record = &layout::SegmentoUPagoELiquido()},
}};

// The CNAB 400 file has a single header record, unlike the pair used for 240.
const layout::Record<RetornoHeader> kBanrisulRetornoHeader400Record{"header de retorno", 400, kBanrisulRetornoHeader400, false};
const layout::Record<RetornoDetalhe> kBanrisulRetornoDetalhe400Record{"detalhe de retorno", 400, kBanrisulRetornoDetalhe400, false, true};
// One kind of detail line, marked by "1" in the first position. Each one is a whole title, so no
// second record has to complete it.
const std::array<layout::RetornoRegistro, 1> kBanrisulRetornoRegistros400{{
    {.pos = 1, .marca = "1", .record = &kBanrisulRetornoDetalhe400Record, .passo = &BanrisulRetornoPasso400},
}};
// Ties the CNAB 400 records, their step and the beneficiary function together for
// LerArquivoRetorno.
const layout::RetornoLayout kBanrisulRetornoRetorno400{.length = 400,
                                        .header = &kBanrisulRetornoHeader400Record,
                                        .detalhes = kBanrisulRetornoRegistros400,
                                        .cedente = &BanrisulRetornoCedente400,
                                        .tamanhoNossoNumero = 10,
                                        .outroBanco = &layout::OutroBancoEntreAspas};
// Needs both headers: the file header skips the beneficiary's data and the batch header brings it.
// No length for the nosso número is given here; the segment T step takes it from the bank object.
const layout::RetornoLayout kBanrisulRetornoRetorno240{.length = 240,
                                        .header = &kBanrisulRetornoHeader240Record,
                                        .header2 = &kBanrisulRetornoHeaderLote240Record,
                                        .posRetorno = 143,
                                        .posTrailer = 8,
                                        .detalhes = kBanrisulRetornoRegistros240,
                                        .cedente = &BanrisulRetornoCedente240,
                                        .outroBanco = &layout::OutroBancoEntreAspas};

} // namespace

// The lists are told apart by position alone: CNAB 400 first, CNAB 240 second, then, for returns,
// the one without texts. Swapping the first two would still compile but would read code 04 with
// the other format's meaning.
CodeTables TQkBanrisul::Tabelas() {
    CodeTables t;
    t.remessa = {kBanrisulRetornoRemessa, kBanrisulRetornoRemessa240, {}, kRemessaPadrao, kRemessaPadrao};
    t.retorno = {kOcorrencias400, kOcorrencias240, kBanrisulRetornoRetornoComum};
    return t;
}

// Finds the text from the kind and the reason, then lets MotivoOuOutros settle the final wording.
// For a refused entry "08" becomes 8 and finds "08-Nosso Número inválido". Both the text and the
// number are passed on, as letter reasons are recognised by text and the others by number.
std::string TQkBanrisul::DescricaoMotivoTexto(OccurrenceKind tipo, const std::string& motivo) const {
    const int n = layout::NumeroOuZero(motivo);
    const std::string_view texto = TextoDoMotivo(tipo, motivo, n);
    return MotivoOuOutros(texto, n);
}

// Converts the number to two digits and takes the same path, so 8 is looked up as "08". Letter
// reasons such as "AA" and "A4" cannot be expressed as a number and are reached through
// DescricaoMotivoTexto itself.
std::string TQkBanrisul::CodigoMotivoRejeicaoDescricao(OccurrenceKind tipo, int motivo) const {
    return DescricaoMotivoTexto(tipo, TwoDigits(motivo));
}

// Both readers share one routine and differ just in the layout they pass, so a change in a record
// belongs in the tables above and not here.
void TQkBanrisul::LerRetorno400(const layout::ArquivoRetorno& arquivo) { LerArquivoRetorno(arquivo, kBanrisulRetornoRetorno400); }
void TQkBanrisul::LerRetorno240(const layout::ArquivoRetorno& arquivo) { LerArquivoRetorno(arquivo, kBanrisulRetornoRetorno240); }

} // namespace qk::boleto
